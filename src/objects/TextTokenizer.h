// Cuts a text into inline tags and characters, and reads the attributes of a tag. Tags and
// characters are CP932: a two-byte character is always one token.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Objects {

class TextTokenizer {
public:
    using Attributes = std::map<std::string, std::string>;

    // Appends to `tokens` the inner text of each tag (brackets removed) and each other
    // character, in order.
    static void Tokenize(const std::string& text, std::vector<std::string>& tokens);
    // A tag at `position`: "<", then up to the first ">" outside double quotes, each quoted
    // run holding at least one character. On success `token` is the text between the
    // brackets and `position` moves past the tag.
    static bool MatchTag(const std::string& text, std::size_t& position, std::string& token);
    // Inserts every name="value" of the text (what follows a tag's name); blanks around the
    // name and the "=" are dropped, and a name already present keeps its first value.
    static void ParseAttributes(Attributes& attributes, const std::string& tagText);
};

}  // namespace Objects
