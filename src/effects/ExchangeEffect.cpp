/*
 * Implements the snapshot transition and the holder of the board objects that transitions put on
 * the top layer. TopLayerObject keeps its board either in m_held, owned and unplaced, or in
 * m_placed, owned by the scene's layers after Place; when the layers delete a placed board, its
 * destructor clears m_placed through m_holder, so Get then yields null. ExchangeEffect makes the
 * snapshot in Initialize, forwards Update and Draw to it while it exists, and on Finalize releases
 * it and clears the message window's held-input flag.
 */
#include "effects/ExchangeEffect.h"

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Effects {
namespace {

// 場面転換, in the engine's CP932 like every script name.
const EffectRegistration<ExchangeEffect> kRegistration("\x8f\xea\x96\xca\x93\x5d\x8a\xb7");

}  // namespace

TopLayerObject::Board::~Board() {
    // Runs when the layers delete a placed board: the holder stops pointing at it, so Unlink and
    // Release skip it.
    if (m_holder) m_holder->m_placed = nullptr;
}

Objects::BoardObject* TopLayerObject::Get() const {
    // m_held and m_placed are never both set: Place moves the board from one to the other and
    // Unlink moves it back.
    return m_held ? static_cast<Objects::BoardObject*>(m_held.get()) : m_placed;
}

Objects::BoardObject& TopLayerObject::Create(const std::string& name) {
    // A previous board, placed or not, is finalised and deleted before its replacement.
    Release();
    m_held = std::make_unique<Board>();
    m_held->m_holder = this;
    m_held->m_name = name;
    return *m_held;
}

void TopLayerObject::Place() {
    Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    // When placing fails the board stays in m_held, and Release deletes it later.
    if (!m_held || !objects || !objects->AddObject(m_held.get(), ExchangeEffect::kTopLayer)) return;
    m_layers = objects;
    m_placed = m_held.release();
}

void TopLayerObject::Unlink() {
    if (!m_placed) return;
    // Every layer: a layer command may have moved it.
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
        m_layers->RemoveObject(m_placed, layer);
    // Ownership returns to m_held, so Release can still finalise and delete the board.
    m_held.reset(m_placed);
    m_placed = nullptr;
}

void TopLayerObject::Release() {
    Unlink();
    if (!m_held) return;
    // Detaching first keeps the board's destructor from writing back into this holder.
    m_held->m_holder = nullptr;
    m_held->Finalize();
    m_held.reset();
}

void ExchangeEffect::Initialize() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    // Without a board manager the snapshot keeps a null quad.
    Objects::BoardPtr board(boards ? boards->CreateBackBufferBoard(1) : nullptr);
    Objects::BoardObject& snapshot = m_snapshot.Create(kSnapshotName);
    snapshot.m_opacity = 255;
    if (board) {
        // The snapshot's size is taken from the copied board, not from the device.
        snapshot.m_board.width = board->GetWidth();
        snapshot.m_board.height = board->GetHeight();
    }
    // Without a device there is no frame to copy: the object shows nothing.
    snapshot.m_quad = std::move(board);
}

void ExchangeEffect::Finalize() {
    m_snapshot.Release();
    UnlockTextBox();
}

void ExchangeEffect::Update() {
    if (Objects::BoardObject* snapshot = m_snapshot.Get()) snapshot->Update();
}

void ExchangeEffect::Draw() {
    if (Objects::BoardObject* snapshot = m_snapshot.Get()) snapshot->Draw();
}

int ExchangeEffect::GameWidth() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    return graphics ? graphics->GetGameWidth() : 0;
}

int ExchangeEffect::GameHeight() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    return graphics ? graphics->GetGameHeight() : 0;
}

void ExchangeEffect::UnlockTextBox() {
    const Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scenes ? scenes->GetCurrentScene() : nullptr);
    // A missing scene manager, a scene that is no scenario scene, or no current message window
    // leaves everything as it is.
    if (Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr) box->m_inputHeld = 0;
}

}  // namespace Effects
