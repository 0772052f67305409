/*
 * Drives the location caption. Initialize cuts the plate from the interface sheet, and Show writes
 * the name and restarts the fade. Update then steps through idle, fading in, holding, fading out
 * and back to idle. Each step passes m_alpha through SetAlpha to the plate's quad and to each
 * letter, so the plate and the letters share one opacity.
 */
#include "objects/Place.h"

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/FileManager.h"
#include "platform/clock.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Objects {

namespace {

// The plate's size and its top-left corner within the sheet, in pixels.
constexpr int kPlateWidth = 328;
constexpr int kPlateHeight = 60;
constexpr int kPlateU = 244;
constexpr int kPlateV = 172;
constexpr const char* kSheet = "UI\\adv_00.png";

}  // namespace

void Place::Initialize() {
    m_state = kIdle;
    m_holdStart = 0;
    m_name = kName;
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    const auto* files = IO::FileManager::GetInstance();
    // Without either manager the object keeps no plate, but Show and the fade still work on the
    // letters.
    if (!boards || !files) return;
    // A failed load is logged by the manager; the caption then fades its name alone.
    m_plate.reset(boards->CreateBoardWithImage(kPlateWidth, kPlateHeight,
                                               files->GetPath(IO::FileManager::Texture) + kSheet));
    if (!m_plate) return;
    m_plate->SetSourcePosition(kPlateU, kPlateV);
    m_plate->m_x = 0;
    m_plate->m_y = 0;
    // Unseen until a name is shown.
    SetAlpha(m_alpha);
}

void Place::Show(const std::string& name) {
    // An empty name, or missing settings below, leaves the current caption and its state
    // untouched.
    if (name.empty()) return;
    const auto* settings = Setting::SettingManager::GetInstance();
    if (!settings) return;
    const Setting::PlaceSetting& place = settings->m_placeSetting;
    const Setting::SettingFont& font = place.font;
    m_state = kFadingIn;
    m_alpha = 0;
    m_caption.SetStyledText(name, Utility::FormatNameNumber(font.Name, font.size), font.foreColor,
                            font.withShadow, font.withLine, font.foreColor, font.shadowColor,
                            font.lineColor);
    // This comes after SetStyledText so that the opacity reaches the letters of the new name.
    SetAlpha(0);
    // The caption's own fade must never touch the letters: this object drives them.
    m_caption.m_alphaStep = 0;
    m_caption.m_x = static_cast<float>(place.textPosition.x);
    m_caption.m_y = static_cast<float>(place.textPosition.y);
    m_holdStart = Platform::GetMilliseconds();
}

void Place::Finalize() {
    m_caption.Clear();
    m_plate.reset();
}

void Place::Update() {
    switch (m_state) {
        case kFadingIn: {
            // Example: from 0 at 5 per frame the level reaches 255 on the 51st update, and that
            // update also starts the hold clock.
            int value = m_alpha + kFadeStep;
            if (value >= 255) {
                value = 255;
                m_state = kHolding;
                m_holdStart = Platform::GetMilliseconds();
            }
            SetAlpha(value);
            m_alpha = value;
            break;
        }
        case kHolding:
            // The test is strictly greater, so the hold ends on the first update more than 3000 ms
            // after the fade-in ended.
            if (Platform::GetMilliseconds() - m_holdStart > kHoldMilliseconds) {
                m_alpha = 255;
                m_state = kFadingOut;
            }
            break;
        case kFadingOut: {
            // From 255 the level reaches 0 on the 51st update; the caption then rests at idle,
            // transparent, until the next Show.
            int value = m_alpha - kFadeStep;
            if (value <= 0) {
                value = 0;
                m_state = kIdle;
            }
            SetAlpha(value);
            m_alpha = value;
            break;
        }
        default:
            break;
    }
}

void Place::DrawWith(const Drawing::Matrix* parent) {
    // Fixed on the screen: neither the parent nor the object's position moves it.
    (void)parent;
    // The plate is drawn with no matrix, so it stays at its own fixed place (0, 0).
    if (m_plate) m_plate->Draw(nullptr);
    m_caption.Draw();
}

void Place::SetAlpha(int alpha) {
    if (m_plate && m_plate->m_quad) m_plate->m_quad->m_opacity = static_cast<std::uint8_t>(alpha);
    for (const auto& letter : m_caption.GetLetters()) letter->SetOpacity(alpha);
}

}  // namespace Objects
