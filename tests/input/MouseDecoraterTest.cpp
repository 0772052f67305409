/*
 * Checks how MouseDecorater picks a cursor. Within a frame, SetCursorKind lets Hand or IBeam win
 * over Arrow and ignores kinds out of range. Update sets the kind back to Arrow for the next
 * frame. The graphic image is used only while the designcursor preference is 1. The fixture writes
 * three cursor pictures of widths 8, 9 and 10 and names them in the system settings, so the
 * current image's width tells which kind is shown.
 */
#include <gtest/gtest.h>

#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "platform/cursor.h"
#include "variable/Preference.h"

namespace {

using Input::MouseDecorater;

// Three cursor images of different sizes, so that each can be told apart.
class MouseDecoraterTest : public DrawingTest::GraphicsFixture {
protected:
    // m_folder is declared before m_files, so it already exists when its path is read here.
    MouseDecoraterTest() : m_files(m_folder.EnginePath() + "bin\\game") {}

    void SetUp() override {
        GraphicsFixture::SetUp();
        const auto ui = m_folder.Path() / "Resource" / "Texture" / "UI";
        WritePattern(ui / "arrow.png", 8, 8);
        WritePattern(ui / "hand.png", 9, 9);
        WritePattern(ui / "beam.png", 10, 10);
        auto& system = m_settings.m_systemSetting;
        system.cursorArrow = "arrow.png";
        system.cursorHand = "hand.png";
        system.cursorIBeam = "beam.png";
        m_preference.Reset();
        m_preference.fullscreen = 0;
        ASSERT_TRUE(m_cursor.Initialize());
    }
    int CurrentImageWidth() const {
        // Returns 0 when there is no graphic image.
        return m_cursor.GetCurrentImage() ? m_cursor.GetCurrentImage()->GetWidth() : 0;
    }

    IoTest::TempFolder m_folder;
    IO::FileManager m_files;
    Variable::Preference m_preference;
    MouseDecorater m_cursor;
};

TEST_F(MouseDecoraterTest, TheHandOrTheBeamWinsOverTheArrowWithinAFrame) {
    m_preference.designcursor = 1;
    m_cursor.Update();
    EXPECT_EQ(CurrentImageWidth(), 8) << "the graphic arrow from the first update";

    m_cursor.SetCursorKind(MouseDecorater::Hand);
    // Arrow after Hand in the same frame is ignored.
    m_cursor.SetCursorKind(MouseDecorater::Arrow);
    EXPECT_EQ(m_cursor.GetCursorKind(), MouseDecorater::Hand);
    EXPECT_EQ(CurrentImageWidth(), 9);
    // A later IBeam replaces Hand.
    m_cursor.SetCursorKind(MouseDecorater::IBeam);
    EXPECT_EQ(CurrentImageWidth(), 10);
    // Both 3 and -1 are ignored, and the kind stays IBeam.
    m_cursor.SetCursorKind(3);
    m_cursor.SetCursorKind(-1);
    EXPECT_EQ(m_cursor.GetCursorKind(), MouseDecorater::IBeam);

    m_cursor.Update();
    // Update starts the next frame at Arrow.
    EXPECT_EQ(m_cursor.GetCursorKind(), MouseDecorater::Arrow);
    m_cursor.SetCursorKind(MouseDecorater::Arrow);
    EXPECT_EQ(CurrentImageWidth(), 8);
}

TEST_F(MouseDecoraterTest, TheSystemCursorIsUsedAndShownWithoutTheGraphicCursor) {
    m_preference.designcursor = 0;
    m_cursor.SetCursorKind(MouseDecorater::Hand);
    // With the graphic cursor off there is no image, and the system cursor is shown instead.
    EXPECT_EQ(m_cursor.GetCurrentImage(), nullptr);
    m_cursor.Update();
    EXPECT_EQ(m_cursor.GetCurrentImage(), nullptr);
    EXPECT_TRUE(Platform::IsSystemCursorShown());

    m_preference.designcursor = 1;
    m_cursor.Update();
    EXPECT_NE(m_cursor.GetCurrentImage(), nullptr);
    // Clear lets go of the images, so any kind chosen afterwards has nothing to draw.
    m_cursor.Clear();
    EXPECT_EQ(m_cursor.GetCurrentImage(), nullptr);
    m_cursor.SetCursorKind(MouseDecorater::Hand);  // no images left: nothing to draw
    EXPECT_EQ(m_cursor.GetCurrentImage(), nullptr);
}

}  // namespace
