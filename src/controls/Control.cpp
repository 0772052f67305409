#include "controls/Control.h"

#include <vector>

namespace Controls {

Control::Control() : m_alive(std::make_shared<bool>(true)) {}

Control::~Control() = default;

bool Control::HitTest(int x, int y) {
    const auto left = static_cast<std::int32_t>(m_x + m_offsetX);
    const auto top = static_cast<std::int32_t>(m_y + m_offsetY);
    return left <= x && x < left + m_width && top <= y && y < top + m_height;
}

void Control::AddHandler(int eventId, std::unique_ptr<Handler> handler) {
    // A multimap inserts equal keys after the existing ones, keeping registration order.
    m_handlers.emplace(eventId, std::shared_ptr<Handler>(std::move(handler)));
}

void Control::OnMouseMove(const Input::Point& position) {
    m_hover = HitTest(position.x, position.y) ? 1 : 0;
}

bool Control::FireEvent(int eventId) {
    // Snapshot first: a handler may add handlers or delete this control (and its table).
    std::vector<std::shared_ptr<Handler>> handlers;
    const auto [first, last] = m_handlers.equal_range(eventId);
    for (auto it = first; it != last; ++it) {
        handlers.push_back(it->second);
    }
    const std::weak_ptr<bool> alive = m_alive;
    for (const auto& handler : handlers) {
        handler->Invoke(this);
        if (alive.expired()) {
            return false;
        }
    }
    return true;
}

}  // namespace Controls
