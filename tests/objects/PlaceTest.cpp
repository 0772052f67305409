/*
 * Drives Objects::Place, a place-name caption over a plate picture cut from the interface sheet,
 * through its states: fading in over 51 updates, holding for 3000 ms of clock time, fading out
 * over 51 updates, then idle. The fixture puts the caption font and text position into the
 * settings before each test, runs a manual clock so the hold is measured in milliseconds apart
 * from frames, and finalizes the Place in TearDown. Run records the plate's opacity after each
 * update and fails on any update where a letter's opacity differs from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/ObjectsFixture.h"
#include "objects/Place.h"
#include "platform/clock.h"

namespace {

using Objects::Place;

class PlaceTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        Setting::PlaceSetting& place = m_settings.m_placeSetting;
        place.font.Name = "IPAGothic";
        place.font.size = 22;
        place.font.foreColor = 0xFFFFFFFF;
        place.textPosition = {40, 20};
    }
    void TearDown() override {
        m_place.Finalize();
        ObjectsFixture::TearDown();
    }

    // Writes the interface sheet, large enough for the plate's cut.
    void WriteSheet() { WritePicture("Resource/Texture/UI/adv_00.png", 600, 240); }

    // The opacity of the plate and of every letter after each of `updates` updates; fails
    // when they disagree.
    std::vector<int> Run(int updates) {
        std::vector<int> values;
        for (int i = 0; i < updates; ++i) {
            m_place.Update();
            const int plate = m_place.m_plate->m_quad->m_opacity;
            for (const auto& letter : m_place.m_caption.GetLetters())
                EXPECT_EQ(letter->GetOpacity(), plate);
            values.push_back(plate);
        }
        return values;
    }

    Platform::ManualClock m_clock{1000};
    Place m_place;
};

TEST_F(PlaceTest, FadesInHoldsThreeSecondsOfClockTimeAndFadesOut) {
    WriteSheet();
    m_place.Initialize();
    ASSERT_TRUE(m_place.m_plate);
    EXPECT_EQ(m_place.m_name, "__place__");
    m_place.Show("Harbour");
    ASSERT_EQ(m_place.m_caption.GetLetters().size(), 7u);
    EXPECT_EQ(m_place.m_state, Place::kFadingIn);
    EXPECT_FLOAT_EQ(m_place.m_caption.m_x, 40);
    EXPECT_FLOAT_EQ(m_place.m_caption.m_y, 20);
    for (const auto& letter : m_place.m_caption.GetLetters()) EXPECT_EQ(letter->GetOpacity(), 0);

    m_clock.Set(2000);
    // Opacity rises 5 per update from 0: 5 after the first, 250 after the fiftieth, 255 after the
    // fifty-first, where the fade-in ends; the clock was set to 2000 just before, so that is the
    // recorded hold start.
    const auto fadeIn = Run(51);
    EXPECT_EQ(fadeIn.front(), 5);
    EXPECT_EQ(fadeIn[49], 250);
    EXPECT_EQ(fadeIn.back(), 255);
    EXPECT_EQ(m_place.m_state, Place::kHolding);
    EXPECT_EQ(m_place.m_holdStart, 2000u) << "the hold starts when the fade-in ends";

    // The hold counts milliseconds, not frames.
    EXPECT_EQ(Run(500), std::vector<int>(500, 255));
    // The hold ends only once more than 3000 ms have passed: at 3000 it still holds, at 3001 the
    // fade-out begins.
    m_clock.Advance(3000);
    m_place.Update();
    EXPECT_EQ(m_place.m_state, Place::kHolding) << "exactly 3000 ms still holds";
    m_clock.Advance(1);
    m_place.Update();
    EXPECT_EQ(m_place.m_state, Place::kFadingOut);

    const auto fadeOut = Run(51);
    EXPECT_EQ(fadeOut.front(), 250);
    EXPECT_EQ(fadeOut[49], 5);
    EXPECT_EQ(fadeOut.back(), 0);
    EXPECT_EQ(m_place.m_state, Place::kIdle);
    EXPECT_EQ(Run(3), std::vector<int>(3, 0)) << "it stays, transparent";
}

TEST_F(PlaceTest, HoldSurvivesTheClockWrapping) {
    WriteSheet();
    // The clock starts 256 ms before the 32-bit wrap, and the hold starts there. After 2000 ms the
    // reading is 1744, yet the unsigned difference is still 2000 and the caption holds; 1001 ms
    // more makes 3001 and it fades out.
    m_clock.Set(0xFFFFFF00u);
    m_place.Initialize();
    m_place.Show("Harbour");
    Run(51);
    m_clock.Advance(2000);  // wraps past zero
    m_place.Update();
    EXPECT_EQ(m_place.m_state, Place::kHolding);
    m_clock.Advance(1001);
    m_place.Update();
    EXPECT_EQ(m_place.m_state, Place::kFadingOut);
}

TEST_F(PlaceTest, EmptyNameShowsNothing) {
    WriteSheet();
    m_place.Initialize();
    m_place.Show("");
    m_place.Update();
    EXPECT_EQ(m_place.m_state, Place::kIdle);
    EXPECT_TRUE(m_place.m_caption.GetLetters().empty());
    EXPECT_EQ(m_place.m_plate->m_quad->m_opacity, 0);
}

// No sheet is written, so Initialize logs the missing file and leaves m_plate empty; the name
// still fades in alone to 255, and Draw has to cope without a plate.
TEST_F(PlaceTest, MissingSheetLeavesTheNameToFadeAlone) {
    m_place.Initialize();
    EXPECT_FALSE(m_place.m_plate);
    EXPECT_NE(Log().find("adv_00.png"), std::string::npos) << Log();
    m_place.Show("Harbour");
    for (int i = 0; i < 51; ++i) m_place.Update();
    EXPECT_EQ(m_place.m_state, Place::kHolding);
    for (const auto& letter : m_place.m_caption.GetLetters()) EXPECT_EQ(letter->GetOpacity(), 255);
    BeginFrame();
    m_place.Draw();  // no plate: nothing to draw but the name
    EndFrame();
}

TEST_F(PlaceTest, PlateDrawsAtTheScreenCornerWhereverTheObjectIs) {
    WriteSheet();
    m_place.Initialize();
    m_place.Show("Harbour");
    for (int i = 0; i < 51; ++i) m_place.Update();
    m_place.m_x = 300;
    m_place.m_y = 200;
    m_place.m_offsetX = 50;

    BeginFrame();
    const Drawing::Matrix parent = Drawing::MatrixTranslation(100, 100, 0);
    m_place.DrawWith(&parent);
    EndFrame();
    const auto frame = ReadFrame();
    // The plate ignores the object's position, its offset and the parent matrix: frame pixel (0,
    // 0) is sheet texel (244, 172) and (327, 59) is (571, 231), so the plate is the 328 x 60 cut
    // starting at (244, 172), drawn at the screen corner.
    EXPECT_EQ(At(frame, 0, 0), Texel(244, 172));
    EXPECT_EQ(At(frame, 327, 59), Texel(571, 231));
    EXPECT_NE(At(frame, 328, 0), Texel(572, 172)) << "the plate is 328 x 60";
    EXPECT_NE(At(frame, 0, 60), Texel(244, 232));
}

}  // namespace
