// Message windows under a headless device: a game tree with a box layout that holds every
// part the windows know by name, a click-wait layout, the text-box definitions of the four
// sample window types, the options, the play data and a hand-stepped clock.
#pragma once

#include <memory>
#include <string>

#include "controls/Button.h"
#include "objects/BoardObject.h"
#include "objects/ObjectsFixture.h"
#include "platform/clock.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace TextBoxTest {

// The buttons of the test box, in layout order.
inline const char* const kButtons[] = {"tbD_SAVE", "tbU_QSAVE", "tbD_LOAD", "tbU_QLOAD",
                                       "tbU_JUMP", "tbU_SKIP",  "tbU_AUTO", "tbD_HISTORY"};
constexpr std::uint32_t kTextColor = 0xFF80C0FF;
constexpr std::uint32_t kNameColor = 0xFFFFE080;
constexpr std::uint32_t kShadowColor = 0xFF000000;
constexpr std::uint32_t kOutlineColor = 0xFF202020;

class TextBoxFixture : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        m_preference.messagespeed = 2;
        WritePicture("Resource/Texture/UI/box.png", 256, 256);
        std::string layout =
            "layout\nboard box_base 0 396 box.png 0 0 256 120\n"
            "board box_u 20 380 box.png 16 8 64 24\n"
            "board tbD_WORDS 600 400 box.png 0 0 32 16\n"
            "board mode_skip 900 404 box.png 0 0 32 16\n"
            "board mode_auto 900 404 box.png 0 0 32 16\n"
            "board monologue_base 0 216 box.png 0 0 64 64\n";
        int x = 300;
        for (const char* name : kButtons) {
            const std::string file = std::string("Resource/Object/UI/") + name + ".tsobj";
            WriteCompiled(file, std::string("button\nname ") + name +
                                    "\nimage box.png\nnormal 0 0 48 16\nhover 0 16 48 16\n"
                                    "pressed 0 32 48 16\ndisabled 0 48 48 16\n");
            layout += "button " + std::to_string(x) + " 550 " + name + ".tsobj\n";
            x += 52;
        }
        WriteCompiled("Resource/Layout/box.tslay", layout);
        WriteCompiled("Resource/Layout/wait.tslay",
                      "layout\nboard wait_mark 980 520 box.png 0 0 16 16\n");
        for (const char* type : {"dialogue", "monologue", "mobilephone", "history"})
            m_settings.m_textBoxSetting.textBox.push_back(Definition(type));
    }

    static Setting::TextBoxSetting::TextBox Definition(const std::string& type) {
        Setting::TextBoxSetting::TextBox definition;
        definition.type = type;
        definition.font = {"IPAGothic", 22, kTextColor, kShadowColor, kOutlineColor, 1, 0};
        definition.textPosition = {64, 436};
        definition.nameFont = {"IPAGothic", 20, kNameColor, 0xFF00FF00, 0xFF0000FF, 0, 0};
        definition.namePosition = {52, 384};
        definition.object = "box";
        definition.iconFile = "wait";
        return definition;
    }

    // A window of the type, loaded with the test layouts.
    template <typename Window>
    std::unique_ptr<Window> Make(const std::string& type, int slides = 0) {
        auto window = std::make_unique<Window>();
        window->m_name = type;
        window->m_slides = slides;
        window->LoadLayout("box", "wait");
        return window;
    }

    static Controls::Button* Button(Objects::TextBox& window, const char* name) {
        return window.FindButton(name);
    }
    static Objects::BoardObject* Board(Objects::TextBox& window, const char* name) {
        return dynamic_cast<Objects::BoardObject*>(window.m_box.FindPart(name));
    }
    // Adds the letters of an ASCII text to be revealed, as the letter command does.
    static void AddLetters(Objects::TextBox& window, const std::string& text) {
        Objects::DecorativeText& message = window.m_message;
        for (const char c : text)
            message.AddStyledLetter(std::string(1, c), message.m_fontKey, message.GetColor(), 1, 1,
                                    message.GetColor(), message.m_shadowColor,
                                    message.m_outlineColor);
    }

    Platform::ManualClock m_clock{1000};
    Variable::Preference m_preference;
    Variable::PlayData m_play;
};

}  // namespace TextBoxTest
