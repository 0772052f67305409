// Writes the records as a settings file through the loader's own serialisation, for the
// settings tool and the tests; the engine never writes its settings.
#pragma once

#include <iosfwd>

namespace Setting {

class SettingManager;

// The fourteen items as a Boost XML archive; strings go out as their CP932 bytes.
void WriteSettings(const SettingManager& settings, std::ostream& out);

}  // namespace Setting
