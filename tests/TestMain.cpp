// Test entry point: headless SDL, and Mesa's libraries pinned so that LeakSanitizer can
// attribute what they allocate.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

// The leak check at exit walks the dynamic TLS blocks that it tracked through __tls_get_addr;
// with Mesa loaded it can meet a stale block and crash before checking anything, depending
// only on the environment's size. Without the tracking the check runs; at worst a pointer held
// only in a module's dynamic TLS would show up as a leak, never hide one.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
    // Set before SDL starts; without them SDL tries a display and ALSA.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#if defined(__SANITIZE_THREAD__)
    // Mesa's software rasteriser draws on the calling thread: its own threads wait for each
    // other on fences built on raw futexes, which ThreadSanitizer cannot see, and it would
    // report races between two pieces of Mesa. The engine's threads all still run.
    setenv("LP_NUM_THREADS", "0", 1);
#endif
    // Mesa's EGL and DRI libraries are unloaded at exit before the leak check, and what they
    // allocated is then reported from "<unknown module>"; keeping them loaded avoids that.
    dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
