// The message window's opening and closing: slides and fades step by step, the at-once
// variants, and the characters of the face layers that come and go with the window.
#include <algorithm>

#include "controls/Accessory.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "scenario/ScenarioConductor.h"

namespace Objects {
namespace {

// "フェイス下", "フェイス上", "上フェイス下", "上フェイス上": the faces shown with the window.
constexpr int kFaceLayers[] = {17, 18, 21, 22};
constexpr int kFaceFadeInStep = 34;
constexpr int kFaceFadeOutStep = 10;

// Calls `action` on every object of the face layers of the current scene.
template <typename Action>
void ForEachFaceObject(Action action) {
    ObjectManager* objects = ObjectManager::GetCurrent();
    if (!objects) return;
    for (const int index : kFaceLayers)
        if (ObjectManager::Layer* layer = objects->GetLayer(index))
            for (const auto& object : *layer) action(*object);
}

// Characters and accessories that are leaving delete themselves at the end of their fade:
// the window must not call them back.
void FadeFaces(int characterState, int accessoryMode, int step) {
    ForEachFaceObject([&](Object& object) {
        if (auto* character = dynamic_cast<Character*>(&object)) {
            if (character->m_state == Character::StateLeaving) return;
            character->m_state = characterState;
            character->m_fadeStep = step;
        } else if (auto* accessory = dynamic_cast<Controls::Accessory*>(&object)) {
            if (accessory->m_fadeMode == Controls::Accessory::FadeOutAndDelete) return;
            accessory->m_fadeMode = accessoryMode;
            accessory->m_fadeStep = step;
        }
    });
}

}  // namespace

void TextBox::ShowFaceCharacters(bool shown) {
    ForEachFaceObject([shown](Object& object) {
        auto* character = dynamic_cast<Character*>(&object);
        if (!character || character->m_state == Character::StateLeaving) return;
        character->m_state = shown ? Character::StateShown : Character::StateFadingOut;
        character->m_opacity = shown ? 255 : 0;
    });
}

void TextBox::ChangeState(int state) {
    // An invisible window takes no updates, so a close would never end; a hidden one has
    // nothing to close.
    const bool nothingToClose = m_visible != 1 || m_state == kHidden || m_state == kHiddenHeld;
    m_state = state;
    const bool atOnce = m_conductor &&
                        (m_conductor->m_mode == Scenario::ScenarioConductor::kSkipRead ||
                         m_conductor->m_mode == Scenario::ScenarioConductor::kSkipAll) &&
                        m_conductor->m_stateId != Scenario::ScenarioConductor::kSelect;
    switch (state) {
        case kShown:
            m_opacity = 255;
            m_x = 0;
            m_y = 0;
            break;
        case kOpening:
            if (atOnce)
                ShowNow();
            else
                BeginOpen();
            break;
        case kClosing:
            if (atOnce || nothingToClose)
                HideNow();
            else
                BeginClose();
            break;
        case kHidden:
            m_x = 0;
            m_y = kSlideDistance;
            ShowFaceCharacters(false);
            break;
        case kHiddenHeld:
            HideNow();
            m_state = kHiddenHeld;
            break;
        default:
            break;
    }
}

void TextBox::BeginOpen() {
    m_step = 0;
    if (Slides()) {
        m_slideCurve.Initialize(Utility::IncrementCalculator::kEaseOut,
                                static_cast<float>(kSlideDistance), kSlideSteps);
        m_opacity = 255;
    } else {
        // A window hidden by state 3 stands below its place; the fade shows it in place.
        m_x = 0;
        m_y = 0;
    }
    FadeFaces(Character::StateFadingIn, Controls::Accessory::FadeIn, kFaceFadeInStep);
    m_visible = 1;
}

void TextBox::BeginClose() {
    m_step = 0;
    if (Slides())
        m_slideCurve.Initialize(Utility::IncrementCalculator::kEaseIn,
                                static_cast<float>(kSlideDistance), kSlideSteps);
    // An accessory's update leaves fade mode 3 alone: it stays as it is until shown again.
    FadeFaces(Character::StateFadingOut, Controls::Accessory::FadeOutAndKeep, kFaceFadeOutStep);
    EnableButtons(0);
}

void TextBox::StepSlideIn() {
    m_x = 0;
    m_y = static_cast<float>(TruncateToInt(kSlideDistance - m_slideCurve.GetValue(m_step)));
    if (m_step >= kSlideSteps) {
        m_state = kShown;
        m_inputHeld = 0;
        EnableButtons(1);
        m_step = 0;
    } else {
        ++m_step;
    }
}

void TextBox::StepSlideOut() {
    m_x = 0;
    m_y = static_cast<float>(TruncateToInt(m_slideCurve.GetValue(m_step)));
    if (m_step >= kSlideSteps) {
        m_state = kHidden;
        m_step = 0;
    } else {
        ++m_step;
    }
}

void TextBox::StepFadeIn() {
    m_opacity = std::min(m_opacity + kFadeStep, 255);
    if (m_opacity < 255) return;
    m_state = kShown;
    m_inputHeld = 0;
    EnableButtons(1);
}

void TextBox::StepFadeOut() {
    m_opacity = std::max(m_opacity - kFadeStep, 0);
    if (m_opacity == 0) m_state = kHidden;
}

void TextBox::ShowSlideNow() {
    m_x = 0;
    m_y = 0;
    m_state = kShown;
    m_inputHeld = 0;
    ShowFaceCharacters(true);
    m_opacity = 255;
    EnableButtons(1);
}

void TextBox::HideSlideNow() {
    m_x = 0;
    m_y = kSlideDistance;
    m_state = kHidden;
    ShowFaceCharacters(false);
    EnableButtons(0);
}

void TextBox::ShowFadeNow() {
    m_x = 0;
    m_y = 0;
    m_state = kShown;
    m_inputHeld = 0;
    m_opacity = 255;
    ShowFaceCharacters(true);
    EnableButtons(1);
}

void TextBox::HideFadeNow() {
    m_state = kHidden;
    m_opacity = 0;
    ShowFaceCharacters(false);
    EnableButtons(0);
}

void TextBox::ShowNow() {
    if (Slides())
        ShowSlideNow();
    else
        ShowFadeNow();
    m_visible = 1;
}

void TextBox::HideNow() {
    if (Slides())
        HideSlideNow();
    else
        HideFadeNow();
}

}  // namespace Objects
