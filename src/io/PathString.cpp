/*
 * Two byte walks over CP932 paths that step past each lead byte's trail byte, so only single-byte
 * characters are lower-cased or have "\" turned into "/".
 */
#include "io/PathString.h"

#include "platform/text.h"

namespace IO {

std::string ToLowerPath(const std::string& path) {
    std::string lower = path;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const auto byte = static_cast<unsigned char>(lower[i]);
        if (Platform::IsCp932LeadByte(byte))
            ++i;  // the trail byte stays as it is
        else if (byte >= 'A' && byte <= 'Z')
            lower[i] = static_cast<char>(byte - 'A' + 'a');
    }
    return lower;
}

// After ToLowerPath, "BG\A.PNG" is "bg\a.png"; this turns it into "bg/a.png" and returns 1.
std::size_t ToSlashPath(std::string& path) {
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (Platform::IsCp932LeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
        } else if (path[i] == '\\') {
            path[i] = '/';
            ++replaced;
        }
    }
    return replaced;
}

}  // namespace IO
