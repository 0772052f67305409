// The notice that the story is fiction, between the maker's logo and the opening movie: the
// picture fades in, holds for two seconds and fades out, then the opening movie (the setting
// System.openingMovieName, followed by the title) takes its place. A click or the release of
// Enter starts the fade-out at once, from the opacity reached.
#pragma once

#include <cstdint>

#include "scenes/Scene.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class FictionScene : public Scene {
public:
    static constexpr const char* kClassName = "FictionScene";
    static constexpr const char* kPicture = "UI\\fiction.png";
    static constexpr const char* kNextScene = "TitleScene";
    enum Phase : std::int32_t { kFadingIn = 0, kHolding = 1, kFadingOut = 2 };
    static constexpr int kFadeStep = 10;
    static constexpr std::uint32_t kHoldMs = 2000;

    ~FictionScene() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnKeyUp(int key) override;

    // The picture's opacity is the scene's own m_opacity, so the phases run (and the chain
    // goes on) even when the picture is missing.
    std::int32_t m_phase = kFadingIn;
    std::uint32_t m_holdStart = 0;
    Drawing::TextureBoard* m_board = nullptr;  // owned through the board manager

private:
    void StartOpeningMovie();
    void DeleteBoard();
};

}  // namespace Scenes
