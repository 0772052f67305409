// The sample game's first script, read from each built game tree (loose files, and the
// archives with the byte-inverted settings) and run through the engine's own commands with
// the tree's message windows, voices and glossary: every tag must be one the engine knows,
// every voice and glossary word must exist, and the pages must land in the windows the
// script means. And the whole story, walked from its first line: playing it to its end must
// unlock everything the extras show.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "drawing/GraphicsFixture.h"
#include "gamedata/TipsManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "objects/ObjectManager.h"
#include "objects/SelectObject.h"
#include "objects/TextBox.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "scenario/BlockSearcher.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/EngineCommands.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioReadAhead.h"
#include "scenario/ScriptFile.h"
#include "scenes/ScenarioScene.h"
#include "scenes/game/SpecialVoiceScene.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace {

std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }
// Script and database text, readable in a failure message.
std::string Shown(const std::string& sjis) { return Utility::ToUtf8(sjis); }

// What a page break found: the window, its speaker and its voice.
struct Page {
    std::string window;
    std::string speaker;
    std::string voice;
    bool voiceLoaded = false;
    std::size_t letters = 0;
};

// Every line of the story a player can reach from the first line of `first`: jumps are
// followed, every choice's branches are taken, and a condition's lines count as reached
// (whichever way it goes, the story runs on past it). The replays' scripts, which only the
// extras start, are not reached. Labels are found as the engine finds them.
class StoryWalk {
public:
    explicit StoryWalk(const std::string& first) {
        std::vector<std::pair<std::string, int>> todo{{first, 0}};
        while (!todo.empty()) {
            const auto [script, from] = todo.back();
            todo.pop_back();
            const std::vector<std::vector<Scenario::Element>>* lines = Lines(script);
            if (!lines) continue;
            for (int line = from; line < static_cast<int>(lines->size()); ++line) {
                if (!m_seen.insert({script, line}).second) break;
                bool jumped = false;
                for (const Scenario::Element& element : (*lines)[line]) {
                    if (element.name == "jump") {
                        const std::string file = element.GetAttribute("file");
                        const std::string target = file.empty() ? script : file;
                        todo.push_back({target, LineAfter(target, element.GetAttribute("block"))});
                        jumped = true;
                        break;
                    }
                    if (element.name == "case")
                        todo.push_back({script, LineAfter(script, element.GetAttribute("block"))});
                    reached.push_back(element);
                }
                if (jumped) break;
            }
        }
    }

    std::vector<Scenario::Element> reached;  // in the order the walk met them
    std::vector<std::string> errors;         // scripts and labels that are not there

private:
    const std::vector<std::vector<Scenario::Element>>* Lines(const std::string& script) {
        if (const auto found = m_scripts.find(script); found != m_scripts.end())
            return &found->second;
        IO::StdioFileMediator file;
        if (!Scenario::OpenScript(file, script)) {
            errors.push_back("no script " + script);
            return nullptr;
        }
        std::vector<std::vector<Scenario::Element>>& lines = m_scripts[script];
        for (std::string text; file.ReadString(text);) {
            if (const std::size_t comment = text.find("//"); comment != std::string::npos)
                text.resize(comment);
            Scenario::ElementParser().ParseLine(text, lines.emplace_back());
        }
        return &lines;
    }
    int LineAfter(const std::string& script, const std::string& block) {
        if (block.empty()) return 0;
        int line = 0;
        if (Scenario::BlockSearcher().Search(script, block, line, "block", 0) != 1)
            errors.push_back("no block " + block + " in " + script);
        return line;
    }

    std::map<std::string, std::vector<std::vector<Scenario::Element>>> m_scripts;
    std::set<std::pair<std::string, int>> m_seen;
};

// The first column of every row of a game-database query.
std::vector<std::string> Texts(SQLite::Connection& game, const char* sql) {
    std::vector<std::string> texts;
    const auto query = game.Prepare(sql);
    EXPECT_TRUE(query) << sql;
    while (query && query->Step()) query->ColumnText(0, texts.emplace_back());
    return texts;
}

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
        // The first run's system variables, as the scene manager seeds them: the story sets
        // unlock flags that only they hold.
        ASSERT_TRUE(m_variables.Initialize(m_game));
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

// A player who plays the story to its end finds every extras room with something to open:
// every gallery picture and both movies, every voice set, every replay, and each of them opens
// to something. The installation
// itself unlocks none of them; the story's lines do, through the engine's own "value" and as
// "eventgraphic" and the movie scene do.
TEST_P(SampleScriptTest, PlayingTheStoryToItsEndUnlocksEveryExtra) {
    const std::vector<std::string> pictures =
        Texts(m_game, "SELECT event_name FROM special_eventgraphic WHERE event_name <> 'complete'");
    const std::vector<std::string> replays =
        Texts(m_game, "SELECT flag_name FROM special_subscenario_item");
    const std::vector<std::string> voiceSets =
        Texts(m_game, "SELECT open_flags FROM special_voice_vol");
    ASSERT_FALSE(pictures.empty());
    ASSERT_FALSE(replays.empty());
    std::vector<std::string> unlocked = pictures;
    unlocked.insert(unlocked.end(), replays.begin(), replays.end());
    unlocked.insert(unlocked.end(), {"QV_OP", "QV_ED"});
    for (const std::string& name : unlocked) {
        EXPECT_TRUE(Variable::HasIntVariable(name, &m_variables)) << Shown(name);
        EXPECT_EQ(Variable::GetIntVariable(name, &m_variables), 0) << Shown(name) << " before play";
        EXPECT_FALSE(Variable::HasIntVariable(name, &m_playVariables))
            << Shown(name) << " is saved";
    }
    for (const std::string& flags : voiceSets)
        EXPECT_TRUE(flags.empty() || !Scenes::SpecialVoiceScene::EvaluateOpenFlags(flags))
            << Shown(flags) << " before play";

    const StoryWalk story(m_settings.m_systemSetting.startScriptFile);
    for (const std::string& error : story.errors) ADD_FAILURE() << Shown(error);
    std::set<std::string> movies;
    for (const Scenario::Element& element : story.reached) {
        if (element.name == "value") {
            m_commands.GetCommand("value")->Execute(m_scene.get(), &element);
        } else if (element.name == "eventgraphic" || element.name == "movie") {
            const std::string name =
                element.GetAttribute(element.name == "movie" ? "file" : "name");
            if (element.name == "movie") movies.insert(name);
            if (Variable::GetIntVariable(name, &m_variables) == 0) m_variables.SetInt(name, 1);
        }
    }

    for (const std::string& name : unlocked)
        EXPECT_GE(Variable::GetIntVariable(name, &m_variables), 1) << Shown(name) << " after play";
    for (const std::string& flags : voiceSets)
        EXPECT_TRUE(Scenes::SpecialVoiceScene::EvaluateOpenFlags(flags)) << Shown(flags);
    // What the rooms open is in the tree: the movies as loose files, the replays' scripts.
    for (const char* movie : {"QV_OP", "QV_ED"}) {
        EXPECT_TRUE(movies.contains(movie)) << movie;
        EXPECT_TRUE(std::filesystem::exists(m_tree + "/Resource/Movie/" + movie + ".dat")) << movie;
    }
    for (const std::string& replay : replays) {
        IO::StdioFileMediator file;
        EXPECT_TRUE(Scenario::OpenScript(file, replay)) << Shown(replay);
    }
    // Every picture item opens to a picture of its own, "complete" too.
    const auto pages = m_game.Prepare(
        "SELECT g.event_name, i.imagefile FROM special_eventgraphic g LEFT JOIN "
        "eventgraphicclick_info i ON i.eventname = g.event_name AND i.display_order = 0 "
        "WHERE g.is_movie = 0");
    ASSERT_TRUE(pages);
    while (pages->Step()) {
        std::string event, image;
        pages->ColumnText(0, event);
        pages->ColumnText(1, image);
        EXPECT_TRUE(!image.empty() &&
                    std::filesystem::exists(TESSEL_BUILD_DIR "/game/Resource/Texture/Event/" +
                                            Shown(image)))
            << Shown(event) << " opens " << Shown(image);
    }
    EXPECT_EQ(Log().substr(m_logBeforePlay), "") << "every variable the story sets exists";
}

// Every choice list the story and its replays show has a box per choice in both trees: a style
// the sample does not ship (three choices ask for "ADV_select3") falls back to the first one,
// from the archive as from the loose files.
TEST_P(SampleScriptTest, EveryChoiceListShowsABoxForEachChoice) {
    std::vector<std::string> starts =
        Texts(m_game, "SELECT flag_name FROM special_subscenario_item");
    starts.push_back(m_settings.m_systemSetting.startScriptFile);
    int lists = 0;
    for (const std::string& start : starts) {
        const StoryWalk story(start);
        for (auto element = story.reached.begin(); element != story.reached.end(); ++element) {
            if (element->name != "select") continue;
            std::vector<std::string> choices;
            while (++element != story.reached.end() && element->name == "case")
                choices.push_back(element->GetAttribute("value"));
            SCOPED_TRACE(Shown(start) + ": " + Shown(choices.empty() ? "" : choices.front()));
            Objects::SelectObject list;
            list.Show(choices, static_cast<int>(choices.size()), {});
            EXPECT_EQ(list.m_boxes.size(), choices.size());
            ++lists;
            if (element == story.reached.end()) break;
        }
    }
    EXPECT_GE(lists, 2) << "the story's choice and the effects menu";
    EXPECT_EQ(Log().substr(m_logBeforePlay), "");
}

INSTANTIATE_TEST_SUITE_P(Trees, SampleScriptTest, testing::Values("game", "game-packed"));

}  // namespace
