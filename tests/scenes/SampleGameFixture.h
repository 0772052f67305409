// The sample game on a built game tree, with the scenes of the start-up chain, the title,
// the name entry, the game's play scene and its save screens registered as the game executable has
// them, on a clock the test advances: a frame is a frame's time of the game however fast the
// machine runs it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "objects/TextBox.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenes/LogoScene.h"
#include "scenes/MessageBoardScene.h"
#include "scenes/MovieScene.h"
#include "scenes/QuickLoadScene.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/FictionScene.h"
#include "scenes/game/NameEntryScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/TestScene.h"
#include "scenes/game/TitleScene.h"
#include "utility/TextConversion.h"

namespace ScenesTest {

inline std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }

class SampleGameTest : public SceneFixture {
protected:
    template <typename SceneClass>
    static void Register() {
        Scenes::RegisterSceneClass(SceneClass::kClassName,
                                   [] { return std::make_unique<SceneClass>(); });
    }
    // The built tree's settings; `firstScene` replaces their first scene when given. `more`
    // registers the test's own scenes before the engine starts.
    template <typename More = void (*)()>
    void StartGame(
        const char* firstScene, More more = [] {}) {
        UseBuiltTree();
        ASSERT_NO_THROW(m_settings.Load());
        if (firstScene) m_settings.m_systemSetting.startSceneName = firstScene;
        StartScenes(more);
    }
    // The built tree's files, with the save data in the test's folder.
    void UseBuiltTree() {
        setenv("XDG_DATA_HOME", (m_tree.Path() / "share").c_str(), 1);
        m_files.emplace(*Platform::FromNativePath(std::string(TESSEL_BUILD_DIR "/") + m_gameTree +
                                                  "/bin/quenvale"));
    }
    // The engine on the settings as they stand.
    template <typename More = void (*)()>
    void StartScenes(More more = [] {}) {
        StartDevices();
        more();
        Register<Scenes::TestScene>();
        Register<Scenes::LogoScene>();
        Register<Scenes::FictionScene>();
        Register<Scenes::MovieScene>();
        Register<Scenes::TitleScene>();
        Register<Scenes::NameEntryScene>();
        Register<Scenes::QuenvaleScenarioScene>();
        Register<Scenes::SaveLoadScene>();
        Register<Scenes::QuickLoadScene>();
        Register<Scenes::MessageBoardScene>();
        m_manager = std::make_unique<Scenes::SceneManager>();
        m_manager->Initialize();
        // The test holds the sound: the device would play in real time, and on a slow machine a
        // short voice would be over before the frames that check it.
        HoldSound(kSampleRate);
        ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
        Frames(2);
    }
    Scenes::QuenvaleScenarioScene* Play() {
        return dynamic_cast<Scenes::QuenvaleScenarioScene*>(Manager().GetCurrentScene());
    }
    // The text of the play scene's current window; empty without one.
    std::string ShownText() {
        const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
        return box ? box->m_message.m_text : std::string();
    }
    const std::string& CurrentClass() { return Manager().GetCurrentScene()->m_className; }
    // Frames `kFrameMs` apart on the test's clock.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_clock.Advance(kFrameMs);
            Frame();
        }
    }
    // The pixel of the last drawn picture as 0xRRGGBB.
    std::uint32_t Rgb(int x, int y) {
        Drawing::DirectXGraphics& graphics = *Drawing::DirectXGraphics::GetInstance();
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        EXPECT_TRUE(graphics.GetDevice()->ReadPixels(graphics.GetScreen()->GetRenderTarget(),
                                                     pixels.data(), kWidth * 4));
        return pixels[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFF;
    }
    static int R(std::uint32_t rgb) { return static_cast<int>(rgb >> 16); }
    static int G(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
    static int B(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

    static constexpr int kSampleRate = 44100;  // the game's sounds: no resampling
    static constexpr std::uint32_t kFrameMs = 16;

    // The engine's time, made before the engine.
    Platform::ManualClock m_clock{100000};
    // The built tree the game runs from, below the build folder.
    std::string m_gameTree = "game";
};

// The two built trees: loose files, and the archives with the byte-inverted settings that
// players get.
inline constexpr const char* kGameTrees[] = {"game", "game-packed"};

inline std::string GameTreeName(const testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == "game" ? "Loose" : "Packed";
}

// A sample fixture whose tests run on each tree of the parameter (`kGameTrees`).
template <typename Fixture>
class OnEachTree : public Fixture, public testing::WithParamInterface<const char*> {
protected:
    OnEachTree() { this->m_gameTree = this->GetParam(); }
};

}  // namespace ScenesTest
