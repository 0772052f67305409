// The play scene on the built sample game, started straight into its first script: launch to
// the first page shown, resident memory then, the main thread's time per frame while the
// page's letters appear (update, with drawing apart), click to the first letter of the next
// page, and the CPU the frame loop uses while the page waits for a click.
//
//   bench_play [seconds of waiting] [script]   (defaults: 5, SystemSetting.startScriptFile)
//
// Run headless on two cores with software GL, as the goals are stated:
//   SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 taskset -c 0,1 bench_play
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "objects/TextBox.h"
#include "objects/TextLetter.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/window.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "times/FPSManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

// The engine as the engine view runs it, paced by the frame-rate gate.
class Engine {
public:
    bool Start(const std::string& scriptArgument) {
        const auto bin = Platform::FromNativePath(TESSEL_GAME_BIN);
        if (!bin) return false;
        m_files = std::make_unique<IO::FileManager>(*bin);
        m_settings = std::make_unique<Setting::SettingManager>();
        m_settings->Load();
        Setting::SystemSetting& system = m_settings->m_systemSetting;
        system.startSceneName = "QuenvaleScenarioScene";
        m_window = Platform::Window::Create("bench_play", system.window.size.width,
                                            system.window.size.height);
        if (!m_window) return false;
        m_graphics = std::make_unique<Drawing::DirectXGraphics>();
        m_graphics->Initialize(m_window.get(), system.window.size.width, system.window.size.height);
        m_input = std::make_unique<Input::InputManager>();
        m_input->Initialize(m_window.get());
        m_deviceMiB = ResidentMiB();
        m_deviceReady = Clock::now();
        Platform::InjectFocus(*m_window, true);
        m_scenes = std::make_unique<Scenes::SceneManager>();
        m_scenes->Initialize();
        m_fps.Start(system.gameFps);
        m_scenes->Update();  // initialises the play scene
        m_play = dynamic_cast<Scenes::ScenarioScene*>(m_scenes->GetCurrentScene());
        const std::string script = scriptArgument.empty() ? system.startScriptFile : scriptArgument;
        return m_play && m_play->m_conductor.Start(script);
    }
    ~Engine() {
        if (m_scenes) m_scenes->Shutdown();
        m_scenes.reset();
        m_input.reset();
        if (m_graphics) m_graphics->Release();
    }

    // Waits for the gate, then one frame; the times of its update and its draw. Without
    // drawing, the frame shows what the engine costs apart from the renderer.
    void Frame(double& updateMs, double& drawMs, bool draw = true) {
        Platform::PumpEvents(m_fps.GetTimeUntilDue());
        while (!m_fps.CheckFrame()) Platform::PumpEvents(m_fps.GetTimeUntilDue());
        m_input->Update();
        const auto start = Clock::now();
        m_scenes->Update();
        const auto updated = Clock::now();
        if (draw) m_scenes->Draw();
        m_fps.EndFrame();
        updateMs = Ms(updated - start);
        drawMs = Ms(Clock::now() - updated);
    }
    void Frame(bool draw = true) {
        double update = 0, drawn = 0;
        Frame(update, drawn, draw);
    }
    void Press(bool down) {
        Platform::InjectPointer(*m_window, 500, 300);
        Platform::InjectButton(*m_window, 0, down);
    }

    Objects::TextBox* Box() { return m_play ? m_play->GetCurrentTextBox() : nullptr; }
    // The page's first letter is on screen: revealed and no longer transparent.
    bool FirstLetterShown() {
        Objects::TextBox* box = Box();
        if (!box || box->m_state != Objects::TextBox::kShown || box->m_message.m_revealed < 1)
            return false;
        return box->m_message.GetLetters().front()->GetOpacity() > 0;
    }

private:
    std::unique_ptr<IO::FileManager> m_files;
    std::unique_ptr<Setting::SettingManager> m_settings;
    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Drawing::DirectXGraphics> m_graphics;
    std::unique_ptr<Input::InputManager> m_input;
    std::unique_ptr<Scenes::SceneManager> m_scenes;
    Times::FPSManager m_fps;
    Scenes::ScenarioScene* m_play = nullptr;

public:
    double m_deviceMiB = 0;  // resident memory once the window and its device exist
    Clock::time_point m_deviceReady;
};

struct Stats {
    std::vector<double> values;
    double Mean() const {
        double sum = 0;
        for (const double v : values) sum += v;
        return values.empty() ? 0 : sum / static_cast<double>(values.size());
    }
    double Max() const {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
};

}  // namespace

int main(int argc, char** argv) {
    const auto launch = Clock::now();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    Engine engine;
    if (!engine.Start(argc > 2 ? argv[2] : "")) {
        std::fprintf(stderr, "the sample game or its script could not be started\n");
        return 1;
    }
    engine.Frame();
    const double firstFrameMs = Ms(Clock::now() - launch);
    int frames = 1;
    while (!engine.FirstLetterShown() && frames++ < 600) engine.Frame();
    const double launchMs = Ms(Clock::now() - launch);
    const double residentMiB = ResidentMiB();

    // The page appears letter by letter; then it waits.
    Stats revealUpdate, revealDraw, waitUpdate, waitDraw;
    for (int i = 0; i < 600 && !engine.Box()->m_message.IsAllShown(); ++i) {
        double update = 0, draw = 0;
        engine.Frame(update, draw);
        revealUpdate.values.push_back(update);
        revealDraw.values.push_back(draw);
    }
    for (int i = 0; i < 60; ++i) {
        double update = 0, draw = 0;
        engine.Frame(update, draw);
        waitUpdate.values.push_back(update);
        waitDraw.values.push_back(draw);
    }

    const auto cpuShare = [&](bool draw) {
        const double cpuBefore = CpuSeconds();
        const auto waitStart = Clock::now();
        while (Clock::now() - waitStart < std::chrono::seconds(seconds)) engine.Frame(draw);
        return (CpuSeconds() - cpuBefore) /
               std::chrono::duration<double>(Clock::now() - waitStart).count();
    };
    const double waitingCpu = cpuShare(true);
    const double waitingCpuUndrawn = cpuShare(false);

    // Click: the press in one frame, the release in the next; then frames to the first letter.
    const int line = engine.Box()->m_line;
    engine.Press(true);
    engine.Frame();
    engine.Press(false);
    const auto released = Clock::now();
    int clickFrames = 0;
    do {
        engine.Frame();
        ++clickFrames;
    } while (clickFrames < 120 && !(engine.Box()->m_line != line && engine.FirstLetterShown()));
    const double clickMs = Ms(Clock::now() - released);

    std::printf("launch to first frame: %.1f ms (%.1f ms of it making the window and device)\n",
                firstFrameMs, Ms(engine.m_deviceReady - launch));
    std::printf("launch to first letter shown: %.1f ms (%d frames: the window fades in first)\n",
                launchMs, frames);
    std::printf("resident memory after the first page: %.1f MiB (%.1f MiB with the device only)\n",
                residentMiB, engine.m_deviceMiB);
    std::printf("update while the page reveals: mean %.3f ms, max %.3f ms over %zu frames\n",
                revealUpdate.Mean(), revealUpdate.Max(), revealUpdate.values.size());
    std::printf("draw while the page reveals: mean %.3f ms; while it waits: mean %.3f ms\n",
                revealDraw.Mean(), waitDraw.Mean());
    std::printf("update while the page waits: mean %.3f ms\n", waitUpdate.Mean());
    std::printf("click to first letter of the next page: %d frames, %.1f ms\n", clickFrames,
                clickMs);
    std::printf("waiting for a click: %.2f%% of one core over %d s (%.2f%% without drawing)\n",
                100.0 * waitingCpu, seconds, 100.0 * waitingCpuUndrawn);
    return 0;
}
