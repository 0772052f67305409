/*
 * Builds the objects of the "set" command and of the restore path. Execute reads position and
 * object, marks the object seen, maps the position name to a layer and sends the name to the
 * builder for that layer's kind; a character then gets its expression, voice and colour. Each
 * builder treats a null manager as the current one and holds the new object in a unique_ptr. It
 * releases that pointer only after the manager's AddObject accepts the object, so a refused or
 * failed object is freed and nothing is added. Whether an object fades in or shows at once depends
 * on the restore argument and on whether the play scene is skipping.
 */
#include "scenario/SetCommand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "gamedata/EventGraphicManager.h"
#include "io/FileManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/CharacterExit.h"
#include "objects/EventImage.h"
#include "objects/MovieBackground.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "set";
const CommandRegistration<SetCommand> kRegistration(kKeyword);

// The fade step that PlaceCharacter gives a character when it fades in instead of appearing at
// once.
constexpr int kCharacterFadeInStep = 34;
constexpr int kFaceCount = 99;

// Empty when there is no FileManager, so the paths built from it start with the subfolder alone.
std::string FolderPath(int kind) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(kind) : std::string();
}

// Null means the current scene's manager; if that is null too, each builder that calls this
// returns null.
Objects::ObjectManager* ManagerOrCurrent(Objects::ObjectManager* manager) {
    return manager ? manager : Objects::ObjectManager::GetCurrent();
}

// The few messages of this command written with a half-width colon; `value` (CP932) follows
// the message.
void LogSpaced(const std::string& utf8Message, const std::string& value = {}) {
    // The prefix and message go through Utf8ToString; value is appended unconverted.
    Debug::DebugManager::Log(Utility::Utf8ToString("<set> : " + utf8Message) + value + "\n");
}

const std::array<std::string, kFaceCount>& FaceNames() {
    // Built once, on the first call. For number 12 the UTF-8 text is "表情" + "１" + "２"; for 5 it is
    // "表情" + "５", with no leading zero. Each name sits at index number - 1, so "表情１２" is at index
    // 11.
    static const std::array<std::string, kFaceCount> names = [] {
        constexpr const char* kDigits[] = {"０", "１", "２", "３", "４",
                                           "５", "６", "７", "８", "９"};
        std::array<std::string, kFaceCount> built;
        for (int number = 1; number <= kFaceCount; ++number) {
            std::string utf8 = "表情";
            if (number >= 10) utf8 += kDigits[number / 10];
            utf8 += kDigits[number % 10];
            // Stored after Utf8ToString, so FaceIndexFromName compares the attribute with names in
            // that converted form.
            built[static_cast<std::size_t>(number - 1)] = Utility::Utf8ToString(utf8);
        }
        return built;
    }();
    return names;
}

struct SectionWords {
    std::string_view horizontal;
    std::string_view vertical;
};

// The first "<left|center|right> , <top|middle|bottom>" in the text, white space allowed
// around the comma; the rest of the text does not matter.
std::optional<SectionWords> FindSectionWords(std::string_view text) {
    static constexpr std::string_view kHorizontal[] = {"left", "center", "right"};
    static constexpr std::string_view kVertical[] = {"top", "middle", "bottom"};
    // Returns the first word of the list that the text starts with at pos, or an empty view.
    // substr stops at the end of the text, so a word cut off there never matches.
    const auto wordAt = [&text](std::size_t pos, const auto& words) -> std::string_view {
        for (const std::string_view word : words)
            if (text.substr(pos, word.size()) == word) return word;
        return {};
    };
    const auto skipSpace = [&text](std::size_t pos) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        return pos;
    };
    // Every start position is tried. In "x right ,  bottom" the scan fails at 0 and 1, finds
    // "right" at 2, skips the space to the comma and the spaces after it, then reads "bottom". A
    // prefix is enough on the vertical side: "center,topmost" gives center and top.
    for (std::size_t start = 0; start < text.size(); ++start) {
        const std::string_view horizontal = wordAt(start, kHorizontal);
        if (horizontal.empty()) continue;
        std::size_t pos = skipSpace(start + horizontal.size());
        if (pos >= text.size() || text[pos] != ',') continue;
        const std::string_view vertical = wordAt(skipSpace(pos + 1), kVertical);
        if (!vertical.empty()) return SectionWords{horizontal, vertical};
    }
    return std::nullopt;
}

}  // namespace

int FaceIndexFromName(const std::string& name) {
    // An empty name is turned away before the table is built or searched.
    if (name.empty()) return -1;
    const auto& names = FaceNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

bool IsSkipping(const Scenes::Scene* scene) {
    // Any scene other than the play scene counts as not skipping, so objects placed there fade in.
    const auto* play = dynamic_cast<const Scenes::ScenarioScene*>(scene);
    return play && play->m_conductor.IsSkipping();
}

int SetCommand::Execute(Scenes::Scene* scene, const Element* element) {
    // Without an element, or when ActingPlayScene refuses, the command places nothing and play
    // carries on.
    if (!element || !ActingPlayScene(scene, kKeyword)) return kPlaying;
    const std::string position = element->GetAttribute("position");
    const std::string object = element->GetAttribute("object");
    if (position.empty() || object.empty()) {
        LogSpaced("positionとobjectの指定が必要です。");
        return kPlaying;
    }
    // The object is marked seen before its layer is checked, so a name on a position of no known
    // kind is marked too.
    if (GameData::EventGraphicManager* pictures = GameData::EventGraphicManager::GetInstance())
        pictures->MarkSeen(object);
    const int layer = Objects::ObjectManager::LayerIndexFromName(position);
    // Only one branch runs; a position that names none of the four layer kinds places nothing.
    if (IsBackgroundLayer(layer)) {
        // The background is fully opaque (255), goes on the current manager at the section's
        // offset, and gets its colour only if it was created.
        const Offset offset = ParseSection(element->GetAttribute("section"));
        if (Objects::Object* background =
                CreateBackground(object, layer, offset.x, offset.y, nullptr, 255))
            ApplyColor(*element, *background);
    } else if (IsStandLayer(layer)) {
        // A stand character comes in with kPlaceFading, so the layer's old characters leave while
        // the new one fades in, unless the scene is skipping.
        if (Objects::Character* character = CreateCharacter(nullptr, object, layer, scene, 0))
            SetUpCharacter(*element, *character, position, layer);
    } else if (IsEventLayer(layer)) {
        CreateEventImage(object, layer, scene, nullptr);
    } else if (IsFaceLayer(layer)) {
        if (Objects::Character* character = CreateFaceCharacter(nullptr, object, layer, scene))
            SetUpCharacter(*element, *character, position, layer);
    }
    return kPlaying;
}

void SetCommand::SetUpCharacter(const Element& element, Objects::Character& character,
                                const std::string& position, int layer) {
    // A missing or unknown "type" gives -1 from FaceIndexFromName, which max raises to 0, so the
    // first expression is used.
    character.SetFace(std::max(FaceIndexFromName(element.GetAttribute("type")), 0));
    BindVoice(element, position, layer);
    ApplyColor(element, character);
}

Objects::Object* SetCommand::CreateBackground(const std::string& name, int layer, int offsetX,
                                              int offsetY, Objects::ObjectManager* manager,
                                              int opacity) {
    manager = ManagerOrCurrent(manager);
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!manager || !boards) return nullptr;
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);

    std::list<Objects::Object*> objects;
    manager->GetLayerObjects(layer, objects);
    // Only objects whose truncated offsets equal the new ones are removed: for offsets (1280, 0),
    // an old object at (1280, 0) goes and one at (0, 0) stays.
    for (Objects::Object* object : objects) {
        if (Objects::TruncateToInt(object->m_offsetX) == offsetX &&
            Objects::TruncateToInt(object->m_offsetY) == offsetY)
            manager->DeleteLater(object);
    }

    // The old objects are already marked for deletion at this point, so a rejected name, an image
    // that fails to load or a movie that cannot play still clears that spot.
    if (!IsAcceptedFileName(kKeyword, name)) return nullptr;
    if (name.find('.') == std::string::npos)
        return CreateMovieBackground(name, layer, offsetX, offsetY, *manager, opacity);
    // The unique_ptr owns the object until AddObject accepts it; any early return destroys it.
    auto background = std::make_unique<Objects::Background>();
    background->m_quad.reset(
        boards->CreateImageBoard(FolderPath(IO::FileManager::Texture) + "Background\\" + name));
    if (!background->m_quad) {
        LogCommand(kKeyword, "背景画像を読み込めません。", name);
        return nullptr;
    }
    // m_board spans the image from (0, 0) to its full width and height.
    background->m_board = {0, 0, background->m_quad->GetWidth(), background->m_quad->GetHeight()};
    background->m_imageName = "Background\\" + name;
    background->m_name = name;
    background->m_opacity = opacity;
    // The position is the layer's anchor; the section offset is kept separately in m_offsetX and
    // m_offsetY, which is what the deletion loop above compares.
    background->m_x = static_cast<float>(anchor.x);
    background->m_y = static_cast<float>(anchor.y);
    background->m_offsetX = static_cast<float>(offsetX);
    background->m_offsetY = static_cast<float>(offsetY);
    // After a successful AddObject the pointer is released instead of deleted.
    if (!manager->AddObject(background.get(), layer)) return nullptr;
    return background.release();
}

Objects::Object* SetCommand::CreateMovieBackground(const std::string& name, int layer, int offsetX,
                                                   int offsetY, Objects::ObjectManager& manager,
                                                   int opacity) {
    auto movie = std::make_unique<Objects::MovieBackground>();
    // A movie that cannot be played is dropped without a word, as a missing image is not.
    if (!movie->Open(FolderPath(IO::FileManager::Movie) + name)) return nullptr;
    movie->m_name = name;
    movie->m_opacity = opacity;
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);
    movie->m_x = static_cast<float>(anchor.x);
    movie->m_y = static_cast<float>(anchor.y);
    movie->m_offsetX = static_cast<float>(offsetX);
    movie->m_offsetY = static_cast<float>(offsetY);
    if (!manager.AddObject(movie.get(), layer)) return nullptr;
    return movie.release();
}

Objects::Character* SetCommand::CreateCharacter(Objects::ObjectManager* manager,
                                                const std::string& name, int layer,
                                                Scenes::Scene* scene, int restore) {
    if (name.empty()) return nullptr;
    // Only CreateCharacter checks the layer kind; CreateFaceCharacter goes straight to
    // LoadCharacter.
    if (!IsStandLayer(layer)) {
        LogCommand(kKeyword, "キャラクターは立ち絵レイヤーのみ配置可能です。", name);
        return nullptr;
    }
    return LoadCharacter(manager, "Character\\", name, layer, scene, restore);
}

Objects::Character* SetCommand::CreateFaceCharacter(Objects::ObjectManager* manager,
                                                    const std::string& name, int layer,
                                                    Scenes::Scene* scene, int restore) {
    if (name.empty()) return nullptr;
    return LoadCharacter(manager, "Face\\", name, layer, scene, restore);
}

Objects::Character* SetCommand::LoadCharacter(Objects::ObjectManager* manager,
                                              const std::string& folder, const std::string& name,
                                              int layer, Scenes::Scene* scene, int restore) {
    if (!IsAcceptedFileName(kKeyword, name)) return nullptr;
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded =
        loader.LoadObject(FolderPath(IO::FileManager::Object) + folder + name + ".tsobj");
    if (!loaded) {
        LogCommand(kKeyword, "読み込みに失敗しました。", name);
        return nullptr;
    }
    // If the file holds some other kind of object, the cast gives null; in that case, and when
    // there is no manager, loaded still owns the object and frees it on return.
    auto* character = dynamic_cast<Objects::Character*>(loaded.get());
    manager = ManagerOrCurrent(manager);
    if (!character || !manager) return nullptr;
    // Made all the same, invisible: it takes the layer and later commands find it.
    if (!character->m_imageQuad) LogCommand(kKeyword, "キャラクターの画像を読み込めません。", name);
    character->m_name = name;
    if (!PlaceCharacter(layer, *character, *manager, scene, restore)) return nullptr;
    // Released only after PlaceCharacter has added it, so a failed placement frees the object.
    loaded.release();
    return character;
}

bool SetCommand::PlaceCharacter(int layer, Objects::Character& character,
                                Objects::ObjectManager& manager, Scenes::Scene* scene,
                                int restore) {
    // A layer index for which the manager has no layer refuses the character before anything about
    // it is changed.
    if (!manager.GetLayer(layer)) return false;
    const Setting::SettingPoint position = Objects::ObjectManager::GetLayerPosition(layer);
    character.m_x = static_cast<float>(position.x);
    character.m_y = static_cast<float>(position.y);
    // kPlaceFading while playing gives atOnce false, so the character fades in. kPlaceFading while
    // skipping, or kPlaceAtOnce, gives true, and the old characters exit at once. kPlaceRestored
    // is also at once but keeps the old characters.
    const bool atOnce = restore != kPlaceFading || IsSkipping(scene);
    // This runs before AddObject, so the new character is not among those sent away.
    if (restore != kPlaceRestored) Objects::ExitCharacters(manager, layer, atOnce);
    if (atOnce) {
        // A character shown at once is fully opaque; a fading one keeps the opacity it was loaded
        // with and gets the fade-in state and step.
        character.m_opacity = 255;
        character.m_state = Objects::Character::StateShown;
    } else {
        character.m_state = Objects::Character::StateFadingIn;
        character.m_fadeStep = kCharacterFadeInStep;
    }
    return manager.AddObject(&character, layer);
}

Objects::EventImage* SetCommand::CreateEventImage(const std::string& name, int layer,
                                                  Scenes::Scene* scene,
                                                  Objects::ObjectManager* manager, bool restored) {
    manager = ManagerOrCurrent(manager);
    if (!manager) return nullptr;
    // The layer's event pictures start fading out before the name is checked, so a rejected
    // picture, or one that fails to load, still clears them.
    if (!restored) manager->FadeOutEventImages(layer);
    if (!IsAcceptedFileName(kKeyword, name)) return nullptr;
    auto image = std::make_unique<Objects::EventImage>();
    image->SetImage(FolderPath(IO::FileManager::Texture) + "Event\\" + name);
    image->m_name = name;
    if (!image->m_quad) {
        LogCommand(kKeyword, "イベント画像を読み込めません。", name);
        return nullptr;
    }
    // When restoring or skipping, the inner quad is set fully opaque if it exists and there is no
    // fade; otherwise the image starts in kFadeIn.
    if (restored || IsSkipping(scene)) {
        if (image->m_quad->m_quad) image->m_quad->m_quad->m_opacity = 255;
        image->m_fadeState = Objects::EventImage::kFadeNone;
    } else {
        image->m_fadeState = Objects::EventImage::kFadeIn;
    }
    if (!name.empty()) Objects::EventImage::UnlockGallery(name);
    if (!manager->AddObject(image.get(), layer)) return nullptr;
    return image.release();
}

SetCommand::Offset SetCommand::ParseSection(const std::string& text) {
    if (text.empty()) return {};
    const std::optional<SectionWords> words = FindSectionWords(text);
    if (!words) {
        LogSpaced("sectionの指定に誤りがあります", "(" + text + ")");
        return {};
    }
    // With a 1280x720 game, "right, top" gives (1280, -720) and "center , middle" gives (0, 0);
    // without DirectXGraphics every offset is 0.
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    const int width = graphics ? graphics->GetGameWidth() : 0;
    const int height = graphics ? graphics->GetGameHeight() : 0;
    return {words->horizontal == "left"    ? -width
            : words->horizontal == "right" ? width
                                           : 0,
            words->vertical == "top"      ? -height
            : words->vertical == "bottom" ? height
                                          : 0};
}

std::optional<SetCommand::CornerColors> SetCommand::ParseColorList(const std::string& text) {
    std::vector<std::string> pieces;
    // Each piece goes through ScanColor, and only the number of pieces decides the result: one
    // colour for all corners, four in order, or nothing for any other count.
    Utility::SplitString(pieces, text, " ,");
    std::vector<std::uint32_t> values;
    for (const std::string& piece : pieces) values.push_back(ScanColor(piece));
    if (values.size() == 1) return CornerColors{values[0], values[0], values[0], values[0]};
    if (values.size() == 4) return CornerColors{values[0], values[1], values[2], values[3]};
    return std::nullopt;
}

void SetCommand::SetCornerColors(Objects::Object& object, const CornerColors& colors) {
    // The object keeps them top-left, bottom-left, top-right, bottom-right.
    object.m_colors = {colors.topLeft, colors.bottomLeft, colors.topRight, colors.bottomRight};
}

void SetCommand::ApplyColor(const Element& element, Objects::Object& object) {
    const std::string color = element.GetAttribute("color");
    // Without "color" the object keeps its colours and "alpha" is never read; alpha is applied
    // only after a valid colour list.
    if (color.empty()) return;
    const std::optional<CornerColors> colors = ParseColorList(color);
    if (!colors) {
        LogCommand(kKeyword, "color指定に誤りがあります。", color);
        return;
    }
    SetCornerColors(object, *colors);
    const std::string alpha = element.GetAttribute("alpha");
    if (!alpha.empty()) ApplyAlpha(object, alpha);
}

void SetCommand::BindVoice(const Element& element, const std::string& position, int layer) {
    const std::string targets = element.GetAttribute("voicetarget");
    const std::string voice = element.GetAttribute("voicefile");
    Objects::ObjectManager* manager = Objects::ObjectManager::GetCurrent();
    // Both attributes and a current manager are needed. Entries split at spaces and commas are
    // compared whole with position, and each equal entry calls BindLayerToVoice once more.
    if (targets.empty() || voice.empty() || !manager) return;
    std::vector<std::string> names;
    Utility::SplitString(names, targets, " ,");
    for (const std::string& name : names)
        if (name == position) BindLayerToVoice(*manager, layer, voice);
}

void SetCommand::BindLayerToVoice(Objects::ObjectManager& manager, int layer,
                                  const std::string& soundName) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    std::list<Objects::Object*> objects;
    manager.GetLayerObjects(layer, objects);
    if (!sounds) return;
    // Objects that are not characters, and characters in StateLeaving, are passed over.
    for (Objects::Object* object : objects) {
        auto* character = dynamic_cast<Objects::Character*>(object);
        if (character && character->m_state != Objects::Character::StateLeaving)
            sounds->AddGainListener(soundName, character);
    }
}

}  // namespace Scenario
