// Writes packed archives. It lives beside the reader so that both share one layout, and so
// that the engine's tests can pack what they read back; the tessel_pack tool drives it.
//
// Paths given here are native (UTF-8, "/"); entry names are CP932, normalised as the reader
// looks them up: lower-case, "/" between folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

namespace IO {

class PackedFileWriter {
public:
    // Adds a file under an entry name (CP932; lower-cased and given "/" separators here).
    // False when the name is empty or already taken, or the file is no readable regular file
    // of at most 4 GiB - 1 bytes.
    bool Add(const std::string& name, const std::string& sourceNative);
    // Adds every regular file under resourceFolder/topFolder, named by its path relative to
    // resourceFolder, so that every name begins with the top folder: the archive key.
    bool AddFolder(const std::string& resourceFolder, const std::string& topFolder);
    // Writes the archive beside its final name, then renames it into place.
    bool Write(const std::string& archiveNative);

    std::size_t GetEntryCount() const { return m_entries.size(); }
    // What the last failure was, for the user.
    const std::string& GetError() const { return m_error; }

private:
    struct Entry {
        std::string sourceNative;
        std::uint32_t size = 0;
    };

    bool Fail(std::string message);
    bool WriteEntries(std::ostream& out);

    std::map<std::string, Entry> m_entries;
    std::string m_error;
};

}  // namespace IO
