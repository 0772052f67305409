// Normalising engine paths (CP932) into archive entry names.
//
// Both helpers walk CP932 characters: the second byte of a double-byte character may equal
// an ASCII letter or "\" ("ソ" is 83 5C, "ア" is 83 41) and is never changed.
#pragma once

#include <cstddef>
#include <string>

namespace IO {

// A copy with the ASCII letters A to Z lower-cased; double-byte characters are kept whole.
std::string ToLowerPath(const std::string& path);
// Replaces every "\" separator by "/" in place; returns the number of replacements.
std::size_t ToSlashPath(std::string& path);

}  // namespace IO
