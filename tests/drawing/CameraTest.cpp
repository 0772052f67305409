/*
 * Checks MovableCamera on a 1024x576 game picture. Reset builds the view and projection. MoveTo
 * and ZoomTo only record a target and a step count, and the per-frame UpdateMove and UpdateZoom
 * calls ease toward it. Project multiplies a game point by view times projection in row-vector
 * form and divides by w to find where it lands in normalised device coordinates. The tests cover
 * the reset mapping, eased moves and zooms, zoom about the screen centre, clamping to kMinZoom,
 * and a moved camera drawing a board at the top-left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/GraphicsFixture.h"
#include "drawing/MovableCamera.h"
#include "drawing/TextureBoard.h"

namespace {

// Where a game point lands in normalised device coordinates through view and projection.
std::pair<float, float> Project(const Drawing::Camera& camera, float x, float y) {
    // Row-vector form: the point multiplies from the left, so view applies before projection, and
    // z is taken as 0.
    const Drawing::Matrix m = camera.m_view * camera.m_projection;
    const float w = x * m.m[0][3] + y * m.m[1][3] + m.m[3][3];
    return {(x * m.m[0][0] + y * m.m[1][0] + m.m[3][0]) / w,
            (x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]) / w};
}

class CameraTest : public DrawingTest::GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        m_camera.Reset();
    }
    Drawing::MovableCamera m_camera;
};

TEST_F(CameraTest, ResetShowsTheWholeGamePictureYDownward) {
    EXPECT_EQ(m_camera.m_viewport.width, 1024u);
    EXPECT_EQ(m_camera.m_viewport.height, 576u);
    EXPECT_FLOAT_EQ(m_camera.m_view.m[3][2], 1.0f) << "eye at (0, 0, -1)";
    // Game y grows downward, so (0, 0) maps to (-1, 1) and (1024, 576) to (1, -1).
    const auto [left, top] = Project(m_camera, 0, 0);
    const auto [right, bottom] = Project(m_camera, 1024, 576);
    EXPECT_FLOAT_EQ(left, -1.0f);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(right, 1.0f);
    EXPECT_FLOAT_EQ(bottom, -1.0f);
    EXPECT_FLOAT_EQ(m_camera.GetZoom(), 1.0f);
}

TEST_F(CameraTest, MoveEasesInToExactlyTheTarget) {
    // With two steps, the updates give fractions 0, 3/4 and 1 of the way. This fits 1 - (1 - t)^2
    // for t = 0, 1/2, 1: for x that is 0, 75, 100, and for y 0, 37.5, 50.
    m_camera.MoveTo(100, 50, 2);
    const std::pair<float, float> expected[] = {{0, 0}, {75, 37.5f}, {100, 50}};
    for (const auto& [x, y] : expected) {
        m_camera.UpdateMove();
        EXPECT_FLOAT_EQ(m_camera.GetX(), x);
        EXPECT_FLOAT_EQ(m_camera.GetY(), y);
    }
    m_camera.UpdateMove();  // the move is over
    EXPECT_FLOAT_EQ(m_camera.GetX(), 100);

    // A step count of 0 jumps at the next update, while a negative count leaves the camera where
    // it was.
    m_camera.MoveTo(-20, 10, 0);
    m_camera.UpdateMove();
    EXPECT_FLOAT_EQ(m_camera.GetX(), -20) << "0 steps jump at the next update";
    m_camera.MoveTo(500, 500, -1);
    m_camera.UpdateMove();
    EXPECT_FLOAT_EQ(m_camera.GetX(), -20) << "below 0 nothing moves";
}

TEST_F(CameraTest, ZoomIsAboutTheScreenCentre) {
    m_camera.ZoomTo(2.0f, 4);
    // These values fit 1 + (2 - 1) * (1 - (1 - t)^2) for t = 0, 1/4, 2/4, 3/4, 1; for example, t =
    // 1/4 gives 1 + 7/16 = 1.4375.
    for (const float zoom : {1.0f, 1.4375f, 1.75f, 1.9375f, 2.0f}) {
        m_camera.UpdateZoom();
        EXPECT_FLOAT_EQ(m_camera.GetZoom(), zoom);
    }
    // Zoom 2 on 1024x576 shows 256..768 by 144..432.
    const auto [left, top] = Project(m_camera, 256, 144);
    const auto [right, bottom] = Project(m_camera, 768, 432);
    EXPECT_FLOAT_EQ(left, -1.0f);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(right, 1.0f);
    EXPECT_FLOAT_EQ(bottom, -1.0f);

    // ResetAnimated overrides the pending three-step move; after three frames both zoom and
    // position are back at the reset values.
    m_camera.MoveTo(30, 40, 3);
    m_camera.ResetAnimated(2);
    for (int frame = 0; frame < 3; ++frame) {
        m_camera.UpdateMove();
        m_camera.UpdateZoom();
    }
    EXPECT_FLOAT_EQ(m_camera.GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(m_camera.GetX(), 0.0f);
}

TEST_F(CameraTest, ZoomOfZeroIsClampedInsteadOfDividingByZero) {
    for (const float zoom : {0.0f, -3.0f}) {
        // Zero and negative targets are both clamped to kMinZoom at the update, so every
        // projection entry stays finite.
        m_camera.ZoomTo(zoom, 0);
        m_camera.UpdateZoom();
        EXPECT_FLOAT_EQ(m_camera.GetZoom(), Drawing::MovableCamera::kMinZoom);
        for (const auto& row : m_camera.m_projection.m)
            for (const float value : row) EXPECT_TRUE(std::isfinite(value));
    }
    // The return from kMinZoom eases upward, so no intermediate zoom falls below it.
    m_camera.ZoomTo(1.0f, 4);  // the way back passes no zero either
    m_camera.UpdateZoom();
    EXPECT_GE(m_camera.GetZoom(), Drawing::MovableCamera::kMinZoom);
}

// Moving to (100, 50) with zero steps and one update puts the board placed there at the frame's
// top-left. Its texels land on the same pixels, and column 20, just past its 20-texel width, shows
// the cleared background.
TEST_F(CameraTest, MovedCameraShowsTheTargetPointAtTheTopLeft) {
    Drawing::TextureBoard* board = PatternBoard(20, 10);
    ASSERT_NE(board, nullptr);
    board->m_x = 100;
    board->m_y = 50;
    m_camera.MoveTo(100, 50, 0);
    m_camera.UpdateMove();
    ASSERT_EQ(Screen().BeginRenderTarget(&Device()), 1);
    // The camera's matrices are set on the device after binding the screen target and before the
    // board draws.
    m_camera.Apply(Device());
    board->Draw();
    EndFrame();
    const std::vector<std::uint32_t> frame = ReadFrame();
    EXPECT_EQ(At(frame, 0, 0), Texel(0, 0));
    EXPECT_EQ(At(frame, 19, 9), Texel(19, 9));
    EXPECT_EQ(At(frame, 20, 0) & 0xFFFFFF, 0u) << "the background";
}

}  // namespace
