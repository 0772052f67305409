// Launch, memory and click latency of the game in a real window, from outside the process, as
// a player meets them: launch to the window mapped, launch to the first frame that is not
// blank, resident memory once the first page stands still, the CPU the page uses while it
// waits with its music playing, and a click to the first change on screen: a tap (press and
// release together) and a held click, timed from its release.
//
//   bench_launch [-n RUNS] [--cpus LIST] [--idle SECONDS] [--smaps] GAME [GAME_B]
//
// GAME is a game executable (bin/quenvale of a game tree, e.g. build/bench-game). With two,
// the runs alternate A B A B so that both see the same machine, and the medians of both are
// printed side by side. Needs an X server in DISPLAY with a black root (Xvfb -br): the first
// frame is the first with a pixel that is not black. Each run gets fresh HOME, XDG folders
// and save data, SDL's dummy sound driver, and is pinned to the CPUs given (default 0,1).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run {
    double mapped = -1, firstFrame = -1, rssMiB = -1, click = -1, release = -1, idleCpu = -1;
    std::map<std::string, double> smaps;  // MiB by kind of mapping
};

struct Options {
    int runs = 7;
    std::string cpus = "0,1";
    double idleSeconds = 5;
    bool smaps = false;
    std::vector<std::string> games;
};

// FNV-1a over the picture's colour bytes; -1 when the window cannot be read.
long long Picture(Display* display, Window window, int width, int height, bool& blank) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return -1;
    unsigned long long hash = 1469598103934665603ull;
    blank = true;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x] & 0xFFFFFF;
            if (pixel) blank = false;
            hash = (hash ^ pixel) * 1099511628211ull;
        }
    }
    XDestroyImage(image);
    return static_cast<long long>(hash & 0x7FFFFFFFFFFFFFFFull);
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Resident memory by what is mapped: the software renderer's LLVM, Mesa, FFmpeg, other
// libraries, the heap and anonymous memory.
std::map<std::string, double> Smaps(pid_t pid) {
    std::map<std::string, double> kinds;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string kind = "anonymous";
    for (std::string line; std::getline(smaps, line);) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            const std::size_t slash = line.find('/');
            const std::string path = slash == std::string::npos ? "" : line.substr(slash);
            if (line.find("[heap]") != std::string::npos)
                kind = "heap";
            else if (path.empty())
                kind = "anonymous";
            else if (path.find("LLVM") != std::string::npos)
                kind = "llvm";
            else if (path.find("dri") != std::string::npos ||
                     path.find("mesa") != std::string::npos ||
                     path.find("gallium") != std::string::npos ||
                     path.find("libGL") != std::string::npos)
                kind = "mesa";
            else if (path.find("libav") != std::string::npos ||
                     path.find("libsw") != std::string::npos ||
                     path.find("tessel_movie") != std::string::npos)
                kind = "ffmpeg";
            else if (path.find("/bin/") != std::string::npos)
                kind = "executable";
            else
                kind = "libraries";
            kinds["regions"] += 1;
        } else if (line.starts_with("Rss:")) {
            kinds[kind] += std::atof(line.c_str() + 4) / 1024.0;
        }
    }
    return kinds;
}

// Waits until the window's picture has not changed for `stillMs`; false after `limitMs`.
// Milliseconds from `act` to the first picture that differs from the one before it; -1 when
// nothing changes within two seconds.
template <typename Act>
double ChangeAfter(Display* display, Window window, int width, int height, Act act) {
    bool blank = true;
    const long long before = Picture(display, window, width, height, blank);
    act();
    XFlush(display);
    const auto start = Clock::now();
    while (MsSince(start) < 2000)
        if (Picture(display, window, width, height, blank) != before) return MsSince(start);
    return -1;
}

bool WaitStill(Display* display, Window window, int width, int height, double stillMs,
               double limitMs) {
    const auto start = Clock::now();
    auto since = Clock::now();
    bool blank = false;
    long long last = Picture(display, window, width, height, blank);
    while (MsSince(start) < limitMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const long long now = Picture(display, window, width, height, blank);
        if (now != last) {
            last = now;
            since = Clock::now();
        } else if (MsSince(since) >= stillMs) {
            return true;
        }
    }
    return false;
}

Run Measure(const std::string& game, const Options& options) {
    Run run;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_launch: no X display\n");
        std::exit(2);
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    char folder[] = "/tmp/bench_launch.XXXXXX";
    if (!mkdtemp(folder)) std::exit(2);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        std::stringstream list(options.cpus);
        for (std::string cpu; std::getline(list, cpu, ',');) CPU_SET(std::atoi(cpu.c_str()), &set);
        sched_setaffinity(0, sizeof set, &set);
        setenv("HOME", folder, 1);
        setenv("XDG_RUNTIME_DIR", folder, 1);
        setenv("XDG_DATA_HOME", folder, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    Window window = 0;
    while (!window && MsSince(start) < 20000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                window = event.xmap.window;
        }
        if (!window) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (window) {
        run.mapped = MsSince(start);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        const int width = attributes.width, height = attributes.height;
        bool blank = true;
        while (MsSince(start) < 20000) {
            Picture(display, window, width, height, blank);
            if (!blank) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!blank) run.firstFrame = MsSince(start);

        // The pointer rests on the middle of the picture before anything is measured, so
        // that its arrival (a hover) is not taken for the click's answer.
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, window, root, width / 2, height / 2, &x, &y, &child);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
        if (WaitStill(display, window, width, height, 1500, 15000)) {
            run.rssMiB = ResidentMiB(pid);
            if (options.smaps) run.smaps = Smaps(pid);
            const double cpuBefore = ProcessCpuSeconds(pid);
            const auto idleStart = Clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(options.idleSeconds));
            run.idleCpu =
                100.0 * (ProcessCpuSeconds(pid) - cpuBefore) / (MsSince(idleStart) / 1000);

            // A tap: press and release arrive together.
            run.click = ChangeAfter(display, window, width, height, [display] {
                XTestFakeButtonEvent(display, 1, True, CurrentTime);
                XTestFakeButtonEvent(display, 1, False, CurrentTime);
            });
            // A player's click: the button is held a moment, and the page answers its release.
            if (run.click >= 0 && WaitStill(display, window, width, height, 1500, 15000)) {
                XTestFakeButtonEvent(display, 1, True, CurrentTime);
                XFlush(display);
                std::this_thread::sleep_for(std::chrono::milliseconds(80));
                run.release = ChangeAfter(display, window, width, height, [display] {
                    XTestFakeButtonEvent(display, 1, False, CurrentTime);
                });
            }
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(display);
    std::filesystem::remove_all(folder);
    return run;
}

double Median(std::vector<double> values) {
    std::erase_if(values, [](double v) { return v < 0; });
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-n" && i + 1 < argc)
            options.runs = std::atoi(argv[++i]);
        else if (argument == "--cpus" && i + 1 < argc)
            options.cpus = argv[++i];
        else if (argument == "--idle" && i + 1 < argc)
            options.idleSeconds = std::atof(argv[++i]);
        else if (argument == "--smaps")
            options.smaps = true;
        else
            options.games.push_back(argument);
    }
    if (options.games.empty() || options.games.size() > 2 || options.runs < 1) {
        std::fprintf(stderr,
                     "usage: bench_launch [-n RUNS] [--cpus LIST] [--idle SECONDS] [--smaps] GAME "
                     "[GAME_B]\n");
        return 2;
    }
    std::vector<std::vector<Run>> runs(options.games.size());
    for (int r = 0; r < options.runs; ++r)
        for (std::size_t g = 0; g < options.games.size(); ++g) {
            runs[g].push_back(Measure(options.games[g], options));
            const Run& run = runs[g].back();
            std::fprintf(stderr,
                         "run %d %s: map %.1f first %.1f rss %.1f idle %.2f%% click %.1f "
                         "release %.1f\n",
                         r + 1, g ? "B" : "A", run.mapped, run.firstFrame, run.rssMiB, run.idleCpu,
                         run.click, run.release);
        }

    using Field = double Run::*;
    const std::pair<const char*, Field> fields[] = {
        {"launch -> window mapped (ms)", &Run::mapped},
        {"launch -> first non-blank frame (ms)", &Run::firstFrame},
        {"RSS after the first page (MiB)", &Run::rssMiB},
        {"idle CPU on the page with music (%)", &Run::idleCpu},
        {"click -> first change on screen (ms)", &Run::click},
        {"release of a held click -> first change (ms)", &Run::release},
    };
    std::printf("medians of %d runs, pinned to CPUs %s\n", options.runs, options.cpus.c_str());
    for (std::size_t g = 0; g < options.games.size(); ++g)
        std::printf("%s: %s\n", g ? "B" : "A", options.games[g].c_str());
    std::printf("%-40s %10s%s\n", "figure", "A", options.games.size() > 1 ? "          B" : "");
    for (const auto& [name, field] : fields) {
        std::printf("%-40s", name);
        for (const std::vector<Run>& list : runs) {
            std::vector<double> values;
            for (const Run& run : list) values.push_back(run.*field);
            std::printf(" %10.1f", Median(values));
        }
        std::printf("\n");
    }
    if (options.smaps) {
        std::printf("resident memory by mapping (MiB), medians:\n");
        for (const char* kind : {"llvm", "heap", "ffmpeg", "libraries", "mesa", "anonymous",
                                 "executable", "regions"}) {
            std::printf("  %-38s", kind);
            for (const std::vector<Run>& list : runs) {
                std::vector<double> values;
                for (const Run& run : list) {
                    const auto found = run.smaps.find(kind);
                    values.push_back(found == run.smaps.end() ? 0 : found->second);
                }
                std::printf(" %10.1f", Median(values));
            }
            std::printf("\n");
        }
    }
    return 0;
}
