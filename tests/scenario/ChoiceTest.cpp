// Choices in the whole engine: the choice list filled from the "case" tags, the points the
// chosen item adds, the restart at its block, a list with nothing to choose, the modes that
// wait for the player, and a save made while the choice is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "io/SaveManager.h"
#include "objects/SelectObject.h"
#include "platform/input.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace {

using Conductor = Scenario::ScenarioConductor;
using ScenarioTest::Sjis;

// These are the codes PressKey takes for Enter and the down arrow.
constexpr int kKeyEnter = 28;
constexpr int kKeyDown = 208;

// A question page, a choice of two and a label for each; line numbers on the right.
constexpr const char* kChoice =
    "<mark id=\"start\">\n"                                                       // 0
    "<selectitem>\n"                                                              // 1
    "</selectitem>\n"                                                             // 2
    "＠灯守\n"                                                                    // 3
    "どっちへ？\n"                                                                // 4
    "<pb>\n"                                                                      // 5
    "<select>\n"                                                                  // 6
    "<case value=\"川へ\" block=\"川\" name=\"好感度_ミナ\" point=\"3\">\n"       // 7
    "<case value=\"町へ\" block=\"町\" argument=\"急いで\" enabled=\"false\">\n"  // 8
    "<case value=\"山へ\" block=\"山\" name=\"好感度_ミナ\" point=\"-2\">\n"      // 9
    "<case value=\"名前だけ\">\n"                                                 // 10
    "</select>\n"                                                                 // 11
    "<mark id=\"past the choice\">\n"                                             // 12
    "<block name=\"川\">\n"                                                       // 13
    "<mark id=\"river\" code=\"2\">\n"                                            // 14
    "<block name=\"山\">\n"                                                       // 15
    "<mark id=\"hill\" code=\"2\">\n";                                            // 16

// Each test plays a script against the choice list laid out in SetUp. There are three box layouts,
// one per item, at x 300 and y 60, 120 and 180, each holding a 200 by 16 button. 好感度_ミナ starts at
// 10 and 対象好感度 at 0, so a chosen item shows its points as 13 (+3) or 8 (-2).
class ChoiceTest : public ScenesTest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        m_settings.m_systemSetting.debugWindow = 1;  // keeps the debug log's lines
        ExecGame("INSERT INTO playvariable VALUES ('好感度_ミナ', 10), ('対象好感度', 0);");
        WriteCompiled("Resource/Object/UI/choice.tsobj",
                      "button\nname adv_select\nimage box.png\nnormal 0 0 200 16\n"
                      "hover 0 16 200 16\npressed 0 32 200 16\ndisabled 0 48 200 16\n"
                      "mode 拡大\n");
        std::string list = "layout\n";
        for (int i = 1; i <= 3; ++i) {
            list += "board adv_select_box0" + std::to_string(i) + " 300 " + std::to_string(60 * i) +
                    " box.png 0 0 1 1\n";
            WriteCompiled("Resource/Layout/ADV_select_Box0" + std::to_string(i) + ".tslay",
                          "layout\nbutton 0 0 choice.tsobj\n"
                          "board adv_select_textbox 8 0 box.png 0 0 1 1\n");
        }
        WriteCompiled("Resource/Layout/ADV_select1.tslay", list);
    }

    // Plays the script to its choice, the list faded in and waiting.
    void PlayToChoice(const std::string& utf8) {
        // With message speed 0 the question shows at once. The click at (500, 300) then goes past
        // the page break to the <select>, and up to 100 frames are stepped until the list waits.
        WriteScript("s", utf8);
        Play("s");
        Variable::Preference::GetInstance()->messagespeed = 0;
        AwaitPage();
        Click({500, 300});
        for (int i = 0; i < 100 && List().m_state != Objects::SelectObject::Waiting; ++i) Step();
        ASSERT_EQ(Conductor().m_stateId, Conductor::kSelect);
        ASSERT_EQ(List().m_state, Objects::SelectObject::Waiting);
    }
    // Chooses the focused item with Enter and steps until the list has gone.
    void Choose() {
        PressKey(kKeyEnter);
        // The extra Step after the list has gone runs the chosen block's first step, where its
        // probe mark sits.
        for (int i = 0; i < 100 && Conductor().m_stateId == Conductor::kSelect; ++i) Step();
        Step();
    }

    Objects::SelectObject& List() { return *Conductor().GetSelectObject(); }
    // Joins the attributes of every probe run in order, with a space between runs. So "[id=start],
    // [code=2],[id=river]," is the start mark followed by the river mark with its two attributes.
    static std::string Marks() {
        std::string marks;
        for (const ScenarioTest::ProbeRun& run : ScenarioTest::ProbeRuns())
            marks += (marks.empty() ? "" : " ") + run.attributes;
        return marks;
    }
    static int Var(const char* utf8Name) {
        return Variable::GetIntVariable(Sjis(utf8Name), Variable::VariableManager::GetInstance());
    }
    static std::string Log() {
        const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
        // Returns an empty string when there is no debug manager or dialog, so a missing line
        // fails the find instead of crashing the test.
        return debug && debug->GetDialog() ? debug->GetDialog()->GetLogText() : std::string();
    }
};

TEST_F(ChoiceTest, TheChosenItemAddsItsPointsAndTheScriptGoesOnAtItsBlock) {
    PlayToChoice(kChoice);
    // Of the four cases, "名前だけ" has no block and is dropped. The disabled "町へ" stays listed as box
    // 1, with its argument joined to its value by ";".
    ASSERT_EQ(Scene().m_caseItems.size(), 3u) << "an item without a block is dropped";
    ASSERT_EQ(List().m_boxes.size(), 3u);
    EXPECT_EQ(List().m_boxes[0]->m_textString, Sjis("川へ"));
    EXPECT_EQ(List().m_boxes[1]->m_textString, Sjis("町へ;急いで"));
    EXPECT_EQ(List().m_boxes[1]->m_enabled, 0);
    EXPECT_EQ(List().m_boxes[2]->m_enabled, 1);
    EXPECT_EQ(PageText(), Sjis("どっちへ？<br>")) << "the question stays under the choice";
    // The auto, skip and jump buttons are off while the choice is open and come back once it is
    // made.
    for (const char* button : {"tbU_AUTO", "tbU_SKIP", "tbU_JUMP"})
        EXPECT_EQ(Box().FindButton(button)->m_enabled, 0) << button;

    Choose();
    // River adds 3 to 10, and 対象好感度 follows at 13. The "past the choice" mark never runs: the
    // script resumes inside block 川, and scriptLine 14 is its river mark's line in kChoice.
    EXPECT_EQ(Var("好感度_ミナ"), 13);
    EXPECT_EQ(Var("対象好感度"), 13);
    EXPECT_EQ(Marks(), "[id=start], [code=2],[id=river],");
    EXPECT_TRUE(Scene().m_caseItems.empty());
    EXPECT_EQ(PageText(), "");
    const Variable::PlayData& play = *Variable::PlayData::GetInstance();
    EXPECT_EQ(play.scriptLine, 14);
    EXPECT_EQ(play.inSelectItem, 0);
    EXPECT_EQ(play.jumpOff, 0);
    EXPECT_EQ(Box().FindButton("tbU_AUTO")->m_enabled, 1);
}

TEST_F(ChoiceTest, OnlyAClickTheShownListTookPicksAChoice) {
    // The list ignores the pointer while it fades in (26 frames): a press made then picks
    // nothing, nor does its release, even one that comes once the list is shown. A quick
    // double click on the question puts its second click there.
    struct Case {
        const char* what;
        int press;    // frames into the fade-in
        int release;  // frames after the press; 0 for a tap, let go within the frame
        bool picks;
    };
    const Case cases[] = {
        {"a double click's second click, as the list shows", 0, 1, false},
        {"pressed and let go during the fade", 12, 1, false},
        {"pressed during the fade, let go once shown", 20, 10, false},
        {"tapped during the fade", 12, 0, false},
        {"clicked once shown", 30, 1, true},
        {"tapped once shown", 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScript("s", kChoice);
        Play("s");
        Variable::Preference::GetInstance()->messagespeed = 0;
        AwaitPage();
        // x 300 + 10 and y 180 + 8 fall inside the third box's 200 by 16 button.
        const Input::Point hill{310, 188};  // the third box: "山へ"
        // This click goes past the page break at the hill's place, so a press at frame 0 is the
        // second click of a double click.
        Click(hill);
        for (int i = 0; i < 100 && Conductor().m_stateId != Conductor::kSelect; ++i) Step();
        // After c.press frames into the fade, the press and release are injected straight into the
        // window, c.release frames apart.
        Step(c.press);
        Platform::InjectPointer(*m_window, hill.x, hill.y);
        Platform::InjectButton(*m_window, 0, true);
        if (c.release > 0) Step(c.release);
        Platform::InjectButton(*m_window, 0, false);
        Step();
        // A pick has up to 60 frames to leave the choice; without a pick, the list is still
        // waiting at the end.
        for (int i = 0; i < 60 && Conductor().m_stateId != Conductor::kPlaying; ++i) Step();
        Step();  // the chosen block's first step
        if (c.picks) {
            // Hill takes 2 from 10.
            EXPECT_EQ(Var("好感度_ミナ"), 8);
            EXPECT_EQ(Marks(), "[id=start], [code=2],[id=hill],");
        } else {
            EXPECT_EQ(Conductor().m_stateId, Conductor::kSelect);
            EXPECT_EQ(List().m_state, Objects::SelectObject::Waiting) << "the list stays up";
            EXPECT_EQ(Var("好感度_ミナ"), 10);
            EXPECT_EQ(Marks(), "[id=start],");
        }
        // Ends this play so that the next case starts its script afresh.
        StopEngine();
    }
}

TEST_F(ChoiceTest, KeysSkipTheDisabledItemAndAnEmptyBlockRestartsAtTheFirstLine) {
    PlayToChoice(kChoice);
    PressKey(kKeyDown);
    EXPECT_EQ(List().m_focus, 0) << "the disabled neighbour blocks the move";
    // With no block, the chosen item still adds its 3 points and the script restarts from its top,
    // so the start mark runs a second time.
    Scene().m_caseItems[0].block.clear();
    Choose();
    EXPECT_EQ(Var("好感度_ミナ"), 13);
    EXPECT_EQ(Marks(), "[id=start], [id=start],");
}

// The only case is disabled, so nothing can be chosen. The list logs -1 and the script runs on to
// the "past" mark right after </select>; this script has no start mark.
TEST_F(ChoiceTest, AListWithNothingToChooseLetsTheScriptGoOnPastIt) {
    WriteScript("s",
                "＠灯守\nどっちへ？\n<pb>\n<select>\n"
                "<case value=\"川へ\" block=\"川\" enabled=\"false\">\n</select>\n"
                "<mark id=\"past\" code=\"2\">\n<block name=\"川\">\n<mark id=\"river\">\n");
    Play("s");
    Variable::Preference::GetInstance()->messagespeed = 0;
    AwaitPage();
    Click({500, 300});
    for (int i = 0; i < 100 && ScenarioTest::ProbeRuns().empty(); ++i) Step();
    EXPECT_EQ(Marks(), "[code=2],[id=past],");
    EXPECT_EQ(Conductor().m_stateId, Conductor::kKeyWait);
    EXPECT_NE(Log().find("select: nothing chosen (-1)"), std::string::npos);
    EXPECT_TRUE(Scene().m_caseItems.empty());
    EXPECT_EQ(Variable::PlayData::GetInstance()->inSelectItem, 0);
}

TEST_F(ChoiceTest, AChoiceOfAMissingBlockStopsWhereItIs) {
    PlayToChoice(
        "＠灯守\nどっちへ？\n<pb>\n<select>\n<case value=\"川へ\" block=\"海\">\n</select>\n"
        "<mark id=\"past\">\n");
    Choose();
    Step(3);
    // After the pick the conductor stops in kNoState, and the "past" mark after </select> never
    // runs. The log names the script and the missing block.
    EXPECT_EQ(Conductor().m_stateId, Conductor::kNoState);
    EXPECT_EQ(Marks(), "");
    EXPECT_NE(Log().find(Sjis("<select>：ジャンプ先が見つかりません。(s 海)")), std::string::npos);
}

TEST_F(ChoiceTest, AutoAndSkipWaitForThePlayerAndAClickDoesNotStopThem) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "auto");
        PlayToChoice(kChoice);
        Variable::Preference::GetInstance()->skipmode = 1;
        skip ? Scene().ToggleSkip() : Scene().ToggleAuto();
        const int mode = Conductor().m_mode;
        // (900, 300) lies right of the boxes, which span x 300 to 500, so it hits no item. 100
        // frames later neither the mode nor the choice has moved.
        Click({900, 300});
        Step(100);
        EXPECT_EQ(Conductor().m_mode, mode) << "the click was not taken for a stop";
        EXPECT_EQ(Conductor().m_stateId, Conductor::kSelect) << "the mode does not choose";
        StopEngine();
    }
}

TEST_F(ChoiceTest, ASaveMadeDuringTheChoiceShowsItAgainWithItsQuestion) {
    PlayToChoice(kChoice);
    IO::SaveManager& saves = *IO::SaveManager::GetInstance();
    // Slot 2 is saved while the list is open, with 好感度_ミナ still at 10.
    ASSERT_TRUE(saves.Save(2, Scene()));
    Choose();
    ASSERT_EQ(Var("好感度_ミナ"), 13);

    // Loading it puts the variable back to 10 and replays the page, so choosing river again gives
    // 13 once more, not 16.
    ASSERT_TRUE(saves.LoadSlot(2, Scene()));
    EXPECT_EQ(Var("好感度_ミナ"), 10) << "the points came after the save";
    for (int i = 0; i < 100 && PageText().empty(); ++i) Step();
    AwaitPage();
    EXPECT_EQ(PageText(), Sjis("どっちへ？<br>"));
    Click({500, 300});
    for (int i = 0; i < 100 && List().m_state != Objects::SelectObject::Waiting; ++i) Step();
    ASSERT_EQ(Conductor().m_stateId, Conductor::kSelect);
    EXPECT_EQ(Scene().m_caseItems.size(), 3u);
    EXPECT_EQ(PageText(), Sjis("どっちへ？<br>")) << "the question stays under it";
    Choose();
    EXPECT_EQ(Var("好感度_ミナ"), 13);
}

}  // namespace
