// The layout of a packed archive (".pkd"), shared by the engine's reader and the packer.
//
//   0      4  index length L, plain
//   4      L  the index, every byte inverted:  u32 record count N, then N records of
//               u32 name length n | n name bytes | u32 entry size | u32 position low | u32 high
//   ...       each entry's bytes, inverted, at the absolute position its record gives
//
// Every integer is unsigned 32-bit little-endian (io/LittleEndian.h). Entry names are CP932,
// lower-case, with "/" between folders, and begin with the archive key (the archive's lower-cased
// file name without ".pkd").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/LittleEndian.h"

namespace IO::PackedFileFormat {

inline constexpr std::string_view kExtension = ".pkd";
inline constexpr std::size_t kIndexLengthSize = 4;
inline constexpr std::size_t kRecordCountSize = 4;
// A record without its name: name length, entry size, position low, position high.
inline constexpr std::size_t kRecordFixedSize = 16;

}  // namespace IO::PackedFileFormat
