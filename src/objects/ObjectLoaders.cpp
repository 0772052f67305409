/*
 * Maps each type word to its record reader and implements the four readers. Each reads its fields
 * in file order straight into a new object and returns null, dropping the partly filled object, at
 * the first failed read; only after the whole record is read does it apply the anchor and call
 * Initialize.
 */
#include "objects/ObjectLoaders.h"

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "objects/Character.h"

namespace Objects {
namespace {

// Anchors move the drawing left by the first value and down by the second.
void SetAnchor(Object& object, const IO::IntPair& anchor) {
    // Example: an anchor of (12, 30) gives offsets (-12, 30), drawing the object 12 pixels left
    // and 30 down.
    object.m_offsetX = -static_cast<float>(anchor.first);
    object.m_offsetY = static_cast<float>(anchor.second);
}

std::unique_ptr<Object> Initialized(std::unique_ptr<Object> object) {
    // Initialize runs only on a fully read object, so a failed record is dropped without ever
    // being initialised.
    object->Initialize();
    return object;
}

}  // namespace

// Words compare byte for byte, so "Button" or "character " has no reader.
std::unique_ptr<IObjectLoader> CreateObjectLoader(const std::string& word) {
    if (word == "character") return std::make_unique<CharacterLoader>();
    if (word == "accessory") return std::make_unique<AccessoryLoader>();
    if (word == "button") return std::make_unique<ButtonLoader>();
    if (word == "scrollbar") return std::make_unique<ScrollbarLoader>();
    return nullptr;
}

std::unique_ptr<Object> CharacterLoader::Load(ObjectLoader& loader) {
    auto character = std::make_unique<Character>();
    IO::IntPair anchor;
    // The order of these reads is the file layout; the four body-part lists go to face, eyes,
    // cheeks and mouth in that order.
    if (!loader.ReadString(character->m_name) || !loader.ReadString(character->m_imageName) ||
        !loader.ReadPair(anchor) || !loader.ReadBoard(character->m_baseRectangle) ||
        !loader.ReadBodyPartsList(character->m_face.m_sets) ||
        !loader.ReadBodyPartsList(character->m_eyes.m_sets) ||
        !loader.ReadBodyPartsList(character->m_cheeks.m_sets) ||
        !loader.ReadBodyPartsList(character->m_mouth.m_sets) ||
        !loader.ReadAnimationList(character->m_backAnimations) ||
        !loader.ReadAnimationList(character->m_frontAnimations))
        return nullptr;
    SetAnchor(*character, anchor);
    return Initialized(std::move(character));
}

std::unique_ptr<Object> AccessoryLoader::Load(ObjectLoader& loader) {
    // The animation list read below becomes the accessory's parts.
    auto accessory = std::make_unique<Controls::Accessory>();
    IO::IntPair anchor;
    if (!loader.ReadString(accessory->m_name) || !loader.ReadString(accessory->m_image) ||
        !loader.ReadPair(anchor) || !loader.ReadBoard(accessory->m_board) ||
        !loader.ReadAnimationList(accessory->m_parts))
        return nullptr;
    SetAnchor(*accessory, anchor);
    return Initialized(std::move(accessory));
}

std::unique_ptr<Object> ButtonLoader::Load(ObjectLoader& loader) {
    auto button = std::make_unique<Controls::Button>();
    if (!loader.ReadString(button->m_name) || !loader.ReadString(button->m_image) ||
        !loader.ReadString(button->m_clickSound) || !loader.ReadBoard(button->m_normal) ||
        !loader.ReadBoard(button->m_hoverBoard) || !loader.ReadBoard(button->m_pressed) ||
        !loader.ReadBoard(button->m_disabled))
        return nullptr;
    // The click mode and its tag are optional: the file may end before either.
    if (loader.ReadString(button->m_mode)) loader.ReadString(button->m_tag);
    return Initialized(std::move(button));
}

std::unique_ptr<Object> ScrollbarLoader::Load(ObjectLoader& loader) {
    auto scrollbar = std::make_unique<Controls::Scrollbar>();
    // Orientation, min and max are stored as read, with no range check.
    if (!loader.ReadString(scrollbar->m_name) || !loader.ReadString(scrollbar->m_image) ||
        !loader.ReadInt(scrollbar->m_orientation) || !loader.ReadInt(scrollbar->m_min) ||
        !loader.ReadInt(scrollbar->m_max) || !loader.ReadBoard(scrollbar->m_trackBoard) ||
        !loader.ReadBoard(scrollbar->m_thumbBoard) ||
        !loader.ReadBoard(scrollbar->m_dragThumbBoard))
        return nullptr;
    return Initialized(std::move(scrollbar));
}

}  // namespace Objects
