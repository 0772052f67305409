/*
 * Owns a list of parts and fans the layout's own calls out to them: update, drawing with the
 * layout's matrix and opacity, and mouse and keyboard events for the parts that implement the
 * listener interfaces. Because a handler may add or remove parts or end the layout, the calling
 * loops work on a snapshot of raw pointers. Before each call they check a weak copy of m_alive and
 * skip any part no longer listed. Parts are looked up by exact or partial name, inserted after a
 * named part, or taken back out with their ownership.
 */
#include "objects/LayoutObject.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/Accessory.h"
#include "utility/TextConversion.h"

namespace Objects {

LayoutObject::~LayoutObject() { Finalize(); }

void LayoutObject::Finalize() {
    while (!m_parts.empty()) {
        // Each part leaves the list before its Finalize runs, so a Finalize that reaches back into
        // the layout no longer finds it; the part is destroyed at the end of the iteration.
        std::unique_ptr<Object> part = std::move(m_parts.front());
        m_parts.pop_front();
        part->Finalize();
    }
}

void LayoutObject::Update() {
    // A part's update may remove or add any part, or end the layout itself.
    std::vector<Object*> listed;
    for (const auto& part : m_parts) listed.push_back(part.get());
    const std::weak_ptr<bool> alive = m_alive;
    for (Object* part : listed) {
        // Once m_alive has expired, as when a part's update ends the layout, the loop stops
        // without touching members.
        if (alive.expired()) return;
        // A part removed by an earlier part's update is skipped; a part added during the loop is
        // not in the snapshot and updates from the next call.
        if (HasPart(part)) part->Update();
    }
}

void LayoutObject::DrawWith(const Drawing::Matrix* parent) {
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    for (const auto& part : m_parts) {
        // A hidden part is still drawn, at opacity 0; a visible one takes the layout's opacity
        // unless it keeps its own.
        if (part->m_visible == 0)
            part->m_opacity = 0;
        else if (!part->m_keepOwnOpacity)
            part->m_opacity = m_opacity;
        part->DrawWith(&matrix);
    }
}

Object* LayoutObject::FindPart(const std::string& name) const {
    // Returns the first match in list order when names repeat, null when none matches.
    const auto it = std::find_if(m_parts.begin(), m_parts.end(),
                                 [&name](const auto& part) { return part->m_name == name; });
    return it == m_parts.end() ? nullptr : it->get();
}

Object* LayoutObject::FindPartContaining(const std::string& text) const {
    const auto it = std::find_if(m_parts.begin(), m_parts.end(), [&text](const auto& part) {
        // A substring match: the first part whose name contains the text, in list order.
        return Utility::FindText(part->m_name, text) != std::string::npos;
    });
    return it == m_parts.end() ? nullptr : it->get();
}

void LayoutObject::InsertPartAfter(const std::string& newName, Object* object,
                                   const std::string& afterName) {
    if (!object) return;
    object->m_name = newName;
    auto position = m_parts.end();
    if (!afterName.empty()) {
        const auto after =
            std::find_if(m_parts.begin(), m_parts.end(),
                         [&afterName](const auto& part) { return part->m_name == afterName; });
        // An empty or unknown afterName appends the part at the end.
        if (after != m_parts.end()) position = std::next(after);
    }
    // The list adopts the raw pointer, so the caller no longer owns the object.
    m_parts.emplace(position, object);
}

std::unique_ptr<Object> LayoutObject::TakePart(Object* part) {
    std::unique_ptr<Object> taken;
    // Every entry holding the pointer is removed, but only the first release is kept. Duplicates
    // hold the same pointer, so nothing is deleted twice, and the result is null when the part is
    // not listed.
    for (auto it = m_parts.begin(); it != m_parts.end();) {
        if (it->get() == part) {
            Object* released = it->release();
            if (!taken) taken.reset(released);
            it = m_parts.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void LayoutObject::ResetAccessories() {
    for (const auto& part : m_parts)
        if (auto* accessory = dynamic_cast<Controls::Accessory*>(part.get()))
            for (const auto& animation : accessory->m_parts) animation->Restart();
}

bool LayoutObject::HasPart(const Object* part) const {
    return std::any_of(m_parts.begin(), m_parts.end(),
                       [part](const auto& held) { return held.get() == part; });
}

template <typename I, typename Call>
void LayoutObject::Forward(bool reversed, Call call) {
    std::vector<Object*> listeners;
    for (const auto& part : m_parts)
        if (dynamic_cast<I*>(part.get())) listeners.push_back(part.get());
    // Only a button-down runs in list order. All other events run in reverse, so the part drawn
    // last, and so on top, hears them first.
    if (reversed) std::reverse(listeners.begin(), listeners.end());
    const std::weak_ptr<bool> alive = m_alive;
    for (Object* part : listeners) {
        if (alive.expired()) return;
        // The snapshot holds Object pointers, so the interface is cast for again on each call.
        if (HasPart(part)) call(*dynamic_cast<I*>(part));
    }
}

void LayoutObject::OnLeftButtonDown(const Input::Point& position) {
    Forward<Input::IMouseListener>(false, [&](auto& part) { part.OnLeftButtonDown(position); });
}

void LayoutObject::OnLeftButtonUp(const Input::Point& position) {
    Forward<Input::IMouseListener>(true, [&](auto& part) { part.OnLeftButtonUp(position); });
}

void LayoutObject::OnRightButtonDown(const Input::Point& position) {
    Forward<Input::IMouseListener>(true, [&](auto& part) { part.OnRightButtonDown(position); });
}

void LayoutObject::OnRightButtonUp(const Input::Point& position) {
    Forward<Input::IMouseListener>(true, [&](auto& part) { part.OnRightButtonUp(position); });
}

void LayoutObject::OnWheel(int delta) {
    Forward<Input::IMouseListener>(true, [&](auto& part) { part.OnWheel(delta); });
}

void LayoutObject::OnMouseMove(const Input::Point& position) {
    Forward<Input::IMouseListener>(true, [&](auto& part) { part.OnMouseMove(position); });
}

void LayoutObject::OnKeyDown(int key) {
    Forward<Input::IKeyboardListener>(true, [&](auto& part) { part.OnKeyDown(key); });
}

void LayoutObject::OnKeyUp(int key) {
    Forward<Input::IKeyboardListener>(true, [&](auto& part) { part.OnKeyUp(key); });
}

}  // namespace Objects
