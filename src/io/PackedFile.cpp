/*
 * Reads one packed archive. Open first closes whatever was open, then opens the file handle and
 * calls ReadIndex, which reads the plain index length, reads the inverted index and undoes the
 * inversion, then parses each record with FileElement::Parse into a map keyed by entry name. Read
 * later looks a name up in that map, reads the entry's bytes through the handle kept open, and
 * undoes their inversion. Open clears m_fault and ReadIndex sets it, and it stays readable through
 * GetFault until the next Open.
 */
#include "io/PackedFile.h"

#include <cstring>
#include <vector>

#include "debug/DebugManager.h"
#include "io/DecodeFile.h"
#include "io/PackedFileFormat.h"
#include "platform/files.h"

namespace IO {
namespace Format = PackedFileFormat;

// The fixed-size check comes first, so the four bytes of the name length can be read and the
// subtraction below cannot wrap. With 30 bytes left, a name length of 14 fits exactly (14 + 16 =
// 30), while 15 is rejected.
bool PackedFile::FileElement::Parse(std::span<const unsigned char>& cursor) {
    if (cursor.size() < Format::kRecordFixedSize) return false;
    const std::uint32_t nameLength = LoadU32(cursor.data());
    if (nameLength > cursor.size() - Format::kRecordFixedSize) return false;

    // The name ends at its first zero byte, as a C string would.
    const auto* name = reinterpret_cast<const char*>(cursor.data() + 4);
    // strnlen stops at nameLength, so a name with no zero byte takes all n bytes: with n = 5 and
    // the bytes "abc\0\0", the name is "abc".
    m_name.assign(name, ::strnlen(name, nameLength));
    const unsigned char* fields = cursor.data() + 4 + nameLength;
    m_size = LoadU32(fields);
    m_positionLow = LoadU32(fields + 4);
    m_positionHigh = LoadU32(fields + 8);
    // The cursor moves only after every field has been read, so each early return above leaves it
    // where it was.
    cursor = cursor.subspan(Format::kRecordFixedSize + nameLength);
    return true;
}

// logName is the path converted back from native form, or the native string when that conversion
// fails; it is used only in messages.
bool PackedFile::Open(const std::string& native) {
    Close();
    m_fault.clear();
    const std::string logName = Platform::FromNativePath(native).value_or(native);
    if (!m_file.Open(native)) {
        Debug::DebugManager::Log("PackedFile: cannot open " + logName);
        m_fault = "cannot be opened";
        return false;
    }
    // Close drops the handle, so an archive whose index fails keeps no open file.
    if (!ReadIndex(logName)) {
        Close();
        return false;
    }
    return true;
}

// Every failure goes through fail, which also clears m_index, so records already parsed before a
// bad one are dropped with it.
bool PackedFile::ReadIndex(const std::string& logName) {
    const std::uint64_t fileSize = m_file.GetSize();
    const auto fail = [&](const std::string& why) {
        Debug::DebugManager::Log("PackedFile: " + logName + ": " + why + "; archive skipped");
        m_fault = why;
        m_index.clear();
        return false;
    };

    unsigned char lengthBytes[Format::kIndexLengthSize];
    if (fileSize < Format::kIndexLengthSize ||
        !m_file.ReadAt(0, lengthBytes, Format::kIndexLengthSize))
        return fail("too short for an index");
    const std::uint32_t indexLength = LoadU32(lengthBytes);
    // fileSize is at least 4 here, so the subtraction is safe. A 100-byte file allows an index of
    // at most 96 bytes, and any index must hold at least the record count.
    if (indexLength < Format::kRecordCountSize || indexLength > fileSize - Format::kIndexLengthSize)
        return fail("index length " + std::to_string(indexLength) + " does not fit the file");

    // The allocation happens only after the length has been checked against the file size.
    std::vector<unsigned char> index(indexLength);
    if (!m_file.ReadAt(Format::kIndexLengthSize, index.data(), index.size()))
        return fail("cannot read the index");
    InvertBytes(index.data(), index.size());

    const std::uint32_t count = LoadU32(index.data());
    std::span<const unsigned char> cursor(index.data() + Format::kRecordCountSize,
                                          index.size() - Format::kRecordCountSize);
    // Each record takes at least 16 bytes, so 64 bytes after the count allow at most 4 records.
    // This bounds the loop before any record is read.
    if (count > cursor.size() / Format::kRecordFixedSize)
        return fail("record count " + std::to_string(count) + " does not fit the index");

    std::uint32_t outside = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        FileElement element;
        if (!element.Parse(cursor))
            return fail("record " + std::to_string(i) + " runs past the index");
        const std::uint64_t position = element.GetPosition();
        // The position is tested first, so fileSize - position cannot wrap. A zero-size entry at
        // the very end of the file is accepted.
        if (position > fileSize || element.m_size > fileSize - position) {
            Debug::DebugManager::Log("PackedFile: " + logName + ": entry " + element.m_name +
                                     " lies outside the file; skipped");
            ++outside;
            continue;
        }
        if (!m_index.try_emplace(element.m_name, element).second)
            Debug::DebugManager::Log("PackedFile: " + logName + ": entry " + element.m_name +
                                     " occurs twice; the first is kept");
    }
    // Entries that point outside the file do not fail the open: it still returns true with the
    // other entries, and the fault reads, for example, "2 of its 10 entries lie past its end…".
    if (outside != 0)
        m_fault = std::to_string(outside) + " of its " + std::to_string(count) +
                  " entries lie past its end (the file is cut short)";
    return true;
}

bool PackedFile::Read(std::string_view name, std::unique_ptr<unsigned char[]>& buffer,
                      std::size_t& length) const {
    const auto found = m_index.find(name);
    if (found == m_index.end()) return false;
    const FileElement& element = found->second;
    // The buffer starts uninitialised, and ReadAt fills it. buffer and length are assigned only
    // after a full read and decode.
    auto data = std::make_unique_for_overwrite<unsigned char[]>(element.m_size);
    if (!ReadAt(element, data.get())) {
        Debug::DebugManager::Log("PackedFile: cannot read the entry " + element.m_name);
        return false;
    }
    InvertBytes(data.get(), element.m_size);
    buffer = std::move(data);
    length = element.m_size;
    return true;
}

bool PackedFile::ReadAt(const FileElement& element, unsigned char* buffer) const {
    return m_file.ReadAt(element.GetPosition(), buffer, element.m_size);
}

// m_fault is not cleared here; Open clears it.
void PackedFile::Close() {
    m_index.clear();
    m_file.Close();
}

}  // namespace IO
