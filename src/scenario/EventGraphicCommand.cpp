/*
 * Shows one page of a named event picture. The previous upper picture is kept on the lower event
 * layer, and the new one fades in on the upper layer when the scene is a ScenarioScene. The first
 * time an event is shown, a system variable named after the event is set to 1, and the gallery
 * completion check may raise the "all02" flag and push an achievement pop-up once. Page lookups go
 * to the game database: click regions through a prepared query here, and the image file through
 * EventGraphicTables. The play scene is finally told whether the page offers a click window.
 */
#include "scenario/EventGraphicCommand.h"

#include <memory>

#include "gamedata/AchievementManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/EventGraphicTables.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/SystemVariableManager.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "eventgraphic";
constexpr const char* kAllSeenVariable = "all02";
constexpr const char* kReplaySceneClass = "MemoryScene";
const CommandRegistration<EventGraphicCommand> kRegistration(kKeyword);

// Binds the event name to the first placeholder and the page to the second; null when the database
// is absent, preparing fails or either bind fails.
std::unique_ptr<SQLite::PreparedStatement> PreparePage(const char* sql,
                                                       const std::string& eventName, int index) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return nullptr;
    auto query = databases->m_gameData.Prepare(sql);
    if (query && query->BindText(1, eventName) && query->BindInt(2, index)) return query;
    return nullptr;
}

int SystemInt(const std::string& name) {
    return Variable::GetIntVariable(name, Variable::SystemVariableManager::GetInstance());
}

// The first event picture of the layer, taken out of it; null when there is none.
std::unique_ptr<Objects::EventImage> TakeEventImage(Objects::ObjectManager& layers, int layer) {
    std::list<Objects::Object*> objects;
    layers.GetLayerObjects(layer, objects);
    for (Objects::Object* object : objects) {
        if (auto* image = dynamic_cast<Objects::EventImage*>(object)) {
            layers.RemoveObject(image, layer);
            return std::unique_ptr<Objects::EventImage>(image);
        }
    }
    return nullptr;
}

}  // namespace

int EventGraphicCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    const std::string name = RequiredAttribute(element, "name", kKeyword);
    if (name.empty()) return kPlaying;
    // "display" counts from 1, and pages from 0: display 1 gives index 0, and anything that scans
    // to 0 or below is refused.
    const int index = ScanInt(element->GetAttribute("display")) - 1;
    if (index < 0) {
        LogCommand(kKeyword, "displayの指定は、0以上です。");
        return kPlaying;
    }
    ShowEventImage(scene, name, index);
    if (Variable::PlayData* data = Variable::PlayData::GetInstance()) data->eventGraphicName = name;
    // A variable still at 0 means this event has not been seen, so the gallery check runs only
    // when a picture is newly seen.
    if (SystemInt(name) == 0) {
        if (auto* system = Variable::SystemVariableManager::GetInstance()) system->SetInt(name, 1);
        CheckGalleryComplete();
    }
    // The click window is offered only when the page has regions, "button" is not "off" and the
    // scene is not the replay scene; otherwise any earlier click window is withdrawn.
    if (HasClickRects(name, index) && element->GetAttribute("button") != "off" &&
        play->m_className != kReplaySceneClass)
        play->SetClickableEventGraphic(index);
    else
        play->SetUnclickableEventGraphic();
    return kPlaying;
}

std::string EventGraphicCommand::QueryImageFile(const std::string& eventName, int index) {
    return Scenes::EventGraphicTables::ReadImageFile(eventName, index).value_or(std::string());
}

bool EventGraphicCommand::HasClickRects(const std::string& eventName, int index) {
    const auto query = PreparePage(
        "select count(*) from eventgraphicclick_rect where event_name = ? and display_order = ?",
        eventName, index);
    // Any failed prepare, bind or step counts as no regions.
    return query && query->Step() && query->ColumnInt(0) > 0;
}

void EventGraphicCommand::ShowEventImage(Scenes::Scene* scene, const std::string& eventName,
                                         int index) {
    Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    if (!layers) return;
    // Queued objects go first: the queue must not outlive what it points to.
    layers->FlushDeleted();
    // The upper picture is taken out before both layers are released, so it survives them and can
    // move down.
    std::unique_ptr<Objects::EventImage> previous = TakeEventImage(*layers, kEventUpperLayer);
    for (const int layer : {kEventUpperLayer, kEventLowerLayer})
        if (Objects::ObjectManager::Layer* list = layers->GetLayer(layer))
            Objects::ObjectManager::ReleaseList(*list);
    const std::string file = QueryImageFile(eventName, index);
    const IO::FileManager* files = IO::FileManager::GetInstance();
    auto image = std::make_unique<Objects::EventImage>();
    image->m_name = file;
    // The file is looked for under the texture directory's "Event" folder; an empty or refused
    // name loads nothing.
    if (!file.empty() && files && IsAcceptedFileName(kKeyword, file))
        image->SetImage(files->GetPath(IO::FileManager::Texture) + "Event\\" + file);
    // No quad means no image was loaded, so both event layers stay empty.
    if (!image->m_quad) {
        LogCommand(kKeyword, "イベント画像を表示できません。", eventName);
        // The picture taken from the upper layer goes with the rest.
        if (previous) previous->Finalize();
        return;
    }
    Objects::EventImage::UnlockGallery(file);
    if (dynamic_cast<Scenes::ScenarioScene*>(scene))
        image->m_fadeState = Objects::EventImage::kFadeIn;
    // Ownership passes to the layer only when AddObject succeeds; otherwise the unique_ptr deletes
    // the image on return.
    if (layers->AddObject(image.get(), kEventUpperLayer)) (void)image.release();
    if (previous && layers->AddObject(previous.get(), kEventLowerLayer)) (void)previous.release();
    // After a successful move to the lower layer the pointer is null, so only a picture that could
    // not be placed is finalized here.
    if (previous) previous->Finalize();
}

void EventGraphicCommand::CheckGalleryComplete() {
    // Setting the flag below makes this test fail on every later call, so the pop-up is pushed
    // once.
    if (SystemInt(kAllSeenVariable) >= 1 ||
        !Scenes::EventGraphicTables::IsEveryGalleryPictureSeen())
        return;
    if (GameData::AchievementManager* achievements = GameData::AchievementManager::GetInstance())
        achievements->Push(Utility::Utf8ToString("イラスト追加"));
    if (auto* system = Variable::SystemVariableManager::GetInstance())
        system->SetInt(kAllSeenVariable, 1);
}

}  // namespace Scenario
