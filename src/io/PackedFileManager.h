// Every packed archive of the resource folder, opened once and kept open; the one way to
// read an archive entry.
//
// Exists only while SystemSetting.pack is not 0. Opening and closing belong to the main
// thread; once open, entries may be read from any thread, since reads share no file offset.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/PackedFile.h"
#include "utility/Singleton.h"

namespace IO {

class PackedFileManager : public Utility::Singleton<PackedFileManager> {
public:
    PackedFileManager() = default;
    ~PackedFileManager() override;

    // Opens every "*.pkd" of the folder (an engine path ending in "\"; the extension in any
    // letter case) under its archive key. An archive that cannot be read stays listed with
    // no entries. The process's current folder is never changed. Returns what the player
    // must hear of: each archive not taken whole, and each one the engine reads only from an
    // archive (pictures, sounds, object and layout files, and scripts with pack 2) that is
    // missing, one line each, naming the file (UTF-8).
    std::vector<std::string> Open(const std::string& folder);
    // Shows in one message box at start what the install lacks, when it lacks anything: the
    // game database's line (empty when it opened), then the lines of Open. The box says what
    // follows; the game goes on.
    static void Tell(const std::string& gameDataFault,
                     const std::vector<std::string>& archiveFaults);
    // The decoded entry for an engine path (under the folder given to Open, or relative to
    // it), owned by the caller. False, with the outputs untouched, when it is not found.
    bool ReadFile(const std::string& path, std::unique_ptr<unsigned char[]>& buffer,
                  std::size_t& length) const;
    // Whether an archive holds the entry of a path, found as ReadFile finds it, without
    // reading it: an open archive of the path's folder is not enough.
    bool HasArchive(const std::string& path) const;
    void CloseAll();

private:
    // The archive of the path's first folder, or null; `name` gets the entry name looked up.
    const PackedFile* Find(const std::string& path, std::string& name) const;

    std::string m_root;
    std::map<std::string, std::unique_ptr<PackedFile>, std::less<>> m_files;
};

}  // namespace IO
