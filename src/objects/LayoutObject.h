// The composite every screen, message window, dialog and list row is built from: an ordered
// list of parts (images, buttons, scrollbars, accessories, any object) placed relative to the
// layout, drawn in list order with the layout's opacity, and given every input event.
//
// The layout owns its parts. It does no hit test of its own: the parts test the pointer.
// A part's handler may change the part list or delete the layout while an event is being
// forwarded; the forwarding then skips the parts that left and stops once the layout is gone.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Object.h"

namespace Objects {

class LayoutObject : public Object, public Input::IMouseListener, public Input::IKeyboardListener {
public:
    using PartList = std::list<std::unique_ptr<Object>>;

    LayoutObject() = default;
    ~LayoutObject() override;

    // Finalises and deletes every part.
    void Finalize() override;
    // Every part, visible or not, in list order.
    void Update() override;
    // Parts in list order under the layout's translation: hidden parts at opacity 0, the
    // others at the layout's opacity unless they keep their own.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // The first part of exactly that name; null when none.
    Object* FindPart(const std::string& name) const;
    // The first part whose name contains the text.
    Object* FindPartContaining(const std::string& text) const;
    // Names the object and places it after the first part named `afterName` (at the end for
    // an empty or unknown name). The layout owns it from then on; the caller initialises it.
    void InsertPartAfter(const std::string& newName, Object* object, const std::string& afterName);
    // Removes every entry of the part and hands it back to the caller.
    std::unique_ptr<Object> TakePart(Object* part);
    // Every part animation of every accessory restarts, looping from frame 0 and shown.
    void ResetAccessories();

    PartList& GetParts() { return m_parts; }

    // Left press: first part first. The others: last part first.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnRightButtonDown(const Input::Point& position) override;
    void OnRightButtonUp(const Input::Point& position) override;
    void OnWheel(int delta) override;
    void OnMouseMove(const Input::Point& position) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;

private:
    // Calls `call` on every part of interface I, in list order or reversed, as described
    // in the header comment.
    template <typename I, typename Call>
    void Forward(bool reversed, Call call);
    bool HasPart(const Object* part) const;

    PartList m_parts;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Objects
