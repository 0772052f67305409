// Folders by kind: every resource, settings, database, thumbnail, capture and temporary path
// is one of these folders plus a relative name.
//
// Paths are engine paths (CP932, "\" between folders, always ending in "\"). The root is the
// parent of the executable's folder; nothing is read from the command line or environment
// except the user's data and temporary folders. Main thread only.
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

    // The folder of a kind, ending in exactly one "\". Throws std::invalid_argument for a
    // kind outside 0..11.
    std::string GetPath(int kind) const;
    std::string GetExecutableFolder() const;
    // The per-user save folder; creates each missing level on the way, at every call.
    std::string GetSaveFolder() const;
    std::string GetTempFolder() const;

private:
    std::string m_executablePath;
    std::string m_root;
};

}  // namespace IO
