/*
 * Works out the program's folders from the executable's path and builds the others on demand. Each
 * constructor passes a native executable path to ParentOf: its folder becomes the executable
 * folder, and that folder's parent becomes the root. Both go through SystemFolder, which accepts
 * an absolute native path with no backslash and otherwise shows a message box once and yields
 * empty. GetPath maps a Kind either to a computed folder or to the root plus a relative name from
 * kRelativeNames. GetSaveFolder reads the settings singleton and creates missing levels on every
 * call.
 */
#include "io/FileManager.h"

#include <cstdio>
#include <stdexcept>

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "setting/SettingManager.h"

namespace IO {
namespace {

// Indexed by Kind, so entry n is the folder for Kind n. The computed kinds keep empty slots so
// that the later indexes stay aligned.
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

// Native paths: "/" is never part of a multibyte character, so plain byte searches are safe.
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder that holds `path` (a native file or folder), without its trailing "/"; the
// file system's root is its own parent.
std::string ParentOf(const std::string& path) {
    // Trailing slashes are removed first so that "/a/b/" gives "/a", just as "/a/b" does.
    const std::string trimmed = WithoutTrailingSlashes(path);
    const std::size_t last = trimmed.rfind('/');
    // A path with no "/", an empty one included, has no parent and yields empty, which
    // SystemFolder then refuses.
    if (last == std::string::npos) return {};
    // A slash at index 0 means the parent is the file system root; for example, "/game" gives "/".
    return last == 0 ? "/" : trimmed.substr(0, last);
}

void CreateFolder(const std::string& enginePath) {
    // An engine path with no native form creates nothing, and an existing folder is left alone.
    if (const auto native = Platform::ToNativePath(enginePath))
        if (!Platform::FolderExists(*native)) Platform::CreateFolder(*native);
}

}  // namespace

FileManager::FileManager() : FileManager(Native{}, Platform::GetExecutablePath()) {}

FileManager::FileManager(const std::string& executablePath)
    : FileManager(Native{}, Platform::ToNativePath(executablePath).value_or("")) {}

FileManager::FileManager(Native, const std::string& executable) {
    const std::string folder = ParentOf(executable);
    m_executableFolder = SystemFolder(folder, "ゲームのフォルダー");
    // The root is looked up only when the executable folder was accepted, so a refused executable
    // folder leaves both members empty.
    if (!m_executableFolder.empty()) m_root = SystemFolder(ParentOf(folder), "ゲームのフォルダー");
}

std::string FileManager::SystemFolder(const std::string& native, const char* what) const {
    // Only an absolute native path counts as known; an empty or relative one is reported as
    // unknown, and one holding "\" is reported for that character.
    const bool known = !native.empty() && native.front() == '/';
    if (known && native.find('\\') == std::string::npos) {
        const std::string folder = WithoutTrailingSlashes(native);
        // Trailing slashes collapse to one: "/opt/game//" becomes "/opt/game/", while the file
        // system root stays "/".
        return folder == "/" ? folder : folder + "/";
    }
    // m_told is mutable so that this const method can record the message; later refusals return
    // empty without showing anything.
    if (!m_told) {
        m_told = true;
        const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
        const std::string reason =
            known
                ? "の名前に「\\」が含まれているため、使えません。別の名前の場所で起動してください。"
                : "がわかりません。";
        // The box is titled with the window title from the settings, converted from CP932; it is
        // empty when there are no settings or the title does not convert.
        const std::string title = settings ? settings->m_systemSetting.window.title : "";
        Platform::ShowMessageBoxUtf8(Platform::Cp932ToUtf8(title).value_or(std::string()),
                                     std::string(what) + reason + "\n" + native,
                                     Platform::MessageBoxIcon::Stop);
    }
    return {};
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
    // Anything outside Root..Layout throws before kRelativeNames is indexed.
    if (kind < Root || kind > Layout) throw std::invalid_argument("FileManager::GetPath: kind");
    // An empty root stays empty instead of becoming a bare relative name, so kinds under a refused
    // root stay unusable.
    if (m_root.empty() || kind == Root) return m_root;
    // Example: the root "/opt/game/" with Sound gives "/opt/game/Resource\Sound\", a native system
    // part followed by engine-form names.
    return m_root + kRelativeNames[kind] + "\\";
}

std::string FileManager::GetExecutableFolder() const { return m_executableFolder; }

std::string FileManager::GetSaveFolder() const {
    const Setting::SystemSetting& system = Setting::SettingManager::GetInstance()->m_systemSetting;
    char version[32];
    // The version is stored in hundredths and printed with one decimal; for example, 120 gives
    // "1.2".
    std::snprintf(version, sizeof version, "%1.1lf", system.version / 100.0);

    // Unlike the Windows folder, ~/.local/share may not exist yet on a fresh account.
    const std::string appData = Platform::GetAppDataFolder();
    std::string path = SystemFolder(appData, "データフォルダー");
    if (path.empty()) return path;
    // The native folder and its parents are made before any engine-path level is appended below
    // it.
    Platform::CreateFolders(appData);
    // Each level is appended, created if missing and closed with "\". For example, company "Co",
    // product "Game" and version "1.2" give the data folder followed by "Co\Game\1.2\".
    for (const std::string& level :
         {system.companyName, system.productName, std::string(version)}) {
        path += level;
        CreateFolder(path);
        path += "\\";
    }
    // The disk name level is added only when the settings give one.
    if (!system.diskName.empty()) {
        path += system.diskName;
        CreateFolder(path);
        path += "\\";
    }
    return path;
}

std::string FileManager::GetTempFolder() const {
    return SystemFolder(Platform::GetTempFolder(), "一時フォルダー");
}

}  // namespace IO
