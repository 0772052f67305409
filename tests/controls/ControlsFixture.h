// Controls under a headless device: the graphics fixture, a game tree in a scratch folder
// with a sprite sheet under Resource\Texture\UI\, the cursor service, and a recorder of the
// events a control fires.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/Control.h"
#include "drawing/GraphicsFixture.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"

namespace ControlsTest {

// Records (event id, sender) of every event it is bound to.
class EventLog {
public:
    void Bind(Controls::Control& control, std::initializer_list<int> ids) {
        for (int id : ids) {
            control.AddHandler(id, std::make_unique<Recorder>(this, id));
        }
    }
    std::vector<int> m_events;

private:
    class Recorder : public Controls::Handler {
    public:
        Recorder(EventLog* log, int id) : m_log(log), m_id(id) {}
        void Invoke(Controls::Control* /*sender*/) override { m_log->m_events.push_back(m_id); }

    private:
        EventLog* m_log;
        int m_id;
    };
};

class ControlsFixture : public DrawingTest::GraphicsFixture {
protected:
    ControlsFixture() : m_files(m_folder.EnginePath() + "bin\\game") {}

    void SetUp() override {
        GraphicsFixture::SetUp();
        WritePattern(m_folder.Path() / "Resource" / "Texture" / "UI" / "sheet.png", 256, 256);
    }

    IoTest::TempFolder m_folder;
    IO::FileManager m_files;
    Input::MouseDecorater m_cursor;
};

}  // namespace ControlsTest
