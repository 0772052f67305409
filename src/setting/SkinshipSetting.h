// A layout name and two sound-effect names, read and kept; nothing uses them.
#pragma once

#include <string>

namespace Setting {

struct SkinshipSetting {
    std::string object;
    std::string startSe;
    std::string clickSe;
};

}  // namespace Setting
