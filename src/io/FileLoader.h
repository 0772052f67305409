// Reads the primitives of the engine's own resource formats (object, layout and animation
// files) from a loose file or from an archive entry, as SystemSetting.pack says.
//
// Little-endian throughout: int32; a pair of int32 (first, then second); a string as an int32
// byte count n and n bytes of UTF-8, converted to CP932 (n <= 0: no text). A read that runs
// short returns false and leaves its target as it was; the loaders stop at the first false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace IO {

// Two int32 read in a row: x then y, or width then height.
struct IntPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

class FileLoader {
public:
    FileLoader() = default;
    virtual ~FileLoader() { Close(); }

    // Opens an engine path: from the archives when SystemSetting.pack is not 0 (loose files
    // are then not looked at), else (also with no settings, as in tools) the loose file. An
    // empty path returns false and keeps whatever was open.
    bool Open(const std::string& path);
    bool ReadInt(std::int32_t& value);
    bool ReadPair(IntPair& pair);
    // False only when the stream is broken; the string is kept when the count is 0 or less.
    // Characters with no CP932 form become "?".
    bool ReadString(std::string& text);
    void Close();

private:
    // The next `count` bytes, or null (and the position at the end) when fewer remain.
    const unsigned char* Take(std::size_t count);

    std::unique_ptr<unsigned char[]> m_file;  // the whole resource; null when closed
    std::size_t m_length = 0;
    std::size_t m_position = 0;
};

}  // namespace IO
