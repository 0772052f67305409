// The glossary pop-up of the play scene: a click on a glossary word in the message window
// shows its word and explanation over the box layout, marks the tip as seen and plays a
// sound; a later click closes it. Opening and closing each take one frame. The play scene
// drives it; its listener operations do nothing.
#pragma once

#include <string>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Objects {

class TipsBox : public Object, public Input::IKeyboardListener, public Input::IMouseListener {
public:
    enum State { Hidden = 0, Opening = 1, Shown = 2, Closing = 3 };

    TipsBox();
    ~TipsBox() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix*) override {}
    void Draw() override;

    // Opens on the tip of that variable name; an unknown name is logged and changes nothing.
    void Show(const std::string& tipName);
    void Close();
    void SetTitle(const std::string& text);
    void SetBody(const std::string& text);

    int m_state = Hidden;
    Text m_title;
    Text m_body;
    LayoutObject m_layout;
};

}  // namespace Objects
