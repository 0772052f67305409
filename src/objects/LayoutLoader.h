// Reads layout files (".tslay") into a layout's part list. The file: an int32 entry count,
// then per entry an int32 (ignored), x, y, a type word and its body:
//   "board"      part name, image name (under the texture folder's "UI\"), pair u, v,
//                pair width, height
//   "accessory"  an object file under the object folder's "Accessory\"
//   "button"     an object file under "UI\", optionally followed by "#" and a new name
//   "scrollbar"  an object file under "UI\"
// The kind of an object-file part is the object file's own type word. An entry read whole
// whose part cannot be made (its object file missing or damaged) is logged and left out, and
// the rest of the layout loads. A file that cannot be read on, from an entry cut short or of
// another kind, fails the load: "layout object initialize error(<path>)" goes to the debug log,
// and the parts read before it stay, uninitialised.
#pragma once

#include <memory>
#include <string>

#include "io/FileLoader.h"
#include "objects/LayoutObject.h"

namespace Objects {

class LayoutLoader {
public:
    // Appends the parts of the layout folder's "<name>.tslay" to the layout and, on success,
    // initialises every part of the layout (those already there again). Nothing for an empty
    // name.
    void Load(const std::string& name, LayoutObject& layout);
    // Appends the entries of the file to the list; true when the file was read to its last
    // entry (entries whose part could not be made are left out).
    bool ReadEntries(const std::string& path, LayoutObject::PartList& parts);

    // Each reads the body of one entry into `part`: false when the body cannot be read (the
    // file ends inside it); true otherwise, with the part made from it, or null when none can
    // be made (its object file is missing or damaged, its picture rectangle is not one).
    bool ReadBoardEntry(IO::FileLoader& file, std::unique_ptr<Object>& part);
    bool ReadAccessoryEntry(IO::FileLoader& file, std::unique_ptr<Object>& part);
    bool ReadButtonEntry(IO::FileLoader& file, std::unique_ptr<Object>& part);
    bool ReadScrollbarEntry(IO::FileLoader& file, std::unique_ptr<Object>& part);
};

}  // namespace Objects
