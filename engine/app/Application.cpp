/*
 * Keeps the current application and the surface attributes in function-local statics, which are
 * built on first use and so work during static initialization too.
 */
#include "engine/app/Application.h"

namespace engine {
namespace {

Application*& current() {
    static Application* app = nullptr;
    return app;
}

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

} // namespace

Application::Application() { current() = this; }

Application::~Application() {
    // An older object destroyed after a newer one was made leaves the newer one current.
    if (current() == this) current() = nullptr;
}

Application* Application::getInstance() { return current(); }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return contextAttrs(); }

} // namespace engine
