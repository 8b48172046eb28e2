#include "host/desktop/DesktopHost.h"

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMDesktopHost.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileUtils.h"
#include "host/desktop/TestCard.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <thread>

// The game may not define its entry point yet; a weak reference lets the host
// link either way and say so.
extern "C" void quillmere_app_init() __attribute__((weak));

namespace host {
namespace {

std::atomic<bool> g_stop{false};

// Answers the game's host calls in place of the phone's Java activity; its
// publisher lives on the game server the transport talks to.
QMDesktopHost& desktopHost() {
    static QMDesktopHost host;
    return host;
}

} // namespace

DesktopHost::DesktopHost(HostOptions options) : options_(std::move(options)) {}

DesktopHost::~DesktopHost() = default;

void DesktopHost::requestStop() { g_stop.store(true); }

void DesktopHost::configureFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({options_.assetsDir});
    if (!options_.writableDir.empty()) files->setWritablePath(options_.writableDir);
    // A bad settings file is logged by the loader; the defaults stay.
    if (!options_.deviceFile.empty()) engine::DeviceInfo::getInstance()->loadSettingsFile(options_.deviceFile);
    desktopHost().setBaseAddressProvider([] { return HttpTool::getInstance()->getBaseAddress(); });
    JniFunc::setHost(&desktopHost());
    if (options_.road.serverHost &&
        !HttpTool::getInstance()->setServerAddr(*options_.road.serverHost, options_.road.serverPort)) {
        engine::logError("quillmere: --server names no usable address; the build's default stays");
    }
}

namespace {

// Transfers still in flight end before the director (and the task queue their
// completions go to) does.
void shutDownEngine() {
    engine::HttpClient::resetInstance();
    engine::Director::resetInstance();
}

} // namespace

int DesktopHost::run() {
    configureFiles();
    if (options_.render.testCard) return runTestCard();
    if (quillmere_app_init == nullptr) {
        std::fprintf(stderr, "quillmere: no first scene (the game has no app-init entry point yet)\n");
        return 0;
    }
    if (options_.seed) {
        const long seed = *options_.seed;
        QMAppDelegate::setSeedClock([seed] { return static_cast<std::time_t>(seed); });
    }
    quillmere_app_init();
    engine::Application* app = engine::Application::getInstance();
    if (app == nullptr) {
        engine::logError("quillmere: the app-init entry point made no application object");
        return 1;
    }
    app->initGLContextAttrs();
    if (!startDrawing()) return 1;
    engine::Director* director = engine::Director::getInstance();
    // A run that waits for a scene without a window steps the fixed clock too.
    const bool fixed =
        options_.frames || ((!options_.road.until.empty() || options_.road.playsStage()) && !options_.render.window);
    director->setClock(fixed ? engine::Director::Clock::Fixed : engine::Director::Clock::Real);
    if (!app->applicationDidFinishLaunching()) {
        engine::logError("quillmere: the application did not finish launching");
        shutDownEngine();
        return 1;
    }
    if (director->getNextScene() == nullptr && director->getRunningScene() == nullptr) {
        std::fprintf(stderr, "quillmere: no first scene (launching ran no scene)\n");
        shutDownEngine();
        return 0;
    }
    if (render_) {
        if (options_.road.active() && render_->picturesSteps()) render_->drawOnlySteps();
        render_->attach();
    }
    if (options_.road.active()) {
        road_ = std::make_unique<RoadPlayer>(options_.road);
        road_->attach();
    }
    runFrames();
    if (render_) render_->reportSteps();
    const int code = road_ ? road_->exitCode() : 0;
    road_.reset();
    shutDownEngine();
    render_.reset();
    return code;
}

void DesktopHost::runFrames() {
    engine::Director* director = engine::Director::getInstance();
    unsigned long frame = 0;
    if (director->getClock() == engine::Director::Clock::Fixed) {
        // --frames bounds the run; --until alone runs until its scene stands or its time is up.
        const unsigned long limit = options_.frames.value_or(~0UL);
        for (unsigned long i = 0; i < limit && !g_stop.load() && !director->hasEnded(); ++i) {
            director->mainLoop();
            ++frame;
            // The road acts on the frame just drawn; its steps are pictured before it is presented.
            const bool goOn = !road_ || road_->afterFrame(frame);
            if (!afterFrame(frame) || !goOn) break;
            if (road_ && (!options_.road.until.empty() || options_.road.playsStage())) road_->pace();
        }
        if (render_) render_->finished(frame);
        return;
    }
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!g_stop.load() && !director->hasEnded()) {
        director->mainLoop();
        ++frame;
        const bool goOn = !road_ || road_->afterFrame(frame);
        if (!afterFrame(frame) || !goOn) break;
        next += std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        auto now = clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;
        }
    }
}

bool DesktopHost::startDrawing() {
    if (!options_.render.draws()) return true;
    std::string error;
    render_ = RenderHost::create(options_.render, error);
    if (!render_) {
        engine::logError("quillmere: can not draw: %s", error.c_str());
        return false;
    }
    render_->prepareView();
    return true;
}

int DesktopHost::runTestCard() {
    if (!startDrawing()) return 1;
    engine::Director* director = engine::Director::getInstance();
    // A run that waits for a scene without a window steps the fixed clock too.
    const bool fixed = options_.frames || (!options_.road.until.empty() && !options_.render.window);
    director->setClock(fixed ? engine::Director::Clock::Fixed : engine::Director::Clock::Real);
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("Quillmere"));
    director->getOpenGLView()->setDesignResolutionSize(engine::GLView::kDefaultWidth, engine::GLView::kDefaultHeight,
                                                       engine::ResolutionPolicy::ShowAll);
    if (render_) render_->attach();
    director->runWithScene(makeTestCard());
    runFrames();
    engine::Director::resetInstance();
    render_.reset();
    return 0;
}

bool DesktopHost::afterFrame(unsigned long frame) {
    if (!render_) return true;
    if (road_ && render_->picturesSteps()) {
        const std::vector<RoadStep>& steps = road_->steps();
        for (; stepsPictured_ < steps.size(); ++stepsPictured_) {
            render_->pictureStep(steps[stepsPictured_].number, steps[stepsPictured_].scene, frame);
        }
    }
    render_->frameDone(frame);
    if (render_->isPausedAt(frame)) {
        render_->holdFrame(frame, g_stop);
        return false;
    }
    return render_->pumpEvents();
}

} // namespace host
