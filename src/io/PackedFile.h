// One open packed archive: its index in memory and a handle kept open for entry reads.
//
// The index is validated as a whole when the archive opens: every length and count read
// from the file is checked against the bytes that remain before anything is allocated, and an
// archive whose index cannot be walked opens with no entries. Reads are positioned, so any
// number of threads may read entries at once while nobody opens or closes the archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace IO {

class PackedFile {
public:
    // One index record.
    class FileElement {
    public:
        virtual ~FileElement() = default;

        // Reads one record at the cursor and moves the cursor past it; false, with the
        // cursor and the element unchanged, when the record does not fit in what remains.
        bool Parse(std::span<const unsigned char>& cursor);
        // The entry's absolute position in the archive file.
        std::uint64_t GetPosition() const {
            return static_cast<std::uint64_t>(m_positionHigh) << 32 | m_positionLow;
        }

        std::string m_name;
        std::uint32_t m_size = 0;
        std::uint32_t m_positionLow = 0;
        std::uint32_t m_positionHigh = 0;
    };
    using Index = std::map<std::string, FileElement, std::less<>>;

    PackedFile() = default;
    virtual ~PackedFile() = default;

    // Opens the archive at a native path, closing whatever was open. False, with no entries,
    // when it cannot be opened or its index is malformed; records that point outside the
    // file are dropped, and of two records with one name the first is kept.
    bool Open(const std::string& native);
    // A fresh decoded copy of the entry, owned by the caller; false with the outputs
    // untouched when the name is absent or the entry cannot be read in full.
    bool Read(std::string_view name, std::unique_ptr<unsigned char[]>& buffer,
              std::size_t& length) const;
    void Close();

    const Index& GetIndex() const { return m_index; }
    // Why the last Open did not take the archive whole (it cannot be opened, its index is
    // malformed, or entries lie past its end), or empty.
    const std::string& GetFault() const { return m_fault; }

private:
    bool ReadIndex(const std::string& logName);
    // Reads the entry's bytes as stored (still inverted) into a buffer of its size.
    bool ReadAt(const FileElement& element, unsigned char* buffer) const;

    Platform::ReadOnlyFile m_file;
    Index m_index;
    std::string m_fault;
};

}  // namespace IO
