// FFmpeg's libraries, loaded when the first movie opens rather than when the program starts:
// a game that shows no movie never maps them (about 90 libraries and 18 MiB resident).
//
// The movie code calls FFmpeg as if it were linked; each of those functions is ours and
// forwards to the library once loaded. Without the libraries every call fails as FFmpeg's
// would (an error code, a null, nothing done), so a movie simply does not open.
//
// Thread-safe: the first call from any thread loads, the others wait for it.
#pragma once

#include <string>

namespace Platform {

// Loads the libraries if they are not yet loaded; false with the reason in `error` when they
// cannot be, now or at an earlier try (one try per process).
bool LoadMovieLibraries(std::string& error);

// Whether the libraries are mapped now; nothing is loaded by asking.
bool AreMovieLibrariesLoaded();

}  // namespace Platform
