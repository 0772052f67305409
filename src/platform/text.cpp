#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

// Bytes of the character at the start of `text` (at least one, at most its size), for the
// replacing conversions: how much to skip after a character that has no CP932 form.
using CharacterLength = std::size_t (*)(const unsigned char* text, std::size_t size);

// A malformed or cut UTF-8 sequence ends at its first byte that does not continue it.
std::size_t Utf8CharacterLength(const unsigned char* text, std::size_t size) {
    const unsigned char lead = text[0];
    const std::size_t expected = lead < 0xC2   ? 1
                                 : lead < 0xE0 ? 2
                                 : lead < 0xF0 ? 3
                                 : lead < 0xF5 ? 4
                                               : 1;
    std::size_t length = 1;
    while (length < expected && length < size && (text[length] & 0xC0) == 0x80) ++length;
    return length;
}

// A surrogate pair is one character; a lone surrogate or an odd last byte is one of its own.
std::size_t Utf16LeCharacterLength(const unsigned char* text, std::size_t size) {
    if (size < 2) return size;
    const bool high = (text[1] & 0xFC) == 0xD8;
    return high && size >= 4 && (text[3] & 0xFC) == 0xDC ? 4 : 2;
}

// Converts a whole buffer with iconv; "CP932" (never "SHIFT_JIS", which lacks the NEC and
// IBM rows and maps 0x5C to a yen sign). Without `skip`, bytes that have no mapping (or a
// cut character) fail the whole conversion; with it, each such character becomes
// `replacement`.
std::optional<std::string> Convert(const char* to, const char* from, const char* data,
                                   std::size_t size, CharacterLength skip = nullptr,
                                   bool* replaced = nullptr, std::string_view replacement = "?") {
    if (replaced) *replaced = false;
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
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL: bytes that have no mapping, or a cut character.
        if (!skip) {
            ok = false;
            break;
        }
        const std::size_t length = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
        in += length;
        inLeft -= length;
        out += replacement;
        if (replaced) *replaced = true;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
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

std::optional<std::u32string> Utf8ToUtf32(std::string_view utf8) {
    const auto bytes = Convert("UTF-32LE", "UTF-8", utf8.data(), utf8.size());
    if (!bytes) return std::nullopt;
    std::u32string out(bytes->size() / 4, U'\0');
    std::memcpy(out.data(), bytes->data(), out.size() * 4);
    return out;
}

std::string Utf8ToCp932Replacing(std::string_view utf8, bool* replaced,
                                 std::string_view replacement) {
    return Convert("CP932", "UTF-8", utf8.data(), utf8.size(), Utf8CharacterLength, replaced,
                   replacement)
        .value_or(std::string());
}

std::string Utf16ToCp932Replacing(std::u16string_view utf16, bool* replaced) {
    return Convert("CP932", "UTF-16LE", reinterpret_cast<const char*>(utf16.data()),
                   utf16.size() * 2, Utf16LeCharacterLength, replaced)
        .value_or(std::string());
}

}  // namespace Platform
