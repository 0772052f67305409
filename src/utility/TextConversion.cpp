#include "utility/TextConversion.h"

#include <boost/regex.hpp>
#include <cstdio>

#include "platform/fonts.h"
#include "platform/text.h"

namespace Utility {
namespace {

// "フォト" in CP932; source files are UTF-8, engine strings are not.
constexpr std::string_view kPhotoWord = "\x83\x74\x83\x48\x83\x67";

// Bytes taken by the CP932 character at `pos`. A lead byte at the very end stands alone.
std::size_t CharLength(std::string_view text, std::size_t pos) {
    const bool lead = Platform::IsCp932LeadByte(static_cast<unsigned char>(text[pos]));
    return lead && pos + 1 < text.size() ? 2 : 1;
}

// The converters' outputs, like the zero-terminated buffers the callers once received, end at
// the first NUL.
template <typename String>
String UpToNul(String text) {
    const auto end = text.find(typename String::value_type{});
    if (end != String::npos) text.resize(end);
    return text;
}

}  // namespace

std::string WideToString(std::u16string_view text) {
    return UpToNul(Platform::Utf16ToCp932(text).value_or(std::string()));
}

std::u16string StringToWide(std::string_view text) {
    return UpToNul(Platform::Cp932ToUtf16(text).value_or(std::u16string()));
}

std::string Utf8ToString(std::string_view utf8) {
    return Platform::Utf8ToCp932(utf8).value_or(std::string());
}

std::string ToUtf8(const std::string& path) {
    return Platform::Cp932ToUtf8(path).value_or(std::string());
}

std::size_t FindText(std::string_view text, std::string_view word) {
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (text.substr(pos).starts_with(word)) return pos;
    }
    return word.empty() ? 0 : std::string_view::npos;
}

std::string_view TrimSpace(std::string_view text) {
    // Only ASCII: CP932 trail bytes start at 0x40, so no byte of a double-byte character is
    // taken for white space. The ideographic space is kept, as it is part of the text.
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

void SplitString(std::vector<std::string>& out, const std::string& text,
                 const std::string& delimiters) {
    const std::string_view whole = text;
    const std::string_view delimiterSet = delimiters;
    // Whole characters are compared, so double-byte delimiters work too.
    const auto isDelimiter = [&](std::size_t pos) {
        const std::string_view c = whole.substr(pos, CharLength(whole, pos));
        for (std::size_t d = 0; d < delimiterSet.size(); d += CharLength(delimiterSet, d)) {
            if (delimiterSet.substr(d, CharLength(delimiterSet, d)) == c) return true;
        }
        return false;
    };

    std::size_t pos = 0;
    while (true) {
        while (pos < whole.size() && isDelimiter(pos)) pos += CharLength(whole, pos);
        if (pos == whole.size()) return;
        const std::size_t start = pos;
        while (pos < whole.size() && !isDelimiter(pos)) pos += CharLength(whole, pos);
        out.emplace_back(TrimSpace(whole.substr(start, pos - start)));
    }
}

std::string AppendTwoDigits(const std::string& base, int n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", n);
    return base + digits;
}

std::string FormatNameNumber(const std::string& name, int n) { return name + std::to_string(n); }

int ReadNameNumber(const std::string& name, const std::string& prefix) {
    if (!name.starts_with(prefix)) return -1;
    int n = -1;
    char rest = 0;
    return std::sscanf(name.c_str() + prefix.size(), "%d%c", &n, &rest) == 1 ? n : -1;
}

std::string GetNamePrefix(const std::string& name) {
    // Byte-wise matching is safe on CP932: no trail byte lies in the digit range.
    static const boost::regex kPrefix("(.+?)[0-9]+");
    boost::smatch match;
    if (!boost::regex_search(name, match, kPrefix)) return {};
    return match[1].str();
}

std::string ToSystemPhotoName(const std::string& name) {
    const std::size_t pos = FindText(name, kPhotoWord);
    if (pos == std::string_view::npos) return {};
    std::string system = name;
    system.insert(pos + kPhotoWord.size(), "S");
    return system;
}

bool IsFontInstalled(const std::string& face) { return Platform::IsFaceInstalled(face); }

}  // namespace Utility
