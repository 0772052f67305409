/*
 * Finds the ".pkd" archives in a resource folder and opens each one as a PackedFile, keyed by its
 * lower-cased file name without the extension. A resource path is then routed to the archive whose
 * key is the path's first folder, and the whole lower-cased path is used as the entry name. Open
 * sets the root that Find strips from paths, so Find, ReadFile and HasArchive return nothing until
 * Open has run. Open returns one line for each archive problem, and Tell shows those lines
 * together with a game-data fault in one warning box.
 */
#include "io/PackedFileManager.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "debug/DebugManager.h"
#include "io/PackedFileFormat.h"
#include "io/PathString.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "setting/SettingManager.h"

namespace IO {
namespace {

// The name must be longer than the extension, so a file named just ".pkd" is not an archive. The
// tail is compared lower-cased, so "Texture.PKD" matches.
bool HasArchiveExtension(const std::string& name) {
    const std::string_view extension = PackedFileFormat::kExtension;
    if (name.size() <= extension.size()) return false;
    const std::string tail = ToLowerPath(name.substr(name.size() - extension.size()));
    return tail == extension;
}

// Native paths of the archives in a folder, sorted so that of two names that differ only in
// letter case the same one wins on every run.
std::vector<std::string> ListArchives(const std::string& nativeFolder) {
    std::vector<std::string> archives;
    std::error_code error;
    // The error_code overloads never throw. The loop stops at the first iteration error and keeps
    // the archives found before it.
    for (std::filesystem::directory_iterator it(nativeFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        // is_regular_file gets its own error code, so an entry whose type cannot be read is
        // skipped without ending the listing.
        if (HasArchiveExtension(it->path().filename().string()) && it->is_regular_file(typeError))
            archives.push_back(it->path().string());
    }
    if (error) Debug::DebugManager::Log("PackedFileManager: cannot list " + nativeFolder);
    // The sort is plain byte order, so "Sound.pkd" comes before "sound.pkd"; the first one becomes
    // the key's archive and the second is ignored by try_emplace.
    std::sort(archives.begin(), archives.end());
    return archives;
}

// The archives of the resource folders whose files the engine reads from nowhere else, by
// their folder's name; the voice archives are optional, as voices are.
std::vector<std::string> RequiredArchives() {
    std::vector<std::string> names{"Texture", "Sound", "Object", "Layout"};
    const auto* settings = Setting::SettingManager::GetInstance();
    // Scenario is required only when the system setting pack equals 2.
    if (settings && settings->m_systemSetting.pack == 2) names.push_back("Scenario");
    return names;
}

}  // namespace

PackedFileManager::~PackedFileManager() { CloseAll(); }

// m_root is set before CloseAll, which clears only m_files, so the root survives even if the
// folder fails below.
std::vector<std::string> PackedFileManager::Open(const std::string& folder) {
    m_root = folder;
    CloseAll();
    std::vector<std::string> faults;
    const auto nativeFolder = Platform::ToNativePath(folder);
    // An unconvertible folder name yields a single fault and no archives at all.
    if (!nativeFolder) {
        Debug::DebugManager::Log("PackedFileManager: bad folder name " + folder);
        faults.push_back(folder + ": the resource folder cannot be named");
        return faults;
    }
    for (const std::string& native : ListArchives(*nativeFolder)) {
        const std::string fileName = std::filesystem::path(native).filename().string();
        const auto name = Platform::FromNativePath(fileName);
        if (!name) {
            Debug::DebugManager::Log("PackedFileManager: " + native + " has no CP932 name");
            faults.push_back(fileName + ": its name cannot be read by the game");
            continue;
        }
        std::string key = ToLowerPath(*name);
        // The last four characters are cut from the lower-cased name, so "Texture.pkd" becomes the
        // key "texture".
        key.resize(key.size() - PackedFileFormat::kExtension.size());
        auto file = std::make_unique<PackedFile>();
        // The result is ignored: an archive that fails to open is still stored with an empty index
        // and reported through its fault. Because its key is present, the required-archive check
        // below does not also call it missing.
        file->Open(native);
        if (!file->GetFault().empty()) faults.push_back(fileName + ": " + file->GetFault());
        if (!m_files.try_emplace(key, std::move(file)).second)
            Debug::DebugManager::Log("PackedFileManager: a second archive for " + key +
                                     " is ignored");
    }
    for (const std::string& required : RequiredArchives()) {
        // Required names are lower-cased to match the keys; a missing one is reported under its
        // mixed-case file name.
        if (m_files.contains(ToLowerPath(required))) continue;
        const std::string fileName = required + std::string(PackedFileFormat::kExtension);
        Debug::DebugManager::Log("PackedFileManager: " + fileName + " is missing");
        faults.push_back(fileName + ": missing from " + *nativeFolder);
    }
    return faults;
}

void PackedFileManager::Tell(const std::string& gameDataFault,
                             const std::vector<std::string>& archiveFaults) {
    if (gameDataFault.empty() && archiveFaults.empty()) return;
    // Without the game database the play lacks what the database holds (the name entry's
    // defaults, the scenes' music, the variables' first values): that is what the player must
    // hear first.
    std::string text;
    // There are three cases: game data alone, game data plus archives (an extra sentence is
    // appended), or archives alone. All three end with the same closing sentence and then one
    // fault per line, with the game-data fault first.
    if (!gameDataFault.empty()) {
        text =
            "ゲームデータを読み込めないため、ゲームが正しく動きません。\n"
            "名前の初期値や音楽などが欠けます。";
        if (!archiveFaults.empty()) text += "画像や音などの一部も欠けます。";
    } else {
        text = "リソースファイルを読み込めないため、画像や音などの一部が欠けます。";
    }
    text += "\nゲームを入れ直してください。読み込めないファイルは次のとおりです。";
    if (!gameDataFault.empty()) text += "\n" + gameDataFault;
    for (const std::string& fault : archiveFaults) text += "\n" + fault;
    const auto* settings = Setting::SettingManager::GetInstance();
    // The title is the window title converted from CP932; it is empty when there are no settings
    // or the conversion fails.
    const std::string title =
        settings ? Platform::Cp932ToUtf8(settings->m_systemSetting.window.title).value_or("")
                 : std::string();
    Platform::ShowMessageBoxUtf8(title, text, Platform::MessageBoxIcon::Warning);
}

// The root prefix and any backslashes after it are stripped; a path outside the root is used
// whole. With root "data" and path "data\Texture\a.png", name becomes "texture/a.png" and the
// archive key is "texture".
const PackedFile* PackedFileManager::Find(const std::string& path, std::string& name) const {
    if (m_root.empty() || path.empty()) return nullptr;
    std::string_view relative = path;
    if (relative.starts_with(m_root)) {
        relative.remove_prefix(m_root.size());
        relative.remove_prefix(std::min(relative.find_first_not_of('\\'), relative.size()));
    }
    name = ToLowerPath(std::string(relative));
    ToSlashPath(name);

    const std::size_t slash = name.find('/');
    // name is already set when this returns null for a path with no folder or with a leading
    // slash.
    if (slash == std::string::npos || slash == 0) return nullptr;
    const auto archive = m_files.find(std::string_view(name).substr(0, slash));
    return archive == m_files.end() ? nullptr : archive->second.get();
}

bool PackedFileManager::ReadFile(const std::string& path, std::unique_ptr<unsigned char[]>& buffer,
                                 std::size_t& length) const {
    std::string name;
    const PackedFile* archive = Find(path, name);
    // The full name, including its archive key, is passed on, since entry names begin with that
    // key.
    return archive && archive->Read(name, buffer, length);
}

bool PackedFileManager::HasArchive(const std::string& path) const {
    std::string name;
    const PackedFile* archive = Find(path, name);
    // This checks the index only; it does not check that the entry can be read.
    return archive && archive->GetIndex().contains(name);
}

void PackedFileManager::CloseAll() { m_files.clear(); }

}  // namespace IO
