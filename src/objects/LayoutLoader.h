// Reads layout files (".tslay") into a layout's part list. The file: an int32 entry count,
// then per entry an int32 (ignored), x, y, a type word and its body:
//   "board"      part name, image name (under the texture folder's "UI\"), pair u, v,
//                pair width, height
//   "accessory"  an object file under the object folder's "Accessory\"
//   "button"     an object file under "UI\", optionally followed by "#" and a new name
//   "scrollbar"  an object file under "UI\"
// The kind of an object-file part is the object file's own type word. Any failure writes
// "layout object initialize error(<path>)" to the debug log; the parts read before it stay.
#pragma once

#include <memory>
#include <string>

#include "io/FileLoader.h"
#include "objects/LayoutObject.h"

namespace Objects {

class BoardObject;

class LayoutLoader {
public:
    // Appends the parts of the layout folder's "<name>.tslay" to the layout and, on success,
    // initialises every part of the layout (those already there again). Nothing for an empty
    // name.
    void Load(const std::string& name, LayoutObject& layout);
    // Appends the entries of the file to the list; true when every entry was read.
    bool ReadEntries(const std::string& path, LayoutObject::PartList& parts);

    bool ReadBoardEntry(IO::FileLoader& file, BoardObject& board);
    std::unique_ptr<Object> ReadAccessoryEntry(IO::FileLoader& file);
    std::unique_ptr<Object> ReadButtonEntry(IO::FileLoader& file);
    std::unique_ptr<Object> ReadScrollbarEntry(IO::FileLoader& file);
};

}  // namespace Objects
