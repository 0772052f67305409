// Enter on the main keys or on the keypad (DirectInput codes 28 and 156): the start-up screens
// take either like a click.
#pragma once

namespace Input {

constexpr bool IsEnterKey(int key) { return key == 28 || key == 156; }

}  // namespace Input
