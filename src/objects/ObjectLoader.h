// Reads object files (".tsobj"): a type word, then the record of that type, built into a new
// initialised object. Primitives are those of IO::FileLoader: int32, pairs, UTF-8 strings.
//
// Type words and records:
//   "character"  name, image, anchor pair, base board, face, eye, cheek and mouth body-part
//                lists, back and front animation lists
//   "accessory"  name, image, anchor pair, board, animation list
//   "button"     name, image, click sound, normal, hover, pressed and disabled boards, and
//                optionally a click mode string followed by an optional tag string
//   "scrollbar"  name, image, orientation, min, max, track, thumb and dragging-thumb boards
// A board is four int32 (u, v, width, height); an animation list an int32 count of {name,
// position pair, int32 part count, parts of {int32 ignored, int32 duration, board}}; a
// body-part list an int32 count of {int32 ignored, name, position pair, int32 frame count,
// boards}. Anchors become offsets (-first, second).
//
// Nothing read from a file is trusted: a list runs only while the file has bytes for it and
// is never sized from its count, boards must lie in the int range, and a file that ends
// early or holds an unknown word gives null and one line in the debug log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "io/FileLoader.h"
#include "objects/Animation.h"
#include "objects/Board.h"

namespace Objects {

class BodyParts;
class Object;
class ObjectLoader;

class IObjectLoader {
public:
    virtual ~IObjectLoader() = default;
    // Reads the record after the type word; the new initialised object, or null.
    virtual std::unique_ptr<Object> Load(ObjectLoader& loader) = 0;
};

class ObjectLoader {
public:
    using AnimationList = std::vector<std::unique_ptr<Animation>>;
    using BodyPartsList = std::vector<std::unique_ptr<BodyParts>>;

    // The object of the file at a full engine path (owned by the caller), or null. With the
    // system variable "CharacterPatch" above 0, "Object\Character\" in the path reads as
    // "Object\PatchedCharacter\".
    std::unique_ptr<Object> LoadObject(const std::string& path);

    // The primitives of the open file.
    bool ReadInt(std::int32_t& value) { return m_file.ReadInt(value); }
    bool ReadPair(IO::IntPair& pair) { return m_file.ReadPair(pair); }
    bool ReadString(std::string& text) { return m_file.ReadString(text); }

    // Whether a rectangle read from a file can be cut from a sheet: nothing negative and no
    // edge past the int range.
    static bool IsSheetRectangle(const Board& board);

    // Sub-records; each returns whether it was read whole.
    bool ReadBoard(Board& board);
    bool ReadAnimationPart(AnimationParts& part);
    bool ReadAnimation(Animation& animation);
    bool ReadAnimationList(AnimationList& animations);
    bool ReadBodyParts(BodyParts& set);
    bool ReadBodyPartsList(BodyPartsList& sets);

private:
    IO::FileLoader m_file;
};

}  // namespace Objects
