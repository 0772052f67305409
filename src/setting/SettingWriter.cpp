#include "setting/SettingWriter.h"

#include <boost/archive/xml_oarchive.hpp>

#include "setting/SettingManager.h"
#include "setting/SettingSerialization.h"

namespace Setting {

void WriteSettings(const SettingManager& settings, std::ostream& out) {
    boost::archive::xml_oarchive archive(out);
    // One function serves both directions and so takes the records non-const; saving only
    // reads them.
    SerializeItems(archive, const_cast<SettingManager&>(settings));
}

}  // namespace Setting
