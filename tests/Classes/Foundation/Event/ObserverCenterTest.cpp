// Delivery order, removal order and changes made from inside a delivery.

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The hub only passes the record on; the transport owns the real class, which
// this program does not link.
class QMHttpResponse {
public:
    int responseId = 0;
};

namespace {

constexpr int kEvent = EVENT_INFO_CHANGE;
constexpr int kResponse = 35;

// A named observer that records its calls and may act from inside them.
class Probe {
public:
    // Probes share the fixture's one list by reference, so the order of calls across different
    // observers can be read from it.
    Probe(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}

    void onEvent(int eventId, void* payload) {
        calls.push_back(name);
        // The name is recorded before the action runs, so a probe that removes itself or starts a
        // nested delivery still appears first.
        if (action) {
            action();
        }
    }
    void onResponse(const QMHttpResponse& response) {
        calls.push_back(name);
        if (action) {
            action();
        }
    }

    std::string name;
    std::vector<std::string>& calls;
    std::function<void()> action;
};

class ObserverCenterTest : public testing::Test {
public:
    // Runs before the fixture's members are destroyed, so the hub lets go of the probes while they
    // still exist.
    void TearDown() override { ObserverCenter::resetInstance(); }

    ObserverCenter* hub() { return ObserverCenter::getInstance(); }

    // Creates a probe the first time its name is used, so a script may remove one that was never
    // added, as in -Z. The unique_ptr keeps its address fixed while the map grows, which matters
    // because the hub holds that address.
    Probe& probe(const std::string& name) {
        auto& p = probes[name];
        if (!p) {
            p = std::make_unique<Probe>(name, calls);
        }
        return *p;
    }

    // "+A" adds A locally, "+A:-1" adds A as a server observer of priority -1,
    // "-A" removes A; server is chosen by the case.
    void run(const std::string& script, bool server) {
        std::istringstream ops(script);
        for (std::string op; ops >> op;) {
            const std::string name =
                op.substr(1, op.find(':') == std::string::npos ? std::string::npos : op.find(':') - 1);
            Probe& p = probe(name);
            if (op[0] == '+' && server) {
                // Adding on the server side needs the :priority part in the script. Without it
                // stoi would get the whole word, such as +A, and throw.
                hub()->addServerObserver(&p, &Probe::onResponse, kResponse, std::stoi(op.substr(op.find(':') + 1)));
            } else if (op[0] == '+') {
                hub()->addObserver(&p, &Probe::onEvent, kEvent);
            } else if (server) {
                hub()->removeServerObserver(&p, kResponse);
            } else {
                hub()->removeObserver(&p, kEvent);
            }
        }
    }

    std::string deliver(bool server) {
        // Drops what earlier deliveries recorded, so the result shows this one alone.
        calls.clear();
        QMHttpResponse response;
        server ? hub()->notifyServer(kResponse, response) : hub()->notify(kEvent);
        std::string joined;
        for (const std::string& c : calls) {
            joined += (joined.empty() ? "" : " ") + c;
        }
        return joined;
    }

    std::vector<std::string> calls;
    std::map<std::string, std::unique_ptr<Probe>> probes;
};

// Removing an entry moves the last one into its place and does not close the gap: A B C without A
// becomes C B. A target added twice is called twice, and one removal takes out both entries. On
// the server side lower priorities come first and equal ones keep the order they were added in, so
// 0, -1, 0, -1 for P Q R S is delivered as Q S P R.
TEST_F(ObserverCenterTest, RegistrationOrderAndRemoval) {
    struct Case {
        const char* script;
        bool server;
        const char* called;
    } const cases[] = {
        {"+A +B", false, "A B"},
        {"+A +B -A", false, "B"},
        {"+A +B +C -A", false, "C B"},
        {"+A +B +C -C", false, "A B"},
        {"+A +A", false, "A A"},
        {"+A +B +A -A", false, "B"},
        {"+A -Z", false, "A"},
        {"", false, ""},
        {"+P:0 +Q:-1 +R:0 +S:-1", true, "Q S P R"},
        {"+P:0 +Q:0 +R:0 -P", true, "R Q"},
        {"+P:0 +Q:-1 +P:-1", true, "Q P P"},
        {"+P:5 +Q:-3 +R:0 +S:5 +T:-3", true, "Q T R P S"},
    };
    for (const Case& c : cases) {
        run(c.script, c.server);
        EXPECT_EQ(deliver(c.server), c.called) << c.script;
        // The hub goes before the probes, since it still holds their addresses.
        ObserverCenter::resetInstance();
        probes.clear();
    }
}

TEST_F(ObserverCenterTest, IdsAreSeparateAndLocalAndServerTablesToo) {
    Probe& a = probe("A");
    hub()->addObserver(&a, &Probe::onEvent, EVENT_PAY_RESULT);
    hub()->addServerObserver(&a, &Probe::onResponse, EVENT_PAY_RESULT, 0);
    // deliver notifies kEvent, where nothing is registered. The observer waits under another id,
    // so the list stays empty.
    EXPECT_EQ(deliver(false), "");
    hub()->notify(EVENT_PAY_RESULT);
    // Exactly one call: notify reached the local entry, not the server entry with the same number.
    EXPECT_EQ(calls.size(), 1u);
    hub()->removeObserver(&a, EVENT_PAY_RESULT);
    EXPECT_EQ(hub()->observerCount(EVENT_PAY_RESULT), 0u);
    EXPECT_EQ(hub()->serverObserverCount(EVENT_PAY_RESULT), 1u);
}

TEST_F(ObserverCenterTest, PayloadAndResponseReachTheHandlerUntouched) {
    struct Scene {
        void onCreateEnemy(int eventId, void* payload) {
            auto* spawn = static_cast<CreateEnemyPayload*>(payload);
            seenId = eventId;
            // The handler answers by writing into the sender's payload. Delivery is finished when
            // notify returns, so the sender can read the result on the next line.
            spawn->result = created;
        }
        void onReply(const QMHttpResponse& response) { seen = &response; }
        // An address that is not an enemy at all. It is only carried and compared, and must never
        // be dereferenced.
        QMBaseEnemy* created = reinterpret_cast<QMBaseEnemy*>(&seenId);
        int seenId = -1;
        const QMHttpResponse* seen = nullptr;
    } scene;
    hub()->addObserver(&scene, &Scene::onCreateEnemy, EVENT_CREATE_ENEMY);
    hub()->addServerObserver(&scene, &Scene::onReply, kResponse, -1);

    CreateEnemyPayload spawn{40011, true, 380.0f, 220.0f, nullptr};
    hub()->notify(EVENT_CREATE_ENEMY, &spawn);
    EXPECT_EQ(scene.seenId, EVENT_CREATE_ENEMY);
    EXPECT_EQ(spawn.result, scene.created);

    QMHttpResponse response;
    hub()->notifyServer(kResponse, response);
    // Comparing addresses shows that the handler got the sender's own response object and not a
    // copy.
    EXPECT_EQ(scene.seen, &response);
}

// A target registered through one base class and removed through another is
// the same target.
TEST_F(ObserverCenterTest, TargetIsTheWholeObjectWhateverItsPointerType) {
    struct Node {
        virtual ~Node() = default;
        int tag = 0;
    };
    struct Listener {
        virtual ~Listener() = default;
        void onEvent(int, void*) { ++count; }
        int count = 0;
    };
    // Both bases have data and a virtual table, so a Node pointer and a Listener pointer to the
    // same menu hold different addresses. Comparing those as they come would miss the removal
    // below and let the count reach 2.
    struct Menu : Node, Listener {};
    Menu menu;
    hub()->addObserver(&menu, &Listener::onEvent, kEvent);
    hub()->notify(kEvent);
    EXPECT_EQ(menu.count, 1);
    Node* asNode = &menu;
    hub()->removeObserver(asNode, kEvent);
    hub()->notify(kEvent);
    EXPECT_EQ(menu.count, 1);
}

// What a handler changes in the list being delivered. Three observers A, B, C
// registered in that order; one of them acts when called.
TEST_F(ObserverCenterTest, ChangesFromInsideADelivery) {
    struct Case {
        const char* what;
        bool server;
        const char* actor;
        std::function<void(ObserverCenterTest&)> act;
        const char* first;
        const char* second;
    };
    auto remove = [](const char* name) {
        return [name](ObserverCenterTest& t) { t.run(std::string("-") + name, false); };
    };
    auto removeServer = [](const char* name) {
        return [name](ObserverCenterTest& t) { t.run(std::string("-") + name, true); };
    };
    // An observer removed during a delivery is not called any more, and one added waits for the
    // next delivery. When B removes A, C must still be called, though C ends up in A's place
    // afterwards: first A B C, then C B. When A removes and re-adds itself, C fills its place and
    // A goes to the end: C B A. A server observer with priority -1 waits as well, then comes
    // first.
    const Case cases[] = {
        {"removes itself", false, "A", remove("A"), "A B C", "C B"},
        {"removes a later one, which is not called", false, "A", remove("B"), "A C", "A C"},
        {"removes an earlier one; the last is not skipped", false, "B", remove("A"), "A B C", "C B"},
        {"removes the last one", false, "A", remove("C"), "A B", "A B"},
        {"removes every one", false, "A", [](ObserverCenterTest& t) { t.run("-A -B -C", false); }, "A", ""},
        {"adds one, which waits", false, "B", [](ObserverCenterTest& t) { t.run("+D", false); }, "A B C", "A B C D"},
        {"adds one and removes it again", false, "A", [](ObserverCenterTest& t) { t.run("+D -D", false); }, "A B C",
         "A B C"},
        {"removes and re-adds itself", false, "A", [](ObserverCenterTest& t) { t.run("-A +A", false); }, "A B C",
         "C B A"},
        {"server: removes a later one", true, "A", removeServer("B"), "A C", "A C"},
        {"server: adds a first-priority one, which waits", true, "C",
         [](ObserverCenterTest& t) { t.run("+D:-1", true); }, "A B C", "D A B C"},
    };
    for (const Case& c : cases) {
        run(c.server ? "+A:0 +B:0 +C:0" : "+A +B +C", c.server);
        Probe& actor = probe(c.actor);
        // Lets the actor change the list in the first delivery only, so the second one shows the
        // order that change left behind.
        bool acted = false;
        actor.action = [&] {
            if (!acted) {
                acted = true;
                c.act(*this);
            }
        };
        EXPECT_EQ(deliver(c.server), c.first) << c.what;
        EXPECT_EQ(deliver(c.server), c.second) << c.what;
        ObserverCenter::resetInstance();
        probes.clear();
    }
}

TEST_F(ObserverCenterTest, NestedDeliveryOfTheSameId) {
    run("+A +B +C", false);
    int depth = 0;
    probe("A").action = [&] {
        // The counter keeps the nested delivery, which calls A again, from starting another one
        // without end.
        if (depth++ == 0) {
            run("-B", false);
            hub()->notify(kEvent);
        }
    };
    // The outer delivery calls A, which removes B and starts the inner one: A, then C. Back in the
    // outer delivery B is skipped and C gets its turn, so the list reads A A C C.
    EXPECT_EQ(deliver(false), "A A C C");
    EXPECT_EQ(deliver(false), "A C");
    EXPECT_EQ(hub()->observerCount(kEvent), 2u);
}

TEST_F(ObserverCenterTest, ResetDropsEveryRegistration) {
    run("+A +B", false);
    ObserverCenter::resetInstance();
    // The probes still exist, so an empty result means the hub forgot them. hub() fetches the
    // instance anew, as a pointer kept from before the reset must not be used.
    EXPECT_EQ(deliver(false), "");
    EXPECT_EQ(hub()->observerCount(kEvent), 0u);
}

} // namespace
