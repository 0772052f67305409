/*
 * Tests how character body parts, with eyes and cheeks as special cases, compose a selected frame
 * from an image texture into a character picture. Set builds one BodyParts set with a destination
 * offset and its frames. Compose draws the frame chosen by m_selectedSet and m_frame at that
 * offset and clears m_changed. A frame lying outside either texture is refused with a log line
 * instead of being clipped, while a missing selection or hidden cheeks leave the flag set. The
 * eyes test drives the blink timer through Update alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "objects/CharacterBodyParts.h"
#include "platform/gpu.h"

namespace {

// The text the log must contain when a frame is refused, matched as raw bytes.
const char* const kBadUv = "UV\x82\xaa\x95\x73\x90\xb3\x82\xc5\x82\xb7\x81\x42";

// m_x and m_y place the frame in the destination; each Board is copied into its own allocation.
std::unique_ptr<Objects::BodyParts> Set(int x, int y,
                                        std::initializer_list<Objects::Board> frames) {
    auto set = std::make_unique<Objects::BodyParts>();
    set->m_x = x;
    set->m_y = y;
    for (const Objects::Board& frame : frames) {
        set->m_frames.push_back(std::make_unique<Objects::Board>(frame));
    }
    return set;
}

class CharacterBodyPartsTest : public DrawingTest::GraphicsFixture {
protected:
    // Creates a board through the fixture's board manager, fills it with one value and returns its
    // texture by reference.
    Platform::GpuTexture& Texture(int width, int height, std::uint32_t fill) {
        Drawing::TextureBoard* board = m_boards->CreateBoard(width, height, 1);
        EXPECT_NE(board, nullptr);
        Fill(*board, fill);
        return *board->GetD3DTexture();
    }
    static std::uint32_t Pixel(Platform::GpuTexture& texture, int x, int y) {
        const Platform::GpuTexture::LockedRect locked = texture.Lock();
        const std::uint32_t pixel =
            reinterpret_cast<const std::uint32_t*>(locked.bits + y * locked.pitch)[x];
        texture.Unlock();
        return pixel;
    }
};

// Each case uses fresh 1 by 1 textures and a single 1 by 1 frame at the origin, so exactly one
// pixel's blend is checked.
TEST_F(CharacterBodyPartsTest, BlendKeepsTheDestinationUnderTransparentTexelsAndMixesTheRest) {
    struct Case {
        std::uint32_t source, destination, result;
    };
    const Case cases[] = {
        {0x00FFFFFF, 0x80102030, 0x80102030},  // alpha 0: nothing changes, alpha included
        {0xFF112233, 0x80102030, 0xFF112233},  // opaque: replaced
        // a = 0x80/255: 0.50196 * 200 + 0.49804 * 100 = 150.2 -> 150; alpha the larger.
        {0x80C8C8C8, 0xFF646464, 0xFF969696},
        {0x80C8C8C8, 0x00000000, 0x80C8C8C8},  // over nothing: the source as it is
    };
    for (const Case& c : cases) {
        Platform::GpuTexture& source = Texture(1, 1, c.source);
        Platform::GpuTexture& destination = Texture(1, 1, c.destination);
        Objects::CharacterBodyParts part;
        part.m_sets.push_back(Set(0, 0, {Objects::Board(0, 0, 1, 1)}));
        part.Compose(source, destination);
        EXPECT_EQ(Pixel(destination, 0, 0), c.result)
            << std::hex << c.source << " over " << c.destination;
        EXPECT_EQ(part.m_changed, 0);
    }
}

// A frame is drawn only when its whole rectangle at the set's offset fits in the picture and its
// source rectangle fits in the image. A frame partly outside either texture is refused and logged
// rather than clipped, and m_changed is cleared either way.
TEST_F(CharacterBodyPartsTest, FramesMustLieInsideBothRealTextures) {
    // A 2047-pixel-wide picture: a frame ending at 2047 fits, one ending at 2048 does not.
    Platform::GpuTexture& source = Texture(64, 16, 0xFF00FF00);
    Platform::GpuTexture& picture = Texture(2047, 4, 0);
    struct Case {
        int x, y;
        Objects::Board frame;
        bool composed;
    };
    const Case cases[] = {
        {2043, 0, Objects::Board(0, 0, 4, 4), true},   // x + width = 2047
        {2044, 0, Objects::Board(0, 0, 4, 4), false},  // x + width = 2048
        {-1, 0, Objects::Board(0, 0, 4, 4), false},    // negative near edge
        {0, -2, Objects::Board(0, 0, 4, 4), false},
        {0, 1, Objects::Board(0, 0, 4, 4), false},   // past the picture's bottom
        {0, 0, Objects::Board(61, 0, 4, 4), false},  // past the image's right edge
        {0, 0, Objects::Board(0, -1, 4, 4), false},
        {0, 0, Objects::Board(0, 0, -4, 4), false},
    };
    for (const Case& c : cases) {
        Objects::CharacterBodyParts part;
        part.m_sets.push_back(Set(c.x, c.y, {c.frame}));
        const std::string before = Log();
        part.Compose(source, picture);
        // Only log text added by this Compose counts, so a refusal from an earlier case cannot
        // match.
        const bool logged =
            Log().size() > before.size() && Log().find(kBadUv, before.size()) != std::string::npos;
        EXPECT_EQ(logged, !c.composed) << c.x << "," << c.y;
        EXPECT_EQ(part.m_changed, 0) << "counts as composed either way";
        if (c.composed) {
            EXPECT_EQ(Pixel(picture, c.x, c.y), 0xFF00FF00u);
            // The frame at 2043 covers columns 2043 to 2046 and rows 0 to 3, so the far corner is
            // filled too.
            EXPECT_EQ(Pixel(picture, 2046, 3), 0xFF00FF00u);
        }
    }
}

// With no sets, or with a selected set or frame out of range, Compose draws nothing and m_changed
// stays 1. Select rejects indexes outside the sets and keeps the current one, and cheeks compose
// only once m_shown is set.
TEST_F(CharacterBodyPartsTest, NoSelectedFrameComposesNothingAndKeepsTheFlag) {
    Platform::GpuTexture& source = Texture(8, 8, 0xFFFFFFFF);
    Platform::GpuTexture& picture = Texture(8, 8, 0);
    Objects::CharacterBodyParts empty;
    empty.Compose(source, picture);
    EXPECT_EQ(empty.m_changed, 1);

    Objects::CharacterBodyParts part;
    part.m_sets.push_back(Set(0, 0, {Objects::Board(0, 0, 2, 2)}));
    // Each pair makes one index bad while the other stays valid, for a single set holding a single
    // frame.
    for (auto [set, frame] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        part.m_selectedSet = set;
        part.m_frame = frame;
        part.Compose(source, picture);
        EXPECT_EQ(part.m_changed, 1) << set << "," << frame;
    }
    EXPECT_EQ(Pixel(picture, 0, 0), 0u);
    EXPECT_FALSE(part.Select(-1));
    EXPECT_FALSE(part.Select(1));
    EXPECT_EQ(part.m_selectedSet, 0);

    Objects::CharacterCheeks cheeks;
    cheeks.m_sets.push_back(Set(0, 0, {Objects::Board(0, 0, 2, 2)}));
    cheeks.Compose(source, picture);
    EXPECT_EQ(cheeks.m_changed, 1) << "hidden cheeks neither compose nor clear the flag";
    EXPECT_EQ(Pixel(picture, 0, 0), 0u);
    cheeks.m_shown = 1;
    cheeks.Compose(source, picture);
    EXPECT_EQ(cheeks.m_changed, 0);
    EXPECT_EQ(Pixel(picture, 0, 0), 0xFFFFFFFFu);
}

// While blinking, m_blinkTimer counts down once per update and the frame follows it. With three
// frames and timer 5, frame 1 shows from 4, frame 2 from 2 and frame 0 at 0; with two frames,
// frame 1 shows from 2 and frame 0 at 0. At zero, the next Update picks a new pause from 15 to
// 614.
TEST(CharacterEyes, ABlinkStepsThroughEveryFrameAndBackEverySecondUpdate) {
    struct Case {
        int frames;
        int timer;
        std::vector<int> shown;  // the frame after each update
    };
    const Case cases[] = {
        {3, 5, {1, 1, 2, 2, 0}},  // half at 4, closed at 2, open at 0
        {2, 5, {0, 0, 1, 1, 0}},  // changes at 2 and back at 0
    };
    for (const Case& c : cases) {
        Objects::CharacterEyes eyes;
        eyes.m_sets.push_back(std::make_unique<Objects::BodyParts>());
        for (int i = 0; i < c.frames; ++i) {
            eyes.m_sets[0]->m_frames.push_back(std::make_unique<Objects::Board>());
        }
        eyes.m_blinking = 1;
        eyes.m_blinkTimer = c.timer;
        std::vector<int> shown;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            eyes.Update();
            shown.push_back(eyes.m_frame);
        }
        EXPECT_EQ(shown, c.shown) << c.frames << " frames";
        EXPECT_EQ(eyes.m_blinkTimer, 0);
        eyes.Update();
        EXPECT_GE(eyes.m_blinkTimer, 15) << "a new pause";
        EXPECT_LE(eyes.m_blinkTimer, 614);
    }

    // Without m_blinking the eyes stay on frame 0 and never set m_changed; with m_blinking but set
    // index -1 the timer does not move at all.
    Objects::CharacterEyes still;
    still.m_sets.push_back(std::make_unique<Objects::BodyParts>());
    still.m_sets[0]->m_frames.push_back(std::make_unique<Objects::Board>());
    still.m_sets[0]->m_frames.push_back(std::make_unique<Objects::Board>());
    still.m_blinkTimer = 3;
    still.m_changed = 0;
    for (int i = 0; i < 10; ++i) still.Update();
    EXPECT_EQ(still.m_frame, 0);
    EXPECT_EQ(still.m_changed, 0);
    // A selection outside the sets never blinks.
    still.m_blinking = 1;
    still.m_selectedSet = -1;
    for (int i = 0; i < 10; ++i) still.Update();
    EXPECT_EQ(still.m_blinkTimer, 3);
}

}  // namespace
