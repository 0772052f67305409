#include "scenario/Element.h"

#include <algorithm>

#include "scenario/Cp932.h"

namespace Scenario {
namespace {

// Position of the first character at or after `from` that is `word` (ASCII), or npos.
std::size_t FindFrom(std::string_view text, std::size_t from, std::string_view word) {
    for (std::size_t pos = from; pos < text.size(); pos += CharLengthAt(text, pos))
        if (HasWordAt(text, pos, word)) return pos;
    return std::string_view::npos;
}

}  // namespace

std::string Element::GetAttribute(const std::string& attributeName) const {
    const auto found = Find(attributeName);
    return found != attributes.end() && found->first == attributeName ? found->second
                                                                      : std::string();
}

void Element::SetAttribute(std::string attributeName, std::string value) {
    const auto found = Find(attributeName);
    if (found == attributes.end() || found->first != attributeName)
        attributes.emplace(found, std::move(attributeName), std::move(value));
}

Element::Attributes::const_iterator Element::Find(const std::string& attributeName) const {
    return std::lower_bound(
        attributes.begin(), attributes.end(), attributeName,
        [](const auto& attribute, const std::string& key) { return attribute.first < key; });
}

std::string Element::SerializeAttributes() const {
    std::string text;
    for (const auto& [key, value] : attributes) text += "[" + key + "=" + value + "],";
    return text;
}

void Element::ParseAttributes(std::string_view text) {
    // "[" name "=" value "],": the name and the value hold at least one character each; the
    // name ends at the first "=" after its first character, the value at the first "],"
    // after its first character.
    std::size_t pos = FindFrom(text, 0, "[");
    while (pos != std::string_view::npos) {
        const std::size_t nameStart = pos + 1;
        if (nameStart >= text.size()) return;
        const std::size_t equals = FindFrom(text, nameStart + CharLengthAt(text, nameStart), "=");
        if (equals == std::string_view::npos || equals + 1 >= text.size()) return;
        const std::size_t valueStart = equals + 1;
        const std::size_t end = FindFrom(text, valueStart + CharLengthAt(text, valueStart), "],");
        if (end == std::string_view::npos) return;
        SetAttribute(std::string(text.substr(nameStart, equals - nameStart)),
                     std::string(text.substr(valueStart, end - valueStart)));
        pos = FindFrom(text, end + 2, "[");
    }
}

}  // namespace Scenario
