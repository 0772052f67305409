// The thumbnails of the save manager: the last drawn frame kept small in "thumbnail.tse", and
// one copy of it per slot and quick save. Each file is written beside its final name and
// renamed over it, so a crash never leaves half a picture under a save.
//
// A slot's copy is staged as "<picture>.<token>.tmp" while the save's transaction sets the
// database's user version to the same token, and renamed after the commit. A process killed
// between the two, or a rename that fails, leaves the staged file: at the next start the
// newest one of a slot whose token the database has reached (its rows committed) is put in
// place (or kept staged while it cannot be) and the others are deleted, so a slot's rows and
// picture always belong to the same save.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "platform/files.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace IO {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";

// Each target pixel is the average of the source pixels it covers (at least one), so a
// thumbnail keeps the picture's thin lines and text as soft strokes instead of dropping them.
std::vector<std::uint32_t> ScaleDown(const std::uint8_t* bits, int pitch, int width, int height,
                                     int targetWidth, int targetHeight) {
    std::vector<std::uint32_t> scaled(static_cast<std::size_t>(targetWidth) * targetHeight);
    for (int ty = 0; ty < targetHeight; ++ty) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(ty) * height / targetHeight);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<std::int64_t>(ty + 1) * height / targetHeight));
        for (int tx = 0; tx < targetWidth; ++tx) {
            const int x0 = static_cast<int>(static_cast<std::int64_t>(tx) * width / targetWidth);
            const int x1 = std::max(
                x0 + 1, static_cast<int>(static_cast<std::int64_t>(tx + 1) * width / targetWidth));
            std::uint64_t sums[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* pixel = bits + static_cast<std::ptrdiff_t>(y) * pitch + x0 * 4;
                for (int x = x0; x < x1; ++x, pixel += 4) {
                    for (int c = 0; c < 4; ++c) sums[c] += pixel[c];
                }
            }
            const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
            std::uint32_t value = 0;
            for (int c = 0; c < 4; ++c)
                value |= static_cast<std::uint32_t>((sums[c] + count / 2) / count) << (8 * c);
            scaled[static_cast<std::size_t>(ty) * targetWidth + tx] = value;
        }
    }
    return scaled;
}

// Writes beside the target and renames over it; the target is untouched on failure.
template <typename Write>
bool ReplaceThrough(const std::string& enginePath, Write write) {
    const auto native = Platform::ToNativePath(enginePath);
    if (!native) return false;
    const std::string temporary = *native + kTemporarySuffix;
    if (write(temporary) && Platform::ReplaceFile(temporary, *native)) return true;
    Platform::DeleteFile(temporary);
    return false;
}

std::string SaveFolder() {
    const FileManager* files = FileManager::GetInstance();
    return files ? files->GetPath(FileManager::Save) : std::string();
}

std::optional<int> ReadToken(SQLite::Connection& connection) {
    const auto query = connection.Prepare("PRAGMA user_version");
    if (!query || !query->Step()) return std::nullopt;
    return query->ColumnInt(0);
}

std::optional<int> ParseNumber(std::string_view text, int base) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A staged slot picture's save id and token, from "%02x.tsei.<token>.tmp".
std::optional<std::pair<int, int>> ParseStagedName(std::string_view name) {
    constexpr std::string_view kMiddle = ".tsei.";
    const std::size_t middle = name.find(kMiddle);
    if (middle == std::string_view::npos || !name.ends_with(kTemporarySuffix)) return std::nullopt;
    const std::size_t tokenStart = middle + kMiddle.size();
    const std::size_t tokenEnd = name.size() - std::string_view(kTemporarySuffix).size();
    if (tokenEnd <= tokenStart) return std::nullopt;
    const auto id = ParseNumber(name.substr(0, middle), 16);
    const auto token = ParseNumber(name.substr(tokenStart, tokenEnd - tokenStart), 10);
    if (!id || !token) return std::nullopt;
    return std::pair(*id, *token);
}

}  // namespace

std::string SaveManager::FormatThumbnailName(int id) {
    char name[16];
    std::snprintf(name, sizeof name, "%02x.tsei", static_cast<unsigned>(id));
    return name;
}

std::string SaveManager::GetThumbnailPath(int id) { return SaveFolder() + FormatThumbnailName(id); }

std::string SaveManager::GetCurrentThumbnailPath() { return SaveFolder() + "thumbnail.tse"; }

bool SaveManager::CreateThumbnail() {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!graphics || !settings) return false;
    const Setting::SettingSize size = settings->m_systemSetting.save.thumnailSize;
    if (size.width <= 0 || size.height <= 0 || size.width > Platform::kMaxImageSide ||
        size.height > Platform::kMaxImageSide) {
        Debug::DebugManager::Log("thumbnail size error");
        return false;
    }
    // The copy is opaque (no alpha channel), so the picture stays opaque: black parts of the
    // frame must not turn into holes in the save screen.
    const std::shared_ptr<Platform::GpuTexture> frame = graphics->CaptureBackBuffer(0);
    if (!frame) return false;
    const Platform::GpuTexture::LockedRect locked = frame->Lock();
    if (!locked.bits) return false;
    const std::vector<std::uint32_t> pixels = ScaleDown(
        locked.bits, locked.pitch, frame->GetWidth(), frame->GetHeight(), size.width, size.height);
    frame->Unlock();
    return ReplaceThrough(GetCurrentThumbnailPath(), [&](const std::string& temporary) {
        return Platform::SavePng(temporary, pixels.data(), size.width, size.height, size.width * 4);
    });
}

bool SaveManager::StageThumbnail(int id, SQLite::Connection& connection, std::string& staged) {
    staged.clear();
    const auto source = Platform::ToNativePath(GetCurrentThumbnailPath());
    if (!source || !Platform::FileExists(*source)) return true;
    const auto target = Platform::ToNativePath(GetThumbnailPath(id));
    const std::optional<int> last = ReadToken(connection);
    if (target && last) {
        const int token = *last > 0 && *last < INT_MAX ? *last + 1 : 1;
        const std::string temporary = GetStagedThumbnailPath(*target, token);
        if (Platform::CopyFile(*source, temporary) &&
            connection.Execute(("PRAGMA user_version = " + std::to_string(token)).c_str())) {
            staged = temporary;
            return true;
        }
        Platform::DeleteFile(temporary);
    }
    Debug::DebugManager::Log("thumbnail write error(" + std::to_string(id) + ")");
    return false;
}

std::string SaveManager::GetStagedThumbnailPath(const std::string& nativePicture, int token) {
    return nativePicture + "." + std::to_string(token) + kTemporarySuffix;
}

bool SaveManager::PlaceThumbnail(int id, const std::string& staged) {
    if (staged.empty()) return true;
    const auto target = Platform::ToNativePath(GetThumbnailPath(id));
    if (target && Platform::ReplaceFile(staged, *target)) return true;
    // Kept: the rows are committed, and the next start puts it in place.
    Debug::DebugManager::Log("thumbnail write error(" + std::to_string(id) + ")");
    return false;
}

void SaveManager::DropThumbnail(const std::string& staged) {
    if (!staged.empty()) Platform::DeleteFile(staged);
}

void SaveManager::DropOlderThumbnails(int id, const std::string& staged) {
    const auto folder = Platform::ToNativePath(SaveFolder());
    if (!folder) return;
    for (const std::string& name : Platform::ListFiles(*folder)) {
        const auto parsed = ParseStagedName(name);
        const auto native = Platform::ToNativePath(SaveFolder() + name);
        if (parsed && parsed->first == id && native && *native != staged)
            Platform::DeleteFile(*native);
    }
}

void SaveManager::SettleThumbnails(SQLite::Connection& connection, int firstId, int lastId) {
    // Without the database's word nothing is decided: a staged picture may be the newest.
    const std::optional<int> committed = ReadToken(connection);
    if (!committed) return;
    const auto folder = Platform::ToNativePath(SaveFolder());
    if (!folder) return;
    const std::vector<std::string> names = Platform::ListFiles(*folder);
    // Each id's newest committed picture: tokens grow with every save, and one that could not
    // be put in place keeps its token below the database's after later saves of other ids (a
    // later save of its own id drops it). Tokens above the database's never committed.
    std::map<int, int> newest;
    for (const std::string& name : names) {
        const auto staged = ParseStagedName(name);
        if (!staged || staged->first < firstId || staged->first > lastId ||
            staged->second > *committed || !name.starts_with(FormatThumbnailName(staged->first)))
            continue;
        int& token = newest.try_emplace(staged->first, staged->second).first->second;
        token = std::max(token, staged->second);
    }
    for (const std::string& name : names) {
        const auto native = Platform::ToNativePath(SaveFolder() + name);
        if (!native) continue;
        if (const auto staged = ParseStagedName(name)) {
            const auto [id, token] = *staged;
            if (id < firstId || id > lastId) continue;
            const auto picture = Platform::ToNativePath(GetThumbnailPath(id));
            const auto found = newest.find(id);
            if (found != newest.end() && found->second == token &&
                name.starts_with(FormatThumbnailName(id))) {
                // The picture of the slot's committed rows: kept staged until it can be put in
                // place, a later start tries again.
                if (picture && Platform::ReplaceFile(*native, *picture))
                    Debug::DebugManager::Log("thumbnail of save " + std::to_string(id) +
                                             " put in place after an interrupted save\n");
                else
                    Debug::DebugManager::Log("thumbnail of save " + std::to_string(id) +
                                             " stays staged: " + Platform::GetLastFileError() +
                                             "\n");
                continue;
            }
            Platform::DeleteFile(*native);
        } else if (firstId == 0 && lastId == kLastQuickSaveId && name.ends_with(kTemporarySuffix) &&
                   (name.starts_with("thumbnail.tse") || name.find(".tsei") != std::string::npos)) {
            Platform::DeleteFile(*native);  // a frame, or an earlier version's staged picture
        }
    }
}

}  // namespace IO
