// The particle effects' fixture with pictures of one colour, so that a drawn pixel tells which
// board covers it, a frame drawn once and read back, and the count of the effects' log lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/ParticleEffectsFixture.h"
#include "platform/image.h"

namespace EffectsTest {

class SolidPictureFixture : public ParticleEffectsFixture {
protected:
    // A picture of one colour (0xAARRGGBB) under Texture/Effect/ (UTF-8 path).
    void WriteSolid(const std::string& relative, int width, int height, std::uint32_t argb) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, argb);
        const auto file = m_folder.Path() / "Resource/Texture/Effect" / relative;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), width, height, width * 4));
    }
    // The scene's layers drawn once over `under` (when given) and read back.
    std::vector<std::uint32_t> Picture(Drawing::TextureBoard* under = nullptr) {
        BeginFrame();
        Effects::DrawBoard(under);
        m_scene->m_objectManager.Draw();
        EndFrame();
        return ReadFrame();
    }
    // The debug log's lines that start with "<effect>".
    int EffectLines() const {
        std::istringstream log(Log());
        int lines = 0;
        for (std::string line; std::getline(log, line);) lines += line.rfind("<effect>", 0) == 0;
        return lines;
    }
};

}  // namespace EffectsTest
