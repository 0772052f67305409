// The name entry on a small tree whose layout has no confirmation picture: the checks on OK,
// Enter ending an edit, and the way on without the zoom.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/NameEntryScene.h"
#include "variable/PlayData.h"
#include "variable/SystemVariableManager.h"

namespace ScenesTest {
namespace {

using Scenes::NameEntryScene;

// The layout written below has the two name boards and an OK button but no confirmation picture,
// which is the case these tests cover; the engine is started on the name entry scene in SetUp, so
// each test begins with a ready entry.
class NameEntrySceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The family name's board sits at (300, 100) and the first name's at (300, 200); the OK
        // button's top left is (300, 400), which the click at (350, 420) in the second test aims
        // inside.
        WriteCompiled("Resource/Layout/Nameentry.tslay",
                      "layout\n"
                      "board textbox_lastname 300 100 answer.png 0 0 100 40\n"
                      "board textbox_firstname 300 200 answer.png 0 0 100 40\n"
                      "button 300 400 answer.tsobj#nameentry_ok\n");
        // The defaults table gives the fields their starting text, "Aki" and "Mori"; the last
        // names saved start empty, so a value seen there later was written by OK.
        ExecGame(
            "CREATE TABLE nameentry_default (firstname TEXT, familyname TEXT);"
            "INSERT INTO nameentry_default VALUES ('Aki', 'Mori');"
            "INSERT INTO keyvalue VALUES ('lastfirstname', ''), ('lastfamilyname', '');");
        Setting::TextEditSetting& field = m_settings.m_textEditSetting;
        field.textureFile = "UI\\answer.png";
        field.baseSize = {100, 40};
        field.font.Name = "IPAGothic";
        field.font.size = 20;
        Scenes::RegisterSceneClass(NameEntryScene::kClassName,
                                   [] { return std::make_unique<NameEntryScene>(); });
        // Twenty frames let the scene initialise before Entry() is asserted non-null.
        StartEngine(NameEntryScene::kClassName);
        Frames(20);
        ASSERT_NE(Entry(), nullptr);
    }
    NameEntryScene* Entry() { return dynamic_cast<NameEntryScene*>(Manager().GetCurrentScene()); }

    // The hand-stepped clock starts at 5000 ms; only the test moves it, so the start delay passes
    // only when the test advances it.
    Platform::ManualClock m_clock{5000};
};

TEST_F(NameEntrySceneTest, OkNeedsBothNamesAndEnterEndsAnEditWithText) {
    NameEntryScene& entry = *Entry();
    EXPECT_EQ(entry.m_firstName.m_text.m_text, "Aki");
    EXPECT_EQ(entry.m_familyName.m_text.m_text, "Mori");
    EXPECT_EQ(entry.m_firstName.m_x, 300);
    EXPECT_EQ(entry.m_firstName.m_y, 200);

    // With one field emptied, OK must not go on: the state stays kEditing and the empty field
    // becomes the active one.
    entry.m_firstName.m_text.Clear();
    entry.OnDecide(nullptr);
    EXPECT_EQ(entry.m_state, NameEntryScene::kEditing);
    EXPECT_EQ(entry.m_firstName.m_active, 1) << "the empty field is the one to type in";
    EXPECT_EQ(entry.m_familyName.m_active, 0);

    // 28 (0x1C) is the Enter key code.
    PressKey(28);
    EXPECT_EQ(entry.m_firstName.m_active, 1) << "Enter on an empty field keeps it";
    // After the reset the field is expected to hold text again, so clicking it and pressing Enter
    // ends the edit.
    entry.OnReset(nullptr);
    entry.OnTextEditClicked(&entry.m_firstName);
    PressKey(28);
    EXPECT_EQ(entry.m_firstName.m_active, 0);
}

TEST_F(NameEntrySceneTest, WithoutTheConfirmationPictureThePlayFollowsWithoutAZoom) {
    NameEntryScene& entry = *Entry();
    Click({350, 420});  // OK
    Frames(20);
    EXPECT_EQ(entry.m_state, NameEntryScene::kWaiting);
    EXPECT_EQ(entry.m_zoomBoard, nullptr);
    EXPECT_EQ(Variable::PlayData::GetInstance()->familyName, "Mori");
    EXPECT_EQ(Variable::SystemVariableManager::GetInstance()->GetString("lastfirstname"), "Aki");
    // This tree has no play scene: after the second the names may be entered again.
    m_clock.Advance(NameEntryScene::kStartDelayMs + 1);
    Frame();
    EXPECT_EQ(Manager().GetCurrentScene(), &entry);
    EXPECT_EQ(entry.m_state, NameEntryScene::kEditing);
}

}  // namespace
}  // namespace ScenesTest
