#include "effects/DoubleAttackSlashEffect.h"

#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "platform/clock.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<DoubleAttackSlashEffect> kRegistration(Utility::Utf8ToString("二連斬撃"));

}  // namespace

void DoubleAttackSlashEffect::Initialize() {
    m_first.m_argument = "50";
    m_second.m_argument = "130";
    m_first.m_position = m_position;
    m_second.m_position = m_position;
    // Built directly rather than through their Initialize: a missing picture is then told
    // once, by this effect, instead of once per slash, and a slash without its pictures does
    // not end the other.
    m_first.Build();
    m_second.Build();
    m_startTime = Platform::GetMilliseconds();
    std::vector<std::string> missing;
    m_first.AddMissingImages(missing);
    m_second.AddMissingImages(missing);
    TellMissingPictures(missing, m_first.HasBoard() || m_second.HasBoard());
}

void DoubleAttackSlashEffect::Finalize() {
    m_first.Finalize();
    m_second.Finalize();
}

void DoubleAttackSlashEffect::Update() {
    m_first.Update();
    if (SecondHasBegun()) m_second.Update();
}

void DoubleAttackSlashEffect::Draw() {
    m_first.Draw();
    if (SecondHasBegun()) m_second.Draw();
}

bool DoubleAttackSlashEffect::IsFinished() { return m_first.IsFinished() && m_second.IsFinished(); }

bool DoubleAttackSlashEffect::SecondHasBegun() const {
    return Platform::GetMilliseconds() - m_startTime > kSecondDelayMs;
}

}  // namespace Effects
