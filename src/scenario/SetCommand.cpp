#include "scenario/SetCommand.h"

#include <memory>

#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/FileManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/CharacterExit.h"
#include "objects/EventImage.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr int kCharacterFadeInStep = 34;

std::string FolderPath(int kind) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(kind) : std::string();
}

Objects::ObjectManager* ManagerOrCurrent(Objects::ObjectManager* manager) {
    return manager ? manager : Objects::ObjectManager::GetCurrent();
}

}  // namespace

bool IsSkipping(const Scenes::Scene* scene) {
    const auto* play = dynamic_cast<const Scenes::ScenarioScene*>(scene);
    return play && play->m_conductor.IsSkipping();
}

Objects::Background* SetCommand::CreateBackground(const std::string& name, int layer, int offsetX,
                                                  int offsetY, Objects::ObjectManager* manager,
                                                  int opacity) {
    manager = ManagerOrCurrent(manager);
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!manager || !boards) return nullptr;
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);

    std::list<Objects::Object*> objects;
    manager->GetLayerObjects(layer, objects);
    for (Objects::Object* object : objects) {
        if (Objects::TruncateToInt(object->m_offsetX) == offsetX &&
            Objects::TruncateToInt(object->m_offsetY) == offsetY)
            manager->DeleteLater(object);
    }

    // Only image backgrounds (names with their extension) can be shown; a name without one
    // names a movie, for which there is no surface.
    if (name.find('.') == std::string::npos) return nullptr;
    auto background = std::make_unique<Objects::Background>();
    background->m_quad.reset(
        boards->CreateImageBoard(FolderPath(IO::FileManager::Texture) + "Background\\" + name));
    if (!background->m_quad) return nullptr;
    background->m_board = {0, 0, background->m_quad->GetWidth(), background->m_quad->GetHeight()};
    background->m_imageName = "Background\\" + name;
    background->m_name = name;
    background->m_opacity = opacity;
    background->m_x = static_cast<float>(anchor.x);
    background->m_y = static_cast<float>(anchor.y);
    background->m_offsetX = static_cast<float>(offsetX);
    background->m_offsetY = static_cast<float>(offsetY);
    if (!manager->AddObject(background.get(), layer)) return nullptr;
    return background.release();
}

Objects::Character* SetCommand::CreateCharacter(Objects::ObjectManager* manager,
                                                const std::string& name, int layer,
                                                Scenes::Scene* scene, int restore) {
    if (name.empty()) return nullptr;
    if (layer < kFirstStandLayer || layer > kLastStandLayer) {
        Debug::DebugManager::Log(
            Utility::Utf8ToString("<set>：キャラクターは立ち絵レイヤーのみ配置可能です。(") + name +
            ")");
        return nullptr;
    }
    return LoadCharacter(manager, "Character\\", name, layer, scene, restore);
}

Objects::Character* SetCommand::CreateFaceCharacter(Objects::ObjectManager* manager,
                                                    const std::string& name, int layer,
                                                    Scenes::Scene* scene) {
    if (name.empty()) return nullptr;
    return LoadCharacter(manager, "Face\\", name, layer, scene, 0);
}

Objects::Character* SetCommand::LoadCharacter(Objects::ObjectManager* manager,
                                              const std::string& folder, const std::string& name,
                                              int layer, Scenes::Scene* scene, int restore) {
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded =
        loader.LoadObject(FolderPath(IO::FileManager::Object) + folder + name + ".tsobj");
    if (!loaded) {
        Debug::DebugManager::Log(Utility::Utf8ToString("<set>：読み込みに失敗しました。(") + name +
                                 ")");
        return nullptr;
    }
    auto* character = dynamic_cast<Objects::Character*>(loaded.get());
    manager = ManagerOrCurrent(manager);
    if (!character || !manager) return nullptr;
    character->m_name = name;
    if (!PlaceCharacter(layer, *character, *manager, scene, restore)) return nullptr;
    loaded.release();
    return character;
}

bool SetCommand::PlaceCharacter(int layer, Objects::Character& character,
                                Objects::ObjectManager& manager, Scenes::Scene* scene,
                                int restore) {
    if (!manager.GetLayer(layer)) return false;
    const Setting::SettingPoint position = Objects::ObjectManager::GetLayerPosition(layer);
    character.m_x = static_cast<float>(position.x);
    character.m_y = static_cast<float>(position.y);
    const bool atOnce = restore == 1 || IsSkipping(scene);
    Objects::ExitCharacters(manager, layer, atOnce);
    if (atOnce) {
        character.m_opacity = 255;
        character.m_state = Objects::Character::StateShown;
    } else {
        character.m_state = Objects::Character::StateFadingIn;
        character.m_fadeStep = kCharacterFadeInStep;
    }
    return manager.AddObject(&character, layer);
}

void SetCommand::CreateEventImage(const std::string& name, int layer, Scenes::Scene* scene,
                                  Objects::ObjectManager* manager) {
    manager = ManagerOrCurrent(manager);
    if (!manager) return;
    manager->FadeOutEventImages(layer);
    auto image = std::make_unique<Objects::EventImage>();
    image->SetImage(FolderPath(IO::FileManager::Texture) + "Event\\" + name);
    image->m_name = name;
    if (!image->m_quad) return;
    if (IsSkipping(scene)) {
        if (image->m_quad->m_quad) image->m_quad->m_quad->m_opacity = 255;
        image->m_fadeState = Objects::EventImage::kFadeNone;
    } else {
        image->m_fadeState = Objects::EventImage::kFadeIn;
    }
    if (!name.empty()) Objects::EventImage::UnlockGallery(name);
    if (manager->AddObject(image.get(), layer)) image.release();
}

}  // namespace Scenario
