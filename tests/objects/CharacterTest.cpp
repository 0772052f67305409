/*
 * Tests the character object: the base rectangle of a PNG texture, with face, eye, mouth and cheek
 * part sets and back animations composed into one picture, plus its fade, blink, lip-sync,
 * movement and exit behaviour. SetUp writes the hero.png texture into a temporary folder and sets
 * the voice thresholds. MakeCharacter builds a character from regions of that texture and calls
 * Initialize. Refresh mimics a draw by composing only when TakeDirtyFlags reports a change, and
 * Pixel reads the composed texture back. Tests that need an ObjectManager create their own, and
 * one installs it as the current manager for the length of the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/CharacterExit.h"
#include "objects/ObjectManager.h"
#include "platform/image.h"

namespace {

// Opaque colours painted into separate regions of the test texture, so each composed pixel shows
// which region it came from.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
// Three distinct opaque colours, one for each mouth frame, so a read-back pixel tells which frame
// was composed.
constexpr std::uint32_t kMouth[3] = {0xFF000001, 0xFF000002, 0xFF000003};

// Appends one part set with its draw offset (x, y) inside the character and a heap copy of each
// given board as a frame; the optional name is what SetCheekByName matches against.
void AddSet(Objects::CharacterBodyParts& part, int x, int y, std::vector<Objects::Board> frames,
            std::string name = "") {
    auto set = std::make_unique<Objects::BodyParts>();
    set->m_name = std::move(name);
    set->m_x = x;
    set->m_y = y;
    for (const Objects::Board& frame : frames) {
        set->m_frames.push_back(std::make_unique<Objects::Board>(frame));
    }
    part.m_sets.push_back(std::move(set));
}

// An 8x8 red character in a 32x16 image: face 0 green and face 1 blue (2x2 at (1, 1)), two
// eye sets, one mouth set of three 2x2 frames at (4, 4), two cheek sets.
class CharacterTest : public DrawingTest::GraphicsFixture {
protected:
    // m_files is built from m_folder, so m_folder must stay declared before it; members are
    // initialised in declaration order.
    CharacterTest() : m_files(m_folder.EnginePath() + "bin\\game") {}

    void SetUp() override {
        GraphicsFixture::SetUp();
        std::vector<std::uint32_t> pixels(32 * 16, 0);
        // Paints a band of columns starting at u: the 8-wide base fills rows 0 to 7, and each
        // 2-wide band fills only rows 0 and 1. For example, paint(8, 2, kGreen) covers x 8 to 9, y
        // 0 to 1.
        const auto paint = [&](int u, int width, std::uint32_t color) {
            for (int y = 0; y < (width == 8 ? 8 : 2); ++y)
                for (int x = u; x < u + width; ++x) pixels[y * 32 + x] = color;
        };
        paint(0, 8, kRed);
        paint(8, 2, kGreen);
        paint(10, 2, kBlue);
        // Mouth frames land at x 16, 18 and 20; columns 24 to 31 stay zero, a transparent corner
        // that the back-animation test uses as its base.
        for (int i = 0; i < 3; ++i) paint(16 + 2 * i, 2, kMouth[i]);
        const auto file = m_folder.Path() / "Resource" / "Texture" / "Character" / "hero.png";
        std::filesystem::create_directories(file.parent_path());
        // The stride is 32 pixels times 4 bytes per pixel.
        ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), 32, 16, 32 * 4));
        // With these thresholds, the mouth test expects levels above 1000 to open the mouth fully,
        // levels above 100 to open it halfway, and anything lower to close it.
        m_settings.m_voiceSetting.mouseThresholdLow = 100;
        m_settings.m_voiceSetting.mouseThresholdHigh = 1000;
    }

    std::unique_ptr<Objects::Character> MakeCharacter() {
        auto character = std::make_unique<Objects::Character>();
        character->m_imageName = "hero.png";
        // The base is the 8x8 red block at the image's top left.
        character->m_baseRectangle = Objects::Board(0, 0, 8, 8);
        // Face 0 is the green 2x2 region and face 1 the blue one, both drawn at (1, 1) inside the
        // character.
        AddSet(character->m_face, 1, 1, {Objects::Board(8, 0, 2, 2)});
        AddSet(character->m_face, 1, 1, {Objects::Board(10, 0, 2, 2)});
        // Two identical eye sets of two 1x1 frames at (6, 6), so SetFace(1) has an eye set 1 to
        // select.
        AddSet(character->m_eyes, 6, 6, {Objects::Board(8, 0, 1, 1), Objects::Board(10, 0, 1, 1)});
        AddSet(character->m_eyes, 6, 6, {Objects::Board(8, 0, 1, 1), Objects::Board(10, 0, 1, 1)});
        AddSet(character->m_mouth, 4, 4,
               {Objects::Board(16, 0, 2, 2), Objects::Board(18, 0, 2, 2),
                Objects::Board(20, 0, 2, 2)});
        // Cheeks at (0, 6): blush shows green and pale shows blue. Both start hidden, so (0, 6)
        // reads the red base until one is shown.
        AddSet(character->m_cheeks, 0, 6, {Objects::Board(8, 0, 1, 1)}, "blush");
        AddSet(character->m_cheeks, 0, 6, {Objects::Board(10, 0, 1, 1)}, "pale");
        character->Initialize();
        return character;
    }
    static std::uint32_t Pixel(Objects::Character& character, int x, int y) {
        // Locks the composed texture and indexes row y by the pitch in bytes, since a row may be
        // longer than width times 4; the lock is released before returning.
        Platform::GpuTexture* texture = character.m_composedQuad->GetD3DTexture();
        const Platform::GpuTexture::LockedRect locked = texture->Lock();
        const std::uint32_t pixel =
            reinterpret_cast<const std::uint32_t*>(locked.bits + y * locked.pitch)[x];
        texture->Unlock();
        return pixel;
    }
    // Composes when something changed, as a draw does.
    static bool Refresh(Objects::Character& character) {
        // TakeDirtyFlags both reports and clears the change, so a second Refresh with nothing new
        // returns false.
        if (!character.TakeDirtyFlags()) return false;
        character.Compose();
        return true;
    }

    IoTest::TempFolder m_folder;
    IO::FileManager m_files;
};

TEST_F(CharacterTest, ComposesTheBaseAndItsPartsIntoOnePictureOnlyWhenSomethingChanged) {
    auto character = MakeCharacter();
    // Initialize creates both the image quad and a composed quad the size of the base rectangle.
    ASSERT_TRUE(character->m_imageQuad && character->m_composedQuad);
    EXPECT_EQ(character->m_composedQuad->GetWidth(), 8);
    ASSERT_TRUE(Refresh(*character));
    // (0, 0) is the base's red, (1, 1) face 0's green and (4, 4) mouth frame 0.
    EXPECT_EQ(Pixel(*character, 0, 0), kRed);
    EXPECT_EQ(Pixel(*character, 1, 1), kGreen);
    EXPECT_EQ(Pixel(*character, 4, 4), kMouth[0]);
    EXPECT_EQ(Pixel(*character, 0, 6), kRed) << "cheeks hidden";
    EXPECT_FALSE(Refresh(*character));

    character->SetFace(1);
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 1, 1), kBlue);
    // Shows cheek set 0, blush, so (0, 6) turns green.
    character->SetCheekByIndex(0, 1);
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 0, 6), kGreen);
    EXPECT_TRUE(character->SetCheekByName("pale"));
    // Names match case-sensitively, so "Pale" fails and the index stays at 1 from "pale".
    EXPECT_FALSE(character->SetCheekByName("Pale"));
    EXPECT_EQ(character->m_cheekIndex, 1);
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 0, 6), kBlue);
    // Hiding a part by hand also needs MarkDirty, or Refresh would find no change and skip the
    // compose.
    character->m_cheeks.m_shown = 0;
    character->m_cheeks.MarkDirty();
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 0, 6), kRed) << "the base comes back under a hidden part";
}

// Soft edges (outlines, hair, glows) must look the same on a character as on a free
// picture: the composed picture is blended with the screen once, not twice.
TEST_F(CharacterTest, ASoftEdgedCharacterLooksExactlyLikeTheSamePictureDrawnFree) {
    constexpr int kSize = 8;
    constexpr std::uint32_t kBackdrop = 0xFF536893;  // rgb(83, 104, 147)
    std::vector<std::uint32_t> pixels(kSize * kSize);
    // Column 0 is opaque, column 1 has alpha 0x20 and the rest alpha 89. The top four rows are
    // white and the lower rows another colour, so both fully and partly covered pixels get
    // compared.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[y * kSize + x] = (x == 0   ? 0xFF000000
                                     : x == 1 ? 0x20000000
                                              : 0x59000000) |
                                    (y < 4 ? 0xFFFFFF : 0x30C080);
    const auto file = m_folder.Path() / "Resource" / "Texture" / "Character" / "soft.png";
    ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), kSize, kSize, kSize * 4));

    Objects::Character character;
    character.m_imageName = "soft.png";
    character.m_baseRectangle = Objects::Board(0, 0, kSize, kSize);
    character.Initialize();
    // Both objects are drawn fully opaque, 100 pixels apart, over the same backdrop.
    character.m_opacity = 255;
    character.m_x = 100;
    character.m_y = 100;
    Objects::BoardObject picture;
    // The free picture names the file with its Character subfolder, while the character gives only
    // the bare file name.
    picture.m_imageName = "Character\\soft.png";
    picture.m_board = Objects::Board(0, 0, kSize, kSize);
    picture.Initialize();
    picture.m_opacity = 255;
    picture.m_x = 200;
    picture.m_y = 100;
    Drawing::TextureBoard* backdrop = m_boards->CreateBoard(m_width, m_height, 1);
    ASSERT_NE(backdrop, nullptr);
    Fill(*backdrop, kBackdrop);

    BeginFrame();
    backdrop->Draw(nullptr);
    character.Draw();
    picture.Draw();
    EndFrame();
    const std::vector<std::uint32_t> frame = ReadFrame();
    // Alpha is masked off, and each pixel's colour on the character is compared with the same
    // pixel on the free picture.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            EXPECT_EQ(At(frame, 100 + x, 100 + y) & 0xFFFFFF,
                      At(frame, 200 + x, 100 + y) & 0xFFFFFF)
                << x << "," << y;
    // White at alpha 89 over the backdrop: 83 + 172 * 89 / 255 and so on, not darker.
    const std::uint32_t soft = At(frame, 104, 101);
    EXPECT_NEAR(DrawingTest::Red(soft), 143, 1);
    EXPECT_NEAR(DrawingTest::Green(soft), 157, 1);
    EXPECT_NEAR(DrawingTest::Blue(soft), 185, 1);
}

TEST_F(CharacterTest, BackAnimationsShowWhereTheBaseIsTransparent) {
    auto character = std::make_unique<Objects::Character>();
    character->m_imageName = "hero.png";
    character->m_baseRectangle = Objects::Board(24, 0, 8, 8);  // a transparent corner of the image
    auto animation = std::make_unique<Objects::Animation>();
    animation->m_x = 2;
    animation->m_y = 3;
    // Two 2x2 frames: green taken from x 8 and blue from x 10.
    for (int u : {8, 10}) {
        auto part = std::make_unique<Objects::AnimationParts>();
        part->m_board = Objects::Board(u, 0, 2, 2);
        animation->m_parts.push_back(std::move(part));
    }
    character->m_backAnimations.push_back(std::move(animation));
    character->Initialize();
    Objects::Animation& back = *character->m_backAnimations.front();
    EXPECT_EQ(back.m_visible, 1) << "the first back animation shows as a still frame";
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 2, 3), kGreen);
    // The base region is transparent, so pixels the animation does not cover read back as zero.
    EXPECT_EQ(Pixel(*character, 0, 0), 0u);

    character->SetFace(0);  // the parts change, the base layer is reused
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 2, 3), kGreen);
    // The frame is advanced by hand and flagged as changed, so the next Refresh recomposes and (2,
    // 3) shows the blue frame.
    back.m_currentFrame = 1;
    back.m_changed = 1;
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 2, 3), kBlue);
}

TEST_F(CharacterTest, FaceChangesSkipPartsWithoutThatSetAndRefuseNegativeIndexes) {
    auto character = MakeCharacter();
    // Non-zero frames and a running blink timer reveal which fields SetFace resets.
    character->m_mouth.m_frame = 2;
    character->m_eyes.m_frame = 1;
    character->m_eyes.m_blinkTimer = 7;
    character->SetFace(1);  // the mouth has one set only
    EXPECT_EQ(character->m_faceIndex, 1);
    EXPECT_EQ(character->m_face.m_selectedSet, 1);
    EXPECT_EQ(character->m_eyes.m_selectedSet, 1);
    // Switching eye sets restarts the blink at frame 0 with a zero timer.
    EXPECT_EQ(character->m_eyes.m_frame, 0);
    EXPECT_EQ(character->m_eyes.m_blinkTimer, 0);
    EXPECT_EQ(character->m_mouth.m_selectedSet, 0);
    // The mouth has no set 1, so it keeps set 0 and its frame 2.
    EXPECT_EQ(character->m_mouth.m_frame, 2);

    // A negative face index is ignored, leaving face 1 in place.
    character->SetFace(-1);
    EXPECT_EQ(character->m_faceIndex, 1);
    EXPECT_EQ(character->m_face.m_selectedSet, 1);
    character->SetCheekByIndex(-1, 1);
    // Index 2 is past the two cheek sets, so neither call changes the hidden cheeks at index 0.
    character->SetCheekByIndex(2, 1);
    EXPECT_EQ(character->m_cheekIndex, 0);
    EXPECT_EQ(character->m_cheeks.m_shown, 0);
}

TEST_F(CharacterTest, FadingInBy34ReachesFullOpacityOnTheEighthUpdateAndStartsBlinking) {
    auto character = MakeCharacter();
    character->m_state = Objects::Character::StateFadingIn;
    character->m_fadeStep = 34;
    // Seven updates raise the opacity by 34 each, to 238. The eighth would reach 272 and is
    // clamped to 255, which also ends the fade and starts the blinking.
    for (int update = 1; update <= 7; ++update) {
        character->Update();
        EXPECT_EQ(character->m_opacity, 34 * update);
        EXPECT_EQ(character->m_eyes.m_blinking, 0);
    }
    character->Update();
    EXPECT_EQ(character->m_opacity, 255);
    EXPECT_EQ(character->m_state, Objects::Character::StateShown);
    EXPECT_EQ(character->m_eyes.m_blinking, 1);
}

TEST_F(CharacterTest, TheMouthFollowsTheVoiceLevel) {
    struct Case {
        int state;
        std::uint16_t level;
        std::int32_t position;
        int frame;
    };
    // With thresholds 100 and 1000, level 1001 gives frame 2, levels 101 to 1000 give frame 1, and
    // 100 or less gives frame 0. A negative position, or state 2 or 3, closes the mouth whatever
    // the level.
    const Case cases[] = {
        {0, 1001, 10, 2}, {0, 1000, 10, 1}, {0, 101, 10, 1},
        {0, 100, 10, 0},  {0, 5000, -1, 0},  // the voice ended
        {2, 5000, 10, 0},                    // leaving
        {3, 5000, 10, 0},                    // fading out
    };
    for (const Case& c : cases) {
        auto character = MakeCharacter();
        Refresh(*character);
        character->m_state = c.state;
        // Each case starts at frame 1, so m_changed shows whether Update actually moved the mouth.
        character->m_mouth.m_frame = 1;
        character->OnGain(c.level, c.position);
        character->Update();
        EXPECT_EQ(character->m_mouth.m_frame, c.frame) << c.level << " state " << c.state;
        EXPECT_EQ(character->m_mouth.m_changed, c.frame != 1 ? 1 : 0);
    }
    auto character = MakeCharacter();
    // Level 2000 is above the high threshold, so the composed mouth shows its third frame.
    character->OnGain(2000, 0);
    character->Update();
    ASSERT_TRUE(Refresh(*character));
    EXPECT_EQ(Pixel(*character, 4, 4), kMouth[2]);
}

TEST_F(CharacterTest, MovesLinearlyOverTheFramesAndLandsOnTheTarget) {
    auto character = MakeCharacter();
    // Four frames to (100, -40) from (0, 0). The first update still reports the start; each later
    // one adds 100 / 4 = 25 and -40 / 4 = -10, and the position then stays on the target.
    character->MoveTo(100, -40, 4, 0);
    std::vector<float> xs, ys;
    for (int i = 0; i < 6; ++i) {
        character->Update();
        xs.push_back(character->m_x);
        ys.push_back(character->m_y);
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 25, 50, 75, 100, 100}));
    EXPECT_EQ(ys, (std::vector<float>{0, -10, -20, -30, -40, -40}));
    // Zero frames jump to the target on the next update.
    character->MoveTo(7, 8, 0, 0);
    character->Update();
    EXPECT_EQ(character->m_x, 7);
    EXPECT_EQ(character->m_y, 8);
}

TEST_F(CharacterTest, LeavingCharactersFadeOutAndAreDeleted) {
    Objects::ObjectManager manager;
    // Installed as the current manager for this test and cleared again at its end.
    Objects::ObjectManager::SetCurrent(&manager);
    constexpr int kLayer = 9;

    auto fading = MakeCharacter();
    Objects::Character* slow = fading.get();
    slow->m_opacity = 255;
    // The manager takes ownership, so the unique_ptr is released and a raw pointer is kept for the
    // checks.
    ASSERT_TRUE(manager.AddObject(fading.release(), kLayer));
    slow->m_eyes.m_blinking = 1;
    // Fading by 10 per update from 255 leaves 255 - 25 * 10 = 5 after 25 updates; the 26th update
    // removes the character.
    slow->StartFadeOut(1, 10);
    EXPECT_EQ(slow->m_eyes.m_blinking, 0);
    for (int i = 0; i < 25; ++i) manager.Update();
    ASSERT_TRUE(manager.Contains(slow));
    EXPECT_EQ(slow->m_opacity, 5);
    manager.Update();
    EXPECT_FALSE(manager.Contains(slow));

    auto quick = MakeCharacter();
    Objects::Character* gone = quick.get();
    ASSERT_TRUE(manager.AddObject(quick.release(), kLayer));
    // A zero fade step removes the character on the next manager update, not inside this call.
    gone->StartFadeOut(0, 0);
    ASSERT_TRUE(manager.Contains(gone)) << "deleted at the end of the update";
    manager.Update();
    EXPECT_FALSE(manager.Contains(gone));
    Objects::ObjectManager::SetCurrent(nullptr);
}

TEST_F(CharacterTest, ExitCharactersSendsTheLayersCharactersOut) {
    // Not the current scene's manager: the characters must still go from this one.
    Objects::ObjectManager manager;
    constexpr int kLayer = 5;
    auto first = MakeCharacter();
    auto second = MakeCharacter();
    Objects::Character* leaving = first.get();
    Objects::Character* shown = second.get();
    shown->m_opacity = 255;
    ASSERT_TRUE(manager.AddObject(first.release(), kLayer));
    ASSERT_TRUE(manager.AddObject(second.release(), kLayer));
    leaving->StartFadeOut(1, 3);
    leaving->m_opacity = 200;

    // With false, a shown character is sent out with fade step 10, while one already leaving keeps
    // its own step.
    Objects::ExitCharacters(manager, kLayer, false);
    EXPECT_EQ(shown->m_state, Objects::Character::StateLeaving);
    EXPECT_EQ(shown->m_fadeStep, 10);
    EXPECT_EQ(leaving->m_fadeStep, 3) << "already leaving: untouched";

    // With true, characters that are already leaving are not removed at once.
    Objects::ExitCharacters(manager, kLayer, true);
    EXPECT_TRUE(manager.Contains(leaving));
    EXPECT_TRUE(manager.Contains(shown)) << "both were leaving already";

    auto third = MakeCharacter();
    Objects::Character* late = third.get();
    ASSERT_TRUE(manager.AddObject(third.release(), kLayer));
    // A character that was not yet leaving is removed at once by the true form.
    Objects::ExitCharacters(manager, kLayer, true);
    EXPECT_FALSE(manager.Contains(late));
}

}  // namespace
