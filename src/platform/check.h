// Checks of rules the engine keeps across threads, which no test sees fail on its own (a frame
// drawn while another thread writes it draws a torn picture only now and then). On in debug
// builds and in the sanitized trees, which compile with NDEBUG (so assert would be off there);
// a failed check names itself on standard error and stops the process. Off, the condition is
// not evaluated.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESSEL_SANITIZED 1
#endif
#endif

#if defined(TESSEL_SANITIZED) || !defined(NDEBUG)
#define TESSEL_CHECKS_ON 1
#define TESSEL_CHECK(condition, what) \
    ((condition) ? static_cast<void>(0) : ::Platform::CheckFailed(what, __FILE__, __LINE__))
#else
#define TESSEL_CHECKS_ON 0
#define TESSEL_CHECK(condition, what) static_cast<void>(0)
#endif

namespace Platform {

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace Platform
