// Content the benchmarks lay out in a scratch game tree: compiled object and layout files,
// and opaque noise pictures that do not compress away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tools/objc/ObjectCompiler.h"
#include "platform/image.h"

namespace Bench {

// Compiles an object or layout description into `file`; false when it does not compile.
inline bool WriteObject(const std::filesystem::path& file, const std::string& description) {
    std::string error;
    const auto bytes = Objc::Compiler().Compile(description, error);
    if (!bytes) return false;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return true;
}

inline bool Picture(const std::filesystem::path& file, int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    std::filesystem::create_directories(file.parent_path());
    return Platform::SavePng(file.string(), pixels.data(), width, height, width * 4);
}

}  // namespace Bench
