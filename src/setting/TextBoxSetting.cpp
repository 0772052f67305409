/*
 * Finds a message-window definition by name, searching the list in order so that the first match
 * wins.
 */
#include "setting/TextBoxSetting.h"

#include <algorithm>

namespace Setting {

const TextBoxSetting::TextBox* TextBoxSetting::Find(std::string_view type) const {
    const auto found = std::ranges::find(textBox, type, &TextBox::type);
    return found == textBox.end() ? nullptr : &*found;
}

}  // namespace Setting
