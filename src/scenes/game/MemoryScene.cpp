#include "scenes/game/MemoryScene.h"

#include <string_view>

#include "objects/TextBox.h"
#include "scenes/SceneManager.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(MemoryScene::kClassName, [] { return std::make_unique<MemoryScene>(); });

// The play's windows that the memory windows stand in for.
bool IsPlayWindow(const std::string& name) {
    return name == "dialogue" || name == "monologue" || name == "dialogue2";
}

}  // namespace

void MemoryScene::CreateTextBoxes() {
    CreateTextBoxesWith([](const std::string& definition,
                           std::string& boxName) -> std::unique_ptr<Objects::TextBox> {
        if (IsPlayWindow(definition)) return nullptr;
        if (definition.starts_with(kMemoryPrefix)) {
            const std::string stripped = definition.substr(std::string_view(kMemoryPrefix).size());
            if (IsPlayWindow(stripped)) boxName = stripped;
        }
        return std::make_unique<Objects::TextBox>();
    });
}

void MemoryScene::Resume() {
    Variable::Preference* preference = Variable::Preference::GetInstance();
    if (preference && m_voiceOverrideFound < 0) m_voiceOverrideFound = preference->allVoicesEnabled;
    ResumePlay();
}

void MemoryScene::Finalize() {
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->inSelectItem = 0;
    Variable::Preference* preference = Variable::Preference::GetInstance();
    if (preference && m_voiceOverrideFound >= 0)
        preference->allVoicesEnabled = m_voiceOverrideFound;
    ScenarioScene::Finalize();
}

void MemoryScene::Leave() {
    SceneManager* scenes = SceneManager::GetInstance();
    if (!scenes) return;
    if (m_returnScene) {
        // Back to the room that opened the replay, which keeps its own way back to the menu:
        // replacing would cut that and leave the menu behind it alive for good.
        scenes->ReturnFromScene(this);
        return;
    }
    if (Scene* room = scenes->CreateScene(kRoomScene)) scenes->ReplaceScene(this, room);
}

}  // namespace Scenes
