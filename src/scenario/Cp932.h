// Character steps through CP932 script text. A second byte may equal "\", "[", "]" or "|",
// so every scan that looks for those bytes walks whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace Scenario {

// Bytes of the character at `pos`: two after a lead byte, unless the text ends first.
inline std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
    return Platform::IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()
               ? 2
               : 1;
}

// Whether `text` holds `word` at `pos` (callers pass a character boundary).
inline bool HasWordAt(std::string_view text, std::size_t pos, std::string_view word) {
    return text.substr(pos, word.size()) == word;
}

// Whether the two-byte character `wide` is at `pos` (a character boundary); two byte
// comparisons, for the per-character paths.
inline bool HasWideCharAt(std::string_view text, std::size_t pos, std::string_view wide) {
    return pos + 1 < text.size() && text[pos] == wide[0] && text[pos + 1] == wide[1];
}

// Every occurrence of `word` that starts on a character boundary, replaced by `value` in one
// pass from the left: inserted values are not searched again. Whether there was any.
inline bool ReplaceWord(std::string& text, std::string_view word, std::string_view value) {
    if (word.empty()) return false;
    std::string result;
    bool replaced = false;
    for (std::size_t pos = 0; pos < text.size();) {
        if (HasWordAt(text, pos, word)) {
            result += value;
            pos += word.size();
            replaced = true;
            continue;
        }
        const std::size_t length = CharLengthAt(text, pos);
        result.append(text, pos, length);
        pos += length;
    }
    if (replaced) text = std::move(result);
    return replaced;
}

}  // namespace Scenario
