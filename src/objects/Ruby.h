// A reading (furigana) set above a run of base letters of a decorative text. The base letters
// are collected while the run is open; closing it adds them to the text and lays the reading
// out centred above them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/Text.h"

namespace Objects {

class Ruby {
public:
    Ruby() = default;
    virtual ~Ruby() = default;
    Ruby(const Ruby&) = delete;
    Ruby& operator=(const Ruby&) = delete;

    // Appends the characters of `reading` (CP932, two-byte characters whole).
    void SetReading(const std::string& reading);

    std::int32_t m_start = 0;  // index in the base text of the first letter under the ruby
    Text m_readingText;        // placed in the coordinates of the base text's parent
    std::vector<std::string> m_readingLetters;
    std::vector<std::string> m_baseLetters;
    std::int32_t m_shown = 0;  // 1 once the reading is laid out
    std::string m_readingFont = "\x83\x81\x83\x43\x83\x8a\x83\x49";  // "メイリオ"; then its key
};

}  // namespace Objects
