#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"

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

TEST(Files, ASystemFolderKeepsItsOwnBytesAndOnlyTheEnginePartIsConverted) {
    // "café" has no CP932 form; "背景" below it is asked for in CP932.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tessel-files-" + std::to_string(getpid())) / "caf\xc3\xa9";
    std::filesystem::create_directories(root / "Resource" / "\xe8\x83\x8c\xe6\x99\xaf");
    std::ofstream(root / "pf.dat") << "x";

    const std::string folder = root.string() + "/";
    EXPECT_EQ(*Platform::ToNativePath(folder + "resource\\\x94\x77\x8c\x69\\a.png"),
              (root / "Resource" / "\xe8\x83\x8c\xe6\x99\xaf" / "a.png").string());
    EXPECT_EQ(*Platform::ToNativePath(folder + "PF.dat"), (root / "pf.dat").string());
    // "ソ" ends in 0x5C, which is still part of the engine name.
    EXPECT_EQ(*Platform::ToNativePath(folder + "\x83\x5c\\b"), folder + "\xe3\x82\xbd/b");
    EXPECT_FALSE(Platform::ToNativePath(folder + "Resource\\\x81").has_value());

    std::filesystem::remove_all(root.parent_path());
}

TEST(Files, InvalidCp932AndRelativePathsAreRefused) {
    EXPECT_FALSE(Platform::ToNativePath("\\tmp\\\x81").has_value());
    // A folder the system could not give leaves a relative path: never the current folder.
    EXPECT_FALSE(Platform::ToNativePath("savedata.tsed").has_value());
    EXPECT_FALSE(Platform::ToNativePath("").has_value());
}

}  // namespace
