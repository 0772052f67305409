// The name entry that starts a new game: the heroine's given and family names are typed (or
// composed through the input method) into two fields, which offer the game's default names
// and go back to them on reset. OK with both names given
// stores them for the play and for the next title, zooms the confirmation picture in with a
// sound, and a second later the game's play scene takes the screen and starts the first
// script. Back (a right click or "!_back") returns to a new title.
#pragma once

#include <cstdint>
#include <string>

#include "controls/TextEdit.h"
#include "objects/BoardPtr.h"
#include "scenes/Scene.h"
#include "utility/IncrementCalculator.h"

namespace Scenes {

class NameEntryScene : public Scene {
public:
    static constexpr const char* kClassName = "NameEntryScene";
    static constexpr const char* kLayoutName = "Nameentry";
    static constexpr const char* kOkButton = "nameentry_ok";
    static constexpr const char* kResetButton = "nameentry_reset";
    static constexpr const char* kFirstNameMarker = "textbox_firstname";
    static constexpr const char* kFamilyNameMarker = "textbox_lastname";
    static constexpr const char* kZoomPicture = "nameentry_anime";
    static constexpr const char* kZoomSound = "sys_11";
    static constexpr const char* kLastFirstName = "lastfirstname";
    static constexpr const char* kLastFamilyName = "lastfamilyname";
    static constexpr int kZoomSteps = 30;
    static constexpr float kZoomStartScale = 3.0f;
    static constexpr std::uint32_t kStartDelayMs = 1000;
    enum State : std::int32_t { kEditing = 0, kZooming = 1, kWaiting = 2 };

    // The heroine's default names (CP932) from the game database; empty without them.
    struct DefaultNames {
        std::string first;
        std::string family;
    };
    static DefaultNames LoadDefaultNames();

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void Back(Controls::Control* sender) override;
    void OnLeftButtonDown(const Input::Point& position) override;
    // Enter ends the edit of an active field that holds text.
    void OnKeyUp(int key) override;

    void OnDecide(Controls::Control* sender);
    void OnReset(Controls::Control* sender);
    void OnTextEditClicked(Controls::Control* sender);

    std::int32_t m_state = kEditing;
    Controls::TextEdit m_firstName;
    Controls::TextEdit m_familyName;
    Utility::IncrementCalculator m_zoomCurve;
    int m_zoomOpacity = 0;
    Objects::BoardPtr m_zoomBoard;
    std::uint32_t m_startTime = 0;
    int m_zoomFrame = 0;

private:
    void BindButtons();
    void CreateTextEdits();
    // Places a field at the marker part and shows `text` in it; false without the marker.
    bool SetUpField(Controls::TextEdit& field, const char* marker, const char* name,
                    const std::string& text);
    void StartZoom();
    void UpdateZoomOut();
    void StartGame();
};

}  // namespace Scenes
