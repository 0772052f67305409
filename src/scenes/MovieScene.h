// Plays a movie full screen with its sound: the opening after the fiction notice and from the
// idle title, and the movies scripts start. When the movie ends or the player clicks or lets
// go of Enter, the scene named by m_nextScene takes its place, or, with none named, it returns
// to the scene that opened it. A movie that cannot be played (or none named) shows the bare
// board, without a picture, and waits for the click or Enter.
//
// Openers create it by class name, set m_movieName (and m_nextScene) before it is
// initialised, then replace themselves by it or push it.
#pragma once

#include <memory>
#include <string>

#include "drawing/MovieRenderer.h"
#include "scenes/Scene.h"

namespace Drawing {
class TextureBoard;
}

namespace Scenes {

class MovieScene : public Scene {
public:
    static constexpr const char* kClassName = "MovieScene";
    static constexpr int kVolume = -1200;

    ~MovieScene() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnKeyUp(int key) override;

    // To the next scene, or back to the opener; nothing when neither can be reached.
    void Finish();

    std::string m_movieName;  // without folder and extension
    std::string m_nextScene;  // a class name; empty: back to the opener
    std::shared_ptr<Platform::GpuTexture> m_frameTexture;
    Drawing::TextureBoard* m_board = nullptr;  // owned through the board manager
    Platform::FrameLock m_lock;
    Drawing::MovieRenderer m_renderer;  // after the lock: it is closed before the lock goes

private:
    void CloseMovie();

    bool m_overSeen = false;  // the end was acted on
    // The system variable named like the movie becomes 1, unless it is already 2.
    void MarkSeen() const;
};

}  // namespace Scenes
