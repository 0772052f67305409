// Each kind of layer object: which of its fields a save keeps, and how the builder of its
// script command brings it back.
#include "io/ObjectDataStore.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "scenario/AccessoryCommand.h"
#include "scenario/SetCommand.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace IO::ObjectDataStore {
namespace {

using AnimationList = std::vector<std::unique_ptr<Objects::Animation>>;

// Fills the fields that every kind shares, converting float positions and offsets with
// TruncateToInt; each Save function then overrides what its kind stores differently.
ObjectRow MakeRow(int id, int layer, const char* type, const Objects::Object& object) {
    ObjectRow row;
    row.playdataId = id;
    row.layer = layer;
    row.type = type;
    row.name = object.m_name;
    row.alpha = object.m_opacity;
    row.x = Objects::TruncateToInt(object.m_x);
    row.y = Objects::TruncateToInt(object.m_y);
    row.offsetX = Objects::TruncateToInt(object.m_offsetX);
    row.offsetY = Objects::TruncateToInt(object.m_offsetY);
    row.colors = object.m_colors;
    return row;
}

// `upper` tells a character's front list (1) from its back list and an accessory's parts (0).
bool SaveAnimationList(SQLite::Connection& connection, int id, int layer, std::int64_t objectId,
                       const AnimationList& animations, int upper) {
    // animIndex is the position in the list, and loading finds the animation again by that
    // position.
    for (std::size_t index = 0; index < animations.size(); ++index) {
        const Objects::Animation& animation = *animations[index];
        AnimationRow row;
        row.playdataId = id;
        row.layer = layer;
        row.name = animation.m_name;
        row.animIndex = static_cast<int>(index);
        row.visible = animation.m_visible;
        // The play mode goes into both columns: loading takes play as the stored mode and loop to
        // choose between looping and playing once on restart.
        row.loop = animation.m_playMode;
        row.play = animation.m_playMode;
        row.objectDataId = objectId;
        row.upper = upper;
        row.colors = animation.m_colors;
        // The first failed insert stops the list and fails the whole save; rows already written
        // are not removed here.
        if (SaveAnimations(row, connection) == 0) return false;
    }
    return true;
}

// Example: a stored alpha of 300 shows at 255, and one of -5 shows at 0.
int ToOpacity(int alpha) { return std::clamp(alpha, 0, 255); }

// Rows on these layers are rebuilt with CreateFaceCharacter; rows on any other layer use
// CreateCharacter.
bool IsFaceLayer(int layer) { return layer == 17 || layer == 18 || layer == 21 || layer == 22; }

// A stored play mode outside the animation's modes stops it.
int ToPlayMode(int play) {
    // Example: a stored value one past kFinished loads as kStopped.
    return play >= Objects::Animation::kStopped && play <= Objects::Animation::kFinished
               ? play
               : Objects::Animation::kStopped;
}

// A stored index only selects an animation that the object file still has.
Objects::Animation* FindAnimation(const AnimationList& animations, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < animations.size()
               ? animations[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void ApplyAnimationRow(Objects::Animation& animation, const AnimationRow& row) {
    animation.m_playMode = ToPlayMode(row.play);
    animation.m_visible = row.visible;
    animation.m_colors = row.colors;
    animation.m_changed = 1;
}

// A stored NaN or infinity becomes a step of zero.
float ToGlideStep(double stored) { return std::isfinite(stored) ? static_cast<float>(stored) : 0; }

}  // namespace

bool SaveCharacter(SQLite::Connection& connection, int id, int layer,
                   const Objects::Character& character) {
    // A leaving character writes no row, so it is absent after loading.
    if (character.m_state == Objects::Character::StateLeaving) return true;
    ObjectRow row = MakeRow(id, layer, "character", character);
    // A character that is fading in is stored fully opaque, as it will be once the fade ends.
    if (character.m_state == Objects::Character::StateFadingIn) row.alpha = 255;
    // A character on its way somewhere is saved where it is going.
    if (character.m_moveFramesLeft >= 0) {
        row.x = character.m_moveTargetX;
        row.y = character.m_moveTargetY;
    }
    row.faceIndex = character.m_faceIndex;
    row.cheekIndex = character.m_cheekIndex;
    row.cheekVisible = character.m_cheeks.m_shown;
    // Characters always store zero offsets, whatever the object holds.
    row.offsetX = 0;
    row.offsetY = 0;
    // A returned id of 0 is taken as failure. Otherwise the id ties each animation row to this
    // object row: the front list is tagged 1, then the back list is tagged 0.
    const std::int64_t objectId = InsertObjectData(row, connection);
    return objectId != 0 &&
           SaveAnimationList(connection, id, layer, objectId, character.m_frontAnimations, 1) &&
           SaveAnimationList(connection, id, layer, objectId, character.m_backAnimations, 0);
}

bool SaveAccessory(SQLite::Connection& connection, int id, int layer,
                   const Controls::Accessory& accessory) {
    // An accessory that is fading out to be deleted is left out of the save and counts as saved.
    if (accessory.m_fadeMode == Controls::Accessory::FadeOutAndDelete) return true;
    ObjectRow object = MakeRow(id, layer, "accessory", accessory);
    // Saved as it will be once shown, as characters are.
    if (accessory.m_fadeMode == Controls::Accessory::FadeIn) object.alpha = 255;
    const std::int64_t objectId = InsertObjectData(object, connection);
    // Without the object row there is no id to hang the accessory row and the part rows on.
    if (objectId == 0) return false;
    AccessoryRow row;
    row.jumpFile = accessory.m_jumpFile;
    row.jumpBlock = accessory.m_jumpBlock;
    row.moveX = accessory.m_moveStepX;
    row.moveY = accessory.m_moveStepY;
    row.startX = Objects::TruncateToInt(accessory.m_start.x);
    row.startY = Objects::TruncateToInt(accessory.m_start.y);
    // The accessory row goes in before its parts, and a failure in either fails the save.
    return InsertAccessoryData(row, id, objectId, connection) &&
           SaveAnimationList(connection, id, layer, objectId, accessory.m_parts, 0);
}

bool SaveBackground(SQLite::Connection& connection, int id, int layer,
                    const Objects::Background& background) {
    // A background that is fading out to be deleted writes nothing and counts as saved.
    if (background.m_fadeState == Objects::Background::kFadeOutAndDelete) return true;
    ObjectRow row = MakeRow(id, layer, "background", background);
    // A fading background is saved as its fade leaves it: opaque, or gone and kept.
    if (background.m_fadeState == Objects::Background::kFadeIn) row.alpha = 255;
    if (background.m_fadeState == Objects::Background::kFadeOutAndKeep) row.alpha = 0;
    // A moving background is saved at its target, as a moving character is.
    if (background.m_moveFramesLeft >= 0) {
        row.x = Objects::TruncateToInt(background.m_targetX);
        row.y = Objects::TruncateToInt(background.m_targetY);
    }
    return InsertObjectData(row, connection) != 0;
}

bool SaveEventImage(SQLite::Connection& connection, int id, int layer,
                    const Objects::EventImage& image) {
    // A fading-out event image writes nothing and counts as saved.
    if (image.m_fadeState == Objects::EventImage::kFadeOut) return true;
    return InsertObjectData(MakeRow(id, layer, "eventimage", image), connection) != 0;
}

bool SaveGeneric(SQLite::Connection& connection, int id, int layer, const Objects::Object& object) {
    // Any other object is stored under the "background" type with only the shared fields.
    return InsertObjectData(MakeRow(id, layer, "background", object), connection) != 0;
}

bool SaveEffects(SQLite::Connection& connection, int id, const Effects::Effect& effect) {
    const Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    // Effects the manager does not keep, and every effect when there is no manager, count as
    // saved, so they never fail the save.
    if (!effects || !effects->IsSave(&effect)) return true;
    return InsertEffectData(id, effect, connection);
}

void LoadCharacter(SQLite::Connection& connection, const ObjectRow& row,
                   Scenes::ScenarioScene& scene) {
    Objects::ObjectManager* manager = &scene.m_objectManager;
    // Beside what the rows before it put on the layer: a "move" may have gathered several.
    constexpr int kRestored = Scenario::SetCommand::kPlaceRestored;
    Objects::Character* character = IsFaceLayer(row.layer)
                                        ? Scenario::SetCommand::CreateFaceCharacter(
                                              manager, row.name, row.layer, &scene, kRestored)
                                        : Scenario::SetCommand::CreateCharacter(
                                              manager, row.name, row.layer, &scene, kRestored);
    // When the name no longer makes a character, the row is skipped without a log line.
    if (!character) return;
    // Shown at the stored opacity, which a fade-in would replace.
    if (character->m_state == Objects::Character::StateFadingIn) character->EndFadeIn();
    // The opacity is clamped to 0..255, whatever value was stored.
    character->m_opacity = ToOpacity(row.alpha);
    character->m_x = static_cast<float>(row.x);
    character->m_y = static_cast<float>(row.y);
    character->m_colors = row.colors;
    // A stored expression only counts while the character's file still has it.
    if (row.faceIndex >= 0 &&
        static_cast<std::size_t>(row.faceIndex) < character->m_face.m_sets.size())
        character->SetFace(row.faceIndex);
    // Any nonzero stored visibility counts as shown.
    character->SetCheekByIndex(row.cheekIndex, row.cheekVisible != 0 ? 1 : 0);
    // The move target is set to the restored position as well.
    character->m_moveTargetX = row.x;
    character->m_moveTargetY = row.y;

    std::vector<AnimationRow> animations;
    // Only the rows of this play and of this object row's id are loaded; a stored index past the
    // end of its list is skipped below.
    LoadAnimations(connection, row.playdataId, row.id, animations);
    for (const AnimationRow& saved : animations) {
        // An upper of 1 picks the front list; any other value picks the back list.
        Objects::Animation* animation = FindAnimation(
            saved.upper == 1 ? character->m_frontAnimations : character->m_backAnimations,
            saved.animIndex);
        if (!animation) continue;
        ApplyAnimationRow(*animation, saved);
        // A stopped animation keeps just the fields applied from its row.
        if (animation->m_playMode == Objects::Animation::kStopped) continue;
        // A running animation starts over; one that had finished plays once more.
        animation->m_currentFrame = 0;
        animation->m_frameTimer = 0;
        animation->m_visible = 1;
        // Example: loop holds the value saved as play, so an animation saved as kLooping loops
        // again, and one saved with any other running mode, kFinished included, plays once.
        animation->m_playMode = saved.loop == Objects::Animation::kLooping
                                    ? Objects::Animation::kLooping
                                    : Objects::Animation::kOnce;
    }
}

void LoadAccessory(SQLite::Connection& connection, const ObjectRow& row,
                   Scenes::ScenarioScene& scene) {
    AccessoryRow saved;
    // Without its accessory row, nothing is created for this object.
    if (!LoadAccessoryData(connection, row.playdataId, row.id, saved)) return;
    // The accessory is built at the start position and glide steps of the accessory row, not at
    // the object row's x and y.
    Controls::Accessory* accessory = Scenario::AccessoryCommand::CreateAccessory(
        &scene.m_objectManager, &scene, row.name, row.layer, true, saved.startX, true, saved.startY,
        ToGlideStep(saved.moveX), ToGlideStep(saved.moveY), saved.jumpFile, saved.jumpBlock);
    if (!accessory) return;
    // Fade mode and step are cleared so that the stored opacity set below is what shows.
    accessory->m_fadeMode = Controls::Accessory::FadeNone;
    accessory->m_fadeStep = 0;
    accessory->m_opacity = ToOpacity(row.alpha);
    accessory->m_colors = row.colors;

    std::vector<AnimationRow> parts;
    LoadAnimations(connection, row.playdataId, row.id, parts);
    for (const AnimationRow& part : parts) {
        // A part that the accessory does not give back is skipped.
        if (Objects::Animation* animation = accessory->GetPart(part.animIndex))
            ApplyAnimationRow(*animation, part);
    }
}

void LoadBackground(const ObjectRow& row, Scenes::ScenarioScene& scene) {
    // Only the low 8 bits of the stored alpha are passed, so 256 becomes 0, whereas characters and
    // accessories clamp theirs.
    Objects::Object* background = Scenario::SetCommand::CreateBackground(
        row.name, row.layer, row.offsetX, row.offsetY, &scene.m_objectManager, row.alpha & 0xFF);
    if (!background) return;
    background->m_x = static_cast<float>(row.x);
    background->m_y = static_cast<float>(row.y);
    background->m_colors = row.colors;
}

void LoadEventImage(const ObjectRow& row, Scenes::ScenarioScene& scene) {
    // Shown at once beside the layer's other pictures, which "picture" may have put there.
    Objects::EventImage* image = Scenario::SetCommand::CreateEventImage(
        row.name, row.layer, &scene, &scene.m_objectManager, true);
    // Free pictures stand where the script put them.
    if (!image) return;
    image->m_x = static_cast<float>(row.x);
    image->m_y = static_cast<float>(row.y);
    image->m_colors = row.colors;
}

void LoadEffects(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene) {
    const Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    if (!effects) return;
    const auto query = connection.Prepare(
        "SELECT position, classname, argument FROM effectdata WHERE playdata_id = ? ORDER BY "
        "rowid");
    // When the query cannot be prepared or bound, one line is logged and no effect of this play is
    // restored.
    if (!query || !query->BindInt(1, id)) {
        Debug::DebugManager::Log("effect deserialize error(" + std::to_string(id) + ")");
        return;
    }
    while (query->Step()) {
        std::string position;
        std::string className;
        std::string argument;
        // A row with any column that does not read as text is skipped.
        if (!query->ColumnText(0, position) || !query->ColumnText(1, className) ||
            !query->ColumnText(2, argument))
            continue;
        std::unique_ptr<Effects::Effect> effect = effects->NewEffect(className);
        // A class name that the manager cannot make is skipped.
        if (!effect) continue;
        // These fields are set before Initialize, so Initialize runs with the restored argument,
        // position, owner and flag in place.
        effect->m_argument = std::move(argument);
        effect->m_position = std::move(position);
        effect->m_name = std::move(className);
        effect->m_owner = &scene;
        effect->m_restored = true;
        effect->Initialize();
        // The layer is asked for only after Initialize.
        const int layer = effect->GetLayer();
        Objects::ObjectManager::Layer* list = scene.m_objectManager.GetLayer(layer);
        // The effect is added only to an existing layer and only when the manager does not already
        // hold it. On success, release gives up ownership to the manager; otherwise Finalize runs
        // and the unique_ptr deletes the effect at the end of the loop body.
        if (list && !scene.m_objectManager.Contains(effect.get()) &&
            scene.m_objectManager.AddObject(effect.get(), layer)) {
            effect->m_layer = layer;
            effect.release();
        } else {
            effect->Finalize();
        }
    }
}

}  // namespace IO::ObjectDataStore
