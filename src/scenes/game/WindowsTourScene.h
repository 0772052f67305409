// A screen for trying the small windows by hand, each made from the game's own data: keys 1
// to 7 show the choice list, the yes/no dialog, the place caption, the options' BGM level and
// message-speed group, the tips box, the glossary rows and the name field, one at a time.
// Arrows and Enter move and pick in the choice list, Enter and Escape answer the dialog, a
// click closes the tips box; while the name field is shown digits are typed into it and
// Escape leaves it. The last answer or value is written at the bottom.
//
// Registered as "WindowsTourScene"; the first tour screen opens it on W, Backspace returns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/MultiSelect.h"
#include "controls/VolumeSlider.h"
#include "objects/LayoutObject.h"
#include "objects/SelectObject.h"
#include "objects/Text.h"
#include "objects/TipsBox.h"
#include "scenes/Scene.h"

namespace Controls {
class TextEdit;
class WordItem;
}  // namespace Controls
namespace Objects {
class Place;
}

namespace Scenes {

class WindowsTourScene : public Scene {
public:
    enum Window { kNone = 0, kChoices, kDialog, kPlace, kOptions, kTips, kWords, kName };

    WindowsTourScene();
    ~WindowsTourScene() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnDialogResult(const std::string& id, int result) override;

    void OnKeyDown(int key) override;
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

private:
    void ShowWindow(int window);
    // The object that stands for the shown window, when there is one.
    Objects::Object* ShownObject();
    void HideName();
    // `text` in CP932.
    void SetStatus(const std::string& text);
    void OnOptionChanged(Controls::Control* sender);
    void OnWordClick(Controls::Control* sender);

    int m_shown = kNone;
    Objects::SelectObject m_choices;
    std::unique_ptr<Objects::Place> m_place;
    Objects::LayoutObject m_options;
    Controls::VolumeSlider m_bgm;
    Controls::MultiSelect m_speed;
    Objects::TipsBox m_tips;
    std::size_t m_nextTip = 0;
    std::vector<std::unique_ptr<Controls::WordItem>> m_words;
    std::unique_ptr<Controls::TextEdit> m_name;
    Objects::Text m_help;
    Objects::Text m_status;
};

}  // namespace Scenes
