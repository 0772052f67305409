// The set command: backgrounds, standing and face characters and event pictures placed on
// the play scene's layers, the layer deciding what the object name means. The restore of a
// saved game uses the same builders with the scene's own object manager, so a restored
// object is made exactly as the script made it.
//
// Without an object manager the builders use the current scene's layers. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "scenario/ScriptCommand.h"

namespace Objects {
class Background;
class Character;
class EventImage;
class Object;
class ObjectManager;
}  // namespace Objects
namespace Scenes {
class Scene;
}

namespace Scenario {

// The 99 expression names "表情１" to "表情９９" give 0 to 98; anything else -1.
int FaceIndexFromName(const std::string& name);

class SetCommand : public ScriptCommand {
public:
    struct Offset {
        int x = 0;
        int y = 0;
    };
    struct CornerColors {
        std::uint32_t topLeft = 0;
        std::uint32_t topRight = 0;
        std::uint32_t bottomLeft = 0;
        std::uint32_t bottomRight = 0;
    };

    // "position" names the layer and so the kind of "object"; "section" places a background,
    // "type" picks a character's expression, "color" and "alpha" tint, "voicetarget" and
    // "voicefile" bind a voice to the new character's lips. Scenery: acts while jumping only
    // inside a select-item block. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // An image background ("Background\" + name under the texture folder, the name with its
    // extension) at the layer's anchor plus the section offset; it replaces the objects of
    // the layer at the same offset at the end of the next update. A name without "." is a
    // movie. Null, nothing added, when the image or movie cannot be shown.
    static Objects::Object* CreateBackground(const std::string& name, int layer, int offsetX,
                                             int offsetY, Objects::ObjectManager* manager,
                                             int opacity);
    // How a character comes onto its layer: the script's fade-in, which sends the layer's
    // characters away; at once, as skipping does; or at once beside what the layer already
    // holds, as a saved game is rebuilt (a "move" may have put several on one layer).
    static constexpr int kPlaceFading = 0;
    static constexpr int kPlaceAtOnce = 1;
    static constexpr int kPlaceRestored = 2;

    // "Object\Character\" + name + ".tsobj" on a stand layer (3 to 13), placed as `restore`
    // says.
    static Objects::Character* CreateCharacter(Objects::ObjectManager* manager,
                                               const std::string& name, int layer,
                                               Scenes::Scene* scene, int restore);
    // "Object\Face\" + name + ".tsobj" on a face layer.
    static Objects::Character* CreateFaceCharacter(Objects::ObjectManager* manager,
                                                   const std::string& name, int layer,
                                                   Scenes::Scene* scene,
                                                   int restore = kPlaceFading);
    // "Event\" + name under the texture folder over the layer's event pictures, which fade
    // out; `restored` shows it at once beside them instead, as a saved game is rebuilt. Null
    // when the picture cannot be shown.
    static Objects::EventImage* CreateEventImage(const std::string& name, int layer,
                                                 Scenes::Scene* scene,
                                                 Objects::ObjectManager* manager,
                                                 bool restored = false);

    // The offset of a section "left|center|right, top|middle|bottom": a screen width or
    // height to either side. (0, 0) for an empty text, and with a log line for a bad one.
    static Offset ParseSection(const std::string& text);
    // One "RRGGBB" for every corner, or four (top-left, top-right, bottom-left,
    // bottom-right), separated by commas or spaces; nothing for any other count.
    static std::optional<CornerColors> ParseColorList(const std::string& text);
    static void SetCornerColors(Objects::Object& object, const CornerColors& colors);
    // "color" (and then "alpha") of the element on the object; a bad list is logged.
    static void ApplyColor(const Element& element, Objects::Object& object);
    // Binds "voicefile" to the characters of the layer when "voicetarget" names `position`.
    static void BindVoice(const Element& element, const std::string& position, int layer);
    // Every character of the layer that is not leaving moves its lips to the sound.
    static void BindLayerToVoice(Objects::ObjectManager& manager, int layer,
                                 const std::string& soundName);

private:
    // The looping muted movie (movie folder + name + ".dat") of a name without ".", placed
    // as an image background is; null when it cannot be played.
    static Objects::Object* CreateMovieBackground(const std::string& name, int layer, int offsetX,
                                                  int offsetY, Objects::ObjectManager& manager,
                                                  int opacity);
    // Loads the character file under "Object\<folder>" and places it; null, logged, when the
    // file holds no character or the layer refuses it.
    static Objects::Character* LoadCharacter(Objects::ObjectManager* manager,
                                             const std::string& folder, const std::string& name,
                                             int layer, Scenes::Scene* scene, int restore);
    // Sends the layer's characters out and adds the new one, at once when restoring or
    // skipping, else with a cross-fade. False when the layer does not take it.
    static bool PlaceCharacter(int layer, Objects::Character& character,
                               Objects::ObjectManager& manager, Scenes::Scene* scene, int restore);
    // Expression, voice and colours of a character the command just placed.
    static void SetUpCharacter(const Element& element, Objects::Character& character,
                               const std::string& position, int layer);
};

// Whether the scene is the play scene with its scenario skipping or jumping (modes 2 to 4):
// objects then appear at once.
bool IsSkipping(const Scenes::Scene* scene);

}  // namespace Scenario
