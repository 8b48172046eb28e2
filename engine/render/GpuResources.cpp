/*
 * Forwards each notice to one listener, whose raw pointer sits in a function-local static; nothing
 * here owns it, so clear it before the listener is destroyed.
 */
#include "engine/render/GpuResources.h"

namespace engine {
namespace {

// Returns a reference so that setListener can assign through it.
GpuResourceListener*& current() {
    static GpuResourceListener* l = nullptr;
    return l;
}

} // namespace

void GpuResources::setListener(GpuResourceListener* listener) { current() = listener; }
GpuResourceListener* GpuResources::listener() { return current(); }

void GpuResources::textureDestroyed(const Texture2D* texture) {
    if (current()) current()->textureDestroyed(texture);
}

void GpuResources::programDestroyed(const Program* program) {
    if (current()) current()->programDestroyed(program);
}

void GpuResources::targetDestroyed(int target) {
    if (current()) current()->targetDestroyed(target);
}

} // namespace engine
