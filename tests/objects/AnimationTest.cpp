/*
 * Tests frame timing of part-based animations, the straight-alpha pixel blend, clipping when one
 * animation part is composed into a texture, and the loading and playback of stop-motion frame
 * files. TwoParts builds a two-part animation whose 10 by 10 parts sit side by side at u 0 and 10,
 * and Frames records the current frame after each Update. ComposeTest fills each texture with a
 * base value plus the texel index, so every pixel read back shows which source texel landed there.
 * StopMotionTest drives playback with a manual clock, so frame switches follow the advanced time
 * exactly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawing/TextureBoard.h"
#include "objects/Animation.h"
#include "objects/ObjectsFixture.h"
#include "objects/StopMotionAnimation.h"
#include "objects/TextureBlend.h"
#include "platform/clock.h"

namespace {

using Objects::Animation;

// Both parts last two updates; the play mode is set after the parts are added.
std::unique_ptr<Animation> TwoParts(int playMode) {
    auto animation = std::make_unique<Animation>();
    for (int u : {0, 10}) {
        auto part = std::make_unique<Objects::AnimationParts>();
        part->m_duration = 2;
        part->m_board = {};
        part->m_board.u = u;
        part->m_board.width = 10;
        part->m_board.height = 10;
        animation->m_parts.push_back(std::move(part));
    }
    animation->m_playMode = playMode;
    return animation;
}

// The index is taken after each Update, so the first entry already reflects one update.
std::vector<int> Frames(Animation& animation, int updates) {
    std::vector<int> frames;
    for (int i = 0; i < updates; ++i) {
        animation.Update();
        frames.push_back(animation.m_currentFrame);
    }
    return frames;
}

// Part 1 is recorded three times, its duration 2 plus one. Once mode then holds the last part and
// ends in kFinished, and an invisible animation never advances.
TEST(AnimationTest, FramesStayDurationPlusOneUpdates) {
    auto looping = TwoParts(Animation::kLooping);
    EXPECT_EQ(Frames(*looping, 6), (std::vector<int>{0, 0, 1, 1, 1, 0}));

    auto once = TwoParts(Animation::kOnce);
    EXPECT_EQ(Frames(*once, 9), (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(once->m_playMode, Animation::kFinished);

    auto hidden = TwoParts(Animation::kLooping);
    hidden->m_visible = 0;
    EXPECT_EQ(Frames(*hidden, 4), (std::vector<int>{0, 0, 0, 0}));
}

// An index outside the parts yields no current part. In looping mode Update treats an index past
// the end as ended and wraps to 0, while in once mode an index of 5 is brought back to the last
// part, 1.
TEST(AnimationTest, AFrameIndexOutsideThePartsIsNeverRead) {
    auto animation = TwoParts(Animation::kLooping);
    animation->m_currentFrame = 7;
    EXPECT_EQ(animation->GetCurrentPart(), nullptr);
    animation->Update();
    EXPECT_EQ(animation->m_currentFrame, 0) << "an index past the end counts as ended";
    animation->m_currentFrame = -3;
    EXPECT_EQ(animation->GetCurrentPart(), nullptr);
    animation->m_playMode = Animation::kOnce;
    animation->m_currentFrame = 5;
    animation->Update();
    EXPECT_EQ(animation->m_currentFrame, 1);
}

// BlendPixel puts an ARGB source over a destination with straight alpha, weighting each colour by
// its side's share of the result and truncating. For 0x59 white over opaque 0x53 red this gives 89
// + 166 * 83 / 255 = 143.0, which is 0x8F.
TEST(TextureBlendTest, TheSourceGoesOverTheDestinationWithStraightAlpha) {
    struct Case {
        std::uint32_t source, destination, expected;
    };
    for (const Case& c : {
             Case{0x00FFFFFF, 0x80102030, 0x80102030},  // alpha 0 keeps the destination
             Case{0xFF112233, 0x40FFFFFF, 0xFF112233},  // opaque replaces it
             // Onto transparent pixels the source comes through as it is: no darkened colour,
             // no squared alpha.
             Case{0x59FFFFFF, 0x00000000, 0x59FFFFFF},
             Case{0x01204060, 0x00FFFFFF, 0x01204060},
             // Over an opaque destination: a * source + (1 - a) * destination, truncated.
             Case{0x59FFFFFF, 0xFF536893, 0xFF8F9CB8},
             Case{0x80000000, 0xFF000000, 0xFF000000},
             // Both partly transparent: alpha 128 + 64 * 127 / 255 = 159.9; red
             // 255 * 128 * 255 / (128 * 255 + 64 * 127) = 204.2, blue 50.8.
             Case{0x80FF0000, 0x400000FF, 0x9FCC0032},
             Case{0x80FFFFFF, 0x80000000, 0xBFAAAAAA},
         }) {
        EXPECT_EQ(Objects::BlendPixel(c.source, c.destination), c.expected)
            << std::hex << c.source << " over " << c.destination;
    }
}

// Each texel holds the fill value plus its row-major index, so a copied pixel tells which source
// position it came from.
class ComposeTest : public ObjectsTest::ObjectsFixture {
protected:
    std::shared_ptr<Platform::GpuTexture> Texture(int width, int height, std::uint32_t fill) {
        Platform::GpuResult result{};
        auto texture =
            Device().CreateTexture(width, height, Platform::TextureFormat::A8R8G8B8, result);
        EXPECT_TRUE(texture);
        const auto locked = texture->Lock();
        for (int i = 0; i < width * height; ++i)
            reinterpret_cast<std::uint32_t*>(locked.bits)[i] = fill + static_cast<std::uint32_t>(i);
        texture->Unlock();
        return texture;
    }
    // Steps rows by the locked pitch rather than by the width.
    static std::uint32_t Pixel(Platform::GpuTexture& texture, int x, int y) {
        const auto locked = texture.Lock();
        const std::uint32_t pixel =
            reinterpret_cast<const std::uint32_t*>(locked.bits + y * locked.pitch)[x];
        texture.Unlock();
        return pixel;
    }
};

// Source texels are 0xFF000000 plus y * 8 + x, and destination texels are just their index with
// row width 6.
TEST_F(ComposeTest, ComposeIsClippedToBothTextures) {
    auto source = Texture(8, 8, 0xFF000000);
    auto destination = Texture(6, 4, 0x00000000);
    auto animation = TwoParts(Animation::kLooping);
    animation->m_parts[0]->m_board.width = 4;
    animation->m_parts[0]->m_board.height = 4;

    // Negative destination columns are left out; the others keep their places.
    animation->m_x = -2;
    animation->ComposeInto(*source, *destination);
    // With m_x at -2, destination column 0 receives source column 2, and (1,3) receives source
    // (3,3). Column 2 keeps its index because the 4-wide frame ends there.
    EXPECT_EQ(Pixel(*destination, 0, 0), 0xFF000002u);
    EXPECT_EQ(Pixel(*destination, 1, 3), 0xFF000000u + 3 * 8 + 3);
    EXPECT_EQ(Pixel(*destination, 2, 0), 2u) << "past the frame";
    // m_changed is cleared once the part has been composed.
    EXPECT_EQ(animation->m_changed, 0);

    // Past the destination's right and bottom edges, and a source rectangle past the source.
    animation->m_x = 4;
    animation->m_y = 2;
    animation->m_parts[0]->m_board.u = 6;
    animation->ComposeInto(*source, *destination);
    // At (4,2) with u 6, only a 2 by 2 block fits. Destination (4,2) gets source (6,0), and (5,3)
    // gets source (7,1), which is 8 + 7.
    EXPECT_EQ(Pixel(*destination, 4, 2), 0xFF000006u);
    EXPECT_EQ(Pixel(*destination, 5, 3), 0xFF000000u + 8 + 7);

    // The offset and width are near the int limit, so u + width and x + width would overflow, yet
    // nothing is drawn and destination (3,1) keeps its index 1 * 6 + 3.
    Objects::Board huge;
    huge.u = 0x7FFFFFF0;
    huge.width = 0x7FFFFFFF;
    huge.height = 3;
    Objects::BlendTexture(*source, huge, *destination, -0x7FFFFFFF, 0);  // nothing in range
    EXPECT_EQ(Pixel(*destination, 3, 1), 3u + 6);
}

class StopMotionTest : public ObjectsTest::ObjectsFixture {};

// The compiled frame list cuts the 512 by 256 sheet into 128-pixel cells, and "frame 100 7" gives
// frame 1 the second value 7. In once mode each 100 units of clock time advance one frame; after
// the sixth frame playback returns to 0 and stops, and further updates stay at 0.
TEST_F(StopMotionTest, LoadsCellsAndPlaysOnceBackToFrameZero) {
    WritePicture("Resource/Texture/Animation/sparks.png", 512, 256);
    WriteCompiled("Resource/Texture/Animation/sparks.frm",
                  "frames\nimage sparks.png\nsheet 512 256\ncell 128 128\n"
                  "frame 100\nframe 100 7\nframe 100\nframe 100\nframe 100\nframe 100\n");
    Platform::ManualClock clock(1000);
    Objects::StopMotionAnimation sparks;
    ASSERT_TRUE(sparks.Load("sparks"));
    ASSERT_NE(sparks.m_quad, nullptr);
    EXPECT_EQ(sparks.m_frameCount, 6);
    EXPECT_EQ(sparks.m_secondValues[1], 7);
    EXPECT_EQ(sparks.m_quad->GetWidth(), 128);

    sparks.m_playMode = Objects::StopMotionAnimation::kOnce;
    // Timing starts from this moment, so each Advance(100) meets a frame time of 100 exactly.
    sparks.m_lastSwitch = clock.Now();
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        clock.Advance(100);
        sparks.Update();
        frames.push_back(sparks.m_currentFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 0, 0}));
    EXPECT_EQ(sparks.m_playMode, Objects::StopMotionAnimation::kStopped);
}

// An empty name and a missing file both fail, and the missing name appears in the log. Each
// malformed file below also fails and leaves m_quad null.
TEST_F(StopMotionTest, MissingOrMalformedFrameFilesFailWithALogLine) {
    Objects::StopMotionAnimation animation;
    EXPECT_FALSE(animation.Load(""));
    EXPECT_FALSE(animation.Load("absent"));
    EXPECT_NE(Log().find("absent"), std::string::npos);

    // name length -1; a name longer than the file; a frame count the file cannot hold.
    const std::string header(std::string("\x04\0\0\0a.pn", 8));
    for (const std::string& bytes :
         {std::string("\xFF\xFF\xFF\xFF", 4), std::string("\x40\0\0\0abc", 7),
          header + std::string(16, '\x01') + std::string("\xFF\xFF\xFF\x7F", 4) +
              std::string(8, '\x01')}) {
        m_folder.Write("Resource/Texture/Animation/bad.frm", bytes);
        EXPECT_FALSE(animation.Load("bad"));
        EXPECT_EQ(animation.m_quad, nullptr);
    }
}

}  // namespace
