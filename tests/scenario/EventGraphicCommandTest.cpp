// The event-picture, place and name-check commands on the play scene: the two event layers,
// a picture that cannot be shown, the gallery's completion, the click window, the place
// caption and the bonus unlock.
#include <gtest/gtest.h>

#include <string>

#include "gamedata/AchievementManager.h"
#include "io/DataBaseManager.h"
#include "objects/EventImage.h"
#include "objects/Place.h"
#include "scenario/CommandRules.h"
#include "scenario/StageCommandFixture.h"
#include "variable/VariableCollector.h"

namespace {

using ScenarioTest::Sjis;

// Runs the event-picture commands on a StageCommandFixture scene. Two more event pictures are on
// disk, and the game data sits in an in-memory database, so each test starts from the same rows
// and from system variables all at 0.
class EventGraphicCommandTest : public ScenarioTest::StageCommandFixture {
protected:
    void SetUp() override {
        StageCommandFixture::SetUp();
        WritePicture("Resource/Texture/Event/ev2.png", 64, 64, 1);
        WritePicture("Resource/Texture/Event/ev3.png", 64, 64, 2);
        // ":memory:" gives each test a fresh database that lasts only while m_databases is open;
        // the commands read their pages, regions and gallery list from it.
        ASSERT_TRUE(m_databases.m_gameData.Open(":memory:"));
        // EVA has two pages, ev.png then ev2.png by display_order, and EVB has one. EVX names a
        // picture never written, and EVOUT a path that leaves the folder. Only EVA has a click
        // region, and the gallery lists EVA, EVB and all02.
        ASSERT_TRUE(m_databases.m_gameData.Execute(
            "CREATE TABLE eventgraphicclick_info (id INTEGER PRIMARY KEY, eventname TEXT, "
            "imagefile TEXT, display_order INTEGER, x INTEGER, y INTEGER, width INTEGER, "
            "height INTEGER);"
            "INSERT INTO eventgraphicclick_info (eventname, imagefile, display_order) VALUES "
            "('EVA', 'ev.png', 0), ('EVA', 'ev2.png', 1), ('EVB', 'ev3.png', 0), "
            "('EVX', 'missing.png', 0), ('EVOUT', '..\\outside.png', 0);"
            "CREATE TABLE eventgraphicclick_rect (id INTEGER PRIMARY KEY, event_name TEXT, "
            "x INTEGER, y INTEGER, width INTEGER, height INTEGER, sound TEXT, "
            "display_order INTEGER);"
            "INSERT INTO eventgraphicclick_rect (event_name, x, y, width, height, sound, "
            "display_order) VALUES ('EVA', 0, 0, 10, 10, 'v', 0);"
            "CREATE TABLE special_eventgraphic (event_name TEXT);"
            "INSERT INTO special_eventgraphic VALUES ('EVA'), ('EVB'), ('all02');"));
        // The tests read these back through System and expect 0 until a command marks them.
        for (const char* name : {"EVA", "EVB", "all02", "シーン回想0002"})
            m_systemVariables.intVariables.Add(Sjis(name), 0);
        // Reads, and so discards, the log lines written during setup, so a test's first NewLines
        // holds only its own lines.
        NewLines();
    }

    // Gives "(none)" for a layer without exactly one event image, so a failed comparison names an
    // empty layer instead of dereferencing null.
    std::string NameOn(const std::string& utf8Layer) {
        const auto* image = Only<Objects::EventImage>(utf8Layer);
        return image ? image->m_name : std::string("(none)");
    }
    int System(const std::string& utf8Name) {
        return Variable::GetIntVariable(Sjis(utf8Name), &m_systemVariables);
    }

    IO::DataBaseManager m_databases;
    // Counts the achievements unlocked during a test; the gallery and name tests expect exactly
    // one.
    GameData::AchievementManager m_achievements;
};

TEST_F(EventGraphicCommandTest, ThePreviousPictureStaysUnderneathUntilTheNextOne) {
    Play(R"(<eventgraphic name="EVA" display="1">)");
    EXPECT_EQ(NameOn("イベント上"), "ev.png");
    EXPECT_TRUE(LayerObjects("イベント下").empty());
    // The second page pushes the first picture down, leaving ev2.png above ev.png. A picture from
    // another event (EVB) then pushes ev2.png down the same way.
    Play(R"(<eventgraphic name="EVA" display="2">)");
    EXPECT_EQ(NameOn("イベント下"), "ev.png");
    EXPECT_EQ(NameOn("イベント上"), "ev2.png");
    Play(R"(<eventgraphic name="EVB" display="1">)");
    EXPECT_EQ(NameOn("イベント下"), "ev2.png");
    EXPECT_EQ(NameOn("イベント上"), "ev3.png");
    // The new picture fades in over the old one.
    auto* shown = Only<Objects::EventImage>("イベント上");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_fadeState, Objects::EventImage::kFadeIn);
    EXPECT_EQ(m_play.eventGraphicName, "EVB");
}

TEST_F(EventGraphicCommandTest, APictureThatCannotBeShownLeavesBothLayersEmpty) {
    // A missing file and a name from the database that leaves the texture folder.
    for (const char* event : {"EVX", "EVOUT"}) {
        SCOPED_TRACE(event);
        // Both layers are filled before the bad picture, so empty layers afterwards prove they
        // were cleared, not just never filled.
        Play(R"(<eventgraphic name="EVA" display="1">)");
        Play(R"(<eventgraphic name="EVA" display="2">)");
        Play(std::string(R"(<eventgraphic name=")") + event + R"(" display="1">)");
        EXPECT_TRUE(LayerObjects("イベント上").empty());
        EXPECT_TRUE(LayerObjects("イベント下").empty());
        EXPECT_NE(NewLines().find(Sjis("<eventgraphic>")), std::string::npos);
    }
}

// Showing EVA marks only EVA. Once EVB has been shown as well, all02 is set and one achievement is
// counted, and showing either again later adds none.
TEST_F(EventGraphicCommandTest, TheLastUnseenGalleryPictureAnnouncesTheCompleteGalleryOnce) {
    Play(R"(<eventgraphic name="EVA" display="1">)");
    EXPECT_EQ(System("EVA"), 1);
    EXPECT_EQ(m_achievements.GetCount(), 0u);
    Play(R"(<eventgraphic name="EVB" display="1">)");
    EXPECT_EQ(System("all02"), 1);
    EXPECT_EQ(m_achievements.GetCount(), 1u);
    Play(R"(<eventgraphic name="EVB" display="1">)");
    Play(R"(<eventgraphic name="EVA" display="2">)");
    EXPECT_EQ(m_achievements.GetCount(), 1u);
}

// The click window shows only for a page with regions whose command allows it, outside
// replays; hiding and showing the message window, and coming back from a screen such as the
// backlog, bring back only a window the picture on show allows.
TEST_F(EventGraphicCommandTest, TheClickWindowOpensOnlyForAPageWithRegions) {
    struct Case {
        const char* line;
        const char* className;
        bool clickable;
    };
    // The rows play in turn on one scene, and each refused row follows an allowed one, so a false
    // result proves the window was closed again. Only EVA has a region row, and the EVB row
    // expects no window.
    const Case cases[] = {
        {R"(<eventgraphic name="EVA" display="1">)", "ScenarioScene", true},
        {R"(<eventgraphic name="EVA" display="1" button="off">)", "ScenarioScene", false},
        {R"(<eventgraphic name="EVA" display="1">)", "ScenarioScene", true},
        {R"(<eventgraphic name="EVA" display="1">)", "MemoryScene", false},
        {R"(<eventgraphic name="EVA" display="1">)", "ScenarioScene", true},
        {R"(<eventgraphic name="EVA" display="2">)", "ScenarioScene", false},
        {R"(<eventgraphic name="EVB" display="1">)", "ScenarioScene", false},
    };
    // The message window must be on screen first, so the first ToggleTextWindow hides it.
    m_scene->m_currentTextBoxName = "dialogue";
    Dialogue().ShowNow();
    const auto shown = [this] { return m_scene->m_eventGraphicClick.m_visible == 1; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_scene->m_className = c.className;
        Play(c.line);
        EXPECT_EQ(shown(), c.clickable);
        m_scene->ToggleTextWindow();
        EXPECT_FALSE(shown()) << "hidden with the message window";
        // HideNow makes the next toggle show the window again rather than hide it.
        Dialogue().HideNow();
        m_scene->ToggleTextWindow();
        EXPECT_EQ(shown(), c.clickable) << "the message window shown again";
        m_scene->Resume();
        EXPECT_EQ(shown(), c.clickable) << "back from the backlog";
        // Restores the shown message window for the next row.
        Dialogue().ShowNow();
    }
}

TEST_F(EventGraphicCommandTest, PageNumbersStartAtOne) {
    // Display 0 and a missing display both give the same log line.
    for (const char* line :
         {R"(<eventgraphic name="EVA" display="0">)", R"(<eventgraphic name="EVA">)"}) {
        Play(line);
        EXPECT_NE(NewLines().find(Sjis("<eventgraphic>：displayの指定は、0以上です。")),
                  std::string::npos);
    }
    Play(R"(<eventgraphic display="1">)");
    EXPECT_NE(NewLines().find(Sjis("<eventgraphic>：nameの指定が必要です。")), std::string::npos);
    // A refused command shows nothing and does not mark EVA as seen.
    EXPECT_TRUE(LayerObjects("イベント上").empty());
    EXPECT_EQ(System("EVA"), 0);
}

TEST_F(EventGraphicCommandTest, ASecondPlaceReplacesTheFirstAndSkippingShowsNone) {
    Play(R"(<place name="川辺">)");
    Play(R"(<place name="月見台">)");
    // Right after the second place both captions are on the UI layer; one frame later only 月見台
    // remains.
    EXPECT_EQ(LayerObjects("UI").size(), 2u);
    Frames(1);
    const std::list<Objects::Object*> shown = LayerObjects("UI");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(dynamic_cast<Objects::Place*>(shown.front())->m_caption.m_text, Sjis("月見台"));
    // In skip-read mode a place adds no caption, so the count stays at the one already there.
    SetMode(Scenario::kSkipRead);
    Play(R"(<place name="橋">)");
    EXPECT_EQ(LayerObjects("UI").size(), 1u);
}

TEST_F(EventGraphicCommandTest, TheCharactersNameUnlocksTheBonusSceneOnce) {
    m_play.firstName = Sjis("ユイ");
    m_play.familyName = Sjis("灯野");
    // This first and family name leave the bonus variable at 0. Changing the first name to ミナ sets
    // it, and a third run adds no second achievement.
    Play("<checktavi>");
    EXPECT_EQ(System("シーン回想0002"), 0);
    m_play.firstName = Sjis("ミナ");
    Play("<checktavi>");
    EXPECT_EQ(System("シーン回想0002"), 1);
    Play("<checktavi>");
    EXPECT_EQ(m_achievements.GetCount(), 1u);
}

}  // namespace
