/*
 * Builds a packed archive from files on disk. Add and AddFolder collect entries into a map, sorted
 * by name, from each normalised entry name to its source path and size. Write lays out a counted
 * index of records (name, size and a 64-bit offset), passes the index and every entry's bytes
 * through InvertBytes, and writes them to a temporary file that is then renamed over the target.
 * Every failure stores a message through Fail and returns false, so callers read GetError after a
 * false result.
 */
#include "io/PackedFileWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "io/DecodeFile.h"
#include "io/PackedFileFormat.h"
#include "io/PathString.h"
#include "platform/file_io.h"
#include "platform/files.h"

namespace IO {
namespace Format = PackedFileFormat;
namespace {

// The largest value a 32-bit field of the layout can hold; an entry size or index length above it
// is refused.
constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// Grows the buffer by four bytes and stores the value there with StoreU32, the same encoder the
// length field uses.
void AppendU32(std::vector<unsigned char>& out, std::uint32_t value) {
    out.resize(out.size() + 4);
    StoreU32(out.data() + out.size() - 4, value);
}

}  // namespace

// Returns false so that callers can write "return Fail(...)"; Write also assigns the result to
// clear its success flag.
bool PackedFileWriter::Fail(std::string message) {
    m_error = std::move(message);
    return false;
}

bool PackedFileWriter::Add(const std::string& name, const std::string& sourceNative) {
    std::string entryName = ToLowerPath(name);
    ToSlashPath(entryName);
    if (entryName.empty()) return Fail("an empty entry name for " + sourceNative);
    const auto size = Platform::GetFileSize(sourceNative);
    if (!size) return Fail("cannot read " + sourceNative);
    // Sizes up to 4294967295 bytes pass; one byte more is refused, since the index stores each
    // size in 32 bits.
    if (*size > kMaxU32) return Fail(sourceNative + " is too large for an archive entry");
    const auto [entry, added] =
        m_entries.try_emplace(entryName, Entry{sourceNative, static_cast<std::uint32_t>(*size)});
    // try_emplace keeps the first file under a name and refuses the second, naming both paths.
    // Names are lower-cased first, so "A.png" and "a.png" collide.
    if (!added)
        return Fail(sourceNative + " and " + entry->second.sourceNative +
                    " have the same entry name");
    return true;
}

bool PackedFileWriter::AddFolder(const std::string& resourceFolder, const std::string& topFolder) {
    namespace fs = std::filesystem;
    if (topFolder.empty() || topFolder.find('/') != std::string::npos)
        return Fail("the top folder must be one folder name: " + topFolder);
    const fs::path base(resourceFolder);
    std::error_code error;
    std::vector<fs::path> files;
    // The walk stops at the first listing error; an entry whose type cannot be read is skipped
    // rather than failing the walk.
    for (fs::recursive_directory_iterator it(base / topFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    if (error) return Fail("cannot list " + (base / topFolder).string() + ": " + error.message());
    // Sorting fixes the order of the Add calls, so which of two colliding files gets reported does
    // not depend on the listing order.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The path is taken relative to the resource folder with "/" separators, so
        // <resource>/bg/a.png becomes "bg/a.png", then converted to CP932.
        const auto name = Platform::FromNativePath(file.lexically_relative(base).generic_string());
        if (!name) return Fail(file.string() + " has no CP932 name");
        if (!Add(*name, file.string())) return false;
    }
    return true;
}

bool PackedFileWriter::Write(const std::string& archiveNative) {
    std::vector<unsigned char> index;
    AppendU32(index, static_cast<std::uint32_t>(m_entries.size()));
    // Counts the record count and each record's fixed part plus its name bytes; the length field
    // written before the index is not included.
    std::uint64_t indexLength = Format::kRecordCountSize;
    for (const auto& [name, entry] : m_entries)
        indexLength += Format::kRecordFixedSize + name.size();
    if (indexLength > kMaxU32) return Fail("the index is too large for an archive");

    // Entries follow the index in name order.
    std::uint64_t position = Format::kIndexLengthSize + indexLength;
    for (const auto& [name, entry] : m_entries) {
        AppendU32(index, static_cast<std::uint32_t>(name.size()));
        index.insert(index.end(), name.begin(), name.end());
        AppendU32(index, entry.size);
        // Offsets are absolute from the start of the file, stored low half then high half. With
        // entries of 10 and 5 bytes, the first starts at kIndexLengthSize + indexLength and the
        // second 10 bytes later.
        AppendU32(index, static_cast<std::uint32_t>(position));
        AppendU32(index, static_cast<std::uint32_t>(position >> 32));
        position += entry.size;
    }
    // The whole index, count included, goes through InvertBytes; the length field before it is
    // written as it is.
    InvertBytes(index.data(), index.size());

    // The archive is built under a ".tmp" name, so an existing archive stays whole until the
    // rename.
    const std::string temporary = archiveNative + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Fail("cannot create " + temporary);
    unsigned char length[Format::kIndexLengthSize];
    StoreU32(length, static_cast<std::uint32_t>(indexLength));
    out.write(reinterpret_cast<const char*>(length), sizeof length);
    out.write(reinterpret_cast<const char*>(index.data()),
              static_cast<std::streamsize>(index.size()));
    bool written = WriteEntries(out);
    out.close();
    // Checked after close, so a failure while flushing counts too; a message already set by
    // WriteEntries is kept.
    if (written && !out) written = Fail("cannot write " + temporary);

    std::error_code error;
    if (written) std::filesystem::rename(temporary, archiveNative, error);
    if (error) written = Fail("cannot replace " + archiveNative + ": " + error.message());
    // On any failure the partial temporary file is removed and the target is left as it was.
    if (!written) Platform::DeleteFile(temporary);
    return written;
}

bool PackedFileWriter::WriteEntries(std::ostream& out) {
    // Copies in 1 MiB chunks: a 2.5 MiB file takes chunks of 1, 1 and 0.5 MiB, and an empty file
    // writes nothing.
    constexpr std::size_t kChunk = 1 << 20;
    std::vector<unsigned char> chunk(kChunk);
    // Walks the same map order as Write, so the bytes land at the offsets the index recorded.
    for (const auto& [name, entry] : m_entries) {
        Platform::ReadOnlyFile source;
        // The size went into the index already: a file that changed since is an error.
        if (!source.Open(entry.sourceNative) || source.GetSize() != entry.size)
            return Fail(entry.sourceNative + " changed or vanished while packing");
        for (std::uint64_t done = 0; done < entry.size;) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, entry.size - done));
            if (!source.ReadAt(done, chunk.data(), count))
                return Fail("cannot read " + entry.sourceNative);
            InvertBytes(chunk.data(), count);
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<std::streamsize>(count));
            done += count;
        }
    }
    // The stream state covers every write since the length field, so this one check catches any
    // earlier failure.
    return out ? true : Fail("cannot write the archive");
}

}  // namespace IO
