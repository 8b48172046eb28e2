/*
 * Keeps the single event hub and routes registrations and deliveries to the observer list of the
 * given id. Local events and server responses live in separate maps, so the same number in both
 * does not clash. The typed templates in the header build the observer records; the functions here
 * only pick the list.
 */
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Data/QMSingletons.h"

namespace {

// Deleted at process exit, or by resetInstance.
std::unique_ptr<ObserverCenter>& instance() {
    static std::unique_ptr<ObserverCenter> hub;
    return hub;
}

} // namespace

ObserverCenter* ObserverCenter::getInstance() {
    std::unique_ptr<ObserverCenter>& hub = instance();
    if (!hub) {
        // Plain new, because std::make_unique cannot reach the private constructor.
        hub.reset(new ObserverCenter());
    }
    return hub.get();
}

// Pointers taken from getInstance earlier dangle after this.
void ObserverCenter::resetInstance() { instance().reset(); }

void ObserverCenter::add(const Observer& observer, int eventId) { local_[eventId].add(observer); }

// The priority travels inside the observer; nothing is sorted here.
void ObserverCenter::add(const SObserver& observer, int responseId) { server_[responseId].add(observer); }

// Looking up an unknown id creates an empty list, so removing from it needs no check.
void ObserverCenter::removeLocal(const void* target, int eventId) { local_[eventId].remove(target); }

void ObserverCenter::removeServer(const void* target, int responseId) { server_[responseId].remove(target); }

void ObserverCenter::notify(int eventId, void* payload) {
    local_[eventId].deliver([eventId, payload](const Observer& o) { o.handler(eventId, payload); });
}

void ObserverCenter::notifyServer(int responseId, const QMHttpResponse& response) {
    server_[responseId].deliver([&response](const SObserver& o) { o.handler(response); });
}

size_t ObserverCenter::observerCount(int eventId) { return local_[eventId].size(); }

size_t ObserverCenter::serverObserverCount(int responseId) { return server_[responseId].size(); }

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"ObserverCenter", QMSingletons::kEvent,
                                                     &ObserverCenter::resetInstance};
