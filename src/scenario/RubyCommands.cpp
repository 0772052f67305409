/*
 * "ruby" adds a Ruby to the window's message, starting at the current letter count, and marks the
 * run open. The letter command then collects the base letters on that Ruby. "/ruby", or the next
 * "ruby", calls LayOut: it writes the base letters at the pen, measures their width from how far
 * the pen moved, builds the reading text and places it. The Ruby's m_shown flag keeps a run from
 * being laid out twice.
 */
#include "scenario/RubyCommands.h"

#include <memory>

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "ruby";
constexpr const char* kEndKeyword = "/ruby";
const CommandRegistration<RubyCommand> kRegistration(kKeyword);
const CommandRegistration<RubyEndCommand> kEndRegistration(kEndKeyword);

// The reading's letter size; the message's own size is not used.
constexpr int kReadingSize = 12;
// The reading's letters fill its em box, which ends at the pen line of its run: the run's
// letters start on that line (the font's ascent ends at the top of its ideographs), so a
// reading any lower stands on their tops.
constexpr int kReadingRise = kReadingSize;

}  // namespace

int RubyCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    const std::string reading = element->GetAttribute("value");
    if (reading.empty()) return kPlaying;
    Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword);
    if (!box) return kPlaying;
    Objects::DecorativeText& message = box->m_message;
    // A run that is still open is closed and laid out before the new reading starts.
    if (message.m_rubyOpen != 0) RubyEndCommand::LayOut(*box);

    auto ruby = std::make_unique<Objects::Ruby>();
    ruby->SetReading(reading);
    // The run starts at the index its first base letter will get, because the base letters are
    // added only in LayOut.
    ruby->m_start = static_cast<std::int32_t>(message.GetLetters().size());
    message.AddRuby(std::move(ruby));
    message.m_rubyOpen = 1;
    return kPlaying;
}

int RubyEndCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEndKeyword);
    if (!play || !element) return kPlaying;
    if (Objects::TextBox* box = CurrentTextBoxOrLog(*play, kEndKeyword)) LayOut(*box);
    return kPlaying;
}

void RubyEndCommand::LayOut(Objects::TextBox& box) {
    Objects::DecorativeText& message = box.m_message;
    // This is the pen position before the base letters are written; the run's width is how far
    // they move the pen.
    const int x0 = message.m_penX;
    const int y0 = message.m_penY;
    // The flag is cleared before the early return, so closing a run with no ruby waiting still
    // leaves no run open.
    message.m_rubyOpen = 0;
    Objects::Ruby* ruby = message.GetLastRuby();
    // A second "/ruby" would lay the reading out twice.
    if (!ruby || ruby->m_shown != 0) return;

    const std::uint32_t color = CurrentLetterColor(box);
    for (const std::string& letter : ruby->m_baseLetters) {
        AddMessageLetter(box, letter, color);
        // Each base letter is attached at its own index, which is the last one just added.
        box.AddTipLinkAt(static_cast<int>(message.GetLetters().size()) - 1);
    }
    ruby->m_baseLetters.clear();
    const int width = message.m_penX - x0;

    std::string face;
    int size = 0;
    // A font key that cannot be read is used whole as the face; the size it held is dropped, and
    // the reading is always size 12.
    if (!Objects::ReadFontKey(message.m_fontKey, face, size)) face = message.m_fontKey;
    ruby->m_readingFont = Objects::MakeFontKey(face, kReadingSize);
    Objects::Text& reading = ruby->m_readingText;
    for (const std::string& letter : ruby->m_readingLetters)
        reading.AddStyledLetter(letter, ruby->m_readingFont, color, message.m_withShadow,
                                message.m_withOutline, color, message.m_shadowColor,
                                message.m_outlineColor);

    const int x = Objects::TruncateToInt(message.m_x);
    const int y = Objects::TruncateToInt(message.m_y);
    if (message.m_vertical == 1) {
        reading.m_x = static_cast<float>(x + x0 + 2 * (message.GetWidth() / 3));
        reading.m_y = static_cast<float>(y + y0 - (width - reading.m_penY) / 6);
    } else {
        // Centred over the run: a run 48 wide and a reading whose pen moved 24 give an offset of
        // (48-24)/2 = 12 from the run's start, raised 12 above the pen line.
        reading.m_x = static_cast<float>(x + x0 + (width - reading.m_penX) / 2);
        reading.m_y = static_cast<float>(y + y0 - kReadingRise);
    }
    ruby->m_shown = 1;
}

}  // namespace Scenario
