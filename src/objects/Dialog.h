// The modal yes/no box: a layout with the buttons "adv_yes" and "adv_no" over a dark sheet
// that covers the game area. A notice, a message that only informs, shows "adv_yes" alone. The
// holder updates and draws it on top of everything, forwards the mouse to it and, once the result
// is non-zero, takes identifier and result and deletes it. When the layout holds the accessory
// "info_circle_yes" or "info_circle_no", the chosen answer first plays that accessory's first part
// animation once and is published when that part ends. The answer is given once: later clicks are
// ignored. A layout without the buttons of its answers (a missing or damaged file), or whose
// buttons lie wholly off the game's screen, leaves the question to the holder, which asks it
// in a box of the system's own. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "input/IMouseListener.h"
#include "objects/BoardPtr.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Controls {
class Accessory;
class Control;
}  // namespace Controls

namespace Objects {

class Dialog : public Object, public Input::IMouseListener {
public:
    enum Result : std::int32_t { kOpen = 0, kNo = 1, kYes = 2 };
    static constexpr std::uint8_t kOverlayOpacity = 128;

    ~Dialog() override;

    void Finalize() override;
    void Update() override;
    void Draw() override;

    // Called right after construction: the overlay, the layout named by the settings, the
    // question, and the buttons' handlers.
    void Show(const std::string& identifier, const std::string& message);
    // Show for a message that only informs: "adv_no" is hidden and "adv_yes", the one answer,
    // stands centred where the two buttons stood.
    void ShowNotice(const std::string& identifier, const std::string& message);
    // The handler of both buttons, run when a button's enlarge animation has ended.
    void OnButton(Controls::Control* sender);
    // Gives the answer (kYes or kNo) as its button does once its enlarge animation has ended.
    void Choose(std::int32_t result);
    // Whether the layout holds a button the player can reach for every answer: "adv_yes", and
    // in a question "adv_no" too, each drawn with some of it on the game's screen.
    bool HasItsButtons() const;
    // Gives at once the answer whose button the player pressed, cutting the button's and the
    // confirmation's animations short; false when no button was pressed yet.
    bool Settle();

    // Each press goes to every part that listens, in part order.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    std::int32_t m_result = kOpen;
    std::int32_t m_pendingResult = kOpen;
    std::int32_t m_waiting = 0;
    // The answer of the button pressed first, from the press on (its animation still runs).
    std::int32_t m_pressed = kOpen;
    BoardPtr m_overlay;
    LayoutObject m_layout;
    Text m_message;
    std::string m_identifier;
    // Tells the player something rather than asks: a close of the window waits for its answer.
    bool m_notice = false;
    Controls::Accessory* m_waitedAccessory = nullptr;  // a part of the layout
    // Replaces the title screen by a fresh one; set by the holder when the dialog is opened
    // over the title screen, run after a "no".
    std::function<void()> m_returnToTitle;

private:
    void Open(const std::string& identifier, const std::string& message, bool notice);
    void LeaveYesAlone();
    void Answer(const char* accessoryName, std::int32_t result);
    void OnPress(Controls::Control* sender);
    // Publishes the answer that waited for the confirmation part.
    void EndWaiting();
    // Whether the confirmation part started by Answer has stopped.
    bool ConfirmationEnded() const;
    void ArmButton(const char* name);
};

}  // namespace Objects
