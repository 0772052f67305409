/*
 * Tests the message window: loading its layout, opening and closing by sliding or fading, the
 * buttons it enables for each scenario state, the face-layer objects that follow it, its name
 * plate, click-wait mark, tip links, history entries and voice-end notice. Each test builds a
 * window with the fixture's Make, drives it with ChangeState, ShowNow and Update, and reads its
 * fields directly. Settings, preferences, play data and the clock live in the fixture and are read
 * by the window as they stand when it acts. The face test must install an ObjectManager as current
 * before the window loads, and clear it afterwards. A second fixture draws a whole window into a
 * frame and counts pixels by colour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "input/MouseDecorater.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "objects/TextBoxFixture.h"
#include "objects/TextFixture.h"
#include "platform/image.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioConductor.h"

namespace {

using Objects::TextBox;
using Scenario::ScenarioConductor;
using namespace TextBoxTest;

class TextBoxTest : public TextBoxFixture {
protected:
    // Updates until the window leaves the state; the updates it took, or -1. `ys` gets the
    // window's y after each update.
    static int UpdatesWhile(TextBox& window, int state, std::vector<int>* ys = nullptr) {
        // Numbering from 1 makes the result the count of Update calls including the one that left
        // the state. The 40-call cap turns a transition that never ends into -1 instead of a hang.
        // The y is pushed before the state check, so the last entry is the y of the leaving
        // update.
        for (int i = 1; i <= 40; ++i) {
            window.Update();
            if (ys) ys->push_back(static_cast<int>(window.m_y));
            if (window.m_state != state) return i;
        }
        return -1;
    }
};

TEST_F(TextBoxTest, LoadLayoutAppliesTheDefinitionAndHidesTheWindow) {
    auto window = Make<TextBox>("dialogue");
    for (int load = 0; load < 2; ++load) {  // a second load starts over instead of piling up
        SCOPED_TRACE(load);
        // Right after Make the window is hidden, invisible and fully transparent; the second pass
        // checks that a reload returns it to the same state.
        EXPECT_EQ(window->m_state, TextBox::kHidden);
        EXPECT_EQ(window->m_visible, 0);
        EXPECT_EQ(window->m_opacity, 0);
        // The layout's box holds six parts besides one button per entry of kButtons, so a reload
        // that appended parts would break this count.
        EXPECT_EQ(window->m_box.GetParts().size(), 6u + std::size(kButtons));

        const Objects::DecorativeText& message = window->m_message;
        EXPECT_FLOAT_EQ(message.m_x, 64);
        EXPECT_FLOAT_EQ(message.m_y, 436);
        EXPECT_EQ(message.m_fontKey, "IPAGothic22");
        EXPECT_EQ(message.GetColor(), kTextColor);
        EXPECT_EQ(message.GetColorCount(), 2u);  // the base colour and the window's
        EXPECT_EQ(message.m_shadowColor, kShadowColor);
        EXPECT_EQ(message.m_outlineColor, kOutlineColor);
        EXPECT_EQ(message.m_withOutline, 0);
        EXPECT_EQ(window->m_withOutline, 0);

        // The plate takes face, size and colour from the name font, its style from the text's.
        EXPECT_FLOAT_EQ(window->m_namePlate.m_x, 52);
        EXPECT_FLOAT_EQ(window->m_namePlate.m_y, 384);
        EXPECT_EQ(window->m_nameFontKey, "IPAGothic20");
        EXPECT_EQ(window->m_nameColor, kNameColor);
        EXPECT_EQ(window->m_namePlate.m_shadowColor, kShadowColor);
        EXPECT_EQ(window->m_namePlate.m_outlineColor, kOutlineColor);
        EXPECT_EQ(window->m_namePlate.m_withShadow, 1);

        for (const char* name : kButtons) {
            Controls::Button* button = Button(*window, name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->m_mode, Controls::Button::kEnlargeMode) << name;
            // Hidden: every button off but the jump button, which follows the option.
            EXPECT_EQ(button->m_enabled, std::string(name) == "tbU_JUMP" ? 1 : 0) << name;
        }
        // The mode indicators start hidden while the base board stays visible.
        EXPECT_EQ(window->m_box.FindPart("mode_skip")->m_visible, 0);
        EXPECT_EQ(window->m_box.FindPart("mode_auto")->m_visible, 0);
        EXPECT_EQ(window->m_box.FindPart("box_base")->m_visible, 1);
        // The wait layout has a single part, and it stays hidden until a page is complete.
        EXPECT_EQ(window->m_clickWait.GetParts().size(), 1u);
        EXPECT_EQ(window->m_clickWait.m_visible, 0);
        // The reload comes at the end of the loop body, so the second pass runs the same checks
        // against the reloaded window.
        window->LoadLayout("box", "wait");
    }
}

TEST_F(TextBoxTest, AWindowWithoutADefinitionLogsAndNeverRunsOutOfColours) {
    auto bare = Make<TextBox>("dialogue2");
    // A name with no box definition still yields a window, and the failure is logged with the
    // window's name.
    EXPECT_NE(Log().find("dialogue2 textbox initialize error(box)"), std::string::npos) << Log();
    auto defined = Make<TextBox>("dialogue");
    // An unmatched "/color" pops more than was pushed: the letters still get a colour.
    for (TextBox* window : {bare.get(), defined.get()}) {
        Objects::DecorativeText& message = window->m_message;
        // One push then four pops: the colour stack never drops below its base entry, so the count
        // stays at 1.
        message.PushColor(0xFFFF0000);
        for (int pop = 0; pop < 4; ++pop) message.PopColor();
        EXPECT_EQ(message.GetColorCount(), 1u);
        EXPECT_EQ(message.GetColor(), Objects::DecorativeText::kBaseColor);
        // Letters added after the excess pops take the base colour, read from the first vertex of
        // the letter's quad.
        window->ShowNow();
        AddLetters(*window, "ab");
        ASSERT_EQ(message.GetLetters().size(), 2u);
        EXPECT_EQ(message.GetLetters()[0]->m_board->m_quad->m_colors[0],
                  Objects::DecorativeText::kBaseColor);
    }
}

TEST_F(TextBoxTest, ASlidingWindowRisesOverSixteenFramesAndSinksBack) {
    auto window = Make<TextBox>("mobilephone", 1);
    // A sliding window starts hidden one slide distance below its place (250 in these checks).
    EXPECT_FLOAT_EQ(window->m_y, TextBox::kSlideDistance);
    // Input is marked as held before opening; reaching the shown state must clear it.
    window->m_inputHeld = 1;

    window->ChangeState(TextBox::kOpening);
    EXPECT_EQ(window->m_visible, 1);
    EXPECT_EQ(window->m_opacity, 255);
    std::vector<int> ys;
    // The opening takes 16 updates. The first sample is still 250 and the last is 0, so the move
    // happens over the 15 updates after the first.
    EXPECT_EQ(UpdatesWhile(*window, TextBox::kOpening, &ys), 16);
    EXPECT_EQ(ys.front(), 250);
    EXPECT_EQ(ys.back(), 0);
    // Easing out: the first step is longer than a linear fifteenth.
    EXPECT_LT(ys[1], 250 - 250 / 15);
    // The rise never goes back down between frames.
    for (std::size_t i = 1; i < ys.size(); ++i) EXPECT_LE(ys[i], ys[i - 1]);
    EXPECT_EQ(window->m_state, TextBox::kShown);
    EXPECT_EQ(window->m_inputHeld, 0);
    // Reaching the shown state enables the history button.
    EXPECT_EQ(Button(*window, "tbD_HISTORY")->m_enabled, 1);

    window->ChangeState(TextBox::kClosing);
    EXPECT_EQ(Button(*window, "tbD_HISTORY")->m_enabled, 0);  // at once, not at the end
    ys.clear();
    EXPECT_EQ(UpdatesWhile(*window, TextBox::kClosing, &ys), 16);
    EXPECT_EQ(ys.front(), 0);
    EXPECT_EQ(ys.back(), 250);
    // Easing in: the first moving step must cover less than 16 pixels.
    EXPECT_LT(ys[1], 250 / 15);  // easing in
    EXPECT_EQ(window->m_state, TextBox::kHidden);
}

TEST_F(TextBoxTest, AFadingWindowFadesBySixteenAndReturnsInPlaceAfterBeingHidden) {
    auto window = Make<TextBox>("dialogue");
    window->ChangeState(TextBox::kOpening);
    window->Update();
    // Each fading step adds 16 to the opacity.
    EXPECT_EQ(window->m_opacity, 16);
    // Fifteen more updates end the opening. Sixteen steps of 16 would give 256, but the window
    // ends at 255.
    EXPECT_EQ(UpdatesWhile(*window, TextBox::kOpening), 15);
    EXPECT_EQ(window->m_opacity, 255);
    EXPECT_EQ(Button(*window, "tbD_SAVE")->m_enabled, 1);

    window->ChangeState(TextBox::kClosing);
    // Closing takes 16 updates and ends fully transparent.
    EXPECT_EQ(UpdatesWhile(*window, TextBox::kClosing), 16);
    EXPECT_EQ(window->m_opacity, 0);

    // Hidden by state 3: 250 pixels down, its opacity kept; opened, it comes back in place.
    window->ShowNow();
    window->ChangeState(TextBox::kHidden);
    EXPECT_FLOAT_EQ(window->m_y, TextBox::kSlideDistance);
    EXPECT_EQ(window->m_opacity, 255);
    // With the opacity still 255 and y reset, a single Update finishes the opening at y 0.
    window->ChangeState(TextBox::kOpening);
    window->Update();
    EXPECT_FLOAT_EQ(window->m_y, 0);
    EXPECT_EQ(window->m_state, TextBox::kShown);
}

// A close that animates an invisible window never ends: nothing updates it.
TEST_F(TextBoxTest, ClosingAnInvisibleOrHiddenWindowHidesItAtOnce) {
    // Captureless lambdas convert to plain function pointers, so the cases can sit in a const
    // array.
    const struct {
        const char* what;
        void (*prepare)(TextBox&);
    } cases[] = {
        {"never shown", [](TextBox&) {}},
        {"shown, then made invisible",
         [](TextBox& window) {
             window.ShowNow();
             window.m_visible = 0;
         }},
        {"closed already",
         [](TextBox& window) {
             window.ShowNow();
             window.ChangeState(TextBox::kClosing);
             // The close is run to its end here, so the window is already hidden before the close
             // under test.
             UpdatesWhile(window, TextBox::kClosing);
         }},
    };
    for (const auto& c : cases) {
        // Each preparation is tried with a fading window and a sliding one.
        for (const int slides : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.what << (slides ? ", sliding" : ", fading"));
            auto window = Make<TextBox>("monologue", slides);
            c.prepare(*window);
            window->ChangeState(TextBox::kClosing);
            EXPECT_EQ(window->m_state, TextBox::kHidden);
            // Hiding moves a sliding window down by the slide distance and leaves a fading one at
            // 0 but fully transparent.
            EXPECT_FLOAT_EQ(window->m_y, slides ? TextBox::kSlideDistance : 0);
            if (!slides) {
                EXPECT_EQ(window->m_opacity, 0);
            }
        }
    }
}

TEST_F(TextBoxTest, FaceLayerCharactersComeAndGoWithTheWindow) {
    Objects::ObjectManager objects;
    // The window finds these objects through the current manager, so it must be set before Make.
    // It is cleared at the end so that no later test sees this stack object.
    Objects::ObjectManager::SetCurrent(&objects);
    auto add = [&](Objects::Object* object, int layer) {
        EXPECT_TRUE(objects.AddObject(object, layer));
        return object;
    };
    // The objects on layers 17 and 22 must follow the window. The one leaving on layer 18 and the
    // one standing on layer 9 must not change.
    auto* face = static_cast<Objects::Character*>(add(new Objects::Character, 17));
    auto* upper = static_cast<Objects::Character*>(add(new Objects::Character, 22));
    auto* leaving = static_cast<Objects::Character*>(add(new Objects::Character, 18));
    leaving->m_state = Objects::Character::StateLeaving;
    auto* standing = static_cast<Objects::Character*>(add(new Objects::Character, 9));
    // The accessory on layer 21 follows the window through its own fade mode and step.
    auto* accessory = static_cast<Controls::Accessory*>(add(new Controls::Accessory, 21));

    struct Expect {
        int faceState, faceStep, faceOpacity, accessoryMode, accessoryStep;
    };
    auto check = [&](const char* step, const Expect& e) {
        SCOPED_TRACE(step);
        for (const Objects::Character* c : {face, upper}) {
            EXPECT_EQ(c->m_state, e.faceState);
            EXPECT_EQ(c->m_fadeStep, e.faceStep);
            EXPECT_EQ(c->m_opacity, e.faceOpacity);
        }
        EXPECT_EQ(accessory->m_fadeMode, e.accessoryMode);
        EXPECT_EQ(accessory->m_fadeStep, e.accessoryStep);
        EXPECT_EQ(leaving->m_state, Objects::Character::StateLeaving);
        EXPECT_EQ(standing->m_state, Objects::Character::StateShown);
        EXPECT_EQ(standing->m_fadeStep, 0);
    };
    // Loading hides the window at once: faces too.
    auto window = Make<TextBox>("dialogue");
    // Loading hides the window at once, so the face objects are set fading out with step 0 and
    // opacity 0.
    check("load", {Objects::Character::StateFadingOut, 0, 0, 0, 0});
    window->ChangeState(TextBox::kOpening);
    // Opening only starts the faces fading in with step 34; their opacity stays 0 because their
    // own updates do the fading.
    check("open", {Objects::Character::StateFadingIn, 34, 0, Controls::Accessory::FadeIn, 34});
    window->ShowNow();
    // ShowNow brings the faces to shown at opacity 255 and leaves their step as opening set it.
    check("show", {Objects::Character::StateShown, 34, 255, Controls::Accessory::FadeIn, 34});
    window->ChangeState(TextBox::kClosing);
    // Closing starts a fade out with step 10 but keeps the current opacity; the accessory is set
    // to fade out and keep.
    check("close",
          {Objects::Character::StateFadingOut, 10, 255, Controls::Accessory::FadeOutAndKeep, 10});
    window->ChangeState(TextBox::kHidden);
    // Hiding afterwards drops the face opacity to 0 at once and leaves the closing step in place.
    check("hidden",
          {Objects::Character::StateFadingOut, 10, 0, Controls::Accessory::FadeOutAndKeep, 10});
    Objects::ObjectManager::SetCurrent(nullptr);
}

TEST_F(TextBoxTest, SkippingOpensAndClosesAtOnceExceptDuringAChoice) {
    const struct {
        int mode, stateId;
        bool atOnce;
    } cases[] = {
        {ScenarioConductor::kSkipRead, ScenarioConductor::kPlaying, true},
        {ScenarioConductor::kSkipAll, ScenarioConductor::kTextWait, true},
        {ScenarioConductor::kSkipRead, ScenarioConductor::kSelect, false},
        {ScenarioConductor::kNormal, ScenarioConductor::kPlaying, false},
        {ScenarioConductor::kAuto, ScenarioConductor::kPlaying, false},
        {ScenarioConductor::kJump, ScenarioConductor::kPlaying, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " state " << c.stateId);
        ScenarioConductor conductor;
        conductor.m_mode = c.mode;
        conductor.m_stateId = c.stateId;
        auto window = Make<TextBox>("mobilephone", 1);
        window->m_conductor = &conductor;
        // An instant open leaves the window shown at y 0; an animated one is still opening at 250.
        window->ChangeState(TextBox::kOpening);
        EXPECT_EQ(window->m_state, c.atOnce ? TextBox::kShown : TextBox::kOpening);
        EXPECT_FLOAT_EQ(window->m_y, c.atOnce ? 0 : 250);
        // ShowNow makes every case close from the shown state. A hidden window would close at once
        // whatever the mode.
        window->ShowNow();
        window->ChangeState(TextBox::kClosing);
        EXPECT_EQ(window->m_state, c.atOnce ? TextBox::kHidden : TextBox::kClosing);
        EXPECT_FLOAT_EQ(window->m_y, c.atOnce ? 250 : 0);
    }
}

// Saving and loading while the scenario waits at a page end or a choice; with no state only
// when a jump to a missing block stopped the script where it is, not once "scenarioend" or
// "test" ended it, nor before it began.
TEST_F(TextBoxTest, SaveAndLoadAreOfferedOnlyAtAPageEndAChoiceOrAScriptStoppedWhereItIs) {
    ScenarioConductor conductor;
    auto window = Make<TextBox>("dialogue");
    window->ShowNow();
    window->Update();  // without a conductor the buttons keep what ShowNow gave them
    EXPECT_EQ(Button(*window, "tbD_SAVE")->m_enabled, 1);

    window->m_conductor = &conductor;
    // Each check runs an Update first, because Update is where the buttons are reset from the
    // conductor. History is expected on in every state.
    const auto expectOffered = [&](int offered, const std::string& what) {
        window->Update();
        for (const char* name : {"tbD_SAVE", "tbU_QSAVE", "tbD_LOAD", "tbU_QLOAD"})
            EXPECT_EQ(Button(*window, name)->m_enabled, offered) << name << " " << what;
        EXPECT_EQ(Button(*window, "tbD_HISTORY")->m_enabled, 1) << what;
    };
    // Walks every state id from kNoState to kSceneWait. Only kSelect and kTextWait offer the four
    // save and load buttons.
    for (int state = ScenarioConductor::kNoState; state <= ScenarioConductor::kSceneWait; ++state) {
        conductor.m_stateId = state;
        expectOffered(
            state == ScenarioConductor::kSelect || state == ScenarioConductor::kTextWait ? 1 : 0,
            "state " + std::to_string(state));
    }
    // A script stopped where it is offers saving and loading again; a full Stop withdraws them.
    conductor.StopWhereItIs();
    expectOffered(1, "stopped where it is");
    conductor.Stop();
    expectOffered(0, "stopped");
}

TEST_F(TextBoxTest, TheJumpButtonFollowsTheOptionAndThePlayDataWhateverTheFlag) {
    const struct {
        int jumpmode, jumpOff, flag, enabled;
    } cases[] = {{1, 0, 0, 1}, {1, 0, 1, 1}, {1, 1, 1, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}};
    auto window = Make<TextBox>("dialogue");
    for (const auto& c : cases) {
        m_preference.jumpmode = c.jumpmode;
        m_play.jumpOff = c.jumpOff;
        window->EnableButtons(c.flag);
        EXPECT_EQ(Button(*window, "tbU_JUMP")->m_enabled, c.enabled)
            << c.jumpmode << c.jumpOff << c.flag;
        // The skip button, unlike jump, takes the flag as given.
        EXPECT_EQ(Button(*window, "tbU_SKIP")->m_enabled, c.flag);
    }
}

TEST_F(TextBoxTest, AButtonPressBecomesThePlaySceneButtonUnlessOneIsPending) {
    auto window = Make<TextBox>("dialogue");
    window->ShowNow();
    std::string pending;
    bool playScene = true;
    // The hook hands out the pending slot only while this stands for the play scene; a null result
    // means there is nowhere to record the press.
    window->m_pendingButton = [&]() { return playScene ? &pending : nullptr; };
    // Presses the button and runs its enlarge animation to the end; the pending name after
    // the press and after the animation.
    auto press = [&](const char* name) {
        Controls::Button* button = Button(*window, name);
        EXPECT_TRUE(button->Click());
        const std::string afterPress = pending;
        // The enlarge animation is run for at most 30 updates, until the button leaves the
        // mode-click state.
        for (int i = 0; i < 30 && button->m_state == Controls::Button::StateModeClick; ++i)
            button->Update();
        EXPECT_EQ(button->m_state, Controls::Button::StateNormal);
        return std::make_pair(afterPress, pending);
    };
    // The press first stores the marker, and the finished animation replaces it with the button's
    // name.
    EXPECT_EQ(press("tbD_SAVE"),
              std::make_pair(std::string(TextBox::kPendingMarker), std::string("tbD_SAVE")));
    // The scene has not acted on the first button yet: a second press changes nothing.
    EXPECT_EQ(press("tbU_SKIP"), std::make_pair(std::string("tbD_SAVE"), std::string("tbD_SAVE")));
    // Not the play scene: nothing to set.
    pending.clear();
    playScene = false;
    // With no slot, neither the press nor the animation leaves a name.
    EXPECT_EQ(press("tbU_SKIP"), std::make_pair(std::string(), std::string()));
}

TEST_F(TextBoxTest, TheNamePlateShowsTheNameBeforeAPercentAfterItsFirstCharacter) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"Akari", "Akari"}, {"%name%", "%name%"}, {"Aki%face", "Aki"}, {"A%", "A"}};
    auto window = Make<TextBox>("dialogue");
    for (const auto& c : cases) {
        // Clear comes first in each pass because SetName adds letters to the plate rather than
        // replacing them.
        window->Clear();
        window->SetName(c.name);
        EXPECT_EQ(window->GetSpeakerName(), c.name);
        EXPECT_EQ(window->m_namePlate.m_text, c.shown);
        // These names are ASCII, so one letter is expected per byte of the shown text.
        ASSERT_EQ(window->m_namePlate.GetLetters().size(), std::string(c.shown).size());
        for (const auto& letter : window->m_namePlate.GetLetters()) {
            EXPECT_EQ(letter->m_board->m_quad->m_colors[0], kNameColor);
            EXPECT_EQ(letter->GetOpacity(), 255);
        }
    }
    // SetName adds to the plate; Clear empties it.
    window->SetName("Bo");
    // The last case left "A" on the plate, and "Bo" adds two more letters: 1 + 2 = 3.
    EXPECT_EQ(window->m_namePlate.GetLetters().size(), 3u);
    window->Clear();
    EXPECT_TRUE(window->m_namePlate.GetLetters().empty());
    EXPECT_TRUE(window->GetSpeakerName().empty());

    // A centred plate stands half its width left of its position.
    m_settings.m_textBoxSetting.textBox[0].isNameCentering = 1;
    window->SetName("Akari");
    const int width = window->m_namePlate.GetWidth();
    const auto& first = *window->m_namePlate.GetLetters()[0];
    EXPECT_EQ(first.m_x, 0);
    EXPECT_EQ(first.m_board->m_x, -(width / 2));
}

TEST_F(TextBoxTest, TheClickWaitMarkAppearsInTheUpdateThatCompletesThePage) {
    auto window = Make<TextBox>("dialogue");
    window->ShowNow();
    window->Update();
    // With no letters there is no page to complete, so the mark stays hidden.
    EXPECT_EQ(window->m_clickWait.m_visible, 0) << "an empty page waits for nothing";
    AddLetters(*window, "ab");
    int frames = 0;
    // Each pass moves the clock by 20 and updates, for at most 100 frames. The check before each
    // Update shows that the page was never complete while the mark was still hidden.
    while (window->m_clickWait.m_visible == 0 && frames < 100) {
        EXPECT_FALSE(window->m_message.IsAllShown());
        m_clock.Advance(20);
        window->Update();
        ++frames;
    }
    EXPECT_TRUE(window->m_message.IsAllShown());
    EXPECT_EQ(window->m_clickWait.m_visible, 1);
    // Clearing the page hides the mark again.
    window->Clear();
    EXPECT_EQ(window->m_clickWait.m_visible, 0);
}

TEST_F(TextBoxTest, TipLinksCoverTheWordsLettersOnceRevealed) {
    Input::MouseDecorater cursor;
    auto window = Make<TextBox>("dialogue");
    window->ShowNow();
    AddLetters(*window, "ab");
    // With no tip word open, asking for a link adds nothing.
    window->AddTipLinkAt(0);
    EXPECT_TRUE(window->GetTipLinks().empty()) << "no tip word is open";

    window->m_tipName = "lantern";
    AddLetters(*window, "cd");
    for (int index : {2, 3, 4, -1}) window->AddTipLinkAt(index);  // 4 and -1: no such letter
    window->AddTipLink(0, 0, 1, 1, 2);                            // index 2 keeps its first
    // Only letters 2 and 3 exist under the word, which gives two links, keyed by letter index.
    ASSERT_EQ(window->GetTipLinks().size(), 2u);
    const auto& letter = *window->m_message.GetLetters()[2];
    const TextBox::TipLink& link = window->GetTipLinks().at(2);
    EXPECT_EQ(link.word, "lantern");
    // The link sits at the letter's offset from the message origin (64, 436) and is as wide as the
    // letter's board.
    EXPECT_EQ(link.left, 64 + letter.m_x);
    EXPECT_EQ(link.top, 436 + letter.m_y);
    EXPECT_EQ(link.right, link.left + letter.m_board->GetWidth());
    // The bottom is the board's bottom, trimmed by 8 pixels.
    EXPECT_EQ(link.bottom, letter.m_y + letter.m_board->GetHeight() + 436 - 8);

    const Input::Point inside{link.left + 1, link.top + 1};
    const struct {
        int revealed;
        Input::Point point;
        bool hit;
    } cases[] = {{2, inside, false},  // the reveal has not reached it
                 {3, inside, true},
                 {3, {link.right, link.top + 1}, false},  // right edge outside
                 {3, {link.left, link.bottom}, false},    // bottom edge outside
                 {3, {link.left, link.bottom - 1}, true}};
    for (const auto& c : cases) {
        // The cursor is updated before each probe, and the expected kind is Hand after a hit and
        // Arrow otherwise.
        cursor.Update();
        window->m_message.m_revealed = c.revealed;
        const TextBox::TipLink* hit = window->HitTestTipLink(c.point);
        EXPECT_EQ(hit == &link, c.hit) << c.revealed << " " << c.point.x << "," << c.point.y;
        EXPECT_EQ(cursor.GetCursorKind(),
                  c.hit ? Input::MouseDecorater::Hand : Input::MouseDecorater::Arrow);
    }
    // Once closing starts, the hit test finds nothing, even for a point inside a link.
    window->ChangeState(TextBox::kClosing);
    EXPECT_EQ(window->HitTestTipLink(inside), nullptr) << "only a shown window has links";
}

TEST_F(TextBoxTest, EachRecordedPageBecomesAHistoryEntryWithItsSnapshot) {
    Scenario::HistoryManager history;
    const struct {
        const char* window;
        int playerSpeaks;
        const char* speaker;
        const char* voice;
        const char* storedName;
        const char* storedVoice;
    } cases[] = {
        {"dialogue", 0, "Akari", "a001", "Akari", "a001"},
        {"dialogue", 1, "%name%", "h001", "__heroine__", "h001"},
        {"monologue", 0, "", "m001", "__monologue__", ""},
        // The phone's entry carries the speaker "__monologue__" and no voice, whoever sent it.
        {"mobilephone", 0, "Sumika", "s001", "__monologue__", ""},
        {"mobilephone", 1, "%name%", "s002", "__monologue__", ""},
        {"mobilephone", 0, "", "s003", "__monologue__", ""},
    };
    std::vector<int> snapshots;
    for (const auto& c : cases) {
        auto window = Make<TextBox>(c.window);
        // Each RecordHistory calls this hook once with the snapshot id it used.
        window->m_saveHistory = [&](int id) { snapshots.push_back(id); };
        window->ShowNow();
        window->SetName(c.speaker);
        window->m_playerSpeaks = c.playerSpeaks;
        window->m_voiceName = c.voice;
        window->m_scriptName = "day1.ts";
        window->m_line = 12;
        // The page text is the window's name, so each entry shows which window it came from.
        AddLetters(*window, c.window);
        window->RecordHistory();
        // Recording clears the flag that marks the player as the speaker.
        EXPECT_EQ(window->m_playerSpeaks, 0);
    }
    // Six records take consecutive ids starting at 500.
    EXPECT_EQ(snapshots, (std::vector<int>{500, 501, 502, 503, 504, 505}));
    // The first four, then the last two of the page of the last four.
    std::vector<Scenario::HistoryEntry> page, lastPage;
    // Page 0 holds entries 0 to 3 and page 2 holds entries 2 to 5. Dropping the first two of the
    // latter gives 4 + 2 = 6 entries in recording order.
    ASSERT_EQ(history.ReadPage(0, page), 4);
    ASSERT_EQ(history.ReadPage(2, lastPage), 4);
    page.insert(page.end(), lastPage.begin() + 2, lastPage.end());
    ASSERT_EQ(page.size(), std::size(cases));
    for (std::size_t i = 0; i < page.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].window) + " " + cases[i].voice);
        EXPECT_EQ(page[i].text, cases[i].window);
        EXPECT_EQ(page[i].name, cases[i].storedName);
        EXPECT_EQ(page[i].voice, cases[i].storedVoice);
        EXPECT_EQ(page[i].script, "day1.ts");
        EXPECT_EQ(page[i].line, 12);
    }
}

TEST_F(TextBoxTest, TheEndOfTheBoundVoiceStampsTheConductorOnce) {
    ScenarioConductor conductor;
    auto window = Make<TextBox>("dialogue");
    window->m_conductor = &conductor;
    // This notice leaves the voice running.
    window->OnGain(1200, 300);
    EXPECT_EQ(window->m_voiceEnded, 0);
    m_clock.Set(5000);
    // This notice ends the voice and stamps the conductor with the clock's time, 5000.
    window->OnGain(0, -1);
    EXPECT_EQ(window->m_voiceEnded, 1);
    EXPECT_EQ(conductor.m_voiceEndTime, 5000u);
    // Once ended, later notices change nothing until the page is cleared.
    m_clock.Set(6000);
    // After the end, another end at 6000 and a fresh level both leave the stamp at 5000.
    window->OnGain(0, -1);
    window->OnGain(900, 40);
    EXPECT_EQ(window->m_voiceEnded, 1);
    EXPECT_EQ(conductor.m_voiceEndTime, 5000u);
    // Clearing the page arms the voice-end detection again.
    window->Clear();
    EXPECT_EQ(window->m_voiceEnded, 0);
}

TEST_F(TextBoxTest, PartsAndTogglesAreFoundByName) {
    auto dialogue = Make<TextBox>("dialogue");
    auto monologue = Make<TextBox>("monologue");
    // Parts are looked up by the suffix given: "_skip" shows mode_skip but not mode_auto.
    dialogue->SetPartsVisible("_skip", 1);
    EXPECT_EQ(dialogue->m_box.FindPart("mode_skip")->m_visible, 1);
    EXPECT_EQ(dialogue->m_box.FindPart("mode_auto")->m_visible, 0);
    EXPECT_EQ(Button(*dialogue, "tbU_SKIP")->m_visible, 1) << "suffixes match case";

    // The call is made on both windows but hides the monologue base only in the monologue window.
    for (TextBox* window : {dialogue.get(), monologue.get()}) window->SetMonologueBaseVisible(0);
    EXPECT_EQ(dialogue->m_box.FindPart("monologue_base")->m_visible, 1);
    EXPECT_EQ(monologue->m_box.FindPart("monologue_base")->m_visible, 0);

    Controls::Button* skip = Button(*dialogue, "tbU_SKIP");
    skip->m_held = 1;
    skip->m_state = Controls::Button::StatePressed;
    // The reset clears both the held flag and the pressed state of the skip button.
    dialogue->ResetSkipButton();
    EXPECT_EQ(skip->m_held, 0);
    EXPECT_EQ(skip->m_state, Controls::Button::StateNormal);
    // FindButton only finds buttons, so a board named in the layout yields null.
    EXPECT_EQ(dialogue->FindButton("box_u"), nullptr) << "a board is no button";
}

}  // namespace

// A message window drawn whole: a plain panel, a speaker name, text in the window's colour
// and in a pushed colour, and a reading over a run.
class TextBoxFrameTest : public TextBoxFixture {
protected:
    // Colours are packed ARGB with full alpha. Only the low 24 bits are compared against the
    // frame.
    static constexpr std::uint32_t kBackground = 0xFF102030;
    static constexpr std::uint32_t kPanel = 0xFF304860;
    static constexpr std::uint32_t kRed = 0xFFFF3030;

    void SetUp() override {
        TextBoxFixture::SetUp();
        m_settings.m_systemSetting.backgroundColor = kBackground;
        // The panel image is 600 by 160 of one colour, saved with a row stride of 600 × 4 bytes.
        std::vector<std::uint32_t> panel(600 * 160, kPanel);
        std::filesystem::create_directories(m_folder.Path() / "Resource/Texture/UI");
        ASSERT_TRUE(Platform::SavePng((m_folder.Path() / "Resource/Texture/UI/panel.png").string(),
                                      panel.data(), 600, 160, 600 * 4));
        // The layout puts that panel at (20, 360), so it covers x 20 to 619 and y 360 to 519.
        WriteCompiled("Resource/Layout/panel.tslay",
                      "layout\nboard box_base 20 360 panel.png 0 0 600 160\n");
        Setting::TextBoxSetting::TextBox& dialogue = m_settings.m_textBoxSetting.textBox[0];
        // The text origin (40, 420) and name origin (40, 372) fall inside the panel, and the pixel
        // counts below use these coordinates.
        dialogue.textPosition = {40, 420};
        dialogue.namePosition = {40, 372};
    }

    // Pixels of the frame in a screen rectangle that pass a test.
    template <typename Test>
    int Count(const std::vector<std::uint32_t>& frame, int left, int top, int right, int bottom,
              Test test) const {
        int count = 0;
        // The rectangle is half-open and clipped to the frame, so boxes that run off the screen
        // count only their visible pixels.
        for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, m_width); ++x)
                if (test(At(frame, x, y))) ++count;
        return count;
    }
};

TEST_F(TextBoxFrameTest, AWindowShowsNameColouredTextAndReading) {
    using DrawingTest::Blue;
    using DrawingTest::Green;
    using DrawingTest::Red;
    // This window is built without Make, so the name must be set before LoadLayout picks the
    // definition. No wait layout is loaded.
    auto window = std::make_unique<TextBox>();
    window->m_name = "dialogue";
    window->LoadLayout("panel", "");
    window->ShowNow();
    window->SetName("Akari");
    AddLetters(*window, "ab");
    Objects::DecorativeText& message = window->m_message;
    message.PushColor(kRed);
    AddLetters(*window, "cd");
    message.PopColor();
    // The reading spans the two base letters set next, and EndRuby closes it. ShowAll then reveals
    // every letter so that the frame has the whole page.
    message.BeginRuby(TextFixtures::Cp932("あかり"));
    message.GetLastRuby()->m_baseLetters = {TextFixtures::Cp932("灯"), TextFixtures::Cp932("里")};
    message.EndRuby();
    message.ShowAll();

    BeginFrame();
    window->Draw();
    EndFrame();
    const std::vector<std::uint32_t> frame = ReadFrame();
    const auto rgb = [](std::uint32_t p) { return p & 0xFFFFFF; };
    // (5, 5) lies outside the panel and must show the background. (500, 480) lies inside 20..619 ×
    // 360..519 and must show the panel.
    EXPECT_EQ(rgb(At(frame, 5, 5)), kBackground & 0xFFFFFF);
    EXPECT_EQ(rgb(At(frame, 500, 480)), kPanel & 0xFFFFFF);

    // The gold test matches the name colour, the blue test the window's text colour, and the red
    // test the pushed colour.
    const auto gold = [](std::uint32_t p) {
        return Red(p) > 200 && Green(p) > 150 && Blue(p) < 120;
    };
    const auto blue = [](std::uint32_t p) { return Blue(p) > 200 && Red(p) < 120; };
    const auto red = [](std::uint32_t p) { return Red(p) > 200 && Green(p) < 80 && Blue(p) < 80; };
    const auto ink = [&](std::uint32_t p) { return rgb(p) != (kPanel & 0xFFFFFF); };
    // Screen box of letters [first, last] of the message. A letter's box reaches into the
    // next one's (the pen steps back 8 pixels), so a run ends where the next letter starts.
    const auto& letters = message.GetLetters();
    // The six letters are "ab" in the window colour, "cd" in red, and the two base letters of the
    // reading.
    ASSERT_EQ(letters.size(), 6u);
    struct Box {
        int left, top, right, bottom;
    };
    const auto run = [&](std::size_t first, std::size_t last) {
        // A run ends where the next letter begins; the last letter instead uses its own width.
        const int right = last + 1 < letters.size()
                              ? letters[last + 1]->m_x
                              : letters[last]->m_x + letters[last]->GetWidth();
        return Box{40 + letters[first]->m_x, 420, 40 + right, 420 + letters[first]->GetHeight()};
    };
    const auto count = [&](const Box& b, auto test) {
        return Count(frame, b.left, b.top, b.right, b.bottom, test);
    };
    const Box name{40, 372, 40 + window->m_namePlate.GetWidth(),
                   372 + window->m_namePlate.GetHeight()};
    // More than 30 gold pixels on the plate and no text colour there show that the plate uses the
    // name colour.
    EXPECT_GT(count(name, gold), 30);
    EXPECT_EQ(count(name, blue) + count(name, red), 0);
    // The first run is blue and the second red, so the push and pop changed the colour of exactly
    // "cd".
    EXPECT_GT(count(run(0, 1), blue), 30);
    EXPECT_EQ(count(run(0, 1), red), 0);
    EXPECT_GT(count(run(2, 3), red), 30);
    EXPECT_EQ(count(run(2, 3), blue), 0);
    EXPECT_GT(count(run(4, 5), blue), 60);

    // The reading stands over its run, 10 pixels above the line, and over nothing else.
    const Objects::Text& reading = message.GetLastRuby()->m_readingText;
    // The reading sits at 420 - 10 = 410, above the text line.
    EXPECT_EQ(reading.m_y, 410);
    const Box overRuby{run(4, 5).left, 410, run(4, 5).right, 420};
    const Box overPlain{run(0, 3).left, 410, run(0, 3).right, 420};
    EXPECT_GT(count(overRuby, blue), 10);
    // The strip above the plain letters must be bare panel, so the reading does not spread past
    // its run.
    EXPECT_EQ(count(overPlain, ink), 0);

    // Hidden, the same window leaves the screen as it was.
    window->HideNow();
    BeginFrame();
    window->Draw();
    EndFrame();
    const std::vector<std::uint32_t> hidden = ReadFrame();
    EXPECT_EQ(Count(hidden, 0, 0, m_width, m_height,
                    [&](std::uint32_t p) { return rgb(p) != (kBackground & 0xFFFFFF); }),
              0);
}
