// Installed fonts, looked up by face name through fontconfig.
#pragma once

#include <string>

namespace Platform {

// True when a font whose family name is `face` (CP932) is installed.
bool IsFaceInstalled(const std::string& face);

}  // namespace Platform
