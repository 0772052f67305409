// Makes an image appear or disappear pixel by pixel in the order of a greyscale rule image,
// by animating the alpha channel of a texture's CPU copy.
//
// Set-up weights the image's alpha by the rule image (so a pixel's rule value is its rule
// brightness scaled by its own opacity) and remembers both. Each step moves the alpha of the
// pixels inside a band of rule values by `speed`: a conceal lowers the lowest rule values
// first, a reveal restores the highest first. The band follows the pixels not yet done, and
// the transition is over once no pixel is left to move.
//
// The target is borrowed from the owner's board, which must outlive the stepping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
class GpuTexture;
}

namespace Utility {

class TransitionCalculator {
public:
    TransitionCalculator() = default;
    virtual ~TransitionCalculator() = default;

    // `rulePath` is relative to the texture folder; `mode` non-zero reveals, 0 conceals.
    // False, the calculator and the target left as they were, without a target or when the
    // rule image cannot be loaded.
    bool Setup(Platform::GpuTexture* target, const std::string& rulePath, int speed, int bandWidth,
               int mode);
    // True while pixels moved; false once the transition is over, and without a target.
    bool Step();
    void AllocateBuffers(int width, int height);
    void FreeBuffers();

private:
    bool Conceal(std::uint8_t* bits, int pitch) const;
    bool Reveal(std::uint8_t* bits, int pitch) const;

    int m_mode = 1;
    Platform::GpuTexture* m_target = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_speed = 1;
    std::vector<std::uint8_t> m_rule;          // rows of m_tableWidth rule values
    std::vector<std::uint8_t> m_initialAlpha;  // the same rows of alpha before set-up
    int m_tableWidth = 0;
    int m_tableHeight = 0;
    int m_bandWidth = 64;
};

}  // namespace Utility
