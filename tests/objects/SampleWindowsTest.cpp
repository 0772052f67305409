// The sample game's small windows, each made from the built game tree's own settings,
// layouts, pictures, sounds and game database, driven by input pushed through the platform
// and judged by what they show: the choice list, the yes/no dialog, the place caption, the
// options' level and group, the tips box, a glossary row and the name field. Nothing they
// load may be missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "controls/ControlsFixture.h"
#include "controls/MultiSelect.h"
#include "controls/TextEdit.h"
#include "controls/VolumeSlider.h"
#include "controls/WordItem.h"
#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "gamedata/TipsManager.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "objects/Dialog.h"
#include "objects/LayoutLoader.h"
#include "objects/Place.h"
#include "objects/SelectObject.h"
#include "objects/TipsBox.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ime.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "sqlite/Connection.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace {

// The built game tree, not a scratch copy: these tests need the sample game built first, and
// TearDown fails any test whose log reports something missing from it.
const std::string kTree = TESSEL_BUILD_DIR "/game";
constexpr std::uint32_t kBackground = 0;  // SystemSetting.backgroundColor, cleared without alpha
// Key codes handed straight to Platform::InjectKey and compared in key listeners.
constexpr int kEscape = 1, kBackspace = 14, kEnter = 28, kUp = 200, kDown = 208;

// Converts UTF-8 literals into the engine's string form, the form the engine's texts, the log
// included, are compared in here.
std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }

// The holder's side of the keyboard: screens hand keys to their windows as they see fit.
class KeyTap : public Input::IKeyboardListener {
public:
    explicit KeyTap(std::function<void(int)> onKey) : m_onKey(std::move(onKey)) {}
    void OnKeyDown(int key) override { m_onKey(key); }

private:
    std::function<void(int)> m_onKey;
};

// Listeners of the input manager for one scope.
class Listening {
public:
    // Registers the listeners for the object's lifetime; each test declares it after its window,
    // so it is destroyed first and the input manager stops calling a window before the window
    // goes. Copying is deleted so a listener cannot be removed twice.
    Listening(Input::InputManager& input, Input::IMouseListener* mouse,
              Input::IKeyboardListener* keys = nullptr)
        : m_input(input), m_mouse(mouse), m_keys(keys) {
        if (m_mouse) m_input.AddMouseListener(m_mouse);
        if (m_keys) m_input.AddKeyboardListener(m_keys);
    }
    ~Listening() {
        if (m_mouse) m_input.RemoveMouseListener(m_mouse);
        if (m_keys) m_input.RemoveKeyboardListener(m_keys);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    Input::InputManager& m_input;
    Input::IMouseListener* m_mouse;
    Input::IKeyboardListener* m_keys;
};

class SampleWindowsTest : public DrawingTest::GraphicsFixture {
protected:
    SampleWindowsTest() : m_files(*Platform::FromNativePath(kTree + "/bin/quenvale")) {}

    void SetUp() override {
        ASSERT_NO_THROW(m_settings.Load());  // the tree's own Preference.xml
        GraphicsFixture::SetUp();
        // The game database opens read-only; the tips and tip variables loaded from it are what
        // the tips box and word row tests look up.
        ASSERT_TRUE(
            m_game.Open(kTree + "/bin/gamedata.tsed", SQLite::Connection::Access::ReadOnly));
        ASSERT_TRUE(m_tips.Load(m_game));
        ASSERT_TRUE(m_variables.AddTipsVariables(m_game));
        // Sound plays into a device opened with OpenOffline at 44100 samples per second, so sounds
        // the windows start have somewhere to go.
        m_sounds.Initialize(Platform::SoundDevice::OpenOffline(44100), false);
        ASSERT_TRUE(m_input.Initialize(m_window.get()));
        Platform::InjectFocus(*m_window, true);
        // Window messages (typed text, the input method) go where the main frame sends them.
        m_window->SetEventHandler([this](const Platform::WindowEvent& event) {
            if (event.kind == Platform::WindowEventKind::Message)
                m_frame.DispatchMessage(event.message, event.wParam, event.lParam);
        });
    }

    // Pending events are pumped before the log is read, so messages they raise are caught; any of
    // these texts, converted like all engine strings, fails the test.
    void TearDown() override {
        Platform::PumpEvents(0);
        for (const char* missing : {"ファイルが見つかりません", "initialize error", "load error",
                                    "読み込みに失敗", "no layout"})
            EXPECT_EQ(Log().find(Sjis(missing)), std::string::npos) << Log();
        GraphicsFixture::TearDown();
    }

    // Frames as the engine runs them: window events, input to the listeners, update, draw.
    void Frame(Objects::Object& window, int count = 1) {
        // Each frame follows the engine's order: pending window events, the input manager passing
        // input to its listeners, the window's update, then a draw between BeginFrame and
        // EndFrame.
        for (int i = 0; i < count; ++i) {
            Platform::PumpEvents(0);
            m_input.m_inputAvailable = 1;
            m_input.Update();
            window.Update();
            BeginFrame();
            window.Draw();
            EndFrame();
        }
    }
    // Down and up on separate frames, so the window sees the key held for a whole frame before it
    // is released.
    void Press(Objects::Object& window, int key) {
        Platform::InjectKey(*m_window, key, true);
        Frame(window);
        Platform::InjectKey(*m_window, key, false);
        Frame(window);
    }
    // A key pressed and let go between two frames.
    void Tap(int key) {
        // Both events wait in the queue until the next Frame pumps them; the name field test
        // relies on this, each step running one Frame after its input.
        Platform::InjectKey(*m_window, key, true);
        Platform::InjectKey(*m_window, key, false);
    }
    // Three frames: the pointer moves first so the button goes down over the target, then down and
    // up each get a frame of their own.
    void Click(Objects::Object& window, int x, int y) {
        Platform::InjectPointer(*m_window, x, y);
        Frame(window);
        Platform::InjectButton(*m_window, 0, true);
        Frame(window);
        Platform::InjectButton(*m_window, 0, false);
        Frame(window);
    }
    // Reads back the whole frame for one pixel, so it shows what the last Frame drew.
    std::uint32_t Pixel(int x, int y) { return At(ReadFrame(), x, y); }

    IO::FileManager m_files;
    SQLite::Connection m_game;
    GameData::TipsManager m_tips;
    Variable::SystemVariableManager m_variables;
    Variable::Preference m_preference;
    Audio::SoundManager m_sounds;
    Input::InputManager m_input;
    // Stands in for the application's main frame: the event handler set in SetUp sends window
    // messages to it, and the name field test registers the field with it.
    CMainFrame m_frame;
};

TEST_F(SampleWindowsTest, ChoiceListIsChosenByKeysAndByAClick) {
    struct Case {
        const char* how;
        std::vector<int> keys;
        bool clickThirdBox;
        int chosen;
    };
    const std::vector<Case> cases{
        {"keys", {kDown, kDown, kUp, kEnter}, false, 1},
        {"click", {}, true, 2},
    };
    Objects::SelectObject list;
    const Listening listening(m_input, &list, &list);
    for (const Case& c : cases) {
        list.Show({Sjis("川へ行く"), Sjis("町へ戻る"), Sjis("家にいる")}, 1, {1, 1, 1});
        Frame(list, 25);
        ASSERT_EQ(list.m_state, Objects::SelectObject::Waiting) << c.how;
        ASSERT_EQ(list.m_boxes.size(), 3u);
        // Two downs and an up leave the focus on the second box, index 1, which Enter chooses; the
        // click case expects the third, index 2.
        for (int key : c.keys) Press(list, key);
        if (c.clickThirdBox) Click(list, 512, 344);  // ADV_select1 puts box 3 at (272, 320)
        Frame(list, 30);
        EXPECT_TRUE(list.IsDone()) << c.how;
        EXPECT_EQ(list.m_focus, c.chosen) << c.how;
    }
}

TEST_F(SampleWindowsTest, DialogIsAnsweredYesByClickAndNoByKey) {
    struct Case {
        const char* how;
        std::function<void(Objects::Dialog&)> answer;
        std::int32_t result;
    };
    const std::vector<Case> cases{
        {"click on yes", [&](Objects::Dialog& d) { Click(d, 392, 340); }, Objects::Dialog::kYes},
        {"Escape", [&](Objects::Dialog& d) { Press(d, kEscape); }, Objects::Dialog::kNo},
    };
    for (const Case& c : cases) {
        Objects::Dialog dialog;
        dialog.Show("Title", m_settings.m_dialogueSetting.messages.title);
        // The dialog has no keys of its own: the screen behind it answers no on Escape.
        KeyTap escape([&](int key) {
            // dynamic_cast yields null when the part is missing or not a button, and then the key
            // does nothing.
            auto* no = dynamic_cast<Controls::Button*>(dialog.m_layout.FindPart("adv_no"));
            if (key == kEscape && no) no->Click();
        });
        const Listening listening(m_input, &dialog, &escape);
        Frame(dialog, 2);  // buttons take the layout's opacity on the frame after their first
        ASSERT_NE(dialog.m_overlay, nullptr);
        EXPECT_FALSE(dialog.m_message.GetLetters().empty());
        EXPECT_EQ(Pixel(580, 354), 0xFF2E5A88u) << "the no button from the sample's sheet";

        c.answer(dialog);
        Frame(dialog, 15);  // the button's enlarge animation, then the answer
        EXPECT_EQ(dialog.m_result, c.result) << c.how;
    }
}

// A notice only informs: the no button is gone, the yes button stands alone in the middle of
// the box, and a click on it answers.
TEST_F(SampleWindowsTest, NoticeOffersOneButtonInTheMiddleThatAClickAnswers) {
    Objects::Dialog notice;
    notice.ShowNotice("SaveBusy", m_settings.m_dialogueSetting.messages.saveBusy);
    const Listening listening(m_input, &notice);
    Frame(notice, 2);
    // The buttons' row of the box (272 to 752), clear of the labels: their faces and edges.
    const std::vector<std::uint32_t> frame = ReadFrame();
    int left = -1, right = -1;
    // Scans row 354 across the box, 272 to 752, for the three colours of a button's face and
    // edges, keeping the first and last such column.
    for (int x = 272; x < 752; ++x) {
        const std::uint32_t pixel = At(frame, x, 354);
        if (pixel == 0xFF2E5A88u || pixel == 0xFF3F7BB8u || pixel == 0xFF9FC4E8u) {
            if (left < 0) left = x;
            right = x;
        }
    }
    EXPECT_EQ(right - left + 1, 120) << "one button, from " << left << " to " << right;
    // left + right + 1 equals twice the centre of the span: a 120-wide button centred on 512 runs
    // from 452 to 571, and 452 + 571 + 1 = 1024.
    EXPECT_EQ(left + right + 1, 2 * 512) << "in the middle of the box";

    // In a question yes stands at 392; the notice has nothing there, so the result is still kOpen,
    // and only the click in the middle answers kYes.
    Click(notice, 392, 340);  // where yes stands in a question
    Frame(notice, 15);
    EXPECT_EQ(notice.m_result, Objects::Dialog::kOpen);
    Click(notice, 512, 340);
    Frame(notice, 15);
    EXPECT_EQ(notice.m_result, Objects::Dialog::kYes);
}

// Every text the sample's dialog shows in the play, drawn as the player sees it, stays inside
// the box's inner gold line and above the buttons.
TEST_F(SampleWindowsTest, DialogTextsStayInsideTheFrame) {
    using Messages = Setting::DialogueSetting::Messages;
    struct Case {
        const char* name;
        const std::string Messages::*text;
        bool notice;
    };
    // Two names appear twice with different texts: the notice takes its name and its text
    // separately, so each empty-slot message is drawn under the name of its plain counterpart.
    const Case cases[] = {
        {"End", &Messages::end, false},
        {"Title", &Messages::title, false},
        {"Load", &Messages::load, false},
        {"ConfigSave", &Messages::configSave, false},
        {"ConfigReset", &Messages::configReset, false},
        {"OverWrite", &Messages::overWrite, false},
        {"SaveFailed", &Messages::saveFailed, true},
        {"LoadFailed", &Messages::loadFailed, true},
        {"SaveBusy", &Messages::saveBusy, true},
        {"LoadBusy", &Messages::loadBusy, true},
        {"SaveFailedNoSaveData", &Messages::saveFailedNoSaveData, true},
        {"SaveFailed", &Messages::saveFailedEmptySlot, true},
        {"SaveBusy", &Messages::saveBusyEmptySlot, true},
        {"ConfigSaveFailed", &Messages::configSaveFailed, true},
    };
    constexpr int kInnerLine = 8;  // the sample's dialog picture draws it 8 pixels in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = m_settings.m_dialogueSetting.messages.*c.text;
        ASSERT_FALSE(text.empty());
        // Written in the settings as backslash and n, shown as a line break.
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n"))
            text.replace(at, 2, "<br>");
        Objects::Dialog dialog;
        if (c.notice)
            dialog.ShowNotice(c.name, text);
        else
            dialog.Show(c.name, text);
        Frame(dialog, 2);
        Objects::Object* box = dialog.m_layout.FindPart("dialog_box");
        const Objects::Object* yes = dialog.m_layout.FindPart("adv_yes");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(yes, nullptr);

        // The text's ink: what the whole dialog draws beyond its sheet and box.
        const std::vector<std::uint32_t> whole = ReadFrame();
        BeginFrame();
        dialog.m_overlay->Draw(nullptr);
        dialog.m_layout.Draw();
        EndFrame();
        const std::vector<std::uint32_t> bare = ReadFrame();
        int left = m_width, top = m_height, right = -1, bottom = -1;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(whole, x, y) != At(bare, x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "the text is drawn";
        const int boxLeft = static_cast<int>(box->m_x), boxTop = static_cast<int>(box->m_y);
        EXPECT_GT(left, boxLeft + kInnerLine);
        EXPECT_GT(top, boxTop + kInnerLine);
        EXPECT_LT(right, boxLeft + box->GetWidth() - 1 - kInnerLine);
        EXPECT_LT(bottom, static_cast<int>(yes->m_y)) << "above the buttons";
    }
}

TEST_F(SampleWindowsTest, PlaceCaptionFadesInHoldsAndFadesOut) {
    Platform::ManualClock clock(1000);
    Objects::Place place;
    place.Initialize();
    place.Show(Sjis("川辺の町"));
    ASSERT_NE(place.m_plate, nullptr);
    struct Step {
        std::uint32_t waitMs;
        int frames;
        std::int32_t state;
        std::uint32_t plate;  // a pixel of the plate, clear of the name
    };
    // The clock moves before each step's frames: 51 frames finish the fade-in; 3000 ms later one
    // frame still holds; 1 ms more starts the fade-out; 51 frames later the caption is idle and
    // the plate's pixel is back to the background colour.
    const std::vector<Step> steps{
        {0, 51, Objects::Place::kHolding, 0xFF203048},
        {3000, 1, Objects::Place::kHolding, 0xFF203048},
        {1, 1, Objects::Place::kFadingOut, 0xFF203048},
        {0, 51, Objects::Place::kIdle, kBackground},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        clock.Advance(steps[i].waitMs);
        Frame(place, steps[i].frames);
        EXPECT_EQ(place.m_state, steps[i].state) << i;
        EXPECT_EQ(Pixel(300, 30), steps[i].plate) << i;
    }
    place.Finalize();
}

TEST_F(SampleWindowsTest, OptionLevelAndGroupChangeByClicks) {
    Objects::LayoutObject layout;
    Objects::LayoutLoader().Load("Config", layout);
    layout.m_opacity = 255;
    Controls::VolumeSlider bgm;
    bgm.Bind(layout, {"config_BGM_1", "config_BGM_2", "config_BGM_3", "config_BGM_4",
                      "config_BGM_5", "config_BGM_6", "config_BGM_7"});
    Controls::MultiSelect speed;
    speed.Bind(layout, {"config_message_all", "config_message_fast", "config_message_normal",
                        "config_message_slow"});
    ASSERT_EQ(speed.m_options.size(), 4u);
    ControlsTest::EventLog bgmEvents, speedEvents;
    bgmEvents.Bind(bgm, {Controls::EventValueChanged});
    speedEvents.Bind(speed, {Controls::EventValueChanged});
    // Set before listening, and the first case expects one BGM event and no speed event, so
    // neither SetLevel nor Select raised EventValueChanged.
    bgm.SetLevel(2);
    speed.Select(2);
    const Listening listening(m_input, &layout);
    Frame(layout);

    struct Case {
        const char* what;
        int x, y;
        int level, selected;
        std::size_t bgmEvents, speedEvents;
    };
    // The steps are 40 pixels apart, step 1 at x 632 and step 5 at 792, setting levels 0 and 4;
    // clicking message all a second time raises no second event.
    const std::vector<Case> cases{
        {"BGM step 5", 792, 160, 4, 2, 1, 0},
        {"message all", 295, 141, 4, 0, 1, 1},
        {"message all again", 295, 141, 4, 0, 1, 1},
        {"BGM step 1", 632, 160, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        Click(layout, c.x, c.y);
        EXPECT_EQ(bgm.m_level, c.level) << c.what;
        EXPECT_EQ(speed.GetSelected(), c.selected) << c.what;
        EXPECT_EQ(bgmEvents.m_events.size(), c.bgmEvents) << c.what;
        EXPECT_EQ(speedEvents.m_events.size(), c.speedEvents) << c.what;
    }
    // Held steps and options show their pressed cell, the others their normal one.
    const auto frame = ReadFrame();
    // After the last case the level is 0: step 1 at x 632 shows its pressed cell and step 2 at 672
    // its normal one.
    EXPECT_EQ(At(frame, 632, 160), 0xFFFFD070u);
    EXPECT_EQ(At(frame, 672, 160), 0xFF404850u);
    EXPECT_NE(At(frame, 279, 134), At(frame, 328, 136)) << "held and free options look alike";
    bgm.Finalize();
    speed.Finalize();
    layout.Finalize();
}

TEST_F(SampleWindowsTest, TipsBoxShowsASampleWord) {
    Objects::TipsBox box;
    box.Initialize();
    box.Show(Sjis("辞書_行灯"));
    Frame(box);
    EXPECT_EQ(box.m_state, Objects::TipsBox::Shown);
    EXPECT_EQ(box.m_title.m_text, Sjis("行灯"));
    // rfind starting at position 0 can only match at the start, so this checks that the body
    // begins with that text.
    EXPECT_EQ(box.m_body.m_text.rfind(Sjis("紙を張った"), 0), 0u);
    // Showing a word sets its variable to 1 among the game's integer variables.
    EXPECT_EQ(m_variables.intVariables.Find(Sjis("辞書_行灯")), 1) << "marked as met";
    EXPECT_NE(Pixel(770, 260), kBackground) << "the card of Tips_Box";

    box.Close();
    Frame(box);
    EXPECT_EQ(box.m_state, Objects::TipsBox::Hidden);
    EXPECT_EQ(Pixel(770, 260), kBackground);
}

TEST_F(SampleWindowsTest, WordRowShowsItsWordOnceMetAndReportsAClick) {
    struct Case {
        const char* variable;
        int value;
        const char* word;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"辞書_行灯", 1, "行灯", "行灯"},
        {"辞書_月見台", 0, "月見台", "？？？？？？？？？？"},
    };
    for (const Case& c : cases) {
        Controls::WordItem row;
        row.Initialize();
        row.m_x = 300;
        row.m_y = 200;
        row.m_selected = 1;
        row.m_wordName = Sjis(c.variable);
        // The variable is set before SetWord, which then shows the word for 1 and the row of
        // question marks for 0.
        m_variables.SetInt(row.m_wordName, c.value);
        row.SetWord(Sjis(c.word));
        EXPECT_EQ(row.m_text.m_text, Sjis(c.shown)) << c.word;
        ASSERT_NE(row.m_newMark, nullptr);

        ControlsTest::EventLog clicks;
        clicks.Bind(row, {Controls::EventClick});
        const Listening listening(m_input, &row);
        Click(row, 320, 209);  // the upper half of the word, which starts at (312, 206)
        EXPECT_EQ(clicks.m_events.size(), 1u) << c.word;
        EXPECT_GT(DrawingTest::Red(Pixel(650, 228)), 0xF0u) << "the selected row's highlight";
        row.Finalize();
    }
}

TEST_F(SampleWindowsTest, NameFieldTakesTypedAndComposedJapaneseUpToFiveCharacters) {
    Controls::TextEdit field;
    field.m_x = 352;
    field.m_y = 268;
    field.Initialize();
    ASSERT_NE(field.m_background, nullptr);
    // What Initialize registers with the application's main frame, which a test has not.
    const std::uint32_t messages[] = {Controls::TextEdit::kMessageChar,
                                      Controls::TextEdit::kMessageComposition,
                                      Controls::TextEdit::kMessageEndComposition};
    for (std::uint32_t message : messages) m_frame.AddMessageListener(message, &field);
    Platform::StartTextInput(*m_window);

    struct Step {
        const char* what;
        std::function<void()> input;
        const char* value;
        int composing;
    };
    Platform::Window& window = *m_window;
    // A typed slash is stored as ・; a composition leaves the text alone and only sets m_composing,
    // and the committed text is appended. A sixth character is refused because a, ・, 灯, 名 and 前
    // already make five; Backspace removes one, Enter and Escape change nothing, and y then fits
    // again.
    const std::vector<Step> steps{
        {"typed",
         [&] {
             for (const char* key : {"a", "/"}) Platform::InjectTextInput(window, key);
         },
         "a・", 0},
        {"typed Japanese", [&] { Platform::InjectTextInput(window, "灯"); }, "a・灯", 0},
        {"composing", [&] { Platform::InjectTextEditing(window, "なまえ", 0, 3); }, "a・灯", 1},
        {"committed", [&] { Platform::InjectTextInput(window, "名前"); }, "a・灯名前", 0},
        {"a sixth", [&] { Platform::InjectTextInput(window, "x"); }, "a・灯名前", 0},
        {"corrected", [&] { Tap(kBackspace); }, "a・灯名", 0},
        {"Enter and Escape",
         [&] {
             Tap(kEnter);
             Tap(kEscape);
         },
         "a・灯名", 0},
        {"retyped", [&] { Platform::InjectTextInput(window, "y"); }, "a・灯名y", 0},
    };
    for (const Step& step : steps) {
        step.input();
        Frame(field);
        EXPECT_EQ(field.m_text.m_text, Sjis(step.value)) << step.what;
        EXPECT_EQ(field.m_composing, step.composing) << step.what;
    }
    EXPECT_EQ(Pixel(652, 290), 0xFFF4F0E6u) << "the field's background";

    // The listeners registered by hand above are removed before Finalize.
    for (std::uint32_t message : messages) m_frame.RemoveMessageListener(message, &field);
    field.Finalize();
    field.m_text.Clear();
}

}  // namespace
