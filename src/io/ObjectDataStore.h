// The play scene's layer objects as rows of objectdata, with the accessorydata and
// animationdata rows that point to them by objectdata's row id, and its effects as rows of
// effectdata. Objects are not serialised as such: each kind keeps a fixed set of columns and
// comes back through the builder the script commands use, so a restored object is made from
// its object file exactly as the script made it.
//
// Colours are stored as their unsigned 32-bit ARGB value (0 to 4294967295) and read back as
// the low 32 bits. Every number read back is checked before it selects anything (a layer, an
// expression, an animation, a part). The savers write inside the caller's transaction and
// report a failed row, so the caller can drop the whole save. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Controls {
class Accessory;
}
namespace Effects {
class Effect;
}
namespace Objects {
class Background;
class Character;
class EventImage;
class Object;
}  // namespace Objects
namespace SQLite {
class Connection;
}
namespace Scenes {
class ScenarioScene;
}

namespace IO::ObjectDataStore {

// Top-left, bottom-left, top-right, bottom-right, as Objects::Object keeps them.
using Colors = std::array<std::uint32_t, 4>;

struct ObjectRow {
    int playdataId = 0;
    int layer = 0;
    std::string type;  // "character", "accessory", "background", "eventimage"
    std::string name;
    int alpha = 0;
    int x = 0;
    int y = 0;
    int faceIndex = 0;
    int cheekIndex = 0;
    int cheekVisible = 0;
    std::int64_t id = 0;
    int offsetX = 0;
    int offsetY = 0;
    Colors colors{};
};

struct AccessoryRow {
    std::string jumpFile;
    std::string jumpBlock;
    double moveX = 0;
    double moveY = 0;
    int startX = 0;
    int startY = 0;
};

struct AnimationRow {
    int playdataId = 0;
    int layer = 0;
    std::string name;
    int animIndex = 0;
    int visible = 0;
    int loop = 0;
    int play = 0;
    std::int64_t objectDataId = 0;
    int upper = 0;  // 1 a character's front list, 0 its back list or an accessory's parts
    Colors colors{};
};

// ---- Rows ----------------------------------------------------------------------------------
// The new row id, or 0 when the row could not be written.
std::int64_t InsertObjectData(const ObjectRow& row, SQLite::Connection& connection);
std::int64_t SaveAnimations(const AnimationRow& row, SQLite::Connection& connection);
bool InsertAccessoryData(const AccessoryRow& row, int playdataId, std::int64_t objectDataId,
                         SQLite::Connection& connection);
bool InsertEffectData(int playdataId, const Effects::Effect& effect,
                      SQLite::Connection& connection);
// The id's object rows in the order they were saved; false when there is none.
bool LoadObjects(SQLite::Connection& connection, int id, std::vector<ObjectRow>& out);
bool LoadAnimations(SQLite::Connection& connection, int playdataId, std::int64_t objectDataId,
                    std::vector<AnimationRow>& out);
// False when the object has no accessory row.
bool LoadAccessoryData(SQLite::Connection& connection, int playdataId, std::int64_t objectDataId,
                       AccessoryRow& out);

// ---- Objects -------------------------------------------------------------------------------
// Each writes one object of `layer` under the save id, or nothing when the object is on its
// way out; false when a row failed.
bool SaveCharacter(SQLite::Connection& connection, int id, int layer,
                   const Objects::Character& character);
bool SaveAccessory(SQLite::Connection& connection, int id, int layer,
                   const Controls::Accessory& accessory);
bool SaveBackground(SQLite::Connection& connection, int id, int layer,
                    const Objects::Background& background);
bool SaveEventImage(SQLite::Connection& connection, int id, int layer,
                    const Objects::EventImage& image);
// Anything else on a background layer (a colour plate, a movie) comes back as a background.
bool SaveGeneric(SQLite::Connection& connection, int id, int layer, const Objects::Object& object);
// Effects the effect manager does not keep write nothing.
bool SaveEffects(SQLite::Connection& connection, int id, const Effects::Effect& effect);

void LoadCharacter(SQLite::Connection& connection, const ObjectRow& row,
                   Scenes::ScenarioScene& scene);
void LoadAccessory(SQLite::Connection& connection, const ObjectRow& row,
                   Scenes::ScenarioScene& scene);
void LoadBackground(const ObjectRow& row, Scenes::ScenarioScene& scene);
void LoadEventImage(const ObjectRow& row, Scenes::ScenarioScene& scene);
// Recreates the id's effects through the effect registry on the scene's layers.
void LoadEffects(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene);

}  // namespace IO::ObjectDataStore
