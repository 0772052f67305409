// The maker's logo at start-up, normally the first scene the settings name: plays the logo
// movie without sound and hands over to the fiction notice when it ends or when the player
// clicks or lets go of Enter. A movie that cannot be played shows nothing and waits for that.
#pragma once

#include "objects/MovieBoard.h"
#include "scenes/Scene.h"

namespace Scenes {

class LogoScene : public Scene {
public:
    static constexpr const char* kClassName = "LogoScene";
    static constexpr const char* kMovieName = "Vaskor_logo";

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnKeyUp(int key) override;

    // A new "FictionScene" in this scene's place.
    void GoToFiction();

    Objects::MovieBoard m_movie;

private:
    bool m_overSeen = false;  // the end was acted on
};

}  // namespace Scenes
