/*
 * Advances a background each update: one fade step chosen by its state, then one step of a move
 * toward a target point. MoveTo loads two per-axis calculators with the full distance and the
 * frame count. StepMove then places the object at the target minus what the calculators still
 * hold, until its frame counter falls below zero.
 */
#include "objects/Background.h"

#include <algorithm>

#include "objects/ObjectManager.h"

namespace Objects {
namespace {

// Any mode other than 1 or 2, negative values included, falls back to the linear curve.
int CurveType(int curveMode) {
    switch (curveMode) {
        case 1:
            return Utility::IncrementCalculator::kEaseOut;
        case 2:
            return Utility::IncrementCalculator::kEaseIn;
        default:
            return Utility::IncrementCalculator::kLinear;
    }
}

}  // namespace

void Background::Update() {
    switch (m_fadeState) {
        case kFadeIn:
            m_opacity = std::min(m_opacity + m_fadeStep, 255);
            if (m_opacity >= 255) m_fadeState = kFadeNone;
            break;
        // The state goes back to none before the deletion is queued, so updates that run before
        // the deletion cannot queue it a second time.
        case kFadeOutAndDelete:
            m_opacity = std::max(m_opacity - m_fadeStep, 0);
            if (m_opacity <= 0) {
                m_fadeState = kFadeNone;
                ObjectManager::DeleteLaterInCurrent(this);
            }
            break;
        case kFadeOutAndKeep:
            m_opacity = std::max(m_opacity - m_fadeStep, 0);
            break;
        default:
            break;
    }
    StepMove();
}

void Background::MoveTo(int targetX, int targetY, int curveMode, int frames) {
    m_moveFramesLeft = frames;
    m_targetX = static_cast<float>(targetX);
    m_targetY = static_cast<float>(targetY);
    // With frames 0 the calculators keep their old contents. The next StepMove reads them at 0
    // frames left, where no distance remains, so the object jumps to the target.
    if (frames > 0) {
        const int type = CurveType(curveMode);
        m_moveX.Initialize(type, m_targetX - m_x, frames);
        m_moveY.Initialize(type, m_targetY - m_y, frames);
    }
}

void Background::StepMove() {
    if (m_moveFramesLeft < 0) return;
    // The calculators hold the way still to go at this many frames left: all of it at the
    // start, nothing at 0.
    m_x = m_targetX - m_moveX.GetValue(m_moveFramesLeft);
    m_y = m_targetY - m_moveY.GetValue(m_moveFramesLeft);
    --m_moveFramesLeft;
}

}  // namespace Objects
