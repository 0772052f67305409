#include "objects/TextTokenizer.h"

#include <string_view>

#include "scenario/Cp932.h"
#include "scenario/ElementParser.h"

namespace Objects {

void TextTokenizer::Tokenize(const std::string& text, std::vector<std::string>& tokens) {
    for (std::size_t position = 0; position < text.size();) {
        std::string token;
        if (!MatchTag(text, position, token)) {
            const std::size_t length = Scenario::CharLengthAt(text, position);
            token = text.substr(position, length);
            position += length;
        }
        tokens.push_back(std::move(token));
    }
}

bool TextTokenizer::MatchTag(const std::string& text, std::size_t& position, std::string& token) {
    std::string_view tagText;
    if (!Scenario::ElementParser().MatchTag(text, position, tagText)) return false;
    token = tagText;
    return true;
}

void TextTokenizer::ParseAttributes(Attributes& attributes, const std::string& tagText) {
    // The script's tag reader takes a leading word as the tag's name and reads the
    // attributes from the rest: give it a name, and keep a blank before the attributes so
    // that none of them is taken for part of the name.
    const bool blankFirst = !tagText.empty() && (tagText[0] == ' ' || tagText[0] == '\t');
    const Scenario::Element element =
        Scenario::ElementParser().ParseTag((blankFirst ? "_" : "_ ") + tagText);
    for (const auto& [name, value] : element.attributes) attributes.emplace(name, value);
}

}  // namespace Objects
