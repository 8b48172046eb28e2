/*
 * Forwards every analytics call to a single replaceable backend. The public methods differ only in
 * the kind they pass to send(), which builds an AnalyticsEvent and hands it to backend_; that
 * pointer is filled in the constructor and never left null, so send() needs no check.
 */
#include "engine/platform/Analytics.h"

#include "engine/platform/RecordingAnalyticsBackend.h"
#include "engine/base/SingletonRegistry.h"

namespace engine {
namespace {

// A function-local static exists from the first call on, so it does not depend on the order in
// which files set up their globals.
std::unique_ptr<Analytics>& instance() {
    static std::unique_ptr<Analytics> analytics;
    return analytics;
}

} // namespace

Analytics::Analytics() : backend_(std::make_unique<RecordingAnalyticsBackend>()) {}

Analytics* Analytics::getInstance() {
    auto& p = instance();
    // The constructor is private, which rules out std::make_unique.
    if (!p) p.reset(new Analytics());
    return p.get();
}

void Analytics::resetInstance() { instance().reset(); }

void Analytics::setBackend(std::unique_ptr<AnalyticsBackend> backend) {
    // Null installs a fresh recording backend; the old backend is destroyed here.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAnalyticsBackend>();
}

RecordingAnalyticsBackend* Analytics::recording() { return dynamic_cast<RecordingAnalyticsBackend*>(backend_.get()); }

void Analytics::send(AnalyticsEvent::Kind kind, const std::string& name, const std::string& label) {
    backend_->record(AnalyticsEvent{kind, name, label});
}

void Analytics::startLevel(const std::string& level) { send(AnalyticsEvent::Kind::LevelStart, level); }
void Analytics::finishLevel(const std::string& level) { send(AnalyticsEvent::Kind::LevelFinish, level); }
void Analytics::failLevel(const std::string& level) { send(AnalyticsEvent::Kind::LevelFail, level); }
void Analytics::event(const std::string& id, const std::string& label) { send(AnalyticsEvent::Kind::Event, id, label); }
void Analytics::beginPage(const std::string& page) { send(AnalyticsEvent::Kind::PageBegin, page); }
void Analytics::endPage(const std::string& page) { send(AnalyticsEvent::Kind::PageEnd, page); }

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::Analytics", engine::ResetRank::kPlatform,
                                                        &engine::Analytics::resetInstance};
