// Scratch folders for the io tests: files written by the test, packed with the engine's own
// writer, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "io/PackedFileWriter.h"
#include "platform/files.h"

namespace IoTest {

class TempFolder {
public:
    TempFolder() {
        static int serial = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("tessel-io-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes `bytes` at a UTF-8 path below the folder, creating the folders on the way.
    std::filesystem::path Write(const std::string& relative, std::string_view bytes) const {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    // The folder as the file manager gives a system folder: its own bytes, ending in "/".
    std::string EnginePath() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

// Packs <folder>/<top> into <folder>/<archiveName> with the engine's writer.
inline void Pack(const TempFolder& folder, const std::string& top, const std::string& archiveName) {
    IO::PackedFileWriter writer;
    ASSERT_TRUE(writer.AddFolder(folder.Path().string(), top)) << writer.GetError();
    ASSERT_TRUE(writer.Write((folder.Path() / archiveName).string())) << writer.GetError();
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace IoTest
