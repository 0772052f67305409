/*
 * Tests the platform input layer: the mapping from scancodes to key codes, and an InputDevice
 * bound to a Window that is fed key, button, pointer, focus and wheel events through the Inject
 * calls. The device is read by snapshots, ReadKeyboard and ReadButtons, whose bytes hold 0x80 for
 * down plus a let-go flag when a press and its release both fall between two snapshots. The
 * fixture also records what the window's own handler receives, so a test can check that the same
 * injected input reaches both listeners. Wheel notches count only while the window has focus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/window.h"

namespace {

// Each pair is a scancode and the code the device reports for it; 0, -1 and 100000 fall outside
// the mapped set and must all come out as 0.
TEST(KeyCodes, ScancodesMapToDirectInputCodes) {
    // Scancodes are USB HID usage ids: 41 Escape, 40 Return, 88 keypad Enter, 82 81 80 79
    // the arrows, 67 F10, 4 A, 44 space, 224 and 228 the controls, 137 yen.
    const std::pair<int, int> cases[] = {
        {41, 0x01},  {40, 0x1C}, {88, 0x9C}, {82, 0xC8},  {81, 0xD0},  {80, 0xCB},
        {79, 0xCD},  {67, 0x44}, {4, 0x1E},  {44, 0x39},  {224, 0x1D}, {228, 0x9D},
        {137, 0x7D}, {0, 0},     {-1, 0},    {100000, 0},
    };
    // The scancode is streamed into the failure message so a mismatch names its case.
    for (const auto& [scancode, code] : cases)
        EXPECT_EQ(Platform::KeyCodeFromScancode(scancode), code) << scancode;
}

class InputDeviceTest : public testing::Test {
protected:
    // The device is built from a reference to the window, so the window is created, checked and
    // given its handler first; because m_window is declared before m_device, the device is also
    // destroyed before the window.
    void SetUp() override {
        m_window = Platform::Window::Create("input", 64, 32);
        ASSERT_TRUE(m_window);
        m_window->SetEventHandler(
            [this](const Platform::WindowEvent& e) { m_events.push_back(e); });
        m_device = std::make_unique<Platform::InputDevice>(*m_window);
    }
    void TearDown() override { Platform::PumpEvents(0); }  // leave no queued input behind

    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::InputDevice> m_device;
    std::vector<Platform::WindowEvent> m_events;
};

TEST_F(InputDeviceTest, KeysReadAsDownUntilLetGoInTheSnapshot) {
    std::uint8_t keys[256];
    // Each code is pressed, read, released and read again: the snapshot after the press reads 0x80
    // and the one after the release reads 0, with no pump needed in between.
    for (const int code : {0x01, 0x1C, 0x9C, 0xC8, 0xD0, 0xCB, 0xCD, 0x44, 0x7D}) {
        Platform::InjectKey(*m_window, code, true);
        m_device->ReadKeyboard(keys);
        EXPECT_EQ(keys[code], 0x80) << code;
        Platform::InjectKey(*m_window, code, false);
        m_device->ReadKeyboard(keys);
        EXPECT_EQ(keys[code], 0) << code;
    }
    // The window's own handler hears key presses by the same codes.
    Platform::InjectKey(*m_window, 0x44, true);
    // The handler's list is checked only after PumpEvents(0), which hands the queued key event to
    // the window.
    Platform::PumpEvents(0);
    ASSERT_FALSE(m_events.empty());
    EXPECT_EQ(m_events.back().kind, Platform::WindowEventKind::KeyDown);
    EXPECT_EQ(m_events.back().key, 0x44);
}

// A tap shorter than a frame, with the focus: pressed and let go between two snapshots, it
// shows down and let go in one snapshot and up in the next.
TEST_F(InputDeviceTest, APressLetGoBeforeItIsReadShowsInOneSnapshot) {
    // Both flags in one byte: the value a key or button reads when it went down and came back up
    // before a single snapshot.
    constexpr std::uint8_t kTapped = Platform::InputDevice::kDown | Platform::InputDevice::kLetGo;
    std::uint8_t keys[256];
    std::uint8_t buttons[3];
    Platform::InjectFocus(*m_window, true);
    Platform::InjectKey(*m_window, 0x1C, true);
    Platform::InjectKey(*m_window, 0x1C, false);
    Platform::InjectButton(*m_window, 0, true);
    Platform::InjectButton(*m_window, 0, false);
    // Both transitions land before the first read, so that snapshot shows kTapped; the next read
    // sees no new events and reports 0.
    m_device->ReadKeyboard(keys);
    m_device->ReadButtons(buttons);
    EXPECT_EQ(keys[0x1C], kTapped);
    EXPECT_EQ(buttons[0], kTapped);
    m_device->ReadKeyboard(keys);
    m_device->ReadButtons(buttons);
    EXPECT_EQ(keys[0x1C], 0);
    EXPECT_EQ(buttons[0], 0);
    // Pressed again before the snapshot after its release: down, as it is.
    Platform::InjectButton(*m_window, 0, true);
    Platform::InjectButton(*m_window, 0, false);
    // After press, release and press, the first read is left unchecked; the second shows plain
    // 0x80 because the button is finally down and no new release has arrived.
    Platform::InjectButton(*m_window, 0, true);
    m_device->ReadButtons(buttons);
    m_device->ReadButtons(buttons);
    EXPECT_EQ(buttons[0], 0x80);
    Platform::InjectButton(*m_window, 0, false);
    m_device->ReadButtons(buttons);
    EXPECT_EQ(buttons[0], 0);
}

TEST_F(InputDeviceTest, ButtonsPointerAndWarp) {
    std::uint8_t buttons[3];
    // Pressing button index 1 sets only buttons[1]; buttons[0] stays 0.
    Platform::InjectButton(*m_window, 1, true);
    m_device->ReadButtons(buttons);
    EXPECT_EQ(buttons[0], 0);
    EXPECT_EQ(buttons[1], 0x80);
    Platform::InjectButton(*m_window, 1, false);
    m_device->ReadButtons(buttons);
    EXPECT_EQ(buttons[1], 0);

    int x = 0, y = 0;
    Platform::InjectPointer(*m_window, 10, 20);
    m_device->GetPointer(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // WarpPointer changes what GetPointer reports at once, from (10, 20) to (30, 5).
    m_device->WarpPointer(30, 5);
    m_device->GetPointer(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 5);

    // Another window's pointer is not this one's.
    auto other = Platform::Window::Create("other", 16, 16);
    ASSERT_TRUE(other);
    // Pointer motion on another window must leave this device's x at the warped 30.
    Platform::InjectPointer(*other, 1, 1);
    m_device->GetPointer(x, y);
    EXPECT_EQ(x, 30);
}

TEST_F(InputDeviceTest, TheWheelCountsOnlyWithTheFocus) {
    // Without focus a 3-notch wheel turn is thrown away, so the take returns 0.
    Platform::InjectFocus(*m_window, false);
    EXPECT_FALSE(m_device->IsFocused());
    Platform::InjectWheel(*m_window, 3);
    EXPECT_EQ(m_device->TakeWheelDelta(), 0);

    Platform::InjectFocus(*m_window, true);
    EXPECT_TRUE(m_device->IsFocused());
    Platform::InjectWheel(*m_window, 2);
    Platform::InjectWheel(*m_window, -1);
    // Notches add up, 2 + (-1) = 1, and are reported at 120 units per notch; each take empties the
    // total, so the next one returns 0.
    EXPECT_EQ(m_device->TakeWheelDelta(), 120);
    EXPECT_EQ(m_device->TakeWheelDelta(), 0);

    Platform::InjectWheel(*m_window, -1);
    Platform::InjectFocus(*m_window, false);
    Platform::InjectFocus(*m_window, true);
    // A notch stored before the focus goes is cleared by the loss and does not come back when the
    // focus returns.
    EXPECT_EQ(m_device->TakeWheelDelta(), 0) << "lost with the focus";
}

}  // namespace
