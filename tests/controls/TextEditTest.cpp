/*
 * Drives TextEdit with window messages, as the main frame would: single characters, backspaces,
 * and the composition and commit events that the platform IME layer makes from SDL text events.
 * The typed or committed text is kept in the encoding Cp932 converts to and is limited to five
 * characters. "/", "<", ">", "＠" and characters that the encoding cannot hold are turned into "・".
 * The fixture sets the text edit settings before Initialize, which builds three boards:
 * background, composition and caret. A manual clock drives the caret blink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlsFixture.h"
#include "controls/TextEdit.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "platform/clock.h"
#include "platform/ime.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace {

using Controls::TextEdit;

// Converts UTF-8 literals into the field's encoding, so expected values compare byte for byte.
std::string Cp932(const char* utf8) { return Utility::Utf8ToString(utf8); }

// An initialised field at (100, 50) with a 120x30 background from the sheet and an IPAGothic
// font; messages are handed to it as the main frame would.
class TextEditTest : public ControlsTest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        Setting::TextEditSetting& setting = m_settings.m_textEditSetting;
        // Initialize reads these settings, so they must be in place before it runs.
        setting.textureFile = "UI\\sheet.png";
        setting.baseSize = {120, 30};
        setting.font.Name = "IPAGothic";
        setting.font.size = 22;
        setting.caretColor = 0xFF000000;
        m_field.m_x = 100;
        m_field.m_y = 50;
        m_field.Initialize();
        ASSERT_NE(m_field.m_background, nullptr);
        m_log.Bind(m_field, {Controls::EventClick});
    }
    void TearDown() override {
        m_field.Finalize();
        m_field.m_text.Clear();
        ControlsFixture::TearDown();
    }

    void Type(const std::string& keys) {
        // Casting through unsigned char stops bytes above 0x7F from sign-extending into a huge
        // wParam.
        for (char key : keys) Send(TextEdit::kMessageChar, static_cast<unsigned char>(key), 0);
    }
    void Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
        m_field.OnMessage(nullptr, message, wParam, lParam);
    }
    // Delivers what the platform makes of SDL's text events.
    void Deliver(const std::vector<Platform::WindowEvent>& events) {
        for (const auto& event : events) Send(event.message, event.wParam, event.lParam);
    }
    std::string Value() const { return m_field.m_text.m_text; }

    Platform::ManualClock m_clock{1000};
    Variable::Preference m_preference;
    TextEdit m_field;
    ControlsTest::EventLog m_log;
};

TEST_F(TextEditTest, TypedCharactersLoseTheForbiddenOnesAndAreLimitedToFive) {
    struct Case {
        std::string keys;
        std::string value;
        std::size_t letters;
    };
    const std::string dot = Cp932("・");
    // "%" is allowed while the three forbidden marks become dots. The sixth letter is refused, but
    // a backspace makes room for another one.
    const std::vector<Case> cases{
        {"a/b", "a" + dot + "b", 3}, {"<x>", dot + "x" + dot, 3},
        {"%name", "%name", 5},       {"a b\t\x7f", "ab", 2},  // space and unprintables ignored
        {"abcdef", "abcde", 5},                               // the sixth is dropped
        {"abcde\bf", "abcdf", 5},    {"\b\ba", "a", 1},       // backspace on an empty value
    };
    for (const Case& c : cases) {
        m_field.m_text.Clear();
        Type(c.keys);
        EXPECT_EQ(Value(), c.value) << c.keys;
        EXPECT_EQ(m_field.m_text.GetLetters().size(), c.letters) << c.keys;
    }
}

TEST_F(TextEditTest, LimitWalksWholeCharacters) {
    const std::string wide = Cp932("あいうえおか");
    // Each kana takes two bytes, so ten bytes are exactly five characters and pass untouched; the
    // sixth character is cut.
    EXPECT_EQ(TextEdit::LimitLength(wide.substr(0, 10)), wide.substr(0, 10));
    EXPECT_EQ(TextEdit::LimitLength(wide), wide.substr(0, 10));
    // The limit counts characters, not bytes: three single-byte and two double-byte characters
    // make five characters in seven bytes.
    EXPECT_EQ(TextEdit::LimitLength(Cp932("aあbいcう")), Cp932("aあbいc"));
}

// "＠", "/", "<" and ">" become "・" in composed text too, and so does a character that the
// game's encoding cannot hold, where it stood.
TEST_F(TextEditTest, ForbiddenAndUnencodableCharactersBecomeADot) {
    const struct {
        const char* utf8;
        const char* value;
    } cases[] = {
        {"＠a/", "・a・"},
        {"c\xF0\x9F\x98\x80"
         "d",
         "c・d"},  // an emoji
        {"猫\xF0\x9F\x90\x88", "猫・"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        m_field.m_text.Clear();
        // A composition is opened first so that the commit path runs; the same text is then
        // delivered again without one.
        Deliver(Platform::Ime::OnTextEditing("ねこ", 0, 2));
        Deliver(Platform::Ime::OnTextInput(c.utf8));
        EXPECT_EQ(m_field.m_composing, 0);
        EXPECT_EQ(Value(), Cp932(c.value));
        m_field.m_text.Clear();
        Deliver(Platform::Ime::OnTextInput(c.utf8));  // typed, without a composition
        EXPECT_EQ(Value(), Cp932(c.value));
    }
}

TEST_F(TextEditTest, BackspaceRemovesWholeDoubleByteCharacters) {
    // One backspace must remove both bytes of the double-byte character, leaving no half character
    // behind.
    m_field.m_text.SetText(Cp932("亜"), m_settings.m_textEditSetting.font);
    Type("a");
    ASSERT_EQ(Value(), Cp932("亜a"));
    Type("\b");
    EXPECT_EQ(Value(), Cp932("亜"));
    Type("\b");
    EXPECT_EQ(Value(), "");
    EXPECT_TRUE(m_field.m_text.GetLetters().empty());
}

TEST_F(TextEditTest, CommittedCompositionIsAppendedAndCancelledOneIsNot) {
    Type("ab");
    Deliver(Platform::Ime::OnTextEditing("かんじ", 0, 3));
    EXPECT_EQ(m_field.m_composing, 1);
    // Key messages are dropped while a composition is open.
    Type("x");  // ignored while composing
    Deliver(Platform::Ime::OnTextEditing("漢字です", 0, 2));
    // The commit replaces the shown composition; two letters plus three of the four committed ones
    // make five.
    Deliver(Platform::Ime::OnTextInput("漢字です"));
    EXPECT_EQ(m_field.m_composing, 0);
    EXPECT_EQ(Value(), Cp932("ab漢字で"));  // cut to five characters

    m_field.m_text.Clear();
    Deliver(Platform::Ime::OnTextEditing("ねこ", 0, 2));
    // An empty composition ends composing without committing anything.
    Deliver(Platform::Ime::OnTextEditing("", 0, 0));  // cancelled
    EXPECT_EQ(m_field.m_composing, 0);
    EXPECT_EQ(Value(), "");

    Deliver(Platform::Ime::OnTextInput("猫"));  // committed without a composition shown
    EXPECT_EQ(Value(), Cp932("猫"));
}

TEST_F(TextEditTest, InactiveFieldIgnoresMessagesUntilPressedInside) {
    m_field.m_active = 0;
    Type("a");
    Deliver(Platform::Ime::OnTextInput("猫"));
    EXPECT_EQ(Value(), "");
    EXPECT_EQ(m_field.m_composing, 0);

    EXPECT_EQ(m_field.m_width, 120);
    // The 120x30 box covers x 100 to 219 and y 50 to 79, so 220 is its excluded right edge and
    // (219, 79) is its bottom-right pixel.
    m_field.OnLeftButtonDown({220, 60});  // right edge is outside
    EXPECT_EQ(m_field.m_active, 0);
    m_field.OnLeftButtonDown({219, 79});
    EXPECT_EQ(m_field.m_active, 1);
    // Activating the field by a press fires the click event.
    EXPECT_EQ(m_log.m_events, (std::vector<int>{1}));
    Type("a");
    EXPECT_EQ(Value(), "a");
}

TEST_F(TextEditTest, CaretTogglesOnlyAfterMoreThanHalfASecond) {
    auto opacity = [&] { return m_field.m_caret->m_quad->m_opacity; };
    ASSERT_NE(m_field.m_caret, nullptr);
    m_clock.Advance(500);
    m_field.Update();
    // Exactly 500 ms is not more than half a second, so the caret has not toggled yet.
    EXPECT_EQ(opacity(), 255);
    m_clock.Advance(1);
    m_field.Update();
    EXPECT_EQ(opacity(), 0);
    m_clock.Advance(2000);  // once per update however long it was
    m_field.Update();
    m_field.Update();
    // The first update toggles the caret back and restarts the interval, so the second update,
    // with no time passed, leaves it visible.
    EXPECT_EQ(opacity(), 255);
}

TEST_F(TextEditTest, InitialisingAgainReplacesTheBoardsInsteadOfLeakingThem) {
    const std::size_t initialised = m_boards->GetBoardCount();
    m_field.Initialize();
    EXPECT_EQ(m_boards->GetBoardCount(), initialised);
    m_field.Finalize();
    // Each initialisation holds three boards, and a second Initialize replaces them rather than
    // adding more.
    EXPECT_EQ(m_boards->GetBoardCount(), initialised - 3) << "background, composition, caret";
}

// A plain TEST with no graphics fixture, so every later call runs on a field that has no
// background.
TEST(TextEditWithoutImage, StaysUninitialisedAndSafe) {
    TextEdit field;
    field.Initialize();  // no board manager: nothing to draw with
    EXPECT_EQ(field.m_background, nullptr);
    field.Update();
    field.Draw();
    field.Finalize();
}

}  // namespace
