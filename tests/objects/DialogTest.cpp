/*
 * Tests the dialog that shows a question or notice over the game: a half-black overlay, a message
 * in the configured font and position, and a layout whose adv_yes and adv_no buttons answer it.
 * SetUp writes a panel texture, a four-state button, two accessories with a confirming ring and a
 * glow decoration, and the dialog layout; WriteLayout can add the accessories to that layout. An
 * answer lands in m_result at once, or, when an accessory is present, after its first animation
 * has played once. HasItsButtons tells whether the layout puts the needed answers on the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/Animation.h"
#include "objects/Dialog.h"
#include "objects/ObjectsFixture.h"

namespace {

using Objects::Animation;
using Objects::Dialog;

class DialogTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        // The setting's object names the layout the dialog loads (dialog.tslay here) and also
        // gives the message font and position.
        Setting::DialogueSetting& dialogue = m_settings.m_dialogueSetting;
        dialogue.object = "dialog";
        dialogue.font.Name = "IPAGothic";
        dialogue.font.size = 22;
        dialogue.position = {200, 150};
        WritePicture("Resource/Texture/UI/panel.png", 256, 256);
        WritePicture("Resource/Texture/Accessory/mark.png", 64, 32);
        // A 64x32 button whose four states sit in stacked rows of the panel.
        WriteCompiled("Resource/Object/UI/ok.tsobj",
                      "button\nname ok\nimage panel.png\nnormal 0 0 64 32\nhover 0 32 64 32\n"
                      "pressed 0 64 64 32\ndisabled 0 96 64 32\n");
        // The first part animation confirms the answer; the second is a decoration.
        for (const std::string answer : {"yes", "no"}) {
            // The accessories are named info_circle_yes and info_circle_no; each one is played
            // when its matching button is clicked.
            WriteCompiled("Resource/Object/Accessory/circle_" + answer + ".tsobj",
                          "accessory\nname info_circle_" + answer +
                              "\nimage mark.png\nboard 0 0 32 32\nanimation ring 0 0\n"
                              "part 1 32 0 16 16\npart 1 48 0 16 16\n"
                              "animation glow 0 0\npart 1 0 0 8 8\n");
        }
        WriteLayout(false);
    }

    void WriteLayout(bool withAccessories) {
        std::string layout =
            "layout\nbutton 300 400 ok.tsobj#adv_yes\n"
            "button 500 400 ok.tsobj#adv_no\n";
        if (withAccessories)
            layout += "accessory 0 0 circle_yes.tsobj\naccessory 0 0 circle_no.tsobj\n";
        WriteCompiled("Resource/Layout/dialog.tslay", layout);
    }

    std::unique_ptr<Dialog> Open() {
        auto dialog = std::make_unique<Dialog>();
        dialog->Show("GameEnd", "Quit?");
        return dialog;
    }
    static Controls::Control* Part(Dialog& dialog, const char* name) {
        // Null when no part has that name or the part is not a control.
        return dynamic_cast<Controls::Control*>(dialog.m_layout.FindPart(name));
    }
    // Updates until the dialog answers; the number of updates it took, or -1.
    static int UpdatesUntilAnswer(Dialog& dialog, int limit = 20) {
        for (int i = 1; i <= limit; ++i) {
            dialog.Update();
            // The count includes this update, so an answer on the first update returns 1.
            if (dialog.m_result != Dialog::kOpen) return i;
        }
        return -1;
    }
};

TEST_F(DialogTest, ShowCoversTheGameWithHalfBlackAndArmsBothButtons) {
    auto dialog = Open();
    EXPECT_EQ(dialog->m_identifier, "GameEnd");
    ASSERT_TRUE(dialog->m_overlay);
    // The overlay covers the whole 1024x576 game screen.
    EXPECT_EQ(dialog->m_overlay->GetWidth(), 1024);
    EXPECT_EQ(dialog->m_overlay->GetHeight(), 576);
    EXPECT_EQ(dialog->m_overlay->m_quad->m_opacity, 128);
    for (const std::uint32_t color : dialog->m_overlay->m_quad->m_colors)
        EXPECT_EQ(color, 0xFF000000u);
    EXPECT_EQ(dialog->m_layout.m_opacity, 255);
    // "Quit?" has five letters.
    EXPECT_EQ(dialog->m_message.GetLetters().size(), 5u);
    EXPECT_FLOAT_EQ(dialog->m_message.m_x, 200);
    for (const char* name : {"adv_yes", "adv_no"}) {
        auto* button = dynamic_cast<Controls::Button*>(Part(*dialog, name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->m_mode, Controls::Button::kEnlargeMode);
    }
    EXPECT_TRUE(dialog->HasItsButtons()) << "asked on the game's screen";

    BeginFrame();
    dialog->Draw();
    EndFrame();
    const auto frame = ReadFrame();
    // The top-right corner, clear of the buttons and the message, is dimmed by the black overlay
    // at opacity 128.
    EXPECT_LT(DrawingTest::Red(At(frame, 1023, 0)), 0x80u) << "the overlay darkens the corner";
}

TEST_F(DialogTest, WithoutAccessoriesTheAnswerIsImmediate) {
    const struct {
        const char* button;
        int result;
    } cases[] = {{"adv_yes", Dialog::kYes}, {"adv_no", Dialog::kNo}};
    for (const auto& c : cases) {
        auto dialog = Open();
        // With no accessory in the layout nothing needs to play, so the answer is set during the
        // call and nothing waits.
        dialog->OnButton(Part(*dialog, c.button));
        EXPECT_EQ(dialog->m_result, c.result) << c.button;
        EXPECT_EQ(dialog->m_waiting, 0);
    }
}

TEST_F(DialogTest, AccessoryPlaysOnceBeforeTheAnswerEvenBesideALoopingPart) {
    WriteLayout(true);
    const struct {
        const char* button;
        const char* accessory;
        int result;
    } cases[] = {{"adv_yes", "info_circle_yes", Dialog::kYes},
                 {"adv_no", "info_circle_no", Dialog::kNo}};
    for (const auto& c : cases) {
        auto dialog = Open();
        auto* accessory =
            dynamic_cast<Controls::Accessory*>(dialog->m_layout.FindPart(c.accessory));
        ASSERT_NE(accessory, nullptr);
        // A decoration that loops for ever must not hold the answer back.
        accessory->GetPart(1)->m_visible = 1;
        accessory->GetPart(1)->m_playMode = Animation::kLooping;

        // The click starts the ring once and holds the answer in m_pendingResult until the ring
        // ends.
        dialog->OnButton(Part(*dialog, c.button));
        EXPECT_EQ(dialog->m_result, Dialog::kOpen);
        EXPECT_EQ(dialog->m_waiting, 1);
        EXPECT_EQ(accessory->GetPart(0)->m_playMode, Animation::kOnce);
        EXPECT_EQ(accessory->GetPart(0)->m_visible, 1);

        const int updates = UpdatesUntilAnswer(*dialog);
        // Taking more than one update shows that the answer waited for the animation.
        EXPECT_GT(updates, 1) << c.button;
        EXPECT_EQ(dialog->m_result, c.result) << c.button;
        EXPECT_EQ(dialog->m_waiting, 0);
        EXPECT_EQ(dialog->m_pendingResult, Dialog::kOpen);
        EXPECT_TRUE(accessory->IsAnimating()) << "the decoration still loops";
    }
}

TEST_F(DialogTest, AnswersOnceAndReturnsToTheTitleOnlyOnNo) {
    auto dialog = Open();
    int titleReturns = 0;
    dialog->m_returnToTitle = [&] { ++titleReturns; };
    dialog->OnButton(Part(*dialog, "adv_yes"));
    // This click comes after an answer, so it is ignored.
    dialog->OnButton(Part(*dialog, "adv_no"));
    EXPECT_EQ(dialog->m_result, Dialog::kYes) << "a second answer is ignored";
    EXPECT_EQ(titleReturns, 0);

    auto second = Open();
    second->m_returnToTitle = [&] { ++titleReturns; };
    // A null part is not an answer.
    second->OnButton(nullptr);
    EXPECT_EQ(second->m_result, Dialog::kOpen);
    second->OnButton(Part(*second, "adv_no"));
    EXPECT_EQ(second->m_result, Dialog::kNo);
    // Only the no answer calls m_returnToTitle.
    EXPECT_EQ(titleReturns, 1);
}

TEST_F(DialogTest, AClickAnswersWhenTheEnlargeAnimationEnds) {
    auto dialog = Open();
    Part(*dialog, "adv_yes")->m_opacity = 255;
    // (310, 410) lies inside the yes button's 64x32 box from (300, 400); the move, press and
    // release make one click.
    dialog->OnMouseMove({310, 410});
    dialog->OnLeftButtonDown({310, 410});
    dialog->OnLeftButtonUp({310, 410});
    EXPECT_EQ(dialog->m_result, Dialog::kOpen) << "the enlarge animation runs first";
    const int updates = UpdatesUntilAnswer(*dialog, 40);
    // The enlarge animation takes more than ten updates before the answer arrives.
    EXPECT_GT(updates, 10);
    EXPECT_EQ(dialog->m_result, Dialog::kYes);
}

// A question needs both buttons on the game's screen, a notice its yes alone; a button with
// none of its hit box on the screen, or none at all, is as good as missing. Otherwise the holder
// asks in the system's box.
TEST_F(DialogTest, AQuestionHasItsButtonsWithYesAndNoANoticeWithYes) {
    WriteCompiled("Resource/Object/UI/flat.tsobj",
                  "button\nname flat\nimage panel.png\nnormal 0 0 0 0\nhover 0 0 0 0\n"
                  "pressed 0 0 0 0\ndisabled 0 0 0 0\n");
    // Writes a layout with only the buttons given, so a layout can lack yes, no or both.
    const auto write = [this](const std::string& name, const std::string& yes,
                              const std::string& no) {
        std::string layout = "layout\n";
        if (!yes.empty()) layout += "button " + yes + "#adv_yes\n";
        if (!no.empty()) layout += "button " + no + "#adv_no\n";
        WriteCompiled("Resource/Layout/" + name + ".tslay", layout);
    };
    const std::string no = "500 400 ok.tsobj";
    write("yes", "300 400 ok.tsobj", "");
    write("no", "", no);
    // The upper two bytes of each x inverted, as a damaged file has them.
    write("far", "-65236 400 ok.tsobj", "-65036 400 ok.tsobj");
    // x -64 plus width 64 ends the box at column 0, so none of it is on screen; x -63 leaves
    // column 0 on screen.
    write("left", "-64 400 ok.tsobj", no);  // its hit box ends where the screen begins
    write("peek", "-63 400 ok.tsobj", no);  // one column of it on the screen
    // y 576 equals the screen height, so the box starts just below the screen.
    write("below", "300 576 ok.tsobj", no);
    // The flat button's hit box is zero by zero, so it covers nothing.
    write("flat", "300 400 flat.tsobj", no);
    const struct {
        const char* layout;
        bool notice;
        bool hasItsButtons;
    } cases[] = {{"dialog", false, true}, {"yes", false, false},   {"no", false, false},
                 {"dialog", true, true},  {"yes", true, true},     {"no", true, false},
                 {"far", false, false},   {"far", true, false},    {"left", false, false},
                 {"peek", false, true},   {"below", false, false}, {"flat", false, false},
                 {"flat", true, false}};
    for (const auto& c : cases) {
        m_settings.m_dialogueSetting.object = c.layout;
        Dialog dialog;
        if (c.notice)
            dialog.ShowNotice("SaveBusy", "Not saved.");
        else
            dialog.Show("GameEnd", "Quit?");
        EXPECT_EQ(dialog.HasItsButtons(), c.hasItsButtons)
            << c.layout << (c.notice ? " notice" : " question");
    }
}

// Its holder then asks the question in the system's box.
TEST_F(DialogTest, MissingLayoutOpensWithoutAnswersAndWithoutCrashing) {
    m_settings.m_dialogueSetting.object = "absent";
    auto dialog = Open();
    // The absent layout leaves no parts, so clicks and updates reach no button and the result
    // stays open.
    EXPECT_TRUE(dialog->m_layout.GetParts().empty());
    EXPECT_FALSE(dialog->HasItsButtons());
    dialog->OnLeftButtonDown({310, 410});
    dialog->OnLeftButtonUp({310, 410});
    dialog->Update();
    EXPECT_EQ(dialog->m_result, Dialog::kOpen);
    // Finalize releases the overlay.
    dialog->Finalize();
    EXPECT_FALSE(dialog->m_overlay);
}

}  // namespace
