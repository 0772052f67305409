// The voice room: six characters, up to four voice sets (volumes) of each and up to five lines
// a set, offered as the game database's conditions on system variables allow. A set shows its
// background and the character's stand image; a chosen line plays on the voice channel while
// the stand image moves its mouth with it, and timed events of the line change the stand image
// or its face as the line goes on, the rest of them at its end. Opened from the extras menu;
// the menu music is silent while the room is open.
//
// Main thread only. The gain notices that drive the events, the end notice included, reach
// OnGain on the main thread: the sound manager keeps the timer's end notices for its next
// NotifyGainListeners, and it lets OnGain replace the stand image (another listener of the
// same voice) while it is telling the listeners.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "objects/BoardPtr.h"
#include "objects/Text.h"
#include "scenes/Scene.h"

namespace Controls {
class Button;
}
namespace Objects {
class Character;
}

namespace Scenes {

class SpecialVoiceScene : public Scene, public Audio::SoundManager::IGainListener {
public:
    static constexpr const char* kClassName = "SpecialVoiceScene";
    static constexpr const char* kLayoutName = "SP_Voice";
    static constexpr int kCharacterCount = 6;
    static constexpr int kVolumeButtonCount = 4;
    static constexpr int kVoiceButtonCount = 5;

    struct VoiceEntry {
        std::string voiceName;  // a sound of the voice channel
        std::string title;
    };
    struct Volume {
        std::string background;   // under the texture folder's "Background\", without ".png"
        std::string objectName;   // under the object folder's "Character\", without ".tsobj"
        std::string information;  // shown while the pointer is over the set's button
        int face = 0;             // 1-based
    };
    enum EventKind : int { kLoadStandImage = 0, kChangeFace = 1 };
    struct VoiceEvent {
        int kind = 0;
        std::uint32_t time = 0;  // milliseconds from the start of the line
        std::string layerName;
        std::string objectName;
        int face = 0;  // 1-based
    };

    static std::unique_ptr<Scene> Create();
    ~SpecialVoiceScene() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void Back(Controls::Control* sender) override;
    // Runs the events of the playing line that are due at the position; position -1 (the
    // end notice) makes every remaining one due. The level is not used.
    void OnGain(std::uint16_t level, std::int32_t position) override;

    void OnCharacterButton(Controls::Control* sender);
    void OnVolumeButton(Controls::Control* sender);
    void OnVoiceButton(Controls::Control* sender);

    // A condition on system variables: names joined by "|" hold when any is above 0, else
    // names joined by "&" hold when all are; an empty text holds, a missing name counts 0.
    static bool EvaluateOpenFlags(const std::string& flags);

    int m_character = 0;
    int m_volume = 0;
    int m_voice = 0;
    int m_characterCount = 0;
    int m_volumeButtonCount = 0;
    int m_voiceButtonCount = 0;
    std::vector<VoiceEntry> m_voices;
    std::vector<Volume> m_volumes;
    std::list<VoiceEvent> m_events;  // pending, in table order
    Objects::BoardPtr m_background;
    // Not on any layer: the scene updates and draws it.
    std::unique_ptr<Objects::Character> m_standImage;
    Objects::Text m_information;
    std::string m_voiceName;  // the line last started
    std::vector<std::unique_ptr<Objects::Text>> m_voiceTexts;

private:
    void CreateButtons();
    void UpdateCharacterButtons();
    void UpdateVolumeButtons();
    void LoadVolumes();
    void ClearVolumes();
    void LoadVoiceMenu();
    void ClearVoiceMenu();
    void LoadVoiceEvents(const std::string& voiceName);
    void ClearVoiceEvents();
    void RunVoiceEvents(std::uint32_t position);
    void LoadBackground(const std::string& name);
    void LoadCharacterObject(const std::string& layerName, const std::string& objectName);
    // Takes the stand image off the sounds' listeners and deletes it.
    void ReleaseStandImage();
    void CreateVoiceButtons();
    void ClearVoiceButtons();
    // Lets go of the set and line buttons.
    void ReleaseVoiceButtons();
    void UpdateCaptions();
    Controls::Button* FindButton(const std::string& name) const;
    // A button let go shows its normal picture again, not the pressed one it kept.
    void SetButtonHeld(const std::string& name, bool held) const;
    // Special.voiceSelectItemColor, white without settings.
    static std::uint32_t SelectedLineColor();
    void UpdateInformation(const Input::Point& cursor);
    void UpdateVoiceColors(const Input::Point& cursor);
};

}  // namespace Scenes
