#pragma once
// A member function bound to its object, called without allocation or
// virtual dispatch: the record the event hub keeps per registration.

#include <cstring>
#include <type_traits>

// The address that names an object in registrations: the complete object's,
// so a target registered through one base and removed through another is
// still found.
template <class T>
const void* observerIdentity(T* target) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(target);
    } else {
        return static_cast<const void*>(target);
    }
}

template <class... Args>
class BoundHandler {
public:
    // handler may belong to a base class of the target's.
    template <class T, class C>
    BoundHandler(T* target, void (C::*handler)(Args...)) : object_(static_cast<C*>(target)), invoke_(&invokeAs<C>) {
        static_assert(std::is_base_of_v<C, T>, "the handler must be a member of the target's class");
        static_assert(sizeof(handler) <= sizeof(handler_), "member function pointer too wide");
        std::memcpy(handler_, &handler, sizeof(handler));
    }

    void operator()(Args... args) const { invoke_(object_, handler_, args...); }

private:
    struct Probe {};
    using Storage = unsigned char[sizeof(void(Probe::*)())];

    template <class C>
    static void invokeAs(void* object, const unsigned char* stored, Args... args) {
        void (C::*handler)(Args...);
        std::memcpy(&handler, stored, sizeof(handler));
        (static_cast<C*>(object)->*handler)(args...);
    }

    void* object_;
    alignas(void*) Storage handler_ = {};
    void (*invoke_)(void*, const unsigned char*, Args...);
};
