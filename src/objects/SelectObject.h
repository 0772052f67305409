// The list of choices at a branch: one box per choice, laid out by the layout of a style,
// fading in, moving a highlight with the keys or the pointer, picking with a click or Enter,
// then fading out and reporting done with the chosen index in `m_focus`.
//
// Choice indices and box positions are kept apart: a choice whose placeholder is missing
// gets no box, and moves between boxes go by position while the focus is a choice index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Controls {
class Button;
}

namespace Objects {

// One choice: its small layout (background, button, text anchor) and its text.
class SelectBoxParts : public Controls::Control {
public:
    explicit SelectBoxParts(int index) : m_index(index) {}
    ~SelectBoxParts() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // The first layout part whose name holds "adv_select", when it is a button.
    Controls::Button* GetSelectButton() const;
    void MoveBy(int dx, int dy);

    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    LayoutObject m_layout;
    std::string m_textString;
    Text m_text;
    int m_index;
    int m_enabled = 1;
};

class SelectObject : public Object, public Input::IKeyboardListener, public Input::IMouseListener {
public:
    enum State { FadingIn = 0, Waiting = 1, FadingOut = 2, Done = 4 };

    SelectObject();
    ~SelectObject() override;

    void Initialize() override { m_closeRequested = 0; }
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    void Show(const std::vector<std::string>& texts, int style, const std::vector<int>& enabled);
    bool IsDone() const { return m_state == Done; }
    void Close() { m_state = FadingOut; }
    // The choice buttons' event-5 handler: "adv_select<n>" picks choice n - 1.
    void OnSelected(Controls::Control* sender);
    // Loads the style's layout; false when it is not there.
    bool LoadLayout(int style);

    void OnKeyDown(int key) override;
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    int m_state = FadingIn;
    int m_focus = 0;  // the highlighted choice's index; -1 when no choice is enabled
    std::vector<std::unique_ptr<SelectBoxParts>> m_boxes;
    LayoutObject m_layout;
    int m_closeRequested = 0;

private:
    SelectBoxParts* FindBox(int choice) const;
    // Moves the focus to the box `step` positions away (wrapping), when that box is enabled.
    void MoveFocus(int step);
    void UpdateHighlight();

    // The last press came while the list was shown and waiting; its release may pick.
    bool m_pressTaken = false;
};

}  // namespace Objects
