#include "scenario/ElementParser.h"

#include <algorithm>

#include "scenario/Cp932.h"

namespace Scenario {
namespace {

constexpr std::string_view kSpeakerMark = "\x81\x97";  // "＠"
constexpr std::string_view kWideSpace = "\x81\x40";    // "　"

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// \s of the attribute expression in the C locale. None of these bytes is a second byte.
bool IsSpace(char c) { return IsBlank(c) || (c >= '\n' && c <= '\r'); }

std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    return pos;
}

// The line without spaces, tabs and full-width spaces at either end.
std::string_view Trim(std::string_view line) {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool leading = true;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t length = CharLengthAt(line, pos);
        const bool blank = IsBlank(line[pos]) || HasWideCharAt(line, pos, kWideSpace);
        if (leading && blank) begin = pos + length;
        if (!blank) {
            leading = false;
            end = pos + length;
        }
        pos += length;
    }
    return leading ? std::string_view() : line.substr(begin, end - begin);
}

struct AttributeMatch {
    std::string_view name;
    std::string_view value;
    std::size_t end = 0;  // where the next search starts
};

// The tail \s*=\s*"(.+?)" of the attribute expression at `pos`, where the blanks before the
// "=" are already skipped. `lastQuote` settles a missing closing quote without a search.
bool MatchValue(std::string_view text, std::size_t pos, std::size_t lastQuote,
                AttributeMatch& match) {
    if (pos >= text.size() || text[pos] != '=') return false;
    const std::size_t quote = SkipSpaces(text, pos + 1);
    // The value holds at least one character, so its closing quote comes two places on.
    if (quote >= text.size() || text[quote] != '"' || lastQuote == text.npos ||
        lastQuote < quote + 2)
        return false;
    const std::size_t close = text.find('"', quote + 2);
    match.value = text.substr(quote + 1, close - quote - 1);
    match.end = close + 1;
    return true;
}

// The match of \s*(.+?)\s*=\s*"(.+?)" that a backtracking matcher finds searching from
// `from`, in linear time. The name is the shortest run after the leading blanks that the
// tail follows; only when no such run exists does the matcher give back a blank, making the
// name that one blank. When no match starts at `from`, none starts later either: a later
// start can only shorten the runs tried.
bool SearchAttribute(std::string_view text, std::size_t from, std::size_t lastQuote,
                     AttributeMatch& match) {
    const std::size_t nameStart = SkipSpaces(text, from);
    for (std::size_t nameEnd = nameStart + 1; nameEnd < text.size();) {
        const std::size_t equals = SkipSpaces(text, nameEnd);
        if (MatchValue(text, equals, lastQuote, match)) {
            match.name = text.substr(nameStart, nameEnd - nameStart);
            return true;
        }
        nameEnd = equals + 1;  // every end within the blanks leads to the same "="
    }
    if (nameStart == from || !MatchValue(text, nameStart, lastQuote, match)) return false;
    match.name = text.substr(nameStart - 1, 1);
    return true;
}

}  // namespace

void ElementParser::ParseLine(std::string_view line, std::vector<Element>& out) const {
    line = Trim(line);
    bool lettersMade = false;
    for (std::size_t pos = 0; pos < line.size();) {
        std::string_view tagText;
        if (MatchTag(line, pos, tagText)) {
            out.push_back(ParseTag(tagText));
            continue;
        }
        const std::size_t length = CharLengthAt(line, pos);
        if (HasWideCharAt(line, pos, kSpeakerMark)) {
            MakeNameElement(std::string(line.substr(pos + length)), out);
            break;
        }
        MakeLetterElement(line.substr(pos, length), out);
        lettersMade = true;
        pos += length;
    }
    if (lettersMade) MakeLetterElement("\n", out);
}

bool ElementParser::MatchTag(std::string_view line, std::size_t& pos,
                             std::string_view& tagText) const {
    // A scan by hand of <("[^"]+"|[^"])+?> anchored at `pos`: linear, where the expression
    // backtracks. "<", ">" and '"' are never second bytes, so bytes can be compared here.
    if (pos >= line.size() || line[pos] != '<') return false;
    const std::size_t start = pos + 1;
    const std::string_view reach = line.substr(0, std::min(line.size(), start + kMaxTagLength + 1));
    // Most "<" that start no tag have no ">" within reach: a fast search settles them.
    if (reach.find('>', start + 1) == std::string_view::npos) return false;
    for (std::size_t at = start; at < reach.size();) {
        if (reach[at] == '>' && at > start) {
            tagText = line.substr(start, at - start);
            pos = at + 1;
            return true;
        }
        if (reach[at] != '"') {
            ++at;
            continue;
        }
        const std::size_t close = reach.find('"', at + 1);
        if (close == std::string_view::npos || close == at + 1) return false;
        at = close + 1;
    }
    return false;
}

Element ElementParser::ParseTag(std::string_view tagText) const {
    std::size_t wordStart = 0;
    while (wordStart < tagText.size() && IsBlank(tagText[wordStart])) ++wordStart;
    std::size_t wordEnd = wordStart;
    while (wordEnd < tagText.size() && !IsBlank(tagText[wordEnd])) ++wordEnd;
    Element element(std::string(tagText.substr(wordStart, wordEnd - wordStart)));

    const std::string_view rest = tagText.substr(wordEnd);
    const std::size_t lastQuote = rest.rfind('"');
    AttributeMatch match;
    for (std::size_t pos = 0; SearchAttribute(rest, pos, lastQuote, match); pos = match.end)
        element.SetAttribute(std::string(match.name), std::string(match.value));
    return element;
}

void ElementParser::MakeNameElement(std::string text, std::vector<Element>& out) const {
    out.emplace_back("name").attributes.emplace_back("value", std::move(text));
}

void ElementParser::MakeLetterElement(std::string_view text, std::vector<Element>& out) const {
    out.emplace_back("letter").attributes.emplace_back("value", text);
}

}  // namespace Scenario
