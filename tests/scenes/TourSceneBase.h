// What the tour screens of the sample-game tests share: their layout with
// the system buttons, a caption that names the keys, the yes/no question answered from the
// keyboard as well as with the mouse (Y or Enter for yes, N or Escape for no), and Escape for
// the quit question. A key acts only while the frame's input is still available, so that
// nothing happens twice in a frame or while a scene change fades.
#pragma once

#include <memory>
#include <string>

#include "controls/Control.h"
#include "scenes/Scene.h"

namespace Objects {
class Text;
}

namespace Scenes {

class TourSceneBase : public Scene {
public:
    static constexpr int kKeyEscape = 0x01;
    static constexpr int kKeyBackspace = 0x0E;
    static constexpr int kKeyY = 0x15;
    static constexpr int kKeyP = 0x19;
    static constexpr int kKeyEnter = 0x1C;
    static constexpr int kKeyN = 0x31;
    static constexpr int kKeySpace = 0x39;
    static constexpr int kKeyPadEnter = 0x9C;

    // The layout file's name and the caption, UTF-8.
    TourSceneBase(std::string layoutName, std::string caption);

    void Initialize() override;
    void OnKeyDown(int key) override;

protected:
    // A key that neither the open question nor the quit question took; true when it acted.
    virtual bool OnTourKey(int key) = 0;
    // The line under the caption, UTF-8.
    void SetStatus(const std::string& text);
    // Gives a layout button a click handler; a missing button is skipped.
    void BindButton(const char* name, std::unique_ptr<Controls::Handler> handler);

private:
    // The open question's answers, Escape's quit question, then the scene's own keys.
    bool HandleKey(int key);
    // Clicks the answer of the open question as the mouse would; false without a question.
    bool AnswerDialog(bool yes);
    Objects::Text* AddText(const std::string& text, float y);

    std::string m_layoutName;
    std::string m_caption;
    Objects::Text* m_status = nullptr;  // in the UI layer
};

}  // namespace Scenes
