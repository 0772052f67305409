// The play scene of the text command tests with what the stage commands put on it: the
// stage pictures and object files, a frame rate of 60 and the layer anchors of the sample.
// Helpers list a layer's objects and step the layers frame by frame.
#pragma once

#include <list>
#include <string>

#include "objects/ObjectManager.h"
#include "objects/StageFiles.h"
#include "scenario/TextCommandFixture.h"

namespace ScenarioTest {

class StageCommandFixture : public ObjectsTest::WithStageFiles<TextCommandFixture> {
protected:
    void SetUp() override {
        WithStageFiles::SetUp();
        WriteStageFiles();
        m_settings.m_systemSetting.gameFps = 60;
        Setting::PositionSetting& anchors = m_settings.m_positionSetting;
        anchors.characterLeft = {256, 0};
        anchors.characterRight = {768, 0};
        anchors.characterCenter = {512, 0};
        anchors.faceLower = {16, 424};
    }

    Objects::ObjectManager& Layers() { return m_scene->m_objectManager; }
    static int LayerOf(const std::string& utf8Name) {
        return Objects::ObjectManager::LayerIndexFromName(Sjis(utf8Name));
    }
    std::list<Objects::Object*> LayerObjects(const std::string& utf8Layer) {
        std::list<Objects::Object*> objects;
        Layers().GetLayerObjects(LayerOf(utf8Layer), objects);
        return objects;
    }
    // The layer's only object as `T`; null, failing the test, otherwise.
    template <typename T>
    T* Only(const std::string& utf8Layer) {
        const std::list<Objects::Object*> objects = LayerObjects(utf8Layer);
        EXPECT_EQ(objects.size(), 1u) << utf8Layer;
        return objects.size() == 1 ? dynamic_cast<T*>(objects.front()) : nullptr;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Layers().Update();
    }
    void SetMode(int mode) { Conductor().m_mode = mode; }
    // The log lines written since the last call, each ended by one line feed (the debug
    // window ends every entry with its own CR LF).
    std::string NewLines() {
        std::string log = NewLog();
        for (std::size_t at = 0; (at = log.find("\r\n", at)) != std::string::npos;) {
            const bool ended = at > 0 && log[at - 1] == '\n';
            log.replace(at, 2, ended ? "" : "\n");
        }
        return log;
    }
};

}  // namespace ScenarioTest
