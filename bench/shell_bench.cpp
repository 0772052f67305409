// Start-up to the first frame, and the CPU the frame loop uses while nothing changes.
//
//   bench_shell [seconds]    (default 5; run with SDL_VIDEODRIVER=offscreen to stay headless)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/TesselApp.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    using Clock = std::chrono::steady_clock;

    const auto start = Clock::now();
    CTesselApp app;
    if (!app.InitInstance()) {
        std::fprintf(stderr, "another instance is running\n");
        return 1;
    }
    CMainFrame* frame = CTesselApp::GetMainFrame();
    // The first frame runs once the gate says it is due.
    while (frame->GetView().GetTimeUntilNextFrame() > 0) Platform::PumpEvents(1);
    app.OnIdle();
    const double startup = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    const double cpuBefore = CpuSeconds();
    const auto loopStart = Clock::now();
    while (Clock::now() - loopStart < std::chrono::seconds(seconds)) {
        Platform::PumpEvents(frame->GetView().GetTimeUntilNextFrame());
        app.OnIdle();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - loopStart).count();
    const double cpu = CpuSeconds() - cpuBefore;
    app.ExitInstance();

    std::printf("start-up to first frame: %.1f ms\n", startup);
    std::printf("idle frame loop: %.2f%% of one core over %.1f s\n", 100.0 * cpu / wall, wall);
    return 0;
}
