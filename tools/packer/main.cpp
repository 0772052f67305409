// tessel_pack: packed archives (.pkd) for the resource folder.
//
//   tessel_pack pack <resource-folder> <top-folder-name> <out.pkd>
//       packs every file under <resource-folder>/<top-folder-name>; entries are named by
//       their path below the resource folder, lower-cased, with "/" between folders
//   tessel_pack list <file.pkd>
//   tessel_pack extract <file.pkd> <out-dir>
//
// File names are UTF-8 on disk and CP932 inside the archive.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/PackedFile.h"
#include "io/PackedFileFormat.h"
#include "io/PackedFileWriter.h"
#include "io/PathString.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

// Bad arguments exit with 2, kept apart from the 1 that every other failure in this tool returns.
int Usage() {
    std::fprintf(stderr,
                 "usage: tessel_pack pack <resource-folder> <top-folder-name> <out.pkd>\n"
                 "       tessel_pack list <file.pkd>\n"
                 "       tessel_pack extract <file.pkd> <out-dir>\n");
    return 2;
}

// A UTF-8 name as the engine lower-cases it, in CP932.
std::optional<std::string> LowerCp932(const std::string& utf8) {
    // Converts first and lower-cases the CP932 bytes second; a name with no CP932 form yields
    // nullopt.
    const auto cp932 = Platform::Utf8ToCp932(utf8);
    if (!cp932) return std::nullopt;
    return IO::ToLowerPath(*cp932);
}

// AddFolder must succeed before Write runs; the first failure is reported through the writer's
// error text and returns 1, and nothing below runs.
int Pack(const std::string& resourceFolder, const std::string& topFolder,
         const std::string& archive) {
    IO::PackedFileWriter writer;
    if (!writer.AddFolder(resourceFolder, topFolder) || !writer.Write(archive)) {
        std::fprintf(stderr, "tessel_pack: %s\n", writer.GetError().c_str());
        return 1;
    }
    // The engine finds entries under the archive's own file name.
    const auto key = LowerCp932(fs::path(archive).stem().string());
    // The warning fires when the extension, compared lower-cased, differs from kExtension, when
    // the stem has no CP932 form, or when the lower-cased stem differs from the lower-cased top
    // folder. For example, top folder "Data" with archive "out/DATA.bin" matches on the stem but
    // warns on the extension. The archive is written either way and the result stays 0.
    const auto prefix = LowerCp932(topFolder);
    if (IO::ToLowerPath(fs::path(archive).extension().string()) !=
            IO::PackedFileFormat::kExtension ||
        !key || key != prefix)
        std::fprintf(stderr,
                     "tessel_pack: warning: the engine finds these entries only in an "
                     "archive named %s%s\n",
                     topFolder.c_str(), IO::PackedFileFormat::kExtension.data());
    std::printf("%zu entries packed into %s\n", writer.GetEntryCount(), archive.c_str());
    return 0;
}

// An unopenable file and a malformed one get the same message.
bool OpenArchive(IO::PackedFile& file, const std::string& archive) {
    if (file.Open(archive)) return true;
    std::fprintf(stderr, "tessel_pack: %s cannot be opened or is malformed\n", archive.c_str());
    return false;
}

int List(const std::string& archive) {
    IO::PackedFile file;
    if (!OpenArchive(file, archive)) return 1;
    // Sizes are padded to 10 columns and positions to 12, in the index's iteration order. A name
    // with no UTF-8 form is printed as a placeholder, so listing continues.
    for (const auto& [name, element] : file.GetIndex()) {
        const auto utf8 = Platform::Cp932ToUtf8(name);
        std::printf("%10u %12llu  %s\n", element.m_size,
                    static_cast<unsigned long long>(element.GetPosition()),
                    utf8 ? utf8->c_str() : "(name not CP932)");
    }
    return 0;
}

// A relative path made only of plain names: an archive cannot write outside the target.
bool IsSafeRelativePath(const fs::path& path) {
    // Rejects empty and absolute paths, and any element that is empty, "." or "..". For example,
    // "a/../b" fails on its second element.
    if (path.empty() || path.is_absolute()) return false;
    for (const fs::path& part : path)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

int Extract(const std::string& archive, const std::string& outFolder) {
    IO::PackedFile file;
    if (!OpenArchive(file, archive)) return 1;
    int failures = 0;
    for (const auto& [name, element] : file.GetIndex()) {
        const auto utf8 = Platform::Cp932ToUtf8(name);
        // A skipped name counts as a failure, but extraction goes on with the remaining entries.
        if (!utf8 || !IsSafeRelativePath(*utf8) || utf8->ends_with('/')) {
            std::fprintf(stderr, "tessel_pack: unsafe or invalid entry name skipped\n");
            ++failures;
            continue;
        }
        const fs::path target = fs::path(outFolder) / *utf8;
        std::unique_ptr<unsigned char[]> data;
        std::size_t length = 0;
        std::error_code error;
        // Folder-creation errors are captured in error and not checked; if the folder is missing,
        // the stream fails and the entry is counted as failed.
        bool extracted = file.Read(name, data, length);
        if (extracted) {
            fs::create_directories(target.parent_path(), error);
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.get()),
                      static_cast<std::streamsize>(length));
            // Closing before the check makes a failed final flush count as an extraction failure.
            out.close();
            extracted = static_cast<bool>(out);
        }
        if (!extracted) {
            std::fprintf(stderr, "tessel_pack: cannot extract %s\n", utf8->c_str());
            ++failures;
        }
    }
    // The total counts every index entry, skipped ones included, and any failure makes the exit
    // code 1.
    std::printf("%zu entries, %d failed\n", file.GetIndex().size(), failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Each command needs its exact argument count; any other count falls through to Usage.
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "pack" && argc == 5) return Pack(argv[2], argv[3], argv[4]);
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    return Usage();
}
