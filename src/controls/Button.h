// The image button of every screen, window and dialog: one quad cut from a sprite sheet
// showing the normal, hover, pressed or disabled image, with an optional click sound, a held
// latch for toggles and groups, an optional polygon hit region and an optional mode. The mode
// "拡大" (enlarge) fires the mode click at once, lets a copy of the button grow and fade out
// and fires the click when that ends; any other mode fires the mode click and waits for its
// owner to re-arm the button.
//
// It reacts to the pointer only while visible, enabled and fully opaque. Without its picture
// it is a plain plate of its normal board's size, so that it can still be found and pressed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/Control.h"
#include "controls/PolygonRegion.h"
#include "objects/Board.h"
#include "objects/BoardPtr.h"

namespace Controls {

class Button : public Control {
public:
    enum State {
        StateNormal = 0,
        StateHover = 1,
        StatePressed = 2,
        StateModeClick = 3,
        StateDisabled = 4,
    };
    static constexpr const char* kEnlargeMode = "\x8a\x67\x91\xe5";  // "拡大" in CP932
    static constexpr float kEnlargeScaleStep = 1.0f / 30.0f;
    static constexpr int kEnlargeFadeStep = 17;

    int GetWidth() override { return m_normal.width; }
    int GetHeight() override { return m_normal.height; }
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }
    // Full opacity required; the hit region, when set, replaces the box.
    bool HitTest(int x, int y) override;

    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // The accepted click; also the keyboard selection of the choice list. False when a
    // handler deleted the button.
    bool Click();
    // Tints the quad and the enlarge copy (per-corner alpha on).
    void SetColor(std::uint32_t argb);

    std::unique_ptr<PolygonRegion> m_hitRegion;
    int m_enabled = 1;
    std::string m_image;  // under the texture folder's "UI\"
    std::string m_clickSound;
    Objects::Board m_normal{};
    Objects::Board m_hoverBoard{};
    Objects::Board m_pressed{};
    Objects::Board m_disabled{};
    int m_state = StateNormal;
    Objects::BoardPtr m_mainQuad;
    Objects::BoardPtr m_enlargeCopy;  // made on the first enlarge click
    int m_held = 0;
    int m_hoverOnly = 0;
    std::string m_mode;
    std::string m_tag;
    int m_forcedU = -1;  // when not -1, the quad shows (u, v) in every state
    int m_forcedV = -1;
    // The picture could not be loaded: the quad is a plain plate of the normal board's size,
    // shaded by state.
    bool m_standIn = false;

private:
    static std::uint32_t StandInColor(int shown);
    // Whether the pointer handlers may act at all.
    bool AcceptsPointer() const;
    void CreateEnlargeCopy();
    bool IsEnlargeMode() const { return m_mode == kEnlargeMode; }
};

}  // namespace Controls
