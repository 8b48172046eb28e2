#pragma once
// The event hub: local events by integer id (LocalEvent.h) and server
// responses by response id, delivered at once on the caller's stack.
//
//   ObserverCenter::getInstance()->addObserver(this, &QMPveScene::onCreateBullet, EVENT_CREATE_BULLET);
//   ObserverCenter::getInstance()->notify(EVENT_CREATE_BULLET, &request);
//   ObserverCenter::getInstance()->removeObserver(this, EVENT_CREATE_BULLET);
//
//   ObserverCenter::getInstance()->addServerObserver(this, &QMServerLogic::onReqHeroLevelUp,
//                                                    OnReqHeroLevelUp, -1);
//
// Local observers run in list order; server observers in ascending priority,
// equal priorities in registration order. Removal takes out every
// registration of the target under that id and moves the last registration
// into each freed place. The hub owns neither targets nor payloads: an object
// removes each id it registered (one call per id) before it goes away, and a
// payload or response is only valid during the call.
//
// Changing the registrations of an id from inside its own delivery is safe: a
// removed registration is not called afterwards, none is skipped, and one
// added waits for the next delivery (ObserverList.h).
//
// Main thread only; there is no lock.

#include "Classes/Foundation/Event/Observer.h"
#include "Classes/Foundation/Event/ObserverList.h"
#include "Classes/Foundation/Event/SObserver.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

class ObserverCenter {
public:
    static ObserverCenter* getInstance();
    // Drops the hub with every registration; the next getInstance builds an
    // empty one. For tests.
    static void resetInstance();

    template <class T, class C>
    void addObserver(T* target, void (C::*handler)(int, void*), int eventId) {
        add(Observer(target, handler), eventId);
    }
    template <class T>
    void removeObserver(T* target, int eventId) {
        removeLocal(observerIdentity(target), eventId);
    }
    // Calls each observer of the id with (eventId, payload); payload may be null.
    void notify(int eventId, void* payload = nullptr);

    template <class T, class C>
    void addServerObserver(T* target, void (C::*handler)(const QMHttpResponse&), int responseId, int priority) {
        add(SObserver(target, handler, priority), responseId);
    }
    template <class T>
    void removeServerObserver(T* target, int responseId) {
        removeServer(observerIdentity(target), responseId);
    }
    // Called by the transport's dispatch for each response of a reply.
    void notifyServer(int responseId, const QMHttpResponse& response);

    // Registrations a delivery would call now.
    size_t observerCount(int eventId);
    size_t serverObserverCount(int responseId);

private:
    ObserverCenter() = default;

    void add(const Observer& observer, int eventId);
    void add(const SObserver& observer, int responseId);
    void removeLocal(const void* target, int eventId);
    void removeServer(const void* target, int responseId);
    friend struct std::default_delete<ObserverCenter>;

    // Node-based maps: a list stays where it is while lists for new ids are
    // created during a delivery.
    std::unordered_map<int, ObserverList<Observer>> local_;
    std::unordered_map<int, ObserverList<SObserver>> server_;
};
