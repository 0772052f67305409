// A full-screen message board that a script puts over the play scene: the picture fades in,
// holds while its sound plays (and at least three seconds) and fades out, then the screen
// goes back. A click or key while it holds starts the fade-out. A board whose picture cannot
// be shown ends at once, so that the scenario never waits on an empty screen.
#pragma once

#include <cstdint>
#include <string>

#include "objects/BoardPtr.h"
#include "scenes/Scene.h"

namespace Scenes {

class MessageBoardScene : public Scene {
public:
    static constexpr const char* kClassName = "MessageBoardScene";
    enum State : std::int32_t { kNone = 0, kFadingIn = 1, kHolding = 2, kFadingOut = 3 };
    static constexpr int kFadeStep = 5;
    static constexpr std::uint32_t kHoldMs = 3000;
    static constexpr int kSoundChannel = 1;

    // The picture "UI\<image>.png" under the texture folder at its own size, transparent,
    // and the sound to play (none for an empty name). Called before the screen is pushed.
    void SetBoard(const std::string& sound, const std::string& image);

    // The board is set by SetBoard, not here.
    void Initialize() override {}
    // The objects, the board and every sound of the effects channel go.
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // Starts the sound.
    void Resume() override;
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnKeyDown(int key) override;

    std::int32_t m_state = kNone;
    Objects::BoardPtr m_board;
    std::uint32_t m_holdStart = 0;
    std::string m_sound;

private:
    void GoBack();
    void SkipHold();
    bool m_returned = false;
};

}  // namespace Scenes
