#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Files, EnginePathsResolveLetterCaseFolderByFolder) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tessel-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Resource" / "Texture");
    std::ofstream(root / "Resource" / "Texture" / "Bg.png") << "x";
    // "背景" in UTF-8 on disk, asked for in CP932.
    std::filesystem::create_directories(root / "Resource" / "\xe8\x83\x8c\xe6\x99\xaf");

    const std::string base = *Platform::FromNativePath(root.string());
    EXPECT_EQ(*Platform::ToNativePath(base + "\\resource\\TEXTURE\\bg.PNG"),
              (root / "Resource" / "Texture" / "Bg.png").string());
    EXPECT_EQ(*Platform::ToNativePath(base + "\\Resource\\\x94\x77\x8c\x69"),
              (root / "Resource" / "\xe8\x83\x8c\xe6\x99\xaf").string());
    // A missing tail is kept as asked, so that the open fails on the name it was given.
    EXPECT_EQ(*Platform::ToNativePath(base + "\\resource\\Missing\\a.png"),
              (root / "Resource" / "Missing" / "a.png").string());

    std::filesystem::remove_all(root);
}

TEST(Files, InvalidCp932IsRefused) {
    EXPECT_FALSE(Platform::ToNativePath("\\tmp\\\x81").has_value());
}

}  // namespace
