// A standing character: one image holding the base picture, every variant of face, eyes,
// cheeks and mouth and the frames of small animations behind and in front of it. Whenever a
// part or an animation changed, the character composes them on the CPU into one texture of
// its own size, which it draws as one quad, so fades, moves and colours apply to the whole
// figure. It blinks by itself and moves its mouth with the level of a bound voice.
//
// Main thread only: the sound manager feeds voice levels and end notices from the main
// thread. OnGain only notes the wanted mouth frame; the next update or draw applies it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "objects/Animation.h"
#include "objects/Board.h"
#include "objects/BoardPtr.h"
#include "objects/CharacterBodyParts.h"
#include "objects/Object.h"
#include "utility/IncrementCalculator.h"

namespace Objects {

class Character : public Object, public Audio::SoundManager::IGainListener {
public:
    enum State {
        StateShown = 0,
        StateFadingIn = 1,
        StateLeaving = 2,    // deleted at opacity 0
        StateFadingOut = 3,  // kept at opacity 0
    };

    Character() = default;
    ~Character() override;

    int GetWidth() override { return m_baseRectangle.width; }
    int GetHeight() override { return m_baseRectangle.height; }
    // Loads the image from the texture folder's "Character\", makes the blank picture of the
    // character's size and shows the first back and front animations as still frames.
    void Initialize() override;
    void Update() override;
    // Composes again when something changed, then draws the picture; front animations that
    // reach out to the left or top are drawn as quads of their own.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // Over `frames` updates (0: at the next update; negative: cancels a move). Curve 1 eases
    // out, 2 eases in, others are linear.
    void MoveTo(int targetX, int targetY, int frames, int curve);
    // Face, eyes and mouth take the set of that index where they have one; a negative index
    // is refused. The eyes start their blink over.
    void SetFace(int index);
    bool SetCheekByName(const std::string& name);
    void SetCheekByIndex(int index, int shown);
    void EndFadeIn();
    // Mode 1 fades out by `step` per update and then deletes the character; any other mode
    // deletes it at the end of the current object-manager update. Nothing when leaving.
    void StartFadeOut(int mode, int step);
    void StopAccessoryAnimations();
    static BodyParts* FindPart(const std::string& name,
                               const std::vector<std::unique_ptr<BodyParts>>& sets);
    // Whether any part or animation changed since the last call; clears every flag.
    bool TakeDirtyFlags();
    // Composes the picture now (DrawWith does it when something changed).
    void Compose();

    // Lip-sync: frame 2 above VoiceSetting.mouseThresholdHigh, 1 above the low threshold,
    // else 0; always 0 while leaving or fading out and once the voice has ended.
    void OnGain(std::uint16_t level, std::int32_t position) override;

    // Characters whose name contains this (the heroine) are hidden while the option
    // "heroinefacevisible" is 0; empty: none. Set by the game.
    static inline std::string s_heroineName;

    std::string m_imageName;  // under the texture folder's "Character\"
    Board m_baseRectangle;    // also the character's size
    CharacterBodyParts m_face;
    CharacterEyes m_eyes;
    CharacterCheeks m_cheeks;
    CharacterBodyParts m_mouth;
    std::vector<std::unique_ptr<Animation>> m_backAnimations;
    std::vector<std::unique_ptr<Animation>> m_frontAnimations;
    int m_faceIndex = 0;
    int m_cheekIndex = 0;
    BoardPtr m_imageQuad;
    int m_state = StateShown;
    int m_fadeStep = 0;
    Utility::IncrementCalculator m_moveX;
    Utility::IncrementCalculator m_moveY;
    int m_moveFramesLeft = -1;
    int m_moveTargetX = 0;
    int m_moveTargetY = 0;
    BoardPtr m_composedQuad;

private:
    void StepShown();
    void StepFadeIn();
    void StepLeave();
    void StepFadeOut();
    void StepMove();
    bool IsHidden() const;
    // Applies the mouth frame OnGain asked for, if any.
    void ApplyMouthFrame();

    std::atomic<int> m_wantedMouthFrame{-1};
    // The picture after the back animations and the base, kept so that a change of face,
    // eyes, cheeks or mouth only restores it instead of blending the base again.
    std::vector<std::uint8_t> m_baseLayer;
    bool m_baseLayerDirty = true;
};

}  // namespace Objects
