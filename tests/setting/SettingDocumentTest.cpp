// The settings document as the writer writes it and the loader reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/archive/archive_exception.hpp>
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "setting/SettingManager.h"
#include "setting/SettingTestDocument.h"

namespace {

using SettingTest::Read;
using SettingTest::ReplaceFirst;
using SettingTest::Write;

// "あソ表" in CP932 (the last two end in the byte of "\"), then the escaped XML specials.
const std::string kJapanese = "\x82\xa0\x83\x5c\x95\x5c&amp;&lt;&gt;&quot;&apos;";

// Gives every value of a written document one of its own: numbers, colours included (decimal
// digits read as hexadecimal come back as the same text), get distinct numbers, strings
// distinct Japanese text. The list sizes ("count", "item_version") stay as they are.
std::string GiveEveryValueItsOwn(const std::string& document) {
    // copied marks how much of the input is already in result, and serial numbers the replaced
    // values so no two are alike.
    std::string result;
    int serial = 0;
    std::size_t copied = 0;
    // Visits every '<', whether it opens a start tag, an end tag or a declaration.
    for (std::size_t open = document.find('<'); open != std::string::npos;
         open = document.find('<', open + 1)) {
        // A leaf is "<Name>text</Name>"; tags with attributes and end tags are not.
        const std::size_t close = document.find('>', open);
        // The name runs up to the next '>', so "</Name>", "<?xml ...>" and "<Name class_id=...>"
        // hold characters other than letters, digits and '_' and are skipped.
        const std::string name = document.substr(open + 1, close - open - 1);
        if (name.empty() ||
            !std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
            continue;
        const std::size_t text = close + 1;
        // A tag is a leaf only when the next '<' after it starts its own end tag: in "<Size>"
        // followed by "<Width>", next points at "<Width>" and the compare fails.
        const std::size_t next = document.find('<', text);
        const std::string endTag = "</" + name + ">";
        if (document.compare(next, endTag.size(), endTag) != 0) continue;
        // Copies everything since the last replaced value up to and including this start tag; the
        // old text is left out and its end tag is copied with the next piece.
        result.append(document, copied, text - copied);
        // List sizes keep their text so the counts still match the items that follow, for example
        // "<count>2</count>".
        if (name == "count" || name == "item_version")
            result.append(document, text, next - text);
        else if (next == text)
            result += kJapanese + std::to_string(++serial);
        else
            result += std::to_string(1000 + ++serial);
        copied = next;
    }
    // Copies the tail after the last leaf, including the closing root tag.
    result.append(document, copied);
    return result;
}

// Records whose lists hold `n` entries each, so that list items appear in the document.
void FillLists(Setting::SettingManager& settings, std::size_t n) {
    // Only these three lists get entries; with n of 0 their item elements and the fields inside
    // them would not appear in the written document.
    settings.m_voiceSetting.characterVoiceName.resize(n);
    settings.m_bgmSetting.bgm.resize(n);
    settings.m_textBoxSetting.textBox.resize(n);
}

TEST(SettingDocument, EveryFieldSurvivesWriterAndLoader) {
    std::string document;
    {
        // The braces end source before loaded is made.
        Setting::SettingManager source;  // one manager at a time: it is a singleton
        FillLists(source, 2);
        // Each leaf now has its own text, so a field that is skipped, read into another member or
        // written from another member changes the rewritten document.
        document = GiveEveryValueItsOwn(Write(source));
    }
    Setting::SettingManager loaded;
    Read(loaded, document);
    // Writing the loaded settings must reproduce the edited text byte for byte.
    EXPECT_EQ(Write(loaded), document);
    ASSERT_EQ(loaded.m_textBoxSetting.textBox.size(), 2u);
    // The title is a string leaf, so it received kJapanese: the document holds the escaped
    // entities, while the loaded field must hold the plain characters they stand for.
    EXPECT_TRUE(loaded.m_systemSetting.window.title.starts_with("\x82\xa0\x83\x5c\x95\x5c&<>\"'"));
    // The caret colour received text such as "1190", which read as hexadecimal is 0x1190 (4496),
    // above 0x1000; read as decimal it would be 1190, below 4096, and fail.
    EXPECT_GT(loaded.m_textEditSetting.caretColor, 0x1000u);  // the last value of all
}

// Each value here tests one way of writing: a colour as hexadecimal, CP932 text as raw bytes, a
// negative integer, the largest 32-bit unsigned value, and list order.
TEST(SettingDocument, ValuesKeepTheirEncodings) {
    std::string document;
    {
        Setting::SettingManager source;
        source.m_systemSetting.window.title = "\x83\x5c\x83\x74\x83\x67";  // "ソフト"
        source.m_systemSetting.version = -5;
        source.m_systemSetting.backgroundColor = 0xFF00A0FF;
        // The names "b" then "a" are out of alphabetical order, so reading them back in that order
        // shows the list keeps its order rather than being sorted.
        source.m_bgmSetting.bgm = {{"b", 1, 4294967295u}, {"a", 2, 3}};
        document = Write(source);
    }
    // 0xFF00A0FF is written as eight lowercase hexadecimal digits with no prefix.
    EXPECT_NE(document.find("<BackgroundColor>ff00a0ff</BackgroundColor>"), std::string::npos);
    // The title bytes appear unchanged in the document, neither escaped nor converted.
    EXPECT_NE(document.find("<Title>\x83\x5c\x83\x74\x83\x67</Title>"), std::string::npos);

    Setting::SettingManager loaded;
    Read(loaded, document);
    EXPECT_EQ(loaded.m_systemSetting.window.title, "\x83\x5c\x83\x74\x83\x67");
    EXPECT_EQ(loaded.m_systemSetting.version, -5);
    EXPECT_EQ(loaded.m_systemSetting.backgroundColor, 0xFF00A0FFu);
    ASSERT_EQ(loaded.m_bgmSetting.bgm.size(), 2u);
    EXPECT_EQ(loaded.m_bgmSetting.bgm[0].name, "b");
    EXPECT_EQ(loaded.m_bgmSetting.bgm[0].loopEnd, 4294967295u);
    EXPECT_EQ(loaded.m_bgmSetting.bgm[1].name, "a");
}

TEST(SettingDocument, ElementNamesFollowTheKeys) {
    // font and point hold the child names of every font and every point element, added wherever
    // such an element occurs.
    const std::string font = " Name Size ForeColor ShadowColor LineColor WithShadow WithLine";
    const std::string point = " X Y";
    std::string position = "Position";
    // The Position record has no fields of its own apart from these 21 anchors, each of which
    // holds X and Y.
    for (const char* anchor : {"BackgroundLower",  "BackgroundUpper",     "EffectLower",
                               "CharacterLeftOut", "CharacterRightOut",   "CharacterLeft",
                               "CharacterRight",   "CharacterCenterLeft", "CharacterCenterRight",
                               "CharacterCenter",  "Character01",         "Character02",
                               "Character03",      "Character04",         "EventLower",
                               "EventUpper",       "EffectUpper",         "FaceLower",
                               "FaceUpper",        "EffectFace",          "Mostfront"})
        position += std::string(" ") + anchor + point;
    // One string for each top-level record: its own name, then every element name below it in
    // document order, spelled exactly as the writer spells it.
    const std::vector<std::string> expected = {
        "System Window Size Width Height Title CompanyName ProductName Version DiskName "
        "BackgroundColor AutoMode SkipMode JumpMode Save ThumnailSize Width Height "
        "QuickLoadItemCount GameHeroineName GameFps CursorArrow CursorHand CursorIBeam "
        "AlreadyReadTextDelimiter StartSceneName StartScriptFile Pack DebugWindow SaveDataCrypt "
        "GameDataCrypt CgClick ScreenExchangeSe SaveLoadSe DialogSe SelectBoxSe LoveUpSe "
        "OpeningMovieName DayFlagName RouteFlagName BgmFadeWhenPlayVoice DefaultFont" +
            font,
        position,
        "Select Font" + font,
        "Tips Object WordFont" + font + " WordPoint" + point + " ExplainFont" + font +
            " ExplainPoint" + point + " OpenSEFile CloseSEFile TextBoxColor",
        "Dialog Object Position" + point + " Font" + font +
            " Messages End Save Title Load ConfigSave ConfigReset OverWrite SaveFailed LoadFailed "
            "SaveBusy LoadBusy SaveDataBusy SaveDataDamaged SaveDataUnreadable "
            "SaveDataUncreatable SaveDataDamagedUncreatable SaveFailedNoSaveData "
            "ConfigSaveFailed QuitSaveFailed SaveDataHeldElsewhere SaveDataUnguarded "
            "SaveFailedEmptySlot SaveBusyEmptySlot SaveDataFolderUnwritable "
            "SaveDataTemplateUnusable Se",
        "Voice MouseThresholdLow MouseThresholdHigh CharacterVoiceName count item_version item",
        "Bgm Bgm count item_version item Name LoopStart LoopEnd",
        "TextBox TextBox count item_version item Type Font" + font + " TextPosition" + point +
            " NameFont" + font + " NamePosition" + point + " Object IsSlide IconFile IconPosition" +
            point + " IsNameCentering",
        "Place Font" + font + " TextPosition" + point + " Object05 Object10 Object15",
        "History NameFont" + font + " WordFont" + font + " WordLineHeight",
        "Skinship Object StartSe ClickSe",
        "Special MemoryNameFont" + font + " MemoryExplainFont" + font +
            " MemorySelectColor TipsSelectColor TipsWordsCount TipsPageCount "
            "VoiceInformationFont" +
            font + " VoiceItemFont" + font + " VoiceSelectItemColor MenuSe SelectSe SoundNumberUV" +
            point + " SoundTitleUV" + point,
        "Config ExplainFont" + font + " CharacterCount",
        "TextEdit Font" + font + " TextureFile BaseUV" + point +
            " BaseSize Width Height CaretColor",
    };

    Setting::SettingManager settings;
    // One entry in each list, so that "count item_version item" and the item's children appear
    // exactly once, as the expected strings list them.
    FillLists(settings, 1);
    const std::string document = Write(settings);
    // Start tags, one line per top-level item; Boost indents everything below those.
    std::vector<std::string> items;
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tag = line.find_first_not_of('\t');
        // isalpha on the character after '<' drops end tags, the "<?xml" declaration and any "<!"
        // line, along with blank lines and lines of text.
        if (tag == std::string::npos || line[tag] != '<' || !std::isalpha(line[tag + 1])) continue;
        // The name stops at the first space or '>', so "<TextBox class_id=...>" gives "TextBox".
        const std::string name = line.substr(tag + 1, line.find_first_of(" >", tag) - tag - 1);
        // A start tag with no indent opens a new top-level item; an indented one is added to the
        // last item opened.
        if (tag == 0)
            items.push_back(name);
        else if (!items.empty())
            items.back() += " " + name;
    }
    ASSERT_FALSE(items.empty());
    // The archive's root element is the one other start tag with no indent; it is checked and then
    // removed before the comparison.
    EXPECT_EQ(items.front(), "boost_serialization");
    items.erase(items.begin());
    EXPECT_EQ(items, expected);
}

// Colour text is read as hexadecimal, with an optional 0x or 0X prefix and leading white space, up
// to the first character that is not a hexadecimal digit; text that yields no number, or one wider
// than 32 bits, leaves the field unchanged.
TEST(SettingDocument, ColoursReadAsHexadecimalOrKeepTheirValue) {
    const struct {
        const char* text;
        std::uint32_t color;
    } cases[] = {
        {"ff000000", 0xFF000000},  {"0xFF000000", 0xFF000000}, {" \n 0Xff", 0xFF},
        {"ff zz", 0xFF},           {"", 0x12345678},           {"word", 0x12345678},
        {"1ffffffff", 0x12345678},  // wider than 32 bits
    };
    std::string document;
    {
        Setting::SettingManager defaults;
        document = Write(defaults);
    }
    for (const auto& c : cases) {
        Setting::SettingManager settings;
        // None of the cases parses to this preset, so a result equal to it can only mean the field
        // was left as it was.
        settings.m_systemSetting.backgroundColor = 0x12345678;
        // The default colour is written as a bare "0", which is the leaf each case replaces.
        Read(settings,
             ReplaceFirst(document, "<BackgroundColor>0</BackgroundColor>",
                          std::string("<BackgroundColor>") + c.text + "</BackgroundColor>"));
        EXPECT_EQ(settings.m_systemSetting.backgroundColor, c.color) << '"' << c.text << '"';
    }
}

// Integer leaves must be whole, present and in range, and nested end tags must match their start
// tags; top-level tag names are not compared.
TEST(SettingDocument, MalformedDocumentsThrowAndNestedEndTagsAreChecked) {
    const struct {
        const char* from;
        const char* to;
        bool fails;
    } cases[] = {
        {"<Version>0</Version>", "<Version>1x</Version>", true},
        {"<Version>0</Version>", "<Version></Version>", true},
        {"<GameFps>0</GameFps>", "<GameFps>99999999999</GameFps>", true},
        {"</Height>", "</Heigth>", true},  // a nested end tag
        {"serialization::archive", "serialisation::archive", true},
        // A count beyond the items present fails at the missing item, allocating nothing.
        {"<count>1</count>", "<count>1000000000000</count>", true},
        // Top-level end tags and start tags are not compared: the file is read by position.
        {"</System>", "</Sys>", false},
        {"<CompanyName>", "<Company>", false},
    };
    std::string document;
    {
        Setting::SettingManager source;
        FillLists(source, 1);
        // The caret colour is read last of all, so in the cases that must not fail it shows that
        // reading went on to the end of the document.
        source.m_textEditSetting.caretColor = 0xFF00FF00;
        document = Write(source);
    }
    for (const auto& c : cases) {
        Setting::SettingManager settings;
        const std::string edited = ReplaceFirst(document, c.from, c.to);
        if (c.fails) {
            // The edited text is passed along with each failure so the case that went wrong can be
            // told apart.
            EXPECT_THROW(Read(settings, edited), boost::archive::archive_exception) << c.to;
        } else {
            EXPECT_NO_THROW(Read(settings, edited)) << c.to;
            EXPECT_EQ(settings.m_textEditSetting.caretColor, 0xFF00FF00u) << c.to;
        }
    }
}

// A read that throws partway through keeps the fields and list entries it has already assigned;
// later fields keep their defaults, and m_itemsRead counts only the top-level records that were
// read whole.
TEST(SettingDocument, ADocumentCutShortKeepsWhatWasRead) {
    std::string document;
    {
        Setting::SettingManager source;
        source.m_systemSetting.companyName = "Tessel";
        source.m_bgmSetting.bgm = {{"bgm01", 1, 2}};
        source.m_textBoxSetting.textBox.resize(2);
        source.m_textBoxSetting.textBox[0].type = "dialogue";
        source.m_textBoxSetting.textBox[1].type = "monologue";
        source.m_textEditSetting.textureFile = "textedit";
        document = Write(source);
    }
    const struct {
        std::string cutBefore;  // the document ends right before its first occurrence
        // In write order TextBox is the eighth record, after System, Position, Select, Tips,
        // Dialog, Voice and Bgm, so a cut before it leaves seven whole records and no text boxes.
        std::size_t textBoxes;
        int itemsRead;  // whole
    } cases[] = {
        {"<TextBox class_id", 0, 7},              // after the seventh item
        {"<item>\n\t\t\t<Type>monologue", 1, 7},  // inside a list: the entries read so far stay
    };
    for (const auto& c : cases) {
        // The first text box's type is "dialogue", so the first "<Type>monologue" belongs to the
        // second entry; cutting there leaves one entry, and TextBox does not count as read.
        const std::size_t cut = document.find(c.cutBefore);
        ASSERT_NE(cut, std::string::npos) << c.cutBefore;
        Setting::SettingManager settings;
        // The document is cut and then closed with a root end tag; the read still throws at the
        // first element that is missing.
        EXPECT_THROW(Read(settings, document.substr(0, cut) + "</boost_serialization>\n"),
                     boost::archive::archive_exception);
        EXPECT_EQ(settings.m_systemSetting.companyName, "Tessel");
        EXPECT_EQ(settings.m_bgmSetting.bgm.size(), 1u);
        EXPECT_EQ(settings.m_textBoxSetting.textBox.size(), c.textBoxes);
        // textureFile belongs to TextEdit, the last record, which neither cut reaches.
        EXPECT_EQ(settings.m_textEditSetting.textureFile, "");
        EXPECT_EQ(settings.m_itemsRead, c.itemsRead);
    }
}

// The dialog texts added after the seven questions: a file made before them, or with only the
// first few of them, still loads, and what it lacks keeps the engine's own text.
TEST(SettingDocument, AFileWithoutTheLaterDialogTextsKeepsTheEnginesOwn) {
    Setting::SettingManager source;
    source.m_dialogueSetting.messages.saveBusy = "busy";
    source.m_dialogueSetting.messages.loadFailed = "no load";
    source.m_dialogueSetting.messages.saveDataUnreadable = "no file";
    source.m_dialogueSetting.messages.saveDataUnguarded = "unguarded";
    source.m_dialogueSetting.messages.saveFailedEmptySlot = "no new save";
    source.m_dialogueSetting.messages.saveDataTemplateUnusable = "reinstall";
    source.m_textEditSetting.caretColor = 0x12345678;  // read after the dialog
    const std::string written = Write(source);
    // A default-constructed Messages holds the engine's own texts, which every text missing from a
    // file must keep.
    const Setting::DialogueSetting::Messages defaults;
    // Each case joins the text before one of these tags to the text from "</Messages>" on,
    // dropping every message from that tag to the end of the list while keeping all the records
    // after it.
    const std::size_t cut = written.find("<SaveFailed>");
    const std::size_t end = written.find("</Messages>");
    ASSERT_NE(cut, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::size_t third = written.find("<SaveBusy>");
    const std::size_t emptySlot = written.find("<SaveFailedEmptySlot>");
    ASSERT_NE(emptySlot, std::string::npos);
    const std::size_t newest = written.find("<SaveDataTemplateUnusable>");
    ASSERT_NE(newest, std::string::npos);
    const struct {
        const char* what;
        std::string document;
        std::string loadFailed, saveBusy, unguarded, emptySlot, noTemplate;
    } cases[] = {
        {"none of them", written.substr(0, cut) + written.substr(end), defaults.loadFailed,
         defaults.saveBusy, defaults.saveDataUnguarded, defaults.saveFailedEmptySlot,
         defaults.saveDataTemplateUnusable},
        {"the first two", written.substr(0, third) + written.substr(end), "no load",
         defaults.saveBusy, defaults.saveDataUnguarded, defaults.saveFailedEmptySlot,
         defaults.saveDataTemplateUnusable},
        {"those before the empty slot's", written.substr(0, emptySlot) + written.substr(end),
         "no load", "busy", "unguarded", defaults.saveFailedEmptySlot,
         defaults.saveDataTemplateUnusable},
        {"all but the newest", written.substr(0, newest) + written.substr(end), "no load", "busy",
         "unguarded", "no new save", defaults.saveDataTemplateUnusable},
        {"all", written, "no load", "busy", "unguarded", "no new save", "reinstall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Setting::SettingManager settings;
        ASSERT_NO_THROW(Read(settings, c.document));
        const auto& messages = settings.m_dialogueSetting.messages;
        EXPECT_EQ(messages.loadFailed, c.loadFailed);
        EXPECT_EQ(messages.saveBusy, c.saveBusy);
        EXPECT_EQ(messages.saveDataUnguarded, c.unguarded);
        EXPECT_EQ(messages.saveFailedEmptySlot, c.emptySlot);
        EXPECT_EQ(messages.saveDataTemplateUnusable, c.noTemplate);
        // saveDataDamaged is never set in source, so whether written or dropped it must read back
        // as the default.
        EXPECT_EQ(messages.saveDataDamaged, defaults.saveDataDamaged);
        // Reading must go on past the shortened Messages to the last record.
        EXPECT_EQ(settings.m_textEditSetting.caretColor, 0x12345678u);
    }
}

}  // namespace
