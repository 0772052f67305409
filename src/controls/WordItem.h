// One row of the glossary's word list: the word (or ten full-width question marks while it is
// locked), a highlight while it is the selected row, a hover tint and a new-word mark, built
// from the layout "Word_Box". A release over the upper half of the word reports a click.
#pragma once

#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"

namespace Objects {
class BoardObject;
}

namespace Controls {

class WordItem : public Control {
public:
    WordItem();
    ~WordItem() override;

    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix*) override {}
    void Draw() override;

    // Shows the word when its unlock variable (the word name) is 1 or more.
    void SetWord(const std::string& word);
    std::string GetWordName() const { return m_wordName; }

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    int m_selected = 0;
    Objects::Text m_text;
    Objects::BoardObject* m_highlight = nullptr;  // "word_cursor", owned by the layout
    Objects::BoardObject* m_newMark = nullptr;    // "word_new", owned by the layout
    Objects::LayoutObject m_layout;
    std::string m_wordName;

private:
    // Only the upper half of the word's letters counts.
    bool InWordBox(const Input::Point& position);
};

}  // namespace Controls
