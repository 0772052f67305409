/*
 * Scans a name byte by byte, splitting it into components at "\" or "/", and rejects a leading
 * separator, any ":" and any component that is exactly "..".
 */
#include "io/ResourceName.h"

#include <string_view>

#include "platform/text.h"

namespace IO {

bool IsNameInsideFolder(const std::string& name) {
    const std::string_view text = name;
    if (!text.empty() && (text[0] == '\\' || text[0] == '/')) return false;
    std::size_t componentStart = 0;
    // Runs one step past the end so that the last component is checked too: "bg/.." fails, while
    // "a..b" passes.
    for (std::size_t pos = 0; pos <= text.size();) {
        const bool end = pos == text.size();
        const unsigned char byte = end ? 0 : static_cast<unsigned char>(text[pos]);
        if (!end && byte == ':') return false;
        if (end || byte == '\\' || byte == '/') {
            if (text.substr(componentStart, pos - componentStart) == "..") return false;
            componentStart = pos + 1;
            ++pos;
            continue;
        }
        pos += Platform::IsCp932LeadByte(byte) && pos + 1 < text.size() ? 2 : 1;
    }
    return true;
}

}  // namespace IO
