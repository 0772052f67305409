/*
 * Tests the script commands that drive the text windows: speaker lines, letters, colour, font,
 * ruby, tips, page break, monologue, textbox and voice. Each test plays script lines through the
 * fixture's Play, PlayInLine or Run helpers. It then checks the state those commands leave in the
 * dialogue, monologue and mobilephone windows, the conductor, the history and the log. The
 * conductor's mode and select-item flag, set before a line is played, decide whether a command
 * acts at all. A reader's queue can also be run by hand, which shows what is recorded when pages
 * are read ahead on a worker thread.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ColorCommands.h"
#include "scenario/FontCommands.h"
#include "scenario/LetterCommand.h"
#include "scenario/MonologueCommands.h"
#include "scenario/NameCommand.h"
#include "scenario/PBCommand.h"
#include "scenario/RubyCommands.h"
#include "scenario/ScenarioReadAhead.h"
#include "scenario/TextBoxCommands.h"
#include "scenario/TextCommandFixture.h"
#include "scenario/TipsCommands.h"
#include "scenario/VoiceCommand.h"
#include "variable/VariableManager.h"

namespace {

using Objects::TextBox;
using ScenarioTest::Sjis;

// Adds to the shared text-command fixture the helpers these tests need: substring counting,
// draining a read-ahead queue through the registered commands, counting characters, and reading
// the tip variable.
class TextCommandsTest : public ScenarioTest::TextCommandFixture {
protected:
    // The search resumes one byte past each hit, so overlapping hits all count: "aaa" holds "aa"
    // twice. An empty word matches at every position, giving size() + 1.
    static int Count(const std::string& text, const std::string& word) {
        int count = 0;
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + 1))
            ++count;
        return count;
    }
    // Runs every queued element that has a command, as the executor does.
    void RunQueue(Scenario::ScenarioReadAhead& reader) {
        // Pop yields an empty optional once the queue is drained, which ends the loop. Elements
        // whose name has no registered command are dropped without running.
        while (std::optional<Scenario::Element> element = reader.GetRunQueue().Pop())
            if (Scenario::ScriptCommand* command = m_commands.GetCommand(element->name))
                command->Execute(m_scene.get(), &*element);
    }
    // Steps by CharLengthAt so that a multi-byte character counts once; the loop ends only if that
    // length is at least 1 at every position.
    static std::size_t Characters(const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = 0; at < text.size(); at += Scenario::CharLengthAt(text, at)) ++count;
        return count;
    }
    // Reads the system integer variable named by kTipVariable; the tests expect 0 before a tips
    // run unlocks it and 1 after.
    int TipState() { return Variable::GetIntVariable(Sjis(kTipVariable), &m_systemVariables); }
};

// The keyword table must hand back exactly these classes. Closing tags are registered under their
// "/" keyword.
TEST_F(TextCommandsTest, EachKeywordRunsItsCommand) {
    const struct {
        const char* keyword;
        std::type_index type;
    } cases[] = {
        {"name", typeid(Scenario::NameCommand)},
        {"pb", typeid(Scenario::PBCommand)},
        {"monologue", typeid(Scenario::MonologueCommand)},
        {"/monologue", typeid(Scenario::MonologueEndCommand)},
        {"textbox", typeid(Scenario::TextBoxCommand)},
        {"textboxtype", typeid(Scenario::TextBoxTypeCommand)},
        {"color", typeid(Scenario::ColorCommand)},
        {"/color", typeid(Scenario::ColorEndCommand)},
        {"font", typeid(Scenario::FontCommand)},
        {"/font", typeid(Scenario::FontEndCommand)},
        {"ruby", typeid(Scenario::RubyCommand)},
        {"/ruby", typeid(Scenario::RubyEndCommand)},
        {"tips", typeid(Scenario::TipsCommand)},
        {"/tips", typeid(Scenario::TipsEndCommand)},
        {"letter", typeid(Scenario::LetterCommand)},
        {"voice", typeid(Scenario::VoiceCommand)},
    };
    for (const auto& c : cases) {
        Scenario::ScriptCommand* command = m_commands.GetCommand(c.keyword);
        // ASSERT comes first: typeid on a dereferenced null pointer to a polymorphic class throws
        // std::bad_typeid.
        ASSERT_NE(command, nullptr) << c.keyword;
        // typeid(*command) gives the dynamic type, so a subclass registered under a keyword would
        // fail this check.
        EXPECT_EQ(std::type_index(typeid(*command)), c.type) << c.keyword;
    }
}

TEST_F(TextCommandsTest, LettersTakeTheColourAndFontOpenWhenTheyAreAdded) {
    Objects::DecorativeText& message = Dialogue().m_message;
    // A carriage return left in a script line is dropped, not shown.
    EXPECT_EQ(Play("あ<color value=\"ff0000\">い<font name=\"IPAMincho\" size=\"30\">う"
                   "</font></color>え\r"),
              Scenario::kPlaying);
    // Tags add no letters, and the trailing carriage return adds none either.
    ASSERT_EQ(message.GetLetters().size(), 4u);
    // m_text keeps only the plain letters, with the line end written as "<br>".
    EXPECT_EQ(message.m_text, Sjis("あいうえ<br>"));
    EXPECT_EQ(message.m_penX, 0) << "the line feed starts a new line";
    EXPECT_EQ(message.m_penY, message.m_lineStep);
    // LetterColor is compared as 24 bits, so the window colour's top byte is masked off.
    const std::uint32_t text = TextBoxTest::kTextColor & 0xFFFFFF;
    EXPECT_EQ(LetterColor(0), text);
    EXPECT_EQ(LetterColor(1), 0xFF0000u);
    EXPECT_EQ(LetterColor(2), 0xFF0000u);
    EXPECT_EQ(LetterColor(3), text);
    // Letter 2 was drawn in the size-30 font, so it is taller than letter 1 in the window font.
    EXPECT_GT(message.GetLetters()[2]->GetHeight(), message.GetLetters()[1]->GetHeight());
    // The key is the font name followed by its size, e.g. "IPAGothic" and 22.
    EXPECT_EQ(message.m_fontKey, "IPAGothic22") << "\"/font\" restores the window's font";
    EXPECT_EQ(message.m_revealed, 0) << "letters appear at the player's message speed";

    // Values that are not numbers read as 0: black, and a font of size 0.
    Play("<color value=\"zz\"><font name=\"IPAMincho\" size=\"big\">");
    EXPECT_EQ(message.GetColor(), 0u);
    // The size of 0 appears as "00" in the key.
    EXPECT_EQ(message.m_fontKey, "IPAMincho00");
    // A stray "/color" keeps the window's own colour.
    Play("</color></color></color>");
    // Three closing tags with nothing open leave the window colour in full, top byte included.
    EXPECT_EQ(message.GetColor(), TextBoxTest::kTextColor);
}

TEST_F(TextCommandsTest, CommandsActOnlyInThePlayModesOfTheirRule) {
    TextBox& box = Dialogue();
    const std::uint32_t color = box.m_message.GetColor();
    // Every line below is played in jump mode.
    Conductor().m_mode = Scenario::ScenarioConductor::kJump;
    // A jump shows nothing, stops at no page and opens no window.
    for (const char* line :
         {"＠ミナ", "灯り", "<monologue>", "</monologue>", "<font name=\"IPAMincho\" size=\"30\">",
          "<ruby value=\"よみ\">字</ruby>", "<tips name=\"辞書_行灯\">行灯",
          "<color value=\"ff0000\">", "<pb>"})
        EXPECT_EQ(Play(line), Scenario::kPlaying) << line;
    EXPECT_TRUE(box.m_message.GetLetters().empty());
    EXPECT_TRUE(box.m_message.GetRubies().empty());
    EXPECT_TRUE(box.GetSpeakerName().empty());
    EXPECT_TRUE(box.m_tipName.empty());
    EXPECT_EQ(box.m_message.m_fontKey, "IPAGothic22");
    EXPECT_EQ(box.m_message.GetColor(), color);
    EXPECT_EQ(TipState(), 0);
    EXPECT_EQ(m_history.GetCount(), 0);
    EXPECT_EQ(Conductor().m_clearPending, 0);
    EXPECT_EQ(m_scene->m_currentTextBoxName, "dialogue");

    // The closing commands of a jump's own state still act.
    box.m_tipName = "word";
    box.m_message.m_fontKey = "IPAMincho30";
    EXPECT_EQ(Play("</tips></font>"), Scenario::kPlaying);
    EXPECT_TRUE(box.m_tipName.empty());
    EXPECT_EQ(box.m_message.m_fontKey, "IPAGothic22");
    // Switching the window type still waits for the window in jump mode.
    EXPECT_EQ(Play("<textboxtype type=\"mobilephone\">"), Scenario::kTextBoxWait);

    // "color" is plain: not inside a select-item block either.
    Conductor().m_mode = Scenario::ScenarioConductor::kNormal;
    Conductor().m_inSelectItem = 1;
    Play("<color value=\"ff0000\">");
    // The mobilephone window is checked because the textboxtype step above made it the current
    // one.
    EXPECT_EQ(Box("mobilephone").m_message.GetColorCount(), 2u);

    // Outside a play scene the page break still asks for the text wait.
    Scenes::Scene other;
    const Scenario::Element pb("pb");
    EXPECT_EQ(m_commands.GetCommand("pb")->Execute(&other, &pb), Scenario::kTextWait);
    // The letter command ignores the element it is given and only reports kPlaying here.
    EXPECT_EQ(m_commands.GetCommand("letter")->Execute(&other, &pb), Scenario::kPlaying);
}

TEST_F(TextCommandsTest, ATipsRunIsColouredAndBecomesTheWordsLink) {
    TextBox& box = Dialogue();
    Play("<tips name=\"辞書_行灯\">行灯</tips>の火");
    EXPECT_EQ(TipState(), 1) << "the word is unlocked in the glossary";
    // Letters 0 and 1 are the word inside the tips run; letter 2 follows the closing tag.
    EXPECT_EQ(LetterColor(0), kTipColor & 0xFFFFFF);
    EXPECT_EQ(LetterColor(1), kTipColor & 0xFFFFFF);
    EXPECT_EQ(LetterColor(2), TextBoxTest::kTextColor & 0xFFFFFF);
    // Links are keyed by letter index, one per letter of the word.
    ASSERT_EQ(box.GetTipLinks().size(), 2u);
    EXPECT_TRUE(box.GetTipLinks().contains(0) && box.GetTipLinks().contains(1));

    // Once shown, the word's letters are its link; the rest of the line is not.
    box.ChangeState(TextBox::kShown);
    box.m_message.ShowAll();
    // The message's letters are placed relative to (64, 436) on screen; 4 pixels more lands inside
    // the letter rather than on its edge.
    const auto pointOn = [&](std::size_t index) {
        const Objects::TextLetter& letter = *box.m_message.GetLetters()[index];
        return Input::Point{64 + letter.m_x + 4, 436 + letter.m_y + 4};
    };
    const TextBox::TipLink* link = box.HitTestTipLink(pointOn(1));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->word, Sjis(kTipVariable));
    // Letter 3 is the last letter of the line, outside the run.
    EXPECT_EQ(box.HitTestTipLink(pointOn(3)), nullptr);

    // A name that is no tip still links its words but unlocks nothing.
    Play("<tips name=\"辞書_ない\">字</tips>");
    // The unknown name still adds a link for its single letter, so 2 + 1 = 3.
    EXPECT_EQ(box.GetTipLinks().size(), 3u);
    EXPECT_FALSE(Variable::HasIntVariable(Sjis("辞書_ない"), &m_systemVariables));
}

TEST_F(TextCommandsTest, RubySetsItsReadingCentredOverItsBaseLetters) {
    Objects::DecorativeText& message = Dialogue().m_message;
    // "字" is letter 0, so the ruby starts at index 1 and holds both base letters until it closes.
    PlayInLine("字<ruby value=\"ひ\">灯籠");
    ASSERT_EQ(message.GetRubies().size(), 1u);
    Objects::Ruby& narrow = *message.GetLastRuby();
    EXPECT_EQ(message.GetLetters().size(), 1u) << "base letters wait for \"/ruby\"";
    EXPECT_EQ(narrow.m_baseLetters.size(), 2u);
    EXPECT_EQ(narrow.m_start, 1);
    // The pen position before the base letters are laid out is the left edge of the run.
    const int x0 = message.m_penX;

    PlayInLine("</ruby>");
    EXPECT_EQ(message.GetLetters().size(), 3u);
    EXPECT_TRUE(narrow.m_baseLetters.empty());
    EXPECT_EQ(narrow.m_shown, 1);
    // The reading is set in a smaller size, 12, of the window's font.
    EXPECT_EQ(narrow.m_readingFont, "IPAGothic12");
    const int width = message.m_penX - x0;
    const Objects::Text& reading = narrow.m_readingText;
    ASSERT_EQ(reading.GetLetters().size(), 1u);
    // Centring: the gap is half the base width minus the reading width. For example, a base 44
    // wide with a reading 12 wide starts at 64 + x0 + 16.
    EXPECT_FLOAT_EQ(reading.m_x, static_cast<float>(64 + x0 + (width - reading.m_penX) / 2));
    // The reading's top sits 12 pixels, its font size, above the run's top at 436.
    EXPECT_FLOAT_EQ(reading.m_y, 436.0f - 12.0f) << "its own height above the run";
    EXPECT_GT(reading.m_x, 64.0f + x0);

    // A reading wider than its base starts left of it; inside a tips run the base letters
    // take the glossary colour and join the link.
    PlayInLine("<tips name=\"辞書_行灯\"><ruby value=\"あんどんのあかり\">行灯</ruby></tips>");
    // Letters 3 and 4 are this ruby's base, laid out after the first ruby's three letters.
    Objects::Ruby& wide = *message.GetLastRuby();
    EXPECT_LT(wide.m_readingText.m_x, 64.0f + message.GetLetters()[3]->m_x);
    EXPECT_EQ(LetterColor(3), kTipColor & 0xFFFFFF);
    EXPECT_EQ(LetterColor(4), kTipColor & 0xFFFFFF);
    EXPECT_TRUE(Dialogue().GetTipLinks().contains(3) && Dialogue().GetTipLinks().contains(4));

    // A ruby left open is laid out when the next opens, so no letter is lost; a stray
    // "/ruby" changes nothing.
    PlayInLine("<ruby value=\"あ\">甲<ruby value=\"い\">乙</ruby></ruby>");
    // "甲" and "乙" bring the letters from 5 to 7, and the two new rubies bring the rubies from 2 to
    // 4.
    EXPECT_EQ(message.GetLetters().size(), 7u);
    ASSERT_EQ(message.GetRubies().size(), 4u);
    for (const auto& ruby : message.GetRubies()) {
        EXPECT_EQ(ruby->m_shown, 1);
        EXPECT_EQ(ruby->m_readingText.GetLetters().size(), ruby->m_readingLetters.size());
    }
    // A ruby element with no value attribute.
    EXPECT_EQ(Run(Scenario::Element("ruby")), Scenario::kPlaying);
    EXPECT_EQ(message.m_rubyOpen, 0) << "an empty reading opens nothing";
}

TEST_F(TextCommandsTest, APageBreakRecordsThePageAndAsksForAClearOutsideAChoice) {
    // Both passes fill the same history, which the checks after the loop read.
    for (const int inSelectItem : {0, 1}) {
        SCOPED_TRACE(inSelectItem);
        m_play.inSelectItem = inSelectItem;
        Conductor().m_clearPending = 0;
        // Clear resets the window, so each pass starts a fresh page.
        Dialogue().Clear();
        Play("＠ミナ", 3);
        Play("灯りを<color value=\"ff0000\">消さないで</color>。", 4);
        m_clock.Set(5000);
        EXPECT_EQ(Play("<pb>", 5), Scenario::kTextWait);
        // m_waitStart takes the fixture clock's time set just before the break.
        EXPECT_EQ(Conductor().m_waitStart, 5000u) << "the auto mode counts from here";
        // Inside a select-item block the page break leaves the clear request at 0.
        EXPECT_EQ(Conductor().m_clearPending, inSelectItem ? 0 : 1);
    }
    EXPECT_EQ(m_play.scriptLine, 3) << "a resumed game starts at the speaker line";
    // A page no speaker line opens resumes at its first letter; its entry keeps the window's
    // line, the one that opened the page before it.
    Dialogue().Clear();
    Play("川面が光る。", 6);
    Play("<pb>", 7);
    EXPECT_EQ(m_play.scriptLine, 6);
    std::vector<Scenario::HistoryEntry> page;
    // ReadPage fills the vector and returns its size: one entry for each of the two pages of the
    // loop, and one for the speakerless page.
    ASSERT_EQ(m_history.ReadPage(0, page), 3);
    for (const Scenario::HistoryEntry& entry : page)
        EXPECT_EQ(entry.line, 3) << "a page is named by the window's line";
    // The colour tags of the played line do not appear in the recorded text.
    EXPECT_EQ(page[0].text, Sjis("灯りを消さないで。<br>"));
    EXPECT_EQ(page[0].name, Sjis("ミナ"));
    EXPECT_EQ(page[2].text, Sjis("川面が光る。<br>"));
}

TEST_F(TextCommandsTest, SpeakerLinesOpenTheWindowAndShowThePlayersName) {
    TextBox& box = Dialogue();
    m_play.firstName = Sjis("ミナ");
    const struct {
        const char* line;
        const char* shown;
        int playerSpeaks;
    } cases[] = {
        {"＠%name%", "ミナ", 1},
        {"＠%name%と灯守", "ミナと灯守", 0},
        {"＠灯守", "灯守", 0},
        {"＠", "", 0},
    };
    for (const auto& c : cases) {
        // Hiding the window first lets each case show that a speaker line starts it opening again.
        box.ChangeState(TextBox::kHidden);
        EXPECT_EQ(Play(c.line, 8), Scenario::kPlaying) << c.line;
        EXPECT_EQ(box.GetSpeakerName(), Sjis(c.shown)) << c.line;
        EXPECT_EQ(box.m_playerSpeaks, c.playerSpeaks) << c.line;
        EXPECT_EQ(box.m_state, TextBox::kOpening) << c.line;
        EXPECT_EQ(box.m_line, 8);
    }
}

TEST_F(TextCommandsTest, PlayerNamesShowInTheTextAndOnlyTheMainThreadRecordsPages) {
    m_folder.Write("Resource/Scenario/names.ts",
                   Sjis("＠%name%\n%name%、<color value=\"ff0000\">%name%</color>。\n<pb>\n"
                        "＠%name%と灯守\n灯り\n<pb>\n"));
    Scenario::AlreadyReadTextManager marks;
    // Marks are read from this manager after the worker thread runs, to see that reading ahead
    // marks nothing.
    marks.SetTextPrefixes("");
    // Names as the name fields leave them: their "＠", "/", "<" and ">" are already "・".
    for (const char* name : {"ミナ", "a・・b", "・x・"}) {
        SCOPED_TRACE(name);
        const std::string player = Sjis(name);
        m_play.firstName = player;
        m_history.Clear();
        Dialogue().Clear();
        Scenario::ScenarioReadAhead reader;
        // Start reads the first page into the run queue before it returns, so it can be run at
        // once.
        ASSERT_TRUE(reader.Start("names"));
        RunQueue(reader);
        const Objects::DecorativeText& message = Dialogue().m_message;
        EXPECT_EQ(Dialogue().GetSpeakerName(), player);
        EXPECT_EQ(Dialogue().m_playerSpeaks, 0) << "recorded with the page";
        EXPECT_EQ(message.m_text, player + Sjis("、") + player + Sjis("。<br>"));
        // The player's name twice, plus "、" and "。". For "ミナ" that is 2 * 2 + 2 = 6.
        EXPECT_EQ(message.GetLetters().size(), 2 * Characters(player) + 2);
        // The first page's break has recorded exactly one entry.
        ASSERT_EQ(m_history.GetCount(), 1);

        // The worker has read the second page, its page break included, meanwhile.
        reader.StartParseThread();
        EXPECT_EQ(m_history.GetCount(), 1) << "reading a page records nothing";
        EXPECT_FALSE(marks.IsRead("names", 3));
        Dialogue().Clear();
        // Running the queue now executes the second page that the worker thread queued.
        RunQueue(reader);
        EXPECT_EQ(Dialogue().GetSpeakerName(), player + Sjis("と灯守"));
        std::vector<Scenario::HistoryEntry> page;
        // Two entries: the history was cleared at the start of this pass.
        ASSERT_EQ(m_history.ReadPage(0, page), 2);
        // A page whose speaker was the player's name alone is recorded under this fixed name
        // rather than under the name itself.
        EXPECT_EQ(page[0].name, "__heroine__");
        EXPECT_EQ(page[1].name, player + Sjis("と灯守"));
        EXPECT_EQ(page[1].line, 3);
    }
}

TEST_F(TextCommandsTest, MonologueSwitchesWindowsAndTextboxSwitchesBack) {
    TextBox& monologue = Box("monologue");
    // Opening another window makes the scenario wait for it.
    EXPECT_EQ(Play("<monologue background=\"off\">", 7), Scenario::kTextBoxWait);
    EXPECT_EQ(m_scene->m_currentTextBoxName, "monologue");
    EXPECT_EQ(monologue.m_visible, 1);
    EXPECT_EQ(monologue.m_state, TextBox::kOpening);
    EXPECT_EQ(monologue.m_line, 7);
    EXPECT_EQ(m_play.scriptLine, 7);
    // With background off, the window's backing part is hidden.
    EXPECT_EQ(monologue.m_box.FindPart("monologue_base")->m_visible, 0);
    EXPECT_EQ(m_scene->m_windowEnabled, 0) << "without its backing the player may not hide it";
    Play("独り言");
    // The three letters go to the monologue, now the current window.
    EXPECT_EQ(monologue.m_message.GetLetters().size(), 3u);
    EXPECT_TRUE(Dialogue().m_message.GetLetters().empty());

    // Closing the monologue starts it closing but does not choose another window.
    EXPECT_EQ(Play("</monologue>"), Scenario::kTextBoxWait);
    EXPECT_EQ(monologue.m_state, TextBox::kClosing);
    EXPECT_EQ(m_scene->m_currentTextBoxName, "monologue") << "\"textbox\" switches back";

    // Each step: the line, its wait code, the current window, its state and its lock
    // against the player afterwards, and whether the player may hide and show it.
    const struct {
        const char* line;
        int code;
        const char* window;
        int state;
        int locked;
        int enabled;
    } steps[] = {
        {"<textbox>", Scenario::kTextBoxWait, "dialogue", TextBox::kOpening, 0, 1},
        {"<textbox visible=\"on\">", Scenario::kPlaying, "dialogue", TextBox::kOpening, 0, 1},
        {"<textbox visible=\"off\">", Scenario::kTextBoxWait, "dialogue", TextBox::kClosing, 1, 0},
        {"<textbox visible=\"off\">", Scenario::kPlaying, "dialogue", TextBox::kClosing, 1, 0},
        {"<textboxtype type=\"mobilephone\">", Scenario::kTextBoxWait, "mobilephone",
         TextBox::kOpening, 0, 1},
        {"<textboxtype type=\"nothing\">", Scenario::kPlaying, "mobilephone", TextBox::kOpening, 0,
         1},
        {"<textboxtype>", Scenario::kPlaying, "mobilephone", TextBox::kOpening, 0, 1},
        {"<monologue>", Scenario::kTextBoxWait, "monologue", TextBox::kOpening, 0, 1},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Play(step.line, 9), step.code) << step.line;
        EXPECT_EQ(m_scene->m_currentTextBoxName, step.window) << step.line;
        EXPECT_EQ(Box(step.window).m_state, step.state) << step.line;
        // A window the script hid stays locked against the player until the script opens it again.
        EXPECT_EQ(Box(step.window).m_inputHeld, step.locked) << step.line;
        EXPECT_EQ(m_scene->m_windowEnabled, step.enabled) << step.line;
    }
    EXPECT_EQ(Box("mobilephone").m_line, 9);
    // A monologue opened without background="off" shows its backing again.
    EXPECT_EQ(monologue.m_box.FindPart("monologue_base")->m_visible, 1);
    const std::string log = NewLog();
    EXPECT_NE(log.find(Sjis("<textboxtype>：存在しないtypeが指定されました。(nothing)")),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(Sjis("<textboxtype>：typeの指定が必要です。")), std::string::npos);
}

// A window the script hid and then opened again with "textboxtype" is the player's to hide and
// show: the click that shows it again must not turn the page unseen instead.
TEST_F(TextCommandsTest, AWindowOpenedAgainByItsTypeComesBackAtTheNextClick) {
    // The script hides the window, then opens it again by its type.
    Play("<textbox visible=\"off\">");
    Play("<textboxtype type=\"dialogue\">");
    // ShowNow and HideNow finish the opening and the player's closing at once, so the click meets
    // a fully hidden window.
    Dialogue().ShowNow();
    m_scene->CloseTextWindow();
    Dialogue().HideNow();
    // The click lands inside the screen while the window is hidden.
    m_scene->OnLeftButtonUp({500, 300});
    EXPECT_EQ(Dialogue().m_state, TextBox::kOpening);
}

TEST_F(TextCommandsTest, MissingWindowsAreLoggedOnceAndTheScenarioGoesOn) {
    // A game without a monologue window keeps the current one for the monologue.
    m_scene->m_textBoxes.erase("monologue");
    EXPECT_EQ(Play("<monologue>"), Scenario::kPlaying);
    EXPECT_EQ(m_scene->m_currentTextBoxName, "dialogue");
    EXPECT_EQ(Count(NewLog(), Sjis("<monologue>：")), 1);

    // No current window: every command goes on without it.
    m_scene->m_currentTextBoxName = "nowhere";
    const struct {
        const char* line;
        int code;
    } cases[] = {
        {"＠ミナ", Scenario::kPlaying},
        {"三文字", Scenario::kPlaying},
        {"<color value=\"ff0000\">字</color>", Scenario::kPlaying},
        {"<font name=\"IPAMincho\" size=\"30\"></font>", Scenario::kPlaying},
        {"<ruby value=\"じ\">字</ruby>", Scenario::kPlaying},
        {"<tips name=\"辞書_行灯\">字</tips>", Scenario::kPlaying},
        {"</monologue>", Scenario::kPlaying},
        {"<textbox>", Scenario::kPlaying},
        {"<textbox visible=\"off\">", Scenario::kPlaying},
        {"<voice name=\"mina_0001\">", Scenario::kPlaying},
        {"<pb>", Scenario::kTextWait},
    };
    for (const auto& c : cases) EXPECT_EQ(Play(c.line), c.code) << c.line;
    // The page break asks for a clear even without a window, yet the history records no page.
    EXPECT_EQ(Conductor().m_clearPending, 1);
    EXPECT_EQ(m_history.GetCount(), 0);
    const std::string log = NewLog();
    // The letters of the three lines that carry text log one line between them.
    EXPECT_EQ(Count(log, Sjis("<letter>：")), 1) << "one line for the letters of a page\n" << log;
    for (const char* tag : {"<name>", "<color>", "</color>", "<pb>", "<textbox>"})
        EXPECT_GT(Count(log, tag + Sjis("：メッセージウィンドウがありません。(nowhere)")), 0)
            << tag;

    // Once a window is found, a later miss is reported again.
    m_scene->m_currentTextBoxName = "dialogue";
    Play("字");
    m_scene->m_currentTextBoxName = "nowhere";
    Play("字");
    EXPECT_EQ(Count(NewLog(), Sjis("<letter>：")), 1);
}

TEST_F(TextCommandsTest, MissingAttributesAreLoggedAndChangeNothing) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"<color>", "<color>：valueの指定が必要です。"},
        {"<font size=\"30\">", "<font>：nameの指定が必要です。"},
        {"<font name=\"IPAMincho\">", "<font>:sizeの指定が必要です。"},
        {"<tips>", "<tips>：nameの指定が必要です。"},
        {"<voice>", "<voice>：nameの指定が必要です。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Play(c.line), Scenario::kPlaying) << c.line;
        EXPECT_NE(NewLog().find(Sjis(c.message)), std::string::npos) << c.line;
    }
    // None of the commands with missing attributes changed the window's colour, font or tip.
    const Objects::DecorativeText& message = Dialogue().m_message;
    EXPECT_EQ(message.GetColorCount(), 2u);
    EXPECT_EQ(message.m_fontKey, "IPAGothic22");
    EXPECT_TRUE(Dialogue().m_tipName.empty());
}

}  // namespace
