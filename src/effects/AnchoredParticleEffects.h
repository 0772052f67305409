// The anchored particle effects: sprite-sheet animations played at a character's place, ending
// by themselves.
//
//   "攻撃ヒット殴る"      AttackEffect       one hit burst at the position layer's x
//   "オーラ"              OuraEffect         an aura behind a character; "暗転" darkens the
//                                            background under it (layer 2)
//   "キャラ上昇"          CharaUpEffect      a fountain of hearts with a sound
//   "キャラ上昇アイコン"  CharaUpIconEffect  a character emblem sliding in at the right edge
//                                            with a trail of sparkles and a sound
//
// The anchor is the default x of the layer the position names, 0 for any other text. Random
// numbers come from Utility::Random in the order the Initialize lists them.
#pragma once

#include <memory>
#include <string>

#include "effects/ParticleEffect.h"
#include "objects/BoardPtr.h"

namespace Effects {

// The default x of the layer `position` names, 0 when it names none.
int AnchorX(const std::string& position);

class AttackEffect : public ParticleEffect {
public:
    void Initialize() override;
    void Update() override;
    // Over when the burst has played once; at once without a position.
    bool IsFinished() override { return AllInState(3); }
};

class OuraEffect : public ParticleEffect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // Only the darkening ends the effect: a plain aura stays, faded, until it is removed.
    bool IsFinished() override { return m_darkeningState == 3; }
    int GetLayer() override { return 2; }

    bool m_darkening = false;
    Objects::BoardPtr m_darkeningBoard;
    int m_darkeningOpacity = 0;
    int m_darkeningState = 0;  // 0 darkening, 1 holding, 2 clearing, 3 done
    int m_darkeningHold = 0;
};

class CharaUpEffect : public ParticleEffect {
public:
    void Initialize() override;
    void Update() override;
    bool IsFinished() override { return AllInState(3); }
};

class CharaUpIconEffect : public ParticleEffect {
public:
    struct Icon {
        Objects::BoardPtr board;  // 196 x 80
        int x = 0;                // centre
        int y = 0;
        float dx = -4.0f;
        float angle = 0;
        float scale = 1.0f;
        float opacity = 255;
        int hold = 60;
        int state = 0;  // 0 sliding in, 2 holding, 3 fading, 4 done
    };

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_icon && m_icon->state == 4; }

    // The emblem's centre y for a position ("上", "中", "下"; 64 for any other text).
    static int CentreY(const std::string& position);
    // The emblem's file for a character name.
    static std::string IconFile(const std::string& argument);

    std::unique_ptr<Icon> m_icon;
};

}  // namespace Effects
