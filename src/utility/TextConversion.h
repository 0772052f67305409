// Conversions between engine strings and the encodings at the database and file boundaries,
// plus the small string helpers that settings, game data and screens share.
//
// Engine strings are CP932 bytes; UTF-16 text comes from and goes to the databases, UTF-8
// paths go to the file system. Every function here is stateless and safe on any thread.
// Searches and splits walk CP932 characters, so a trail byte that happens to equal an ASCII
// byte (the second byte of "ソ" is '\') never matches on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Utility {

// `text` up to its first NUL in CP932; empty when some character has no CP932 form.
std::string WideToString(std::u16string_view text);
// `text` up to its first NUL in UTF-16; empty when the bytes are not valid CP932.
std::u16string StringToWide(std::string_view text);
// UTF-8 text (a literal of this source tree) in CP932; empty when it has no CP932 form.
std::string Utf8ToString(std::string_view utf8);
// The whole CP932 path in UTF-8, however long; empty when the bytes are not valid CP932.
std::string ToUtf8(const std::string& path);

// Byte index of the first occurrence of `word` that starts on a character boundary, or npos.
std::size_t FindText(std::string_view text, std::string_view word);
// `text` without ASCII white space at either end.
std::string_view TrimSpace(std::string_view text);
// Appends to `out` every maximal run of characters not in `delimiters`, trimmed; a run that
// trims to nothing is still appended, but delimiters in a row give no empty item.
void SplitString(std::vector<std::string>& out, const std::string& text,
                 const std::string& delimiters);

// `base` followed by `n` as "%02d": the font keys join a face name and a two-digit size.
std::string AppendTwoDigits(const std::string& base, int n);
// `name` followed by `n` in decimal, for numbered part and variable names.
std::string FormatNameNumber(const std::string& name, int n);
// The number after `prefix` in a name written as prefix + "%d" (or "%02d"); -1 when the name
// does not start with the prefix or something other than the number follows it.
int ReadNameNumber(const std::string& name, const std::string& prefix);
// The shortest non-empty start of `name` followed by a digit ("word12" gives "word"), or
// empty when there is none.
std::string GetNamePrefix(const std::string& name);
// The system-wide flag of a photograph: `name` with "S" after the first photo word, or empty
// when the name holds no photo word.
std::string ToSystemPhotoName(const std::string& name);

bool IsFontInstalled(const std::string& face);

}  // namespace Utility
