// The text of the message window: a text with its own font key, a stack of text colours that
// the colour tags push and pop, and rubies (readings set above runs of base letters) revealed
// with the text. The style of the letters it adds itself is the text's shadow and outline
// colours and switches. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>

#include "objects/Ruby.h"
#include "objects/Text.h"

namespace Objects {

class DecorativeText : public Text {
public:
    // The colour of letters while no colour was pushed: the stack never runs empty.
    static constexpr std::uint32_t kBaseColor = 0xFFFFFFFF;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    // The text's Clear; the rubies go too, the colours stay.
    void Clear() override;

    // Opens a ruby of `reading` over the letters added from now on.
    void BeginRuby(const std::string& reading);
    // Adds the open ruby's base letters and lays its reading out, centred 10 pixels above
    // them; nothing when no ruby is open.
    void EndRuby();
    // Appends a ruby made by the caller; its reading takes this text's direction.
    void AddRuby(std::unique_ptr<Ruby> ruby);
    Ruby* GetLastRuby() const { return m_rubies.empty() ? nullptr : m_rubies.back().get(); }
    const std::list<std::unique_ptr<Ruby>>& GetRubies() const { return m_rubies; }
    // Every letter and every shown reading at full opacity, and everything revealed.
    void ShowAll();

    void PushColor(std::uint32_t color) { m_colorStack.push_back(color); }
    // Pops the last pushed colour; the base colour stays.
    void PopColor();
    std::uint32_t GetColor() const { return m_colorStack.back(); }
    std::size_t GetColorCount() const { return m_colorStack.size(); }

    std::string m_fontKey;
    std::int32_t m_rubyOpen = 0;

protected:
    // In a text set whole, the tags "ruby value=..." and "/ruby" also open and close a ruby.
    void ShowToken(const std::string& token, const std::string& fontKey,
                   const LetterColors& colors) override;

private:
    std::deque<std::uint32_t> m_colorStack{kBaseColor};  // the first is the base colour
    std::list<std::unique_ptr<Ruby>> m_rubies;
};

}  // namespace Objects
