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

namespace IO {
namespace {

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
    for (std::filesystem::directory_iterator it(nativeFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (HasArchiveExtension(it->path().filename().string()) && it->is_regular_file(typeError))
            archives.push_back(it->path().string());
    }
    if (error) Debug::DebugManager::Log("PackedFileManager: cannot list " + nativeFolder);
    std::sort(archives.begin(), archives.end());
    return archives;
}

}  // namespace

PackedFileManager::~PackedFileManager() { CloseAll(); }

void PackedFileManager::Open(const std::string& folder) {
    m_root = folder;
    CloseAll();
    const auto nativeFolder = Platform::ToNativePath(folder);
    if (!nativeFolder) {
        Debug::DebugManager::Log("PackedFileManager: bad folder name " + folder);
        return;
    }
    for (const std::string& native : ListArchives(*nativeFolder)) {
        const auto name =
            Platform::FromNativePath(std::filesystem::path(native).filename().string());
        if (!name) {
            Debug::DebugManager::Log("PackedFileManager: " + native + " has no CP932 name");
            continue;
        }
        std::string key = ToLowerPath(*name);
        key.resize(key.size() - PackedFileFormat::kExtension.size());
        auto file = std::make_unique<PackedFile>();
        file->Open(native);
        if (!m_files.try_emplace(key, std::move(file)).second)
            Debug::DebugManager::Log("PackedFileManager: a second archive for " + key +
                                     " is ignored");
    }
}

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
    if (slash == std::string::npos || slash == 0) return nullptr;
    const auto archive = m_files.find(std::string_view(name).substr(0, slash));
    return archive == m_files.end() ? nullptr : archive->second.get();
}

bool PackedFileManager::ReadFile(const std::string& path, std::unique_ptr<unsigned char[]>& buffer,
                                 std::size_t& length) const {
    std::string name;
    const PackedFile* archive = Find(path, name);
    return archive && archive->Read(name, buffer, length);
}

bool PackedFileManager::HasArchive(const std::string& path) const {
    std::string name;
    const PackedFile* archive = Find(path, name);
    return archive && archive->GetIndex().contains(name);
}

void PackedFileManager::CloseAll() { m_files.clear(); }

}  // namespace IO
