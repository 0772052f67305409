// Archive entry reads against plain reads of the same bytes from loose files, both from the
// page cache: the archive adds a name look-up, one allocation and the inversion, and should
// stay within twice the time of the plain read.
//
//   bench_archive [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "io/PackedFileManager.h"
#include "io/PackedFileWriter.h"
#include "platform/file_io.h"
#include "platform/files.h"

namespace {

// Each size has 16 files, and reads rotate through them so consecutive iterations do not repeat an
// entry.
constexpr int kFilesPerSize = 16;

// A resource folder with loose files of a few sizes and the archive packed from them.
class ArchiveFixture {
public:
    // The process id in the folder name keeps concurrent runs out of each other's folders.
    ArchiveFixture()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("tessel-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
        // Sizes of 4 KiB, 64 KiB, 1 MiB and 8 MiB, each written into its own subfolder.
        for (const std::int64_t size : {4 << 10, 64 << 10, 1 << 20, 8 << 20}) {
            std::string bytes(static_cast<std::size_t>(size), '\0');
            // i * 131 wraps to a byte, so the content varies: i = 2 gives 262, stored as 6.
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131);
            for (int n = 0; n < kFilesPerSize; ++n) {
                const std::string name = Name(size, n);
                std::filesystem::create_directories((m_folder / name).parent_path());
                std::ofstream(m_folder / name, std::ios::binary).write(bytes.data(), size);
            }
        }
        // Packs the Texture subtree into texture.pkd in the same folder, so both benchmarks read
        // the same bytes. A failure throws with the writer's message.
        IO::PackedFileWriter writer;
        if (!writer.AddFolder(m_folder.string(), "Texture") ||
            !writer.Write((m_folder / "texture.pkd").string()))
            throw std::runtime_error(writer.GetError());
        // The manager gets the folder in the engine's path form, with a trailing backslash.
        m_manager.Open(*Platform::FromNativePath(m_folder.string()) + "\\");
    }
    // Removes the loose files and the archive together.
    ~ArchiveFixture() { std::filesystem::remove_all(m_folder); }

    static std::string Name(std::int64_t size, int n) {
        return "Texture/" + std::to_string(size) + "/file" + std::to_string(n) + ".bin";
    }
    std::string Native(std::int64_t size, int n) const {
        return (m_folder / Name(size, n)).string();
    }
    const IO::PackedFileManager& Manager() const { return m_manager; }

private:
    std::filesystem::path m_folder;
    IO::PackedFileManager m_manager;
};

// A function-local static, built on the first call, shared by both benchmarks and destroyed at
// program exit.
ArchiveFixture& Fixture() {
    static ArchiveFixture fixture;
    return fixture;
}

void BM_ArchiveEntryRead(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    std::vector<std::string> paths;
    for (int n = 0; n < kFilesPerSize; ++n) {
        std::string path = ArchiveFixture::Name(size, n);
        // Entry names are looked up with backslashes, e.g. Texture\4096\file0.bin.
        for (char& c : path)
            if (c == '/') c = '\\';
        paths.push_back(std::move(path));
    }
    int n = 0;
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> buffer;
        std::size_t length = 0;
        // n++ % 16 cycles through the files, so iteration 17 reads file0 again.
        if (!Fixture().Manager().ReadFile(paths[n++ % kFilesPerSize], buffer, length))
            state.SkipWithError("entry not found");
        // Keeps the read from being removed as dead code.
        benchmark::DoNotOptimize(buffer.get());
    }
    // Counts the requested size per iteration for the throughput column: 1000 reads of 64 KiB
    // report 65,536,000 bytes.
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_PlainFileRead(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    std::vector<std::string> paths;
    // Native paths to the same loose files that were packed.
    for (int n = 0; n < kFilesPerSize; ++n) paths.push_back(Fixture().Native(size, n));
    int n = 0;
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> buffer;
        std::size_t length = 0;
        if (!Platform::ReadWholeFile(paths[n++ % kFilesPerSize], buffer, length))
            state.SkipWithError("file not found");
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// One run per size, matching the sizes the fixture wrote.
BENCHMARK(BM_ArchiveEntryRead)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20);
BENCHMARK(BM_PlainFileRead)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20);

}  // namespace

BENCHMARK_MAIN();
