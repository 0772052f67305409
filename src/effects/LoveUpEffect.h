// "好感度上昇" and "好感度ちょっと上昇": a cloud of rising, turning emblems of a character and
// of glowing fluff around the x anchor of the position layer, placed at random each time,
// with a sound. They differ only in how many emblems and fluffs they release.
//
// An argument that names no character of the table makes nothing; the effect then logs one
// line and ends at once, rather than being kept or saved while showing nothing. With none of
// its pictures it ends at once too, but its sound is heard.
#pragma once

#include <string>

#include "effects/SpriteSequenceEffect.h"

namespace Effects {

class AffectionRiseEffect : public SpriteSequenceEffect {
public:
    struct ImageEntry {
        const char* key;    // the character's name as scripts write it (UTF-8 here)
        const char* image;  // file of the effect's folder
    };
    // The first row whose key equals the (CP932) text exactly; null when none does. The
    // empty argument reads as the first row's key.
    static const ImageEntry* FindEntry(const std::string& key);
    static const std::string& DefaultKey();

    static constexpr const char* kSoundName = "S_se_005";

protected:
    AffectionRiseEffect(int emblems, int fluffs) : m_emblems(emblems), m_fluffs(fluffs) {}
    void Build() override;

private:
    void AddEmblems(const std::string& image, int anchorX);
    void AddFluffs(const std::string& image, int anchorX);

    const int m_emblems;
    const int m_fluffs;
};

// Eight emblems and fifteen fluffs.
class LoveUpEffect : public AffectionRiseEffect {
public:
    LoveUpEffect() : AffectionRiseEffect(8, 15) {}
};

// Four emblems and eight fluffs.
class LoveLittleBitUpEffect : public AffectionRiseEffect {
public:
    LoveLittleBitUpEffect() : AffectionRiseEffect(4, 8) {}
};

}  // namespace Effects
