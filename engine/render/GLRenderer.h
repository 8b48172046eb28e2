#pragma once
// The OpenGL ES 3 renderer. It draws the same commands the recording
// renderer keeps: consecutive commands with the same target, texture,
// program with uniform values and blend function go out as one draw call.
// Positions are turned into clip space on the CPU (the design area for the
// screen, the texture's pixels for a render texture), so programs with and
// without the matrix uniform both draw the same way.
//
// Pictures are uploaded the first time they are drawn (and again when their
// pixels change); render textures are framebuffers whose colour texture is
// the one their sprite shows, with a depth-stencil buffer when asked for.
// Clipping uses the stencil buffer. A program that does not compile or link
// is logged once with the driver's log, and its commands draw with the
// standard program. Every GL object goes with its owner (see GpuResources).
//
// Needs a current GLES 3 context and is used on the thread that made it;
// anything handed in from another thread is logged and dropped.

#include "engine/base/Geometry.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Renderer.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class GLRenderer : public Renderer, public GpuResourceListener {
public:
    using Renderer::pushTarget;
    using Renderer::submit;

    // The screen is drawn into: a framebuffer of its own (off-screen, for a
    // context without a window), or the window's default framebuffer.
    enum class Screen { Offscreen, Window };

    // Null with `error` set when no GLES 3 context is current or the
    // standard program does not build.
    static std::unique_ptr<GLRenderer> create(Screen screen, const Size& frameSize, std::string& error);
    ~GLRenderer() override;

    // The frame in pixels and where the design area goes in it (from the
    // bottom-left), as the view's resolution policy fitted it.
    void setScreenLayout(const Size& frameSize, const Rect& viewport, const Size& designSize);
    const Size& getFrameSize() const { return frameSize_; }

    void beginFrame() override;
    void submit(DrawCommand command, std::span<const Vertex> vertices, std::span<const uint16_t> indices) override;
    void endFrame() override;
    void flush() override;

    void pushTarget(const RenderTarget& target) override;
    void popTarget() override;
    int currentTarget() const override { return stack_.empty() ? 0 : stack_.back(); }
    void clearTarget(int target, const Color4F& color) override;
    // Target 0 is the whole frame (bars included), as shown.
    bool readPixels(int target, Image& out) override;
    bool drawsPixels() const override { return true; }

    // Waits until the GPU has done everything asked of it (benchmarks).
    void finish();
    // Draw calls of the last finished frame and of the frame being drawn.
    int lastFrameDrawCalls() const { return lastDrawCalls_; }
    int drawCalls() const { return drawCalls_; }
    // GL textures, programs, framebuffers and renderbuffers alive now.
    size_t liveObjectCount() const;
    // Compiles and links a program now (null: the standard one); false when it
    // does not build, with the driver's log in `log`.
    bool buildProgram(const Program* program, std::string* log = nullptr);

    void textureDestroyed(const Texture2D* texture) override;
    void programDestroyed(const Program* program) override;
    void targetDestroyed(int target) override;

private:
    struct GpuVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct GLProgram {
        unsigned id = 0;
        bool failed = false;
        std::map<std::string, int> locations;
        int texture = -1, matrix = -1, threshold = -1;
    };
    struct GLTexture {
        unsigned id = 0;
        unsigned version = 0;
        bool smooth = true;
        bool target = false; // a framebuffer's colour texture: never uploaded
    };
    struct GLTarget {
        unsigned framebuffer = 0;
        unsigned depthStencil = 0;
        int width = 0, height = 0;
        const Texture2D* texture = nullptr;
    };
    struct Clip {
        std::vector<GpuVertex> vertices;
        std::vector<uint16_t> indices;
        RefPtr<Texture2D> picture;
        float threshold = -1.0f;
        bool inverted = false;
        uint8_t bit = 0; // its level's stencil bit; 0 when it cannot clip
    };
    static constexpr size_t kStencilLevels = 8;
    struct Batch {
        RefPtr<Texture2D> picture;
        const Program* program = nullptr;
        std::map<std::string, UniformValue> uniforms;
        BlendFunc blend;
        std::vector<GpuVertex> vertices;
        std::vector<uint16_t> indices;
    };

    GLRenderer(Screen screen, const Size& frameSize);
    bool init(std::string& error);
    GLProgram* program(const Program* program);
    GLProgram* standard() { return &standard_; }
    bool buildFrom(const std::string& vertex, const std::string& fragment, const std::string& name, GLProgram& out,
                   std::string* log);
    // The GL texture to sample for a picture, uploading it when needed; 0
    // when it has nothing to show.
    unsigned textureFor(Texture2D* picture);
    GLTarget* targetFor(const RenderTarget& target);
    void bindTarget(int target);
    void projection(int target, float& sx, float& sy) const;
    void drawBatch();
    void drawTriangles(const std::vector<GpuVertex>& vertices, const std::vector<uint16_t>& indices);
    void beginClip(const DrawCommand& command, std::span<const Vertex> vertices, std::span<const uint16_t> indices);
    void endClip();
    void writeStencil(const Clip& clip, bool add);
    void applyStencilTest();
    bool onMainThread(const char* what) const;

    Screen screen_;
    Size frameSize_;
    Rect viewport_;
    Size designSize_;
    std::thread::id thread_;

    unsigned screenFramebuffer_ = 0, screenColor_ = 0, screenDepthStencil_ = 0;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0, vertexArray_ = 0;
    unsigned white_ = 0;
    GLProgram standard_;
    GLProgram stencil_;
    std::unordered_map<const Program*, GLProgram> programs_;
    std::unordered_map<const Texture2D*, GLTexture> textures_;
    std::map<int, GLTarget> targets_;
    std::vector<int> stack_;
    std::map<int, std::vector<Clip>> clips_; // by target
    Batch batch_;
    int boundTarget_ = -1;
    bool deepClipLogged_ = false;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

} // namespace engine
