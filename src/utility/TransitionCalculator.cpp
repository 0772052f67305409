/*
 * Fades a texture in or out in the order given by a rule image, by rewriting the alpha bytes of
 * the texture's locked pixels. Setup loads the rule image and weights each target pixel's alpha by
 * the rule's red byte. It then fills two tables of the same size: the weighted rule values and the
 * alpha each pixel had before weighting. Each Step locks the target and calls Conceal or Reveal,
 * which scan those tables row by row with m_tableWidth as the stride. Step does nothing until a
 * Setup has succeeded.
 */
#include "utility/TransitionCalculator.h"

#include <algorithm>

#include "drawing/Texture.h"
#include "io/FileManager.h"
#include "platform/gpu.h"

namespace Utility {
namespace {

constexpr int kAlpha = 3;  // byte of a B, G, R, A pixel
// Only the red byte of the rule image is read as its brightness.
constexpr int kRed = 2;

}  // namespace

void TransitionCalculator::AllocateBuffers(int width, int height) {
    FreeBuffers();
    // The product is taken in size_t, so a large image does not overflow int.
    const std::size_t size = static_cast<std::size_t>(width) * height;
    m_rule.assign(size, 0);
    m_initialAlpha.assign(size, 0);
    m_tableWidth = width;
    m_tableHeight = height;
}

void TransitionCalculator::FreeBuffers() {
    m_rule.clear();
    m_rule.shrink_to_fit();
    m_initialAlpha.clear();
    m_initialAlpha.shrink_to_fit();
    m_tableWidth = m_tableHeight = 0;
}

bool TransitionCalculator::Setup(Platform::GpuTexture* target, const std::string& rulePath,
                                 int speed, int bandWidth, int mode) {
    m_target = nullptr;
    if (!target) return false;
    const IO::FileManager* files = IO::FileManager::GetInstance();
    Drawing::Texture rule;
    if (!rule.Load((files ? files->GetPath(IO::FileManager::Texture) : std::string()) + rulePath))
        return false;
    m_mode = mode;
    m_target = target;
    // A speed below 1 would never finish.
    m_speed = std::max(speed, 1);
    m_bandWidth = bandWidth;
    Platform::GpuTexture* ruleTexture = rule.GetD3DTexture();
    // The working area is the overlap of both images, so neither one is read past its edge; the
    // tables are sized to this overlap.
    m_width = std::min(target->GetWidth(), ruleTexture->GetWidth());
    m_height = std::min(target->GetHeight(), ruleTexture->GetHeight());

    const Platform::GpuTexture::LockedRect image = target->Lock();
    const Platform::GpuTexture::LockedRect mask = ruleTexture->Lock();
    // Allocated only after m_width and m_height are known; each Setup discards the previous
    // tables.
    AllocateBuffers(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* pixel = image.bits + static_cast<std::ptrdiff_t>(y) * image.pitch;
        const std::uint8_t* rulePixel = mask.bits + static_cast<std::ptrdiff_t>(y) * mask.pitch;
        for (int x = 0; x < m_width; ++x, pixel += 4, rulePixel += 4) {
            const int alpha = pixel[kAlpha];
            // Example: red 128 with alpha 255 gives 128/255*255 = 128, and red 255 with alpha 100
            // gives 100. A transparent pixel gets 0, which Conceal treats as the first rule value
            // to act on.
            const int value = std::min(static_cast<int>(rulePixel[kRed] / 255.0 * alpha), 255);
            // From here on, the target shows the weighted alpha, while m_initialAlpha keeps the
            // unweighted alpha that Reveal climbs back to.
            pixel[kAlpha] = static_cast<std::uint8_t>(value);
            const std::size_t index = static_cast<std::size_t>(y) * m_tableWidth + x;
            m_rule[index] = static_cast<std::uint8_t>(value);
            m_initialAlpha[index] = static_cast<std::uint8_t>(alpha);
        }
    }
    // Unlocked in the reverse order of locking.
    ruleTexture->Unlock();
    target->Unlock();
    return true;
}

bool TransitionCalculator::Step() {
    if (!m_target) return false;
    const Platform::GpuTexture::LockedRect locked = m_target->Lock();
    const bool moving =
        m_mode != 0 ? Reveal(locked.bits, locked.pitch) : Conceal(locked.bits, locked.pitch);
    m_target->Unlock();
    return moving;
}

bool TransitionCalculator::Conceal(std::uint8_t* bits, int pitch) const {
    int lowest = 256;
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* pixel = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < m_width; ++x, pixel += 4)
            if (pixel[kAlpha] > 0) lowest = std::min<int>(lowest, m_rule[y * m_tableWidth + x]);
    }
    // Over once nothing is visible; pixels of rule value 255 are reached like any other.
    if (lowest > 255 || m_bandWidth <= 0) return false;
    // Example: lowest 40 with band 64 gives top 104, so pixels of rule value 40 to 104 each lose
    // m_speed alpha, floored at 0. Once every pixel at 40 reaches 0, the next scan finds a higher
    // lowest value and the band moves up.
    const int top = std::min(lowest + m_bandWidth, 255);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* pixel = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < m_width; ++x, pixel += 4) {
            const int value = m_rule[y * m_tableWidth + x];
            if (value >= lowest && value <= top)
                pixel[kAlpha] = static_cast<std::uint8_t>(std::max(pixel[kAlpha] - m_speed, 0));
        }
    }
    return true;
}

bool TransitionCalculator::Reveal(std::uint8_t* bits, int pitch) const {
    int highest = -1;
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* pixel = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < m_width; ++x, pixel += 4) {
            const std::size_t index = static_cast<std::size_t>(y) * m_tableWidth + x;
            // A pixel below its initial alpha has not been fully restored yet.
            if (pixel[kAlpha] < m_initialAlpha[index])
                highest = std::max<int>(highest, m_rule[index]);
        }
    }
    // Over once every pixel is back; pixels of rule value 0 are reached like any other.
    if (highest < 0 || m_bandWidth <= 0) return false;
    // Example: highest 200 with band 64 gives bottom 136, so pixels of rule value 136 to 200 gain
    // m_speed, capped at 255 and at their own initial alpha.
    const int bottom = std::max(highest - m_bandWidth, 0);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* pixel = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < m_width; ++x, pixel += 4) {
            const std::size_t index = static_cast<std::size_t>(y) * m_tableWidth + x;
            const int value = m_rule[index];
            if (value >= bottom && value <= highest)
                pixel[kAlpha] = static_cast<std::uint8_t>(
                    std::min({pixel[kAlpha] + m_speed, 255, int{m_initialAlpha[index]}}));
        }
    }
    return true;
}

}  // namespace Utility
