// The world a save needs, without a graphics device: a save database in a file under a scratch
// save folder, the in-memory history database, a game database with an effect table, the
// play record, the play variables, the options, the message history, the effect registry with
// a probe effect, and a play scene. Helpers put objects on the scene the way the scripts
// leave them and read the save tables back as text, so a test compares whole saves at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "controls/Accessory.h"
#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "io/SaveManager.h"
#include "objects/Animation.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "platform/files.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScriptFile.h"
#include "scenes/ScenarioScene.h"
#include "setting/SettingManager.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace SaveTest {

// Stands on the layer its position names; saved when the effect table says so.
class ProbeEffect : public Effects::Effect {
public:
    void Initialize() override { m_initialized = true; }
    void Finalize() override {}
    void Update() override {}
    void Draw() override {}
    bool IsFinished() override { return false; }
    int GetLayer() override { return Objects::ObjectManager::LayerIndexFromName(m_position); }

    bool m_initialized = false;
};

inline std::unique_ptr<Effects::Effect> MakeProbe() { return std::make_unique<ProbeEffect>(); }

// The eight tables of a save id as text, rows in insertion order, every column.
inline std::string DumpSave(SQLite::Connection& connection, int id) {
    static constexpr const char* kTables[][2] = {
        {"playdata", "id"},
        {"playvariable", "playdata_id"},
        {"objectdata", "playdata_id"},
        {"accessorydata", "playdata_id"},
        {"animationdata", "playdata_id"},
        {"sounddata", "playdata_id"},
        {"effectdata", "playdata_id"},
        {"waitingcommand", "playdata_id"},
    };
    std::string dump;
    for (const auto& [table, key] : kTables) {
        const auto query = connection.Prepare(std::string("SELECT * FROM ") + table + " WHERE " +
                                              key + " = ? ORDER BY rowid");
        if (!query || !query->BindInt(1, id)) return "unreadable " + std::string(table);
        dump += table;
        dump += ":\n";
        while (query->Step()) {
            for (int column = 0; column < query->ColumnCount(); ++column) {
                std::string text;
                query->ColumnText(column, text);
                dump += (column ? "|" : "") + text;
            }
            dump += "\n";
        }
    }
    return dump;
}

inline int CountRows(SQLite::Connection& connection, const std::string& table,
                     const std::string& where = "1") {
    const auto query = connection.Prepare("SELECT count(*) FROM " + table + " WHERE " + where);
    return query && query->Step() ? query->ColumnInt(0) : -1;
}

// The services of a save around one play scene. Needs the settings, the debug log and the
// file manager to exist already.
class SaveWorld {
public:
    explicit SaveWorld(const std::filesystem::path& dataHome) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) m_oldDataHome = old;
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        Setting::SystemSetting& system = Setting::SettingManager::GetInstance()->m_systemSetting;
        system.companyName = "Tessel";
        system.productName = "Quenvale";
        system.version = 100;

        m_engineEffects = Effects::EffectRegistry::TakeRecords();
        Effects::RegisterEffectFactory("probe", MakeProbe);
        Effects::RegisterEffectFactory("unsaved", MakeProbe);
        EXPECT_TRUE(m_databases.m_gameData.Open(":memory:"));
        TestSupport::Exec(m_databases.m_gameData,
                          "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, "
                          "isskip INTEGER); INSERT INTO effect VALUES ('probe', 1, 0, 0), "
                          "('unsaved', 0, 0, 0);");
        m_effects.Initialize();

        m_savePath = *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
        OpenSave();
        TestSupport::Exec(m_databases.m_saveData, TestSupport::kSaveSchema);
        EXPECT_TRUE(m_databases.m_history.Open(":memory:"));
        TestSupport::Exec(m_databases.m_history, TestSupport::kSaveSchema);
        m_variables.intVariables.Add(TestSupport::Sjis("好感度"), 0);
        m_variables.intVariables.Add("route", 0);
    }
    ~SaveWorld() {
        m_scene.reset();
        (void)Effects::EffectRegistry::TakeRecords();
        for (auto& [name, factory] : m_engineEffects)
            Effects::EffectRegistry::AppendRecord(name, factory);
        if (m_oldDataHome)
            setenv("XDG_DATA_HOME", m_oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    void OpenSave() { ASSERT_TRUE(m_databases.m_saveData.Open(m_savePath)); }
    SQLite::Connection& Save() { return m_databases.m_saveData; }
    SQLite::Connection& History() { return m_databases.m_history; }
    Scenes::ScenarioScene& Scene() { return *m_scene; }
    Objects::ObjectManager& Layers() { return m_scene->m_objectManager; }
    std::filesystem::path SaveFolder() const {
        return *Platform::ToNativePath(IO::FileManager::GetInstance()->GetSaveFolder());
    }
    std::filesystem::path ThumbnailFile(int id) const {
        return *Platform::ToNativePath(IO::SaveManager::GetThumbnailPath(id));
    }

    template <typename T>
    T& Add(std::unique_ptr<T> object, int layer) {
        T& placed = *object;
        EXPECT_TRUE(Layers().AddObject(object.release(), layer));
        return placed;
    }
    // A character with `front` and `back` animations, as the set command leaves one.
    Objects::Character& AddCharacter(const std::string& name, int layer, int front, int back) {
        auto character = std::make_unique<Objects::Character>();
        character->m_name = name;
        character->m_opacity = 255;
        for (int i = 0; i < front + back; ++i) {
            auto animation = std::make_unique<Objects::Animation>();
            animation->m_name = name + (i < front ? "_front" : "_back") + std::to_string(i);
            (i < front ? character->m_frontAnimations : character->m_backAnimations)
                .push_back(std::move(animation));
        }
        return Add(std::move(character), layer);
    }
    Controls::Accessory& AddAccessory(const std::string& name, int layer, int parts) {
        auto accessory = std::make_unique<Controls::Accessory>();
        accessory->m_name = name;
        accessory->m_opacity = 255;
        for (int i = 0; i < parts; ++i)
            accessory->m_parts.push_back(std::make_unique<Objects::Animation>());
        return Add(std::move(accessory), layer);
    }
    Objects::Background& AddBackground(const std::string& name, int layer) {
        auto background = std::make_unique<Objects::Background>();
        background->m_name = name;
        background->m_opacity = 255;
        return Add(std::move(background), layer);
    }
    ProbeEffect& AddEffect(const std::string& name, const std::string& position) {
        auto effect = std::make_unique<ProbeEffect>();
        effect->m_name = name;
        effect->m_position = position;
        const int layer = effect->GetLayer();
        return Add(std::move(effect), layer);
    }
    // An empty script under the name, so that a save that plays it can load.
    static void WriteScript(const std::string& name) {
        const std::filesystem::path file = *Platform::ToNativePath(Scenario::GetScriptPath(name));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).flush();
    }
    // A scene with one object of every saved kind, its rows depending on `generation`.
    void Populate(int generation) {
        m_play.scriptName = "s" + std::to_string(generation);
        WriteScript(m_play.scriptName);
        m_play.scriptLine = generation;
        m_variables.intVariables.Set("route", generation);
        AddBackground("bg" + std::to_string(generation) + ".png", 0);
        for (int i = 0; i <= generation % 3; ++i)
            AddCharacter("c" + std::to_string(i), 5 + i, 2, 1);
        AddAccessory("lantern", 19, 1 + generation % 2);
        Add(std::make_unique<Objects::EventImage>(), 14).m_name = "ev.png";
        AddEffect("probe", "UI");
        Scenario::Element element("se", 0);
        element.SetAttribute("name", TestSupport::Sjis("鐘"));
        Scene().m_conductor.m_executor.AddWaitCommand(element, generation);
    }

    IO::DataBaseManager m_databases;
    Effects::EffectManager m_effects;
    Variable::PlayData m_play;
    Variable::VariableManager m_variables;
    Variable::Preference m_options;
    Scenario::HistoryManager m_history;
    IO::SaveManager m_saves;
    std::unique_ptr<Scenes::ScenarioScene> m_scene = std::make_unique<Scenes::ScenarioScene>();

private:
    std::optional<std::string> m_oldDataHome;
    std::vector<Effects::EffectRegistry::Record> m_engineEffects;
    std::string m_savePath;
};

// Settings, debug log, a scratch game tree and its file manager, and the save world.
class SaveFixture : public TestSupport::DataBaseTest {
protected:
    SaveFixture() : m_files(m_folder.EnginePath() + "bin\\game") { StartLog(); }

    IoTest::TempFolder m_folder;
    IO::FileManager m_files;
    SaveWorld m_world{m_folder.Path() / "share"};
};

}  // namespace SaveTest
