/*
 * Drives an event picture's quad. SetImage builds a fresh full-screen board at opacity 0. Update
 * then moves that opacity by m_fadeStep each frame, in the direction m_fadeState names, and a
 * finished fade-out queues the object for deletion through ObjectManager. Drawing uses only the
 * object's own matrix. UnlockGallery needs no instance: it maps an image file name through the
 * fixed table to a system variable that it sets to 1.
 */
#include "objects/EventImage.h"

#include <algorithm>
#include <array>
#include <utility>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "objects/ObjectManager.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Objects {
namespace {

// Image file name and the gallery variable it unlocks (UTF-8 here, CP932 when compared).
constexpr std::array<std::pair<const char*, const char*>, 20> kGallery{{
    {"pro02_1.png", "イベグラ１"}, {"pro02_2.png", "イベグラ１"}, {"pro03.png", "イベグラ２"},
    {"pro04_1.png", "イベグラ３"}, {"pro04_2.png", "イベグラ３"}, {"pro04_3.png", "イベグラ３"},
    {"pro05_1.png", "イベグラ４"}, {"pro05_2.png", "イベグラ４"}, {"pro06_1.png", "イベグラ５"},
    {"pro06_2.png", "イベグラ５"}, {"pro06_3.png", "イベグラ５"}, {"pro07_1.png", "イベグラ６"},
    {"pro07_2.png", "イベグラ６"}, {"pro08_1.png", "イベグラ７"}, {"pro08_2.png", "イベグラ７"},
    {"pro09_1.png", "イベグラ８"}, {"pro09_2.png", "イベグラ８"}, {"pro10_1.png", "イベグラ９"},
    {"pro10_2.png", "イベグラ９"}, {"pro11.png", "イベグラ１０"},
}};

}  // namespace

void EventImage::Update() {
    if (!m_quad || !m_quad->m_quad) return;
    std::uint8_t& opacity = m_quad->m_quad->m_opacity;
    if (m_fadeState == kFadeIn) {
        // The uint8 opacity is promoted to int before the step is added, so 250 + 16 = 266 clamps
        // to 255 instead of wrapping round to 10, and reaching 255 ends the fade-in.
        opacity = static_cast<std::uint8_t>(std::clamp(opacity + m_fadeStep, 0, 255));
        if (opacity == 255) m_fadeState = kFadeNone;
    } else if (m_fadeState == kFadeOut) {
        // Here 10 - 16 = -6 clamps to 0. The state goes back to none before the object is queued,
        // so a later Update before the deletion queues nothing again.
        opacity = static_cast<std::uint8_t>(std::clamp(opacity - m_fadeStep, 0, 255));
        if (opacity == 0) {
            m_fadeState = kFadeNone;
            ObjectManager::DeleteLaterInCurrent(this);
        }
    }
}

void EventImage::DrawWith(const Drawing::Matrix* /*parent*/) {
    if (!m_quad) return;
    const Drawing::Matrix matrix = ObjectMatrix(nullptr);
    m_quad->Draw(&matrix);
}

void EventImage::SetImage(const std::string& path) {
    if (path.empty()) return;
    // The old quad goes first, so a path that fails to load leaves the object with no quad at all
    // rather than the old picture; Update and DrawWith then do nothing.
    Finalize();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return;
    m_quad.reset(boards->CreateBoardWithImage(0, 0, path));
    if (!m_quad || !m_quad->m_quad) return;
    // The size is forced to 1024x576 whatever the image's own size, with the source read from its
    // top-left corner.
    m_quad->m_quad->m_width = kWidth;
    m_quad->m_quad->m_height = kHeight;
    m_quad->SetSourcePosition(0, 0);
    // At opacity 0 the picture stays invisible until the caller sets the fade-in state.
    m_quad->m_quad->m_opacity = 0;
    m_fadeStep = kDefaultFadeStep;
}

void EventImage::UnlockGallery(const std::string& imageFileName) {
    Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    if (!system || imageFileName.empty()) return;
    // Exact, whole-name comparison in table order, so a name with a folder prefix matches nothing.
    // Several files share one variable: pro02_1.png and pro02_2.png both unlock the same entry.
    for (const auto& [image, variable] : kGallery) {
        if (imageFileName == image) {
            system->SetInt(Utility::Utf8ToString(variable), 1);
            return;
        }
    }
}

}  // namespace Objects
