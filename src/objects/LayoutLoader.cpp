/*
 * Turns a .tslay file into layout parts. Load builds the path, and ReadEntries reads each entry's
 * header and hands its body to the reader for its type word; parts are initialised only once the
 * whole file has been read. Every reader follows one rule: false means the file position is lost
 * and the load stops, while true with a null part skips just that entry.
 */
#include "objects/LayoutLoader.h"

#include <string>

#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/ObjectLoader.h"
#include "utility/TextConversion.h"

namespace Objects {
namespace {

std::string Folder(IO::FileManager::Kind kind) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // Without a FileManager the folder prefix is empty.
    return files ? files->GetPath(kind) : std::string();
}

std::unique_ptr<Object> LoadObjectFile(const std::string& subfolder, const std::string& name) {
    return ObjectLoader().LoadObject(Folder(IO::FileManager::Object) + subfolder + name);
}

}  // namespace

void LayoutLoader::Load(const std::string& name, LayoutObject& layout) {
    if (name.empty()) return;
    // For example, the name "title" becomes the layout folder followed by "title.tslay".
    const std::string path = Folder(IO::FileManager::Layout) + name + ".tslay";
    if (!ReadEntries(path, layout.GetParts())) {
        Debug::DebugManager::Log("layout object initialize error(" + path + ")");
        return;
    }
    for (const auto& part : layout.GetParts()) part->Initialize();
}

bool LayoutLoader::ReadEntries(const std::string& path, LayoutObject::PartList& parts) {
    IO::FileLoader file;
    std::int32_t count = 0;
    // A count of zero or below reads no entry and still succeeds.
    if (!file.Open(path) || !file.ReadInt(count)) return false;
    // Entries are read one by one until the count or the file runs out.
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t ignored = 0;
        IO::IntPair position;
        std::string word;
        if (!file.ReadInt(ignored) || !file.ReadPair(position) || !file.ReadString(word))
            return false;
        std::unique_ptr<Object> part;
        bool read = false;
        if (word == "board") {
            read = ReadBoardEntry(file, part);
        } else if (word == "accessory") {
            read = ReadAccessoryEntry(file, part);
        } else if (word == "button") {
            read = ReadButtonEntry(file, part);
        } else if (word == "scrollbar") {
            read = ReadScrollbarEntry(file, part);
        }
        // A body cut short, or of an unknown kind, cannot be stepped over: nothing after it can
        // be read as an entry.
        if (!read) return false;
        // Its object file is missing or damaged, or its picture rectangle is not one: the
        // entry alone is left out.
        if (!part) {
            Debug::DebugManager::Log("layout object initialize error(" + path + "): entry " +
                                     std::to_string(i + 1) + " (" + word + ") left out");
            continue;
        }
        // The entry's position is set after the part is made, so it overwrites any position the
        // object file gave.
        part->m_x = static_cast<float>(position.first);
        part->m_y = static_cast<float>(position.second);
        parts.push_back(std::move(part));
    }
    return true;
}

bool LayoutLoader::ReadBoardEntry(IO::FileLoader& file, std::unique_ptr<Object>& part) {
    auto board = std::make_unique<BoardObject>();
    std::string image;
    IO::IntPair origin, size;
    if (!file.ReadString(board->m_name) || !file.ReadString(image) || !file.ReadPair(origin) ||
        !file.ReadPair(size))
        return false;
    Board rectangle;
    rectangle.u = origin.first;
    rectangle.v = origin.second;
    rectangle.width = size.first;
    rectangle.height = size.second;
    // A rejected rectangle still returns true: its bytes are already read, so the next entry
    // starts in the right place.
    if (!ObjectLoader::IsSheetRectangle(rectangle)) return true;
    board->m_imageName = "UI\\" + image;
    board->m_board = rectangle;
    part = std::move(board);
    return true;
}

bool LayoutLoader::ReadAccessoryEntry(IO::FileLoader& file, std::unique_ptr<Object>& part) {
    std::string name;
    if (!file.ReadString(name)) return false;
    part = LoadObjectFile("Accessory\\", name);
    return true;
}

bool LayoutLoader::ReadButtonEntry(IO::FileLoader& file, std::unique_ptr<Object>& part) {
    std::string text;
    if (!file.ReadString(text)) return false;
    // With no "#", substr(0, npos) keeps the whole text as the object file name.
    const std::size_t hash = Utility::FindText(text, "#");
    part = LoadObjectFile("UI\\", text.substr(0, hash));
    if (hash == std::string::npos || !part) return true;
    // A run of "#" is skipped, so "ok##yes" loads "ok" and names it "yes"; a text ending in "#"
    // keeps the file's own name. Only Button parts are renamed.
    const std::size_t nameStart = text.find_first_not_of('#', hash);
    if (nameStart != std::string::npos && dynamic_cast<Controls::Button*>(part.get()))
        part->m_name = text.substr(nameStart);
    return true;
}

bool LayoutLoader::ReadScrollbarEntry(IO::FileLoader& file, std::unique_ptr<Object>& part) {
    std::string name;
    if (!file.ReadString(name)) return false;
    // The same as an accessory apart from the "UI\" folder.
    part = LoadObjectFile("UI\\", name);
    return true;
}

}  // namespace Objects
