// The modal yes/no dialog: the answer reaches the current scene once, follow-up questions,
// a question replaced before it was answered, and the base scene's "Title" answer.
#include <gtest/gtest.h>

#include "objects/Dialog.h"
#include "scenes/SceneFixture.h"

namespace ScenesTest {
namespace {

class SceneDialogTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        StartEngine("A", {"TitleScene"});
        Frames(2);
        Take();
    }
    // The open dialog's answer as its button gives it, without the click animation.
    void Answer(int result) {
        ASSERT_NE(Manager().GetDialog(), nullptr);
        Manager().GetDialog()->m_result = result;
    }
};

TEST_F(SceneDialogTest, AClickedAnswerReachesTheSceneOnceAndClosesTheDialog) {
    Manager().ShowDialog("Q", "one\\ntwo");
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_message.m_text.find("\\n"), std::string::npos);
    Click(kYesButton);
    for (int i = 0; i < 40 && Manager().GetDialog(); ++i) Frame();
    EXPECT_EQ(Manager().GetDialog(), nullptr);
    Frames(3);
    Lines answers;
    for (const std::string& line : Take())
        if (line.starts_with("answer")) answers.push_back(line);
    EXPECT_EQ(answers, Lines{"answer Q 2 A"});
}

TEST_F(SceneDialogTest, TheSceneIsNotUpdatedWhileTheQuestionIsOpen) {
    Manager().ShowDialog("Q", "?");
    Frames(2);
    EXPECT_EQ(Take(), Lines{});
    Answer(1);
    Frame();
    EXPECT_EQ(Take(), Lines{"answer Q 1 A"});
    Frame();
    EXPECT_EQ(Take(), Lines{"update A"});
}

// A question asked from an answer stays open under a new id; under the same id it is taken
// for the one just answered and closes at once, unanswered.
TEST_F(SceneDialogTest, AFollowUpQuestionStaysOpenOnlyUnderANewId) {
    struct Case {
        const char* followUp;
        bool staysOpen;
    };
    for (const Case& c : {Case{"Other", true}, Case{"Q", false}}) {
        SCOPED_TRACE(c.followUp);
        Manager().ShowDialog("Q", "?");
        Current()->m_onAnswer = [&] { Manager().ShowDialog(c.followUp, "again?"); };
        Answer(2);
        Frame();
        ASSERT_EQ(Manager().GetDialog() != nullptr, c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(Manager().GetDialog()->m_identifier, c.followUp);
            Answer(1);
            Frame();
            EXPECT_EQ(Manager().GetDialog(), nullptr);
        }
        Frame();
        Lines answers;
        for (const std::string& line : Take())
            if (line.starts_with("answer")) answers.push_back(line);
        const Lines expected =
            c.staysOpen ? Lines{"answer Q 2 A", "answer Other 1 A"} : Lines{"answer Q 2 A"};
        EXPECT_EQ(answers, expected);
    }
}

TEST_F(SceneDialogTest, AReplacedQuestionIsNeverAnswered) {
    Manager().ShowDialog("First", "?");
    Manager().ShowDialog("Second", "?");
    Answer(2);
    Frame();
    EXPECT_EQ(Take(), Lines{"answer Second 2 A"});
}

TEST_F(SceneDialogTest, YesToTitleDeletesTheStackAndReplacesTheSceneByANewTitle) {
    Scenes::Scene* a = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, a);
    Frame();
    Take();
    b->ConfirmTitle(nullptr);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_identifier, "Title");
    Answer(2);
    Frame();
    EXPECT_EQ(Take(), (Lines{"answer Title 2 B", "final A", "delete A", "suspend B",
                             "resume TitleScene", "init TitleScene"}));
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, "TitleScene");
    Frame();
    EXPECT_EQ(Manager().GetScenes().size(), 1u);

    // No to the quit question over the title screen rebuilds the title.
    Scenes::Scene* title = Manager().GetCurrentScene();
    title->ConfirmQuit(nullptr);
    Click(kNoButton);
    for (int i = 0; i < 40 && Manager().GetDialog(); ++i) Frame();
    EXPECT_NE(Manager().GetCurrentScene(), title);
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, "TitleScene");
}

}  // namespace
}  // namespace ScenesTest
