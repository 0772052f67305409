/*
 * Runs the effect's sequences as one. Initialize calls the member's Build once, then gathers the
 * missing pictures across every sequence and reports them together with whether any board loaded.
 * The other methods loop over the sequences in list order, so earlier sequences draw underneath
 * later ones.
 */
#include "effects/SpriteSequenceEffect.h"

namespace Effects {

void SpriteSequenceEffect::Initialize() {
    Build();
    std::vector<std::string> missing;
    AddMissingImages(missing);
    // One list is used across all sequences, so a picture missing in several of them is reported
    // once.
    TellMissingPictures(missing, HasBoard());
}

void SpriteSequenceEffect::Finalize() {
    // The boards are released before the sequences themselves are destroyed.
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

void SpriteSequenceEffect::AddMissingImages(std::vector<std::string>& missing) const {
    for (const auto& sequence : m_sequences) sequence->AddMissingImages(missing);
}

bool SpriteSequenceEffect::HasBoard() const {
    for (const auto& sequence : m_sequences)
        if (sequence->HasBoard()) return true;
    return false;
}

SpriteSequence& SpriteSequenceEffect::AddSequence(int blendMode) {
    m_sequences.push_back(std::make_unique<SpriteSequence>());
    // The mode is set right after creation, before Build adds any parts, so Add hands it to every
    // part's board.
    m_sequences.back()->m_blendMode = blendMode;
    return *m_sequences.back();
}

}  // namespace Effects
