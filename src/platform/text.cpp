#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

// Converts a whole buffer with iconv; "CP932" (never "SHIFT_JIS", which lacks the NEC and
// IBM rows and maps 0x5C to a yen sign).
std::optional<std::string> Convert(const char* to, const char* from, const char* data,
                                   std::size_t size) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string out;
    std::vector<char> chunk(4 * size + 16);
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    bool ok = true;
    while (inLeft > 0) {
        char* dst = chunk.data();
        std::size_t dstLeft = chunk.size();
        const std::size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(chunk.data(), chunk.size() - dstLeft);
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;  // EILSEQ or EINVAL: bytes that have no mapping, or a cut character
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
    return Convert("UTF-8", "CP932", cp932.data(), cp932.size());
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8.data(), utf8.size());
}

std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932) {
    const auto bytes = Convert("UTF-16LE", "CP932", cp932.data(), cp932.size());
    if (!bytes) return std::nullopt;
    std::u16string out(bytes->size() / 2, u'\0');
    std::memcpy(out.data(), bytes->data(), out.size() * 2);
    return out;
}

std::optional<std::string> Utf16ToCp932(std::u16string_view utf16) {
    return Convert("CP932", "UTF-16LE", reinterpret_cast<const char*>(utf16.data()),
                   utf16.size() * 2);
}

}  // namespace Platform
