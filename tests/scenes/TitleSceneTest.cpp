// The title on a small tree whose layout lacks the check marks: its buttons, the extras that
// an ending unlocks, the quit question, and what it clears of the play that led back to it.
#include <gtest/gtest.h>

#include "controls/Button.h"
#include "io/DataBaseManager.h"
#include "objects/Dialog.h"
#include "platform/clock.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/TitleScene.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace ScenesTest {
namespace {

// Each hit point lies 50 right of and 20 below the top-left corner of its button in the layout
// that SetUp writes.
constexpr Input::Point kStart{160, 120};
constexpr Input::Point kExtras{160, 220};
constexpr Input::Point kQuit{160, 320};

class TitleSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The layout is written before the engine starts, so the first title already finds all
        // three buttons by their part names.
        WriteCompiled("Resource/Layout/title.tslay",
                      "layout\n"
                      "button 110 100 answer.tsobj#title_Start\n"
                      "button 110 200 answer.tsobj#title_Special\n"
                      "button 110 300 answer.tsobj#title_GameEnd\n");
        // Names an ending must not be taken for: "ED" inside, in any case.
        ExecGame(
            "INSERT INTO systemvariable VALUES ('QV_ED', 1), ('Opened', 1), ('ED_true', 0);"
            "INSERT INTO playvariable VALUES ('day', 3);"
            "INSERT INTO keyvalue VALUES ('lastfirstname', ''), ('lastfamilyname', '');");
        // The factory is registered before StartEngine so that the engine can create the title as
        // its first scene; the list names NameEntryScene, the screen the start button is expected
        // to reach.
        Scenes::RegisterSceneClass(Scenes::TitleScene::kClassName,
                                   [] { return std::make_unique<Scenes::TitleScene>(); });
        StartEngine(Scenes::TitleScene::kClassName, {"NameEntryScene"});
        Frames(20);
    }
    Scenes::TitleScene* Title() {
        return dynamic_cast<Scenes::TitleScene*>(Manager().GetCurrentScene());
    }
    Controls::Button* Extras() {
        // The extras button is looked up by its part name in the current title's layout; the
        // result is null when no part has that name or the part is not a Button.
        return dynamic_cast<Controls::Button*>(Title()->m_layout.FindPart("title_Special"));
    }
    // A new title in the place of the current one, settled.
    void NewTitle() {
        // A freshly created title takes the place of the current one, so the unlock flag and the
        // play state are read again as at a real return to the title.
        Manager().ReplaceScene(Manager().GetCurrentScene(),
                               Manager().CreateScene(Scenes::TitleScene::kClassName));
        Frames(20);
    }
    // Frames until the press has been acted on (the enlarge animation, no check mark).
    void Press(Input::Point at) {
        Click(at);
        Frames(30);
    }
};

TEST_F(TitleSceneTest, WithoutItsCheckMarkAButtonOpensItsScreenAtOnce) {
    ASSERT_NE(Title(), nullptr);
    // With no check-mark animation to wait for, the press alone moves to NameEntryScene.
    Press(kStart);
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, "NameEntryScene");
}

TEST_F(TitleSceneTest, TheExtrasStayLockedUntilAnEndingFlagIsSet) {
    ASSERT_NE(Extras(), nullptr);
    EXPECT_EQ(Extras()->m_enabled, 0);
    // ED_true was seeded as 0, so nothing unlocked the extras until now; the other seeded names
    // hold 1 and must not count as endings.
    Variable::SystemVariableManager::GetInstance()->SetInt("ED_true", 1);
    NewTitle();
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(Extras()->m_enabled, 1);
    // The extras screen comes later: the title stays and answers again.
    Press(kExtras);
    // Pressing the extras button opens no screen yet, so the same title must be back in its idle
    // state.
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(Title()->m_state, Scenes::TitleScene::kIdle);
}

TEST_F(TitleSceneTest, QuitAsksNoRebuildsTheTitleYesAnswersIt) {
    Scenes::TitleScene* first = Title();
    Press(kQuit);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_identifier, "GameEnd");
    // Up to 40 frames are given for the dialog to close, then 20 more for the rebuilt title to
    // settle.
    Click(kNoButton);
    for (int i = 0; i < 40 && Manager().GetDialog(); ++i) Frame();
    Frames(20);
    EXPECT_EQ(Manager().GetDialog(), nullptr);
    ASSERT_NE(Title(), nullptr);
    // The first title's pointer is kept only to compare against, because answering No replaces the
    // scene.
    EXPECT_NE(Title(), first) << "a new title";
    EXPECT_EQ(Title()->m_state, Scenes::TitleScene::kIdle);

    Press(kQuit);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Click(kYesButton);
    for (int i = 0; i < 40 && Manager().GetDialog(); ++i) Frame();
    EXPECT_EQ(Manager().GetDialog(), nullptr);
    // After Yes, the pressed-button name is cleared, so the quit question is not asked a second
    // time.
    EXPECT_TRUE(Title()->m_pressedButton.empty()) << "asked once";
}

TEST_F(TitleSceneTest, ANewTitleEndsThePlayThatLedBackToIt) {
    // Row 100 stands in for a quick save and row 3 for a slot, while lastquicksaveid holds 101;
    // the new title must delete only the former and reset the id to 0.
    ExecSave("INSERT INTO playdata (id) VALUES (100), (3)");
    Variable::Preference::GetInstance()->lastquicksaveid = 101;
    // Setting day to 9 checks that the play variables are reloaded from the stored value 3.
    Variable::VariableManager::GetInstance()->SetInt("day", 9);
    // The name stored in the system variable is copied into PlayData.firstName when the new title
    // starts.
    Variable::SystemVariableManager::GetInstance()->SetString("lastfirstname", "Aki");
    Variable::PlayData::GetInstance()->jumpOff = 1;
    NewTitle();
    const auto ids = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
        "SELECT group_concat(id) FROM playdata");
    // group_concat joins the remaining ids with commas, so exactly "3" means that only the slot
    // row is left.
    std::string left;
    ASSERT_TRUE(ids && ids->Step());
    ids->ColumnText(0, left);
    EXPECT_EQ(left, "3") << "quick saves go, slots stay";
    EXPECT_EQ(Variable::Preference::GetInstance()->lastquicksaveid, 0);
    EXPECT_EQ(Variable::GetIntVariable("day", Variable::VariableManager::GetInstance()), 3);
    EXPECT_EQ(Variable::PlayData::GetInstance()->firstName, "Aki");
    EXPECT_EQ(Variable::PlayData::GetInstance()->jumpOff, 0);
}

}  // namespace
}  // namespace ScenesTest
