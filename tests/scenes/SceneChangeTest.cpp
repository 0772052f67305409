// Scene changes: push, replace and return with the snapshot fade that withholds input, the
// deferred initialisation and deletion of scenes, and the routing of input.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "scenes/SceneFixture.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

class SceneChangeTest : public SceneFixture {
protected:
    void StartWithFade(int screenFade) {
        StartEngine();
        Variable::Preference::GetInstance()->screenfade = screenFade;
        Frames(2);  // the first scene starts and the device is reset
        Take();
    }
    // Presses and releases the left button on the scene, in the frame after this one's
    // update, as the input manager calls the listeners before the update.
    Lines ClickAndTake() {
        Click({500, 10});
        return Take();
    }
};

TEST_F(SceneChangeTest, PushFadesWithholdsInputAndReturnsToTheSuspendedScene) {
    StartWithFade(1);
    Scenes::Scene* a = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, a);
    EXPECT_EQ(Take(), (Lines{"suspend A", "resume B"}));
    EXPECT_EQ(Manager().GetCurrentScene(), b);
    EXPECT_EQ(b->m_returnScene, a);
    EXPECT_EQ(SnapshotOpacities(), std::vector<int>{255});

    Frame();
    EXPECT_EQ(Take(), (Lines{"init B", "update B"})) << "a suspended scene is left alone";
    EXPECT_EQ(SnapshotOpacities(), std::vector<int>{239});
    // 255, 239, ..., 15, 0: sixteen updates, input withheld on each and on the frame after.
    EXPECT_EQ(ClickAndTake(), (Lines{"withheld B", "update B", "update B"}));
    Frames(12);
    EXPECT_EQ(SnapshotOpacities(), std::vector<int>{15});
    Frame();
    EXPECT_TRUE(SnapshotOpacities().empty());
    Take();
    EXPECT_EQ(ClickAndTake(), (Lines{"withheld B", "update B", "update B"}))
        << "the last fade step withholds the next frame's input";
    EXPECT_EQ(ClickAndTake(), (Lines{"left B", "update B", "update B"}));

    Manager().ReturnFromScene(b);
    EXPECT_EQ(Take(), (Lines{"suspend B", "resume A"}));
    EXPECT_EQ(Manager().GetScenes().size(), 2u) << "deleted after the next update";
    Frame();
    EXPECT_EQ(Take(), (Lines{"update A", "final B", "delete B"}));
    EXPECT_EQ(Manager().GetScenes().size(), 1u);
    EXPECT_EQ(Objects::ObjectManager::GetCurrent(), &a->m_objectManager);
}

TEST_F(SceneChangeTest, ReplaceDropsTheOldSceneAndTheWayBack) {
    StartWithFade(0);
    Scenes::Scene* a = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, a);
    ProbeScene* c = Create("C");
    Manager().ReplaceScene(b, c);
    EXPECT_TRUE(SnapshotOpacities().empty()) << "screenfade off: no snapshot";
    EXPECT_EQ(c->m_returnScene, nullptr);
    Frame();
    EXPECT_EQ(Take(), (Lines{"suspend A", "resume B", "suspend B", "resume C", "init B", "init C",
                             "update C", "final B", "delete B"}));
    EXPECT_EQ(ClickAndTake(), (Lines{"left C", "update C", "update C"})) << "never withheld";

    Manager().ReturnFromScene(c);    // nowhere to go: nothing happens
    Manager().ReturnOrGoToTitle(c);  // no title screen registered: nothing happens either
    Frame();
    EXPECT_EQ(Take(), Lines{"update C"});
}

TEST_F(SceneChangeTest, ReturnOrGoToTitleMakesANewTitleWhenThereIsNoWayBack) {
    StartEngine("A", {"TitleScene"});
    Frames(2);
    Scenes::Scene* a = Manager().GetCurrentScene();
    Manager().ReturnOrGoToTitle(a);
    ASSERT_NE(Manager().GetCurrentScene(), a);
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, "TitleScene");
    Frame();
    EXPECT_EQ(Manager().GetScenes().size(), 1u);

    // GoToTitleScene makes a new title even over a title, and whatever lies below stays.
    Scenes::Scene* title = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, title);
    Frame();
    Scenes::GoToTitleScene(b);
    Scenes::Scene* next = Manager().GetCurrentScene();
    ASSERT_NE(next, b);
    EXPECT_EQ(next->m_className, "TitleScene");
    Frame();
    EXPECT_EQ(Manager().GetScenes().size(), 2u) << "B went, the first title stays below";
    Scenes::GoToTitleScene(next);
    ASSERT_NE(Manager().GetCurrentScene(), next);
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, "TitleScene");
}

TEST_F(SceneChangeTest, TwoChangesInOneFadeLeaveTwoSnapshotsFadingNewestFirst) {
    StartWithFade(1);
    Scenes::Scene* a = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, a);
    Frame();
    Manager().ReturnFromScene(b);
    EXPECT_EQ(SnapshotOpacities(), (std::vector<int>{239, 255}));
    Frame();
    EXPECT_EQ(SnapshotOpacities(), (std::vector<int>{239, 239}));
}

TEST_F(SceneChangeTest, ScenesMadeDuringAFrameAreInitialisedBeforeTheirFirstDraw) {
    StartWithFade(0);
    ProbeScene* a = Current();
    ProbeScene* b = nullptr;
    // Made during the update: the same frame's draw initialises it.
    a->m_onUpdate = [&] { b = Create("B"); };
    m_manager->Update();
    EXPECT_EQ(Take(), Lines{"update A"});
    m_manager->Draw();
    EXPECT_EQ(Take(), Lines{"init B"});
    // A creator that starts the scene itself keeps the manager from doing it again.
    ProbeScene* c = Create("C");
    c->Initialize();
    Manager().ClearNewScenes();
    Frame();
    EXPECT_EQ(Take(), (Lines{"init C", "update A"}));
    (void)b;
}

TEST_F(SceneChangeTest, DeleteOtherScenesFinalisesEveryOtherSceneAtOnce) {
    StartWithFade(0);
    Scenes::Scene* a = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, a);
    ProbeScene* c = Create("C");
    Manager().PushScene(c, b);
    Frame();
    Take();
    Manager().ReturnFromScene(c);  // c is on the dying list already: deleted once
    Manager().DeleteOtherScenes();
    EXPECT_EQ(Take(),
              (Lines{"suspend C", "resume B", "final C", "delete C", "final A", "delete A"}));
    EXPECT_EQ(Manager().GetScenes(), std::vector<Scenes::Scene*>{b});
    EXPECT_EQ(b->m_returnScene, nullptr) << "no pointer to a deleted scene is kept";
    Frame();
    EXPECT_EQ(Take(), Lines{"update B"});
}

TEST_F(SceneChangeTest, KeysGoToTheSceneAndTheMouseToTheDialogWhileOneIsOpen) {
    StartWithFade(0);
    PressKey(28);
    EXPECT_EQ(Take(), (Lines{"key 28 A", "update A", "update A"}));
    Manager().ShowDialog("Q", "?");
    Scenes::Scene* a = Manager().GetCurrentScene();
    Manager().ReplaceScene(a, Create("B"));
    Frame();
    EXPECT_EQ(Take(), (Lines{"suspend A", "resume B", "init B"}));
    PressKey(28);
    Click({500, 10});
    // The scene behind the dialog is neither updated nor deleted, but hears the keys.
    EXPECT_EQ(Take(), (Lines{"key 28 B"}));
    EXPECT_EQ(Manager().GetScenes().size(), 2u);
}

}  // namespace
}  // namespace ScenesTest
