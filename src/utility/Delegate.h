// A handler bound to one member function of one object: the only callback path from a control
// to its owner. The owner allocates it and hands it to the control, which owns it from then on.
#pragma once

namespace Utility {

template <typename Sender>
class DelegateBase {
public:
    virtual ~DelegateBase() = default;
    virtual void Invoke(Sender* sender) = 0;
};

template <typename T, typename Sender>
class Delegate : public DelegateBase<Sender> {
public:
    using Handler = void (T::*)(Sender*);

    Delegate(T* target, Handler handler) : m_target(target), m_handler(handler) {}

    // A null target or handler does nothing.
    void Invoke(Sender* sender) override {
        if (m_target != nullptr && m_handler != nullptr) {
            (m_target->*m_handler)(sender);
        }
    }

    T* m_target;
    Handler m_handler;
};

}  // namespace Utility
