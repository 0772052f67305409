// Scene tests whose screens pick cells of a picture: the picture "cells.png" under the
// texture folder's "UI\" has a colour per 10 x 40 cell, so a pixel read back from the screen
// tells which cell a board shows. Buttons "cells.tsobj" show its first cell in every state.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "platform/image.h"
#include "scenes/SceneFixture.h"

namespace ScenesTest {

class CellSheetFixture : public SceneFixture {
protected:
    static constexpr int kCellWidth = 10;
    static constexpr int kCellHeight = 40;
    static constexpr int kColumns = 20;
    static constexpr int kRows = 10;

    struct Cell {
        int u = -1;
        int v = -1;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    void SetUp() override {
        SceneFixture::SetUp();
        const int width = kColumns * kCellWidth, height = kRows * kCellHeight;
        std::vector<std::uint32_t> sheet(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sheet[static_cast<std::size_t>(y) * width + x] =
                    0xFF000000u | static_cast<std::uint32_t>(20 * (y / kCellHeight) + 20) << 16 |
                    static_cast<std::uint32_t>(10 * (x / kCellWidth) + 10) << 8;
        ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/UI/cells.png").string(),
                                      sheet.data(), width, height, width * 4));
        WriteCompiled("Resource/Object/UI/cells.tsobj",
                      "button\nname cells\nimage cells.png\nnormal 0 0 40 40\nhover 0 0 40 40\n"
                      "pressed 0 0 40 40\ndisabled 0 0 40 40\n");
    }

    // The texel origin of the cell drawn at a screen point in the last frame.
    Cell CellAt(int x, int y) {
        Drawing::DirectXGraphics& graphics = *Drawing::DirectXGraphics::GetInstance();
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        EXPECT_TRUE(graphics.GetDevice()->ReadPixels(graphics.GetScreen()->GetRenderTarget(),
                                                     pixels.data(), kWidth * 4));
        const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * kWidth + x];
        const int red = static_cast<int>(rgb >> 16 & 0xFF),
                  green = static_cast<int>(rgb >> 8 & 0xFF);
        return {(green - 10) / 10 * kCellWidth, (red - 20) / 20 * kCellHeight};
    }
};

}  // namespace ScenesTest
