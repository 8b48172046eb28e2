#pragma once

#include <memory>

// The instance slot of the state singletons: created on first use, destroyed with all it
// holds at process exit, and dropped on demand so that tests never share state. A class
// using it befriends StateSingleton<T> (and std::default_delete<T> for a private destructor).
template <class T>
class StateSingleton {
public:
    static T* get() {
        auto& instance = slot();
        if (!instance) instance.reset(new T());
        return instance.get();
    }
    static void reset() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
