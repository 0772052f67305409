/*
 * Tests MessageBoxPanel, which lays out a message box from a glyph font, a text, an icon and
 * button labels. It wraps the text into lines inside a text area, places the buttons below it from
 * left to right, paints into a pixel buffer, and turns keys, clicks and the close box into the
 * index of an answer. Notice builds a box with only an OK button, while the constructor takes its
 * labels explicitly. The tests check the layout by geometry, the painting by counting dark pixels,
 * and the answers by feeding in sequences of keys and pointer actions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/glyph.h"
#include "platform/message_box_panel.h"

namespace {

using Platform::BoxKey;
using Platform::BoxRect;
using Platform::MessageBoxPanel;

// Removes spaces and newlines, so comparing texts ignores any blanks that wrapping drops or adds
// at line breaks.
std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// A pixel counts as ink when each of its three low bytes is below 0x80 and the top byte is
// ignored; 0xFF202020 is ink, while the 0xFFF0F0F0 background is not.
bool IsInk(std::uint32_t pixel) {
    return (pixel & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && ((pixel >> 16) & 0xFF) < 0x80;
}

// Converts 12 points to pixels for the font size; Open may return null, which every test asserts
// against before use.
std::unique_ptr<Platform::GlyphFont> BoxFont() {
    return Platform::GlyphFont::Open("IPAGothic", Platform::GlyphFont::PointsToPixels(12));
}

// question picks the two-label constructor; otherwise the case is built with Notice.
struct BoxCase {
    const char* name;
    std::string text;  // UTF-8
    bool question;
};

// The start-up notices as the player meets them, with long paths and reasons, and a question.
const std::vector<BoxCase> kBoxes = {
    {"busy",
     "セーブデータを他のプログラムが使用中のため、起動できません。\n"
     "そのプログラムを終了してから再度起動してください。\n"
     "/home/player/.local/share/Quenvale/a folder with a long name/savedata.db",
     false},
    {"damaged",
     "セーブデータが壊れていたため、新しく作り直しました。\n"
     "壊れたファイルは次の名前で残してあります。\n"
     "/home/player/.local/share/Quenvale/save/"
     "savedata.db.damaged-20261212-125907-and-then-some-more",
     false},
    {"unreadable",
     "セーブデータを開けないため、起動できません。\nファイルを確認してから再度起動してください。\n"
     "/home/jos\xc3\xa9/.local/share/Quenvale/savedata.db\n(Permission denied while opening it "
     "for reading and writing)",
     false},
    {"settings",
     "設定ファイルが不正です。修正してから再度起動してください。\n"
     "Error Message:input stream error-No such file or directory\nError Code:1",
     false},
    {"question", "このテキストは、一行に収まらないほど長い問いです。本当に続けてもよろしいですか？",
     true},
};

TEST(MessageBox, TextWrapsInsideTheFrameAndEveryButtonIsOffered) {
    const auto font = BoxFont();
    ASSERT_NE(font, nullptr);
    for (const BoxCase& box : kBoxes) {
        SCOPED_TRACE(box.name);
        const std::string& text = box.text;
        const std::vector<std::string> labels = box.question
                                                    ? std::vector<std::string>{"はい", "いいえ"}
                                                    : std::vector<std::string>{"OK"};
        const MessageBoxPanel panel =
            box.question ? MessageBoxPanel(*font, text, Platform::MessageBoxIcon::Stop, labels)
                         : MessageBoxPanel::Notice(*font, text, Platform::MessageBoxIcon::Stop);
        EXPECT_EQ(panel.GetLabels(), labels) << "a notice offers OK alone, a question yes and no";

        // Every letter is kept, in order, on lines no wider than the text area.
        std::string joined;
        for (const std::string& line : panel.GetLines()) {
            // No wrapped line may measure wider than the text area it is drawn in.
            EXPECT_LE(font->MeasureUtf8(line), panel.GetTextArea().width) << line;
            joined += line;
        }
        EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(text));
        const BoxRect area = panel.GetTextArea();
        // The text area is capped at kMaxTextWidth and must end inside the panel.
        EXPECT_LE(area.width, MessageBoxPanel::kMaxTextWidth);
        EXPECT_LE(area.x + area.width, panel.GetWidth());

        ASSERT_EQ(panel.GetButtons().size(), labels.size());
        // left tracks the right edge of the previous button, so each button must start at or after
        // it: no overlap, in left-to-right order.
        int left = 0;
        for (const BoxRect& button : panel.GetButtons()) {
            EXPECT_GE(button.x, left) << "buttons side by side, left to right";
            EXPECT_GE(button.y, area.y + area.height) << "buttons below the text";
            EXPECT_LE(button.x + button.width, panel.GetWidth());
            EXPECT_LE(button.y + button.height, panel.GetHeight());
            left = button.x + button.width;
        }

        // Starting from all zeros means any pixel that Paint skips has a top byte of 0 and fails
        // the opacity check.
        std::vector<std::uint32_t> pixels(panel.GetWidth() * panel.GetHeight(), 0);
        panel.Paint({pixels.data(), panel.GetWidth(), panel.GetHeight()});
        const auto inside = [&](int x, int y) {
            if (area.Contains(x, y) || panel.GetIconArea().Contains(x, y)) return true;
            return std::ranges::any_of(panel.GetButtons(),
                                       [&](const BoxRect& b) { return b.Contains(x, y); });
        };
        std::vector<int> inkByRow(panel.GetHeight(), 0);
        for (int y = 0; y < panel.GetHeight(); ++y)
            for (int x = 0; x < panel.GetWidth(); ++x) {
                const std::uint32_t pixel = pixels[y * panel.GetWidth() + x];
                ASSERT_EQ(pixel >> 24, 0xFFu) << "opaque at " << x << "," << y;
                if (!inside(x, y)) {
                    // Outside the text, icon and buttons, only the two opaque background colours,
                    // white and light grey, are allowed.
                    ASSERT_TRUE(pixel == 0xFFFFFFFF || pixel == 0xFFF0F0F0)
                        << "painted outside the text, icon and buttons at " << x << "," << y;
                }
                if (IsInk(pixel)) ++inkByRow[y];
            }
        // Each line, and each button's label, is drawn.
        const int lineHeight = area.height / static_cast<int>(panel.GetLines().size());
        for (std::size_t i = 0; i < panel.GetLines().size(); ++i) {
            const int top = area.y + static_cast<int>(i) * lineHeight;
            int ink = 0;
            for (int y = top; y < top + lineHeight; ++y) ink += inkByRow[y];
            EXPECT_GT(ink, 10) << "line " << i;
        }
        for (const BoxRect& button : panel.GetButtons()) {
            int ink = 0;
            // The 2-pixel inset skips the button's outline, so only the ink of the label is
            // counted.
            for (int y = button.y + 2; y < button.y + button.height - 2; ++y)
                for (int x = button.x + 2; x < button.x + button.width - 2; ++x)
                    ink += IsInk(pixels[y * panel.GetWidth() + x]);
            EXPECT_GT(ink, 5) << "a label on the button";
        }
    }
}

// Thirty full-width letters fill a line at the box's size.
TEST(MessageBox, LinesBreakBetweenLettersButNotBeforeAClosingMarkNorInsideAWord) {
    const auto font = BoxFont();
    ASSERT_NE(font, nullptr);
    // Each "あ" is 3 bytes in UTF-8, so substr(0, 29 * 3) keeps 29 letters and 28 * 3 keeps 28.
    std::string letters;  // 30 x "あ"
    for (int i = 0; i < 30; ++i) letters += "あ";
    const std::string word(50, 'a');  // a half-width letter is half an em
    struct WrapCase {
        const char* name;
        std::string text;  // UTF-8
        std::vector<std::string> lines;
    };
    // A closing mark may not begin a line, so the letter before it moves down with it; with two
    // marks at the break, line one keeps 28 letters and line two reads "あ」。".
    const WrapCase cases[] = {
        {"a full line", letters, {letters}},
        {"a closing mark takes a letter along",
         letters + "。",
         {letters.substr(0, 29 * 3), "あ。"}},
        {"two closing marks at the break take a letter along",
         letters.substr(0, 29 * 3) + "」。",
         {letters.substr(0, 28 * 3), "あ」。"}},
        {"so do a full stop and a closing quote",
         letters.substr(0, 29 * 3) + "。』",
         {letters.substr(0, 28 * 3), "あ。』"}},
        {"a path breaks after its slashes",
         "/home/" + word + "/savedata.tsed",
         {"/home/" + word + "/", "savedata.tsed"}},
        {"words break at blanks", word + " and " + word, {word + " and", word}},
        {"line breaks stay, blank lines too", "あ\n\nい", {"あ", "", "い"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageBoxPanel panel =
            MessageBoxPanel::Notice(*font, c.text, Platform::MessageBoxIcon::Information);
        EXPECT_EQ(panel.GetLines(), c.lines);
    }
}

TEST(MessageBox, KeysAndTheCloseBoxAnswerAsTheButtonsDo) {
    const auto font = BoxFont();
    ASSERT_NE(font, nullptr);
    const std::vector<std::string> notice = {"OK"};  // as a notice has
    const std::vector<std::string> question = {"はい", "いいえ"};
    struct KeyCase {
        const char* name;
        // A reference into notice or question, which both outlive cases.
        const std::vector<std::string>& labels;
        std::vector<BoxKey> keys;  // the last one chooses
        int answer;
    };
    const KeyCase cases[] = {
        {"notice, Enter", notice, {BoxKey::Activate}, 0},
        {"notice, Escape", notice, {BoxKey::Cancel}, 0},
        {"notice, Tab then Enter", notice, {BoxKey::Next, BoxKey::Activate}, 0},
        {"question, Enter takes the first", question, {BoxKey::Activate}, 0},
        {"question, Escape says no", question, {BoxKey::Cancel}, 1},
        {"question, right then Enter", question, {BoxKey::Next, BoxKey::Activate}, 1},
        {"question, round to the first",
         question,
         {BoxKey::Next, BoxKey::Next, BoxKey::Activate},
         0},
        {"question, left wraps", question, {BoxKey::Previous, BoxKey::Activate}, 1},
        {"question, Escape after a move", question, {BoxKey::Next, BoxKey::Cancel}, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxPanel panel(*font, "text", Platform::MessageBoxIcon::Information, c.labels);
        // Every key but the last only moves the focus and returns no answer; only the last key
        // chooses.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i)
            EXPECT_FALSE(panel.OnKey(c.keys[i]).has_value()) << "only moves the focus";
        // Cancel on a question answers 1 whatever the focus; Next past the last button wraps to
        // the first, and Previous from the first wraps to the last.
        EXPECT_EQ(panel.OnKey(c.keys.back()), c.answer);
    }
    // Closing a notice answers 0, its only button.
    EXPECT_EQ(
        MessageBoxPanel(*font, "text", Platform::MessageBoxIcon::Warning, notice).GetCloseAnswer(),
        0);
    EXPECT_EQ(MessageBoxPanel(*font, "text", Platform::MessageBoxIcon::Warning, question)
                  .GetCloseAnswer(),
              1)
        << "closing a question says no";
}

TEST(MessageBox, AClickChoosesTheButtonItWasPressedAndReleasedOn) {
    const auto font = BoxFont();
    ASSERT_NE(font, nullptr);
    MessageBoxPanel panel(*font, "text", Platform::MessageBoxIcon::Information, {"はい", "いいえ"});
    const BoxRect yes = panel.GetButtons()[0];
    const BoxRect no = panel.GetButtons()[1];
    // Pressing on one button and releasing on another gives no answer, and so does a press that
    // starts outside every button.
    panel.OnPress(yes.x + 1, yes.y + 1);
    EXPECT_FALSE(panel.OnRelease(no.x + 1, no.y + 1).has_value()) << "dragged off";
    panel.OnPress(0, 0);
    EXPECT_FALSE(panel.OnRelease(no.x + 1, no.y + 1).has_value()) << "pressed outside";
    // The press at the bottom-right inner pixel of the second button moves the focus to it; the
    // release at its top-left corner still lies inside, so it answers 1.
    panel.OnPress(no.x + no.width - 1, no.y + no.height - 1);
    EXPECT_EQ(panel.GetFocus(), 1);
    EXPECT_EQ(panel.OnRelease(no.x, no.y), 1);
}

}  // namespace
