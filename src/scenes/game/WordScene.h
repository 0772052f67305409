// The glossary: the words the story has introduced, one kana group at a time (a button per
// group; buttons of empty groups are hidden and the rest close up), in a list of word rows
// that scrolls by buttons, wheel and bar, with the chosen word's title and explanation beside
// it. A word shows once its unlock variable is 1 or more, with a new mark until it is first
// opened here. Opened by the message window's glossary button and from the extras menu;
// Back returns there. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/WordItem.h"
#include "objects/Text.h"
#include "scenes/Scene.h"

namespace Controls {
class Scrollbar;
}

namespace Scenes {

class WordScene : public Scene {
public:
    static constexpr const char* kClassName = "WordScene";
    static constexpr const char* kLayout = "Word";

    struct Entry {
        int kanatype = 0;
        std::string shownWord;
        std::string kana;
        std::string word;
        std::string explanation;
        std::string variableName;
        std::string secondExplanation;
    };

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;
    // Towards the user one word down, away one word up.
    void OnWheel(int delta) override;

    // The words of a group (0-based), the list at its top, nothing selected.
    void LoadWords(int group);
    // Shows the words from `first` in the rows; rows without a word are hidden.
    void ScrollTo(int first);
    // Only the selected word's row, while shown, is marked selected.
    void UpdateSelection();

    void OnKanaButton(Controls::Control* sender);
    void OnWordButton(Controls::Control* sender);
    void OnScrollbarChanged(Controls::Control* sender);
    void OnScrollUp(Controls::Control* sender);
    void OnScrollDown(Controls::Control* sender);

    int m_first = 0;
    int m_selected = -1;
    std::vector<std::unique_ptr<Controls::WordItem>> m_rows;
    std::vector<Entry> m_words;
    Objects::Text m_title;
    Objects::Text m_explanation;

private:
    void CreateKanaButtons();
    Controls::Scrollbar* FindScrollbar() const;
    // The last first word that still fills every row; 0 when all words fit.
    int GetLastFirst() const;
    // Moves the list to `first` with the bar, keeping the selection.
    void MoveTo(int first);
    int GroupCount() const;
};

}  // namespace Scenes
