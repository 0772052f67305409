/*
 * Drives a standing character on each update. It applies any mouth frame that the voice asked for,
 * advances blinking and animations in the shown state, fades or leaves according to the state, and
 * steps a move toward a target. Parts and animations raise changed flags. DrawWith collects those
 * flags through TakeDirtyFlags and only then runs Compose, which rebuilds the picture from a
 * cached base layer plus mouth, cheeks, eyes, face and front animations. Leaving removes the gain
 * listener and queues the object for deletion through the object manager.
 */
#include "objects/Character.h"

#include <algorithm>
#include <cstring>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"
#include "objects/ObjectManager.h"
#include "objects/TextureBlend.h"
#include "platform/gpu.h"
#include "setting/SettingManager.h"
#include "variable/Preference.h"

namespace Objects {

// Removes this character as a gain listener, but only if a sound manager still exists.
Character::~Character() {
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
}

void Character::Initialize() {
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    const auto* files = IO::FileManager::GetInstance();
    std::string path;
    // Without a file manager the path stays empty and no image quad is made; Compose and DrawWith
    // then do nothing.
    if (files != nullptr)
        path = files->GetPath(IO::FileManager::Texture) + "Character\\" + m_imageName;
    if (boards != nullptr && !path.empty()) m_imageQuad.reset(boards->CreateImageBoard(path));

    // Every part is marked changed, so the first draw composes all of them.
    m_face.MarkDirty();
    m_eyes.MarkDirty();
    m_cheeks.MarkDirty();
    m_mouth.MarkDirty();
    for (const auto& animation : m_backAnimations) {
        animation->Initialize();
        animation->m_visible = 0;
    }
    for (const auto& animation : m_frontAnimations) {
        // One that reaches out of the picture is also drawn as a quad of its own.
        if (animation->m_x < 0 || animation->m_y < 0) animation->m_imageName = path;
        animation->Initialize();
        animation->m_visible = 0;
    }
    // This runs after every animation was hidden, so only the first of each list ends up visible;
    // an empty list is skipped.
    for (auto* list : {&m_backAnimations, &m_frontAnimations}) {
        if (list->empty()) continue;
        Animation& first = *list->front();
        first.m_visible = 1;
        first.m_currentFrame = 0;
        first.m_frameTimer = 0;
        first.m_playMode = Animation::kStopped;
    }
    // Cancels any move that was set before Initialize.
    m_moveFramesLeft = -1;
    if (boards != nullptr) {
        // The composed picture takes the base rectangle's size, so a part placed beyond it fails
        // the bounds check in CharacterBodyParts::Compose.
        m_composedQuad.reset(boards->CreateBoard(GetWidth(), GetHeight(), 1));
    }
}

void Character::Update() {
    // Runs first and in every state, so a frame that OnGain requested is applied by the next
    // update at the latest.
    ApplyMouthFrame();
    switch (m_state) {
        case StateShown:
            StepShown();
            break;
        case StateFadingIn:
            StepFadeIn();
            break;
        case StateLeaving:
            StepLeave();
            break;
        case StateFadingOut:
            StepFadeOut();
            break;
        default:
            break;
    }
    // The move steps in every state, so a character can glide while it fades in or out.
    StepMove();
}

// Blinking and the animations advance only in the shown state; they pause while fading.
void Character::StepShown() {
    m_eyes.Update();
    for (auto* list : {&m_backAnimations, &m_frontAnimations}) {
        for (const auto& animation : *list) animation->Update();
    }
}

void Character::StepFadeIn() {
    m_opacity = std::min(m_opacity + m_fadeStep, 255);
    // The sum is clamped to 255, so 255 is reached exactly. EndFadeIn then starts the blink.
    if (m_opacity == 255) EndFadeIn();
}

void Character::StepLeave() {
    m_opacity = std::max(m_opacity - m_fadeStep, 0);
    // The state goes back to shown, so later StepLeave calls before the deletion cannot queue it
    // again.
    if (m_opacity == 0) {
        m_state = StateShown;
        ObjectManager::DeleteLaterInCurrent(this);
    }
}

void Character::StepFadeOut() { m_opacity = std::max(m_opacity - m_fadeStep, 0); }

// At k frames left, the position is the target minus what the calculators hold for k. A 4-frame
// move therefore reads 4, 3, 2, 1, 0 over five updates, and then the counter sits at -1.
void Character::StepMove() {
    if (m_moveFramesLeft < 0) return;
    m_x = static_cast<float>(m_moveTargetX) - m_moveX.GetValue(m_moveFramesLeft);
    m_y = static_cast<float>(m_moveTargetY) - m_moveY.GetValue(m_moveFramesLeft);
    --m_moveFramesLeft;
}

void Character::MoveTo(int targetX, int targetY, int frames, int curve) {
    m_moveTargetX = targetX;
    m_moveTargetY = targetY;
    const int type = curve == 1   ? Utility::IncrementCalculator::kEaseOut
                     : curve == 2 ? Utility::IncrementCalculator::kEaseIn
                                  : Utility::IncrementCalculator::kLinear;
    if (frames > 0) {
        // The distance is measured from the current position, so a move started mid-move continues
        // from where the character stands now.
        m_moveX.Initialize(type, static_cast<float>(targetX) - m_x, frames);
        m_moveY.Initialize(type, static_cast<float>(targetY) - m_y, frames);
    }
    // Any frames value below -1 is clamped to -1, which cancels the move.
    m_moveFramesLeft = std::max(frames, -1);
}

void Character::SetFace(int index) {
    // A negative index would select before the first set.
    if (index < 0) return;
    m_faceIndex = index;
    m_face.Select(index);
    m_eyes.Select(index);
    m_mouth.Select(index);
    // Keeps blinking on or off as before, but restarts its pause from frame 0.
    m_eyes.Reset(m_eyes.m_blinking);
}

bool Character::SetCheekByName(const std::string& name) {
    // The first set with that name wins and null sets are skipped. Unlike SetCheekByIndex, this
    // leaves the shown flag untouched.
    for (std::size_t i = 0; i < m_cheeks.m_sets.size(); ++i) {
        if (m_cheeks.m_sets[i] && m_cheeks.m_sets[i]->m_name == name) {
            m_cheekIndex = static_cast<int>(i);
            m_cheeks.Select(m_cheekIndex);
            return true;
        }
    }
    return false;
}

void Character::SetCheekByIndex(int index, int shown) {
    // An index outside the sets changes neither the stored index nor the shown flag.
    if (!m_cheeks.Select(index)) return;
    m_cheekIndex = index;
    m_cheeks.m_shown = shown;
}

void Character::EndFadeIn() {
    m_state = StateShown;
    m_eyes.Reset(1);
}

void Character::StartFadeOut(int mode, int step) {
    // A second call while leaving is ignored, so the fade and the deletion are never restarted.
    if (m_state == StateLeaving) return;
    // Blinking stops and voice levels no longer arrive. A pending mouth frame is dropped and the
    // mouth closes at frame 0.
    m_eyes.Reset(0);
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
    m_wantedMouthFrame = -1;
    m_mouth.m_frame = 0;
    m_mouth.MarkDirty();
    StopAccessoryAnimations();
    m_state = StateLeaving;
    if (mode == 1) {
        m_fadeStep = step;
    } else {
        m_opacity = 0;
        m_fadeStep = 0;
        Update();
    }
}

void Character::StopAccessoryAnimations() {
    for (auto* list : {&m_backAnimations, &m_frontAnimations}) {
        for (const auto& animation : *list) animation->m_playMode = Animation::kStopped;
    }
}

BodyParts* Character::FindPart(const std::string& name,
                               const std::vector<std::unique_ptr<BodyParts>>& sets) {
    for (const auto& set : sets) {
        if (set && set->m_name == name) return set.get();
    }
    return nullptr;
}

// Only back animations dirty the cached base layer, because front animations and parts are
// composed over it anew each time. Every flag is read and cleared without stopping at the first
// change, so none is carried over to the next call.
bool Character::TakeDirtyFlags() {
    bool changed = false;
    for (const auto& animation : m_backAnimations) {
        m_baseLayerDirty |= animation->m_changed != 0;
        changed |= animation->m_changed != 0;
        animation->m_changed = 0;
    }
    for (const auto& animation : m_frontAnimations) {
        changed |= animation->m_changed != 0;
        animation->m_changed = 0;
    }
    for (CharacterBodyParts* part :
         {static_cast<CharacterBodyParts*>(&m_face), static_cast<CharacterBodyParts*>(&m_eyes),
          static_cast<CharacterBodyParts*>(&m_cheeks), &m_mouth}) {
        changed |= part->m_changed != 0;
        part->m_changed = 0;
    }
    return changed;
}

void Character::Compose() {
    // Nothing is composed unless both quads and both textures exist.
    if (!m_imageQuad || !m_composedQuad) return;
    Platform::GpuTexture* source = m_imageQuad->GetD3DTexture();
    Platform::GpuTexture* destination = m_composedQuad->GetD3DTexture();
    if (source == nullptr || destination == nullptr) return;

    // Runs `write` on the picture's locked pixels (its whole height times its pitch).
    const auto withPicture = [destination](auto write) {
        const Platform::GpuTexture::LockedRect locked = destination->Lock();
        if (locked.bits != nullptr) {
            write(locked.bits, static_cast<std::size_t>(locked.pitch) *
                                   static_cast<std::size_t>(destination->GetHeight()));
        }
        destination->Unlock();
    };
    // The base is rebuilt when a back animation changed or nothing is cached yet. The steps are:
    // clear, the back animations, the base rectangle at (0, 0) over them, and then a copy of the
    // resulting pixels.
    if (m_baseLayerDirty || m_baseLayer.empty()) {
        withPicture([](std::uint8_t* bits, std::size_t bytes) { std::memset(bits, 0, bytes); });
        for (const auto& animation : m_backAnimations) {
            if (animation->m_visible == 1) animation->ComposeInto(*source, *destination);
        }
        BlendTexture(*source, m_baseRectangle, *destination, 0, 0);
        withPicture([this](const std::uint8_t* bits, std::size_t bytes) {
            m_baseLayer.assign(bits, bits + bytes);
        });
        m_baseLayerDirty = false;
    } else {
        // Otherwise the cached bytes are restored. At most the smaller of the two sizes is copied.
        withPicture([this](std::uint8_t* bits, std::size_t bytes) {
            std::memcpy(bits, m_baseLayer.data(), std::min(bytes, m_baseLayer.size()));
        });
    }
    // This order sets the stacking: mouth lowest, then cheeks, eyes, face, and front animations on
    // top.
    m_mouth.Compose(*source, *destination);
    m_cheeks.Compose(*source, *destination);
    m_eyes.Compose(*source, *destination);
    m_face.Compose(*source, *destination);
    for (const auto& animation : m_frontAnimations) {
        if (animation->m_visible == 1) animation->ComposeInto(*source, *destination);
    }
}

// Hidden only when a heroine name is set, the preferences exist, the option is 0 and the
// character's name contains that name.
bool Character::IsHidden() const {
    const auto* preference = Variable::Preference::GetInstance();
    return !s_heroineName.empty() && preference != nullptr && preference->heroinefacevisible == 0 &&
           m_name.find(s_heroineName) != std::string::npos;
}

void Character::DrawWith(const Drawing::Matrix* parent) {
    // While the character is hidden its flags stay set, so the first draw after it reappears
    // composes every change made meanwhile.
    if (IsHidden() || !m_imageQuad || !m_composedQuad) return;
    // Picks up a level noted after the last update, so it shows in this draw.
    ApplyMouthFrame();
    if (TakeDirtyFlags()) Compose();
    DrawQuad(m_composedQuad.get(), parent);

    // Front animations that reach out of the picture draw under this object's matrix and take its
    // opacity, so they move and fade with it.
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    for (const auto& animation : m_frontAnimations) {
        if (animation->m_visible != 1 || (animation->m_x >= 0 && animation->m_y >= 0)) continue;
        animation->m_opacity = m_opacity;
        animation->DrawWith(&matrix);
    }
}

void Character::OnGain(std::uint16_t level, std::int32_t position) {
    int frame = 0;
    const auto* settings = Setting::SettingManager::GetInstance();
    // A position of -1, a leaving or fading-out state, or missing settings all give frame 0. With
    // thresholds 40 and 100, level 70 gives 1, level 100 gives 1 and level 101 gives 2, because
    // both comparisons are strict.
    if (m_state != StateLeaving && m_state != StateFadingOut && position != -1 &&
        settings != nullptr) {
        const Setting::VoiceSetting& voice = settings->m_voiceSetting;
        if (level > voice.mouseThresholdHigh) {
            frame = 2;
        } else if (level > voice.mouseThresholdLow) {
            frame = 1;
        }
    }
    m_wantedMouthFrame = frame;
}

void Character::ApplyMouthFrame() {
    // The exchange reads and clears the request in one step, so each request is applied once; -1
    // means none is pending. An unchanged frame does not mark the mouth dirty.
    const int frame = m_wantedMouthFrame.exchange(-1);
    if (frame < 0 || frame == m_mouth.m_frame) return;
    m_mouth.m_frame = frame;
    m_mouth.MarkDirty();
}

}  // namespace Objects
