// 土煙, 黒煙 and 湯気: a still picture and a second one that rises a pixel per frame from y 300
// to y -300 while it fades, and starts again, until a clear command removes them. The three
// differ only in their pictures.
#pragma once

#include <string>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class PuffEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    // The still picture (0) and the rising one (1), for reading; null past the last.
    const Drawing::TextureBoard* GetBoard(std::size_t i) const {
        return i == 0 ? m_still.get() : i == 1 ? m_moving.get() : nullptr;
    }

protected:
    // The folder and the two file names under "Effect\".
    virtual std::string Folder() const = 0;
    virtual std::string StillImage() const = 0;
    virtual std::string MovingImage() const = 0;

private:
    Objects::BoardPtr m_still;
    Objects::BoardPtr m_moving;
    int m_counter = 0;
};

class CloudDustEffect : public PuffEffect {
protected:
    std::string Folder() const override { return "\x93\x79\x89\x8c"; }  // 土煙
    std::string StillImage() const override { return "tyuge01.png"; }
    std::string MovingImage() const override { return "tyuge02.png"; }
};

class KokuenEffect : public PuffEffect {
protected:
    std::string Folder() const override { return "\x8d\x95\x89\x8c"; }  // 黒煙
    std::string StillImage() const override { return "kyuge01.png"; }
    std::string MovingImage() const override { return "kyuge02.png"; }
};

class YugeEffect : public PuffEffect {
protected:
    std::string Folder() const override { return "\x93\x92\x8b\x43"; }  // 湯気
    std::string StillImage() const override { return "yuge01.png"; }
    std::string MovingImage() const override { return "yuge02.png"; }
};

}  // namespace Effects
