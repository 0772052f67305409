#include "effects/SpriteSequenceEffect.h"

namespace Effects {

void SpriteSequenceEffect::Initialize() {
    Build();
    if (const std::string missing = MissingImage(); !missing.empty())
        GiveUp("no picture " + missing);
}

void SpriteSequenceEffect::Finalize() {
    for (const auto& sequence : m_sequences) sequence->Release();
    m_sequences.clear();
}

void SpriteSequenceEffect::Update() {
    for (const auto& sequence : m_sequences) sequence->Update();
}

void SpriteSequenceEffect::Draw() {
    for (const auto& sequence : m_sequences) sequence->Draw();
}

bool SpriteSequenceEffect::IsFinished() {
    for (const auto& sequence : m_sequences)
        if (!sequence->IsFinished()) return false;
    return true;
}

std::string SpriteSequenceEffect::MissingImage() const {
    for (const auto& sequence : m_sequences)
        if (std::string missing = sequence->MissingImage(); !missing.empty()) return missing;
    return {};
}

SpriteSequence& SpriteSequenceEffect::AddSequence(int blendMode) {
    m_sequences.push_back(std::make_unique<SpriteSequence>());
    m_sequences.back()->m_blendMode = blendMode;
    return *m_sequences.back();
}

}  // namespace Effects
