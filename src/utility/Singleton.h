// Base of every process-wide service.
//
// The service's constructor publishes the instance and its destructor clears it, so the
// owner that creates and deletes the service decides its lifetime, and every user reaches
// it through GetInstance() (null while it does not exist).
#pragma once

#include <cassert>

namespace Utility {

template <typename T>
class Singleton {
public:
    static T* GetInstance() { return static_cast<T*>(s_instance); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        assert(s_instance == nullptr && "a process-wide service was created twice");
        s_instance = this;  // cast on the way out: T is not constructed yet
    }
    virtual ~Singleton() { s_instance = nullptr; }

private:
    static inline Singleton* s_instance = nullptr;
};

}  // namespace Utility
