// The sample game's first script, read from each built game tree (loose files, and the
// archives with the byte-inverted settings) and run through the engine's own commands with
// the tree's message windows, voices and glossary: every tag must be one the engine knows,
// every voice and glossary word must exist, and the pages must land in the windows the
// script means.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "drawing/GraphicsFixture.h"
#include "gamedata/TipsManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioReadAhead.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/Connection.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace {

std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }

// What a page break found: the window, its speaker and its voice.
struct Page {
    std::string window;
    std::string speaker;
    std::string voice;
    bool voiceLoaded = false;
    std::size_t letters = 0;
};

class SampleScriptTest : public DrawingTest::GraphicsFixture,
                         public testing::WithParamInterface<const char*> {
protected:
    SampleScriptTest()
        : m_tree(std::string(TESSEL_BUILD_DIR "/") + GetParam()),
          m_files(*Platform::FromNativePath(m_tree + "/bin/quenvale")) {}

    void SetUp() override {
        ASSERT_NO_THROW(m_settings.Load());  // pf.dat in the packed tree
        GraphicsFixture::SetUp();
        if (m_settings.m_systemSetting.pack != 0) {
            m_packed = std::make_unique<IO::PackedFileManager>();
            m_packed->Open(m_files.GetPath(IO::FileManager::Resource));
        }
        // Both trees hold the same catalogue; the loose one is plain SQLite.
        ASSERT_TRUE(m_game.Open(TESSEL_BUILD_DIR "/game/bin/gamedata.tsed",
                                SQLite::Connection::Access::ReadOnly));
        ASSERT_TRUE(m_tips.Load(m_game));
        ASSERT_TRUE(m_variables.AddTipsVariables(m_game));
        ASSERT_TRUE(m_playVariables.Initialize(m_game));
        m_sounds.Initialize(Platform::SoundDevice::OpenOffline(44100), false);

        m_scene = std::make_unique<Scenes::ScenarioScene>();
        for (const auto& definition : m_settings.m_textBoxSetting.textBox) {
            if (definition.type == "history") continue;
            auto box = std::make_unique<Objects::TextBox>();
            box->m_name = definition.type;
            box->m_slides = definition.isSlide;
            box->m_conductor = &m_scene->m_conductor;
            box->LoadLayout(definition.object, definition.iconFile);
            m_scene->m_textBoxes.emplace(definition.type, std::move(box));
        }
        Objects::ObjectManager::SetCurrent(&m_scene->m_objectManager);
        ScenarioTest::EngineCommands::Initialize(m_commands);
        m_logBeforePlay = Log().size();
    }

    void TearDown() override {
        Objects::ObjectManager::SetCurrent(nullptr);
        m_scene->Finalize();
        m_scene.reset();
        GraphicsFixture::TearDown();
    }

    // Runs the script up to its first choice as the playing state does: a pending clear
    // empties the current window before the next element; each page break notes the page.
    // The branches after the choice are only checked for tags the engine knows.
    std::vector<Page> PlayScript(const std::string& name) {
        std::vector<Page> pages;
        Scenario::ScenarioReadAhead reader;
        EXPECT_TRUE(reader.Start(name));
        Scenario::ScenarioConductor& conductor = m_scene->m_conductor;
        bool branched = false;
        for (bool ended = false; !ended; reader.StartParseThread()) {
            while (std::optional<Scenario::Element> element = reader.GetRunQueue().Pop()) {
                if (conductor.m_clearPending == 1 && m_scene->GetCurrentTextBox()) {
                    m_scene->GetCurrentTextBox()->Clear();
                    conductor.m_clearPending = 0;
                }
                ended = ended || element->name == "scenarioend";
                branched = branched || element->name == "select";
                Scenario::ScriptCommand* command = m_commands.GetCommand(element->name);
                if (!command) {
                    if (element->name != "block") m_unknownTags.insert(element->name);
                    continue;
                }
                if (branched) continue;
                const Objects::TextBox* box = m_scene->GetCurrentTextBox();
                if (element->name == "pb" && box)
                    pages.push_back({m_scene->m_currentTextBoxName, box->GetSpeakerName(),
                                     box->m_voiceName, m_sounds.IsLoaded(box->m_voiceName),
                                     box->m_message.GetLetters().size()});
                command->Execute(m_scene.get(), &*element);
            }
        }
        return pages;
    }

    std::string m_tree;
    IO::FileManager m_files;
    std::unique_ptr<IO::PackedFileManager> m_packed;
    SQLite::Connection m_game;
    GameData::TipsManager m_tips;
    Variable::SystemVariableManager m_variables;
    Variable::VariableManager m_playVariables;
    Variable::Preference m_preference;
    Variable::PlayData m_play;
    Audio::SoundManager m_sounds;
    Scenario::HistoryManager m_history;
    Scenario::CommandManager m_commands;
    std::unique_ptr<Scenes::ScenarioScene> m_scene;
    std::set<std::string> m_unknownTags;
    std::size_t m_logBeforePlay = 0;
};

TEST_P(SampleScriptTest, StartPlaysItsPagesUpToTheChoiceInTheirWindowsWithTheirVoices) {
    const std::vector<Page> pages = PlayScript("start");
    EXPECT_TRUE(m_unknownTags.empty()) << *m_unknownTags.begin();
    const struct {
        const char* window;
        const char* speaker;
        const char* voice;
    } expected[] = {
        {"dialogue", "", ""},
        {"dialogue", "灯守", "0001"},
        {"dialogue", "ミナ", "mina_0001"},
        {"dialogue", "ユイ", "yui_0001"},
        {"monologue", "", ""},
        {"mobilephone", "ミナ", ""},
        {"dialogue", "灯守", ""},
        {"dialogue", "", ""},
        {"dialogue", "灯守", ""},  // the question of the choice
    };
    ASSERT_EQ(pages.size(), std::size(expected));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(pages[i].window, expected[i].window);
        EXPECT_EQ(pages[i].speaker, Sjis(expected[i].speaker));
        EXPECT_EQ(pages[i].voice, expected[i].voice);
        EXPECT_EQ(pages[i].voiceLoaded, pages[i].voice != "");
        EXPECT_GT(pages[i].letters, 0u);
    }
    EXPECT_EQ(m_history.GetCount(), static_cast<int>(pages.size()));
    for (const char* word : {"辞書_クエンヴェイル", "辞書_行灯", "辞書_灯籠流し", "辞書_月見台"})
        EXPECT_EQ(Variable::GetIntVariable(Sjis(word), &m_variables), 1) << word;
    // No command complained and nothing the script names was missing.
    EXPECT_EQ(Log().substr(m_logBeforePlay), "");
}

INSTANTIATE_TEST_SUITE_P(Trees, SampleScriptTest, testing::Values("game", "game-packed"));

}  // namespace
