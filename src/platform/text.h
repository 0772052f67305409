// Text encodings at the platform boundary.
//
// The engine keeps its strings in CP932 (the Japanese Windows code page, a superset of
// Shift-JIS with the NEC and IBM rows). The file system, SDL, FreeType and fontconfig speak
// UTF-8; the databases speak UTF-16. These conversions work on whole strings of any length
// and are safe to call from any thread.
//
// A conversion that meets bytes it cannot map returns std::nullopt: callers decide whether
// that means "empty" or a logged error. The Replacing forms instead put one "?" (or the given
// CP932 replacement) in place of each character (or malformed sequence) that has no CP932
// form, as the Windows conversion does with its default character, and tell through
// `replaced` whether any did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
std::optional<std::u16string> Cp932ToUtf16(std::string_view cp932);
std::optional<std::string> Utf16ToCp932(std::u16string_view utf16);
std::optional<std::u32string> Utf8ToUtf32(std::string_view utf8);
std::string Utf8ToCp932Replacing(std::string_view utf8, bool* replaced = nullptr,
                                 std::string_view replacement = "?");
std::string Utf16ToCp932Replacing(std::u16string_view utf16, bool* replaced = nullptr);

// "・": what stands for a character that cannot be kept where it was typed (one that CP932
// cannot hold, or one a player's name may not hold).
inline constexpr std::string_view kCp932MiddleDot = "\x81\x45";

// True when `byte` starts a two-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace Platform
