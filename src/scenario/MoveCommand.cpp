/*
 * Registers "move" and carries it out on the current object manager. Execute checks the attributes
 * and converts the speed and curve. A background layer goes to MoveBackgrounds with a parsed
 * point. Any other layer goes to MoveCharacters with the x of the destination layer's position.
 * Both take the objects of one kind from the source layer, either place them at once or start a
 * timed move, possibly with a fade-out, and then flush deleted objects. Characters still listed
 * afterwards are moved into the destination layer's list.
 */
#include "scenario/MoveCommand.h"

#include <algorithm>
#include <list>
#include <vector>

#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/Element.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "move";
const CommandRegistration<MoveCommand> kRegistration(kKeyword);

constexpr int kDefaultSpeed = 1000;

// Skipping modes, jump mode and a frame count of 0 all mean that nothing is animated.
bool IsImmediate(int mode, int frames) {
    return mode == kSkipRead || mode == kSkipAll || mode == kJump || frames == 0;
}

// The step that takes a full opacity to 0 over the frames; at least 1, so that a long move
// still ends faded out.
int TransparentStep(int frames) { return FadeStep(255, frames, 255); }

// Collects only the objects of the source layer whose dynamic type is Kind; objects of any other
// type are left where they are.
template <typename Kind>
std::vector<Kind*> ObjectsOfLayer(Objects::ObjectManager& layers, int layer) {
    std::list<Objects::Object*> objects;
    layers.GetLayerObjects(layer, objects);
    std::vector<Kind*> found;
    for (Objects::Object* object : objects)
        if (auto* kind = dynamic_cast<Kind*>(object)) found.push_back(kind);
    return found;
}

}  // namespace

int MoveCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    const std::string source = element->GetAttribute("source");
    const std::string destination = element->GetAttribute("destination");
    if (source.empty() || destination.empty()) {
        LogCommand(kKeyword, "sourceとdestinationの指定が必要です。");
        return kPlaying;
    }
    // A speed of 500 at 60 frames per second gives 500 / 1000 × 60 = 30 frames. Any speed shorter
    // than one frame truncates to 0, which places the objects at once.
    const int frames = SpeedToFrames(element->GetAttribute("speed"));
    const bool transparent = element->GetAttribute("transparent") == "on";
    const int curve = CurveFromName(element->GetAttribute("fcurve"));
    const int sourceLayer = Objects::ObjectManager::LayerIndexFromName(source);
    // A name that maps to kLayerCount or beyond is taken as unknown and rejected before anything
    // moves.
    if (sourceLayer >= Objects::ObjectManager::kLayerCount) {
        LogCommand(kKeyword, "不明なレイヤーです。", "src:" + source);
        return kPlaying;
    }
    const int mode = play->m_conductor.m_mode;
    // Only background layers read the destination as coordinates; for other layers it names a
    // layer.
    if (IsBackgroundLayer(sourceLayer)) {
        MoveBackgrounds(sourceLayer, ParseDestination(destination), mode, frames, transparent,
                        curve);
        return kPlaying;
    }
    const int destinationLayer = Objects::ObjectManager::LayerIndexFromName(destination);
    // An unknown destination layer gives x 0: the characters still move there but stay in their
    // own layer.
    const int x = destinationLayer < Objects::ObjectManager::kLayerCount
                      ? Objects::ObjectManager::GetLayerPosition(destinationLayer).x
                      : 0;
    MoveCharacters(sourceLayer, destinationLayer, x, mode, frames, transparent, curve,
                   ScanInt(element->GetAttribute("vertical")));
    return kPlaying;
}

int MoveCommand::SpeedToFrames(const std::string& text) {
    const int milliseconds = text.empty() ? kDefaultSpeed : ScanInt(text);
    return static_cast<int>(milliseconds / 1000.0 * GameFps());
}

int MoveCommand::CurveFromName(const std::string& text) {
    if (text == "acc") return 1;
    if (text == "dec") return 2;
    return 0;
}

MoveCommand::Point MoveCommand::ParseDestination(const std::string& text) {
    std::vector<std::string> pieces;
    Utility::SplitString(pieces, text, " ,");
    if (pieces.size() != 2) {
        LogCommand(kKeyword, "移動先の指定が不正です。", "destination:" + text);
        // The move still goes ahead after the log, toward (0, 0).
        return {};
    }
    return {ScanInt(pieces[0]), ScanInt(pieces[1])};
}

void MoveCommand::MoveCharacters(int source, int destination, int x, int mode, int frames,
                                 bool transparent, int curve, int y) {
    Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    if (!layers) return;
    std::vector<Objects::Character*> moved;
    for (Objects::Character* character : ObjectsOfLayer<Objects::Character>(*layers, source)) {
        // Placed at the target at once, with the move counter set to -1. Characters that are not
        // fading still go through MoveTo and into the moved list.
        if (IsImmediate(mode, frames)) {
            character->m_x = static_cast<float>(x);
            character->m_y = static_cast<float>(y);
            character->m_moveFramesLeft = -1;
            if (transparent) {
                // Gone now, so it does not join the destination.
                character->StartFadeOut(0, 0);
                continue;
            }
        } else if (transparent) {
            // The fade runs over the same frames as the move, with the step from TransparentStep.
            character->StartFadeOut(1, TransparentStep(frames));
        }
        character->MoveTo(x, y, frames, curve);
        moved.push_back(character);
    }
    // Flushed before the relisting, so characters deleted by a fade-out at once are already out of
    // the source list.
    layers->FlushDeleted();
    Objects::ObjectManager::Layer* from = layers->GetLayer(source);
    // Without a destination layer they stay in the list they were in.
    if (!from || !layers->GetLayer(destination)) return;
    for (Objects::Character* character : moved) {
        // Only compared: a character deleted by the flush is no longer listed.
        const bool listed = std::any_of(from->begin(), from->end(), [character](const auto& held) {
            return held.get() == character;
        });
        // Only characters this call moved and that are still in the source list are transferred,
        // first out of the source and then into the destination.
        if (!listed) continue;
        layers->RemoveObject(character, source);
        layers->AddObject(character, destination);
    }
}

void MoveCommand::MoveBackgrounds(int source, Point to, int mode, int frames, bool transparent,
                                  int curve) {
    Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    if (!layers) return;
    for (Objects::Background* background : ObjectsOfLayer<Objects::Background>(*layers, source)) {
        // A background that is already fading out to be deleted keeps its fade unchanged; it still
        // moves unless it is placed at once.
        const bool leaving = background->m_fadeState == Objects::Background::kFadeOutAndDelete;
        if (IsImmediate(mode, frames)) {
            background->m_x = static_cast<float>(to.x);
            background->m_y = static_cast<float>(to.y);
            background->m_moveFramesLeft = -1;
            if (transparent) {
                if (!leaving) {
                    // Set fully transparent and marked for deletion after the fade, then updated
                    // once before the flush below.
                    background->m_opacity = 0;
                    background->m_fadeStep = 0;
                    background->m_fadeState = Objects::Background::kFadeOutAndDelete;
                    background->Update();
                }
                continue;
            }
        } else if (transparent && !leaving) {
            background->m_fadeState = Objects::Background::kFadeOutAndDelete;
            background->m_fadeStep = TransparentStep(frames);
        }
        // Background MoveTo takes the curve before the frames, the reverse of the character call.
        background->MoveTo(to.x, to.y, curve, frames);
    }
    layers->FlushDeleted();
}

}  // namespace Scenario
