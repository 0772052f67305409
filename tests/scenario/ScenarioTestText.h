// What the scenario tests share: CP932 text from the UTF-8 literals of this source tree, and
// a compact rendering of elements to compare whole lines at once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/Cp932.h"
#include "scenario/Element.h"
#include "utility/TextConversion.h"

namespace ScenarioTest {

inline std::string Sjis(const std::string& utf8) { return Utility::Utf8ToString(utf8); }

// Letters as their text ("\n" as "\\n"), every other element as "{name [a=v],}". Each
// letter but the line feed must hold exactly one character.
inline std::string Render(const std::vector<Scenario::Element>& elements) {
    std::string text;
    for (const Scenario::Element& element : elements) {
        if (element.name != "letter") {
            text += "{" + element.name + " " + element.SerializeAttributes() + "}";
            continue;
        }
        const std::string value = element.GetAttribute("value");
        if (value == "\n") {
            text += "\\n";
            continue;
        }
        EXPECT_TRUE(!value.empty() && Scenario::CharLengthAt(value, 0) == value.size())
            << "a letter of more than one character: " << value;
        text += value;
    }
    return text;
}

}  // namespace ScenarioTest
