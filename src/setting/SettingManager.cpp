#include "setting/SettingManager.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <fstream>
#include <optional>
#include <string>

#include "debug/DebugManager.h"
#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "setting/SettingSerialization.h"

namespace Setting {
namespace {

constexpr const char kPackedName[] = "pf.dat";
constexpr const char kPlainName[] = "Preference.xml";

// A settings file that cannot be read at all fails the way a malformed one does, so the
// start-up shows the same error box with the file's name.
[[noreturn]] void FailToOpen(const char* name, const std::string& reason) {
    Debug::DebugManager::Log(std::string("Settings: ") + name + ": " + reason + "\n");
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                            name);
}

// The decoded plaintext of pf.dat (and the scrambled copy that IO::DecodeFile normally
// consumes), removed however the load ends: the settings are shipped scrambled so that they
// do not lie around as text.
class DecodedCopy {
public:
    explicit DecodedCopy(std::string native) : m_native(std::move(native)) {}
    ~DecodedCopy() {
        Platform::DeleteFile(m_native + ".cpt");
        Platform::DeleteFile(m_native);
    }
    DecodedCopy(const DecodedCopy&) = delete;
    DecodedCopy& operator=(const DecodedCopy&) = delete;

private:
    std::string m_native;
};

}  // namespace

void SettingManager::Load() {
    const std::string folder = IO::FileManager::GetInstance()->GetPath(IO::FileManager::Executable);
    const char* name = kPlainName;
    std::optional<std::string> path;
    std::optional<DecodedCopy> decoded;  // outlives the stream below

    const auto packed = Platform::ToNativePath(folder + kPackedName);
    if (packed && Platform::FileExists(*packed)) {
        name = kPackedName;
        const auto temp = Platform::CreateTempFile("Tsl");
        if (!temp) FailToOpen(name, "no temporary file to decode into");
        decoded.emplace(*temp);
        if (!Platform::CopyFile(*packed, *temp + ".cpt") || !IO::DecodeFile(*temp))
            FailToOpen(name, "cannot be decoded into the temporary folder");
        path = *temp;
    } else {
        path = Platform::ToNativePath(folder + kPlainName);
    }

    std::ifstream document;
    if (path) document.open(*path);
    if (!document.is_open()) FailToOpen(name, "cannot be opened in " + folder);
    try {
        Read(document);
    } catch (const boost::archive::archive_exception& e) {
        Debug::DebugManager::Log(std::string("Settings: ") + name + ": " + e.what() + "\n");
        throw;
    }
}

void SettingManager::Read(std::istream& document) {
    boost::archive::xml_iarchive archive(document);
    SerializeItems(archive, *this);
}

}  // namespace Setting
