/*
 * Builds the first tour screen. Initialize lets the base load the layout, the caption and the
 * status line, then adds the heroine and binds the two buttons. OnTourKey routes keys to those
 * same handlers. The question's answer comes back through OnDialogResult, which stores it in
 * m_answer and shows it on the status line.
 */
#include "scenes/TourScene.h"

#include "io/FileManager.h"
#include "objects/Character.h"
#include "objects/ObjectLoader.h"
#include "scenes/SceneManager.h"
#include "scenes/TourPushedScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenes {
namespace {

// The heroine stands in the middle, fading in by 17 a frame.
void AddHeroine(Objects::ObjectManager& objects) {
    // The path is the object folder's path with the character file's relative path appended.
    const std::string path =
        IO::FileManager::GetInstance()->GetPath(IO::FileManager::Object) + "Character\\hero.tsobj";
    std::unique_ptr<Objects::Object> loaded = Objects::ObjectLoader().LoadObject(path);
    // The cast yields null when loading failed or the object is not a Character, and nothing is
    // added in that case.
    auto* heroine = dynamic_cast<Objects::Character*>(loaded.get());
    if (!heroine) return;  // the loader has logged why
    // The layer is named in UTF-8 and converted first; the heroine is placed at that layer's
    // anchor position.
    const int layer = Objects::ObjectManager::LayerIndexFromName(Utility::Utf8ToString("立ち絵中"));
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);
    heroine->m_x = static_cast<float>(anchor.x);
    heroine->m_y = static_cast<float>(anchor.y);
    heroine->m_state = Objects::Character::StateFadingIn;
    heroine->m_fadeStep = 17;
    // Ownership passes to the object manager only when AddObject succeeds; otherwise the
    // unique_ptr deletes the heroine on return.
    if (objects.AddObject(heroine, layer)) loaded.release();
}

}  // namespace

TourScene::TourScene()
    : TourSceneBase("test_scene", "Enter: 次の画面へ　P: 物語　Space: 質問　Esc: 終了") {}

void TourScene::Initialize() {
    TourSceneBase::Initialize();
    AddHeroine(m_objectManager);
    BindButton("scene_start", Controls::MakeHandler(this, &TourScene::OpenPushedScene));
    BindButton("scene_load", Controls::MakeHandler(this, &TourScene::AskQuestion));
}

void TourScene::OpenPushedScene(Controls::Control*) {
    SceneManager* scenes = SceneManager::GetInstance();
    // The pushed screen gets this scene as the scene it returns to.
    if (scenes) scenes->PushScene(scenes->CreateScene(TourPushedScene::kClassName), this);
}

void TourScene::OpenPlayScene(Controls::Control*) { QuenvaleScenarioScene::StartNewPlay(this); }

void TourScene::AskQuestion(Controls::Control*) {
    if (SceneManager* scenes = SceneManager::GetInstance())
        scenes->ShowDialog(kQuestionId, Utility::Utf8ToString("灯りをともしますか？"));
}

void TourScene::OnDialogResult(const std::string& id, int result) {
    // Any other dialog, such as the quit question, is left to the base class.
    if (id != kQuestionId) {
        TourSceneBase::OnDialogResult(id, result);
        return;
    }
    // The raw result is stored, so m_answer distinguishes yes from no only by comparison with
    // kDialogYes.
    m_answer = result;
    SetStatus(result == kDialogYes ? "答え: はい" : "答え: いいえ");
}

bool TourScene::OnTourKey(int key) {
    switch (key) {
        case kKeyEnter:
        case kKeyPadEnter:
            OpenPushedScene(nullptr);
            return true;
        case kKeySpace:
            AskQuestion(nullptr);
            return true;
        case kKeyP:
            OpenPlayScene(nullptr);
            return true;
        default:
            return false;
    }
}

}  // namespace Scenes
