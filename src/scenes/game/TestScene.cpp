#include "scenes/game/TestScene.h"

#include "app/TesselApp.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "objects/Character.h"
#include "objects/LayoutLoader.h"
#include "objects/ObjectLoader.h"
#include "scenes/SceneRegistry.h"
#include "utility/TextConversion.h"

namespace Scenes {
namespace {

const bool registered =
    RegisterSceneClass("TestScene", [] { return std::make_unique<TestScene>(); });

// The heroine stands in the middle, fading in by 17 a frame.
void AddHeroine(Objects::ObjectManager& objects) {
    const std::string path =
        IO::FileManager::GetInstance()->GetPath(IO::FileManager::Object) + "Character\\hero.tsobj";
    std::unique_ptr<Objects::Object> loaded = Objects::ObjectLoader().LoadObject(path);
    auto* heroine = dynamic_cast<Objects::Character*>(loaded.get());
    if (!heroine) return;  // the loader has logged why
    const int layer = Objects::ObjectManager::LayerIndexFromName(Utility::Utf8ToString("立ち絵中"));
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);
    heroine->m_x = static_cast<float>(anchor.x);
    heroine->m_y = static_cast<float>(anchor.y);
    heroine->m_state = Objects::Character::StateFadingIn;
    heroine->m_fadeStep = 17;
    if (objects.AddObject(heroine, layer)) loaded.release();
}

}  // namespace

TestScene::TestScene() {
    (void)registered;
    Objects::LayoutLoader().Load("test_scene", m_layout);
    m_layout.m_opacity = 255;
    AddHeroine(m_objects);
    if (Input::InputManager* input = Input::InputManager::GetInstance())
        input->AddMouseListener(this);
}

TestScene::~TestScene() {
    if (Input::InputManager* input = Input::InputManager::GetInstance())
        input->RemoveMouseListener(this);
    m_layout.Finalize();
    m_objects.Release();
}

void TestScene::Update() {
    Objects::ObjectManager::SetCurrent(&m_objects);
    m_layout.Update();
    m_objects.Update();
}

void TestScene::Draw() {
    m_layout.Draw();
    m_objects.Draw();
}

void TestScene::ConfirmQuit(int) {
    if (CMainFrame* frame = CTesselApp::GetMainFrame()) {
        frame->m_closeAllowed = 1;
        frame->PostClose();
    }
}

void TestScene::OnLeftButtonDown(const Input::Point& position) {
    m_layout.OnLeftButtonDown(position);
}

void TestScene::OnLeftButtonUp(const Input::Point& position) { m_layout.OnLeftButtonUp(position); }

void TestScene::OnMouseMove(const Input::Point& position) { m_layout.OnMouseMove(position); }

}  // namespace Scenes
