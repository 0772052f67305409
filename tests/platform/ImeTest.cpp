/*
 * Checks how text-input events injected into a window become the character and composition
 * messages that the event handler receives, and what the composition, attribute and result strings
 * hold at each step. SetUp turns text input on and records every message event; TearDown turns it
 * off. Take pumps pending events and hands over the recorded messages, leaving the list empty, so
 * each expectation sees only what followed the previous Take.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ime.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

struct Message {
    unsigned id;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Message&) const = default;
};

class ImeTest : public testing::Test {
protected:
    void SetUp() override {
        m_window = Platform::Window::Create("ime", 64, 64);
        ASSERT_NE(m_window, nullptr);
        m_window->SetEventHandler([this](const Platform::WindowEvent& event) {
            if (event.kind == Platform::WindowEventKind::Message)
                m_messages.push_back({event.message, event.wParam, event.lParam});
        });
        Platform::StartTextInput(*m_window);
    }
    void TearDown() override { Platform::StopTextInput(*m_window); }

    // std::exchange swaps in an empty vector, so messages never carry over from one Take into the
    // next.
    std::vector<Message> Take() {
        Platform::PumpEvents(0);
        return std::exchange(m_messages, {});
    }

    std::unique_ptr<Platform::Window> m_window;
    std::vector<Message> m_messages;
};

TEST_F(ImeTest, TypedLettersArriveAsCharacters) {
    Platform::InjectTextInput(*m_window, "a/");
    EXPECT_EQ(Take(), (std::vector<Message>{{Platform::kMessageChar, 'a', 0},
                                            {Platform::kMessageChar, '/', 0}}));
}

TEST_F(ImeTest, ACompositionIsShownWithItsClauseAndCommittedAsTheResult) {
    // "あいう" being converted, with "いう" the clause under conversion.
    Platform::InjectTextEditing(*m_window, "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 1, 2);
    const unsigned changed = Platform::kCompositionString | Platform::kCompositionAttributes;
    EXPECT_EQ(Take(), (std::vector<Message>{{Platform::kMessageComposition, 0, changed}}));
    EXPECT_EQ(Platform::GetCompositionString(), "\x82\xa0\x82\xa2\x82\xa4");
    // One attribute per byte of the six-byte composition string: the first character's two bytes
    // get 0 and the four bytes of the clause, which starts at character 1 and is 2 long, get 1.
    EXPECT_EQ(Platform::GetCompositionAttributes(), std::string("\0\0\1\1\1\1", 6));

    // Committed as "亜": the last composition carries the result, then the end.
    Platform::InjectTextInput(*m_window, "\xe4\xba\x9c");
    EXPECT_EQ(Take(),
              (std::vector<Message>{{Platform::kMessageComposition, 0, Platform::kResultString},
                                    {Platform::kMessageEndComposition, 0, 0}}));
    EXPECT_EQ(Platform::GetResultString(), "\x88\x9f");
    EXPECT_EQ(Platform::GetCompositionString(), "");
}

TEST_F(ImeTest, EmptyingTheCompositionCancelsIt) {
    Platform::InjectTextEditing(*m_window, "\xe3\x81\x82", 1, 0);
    Take();
    Platform::InjectTextEditing(*m_window, "", 0, 0);
    const unsigned changed = Platform::kCompositionString | Platform::kCompositionAttributes;
    EXPECT_EQ(Take(), (std::vector<Message>{{Platform::kMessageComposition, 0, changed},
                                            {Platform::kMessageEndComposition, 0, 0}}));
    // A second empty edit, with no composition open, sends nothing at all.
    Platform::InjectTextEditing(*m_window, "", 0, 0);
    EXPECT_TRUE(Take().empty()) << "nothing to cancel";
}

TEST_F(ImeTest, BackspaceEnterAndEscapeArriveAsCharactersWhileTextInputIsOn) {
    const auto tap = [&](int key) {
        Platform::InjectKey(*m_window, key, true);
        Platform::InjectKey(*m_window, key, false);
    };
    for (int key : {0x0E, 0x1C, 0x9C, 0x01, 0x1E}) tap(key);  // ... Escape, then "a"
    const unsigned m = Platform::kMessageChar;
    // lParam holds a repeat count of 1 in the low word and the scan code in bits 16 to 23; the
    // keypad key 0x9C comes out as scan code 0x1C with bit 24, the extended flag, set. The letter
    // key 0x1E produces no message here.
    EXPECT_EQ(Take(), (std::vector<Message>{{m, 8, 0x000E0001},
                                            {m, 13, 0x001C0001},
                                            {m, 13, 0x011C0001},  // the keypad's, extended
                                            {m, 27, 0x00010001}}));

    Platform::InjectTextEditing(*m_window, "\xe3\x81\x82", 1, 0);
    Take();
    tap(0x0E);
    EXPECT_TRUE(Take().empty()) << "a composition is the input method's to edit";
    Platform::InjectTextEditing(*m_window, "", 0, 0);
    Take();

    Platform::StopTextInput(*m_window);
    tap(0x0E);
    EXPECT_TRUE(Take().empty()) << "no field takes typed text";
}

}  // namespace
