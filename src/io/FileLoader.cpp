/*
 * Loads a whole resource into one owned buffer, from an archive entry or from the loose file as
 * the settings' pack flag says, and hands out its fields in order through a single cursor. Each
 * typed read goes through Take, which checks the remaining length before moving the cursor, so a
 * read cut short ends the stream rather than reading past the buffer. Open must come first, and
 * Close or a new Open resets the buffer, length and position.
 */
#include "io/FileLoader.h"

#include <string_view>

#include "debug/DebugManager.h"
#include "io/LittleEndian.h"
#include "io/PackedFileManager.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/text.h"
#include "setting/SettingManager.h"

namespace IO {
namespace {

bool IsPacked() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // With no settings instance, files count as unpacked, so tools read loose files.
    return settings && settings->m_systemSetting.pack != 0;
}

// UTF-8 to CP932, one "?" for each character with no CP932 form.
std::string ToCp932(std::string_view utf8) {
    bool replaced = false;
    std::string out = Platform::Utf8ToCp932Replacing(utf8, &replaced);
    if (replaced) Debug::DebugManager::Log("FileLoader: text with no CP932 form read as " + out);
    return out;
}

}  // namespace

bool FileLoader::Open(const std::string& path) {
    if (path.empty()) return false;
    // The old resource is dropped even when the new one then fails to load.
    Close();
    if (IsPacked()) {
        const PackedFileManager* manager = PackedFileManager::GetInstance();
        return manager && manager->ReadFile(path, m_file, m_length);
    }
    const auto native = Platform::ToNativePath(path);
    return native && Platform::ReadWholeFile(*native, m_file, m_length);
}

const unsigned char* FileLoader::Take(std::size_t count) {
    if (!m_file) return nullptr;
    // Checked against what remains before anything is copied or allocated for it.
    if (count > m_length - m_position) {
        m_position = m_length;
        return nullptr;
    }
    const unsigned char* bytes = m_file.get() + m_position;
    m_position += count;
    return bytes;
}

bool FileLoader::ReadInt(std::int32_t& value) {
    const unsigned char* bytes = Take(4);
    if (!bytes) return false;
    value = static_cast<std::int32_t>(LoadU32(bytes));
    return true;
}

bool FileLoader::ReadPair(IntPair& pair) {
    IntPair read;
    if (!ReadInt(read.first) || !ReadInt(read.second)) return false;
    // The pair is read into a temporary, so a pair cut short after its first int leaves `pair`
    // untouched.
    pair = read;
    return true;
}

bool FileLoader::ReadString(std::string& text) {
    std::int32_t count = 0;
    if (!ReadInt(count)) return false;
    // A zero or negative count consumes only its own four bytes.
    if (count <= 0) return true;
    const unsigned char* bytes = Take(static_cast<std::size_t>(count));
    if (!bytes) return false;
    const std::string_view utf8(reinterpret_cast<const char*>(bytes),
                                static_cast<std::size_t>(count));
    // Only the bytes before the first NUL are converted, yet all counted bytes are consumed. For
    // example, count 6 over "ab" and four NULs yields "ab".
    text = ToCp932(utf8.substr(0, utf8.find('\0')));
    return true;
}

void FileLoader::Close() {
    m_file.reset();
    m_length = 0;
    m_position = 0;
}

}  // namespace IO
