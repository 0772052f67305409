/*
 * A FIFO queue kept in one vector plus a front index: Pop advances the index, Push compacts the
 * taken prefix once it is at least as long as what remains, and emptying the queue resets both so
 * the storage is reused from the start.
 */
#include "scenario/ElementCollector.h"

#include <utility>

namespace Scenario {

void ElementCollector::Push(Element element) {
    // Drop the taken places once they outnumber the queued elements: a queue that is never
    // quite drained stays small.
    if (m_front > 0 && m_front >= GetCount()) {
        m_elements.erase(m_elements.begin(),
                         m_elements.begin() + static_cast<std::ptrdiff_t>(m_front));
        m_front = 0;
    }
    m_elements.push_back(std::move(element));
}

void ElementCollector::PushAll(std::vector<Element>& elements) {
    if (IsEmpty()) {
        // Clear resets the front so the swapped-in vector is read from its first element.
        Clear();
        m_elements.swap(elements);
    } else {
        for (Element& element : elements) Push(std::move(element));
    }
    elements.clear();
}

std::optional<Element> ElementCollector::Pop() {
    if (IsEmpty()) return std::nullopt;
    std::optional<Element> front(std::move(m_elements[m_front++]));
    // Resetting on the last Pop lets the next Push start at index 0; the vector keeps its
    // capacity.
    if (IsEmpty()) Clear();
    return front;
}

void ElementCollector::Swap(ElementCollector& other) noexcept {
    m_elements.swap(other.m_elements);
    std::swap(m_front, other.m_front);
}

void ElementCollector::Clear() {
    m_elements.clear();
    m_front = 0;
}

}  // namespace Scenario
