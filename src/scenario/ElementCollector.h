// A first-in first-out queue of elements: the reader fills one, the executor drains another,
// and the two change roles by Swap. One thread at a time touches a queue.
//
// Elements are held by value in one array that keeps its capacity, so a script read block by
// block allocates nothing per element once the queues have grown to a block.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "scenario/Element.h"

namespace Scenario {

class ElementCollector {
public:
    ElementCollector() = default;
    virtual ~ElementCollector() = default;
    ElementCollector(const ElementCollector&) = delete;
    ElementCollector& operator=(const ElementCollector&) = delete;

    void Push(Element element);
    // Appends every element of `elements` in order and leaves it empty. Into an empty queue
    // the storage itself changes hands: no element is moved.
    void PushAll(std::vector<Element>& elements);
    // The front element, removed; empty when the queue is.
    std::optional<Element> Pop();
    // The element `offset` places behind the front, left in place; null past the end.
    const Element* Peek(std::size_t offset) const {
        return offset < GetCount() ? &m_elements[m_front + offset] : nullptr;
    }
    // Exchanges the whole contents in constant time.
    void Swap(ElementCollector& other) noexcept;
    void Clear();

    std::size_t GetCount() const { return m_elements.size() - m_front; }
    bool IsEmpty() const { return GetCount() == 0; }

private:
    std::vector<Element> m_elements;
    std::size_t m_front = 0;  // the elements before it were taken
};

}  // namespace Scenario
