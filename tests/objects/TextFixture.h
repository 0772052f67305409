// Texts under a headless device: the graphics fixture, the player's options (text speed) and
// a hand-stepped clock.
#pragma once

#include <string>

#include "drawing/GraphicsFixture.h"
#include "platform/clock.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace TextFixtures {

// The faces the tests name; fontconfig finds neither, so both fall back to IPAGothic.
inline std::string Cp932(const char* utf8) { return Utility::Utf8ToString(utf8); }
inline const std::string kWideA = "\x82\xa0";  // "あ"

class TextFixture : public DrawingTest::GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        m_preference.messagespeed = 2;
    }

    // An IPAGothic key, so that the tests measure the face they render.
    static std::string Key(int size = 22) { return "IPAGothic" + std::to_string(size); }

    Platform::ManualClock m_clock{1000};
    Variable::Preference m_preference;
};

}  // namespace TextFixtures
