// Folders by kind: every resource, settings, database, thumbnail, capture and temporary path
// is one of these folders plus a relative name.
//
// Folders are engine paths (see platform/files.h) ending in one separator. The system part of
// each (the install folder, the user's data folder, the temporary folder) stays in the
// platform's own bytes, so a folder named with characters CP932 lacks still works; the names
// below it (the resource folders, the company and product levels) are CP932 with "\". A
// system folder that cannot be used (unknown, or holding a "\") is refused with a message to
// the player, and its kinds give an empty path, which no file operation accepts. The root is
// the parent of the executable's folder; nothing is read from the command line or the
// environment except the user's data and temporary folders. Main thread only.
#pragma once

#include <string>

#include "utility/Singleton.h"

namespace IO {

class FileManager : public Utility::Singleton<FileManager> {
public:
    enum Kind {
        Root = 0,
        Module = 1,
        Resource = 2,
        Movie = 3,
        Object = 4,
        Scenario = 5,
        Sound = 6,
        Texture = 7,
        Executable = 8,
        Save = 9,
        Temporary = 10,
        Layout = 11,
    };

    // Root from the running executable.
    FileManager();
    // Root from the given executable path (engine form); for tests and tools.
    explicit FileManager(const std::string& executablePath);

    // The folder of a kind, ending in exactly one separator. Throws std::invalid_argument for
    // a kind outside 0..11.
    std::string GetPath(int kind) const;
    std::string GetExecutableFolder() const;
    // The per-user save folder; creates each missing level on the way, at every call.
    std::string GetSaveFolder() const;
    std::string GetTempFolder() const;

private:
    struct Native {};
    FileManager(Native, const std::string& executable);

    // `native` with one "/" at its end, or empty, with the message shown once, when it
    // cannot be used as the system part of engine paths.
    std::string SystemFolder(const std::string& native, const char* what) const;

    std::string m_executableFolder;  // native, ends in "/"; empty when refused
    std::string m_root;              // native, ends in "/"; empty when refused
    mutable bool m_told = false;     // a refusal was shown: the player hears it once
};

}  // namespace IO
