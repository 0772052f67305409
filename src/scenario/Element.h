// One script element: a tag with its attributes, a speaker line ("name") or one character of
// text ("letter"). A value type: queues hold elements, and whoever takes one out owns it.
// Delayed elements are stored in saves in the attribute text form "[name=value],".
#pragma once

#include <boost/container/small_vector.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace Scenario {

class Element {
public:
    // Attribute name to value, ordered by name bytes, each name once. Most elements (letters)
    // hold one attribute, which lives inside the element: no allocation of its own.
    using Attributes = boost::container::small_vector<std::pair<std::string, std::string>, 1>;

    Element() = default;
    explicit Element(std::string elementName, int lineNumber = 0)
        : name(std::move(elementName)), line(lineNumber) {}

    // The value, or empty when the attribute is absent.
    std::string GetAttribute(const std::string& attributeName) const;
    // Inserts; a name already present keeps its first value.
    void SetAttribute(std::string attributeName, std::string value);

    // Every attribute in name order as "[" name "=" value "],".
    std::string SerializeAttributes() const;
    // Adds each "[name=value]," of the text in order; text outside them is ignored. A value
    // holding "]," is cut there: the text form cannot carry it.
    void ParseAttributes(std::string_view text);

    std::string name;
    Attributes attributes;  // change through SetAttribute, which keeps the order
    int line = 0;           // 0-based script line; 0 for elements rebuilt from a save

private:
    // The first attribute whose name is not below `attributeName`.
    Attributes::const_iterator Find(const std::string& attributeName) const;
};

}  // namespace Scenario
