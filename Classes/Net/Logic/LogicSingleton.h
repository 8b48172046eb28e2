#pragma once

#include <utility>

// The instance slot of the reference-counted logic singletons: created on first
// use, released at process exit by the slot's clean-up object, and dropped on
// demand so that tests never share state. T derives from engine::Ref and
// befriends LogicSingleton<T> when its constructor is private.
template <class T>
class LogicSingleton {
public:
    static T* get() {
        T*& instance = slot().instance;
        if (!instance) {
            instance = new T();
        }
        return instance;
    }
    static bool exists() { return slot().instance != nullptr; }
    static void reset() {
        if (T* instance = std::exchange(slot().instance, nullptr)) {
            instance->release();
        }
    }

private:
    struct Slot {
        T* instance = nullptr;
        ~Slot() {
            if (instance) {
                instance->release();
            }
        }
    };
    static Slot& slot() {
        static Slot s;
        return s;
    }
};
