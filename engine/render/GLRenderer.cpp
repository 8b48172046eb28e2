/*
 * Turns draw commands into as few GL draw calls as it can. `submit` projects vertices to clip
 * space on the CPU and adds them to one pending batch; a change of picture, program, blend,
 * uniforms or target, or a clip, makes `drawBatch` send it. The pending batch belongs to the
 * framebuffer named by `boundTarget_`, so code that changes the binding or the projection flushes
 * first, and sets `boundTarget_` to -1 when it bypasses `bindTarget`. Clips are kept per target as
 * stencil bits. GL objects are made on first use and deleted when GpuResources reports their owner
 * gone.
 */
#include "engine/render/GLRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Program.h"
#include "engine/render/ProgramCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace engine {
namespace {

// Fixed attribute slots: `buildFrom` binds the shader names to them before linking, so the single
// vertex layout set up in `init` fits every program.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;

// The engine's sources are GLSL ES 1.00 written for phones; a fragment shader
// without a default float precision does not compile on ES, so one is given.
std::string fragmentWithPrecision(const std::string& source) {
    // #version has to stand before any other code, so a source that has one is left as it is; a
    // line put in front would stop it compiling.
    if (source.find("#version") != std::string::npos) return source;
    return "precision mediump float;\n" + source;
}

// Draws a clip's shape into the stencil. A discarded fragment leaves the stencil alone, so pixels
// with alpha at or below the threshold stay outside the shape: at 0.5, alpha 0.5 is dropped and
// 0.51 kept. The -1 that `beginClip` gives a clip without a picture drops nothing.
const char* kStencilFragment = R"(precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    if (c.a <= u_alphaThreshold) discard;
    gl_FragColor = c * v_fragmentColor;
}
)";

// The length GL reports counts the closing null and is 0 when there is no log. The buffer
// therefore has at least one byte, and the trailing nulls and newlines are cut off afterwards, so
// no log comes back as an empty string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 with the reason in `log` when the source does not compile. The failed shader is
// deleted here, so the caller has only nonzero results to delete.
GLuint compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GLRenderer> GLRenderer::create(Screen screen, const Size& frameSize, std::string& error) {
    // glGetString answers null when no context is current on this thread, which makes it a cheap
    // test before any object is made.
    if (glGetString(GL_VERSION) == nullptr) {
        error = "no OpenGL ES context is current";
        return nullptr;
    }
    if (frameSize.width < 1 || frameSize.height < 1 || frameSize.width > Texture2D::kMaxSide ||
        frameSize.height > Texture2D::kMaxSide) {
        error =
            "a frame of " + std::to_string(frameSize.width) + "x" + std::to_string(frameSize.height) + " is refused";
        return nullptr;
    }
    std::unique_ptr<GLRenderer> r(new GLRenderer(screen, frameSize));
    // On failure the half-made renderer is destroyed here. Its destructor copes because GL ignores
    // a delete of name 0.
    if (!r->init(error)) return nullptr;
    return r;
}

// Until `setScreenLayout` is called, one design unit is one frame pixel and the viewport is the
// whole frame. The creating thread is remembered as the only one that may use GL.
GLRenderer::GLRenderer(Screen screen, const Size& frameSize)
    : screen_(screen), frameSize_(frameSize), viewport_(Vec2(), frameSize), designSize_(frameSize),
      thread_(std::this_thread::get_id()) {}

bool GLRenderer::init(std::string& error) {
    std::string log;
    if (!buildFrom(ProgramCache::standardVertexSource(), ProgramCache::standardFragmentSource(), "standard", standard_,
                   &log) ||
        !buildFrom(ProgramCache::standardVertexSource(), kStencilFragment, "stencil", stencil_, &log)) {
        error = "the standard program does not build: " + log;
        return false;
    }
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records the index buffer binding, the enabled slots and the buffer each
    // pointer reads from. `drawTriangles` therefore only binds the vertex array again, and does
    // not bind the index buffer.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), nullptr);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u)));
    // Colour bytes are normalised: the shader sees 255 as 1.0 and 0 as 0.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, r)));

    // Stands in for the picture of a draw that has none: sampling gives 1 in every channel, so the
    // vertex colour comes through unchanged and no second program is needed for plain shapes.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps; without this the texture would be incomplete and
    // would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A window brings its own framebuffer 0; off screen the frame is made here, with a stencil
    // part because clips on the screen need one. Its size is fixed from now on.
    if (screen_ == Screen::Offscreen) {
        const auto w = static_cast<GLsizei>(frameSize_.width), h = static_cast<GLsizei>(frameSize_.height);
        glGenFramebuffers(1, &screenFramebuffer_);
        glGenRenderbuffers(1, &screenColor_);
        glGenRenderbuffers(1, &screenDepthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, screenDepthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepthStencil_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the off-screen frame is not a complete framebuffer";
            return false;
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GpuResources::setListener(this);
    // Catches an error raised by any GL call above, since GL keeps the first error until it is
    // read.
    if (glGetError() != GL_NO_ERROR) {
        error = "the context refused the renderer's set-up";
        return false;
    }
    return true;
}

GLRenderer::~GLRenderer() {
    // Another renderer may have registered itself since, and its listener must stay. Unregistering
    // comes before the batch and clips let go of their pictures, so a picture released there does
    // not call back into a renderer that is being taken apart.
    if (GpuResources::listener() == this) GpuResources::setListener(nullptr);
    batch_ = Batch();
    clips_.clear();
    for (auto& [texture, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [program, p] : programs_) {
        if (p.id) glDeleteProgram(p.id);
    }
    // A target's colour texture is not deleted here: it is an entry of `textures_` and went with
    // the loop above.
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depthStencil) glDeleteRenderbuffers(1, &t.depthStencil);
    }
    for (GLProgram* p : {&standard_, &stencil_}) {
        if (p->id) glDeleteProgram(p->id);
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    if (screenFramebuffer_) {
        glDeleteFramebuffers(1, &screenFramebuffer_);
        glDeleteRenderbuffers(1, &screenColor_);
        glDeleteRenderbuffers(1, &screenDepthStencil_);
    }
}

bool GLRenderer::onMainThread(const char* what) const {
    if (std::this_thread::get_id() == thread_) return true;
    logError("GL renderer: %s from another thread is dropped (GL is used on the main thread only)", what);
    return false;
}

// Vertices in the batch were projected with the old design size, so they are drawn before it
// changes. An off-screen frame keeps its size, because its renderbuffers were allocated in `init`.
// An empty design size falls back to the frame size, which keeps `projection` from dividing by
// zero.
void GLRenderer::setScreenLayout(const Size& frameSize, const Rect& viewport, const Size& designSize) {
    flush();
    if (screen_ == Screen::Window) frameSize_ = frameSize;
    viewport_ = viewport;
    designSize_ = designSize.width > 0 && designSize.height > 0 ? designSize : frameSize_;
    // The viewport is set only when a target is bound, so the next `bindTarget` must not return
    // early.
    boundTarget_ = -1;
}

// --- programs ----------------------------------------------------------------

bool GLRenderer::buildFrom(const std::string& vertex, const std::string& fragment, const std::string& name,
                           GLProgram& out, std::string* log) {
    std::string why;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, why);
    // The fragment shader is not tried after a vertex failure, so `why` keeps the first reason.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentWithPrecision(fragment), why) : 0;
    GLuint id = 0;
    if (vs && fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        // Attribute slots take effect at link time, so they have to be bound before glLinkProgram.
        glBindAttribLocation(id, kPosition, "a_position");
        glBindAttribLocation(id, kTexCoord, "a_texCoord");
        glBindAttribLocation(id, kColor, "a_color");
        glLinkProgram(id);
        GLint ok = GL_FALSE;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            why = "link: " + programLog(id);
            glDeleteProgram(id);
            id = 0;
        }
    }
    // A linked program keeps what it needs; shaders still attached are freed together with it.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!id) {
        // The mark makes `program` answer with the standard program, so a broken shader changes
        // how a node looks but does not stop it drawing.
        out.failed = true;
        logError("GL renderer: program \"%s\" does not build; its nodes draw with the standard program. %s",
                 name.c_str(), why.c_str());
        if (log) *log = why;
        return false;
    }
    out.id = id;
    out.failed = false;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniform[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof uniform, &length, &size, &type, uniform);
        std::string n(uniform, static_cast<size_t>(length));
        // GL reports an array by its first element. "u_weights[0]" is stored as "u_weights", the
        // plain name a uniform is set by, and the plain name also yields the location of element
        // 0.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        out.locations[n] = glGetUniformLocation(id, n.c_str());
    }
    // -1 means that the program has no such active uniform; the draw code tests for it before
    // setting the value.
    auto at = [&](const char* n) {
        auto it = out.locations.find(n);
        return it == out.locations.end() ? -1 : it->second;
    };
    out.texture = at("u_texture");
    out.matrix = at("u_MVPMatrix");
    out.threshold = at("u_alphaThreshold");
    return true;
}

// Null means the standard program. Others are built at their first draw and kept under their
// pointer; a failed build stays in the map too, so it is not compiled and logged again at every
// draw.
GLRenderer::GLProgram* GLRenderer::program(const Program* program) {
    if (!program) return &standard_;
    auto it = programs_.find(program);
    if (it == programs_.end()) {
        it = programs_.emplace(program, GLProgram()).first;
        buildFrom(program->getVertexSource(), program->getFragmentSource(), program->getName(), it->second, nullptr);
    }
    return it->second.failed ? &standard_ : &it->second;
}

bool GLRenderer::buildProgram(const Program* p, std::string* log) {
    if (!p) return !standard_.failed;
    auto it = programs_.find(p);
    if (it != programs_.end()) {
        // An entry whose build failed holds id 0, which glIsProgram answers with false.
        if (glIsProgram(it->second.id)) glDeleteProgram(it->second.id);
        programs_.erase(it);
    }
    GLProgram built;
    const bool ok = buildFrom(p->getVertexSource(), p->getFragmentSource(), p->getName(), built, log);
    // Stored even when the build failed, so that draws find the mark and use the standard program.
    programs_[p] = built;
    return ok;
}

// --- textures and targets ------------------------------------------------------

unsigned GLRenderer::textureFor(Texture2D* picture) {
    auto it = textures_.find(picture);
    // A render target's texture is filled by GL drawing and has no pixels to upload, so its
    // version is not compared.
    if (it != textures_.end() && (it->second.target || it->second.version == picture->getVersion())) {
        GLTexture& t = it->second;
        // Smoothing can change without new pixels, so only the filter is set again.
        if (t.smooth != picture->isSmooth()) {
            t.smooth = picture->isSmooth();
            glBindTexture(GL_TEXTURE_2D, t.id);
            const GLint filter = t.smooth ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
        return t.id;
    }
    if (picture->isEmpty()) return 0;
    const Image* pixels = picture->pixels();
    if (!pixels) return 0;
    GLTexture& t = textures_[picture];
    // A picture with a new version keeps its GL name and gets new storage.
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->rgba.data());
    t.smooth = picture->isSmooth();
    const GLint filter = t.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping keeps linear filtering at an edge from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = picture->getVersion();
    // GL has its own copy after the upload, so the decoded pixels need not stay in memory.
    picture->releaseDecodedPixels();
    return t.id;
}

// Makes the framebuffer at the first push of a target and finds it by id afterwards. The colour
// texture goes into `textures_` under the target's picture, so drawing that picture later samples
// what was rendered into it.
GLRenderer::GLTarget* GLRenderer::targetFor(const RenderTarget& target) {
    auto it = targets_.find(target.id);
    if (it != targets_.end()) return &it->second;
    if (!target.texture || target.width <= 0 || target.height <= 0 || target.width > Texture2D::kMaxSide ||
        target.height > Texture2D::kMaxSide) {
        logError("GL renderer: render target %d has no texture of a usable size; what is drawn into it is lost",
                 target.id);
        return nullptr;
    }
    GLTarget t;
    t.width = target.width;
    t.height = target.height;
    t.texture = target.texture;
    GLTexture& colour = textures_[target.texture];
    // The picture may have been drawn as an ordinary one before; that texture gives way to the
    // target's own.
    if (colour.id) glDeleteTextures(1, &colour.id);
    colour = GLTexture();
    colour.target = true;
    colour.smooth = target.texture->isSmooth();
    glGenTextures(1, &colour.id);
    glBindTexture(GL_TEXTURE_2D, colour.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = colour.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.id, 0);
    if (target.depthStencil) {
        glGenRenderbuffers(1, &t.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("GL renderer: render target %d (%dx%d) is not a complete framebuffer", target.id, t.width, t.height);
    }
    glViewport(0, 0, t.width, t.height);
    // Storage allocated without data has undefined contents, so a new target starts out
    // transparent.
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (t.depthStencil ? GL_STENCIL_BUFFER_BIT : 0));
    // The framebuffer was bound behind the back of `bindTarget`, so its record no longer holds.
    boundTarget_ = -1;
    return &targets_.emplace(target.id, t).first->second;
}

void GLRenderer::bindTarget(int target) {
    // The callers draw the pending batch before they get here with another target; the batch would
    // otherwise end up in the new framebuffer.
    if (boundTarget_ == target) return;
    if (target == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_ == Screen::Offscreen ? screenFramebuffer_ : 0);
        glViewport(static_cast<GLint>(viewport_.origin.x), static_cast<GLint>(viewport_.origin.y),
                   static_cast<GLsizei>(viewport_.size.width), static_cast<GLsizei>(viewport_.size.height));
    } else {
        auto it = targets_.find(target);
        if (it == targets_.end()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
        glViewport(0, 0, it->second.width, it->second.height);
    }
    boundTarget_ = target;
    // Each target has its own open clips, so the stencil test has to follow the binding.
    applyStencilTest();
}

// Scale factors from target units to clip space; the caller subtracts 1 afterwards. With a design
// width of 960, sx is 2/960, so x = 0 gives -1, x = 480 gives 0 and x = 960 gives 1. A target that
// does not exist counts as 1x1, which avoids a division by zero.
void GLRenderer::projection(int target, float& sx, float& sy) const {
    if (target == 0) {
        sx = 2.0f / designSize_.width;
        sy = 2.0f / designSize_.height;
        return;
    }
    auto it = targets_.find(target);
    const float w = it == targets_.end() ? 1.0f : static_cast<float>(it->second.width);
    const float h = it == targets_.end() ? 1.0f : static_cast<float>(it->second.height);
    sx = 2.0f / w;
    sy = 2.0f / h;
}

void GLRenderer::pushTarget(const RenderTarget& target) {
    if (!onMainThread("pushTarget")) return;
    flush();
    targetFor(target);
    // The id is pushed even when the target could not be made. `popTarget` then still matches, and
    // `submit` drops draws meant for it instead of putting them on the target below.
    stack_.push_back(target.id);
}

void GLRenderer::popTarget() {
    if (!onMainThread("popTarget")) return;
    if (stack_.empty()) {
        logError("renderer: popTarget without a pushed target");
        return;
    }
    // The batch was meant for the target about to be left.
    flush();
    stack_.pop_back();
}

void GLRenderer::clearTarget(int target, const Color4F& color) {
    if (!onMainThread("clearTarget")) return;
    flush();
    if (target != 0 && targets_.find(target) == targets_.end()) return;
    bindTarget(target);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the scissor box, so it is switched off to reach the whole target.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Clips still open on the target are forgotten, so the stencil test that is applied next finds
    // none.
    clips_.erase(target);
    applyStencilTest();
}

// Reads the whole frame or target, including frame areas outside the viewport, after drawing what
// is pending. An unknown target gives false and leaves `out` untouched.
bool GLRenderer::readPixels(int target, Image& out) {
    if (!onMainThread("readPixels")) return false;
    flush();
    int w = 0, h = 0;
    if (target == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_ == Screen::Offscreen ? screenFramebuffer_ : 0);
        w = static_cast<int>(frameSize_.width);
        h = static_cast<int>(frameSize_.height);
    } else {
        auto it = targets_.find(target);
        if (it == targets_.end()) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
        w = it->second.width;
        h = it->second.height;
    }
    boundTarget_ = -1;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    out.width = w;
    out.height = h;
    out.rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first and an Image starts at the top, so rows are copied in
    // reverse: with h = 3, row 0 of the image comes from row 2.
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * stride,
                    rows.data() + static_cast<size_t>(h - 1 - y) * stride, stride);
    }
    // Later draws expect the current target to be bound again, not the one that was read.
    bindTarget(currentTarget());
    return glGetError() == GL_NO_ERROR;
}

// --- frames and commands ---------------------------------------------------------

void GLRenderer::beginFrame() {
    if (!onMainThread("beginFrame")) return;
    flush();
    drawCalls_ = 0;
    boundTarget_ = -1;
    // Bound directly and not through `bindTarget`, so that the viewport can cover the whole frame;
    // the bars around the design area become black as well.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_ == Screen::Offscreen ? screenFramebuffer_ : 0);
    glDisable(GL_STENCIL_TEST);
    glViewport(0, 0, static_cast<GLsizei>(frameSize_.width), static_cast<GLsizei>(frameSize_.height));
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A clip left open in the last frame must not hide this one. It goes before `bindTarget`,
    // which sets up the stencil test from the clips it finds.
    clips_.erase(0);
    bindTarget(0);
}

void GLRenderer::endFrame() {
    if (!onMainThread("endFrame")) return;
    flush();
    lastDrawCalls_ = drawCalls_;
    if (!stack_.empty()) {
        logError("renderer: %zu render targets still pushed at the end of a frame", stack_.size());
        // Targets left over are dropped, so they do not carry over into the next frame.
        stack_.clear();
    }
}

void GLRenderer::flush() {
    // Returns without a log line, unlike the commands: GL may not be touched from another thread.
    if (std::this_thread::get_id() != thread_) return;
    drawBatch();
}

void GLRenderer::finish() {
    flush();
    // Blocks until GL has carried out everything sent so far.
    glFinish();
}

void GLRenderer::submit(DrawCommand command, std::span<const Vertex> vertices, std::span<const uint16_t> indices) {
    if (!onMainThread("a draw")) return;
    // Checked before anything is batched, because a bad index would read another draw's vertices
    // once its base is added. One bad index drops the whole command.
    for (uint16_t i : indices) {
        if (i >= vertices.size()) {
            logError("renderer: %s \"%s\" has an index past its %zu vertices; it is dropped", command.kind.c_str(),
                     command.nodeName.c_str(), vertices.size());
            return;
        }
    }
    if (command.kind == "clip-begin") {
        // What came before the clip must be drawn with the stencil test as it was; the same holds
        // at the clip's end.
        drawBatch();
        beginClip(command, vertices, indices);
        return;
    }
    if (command.kind == "clip-end") {
        drawBatch();
        endClip();
        return;
    }
    if (vertices.empty() || indices.empty()) return;
    const int target = currentTarget();
    if (target != 0 && targets_.find(target) == targets_.end()) return;
    // Uploads the picture now, so a draw whose picture has no pixels is dropped before it can
    // break up the batch.
    if (command.picture && textureFor(command.picture.get()) == 0) return;
    if (boundTarget_ != target) {
        drawBatch();
        bindTarget(target);
    }
    // Indices have 16 bits, so a batch stops at 65535 vertices. With 65000 waiting, a draw of 600
    // would make 65600, so the batch is sent first and the draw starts a new one.
    const bool fits = batch_.vertices.size() + vertices.size() <= 65535;
    if (!batch_.vertices.empty() &&
        (!fits || batch_.picture.get() != command.picture.get() || batch_.program != command.program ||
         !(batch_.blend == command.blend) || batch_.uniforms != command.uniforms)) {
        drawBatch();
    }
    if (batch_.vertices.empty()) {
        batch_.picture = command.picture;
        batch_.program = command.program;
        batch_.blend = command.blend;
        // Moved only here, after the comparison above; a draw that joins a batch has equal
        // uniforms and needs no copy.
        batch_.uniforms = std::move(command.uniforms);
    }
    float sx = 1, sy = 1;
    projection(target, sx, sy);
    // Each draw's indices count from its own first vertex. After 4 vertices in the batch, its
    // indices 0, 1, 2 become 4, 5, 6.
    const auto base = static_cast<uint16_t>(batch_.vertices.size());
    for (const Vertex& v : vertices) {
        batch_.vertices.push_back(GpuVertex{v.position.x * sx - 1.0f, v.position.y * sy - 1.0f, v.u, v.v, v.color.r,
                                            v.color.g, v.color.b, v.color.a});
    }
    for (uint16_t i : indices) batch_.indices.push_back(static_cast<uint16_t>(base + i));
}

void GLRenderer::drawTriangles(const std::vector<GpuVertex>& vertices, const std::vector<uint16_t>& indices) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // New storage for every call lets the driver go on reading the last call's data without making
    // this one wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STREAM_DRAW);
    // Null is the offset into the index buffer that the vertex array holds, not a pointer to
    // client memory.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

void GLRenderer::drawBatch() {
    // With nothing waiting this costs nothing, so callers may flush freely.
    if (batch_.vertices.empty()) return;
    GLProgram* p = program(batch_.program);
    glUseProgram(p->id);
    if (p->texture >= 0) glUniform1i(p->texture, 0);
    // The vertices are in clip space already, so a program that multiplies by a matrix gets the
    // identity.
    if (p->matrix >= 0) {
        static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(p->matrix, 1, GL_FALSE, identity);
    }
    // A node whose own program failed to build lands on the standard program as well, and its
    // uniforms are then skipped.
    if (p != &standard_) {
        for (const auto& [name, value] : batch_.uniforms) {
            auto it = p->locations.find(name);
            // The compiler drops uniforms that the shader does not use; setting a value for one is
            // no error.
            if (it == p->locations.end() || it->second < 0) continue;
            const float* v = value.v.data();
            switch (value.type) {
                case UniformType::Float: glUniform1f(it->second, v[0]); break;
                case UniformType::Vec2: glUniform2f(it->second, v[0], v[1]); break;
                case UniformType::Vec3: glUniform3f(it->second, v[0], v[1], v[2]); break;
                case UniformType::Vec4: glUniform4f(it->second, v[0], v[1], v[2], v[3]); break;
                case UniformType::Int:
                case UniformType::Bool:
                // Values are stored as floats, so whole-number kinds are converted here; a
                // sampler's value is its texture unit.
                case UniformType::Sampler2D: glUniform1i(it->second, static_cast<int>(v[0])); break;
                default: break;
            }
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_.picture ? textureFor(batch_.picture.get()) : white_);
    glEnable(GL_BLEND);
    glBlendFunc(batch_.blend.src, batch_.blend.dst);
    drawTriangles(batch_.vertices, batch_.indices);
    // Clearing keeps the vectors' memory for the next batch. An empty vertex list is also what
    // tells `submit` to take over the next command's state.
    batch_.vertices.clear();
    batch_.indices.clear();
    batch_.uniforms.clear();
    batch_.picture = nullptr;
    batch_.program = nullptr;
}

// --- clipping ----------------------------------------------------------------------

void GLRenderer::beginClip(const DrawCommand& command, std::span<const Vertex> vertices,
                           std::span<const uint16_t> indices) {
    const int target = currentTarget();
    std::vector<Clip>& stack = clips_[target];
    Clip clip;
    clip.inverted = command.text == "inverted";
    clip.picture = command.picture;
    // -1 lies below any alpha, so a shape without a picture covers its triangles completely.
    clip.threshold = command.picture ? command.alphaThreshold : -1.0f;
    float sx = 1, sy = 1;
    projection(target, sx, sy);
    // The projected shape is kept with the clip, because `endClip` draws it once more to clear its
    // bit.
    for (const Vertex& v : vertices) {
        clip.vertices.push_back(
            GpuVertex{v.position.x * sx - 1.0f, v.position.y * sy - 1.0f, v.u, v.v, 255, 255, 255, 255});
    }
    clip.indices.assign(indices.begin(), indices.end());
    const bool hasStencil = target == 0 || (targets_.count(target) && targets_[target].depthStencil != 0);
    if (!hasStencil) {
        logWarning("GL renderer: a clip inside render target %d, which has no stencil buffer, does not clip", target);
    }
    // One stencil bit per nesting level: a pixel shows when, for every open
    // clip, its bit says "inside" (or "outside" for an inverted clip).
    const size_t level = stack.size();
    if (hasStencil && level >= kStencilLevels && !deepClipLogged_) {
        deepClipLogged_ = true;
        logError("GL renderer: clips nested deeper than %zu do not clip", kStencilLevels);
    }
    bindTarget(target);
    // Level 0 gets bit 1, level 1 gets bit 2, level 2 gets bit 4. A clip that cannot have a bit
    // gets 0, which leaves it out of the test.
    clip.bit = hasStencil && level < kStencilLevels ? static_cast<uint8_t>(1u << level) : 0;
    // An empty shape writes nothing but keeps its bit in the test: a normal clip then hides
    // everything, an inverted one hides nothing.
    if (clip.bit && !clip.vertices.empty()) writeStencil(clip, true);
    // Pushed even with bit 0, so the matching clip-end removes this clip and not an outer one.
    stack.push_back(std::move(clip));
    applyStencilTest();
}

void GLRenderer::endClip() {
    const int target = currentTarget();
    auto it = clips_.find(target);
    if (it == clips_.end() || it->second.empty()) {
        logError("renderer: a clip-end without its clip-begin");
        return;
    }
    Clip clip = std::move(it->second.back());
    it->second.pop_back();
    // Clears must land in the stencil buffer the shape was written to, and another target may be
    // bound by now.
    bindTarget(target);
    if (clip.bit && !clip.vertices.empty()) writeStencil(clip, false);
    applyStencilTest();
}

void GLRenderer::writeStencil(const Clip& clip, bool add) {
    // The shape sets its level's bit (and clears it again at the clip's end);
    // the other levels' bits stay as they are.
    glEnable(GL_STENCIL_TEST);
    // REPLACE stores the reference value, but only in the bits this mask lets through. The test
    // passes everywhere, so an inner shape is also written outside its outer clip; comparing all
    // the bits together in `applyStencilTest` gives the overlap. That method must run after this
    // one, because the state set here would let later draws write into the stencil.
    glStencilMask(clip.bit);
    glStencilFunc(GL_ALWAYS, add ? clip.bit : 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // The shape itself must not show, so only the stencil is written.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(stencil_.id);
    if (stencil_.texture >= 0) glUniform1i(stencil_.texture, 0);
    if (stencil_.threshold >= 0) glUniform1f(stencil_.threshold, clip.threshold);
    glActiveTexture(GL_TEXTURE0);
    unsigned texture = clip.picture ? textureFor(clip.picture.get()) : 0;
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    drawTriangles(clip.vertices, clip.indices);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Builds one comparison from the clips open on the bound target. With a normal clip on bit 1 and
// an inverted one on bit 2, mask is 3 and inside is 1: a stencil value of 1 passes, while 0, 2 and
// 3 are hidden.
void GLRenderer::applyStencilTest() {
    GLuint mask = 0, inside = 0;
    if (auto it = clips_.find(boundTarget_); it != clips_.end()) {
        for (const Clip& clip : it->second) {
            mask |= clip.bit;
            if (!clip.inverted) inside |= clip.bit;
        }
    }
    if (mask == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // Ordinary draws are tested against the bits but must not change them.
    glStencilMask(0x00);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(inside), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// --- owners going away -------------------------------------------------------------

size_t GLRenderer::liveObjectCount() const {
    size_t n = textures_.size() + targets_.size() + 1 /* white */ + 2 /* buffers */ + 1 /* vertex array */;
    // A target counts once for its framebuffer and once more for a depth-stencil buffer; its
    // colour texture is already among the textures.
    for (const auto& [id, t] : targets_) n += t.depthStencil ? 1 : 0;
    for (const auto& [program, p] : programs_) n += p.id ? 1 : 0;
    n += (standard_.id ? 1 : 0) + (stencil_.id ? 1 : 0);
    // The off-screen frame is a framebuffer and two renderbuffers.
    if (screenFramebuffer_) n += 3;
    return n;
}

void GLRenderer::textureDestroyed(const Texture2D* texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    // The GL context is current on the main thread only, so no delete can be issued from here.
    if (std::this_thread::get_id() != thread_) {
        logError("GL renderer: a texture released off the main thread leaks its GL texture");
        return;
    }
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

void GLRenderer::programDestroyed(const Program* program) {
    // The batch holds a bare pointer to the program, so what needs it is drawn while the GL
    // program still exists.
    if (batch_.program == program) drawBatch();
    auto it = programs_.find(program);
    if (it == programs_.end()) return;
    if (it->second.id) glDeleteProgram(it->second.id);
    programs_.erase(it);
}

void GLRenderer::targetDestroyed(int target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Draws that wait for this framebuffer go out before it is deleted.
    if (currentTarget() == target || boundTarget_ == target) drawBatch();
    glDeleteFramebuffers(1, &it->second.framebuffer);
    if (it->second.depthStencil) glDeleteRenderbuffers(1, &it->second.depthStencil);
    targets_.erase(it);
    clips_.erase(target);
    // Deleting a bound framebuffer makes GL fall back to framebuffer 0, so the record is reset and
    // the next draw binds its target anew.
    if (boundTarget_ == target) boundTarget_ = -1;
}

} // namespace engine
