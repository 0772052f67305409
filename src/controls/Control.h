// Base of every user-interface widget: an object that is also a mouse and keyboard listener,
// with a hit box, a hover flag and a table of handlers keyed by event id.
//
// Controls never register with the input manager: their holder forwards mouse events, and
// every object manager hands a left press to the topmost control under the pointer. A handler
// may delete the sender it is called for; firing stops at once and tells the caller, which
// must then not touch the control again. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Object.h"
#include "utility/Delegate.h"

namespace Controls {

class Control;

using Handler = Utility::DelegateBase<Control>;

// Event ids; the numbers are the interface (4 is unused).
enum Event : int {
    EventClick = 1,
    EventEnter = 2,
    EventLeave = 3,
    EventModeClick = 5,
    EventValueChanged = 6,
};

class Control : public Objects::Object,
                public Input::IMouseListener,
                public Input::IKeyboardListener {
public:
    Control();
    ~Control() override;

    void Initialize() override = 0;
    void Finalize() override = 0;
    void Draw() override = 0;

    // Whether the point (game coordinates) is in the box at the truncated position plus offset;
    // the right and bottom edges are outside.
    virtual bool HitTest(int x, int y);
    // Appends after the handlers already registered for the id; the control owns the handler.
    virtual void AddHandler(int eventId, std::unique_ptr<Handler> handler);

    // Keeps the hover flag.
    void OnMouseMove(const Input::Point& position) override;

    std::int32_t m_width = 0;  // hit box
    std::int32_t m_height = 0;
    std::int32_t m_hover = 0;

protected:
    // Invokes every handler of the id in registration order with this control as the sender.
    // Returns false when a handler deleted the control: the caller must return at once.
    bool FireEvent(int eventId);

private:
    // Shared so that a walk keeps the delegate it is running alive even if the control goes.
    std::multimap<int, std::shared_ptr<Handler>> m_handlers;
    // Expires with the control; a firing walk watches it.
    std::shared_ptr<bool> m_alive;
};

// Binds a member function of an owner as a control handler.
template <typename T>
std::unique_ptr<Handler> MakeHandler(T* target, void (T::*handler)(Control*)) {
    return std::make_unique<Utility::Delegate<T, Control>>(target, handler);
}

}  // namespace Controls
