// A save, a quick save and a backlog entry load onto their page with the play exactly as it
// was saved: the page's commands run again from its resume line, and none of them takes
// effect twice; a delayed command of the page runs once, with its delay from the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "effects/Effect.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "platform/image.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace ScenesTest {
namespace {

using ScenarioTest::Sjis;

constexpr std::uint32_t kBellDelay = 3000;
// How long the speaker page stays shown before it is saved; being below kBellDelay, the bell is
// still pending when the saves are made.
constexpr std::uint32_t kShownBeforeSave = 1000;

class ResumeTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ExecGame(
            "INSERT INTO playvariable VALUES ('好感度_ミナ', 0), ('話数', 0);"
            "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, isskip "
            "INTEGER);"
            "INSERT INTO effect VALUES ('薄暗く', 1, 0, 0);");
        // A 16 by 16 image of one colour; the stride 16 * 4 is the bytes of a row at four bytes
        // per pixel.
        const std::vector<std::uint32_t> lamp(16 * 16, 0xFFFFD060);
        std::filesystem::create_directories(m_tree.Path() / "Resource/Texture/Accessory");
        ASSERT_TRUE(
            Platform::SavePng((m_tree.Path() / "Resource/Texture/Accessory/lamp.png").string(),
                              lamp.data(), 16, 16, 16 * 4));
        WriteCompiled("Resource/Object/Accessory/lamp.tsobj",
                      "accessory\nname lamp\nimage lamp.png\nboard 0 0 16 16\n");
        WriteScript("resume",
                    "＠灯守\n"                                              // 0
                    "あいう\n"                                              // 1
                    "<pb>\n"                                                // 2
                    "<voice name=\"a001\">\n"                               // 3
                    "＠ミナ\n"                                              // 4
                    "<value name=\"好感度_ミナ\" value=\"+1\">\n"           // 5
                    "<effect name=\"薄暗く\" position=\"エフェクト上\">\n"  // 6
                    "<accessory object=\"lamp\" position=\"立ち絵左\">\n"   // 7
                    "<se name=\"bell\" time=\"3000\">\n"                    // 8
                    "かきく\n"                                              // 9
                    "<pb>\n"                                                // 10
                    "さしす<value name=\"話数\" value=\"+1\">\n"            // 11
                    "<pb>\n"                                                // 12
                    "＠灯守\n"                                              // 13
                    "たちつ\n"                                              // 14
                    "<pb>\n");                                              // 15
        WriteVoice("a001", 200);
    }

    // Script variables are looked up by their Shift-JIS names, so the UTF-8 name is converted
    // first.
    int Variable(const char* utf8) {
        return Variable::GetIntVariable(Sjis(utf8), Variable::VariableManager::GetInstance());
    }
    // Counts objects of one kind over every layer by dynamic_cast, so a second copy of an effect
    // or accessory made by a load would read 2.
    template <typename Kind>
    int Count() {
        int count = 0;
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
            std::list<Objects::Object*> objects;
            Scene().m_objectManager.GetLayerObjects(layer, objects);
            count += static_cast<int>(std::count_if(objects.begin(), objects.end(), [](auto* o) {
                return dynamic_cast<Kind*>(o) != nullptr;
            }));
        }
        return count;
    }
    // Time left of each pending delayed command.
    std::vector<std::int64_t> Pending() {
        std::vector<std::int64_t> left;
        // The time already waited (now minus the command's start) is taken off its delay.
        for (const auto& command : Conductor().m_executor.GetWaitCommands())
            left.push_back(command.delay -
                           static_cast<std::int64_t>(m_clock.Now() - command.start));
        return left;
    }
    // Counts probe runs of the "se" keyword, which is the bell; callers clear the runs first so
    // the count covers only what came after.
    int Bells() {
        const auto& runs = ScenarioTest::ProbeRuns();
        return static_cast<int>(std::count_if(runs.begin(), runs.end(),
                                              [](const auto& run) { return run.keyword == "se"; }));
    }
    // Clicks and steps three frames, at most 20 times, until the page starting at `line` shows,
    // then waits for the page to finish.
    void ClickTo(int line) {
        for (int i = 0; i < 20 && PageLine() != line; ++i) {
            Click({500, 300});
            Step(3);
        }
        ASSERT_EQ(PageLine(), line);
        AwaitPage();
    }
};

TEST_F(ResumeTest, ALoadEndsOnThePageWithThePlayAsItWasSaved) {
    Play("resume");
    Variable::Preference::GetInstance()->messagespeed = 0;
    IO::SaveManager& saves = *IO::SaveManager::GetInstance();
    IO::DataBaseManager& databases = *IO::DataBaseManager::GetInstance();
    AwaitPage();
    // The bell is set while the page's commands run, between the click and the page shown.
    const std::uint32_t clicked = m_clock.Now();
    ClickTo(4);
    const std::uint32_t shown = m_clock.Now();
    // Steps kShownBeforeSave of clock time in whole frames.
    Step(static_cast<int>(kShownBeforeSave / kFrameMs));
    ASSERT_EQ(Variable("好感度_ミナ"), 1);
    ASSERT_EQ(Count<Effects::Effect>(), 1);
    ASSERT_EQ(Count<Controls::Accessory>(), 1);
    ASSERT_EQ(Pending().size(), 1u);
    // The bell started at some moment between the click and the page being shown, so its time left
    // lies between the delay minus the time since the click and the delay minus the time since it
    // was shown.
    ASSERT_GE(Pending()[0], static_cast<std::int64_t>(kBellDelay) - (m_clock.Now() - clicked));
    ASSERT_LE(Pending()[0], static_cast<std::int64_t>(kBellDelay) - (m_clock.Now() - shown));
    // The slot save and the quick save both hold the speaker page with the bell still pending.
    ASSERT_TRUE(saves.Save(4, Scene()));
    ASSERT_TRUE(saves.QuickSave(Scene()));
    ClickTo(11);  // the speaker page went to the backlog as entry 1
    ASSERT_EQ(Bells(), 1);
    ASSERT_EQ(Variable("話数"), 1);
    // Slot 11 holds a page whose value runs before its <pb> and that has no speaker line.
    ASSERT_TRUE(saves.Save(11, Scene()));
    // Moving on means each load starts from a page other than the one it restores.
    ClickTo(13);
    ScenarioTest::ProbeRuns().clear();

    struct Load {
        const char* what;
        std::function<bool()> load;
    };
    // The backlog first: a slot's load empties the history. The page sets its bell again as
    // it runs, with the delay as written.
    const Load loads[] = {
        {"backlog", [&] { return saves.Load(501, databases.m_history, Scene()); }},
        {"slot", [&] { return saves.LoadSlot(4, Scene()); }},
        {"quick save", [&] { return saves.LoadSlot(IO::SaveManager::kFirstQuickSaveId, Scene()); }},
        {"quick save again",
         [&] { return saves.LoadSlot(IO::SaveManager::kFirstQuickSaveId, Scene()); }},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.what);
        ASSERT_TRUE(load.load());
        // The clock at the load; the bell's delay is measured from here.
        const std::uint32_t loaded = m_clock.Now();
        Step();  // the page shown before the load stays until the play runs a frame
        AwaitPage();
        // Every value is 1 rather than 2, and every count is 1, although the page's commands ran
        // again from its resume line.
        EXPECT_EQ(PageLine(), 4);
        EXPECT_EQ(Box().m_voiceName, "a001");
        EXPECT_EQ(Variable("好感度_ミナ"), 1);
        EXPECT_EQ(Count<Effects::Effect>(), 1);
        EXPECT_EQ(Count<Controls::Accessory>(), 1);
        ASSERT_EQ(Pending().size(), 1u);
        // The delay restarts whole from the load, within three frames of slack.
        EXPECT_NEAR(Pending()[0], kBellDelay - (m_clock.Now() - loaded), 3 * kFrameMs);
        ScenarioTest::ProbeRuns().clear();
        while (Bells() == 0 && m_clock.Now() - loaded < kBellDelay + 500) Step();
        EXPECT_EQ(Bells(), 1);
        EXPECT_NEAR(static_cast<double>(m_clock.Now() - loaded), static_cast<double>(kBellDelay),
                    3.0 * kFrameMs);
        // Ten more frames show that no second copy of the delayed command rings.
        Step(10);
        EXPECT_EQ(Bells(), 1) << "the page's delayed command runs once";
    }

    // A page without a speaker: its value before the page's end counts once.
    ASSERT_TRUE(saves.LoadSlot(11, Scene()));
    Step();
    AwaitPage();
    EXPECT_EQ(PageLine(), 11);
    EXPECT_EQ(Variable("話数"), 1);
    EXPECT_EQ(Variable("好感度_ミナ"), 1);
    // The accessory from the earlier page is still there after this load.
    EXPECT_EQ(Count<Controls::Accessory>(), 1);
}

// Each script counts "話数" once, whatever interrupts it where the comment says; the play then
// goes on to the last page or a choice, where the count must read 1 as in a play without the
// interruption.
TEST_F(ResumeTest, APageThatCountsCountsOnceAfterALoadOrAReturnFromAScreen) {
    // The last page; playOn stops once its text shows.
    constexpr const char* kEnd = "＠灯守\nおわり\n<pb>\n";
    // The three interruptions: a save and load on a clicked-to page, a save and load at a choice
    // reached by jumping, and a screen opened and closed over a page.
    enum class Break { kSaveAtLine, kSaveAtJumpsChoice, kScreenAtLine };
    struct Row {
        const char* what;
        std::string script;
        Break how;
        int line;              // the page saved, or the screen opened over
        const char* variable;  // counted once
        const char* voice;     // the page's voice, played again by the load
    };
    // An "else" that left its branch leaves an if result of 0 for the next "else": after an
    // "if" without a condition both branches run.
    const std::string branches = std::string(
                                     "＠灯守\nあいう\n<pb>\n"                       // 0-2
                                     "<if condition=\"話数==0\">\n"                 // 3
                                     "＠ミナ\nかきく\n<pb>\n"                       // 4-6
                                     "<else>\n＠ミナ\nさしす\n<pb>\n"               // 7-10
                                     "</if>\n<if condition=\"\">\n"                 // 11-12
                                     "＠ミナ\nたちつ\n<pb>\n"                       // 13-15
                                     "<else>\n"                                     // 16
                                     "<value name=\"好感度_ミナ\" value=\"+1\">\n"  // 17
                                     "</if>\n") +                                   // 18
                                 kEnd;
    const Row rows[] = {
        {"a command beside the page's voice",
         std::string("＠灯守\nあいう\n<pb>\n"                                     // 0-2
                     "<voice name=\"a001\"><value name=\"話数\" value=\"+1\">\n"  // 3
                     "＠ミナ\nかきく\n<pb>\n") +                                  // 4-6
             kEnd,
         Break::kSaveAtLine, 4, "話数", "a001"},
        {"the backlog cleared on the page",
         std::string("＠灯守\nあいう\n<pb>\n"                                          // 0-2
                     "＠ミナ\n"                                                        // 3
                     "<value name=\"話数\" value=\"+1\"><clear target=\"history\">\n"  // 4
                     "かきく\n<pb>\n") +                                               // 5-6
             kEnd,
         Break::kSaveAtLine, 3, "話数", nullptr},
        {"a jump past a window-type line to a choice without a set-up block",
         "＠灯守\nあいう\n<pb>\n"                // 0-2
         "<textboxtype type=\"dialogue\">\n"     // 3
         "<value name=\"話数\" value=\"+1\">\n"  // 4
         "<select>\n<case value=\"はい\" block=\"yes\">\n</select>\n"
         "<block name=\"yes\">\n＠灯守\nかきく\n<pb>\n",
         Break::kSaveAtJumpsChoice, 0, "話数", nullptr},
        {"an else after an empty condition, loaded", branches, Break::kSaveAtLine, 13,
         "好感度_ミナ", nullptr},
        {"an else after an empty condition, back from a screen", branches, Break::kScreenAtLine, 13,
         "好感度_ミナ", nullptr},
    };
    // Clicks up to 30 pages, stopping at the choice state or at the page that shows "おわり".
    const auto playOn = [&] {
        // To the last page, or the choice.
        for (int i = 0; i < 30 && Conductor().m_stateId != Scenario::ScenarioConductor::kSelect &&
                        PageText().find(Sjis("おわり")) == std::string::npos;
             ++i) {
            Click({500, 300});
            Step(3);
            AwaitPage();
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row writes its own script under the same name and starts a fresh play of it.
        WriteScript("counts", row.script);
        Play("counts");
        Variable::Preference::GetInstance()->messagespeed = 0;
        AwaitPage();
        if (row.how == Break::kSaveAtJumpsChoice) {
            // Jump mode runs pages without clicks; up to 100 frames are allowed to reach the
            // select state. The count must already be 1 there, before the save.
            Variable::Preference::GetInstance()->jumpmode = 1;
            Scene().StartJump();
            for (int i = 0;
                 i < 100 && Conductor().m_stateId != Scenario::ScenarioConductor::kSelect; ++i)
                Step();
            ASSERT_EQ(Conductor().m_stateId, Scenario::ScenarioConductor::kSelect);
            ASSERT_EQ(Variable(row.variable), 1);
        } else {
            // The page the row names, which is where the save or the screen happens.
            ClickTo(row.line);
        }
        if (row.how == Break::kScreenAtLine) {
            // Suspending and resuming the scene stands in for a screen opened over the page and
            // closed again.
            Scene().Suspend();
            Scene().Resume();
        } else {
            IO::SaveManager& saves = *IO::SaveManager::GetInstance();
            ASSERT_TRUE(saves.Save(4, Scene()));
            // The save and the load use the same slot at the same spot, so the load re-runs the
            // page's commands from its resume line.
            ASSERT_TRUE(saves.LoadSlot(4, Scene()));
            Step();
            AwaitPage();
            // Only rows whose page has a voice check that the load played it again.
            if (row.voice) {
                EXPECT_EQ(Box().m_voiceName, row.voice);
            }
        }
        playOn();
        // The count reads 1, as it would in a play without the interruption.
        EXPECT_EQ(Variable(row.variable), 1);
        // Stopping the engine lets the next row start its play from the beginning.
        StopEngine();
    }
}

}  // namespace
}  // namespace ScenesTest
