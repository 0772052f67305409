/*
 * Implements the pushed tour screen. The constructor gives the base its layout name and key
 * caption, and Initialize binds the swap button after the base has loaded that layout. Enter runs
 * Swap and Backspace runs Back through OnTourKey.
 */
#include "scenes/TourPushedScene.h"

#include "scenes/SceneManager.h"

namespace Scenes {
TourPushedScene::TourPushedScene()
    : TourSceneBase("scene_pushed", "Enter: 入れ替え　Backspace・右クリック: 戻る　Esc: 終了") {}

void TourPushedScene::Initialize() {
    TourSceneBase::Initialize();
    BindButton("scene_swap", Controls::MakeHandler(this, &TourPushedScene::Swap));
}

void TourPushedScene::Swap(Controls::Control*) {
    SceneManager* scenes = SceneManager::GetInstance();
    Scene* next = scenes ? scenes->CreateScene(kClassName) : nullptr;
    if (!next) return;
    // The way back is saved before ReplaceScene so that the new screen can be given the same
    // return scene.
    Scene* returnTo = m_returnScene;
    scenes->ReplaceScene(this, next);
    next->m_returnScene = returnTo;  // a replacement, not a new level
}

bool TourPushedScene::OnTourKey(int key) {
    switch (key) {
        case kKeyEnter:
        case kKeyPadEnter:
            Swap(nullptr);
            return true;
        case kKeyBackspace:
            Back(nullptr);
            return true;
        default:
            return false;
    }
}

}  // namespace Scenes
