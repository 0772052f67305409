#include "io/FileManager.h"

#include <cstdio>
#include <stdexcept>

#include "platform/files.h"
#include "platform/text.h"
#include "setting/SettingManager.h"

namespace IO {
namespace {

constexpr const char* kRelativeNames[] = {
    "",                    // root
    "Module",              //
    "Resource",            //
    "Resource\\Movie",     //
    "Resource\\Object",    //
    "Resource\\Scenario",  //
    "Resource\\Sound",     //
    "Resource\\Texture",   //
    "",                    // executable folder, computed
    "",                    // save folder, computed
    "",                    // temporary folder, computed
    "Resource\\Layout",    //
};

// Index of the last separator of a CP932 path, or npos. A "\" that is the second byte of
// a double-byte character is not a separator.
std::size_t LastSeparator(const std::string& path) {
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (Platform::IsCp932LeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
            continue;
        }
        if (path[i] == '\\') last = i;
    }
    return last;
}

std::string TrimTrailingSeparators(std::string path) {
    while (!path.empty() && LastSeparator(path) == path.size() - 1) path.pop_back();
    return path;
}

// The folder part of a path: everything before its last separator.
std::string FolderOf(const std::string& path) {
    const std::size_t last = LastSeparator(path);
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string EngineFolder(const std::string& native) {
    return TrimTrailingSeparators(Platform::FromNativePath(native).value_or("")) + "\\";
}

void CreateFolder(const std::string& enginePath) {
    if (const auto native = Platform::ToNativePath(enginePath))
        if (!Platform::FolderExists(*native)) Platform::CreateFolder(*native);
}

}  // namespace

FileManager::FileManager()
    : FileManager(Platform::FromNativePath(Platform::GetExecutablePath()).value_or("")) {}

FileManager::FileManager(const std::string& executablePath) : m_executablePath(executablePath) {
    const std::string folder = TrimTrailingSeparators(FolderOf(m_executablePath));
    m_root = TrimTrailingSeparators(FolderOf(folder)) + "\\";
}

std::string FileManager::GetPath(int kind) const {
    switch (kind) {
        case Executable:
            return GetExecutableFolder();
        case Save:
            return GetSaveFolder();
        case Temporary:
            return GetTempFolder();
        default:
            break;
    }
    if (kind < Root || kind > Layout) throw std::invalid_argument("FileManager::GetPath: kind");
    // The root starts with the file system's root separator, which stands where a Windows
    // path has its drive, so only trailing separators are trimmed.
    return TrimTrailingSeparators(m_root + kRelativeNames[kind]) + "\\";
}

std::string FileManager::GetExecutableFolder() const {
    return TrimTrailingSeparators(FolderOf(m_executablePath)) + "\\";
}

std::string FileManager::GetSaveFolder() const {
    const Setting::SystemSetting& system =
        Setting::SettingManager::GetInstance()->m_systemSetting;
    char version[32];
    std::snprintf(version, sizeof version, "%1.1lf", system.version / 100.0);

    // Unlike the Windows folder, ~/.local/share may not exist yet on a fresh account.
    const std::string appData = Platform::GetAppDataFolder();
    Platform::CreateFolders(appData);
    std::string path = EngineFolder(appData);
    for (const std::string& level : {system.companyName, system.productName, std::string(version)}) {
        path += level;
        CreateFolder(path);
        path += "\\";
    }
    if (!system.diskName.empty()) {
        path += system.diskName;
        CreateFolder(path);
        path += "\\";
    }
    return path;
}

std::string FileManager::GetTempFolder() const {
    return EngineFolder(Platform::GetTempFolder());
}

}  // namespace IO
