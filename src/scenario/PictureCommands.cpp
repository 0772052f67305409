/*
 * "picture" builds an event image from a file in the texture folder's "Event\" directory, places
 * it and hands it to a layer of the scene's object manager. "eventgraphicend" clears the event
 * picture state held by the scene and by the play data, empties the lower event layer and fades
 * out the upper one. The object manager owns the new picture only once AddObject succeeds; before
 * that the unique_ptr deletes it on every early return.
 */
#include "scenario/PictureCommands.h"

#include <cstdlib>
#include <memory>

#include "io/FileManager.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kPictureKeyword = "picture";
constexpr const char* kEndKeyword = "eventgraphicend";
const CommandRegistration<PictureCommand> kPictureRegistration(kPictureKeyword);
const CommandRegistration<EventGraphicEndCommand> kEndRegistration(kEndKeyword);

}  // namespace

int PictureCommand::Execute(Scenes::Scene* scene, const Element* element) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play || !element) return kPlaying;
    std::string values[4];
    const char* const names[] = {"name", "x", "y", "position"};
    // The attributes are read in order, and the first empty one stops the command, so the later
    // ones are never read.
    for (int i = 0; i < 4; ++i) {
        values[i] = RequiredAttribute(element, names[i], kPictureKeyword);
        if (values[i].empty()) return kPlaying;
    }
    const std::string& name = values[0];
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (!files || !IsAcceptedFileName(kPictureKeyword, name)) return kPlaying;
    auto picture = std::make_unique<Objects::EventImage>();
    picture->SetImage(files->GetPath(IO::FileManager::Texture) + "Event\\" + name);
    // A picture with no quad counts as not loaded; it is freed on return.
    if (!picture->m_quad) {
        LogCommand(kPictureKeyword, "画像を読み込めません。", name);
        return kPlaying;
    }
    // atoi gives 0 for text that is not a number and stops at the first non-digit, so "12px" gives
    // 12.
    picture->m_x = static_cast<float>(std::atoi(values[1].c_str()));
    picture->m_y = static_cast<float>(std::atoi(values[2].c_str()));
    picture->m_name = name;
    picture->m_fadeState = Objects::EventImage::kFadeIn;
    const int layer = Objects::ObjectManager::LayerIndexFromName(values[3]);
    // Ownership is released only when the manager has taken the picture; on failure it is
    // destroyed at the end of the scope.
    if (play->m_objectManager.AddObject(picture.get(), layer)) (void)picture.release();
    return kPlaying;
}

int EventGraphicEndCommand::Execute(Scenes::Scene* scene, const Element* element) {
    (void)element;
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play) return kPlaying;
    play->m_eventGraphicClick.m_visible = 0;
    play->m_eventGraphicClick.m_opacity = 0;
    play->m_eventGraphicId = 0;
    Variable::PlayData* data = Variable::PlayData::GetInstance();
    if (data) data->clickableEventGraphic = 0;
    if (Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent()) {
        // Queued objects go first: the queue must not outlive what it points to.
        layers->FlushDeleted();
        if (Objects::ObjectManager::Layer* lower = layers->GetLayer(kEventLowerLayer))
            Objects::ObjectManager::ReleaseList(*lower);
        layers->FadeOutEventImages(kEventUpperLayer);
    }
    // The play data's picture name is cleared last, after the layers have been handled.
    if (data) data->eventGraphicName.clear();
    return kPlaying;
}

}  // namespace Scenario
