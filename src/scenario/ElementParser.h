// Turns one script line into elements: a tag becomes an element named by its first word
// with the tag's attributes, "＠" starts a speaker element holding the rest of the line, and
// every other character becomes a "letter"; a line that made letters ends with the letter
// "\n". The parser has no state and is used on the read-ahead thread as well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/Element.h"

namespace Scenario {

class ElementParser {
public:
    // Longest tag text read as a tag; a longer one is shown as letters. It keeps the scan
    // from each "<" of a long line short.
    static constexpr std::size_t kMaxTagLength = 2048;

    // Appends the elements of one line in line order; the caller sets their line numbers.
    void ParseLine(std::string_view line, std::vector<Element>& out) const;
    // Whether a tag starts at `pos`: "<", then at least one character up to the first ">"
    // outside double quotes, every quoted run holding at least one character. On success
    // `pos` moves past the tag and `tagText` is the text between "<" and ">".
    bool MatchTag(std::string_view line, std::size_t& pos, std::string_view& tagText) const;
    // The element named by the first word of the tag text, with an attribute for every match
    // of \s*(.+?)\s*=\s*"(.+?)" in the rest, left to right; the first of a name stays.
    Element ParseTag(std::string_view tagText) const;
    // Append a "name" or "letter" element with the attribute "value" to `out`.
    void MakeNameElement(std::string text, std::vector<Element>& out) const;
    void MakeLetterElement(std::string_view text, std::vector<Element>& out) const;
};

}  // namespace Scenario
