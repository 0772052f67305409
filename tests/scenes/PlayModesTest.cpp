// The play scene's auto, skip and jump buttons in the whole engine: the mode they write, the
// toggle buttons they hold, the window parts of each mode and what a click does to a mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/ColorBoard.h"
#include "platform/input.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/PlayFixture.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

using Conductor = Scenario::ScenarioConductor;

constexpr int kAuto = 0;  // indexes into the fixture's row of buttons
constexpr int kSkip = 1;
constexpr int kJump = 2;

// Three pages, at lines 0, 3 and 6.
constexpr const char* kPages =
    "＠灯守\nあいう\n<pb>\n"
    "＠灯守\nかきく\n<pb>\n"
    "＠灯守\nさしす\n<pb>\n";

class PlayModesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The fixture's window again, with a mark for each mode.
        std::string layout = "layout\nboard box_base 0 396 box.png 0 0 256 60\n";
        for (const char* mode : {"normal", "skip", "auto"})
            layout += std::string("board mark_") + mode + " 960 500 box.png 0 0 16 16\n";
        for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i)
            layout += "button " + std::to_string(300 + 52 * i) + " 550 " + kButtons[i] + ".tsobj\n";
        WriteCompiled("Resource/Layout/box.tslay", layout);
    }

    Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }

    // Plays the pages with the whole page shown at once and waits for the first.
    void PlayPages() {
        WriteScript("pages", kPages);
        Play("pages");
        Options().messagespeed = 0;
        AwaitPage();
    }

    // Clicks a window button and steps until its press animation has handed the click over.
    void PressButton(int index) {
        Click(ButtonAt(index));
        for (int i = 0; i < 100 && !Scene().m_pendingButton.empty(); ++i) Step();
        ASSERT_TRUE(Scene().m_pendingButton.empty());
    }

    int Held(const char* button) { return Box().FindButton(button)->m_held; }

    // Which mode parts show, on every window, as "normal skip auto" flags.
    std::string ShownParts() {
        std::string shown;
        for (const auto& [name, box] : Scene().m_textBoxes) {
            for (const char* part : {"mark_normal", "mark_skip", "mark_auto"})
                shown += std::to_string(box->m_box.FindPart(part)->m_visible);
            shown += ' ';
        }
        return shown;
    }
};

TEST_F(PlayModesTest, TheAutoButtonHoldsItselfAndThePagesTurnByThemselves) {
    PlayPages();
    ASSERT_EQ(ShownParts(), "100 100 ");
    PressButton(kAuto);
    EXPECT_EQ(Conductor().m_mode, Conductor::kAuto);
    EXPECT_EQ(Held("tbU_AUTO"), 1);
    EXPECT_EQ(Held("tbU_SKIP"), 0);
    EXPECT_EQ(ShownParts(), "001 001 ") << "the auto parts on every window";

    for (int i = 0; i < 500 && Box().m_line != 6; ++i) Step();
    EXPECT_EQ(Box().m_line, 6) << "two pages turned without a click";
    EXPECT_EQ(Conductor().m_mode, Conductor::kAuto);

    Scene().ToggleAuto();
    EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
    EXPECT_EQ(Held("tbU_AUTO"), 0);
    EXPECT_EQ(Box().FindButton("tbU_AUTO")->m_state, Controls::Button::StateNormal);
    EXPECT_EQ(ShownParts(), "100 100 ");
}

TEST_F(PlayModesTest, TheSkipButtonSkipsReadPagesAndStopsAtTheFirstUnreadOne) {
    PlayPages();
    Click({500, 300});
    Step();
    ASSERT_EQ(Box().m_line, 3);
    ASSERT_TRUE(Conductor().Start("pages"));  // page 0 is read now, page 3 is not
    AwaitPage();
    ASSERT_EQ(Box().m_line, 0);

    PressButton(kSkip);
    for (int i = 0; i < 20 && Box().m_line != 3; ++i) Step();
    Step(5);
    EXPECT_EQ(Box().m_line, 3);
    EXPECT_EQ(Conductor().m_mode, Conductor::kNormal) << "stopped at the unread page";
    EXPECT_EQ(Held("tbU_SKIP"), 0);
    EXPECT_EQ(ShownParts(), "100 100 ");
}

TEST_F(PlayModesTest, SkipReadPassesEveryReadPageWhateverOpenedIt) {
    // Read-mark lines, as the game's setting makes them: speaker lines, "monologue" lines and
    // "textboxtype" lines. A page keeps the mark of its window's last opener.
    m_settings.m_systemSetting.alreadyReadTextDelimiter = "textboxtype";
    // A narration page opened by "textboxtype", a speaker page, a narration page, a
    // monologue's first and later pages, a speaker page.
    const char* pages =
        "<textboxtype type=\"dialogue\">\n"  // 0: the first page, narration
        "はひふ\n<pb>\n"                     // 1
        "＠灯守\nあいう\n<pb>\n"             // 3: the speaker's page
        "かきく\n<pb>\n"                     // 6: narration, read mark 3
        "<monologue>\n"                      // 8: opens the monologue's first page
        "さしす\n<pb>\n"                     // 9
        "たちつ\n<pb>\n"                     // 11: its second page, read mark 8
        "</monologue>\n<textbox>\n"          // 13
        "＠灯守\nなにぬ\n<pb>\n";            // 15
    // A condition's two sides after a read page: the first side opens its page, the other
    // has the mark of the page before the condition. ("分岐" is no variable: it reads 0.)
    const auto branches = [](const char* condition) {
        return std::string("＠灯守\nあいう\n<pb>\n") +            // 0
               "<if condition=\"" + condition + "\">\n" +         // 3
               "<textboxtype type=\"dialogue\">\nかきく\n<pb>\n"  // 4: its own mark
               "<else>\n"                                         // 7
               "さしす\n<pb>\n"                                   // 8: read mark 0
               "</if>\n"                                          // 10
               "＠灯守\nなにぬ\n<pb>\n";                          // 11
    };
    // After a monologue "textbox" goes back to the dialogue window and its older mark.
    const char* afterMonologue =
        "＠灯守\nあいう\n<pb>\n"       // 0
        "<monologue>\nかきく\n<pb>\n"  // 3
        "</monologue>\n<textbox>\n"    // 6
        "さしす\n<pb>\n"               // 8: read mark 0
        "＠灯守\nなにぬ\n<pb>\n";      // 10
    // Until the page shown waits for the player with all its letters out.
    const auto awaitPage = [this] {
        for (int i = 0; i < 100 && Conductor().m_stateId != Conductor::kTextWait; ++i) Step();
        AwaitPage();
    };
    // Turns the page shown; the page turned is read from then on.
    const auto turn = [&](const std::string& name) {
        const int resume = PageLine(), readMark = Box().m_line;
        Click({500, 300});
        for (int i = 0; i < 100 && PageLine() == resume; ++i) Step();
        EXPECT_TRUE(Scenario::AlreadyReadTextManager::GetInstance()->IsRead(name, readMark))
            << "the page at " << resume;
        awaitPage();
    };
    // The read marks stay from one case to the next of a script.
    struct Case {
        const char* what;
        const char* name;
        std::string script;
        int pagesRead;  // turned before the skip, from the first; the marks only grow
        int stop;       // the resume line of the page the skip from the first page stops at
    };
    for (const Case& c :
         {Case{"nothing read", "pages", pages, 0, 0}, Case{"one page", "pages", pages, 1, 3},
          Case{"narration after a speaker", "pages", pages, 2, 8},
          Case{"the monologue's first page", "pages", pages, 3, 8},
          Case{"the monologue's second page", "pages", pages, 4, 15},
          Case{"a side that opens its page", "side1", branches("分岐 == 0"), 1, 4},
          Case{"a side that does not", "side2", branches("分岐 == 1"), 1, 11},
          Case{"narration after a monologue", "monologue", afterMonologue, 2, 10}}) {
        SCOPED_TRACE(c.what);
        WriteScript(c.name, c.script);
        const auto firstPage = [&] {
            for (int i = 0; i < 100 && PageLine() != 0; ++i) Step();
            awaitPage();
            ASSERT_EQ(PageLine(), 0);
        };
        Play(c.name);
        Options().messagespeed = 0;
        firstPage();
        for (int page = 0; page < c.pagesRead; ++page) turn(c.name);
        ASSERT_TRUE(Conductor().Start(c.name));
        firstPage();
        Scene().ToggleSkip();
        EXPECT_EQ(Conductor().m_mode, c.pagesRead ? Conductor::kSkipRead : Conductor::kNormal);
        for (int i = 0; i < 300 && Conductor().m_mode != Conductor::kNormal; ++i) Step();
        EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
        EXPECT_EQ(PageLine(), c.stop);
        StopEngine();
    }
}

TEST_F(PlayModesTest, SkipReadKnowsANarrationPageReachedFromAnotherScript) {
    // "a" jumps into "b" and "b" back into "a", where a narration page follows the jump: its
    // read mark is the speaker line before it in "a", not a line of "b".
    WriteScript("a",
                "＠灯守\nあいう\n<pb>\n"            // 0
                "<jump file=\"b\" block=\"b1\">\n"  // 3
                "<block name=\"back\">\n"           // 4
                "かきく\n<pb>\n"                    // 5: read mark 0
                "＠灯守\nなにぬ\n<pb>\n");          // 7
    WriteScript("b",
                "<block name=\"b1\">\n"                 // 0
                "＠ミナ\nさしす\n<pb>\n"                // 1
                "<jump file=\"a\" block=\"back\">\n");  // 4
    const auto awaitPage = [this](int resumeLine) {
        for (int i = 0; i < 200 && !(PageLine() == resumeLine &&
                                     Conductor().m_stateId == Conductor::kTextWait);
             ++i)
            Step();
        AwaitPage();
        ASSERT_EQ(PageLine(), resumeLine);
    };
    Play("a");
    Options().messagespeed = 0;
    for (const int page : {0, 1, 5}) {  // turned: each is read from then on
        awaitPage(page);
        Click({500, 300});
    }
    awaitPage(7);

    ASSERT_TRUE(Conductor().Start("a"));
    awaitPage(0);
    Scene().ToggleSkip();
    ASSERT_EQ(Conductor().m_mode, Conductor::kSkipRead);
    for (int i = 0; i < 300 && Conductor().m_mode != Conductor::kNormal; ++i) Step();
    EXPECT_EQ(Box().m_scriptName, "a");
    EXPECT_EQ(PageLine(), 7) << "stopped at the first unread page";
}

TEST_F(PlayModesTest, ATapEndsThePageInItsOwnFrameAndOnlyStopsAutoMode) {
    // A tap: pressed and let go between two frames, as a touchpad or a synthetic click sends.
    const auto tap = [this] {
        Platform::InjectPointer(*m_window, 500, 300);
        Platform::InjectButton(*m_window, 0, true);
        Platform::InjectButton(*m_window, 0, false);
        Step();
    };
    PlayPages();
    ASSERT_EQ(Conductor().m_stateId, Conductor::kTextWait);
    tap();
    EXPECT_EQ(Conductor().m_stateId, Conductor::kPlaying) << "the page wait ended in the frame";
    Step();
    EXPECT_EQ(Box().m_line, 3) << "and the next page began in the frame after";

    AwaitPage();
    Options().automodespeed = 2;  // the page would turn by itself only after 1.8 s
    PressButton(kAuto);
    ASSERT_EQ(Conductor().m_mode, Conductor::kAuto);
    tap();
    EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
    Step(5);
    EXPECT_EQ(Conductor().m_stateId, Conductor::kTextWait) << "the tap only stopped auto mode";
    EXPECT_EQ(Box().m_line, 3);
}

TEST_F(PlayModesTest, SkipDependsOnTheOptionAndTheReadMarkAndSilencesTheVoiceOnlyOnEntry) {
    struct Case {
        const char* what;
        int skipmode;
        bool read;
        int mode;  // after the toggle
    };
    // The read marks stay from one case to the next: the unread page comes first.
    for (const Case c : {Case{"unread page", 0, false, Conductor::kNormal},
                         Case{"read page", 0, true, Conductor::kSkipRead},
                         Case{"skip all", 1, false, Conductor::kSkipAll}}) {
        SCOPED_TRACE(c.what);
        WriteVoice("a001", 3000);
        PlayPages();
        if (c.read) {
            Click({500, 300});
            Step();
            ASSERT_TRUE(Conductor().Start("pages"));
            AwaitPage();
        }
        Options().skipmode = c.skipmode;
        Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
        ASSERT_TRUE(sounds.Load("a001", 2, false, false));

        Scene().ToggleSkip();
        EXPECT_EQ(Conductor().m_mode, c.mode);
        const bool skipping = c.mode != Conductor::kNormal;
        EXPECT_EQ(Held("tbU_SKIP"), skipping ? 1 : 0);
        EXPECT_EQ(ShownParts(), "010 010 ") << "until the next update";
        EXPECT_EQ(sounds.IsLoaded("a001"), !skipping) << "entering a skip stops the voice";
        if (skipping) {
            ASSERT_TRUE(sounds.Load("a001", 2, false, false));
            Scene().ToggleSkip();
            EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
            EXPECT_TRUE(sounds.IsLoaded("a001")) << "leaving it does not";
            EXPECT_EQ(Held("tbU_SKIP"), 0);
            EXPECT_EQ(ShownParts(), "100 100 ");
        } else {
            Step();
            EXPECT_EQ(ShownParts(), "100 100 ") << "nothing visible changed";
        }
        StopEngine();
    }
}

TEST_F(PlayModesTest, AClickOrKeyOnlyStopsAutoOrSkipButNotWhileChoosing) {
    struct Case {
        const char* what;
        bool skip;
        bool key;
        int state;  // forced state while the input arrives; 0 keeps the page wait
        bool stops;
    };
    for (const Case c :
         {Case{"click in auto", false, false, 0, true}, Case{"click in skip", true, false, 0, true},
          Case{"key in skip", true, true, 0, true},
          Case{"click while choosing", false, false, Conductor::kSelect, false},
          Case{"click in a scene wait", true, false, Conductor::kSceneWait, false}}) {
        SCOPED_TRACE(c.what);
        PlayPages();
        Options().skipmode = 1;
        Options().automodespeed = 2;
        c.skip ? Scene().ToggleSkip() : Scene().ToggleAuto();
        const int mode = Conductor().m_mode;
        if (c.state != 0) {
            Conductor().m_stateId = c.state;
            Scene().StopAutoSkip();
            EXPECT_EQ(Conductor().m_mode, mode);
            StopEngine();
            continue;
        }
        c.key ? PressKey(28) : Click({500, 300});
        Step(5);
        EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
        EXPECT_EQ(Box().m_line, 0) << "the page does not turn on that input";
        EXPECT_EQ(Held(c.skip ? "tbU_SKIP" : "tbU_AUTO"), 0);
        EXPECT_EQ(ShownParts(), "100 100 ");
        StopEngine();
    }
}

TEST_F(PlayModesTest, AJumpCoversTheScreenUntilItEndsAtAChoice) {
    // One page a frame while jumping: many pages keep the jump running for a while.
    std::string script;
    for (int i = 0; i < 20; ++i) script += kPages;
    WriteScript("pages", script +
                             "<selectitem>\n<mark id=\"set-up\">\n</selectitem>\n"
                             "<mark id=\"choice\" code=\"2\">\n");
    Play("pages");
    Options().messagespeed = 0;
    AwaitPage();
    Options().jumpmode = 0;
    PressButton(kJump);
    EXPECT_EQ(Conductor().m_mode, Conductor::kNormal) << "the jump option is off";

    Options().jumpmode = 1;
    Box().FindButton("tbU_JUMP")->m_enabled = 1;
    PressButton(kJump);
    EXPECT_EQ(Conductor().m_mode, Conductor::kJump);
    EXPECT_EQ(Held("tbU_SKIP"), 0) << "the jump is no toggle";
    auto* cover = dynamic_cast<Objects::ColorBoard*>(
        Scene().m_objectManager.FindInLayer(24, Scenes::ScenarioScene::kJumpBoardName));
    ASSERT_NE(cover, nullptr);
    Step(20);
    ASSERT_EQ(Conductor().m_mode, Conductor::kJump);
    EXPECT_EQ(Box().m_state, Objects::TextBox::kHidden);
    EXPECT_EQ(Box().m_inputHeld, 1) << "locked while jumping";
    EXPECT_EQ(cover->m_quad->m_quad->m_opacity, 255) << "faded in";

    // The set-up block of the choice runs, and the jump ends at its close.
    for (int i = 0; i < 100 && Conductor().m_mode == Conductor::kJump; ++i) Step();
    EXPECT_EQ(ScenarioTest::ProbeKeywords(), (std::vector<std::string>{"mark", "mark"}));
    EXPECT_EQ(Conductor().m_stateId, Conductor::kKeyWait);
    EXPECT_EQ(Scene().GetCurrentTextBoxName(), "dialogue");
    EXPECT_EQ(Box().FindButton("tbU_JUMP")->m_enabled, 0);
    EXPECT_EQ(Variable::PlayData::GetInstance()->jumpOff, 1);
    EXPECT_EQ(Conductor().m_inSelectItem, 0);
    AwaitWindow();
    Step(10);
    EXPECT_EQ(Scene().m_objectManager.FindInLayer(24, Scenes::ScenarioScene::kJumpBoardName),
              nullptr)
        << "the cover faded out and went";
}

TEST_F(PlayModesTest, AJumpWithNoChoiceAheadEndsWhereTheScriptStops) {
    for (const char* end : {"", "<test>\n"}) {
        SCOPED_TRACE(*end ? "test" : "end of the script");
        WriteScript("pages", std::string(kPages) + end + "＠灯守\nたちつ\n<pb>\n");
        Play("pages");
        Options().messagespeed = 0;
        Options().jumpmode = 1;
        AwaitPage();
        Box().FindButton("tbU_JUMP")->m_enabled = 1;
        PressButton(kJump);
        ASSERT_EQ(Conductor().m_mode, Conductor::kJump);
        for (int i = 0; i < 100 && Conductor().m_stateId != Conductor::kNoState; ++i) Step();
        ASSERT_EQ(Conductor().m_stateId, Conductor::kNoState);
        EXPECT_EQ(Conductor().m_mode, Conductor::kNormal);
        AwaitWindow();
        EXPECT_EQ(Box().m_inputHeld, 0) << "the player has the window again";
        Step(30);
        EXPECT_EQ(Scene().m_objectManager.FindInLayer(24, Scenes::ScenarioScene::kJumpBoardName),
                  nullptr)
            << "the cover went";
        Click({500, 300}, 1);
        EXPECT_EQ(Box().m_state, Objects::TextBox::kClosing) << "a right click hides it again";
        StopEngine();
    }
}

TEST_F(PlayModesTest, ATextWaitWithoutAWindowDoesNotHoldASkip) {
    WriteScript("pages", "<pb>\n<mark id=\"after\">\n");
    Play("pages");
    Options().skipmode = 1;
    Scene().ToggleSkip();
    Scene().m_currentTextBoxName = "none";
    Step(3);
    EXPECT_EQ(ScenarioTest::ProbeRuns().size(), 1u);
}

}  // namespace
}  // namespace ScenesTest
