/*
 * Starts EGL one step at a time and shuts it down again. `create` hands the initialised display to
 * the EglContext object before it goes on, so a later failure returns early and the destructor
 * releases whatever exists by then. Each failing EGL step reads its error code into `error` before
 * that destructor runs, because its EGL calls would replace the code.
 */
#include "engine/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature, so both are asked.
#define QM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_LEAK_CHECKED 1
#endif
#endif
#if defined(QM_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

void EglContext::keepDriversLoaded() {
#if defined(QM_LEAK_CHECKED)
    // Opening a library again with RTLD_NODELETE pins it; RTLD_NOLOAD makes sure that nothing new
    // is loaded. The handles are not closed, as the pin is meant to last.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and needs no pin.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
#endif
}

namespace {

// eglGetError also resets the stored code, so call this once per failure and before any other EGL
// call.
std::string eglErrorText(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

} // namespace

std::unique_ptr<EglContext> EglContext::create(std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = eglErrorText("the surfaceless EGL display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    // No EglContext exists yet, so a display that failed to initialise is not terminated.
    if (!eglInitialize(display, &major, &minor)) {
        error = eglErrorText("eglInitialize");
        return nullptr;
    }
    std::unique_ptr<EglContext> ctx(new EglContext());
    ctx->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglErrorText("eglBindAPI(OpenGL ES)");
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Without a matching config the context is asked for with none, which EGL accepts where it
    // supports contexts without a config.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs < 1) config = nullptr;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = eglErrorText("a GLES 3 context");
        return nullptr;
    }
    ctx->context_ = context;
    if (!ctx->makeCurrent()) {
        error = eglErrorText("eglMakeCurrent");
        return nullptr;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ctx->description_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    return ctx;
}

EglContext::~EglContext() {
    if (!display_) return;
    // Must come before eglTerminate, which may unload the driver.
    keepDriversLoaded();
    auto display = static_cast<EGLDisplay>(display_);
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
    eglTerminate(display);
}

bool EglContext::makeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

} // namespace engine
