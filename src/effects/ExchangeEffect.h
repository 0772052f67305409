// Base of the scene transitions, and itself the snapshot effect "場面転換": a copy of the frame
// presented last, shown in front of everything the scene draws.
//
// Every transition stands on the top layer (24). The hand-over state is what the effect wait
// reads: the scenario goes on once the running transition's state is 1. The objects a
// transition puts on the top layer belong to it; when the clearing of the scene's layers
// deletes them first, its Finalize only forgets them. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "effects/Effect.h"
#include "objects/BoardObject.h"

namespace Objects {
class ObjectManager;
}

namespace Effects {

// A board object that a transition places on the top layer and deletes at its Finalize. The
// object tells its holder when something else deletes it (the clearing of the layers, a
// fade-out of the layer's objects), so the holder never touches it afterwards.
class TopLayerObject {
public:
    TopLayerObject() = default;
    TopLayerObject(const TopLayerObject&) = delete;
    TopLayerObject& operator=(const TopLayerObject&) = delete;
    ~TopLayerObject() { Release(); }

    // The object, or null once it is gone.
    Objects::BoardObject* Get() const;
    // A new object in place of the one held, not placed yet; the caller fills it in.
    Objects::BoardObject& Create(const std::string& name);
    // Appends it to layer 24 of the current scene when that layer exists and does not hold
    // it yet; otherwise it stays with this holder, undrawn.
    void Place();
    // Takes it off its layer; it stays alive here until Release.
    void Unlink();
    // Finalises and deletes it, wherever it stands.
    void Release();

private:
    class Board : public Objects::BoardObject {
    public:
        ~Board() override;
        TopLayerObject* m_holder = nullptr;
    };

    std::unique_ptr<Board> m_held;               // in no layer
    Board* m_placed = nullptr;                   // owned by m_layers
    Objects::ObjectManager* m_layers = nullptr;  // where m_placed stands
};

class ExchangeEffect : public Effect {
public:
    static constexpr int kTopLayer = 24;
    static constexpr const char* kSnapshotName = "BackBufferBoard";

    enum HandOver : std::int32_t { kRunning = 0, kReached = 1, kRevealing = 2 };

    // The snapshot: a game-size copy of the last frame, opaque, at 0,0.
    void Initialize() override;
    // Deletes the snapshot and lets the player use the message window again: whatever
    // removes a transition (its end, a clear, the scene's end, a load) unlocks it.
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // The frozen frame stays until a clear removes it.
    bool IsFinished() override { return false; }
    int GetLayer() override { return kTopLayer; }

    // The snapshot alone has nothing to cover: the scenario never waits on it.
    std::int32_t m_handOverState = kReached;
    TopLayerObject m_snapshot;

protected:
    // The game size of the graphics device; 0 without one.
    static int GameWidth();
    static int GameHeight();
    // Clears the locked flag of the play scene's current message window.
    static void UnlockTextBox();
};

}  // namespace Effects
