/*
 * Each command looks up its object by name in the current object manager, checks its attributes
 * and returns kPlaying on every path, so a bad line is logged and the script goes on. "animation"
 * searches a character's back list and then its front list, or an accessory's parts, and sets the
 * play mode. "facechange" and "cheekchange" act on characters only. "objectcolor" takes its colour
 * parsing and corner colours from the set command and its opacity from the shared alpha helper.
 */
#include "scenario/ObjectLookCommands.h"

#include <memory>
#include <vector>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "objects/Animation.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/SetCommand.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kAnimationKeyword = "animation";
constexpr const char* kFaceKeyword = "facechange";
constexpr const char* kCheekKeyword = "cheekchange";
constexpr const char* kColorKeyword = "objectcolor";
const CommandRegistration<AnimationCommand> kAnimationRegistration(kAnimationKeyword);
const CommandRegistration<FaceChangeCommand> kFaceRegistration(kFaceKeyword);
const CommandRegistration<CheekChangeCommand> kCheekRegistration(kCheekKeyword);
const CommandRegistration<ObjectColorCommand> kColorRegistration(kColorKeyword);

using AnimationList = std::vector<std::unique_ptr<Objects::Animation>>;

// With no current object manager nothing is found, and the callers log the object as missing.
Objects::Object* FindObject(const std::string& name) {
    const Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    return layers ? layers->FindByName(name) : nullptr;
}

// When a list holds the same name twice, the first one is returned.
Objects::Animation* FindInList(const AnimationList& list, const std::string& name) {
    for (const auto& animation : list)
        if (animation->m_name == name) return animation.get();
    return nullptr;
}

}  // namespace

int AnimationCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element || !ActingPlayScene(scene, kAnimationKeyword)) return kPlaying;
    const std::string name = RequiredAttribute(element, "object", kAnimationKeyword);
    if (name.empty()) return kPlaying;
    Objects::Object* object = FindObject(name);
    if (!object) {
        LogCommand(kAnimationKeyword, "指定のobjectが存在しません。", name);
        return kPlaying;
    }
    const std::string type = RequiredAttribute(element, "type", kAnimationKeyword);
    if (type.empty()) return kPlaying;
    // Only the exact word "on" loops; any other value plays once. The animation plays unless
    // "state" is exactly "off", so a missing "state" plays.
    const bool loop = element->GetAttribute("loop") == "on";
    const bool play = element->GetAttribute("state") != "off";

    Objects::Animation* animation = nullptr;
    // A character is tried before an accessory; an object that is neither finds no animation and
    // is logged as missing.
    if (auto* character = dynamic_cast<Objects::Character*>(object))
        animation = FindCharacterAnimation(*character, type, play);
    else if (auto* accessory = dynamic_cast<Controls::Accessory*>(object))
        animation = accessory->FindPart(type);
    if (!animation) {
        LogCommand(kAnimationKeyword, "指定のアニメーションが存在しません。", type);
        return kPlaying;
    }
    // Starting plays from frame 0 with the timer at 0 and shows the animation; stopping leaves its
    // frame and visibility as they are.
    if (play) {
        animation->m_frameTimer = 0;
        animation->m_currentFrame = 0;
        animation->m_visible = 1;
        animation->m_playMode = loop ? Objects::Animation::kLooping : Objects::Animation::kOnce;
    } else {
        animation->m_playMode = Objects::Animation::kStopped;
    }
    animation->m_changed = 1;
    return kPlaying;
}

Objects::Animation* AnimationCommand::FindCharacterAnimation(Objects::Character& character,
                                                             const std::string& name, bool play) {
    // The back list is searched first: if both lists hold the name, the back one is returned and
    // the front resting pose is left untouched.
    for (AnimationList* list : {&character.m_backAnimations, &character.m_frontAnimations}) {
        Objects::Animation* found = FindInList(*list, name);
        if (!found) continue;
        // The list is not empty here, since it has just matched. The resting pose can be the
        // animation that was found: when it is played, it is hidden here, and Execute then sets it
        // visible again and playing.
        Objects::Animation& resting = *list->front();
        resting.m_playMode = Objects::Animation::kStopped;
        if (play) {
            resting.m_visible = 0;
        } else {
            resting.m_currentFrame = 0;
            resting.m_visible = 1;
        }
        resting.m_changed = 1;
        return found;
    }
    return nullptr;
}

int FaceChangeCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element || !ActingPlayScene(scene, kFaceKeyword)) return kPlaying;
    const std::string name = RequiredAttribute(element, "object", kFaceKeyword);
    if (name.empty()) return kPlaying;
    auto* character = dynamic_cast<Objects::Character*>(FindObject(name));
    if (!character) {
        LogCommand(kFaceKeyword, "キャラクターが見つかりません。", name);
        return kPlaying;
    }
    const std::string type = element->GetAttribute("type");
    // A negative index means the name is not an expression; an empty "type" lands here too and is
    // logged as given.
    const int index = FaceIndexFromName(type);
    if (index < 0) {
        LogCommand(kFaceKeyword, "無効なインデックスが指定されました。", type);
        return kPlaying;
    }
    character->SetFace(index);
    return kPlaying;
}

int CheekChangeCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element || !ActingPlayScene(scene, kCheekKeyword)) return kPlaying;
    const std::string name = RequiredAttribute(element, "object", kCheekKeyword);
    if (name.empty()) return kPlaying;
    const std::string type = element->GetAttribute("type");
    // "type" is checked before the object is looked up, so a missing type is reported even when
    // the object does not exist.
    if (type.empty()) {
        LogCommand(kCheekKeyword, "typeの指定が必要です。", name);
        return kPlaying;
    }
    const std::string visibleText = element->GetAttribute("visible");
    // Empty or "off" hides the cheeks and "on" shows them; any other value logs and leaves the
    // character unchanged.
    int visible = 0;
    if (visibleText == "on") {
        visible = 1;
    } else if (!visibleText.empty() && visibleText != "off") {
        // The message has no opening bracket.
        Debug::DebugManager::Log("<" + std::string(kCheekKeyword) + ">" +
                                 Utility::Utf8ToString("：visibleに不明な値が指定されました。") +
                                 visibleText + ")\n");
        return kPlaying;
    }
    Objects::Object* object = FindObject(name);
    if (!object) {
        LogCommand(kCheekKeyword, "キャラクターが見つかりません。", name);
        return kPlaying;
    }
    auto* character = dynamic_cast<Objects::Character*>(object);
    if (!character) {
        LogCommand(kCheekKeyword, "キャラクターではありません。", name);
        return kPlaying;
    }
    // When SetCheekByName returns false, the shown flag is left alone and nothing is marked dirty.
    if (character->SetCheekByName(type)) {
        character->m_cheeks.m_shown = visible;
        character->m_cheeks.MarkDirty();
    }
    return kPlaying;
}

int ObjectColorCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element || !ActingPlayScene(scene, kColorKeyword)) return kPlaying;
    // "object" is read directly instead of through RequiredAttribute, so this command logs its own
    // message when it is missing.
    const std::string name = element->GetAttribute("object");
    if (name.empty()) {
        LogCommand(kColorKeyword, "オブジェクトの指定が必要です。");
        return kPlaying;
    }
    Objects::Object* object = FindObject(name);
    if (!object) {
        LogCommand(kColorKeyword, "オブジェクトがありません。", name);
        return kPlaying;
    }
    const std::string color = element->GetAttribute("color");
    // The colour comes before the alpha, so a bad colour returns before the alpha is applied,
    // while "alpha" on its own still works.
    if (!color.empty()) {
        const std::optional<SetCommand::CornerColors> colors = SetCommand::ParseColorList(color);
        if (!colors) {
            LogCommand(kColorKeyword, "色指定に誤りがあります。", color);
            return kPlaying;
        }
        SetCommand::SetCornerColors(*object, *colors);
    }
    const std::string alpha = element->GetAttribute("alpha");
    if (!alpha.empty()) ApplyAlpha(*object, alpha);
    return kPlaying;
}

}  // namespace Scenario
