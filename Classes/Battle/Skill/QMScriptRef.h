#pragma once
// What a script holds for a battle object: a light userdata whose value packs
// the object's handle (slot and generation), never its address. Reading one
// back looks the handle up, so a stale handle, a forged number or a handle of
// the wrong kind gives null instead of memory.
//
// The packing (generation << 16 | slot) keeps within the 47 bits LuaJIT allows a
// light userdata; an object whose handle does not fit has no script handle
// (null), which only happens past 65535 live objects.

#include "Classes/Battle/Handle/QMHandleTarget.h"

class QMScriptRef {
public:
    static void* of(const QMHandleTarget* object);
    // The live object of a script handle, or null.
    static QMHandleTarget* find(const void* ref);
    template <class T>
    static T* find(const void* ref) {
        return dynamic_cast<T*>(find(ref));
    }
};
