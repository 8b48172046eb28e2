// Boxes and the collision pass: the overlap test on axis-aligned and oriented boxes, the
// layer pass with its camps and skips, removal and registration while a pass runs, and
// boxes that follow their entity.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/ProcessState.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Collider/QMColliderManager.h"
#include "Classes/Battle/Entity/QMEnity.h"
#include "engine/base/Ref.h"

namespace {
// An entity without a skeleton that logs the overlaps it is told of and can run a step
// from inside its listener.
class Probe : public QMEnity {
public:
    static Probe* create(std::string name, std::vector<std::string>* log) {
        return engine::makeAutoreleased<Probe>([&](Probe* p) {
            p->m_name = std::move(name);
            p->m_log = log;
            return p->init("", "");
        });
    }

    void onCollider(QMCollider*, QMCollider* other) override {
        auto* owner = dynamic_cast<Probe*>(other->getParent());
        m_log->push_back(m_name + ">" + (owner ? owner->m_name : "?"));
        if (onHit) onHit(other);
    }

    std::function<void(QMCollider* other)> onHit;

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::resetProcessState(); }
    void TearDown() override {
        for (Probe* p : m_probes) p->release();
        enginetest::resetProcessState();
    }

    // A probe at (x, y) with one centred box of its group and camp.
    Probe* probe(const std::string& name, ColliderGroup group, int camp, float x, float y, float w = 20, float h = 20) {
        Probe* p = Probe::create(name, &log);
        p->retain();
        m_probes.push_back(p);
        p->addCollider(group, engine::Size(w, h), engine::Vec2(0.5f, 0.5f))->setCampMask(camp);
        p->setPosition(x, y);
        return p;
    }
    static QMCollider* box(Probe* p) { return p->getColliders().front(); }
    // Lets a probe be freed for good by the test itself.
    void forget(Probe* p) { m_probes.erase(std::find(m_probes.begin(), m_probes.end(), p)); }

    QMColliderManager* manager() { return QMColliderManager::getInstance(); }
    size_t layerSize(ColliderGroup g) {
        auto it = manager()->getLayers().find(g);
        return it == manager()->getLayers().end() ? 0 : it->second.size();
    }

    std::vector<std::string> log;

private:
    std::vector<Probe*> m_probes;
};
} // namespace

TEST_F(ColliderTest, OverlapTestOnAxisAlignedAndOrientedBoxes) {
    struct Case {
        const char* name;
        float bx, by, rotationA, rotationB;
        bool rotated;
        bool expected;
    };
    // Box a is 20 x 20 centred at (100, 100).
    const Case cases[] = {
        {"axis-aligned overlap", 110, 110, 0, 0, false, true},
        {"axis-aligned boxes sharing an edge collide", 120, 100, 0, 0, false, true},
        {"axis-aligned apart", 121, 100, 0, 0, false, false},
        {"oriented overlap", 110, 110, 0, 0, true, true},
        {"oriented boxes sharing an edge do not", 120, 100, 0, 0, true, false},
        // Two diamonds whose bounding rects overlap while the boxes themselves do not.
        {"diamonds corner to corner", 125, 125, 45, 45, true, false},
        {"diamond into a square", 124, 100, 45, 0, true, true},
    };
    for (const Case& c : cases) {
        Probe* a = probe("a", ColliderGroup::Bullet, 1, 0, 0);
        Probe* b = probe("b", ColliderGroup::EnemyBody, 2, 0, 0);
        box(a)->setRotated(c.rotated);
        box(b)->setRotated(c.rotated);
        a->setRotation(c.rotationA);
        b->setRotation(c.rotationB);
        a->setPosition(100, 100);
        b->setPosition(c.bx, c.by);
        EXPECT_EQ(manager()->isColliderWithEachOther(box(a), box(b)), c.expected) << c.name;
        EXPECT_EQ(manager()->isColliderWithEachOther(box(b), box(a)), c.expected) << c.name;
    }
}

TEST_F(ColliderTest, PassTellsBothSidesBulletFirstAndKeepsCampsApart) {
    Probe* bullet = probe("bullet", ColliderGroup::Bullet, 1, 100, 100);
    Probe* hero = probe("hero", ColliderGroup::HeroBody, 1, 100, 100);
    probe("enemy", ColliderGroup::EnemyBody, 2, 105, 100);
    probe("ship", ColliderGroup::ShipBody, 2, 95, 100);
    Probe* off = probe("off", ColliderGroup::EnemyBody, 2, 100, 100);
    box(off)->setEnabled(false);
    probe("aoe", ColliderGroup::Aoe, 2, 100, 100);

    manager()->RunColliderSystem(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet>enemy", "enemy>bullet", "bullet>ship", "ship>bullet"}));

    // A direct check between two boxes does not look at camps.
    log.clear();
    manager()->CheckColliderWithCollider(box(bullet), box(hero));
    EXPECT_EQ(log, (std::vector<std::string>{"bullet>hero", "hero>bullet"}));
}

TEST_F(ColliderTest, ColliderRemovedDuringAPassIsSkippedAndSweptAfterIt) {
    Probe* first = probe("b1", ColliderGroup::Bullet, 1, 100, 100);
    probe("b2", ColliderGroup::Bullet, 1, 100, 100);
    Probe* enemy = probe("enemy", ColliderGroup::EnemyBody, 2, 100, 100);
    first->onHit = [](QMCollider* other) { dynamic_cast<QMEnity*>(other->getParent())->destroy(); };

    manager()->RunColliderSystem(0.016f);
    // The first bullet's hit removes the enemy: its own listener still ran (a's before b's
    // is the order), the second bullet no longer meets it.
    EXPECT_EQ(log, (std::vector<std::string>{"b1>enemy", "enemy>b1"}));
    EXPECT_TRUE(enemy->isDestroyed());
    EXPECT_EQ(layerSize(ColliderGroup::EnemyBody), 0u);
    EXPECT_EQ(layerSize(ColliderGroup::Bullet), 2u);
}

TEST_F(ColliderTest, FreeingAnEntityInsideAPassLeavesNoDanglingBox) {
    Probe* bullet = probe("bullet", ColliderGroup::Bullet, 1, 100, 100);
    // An enemy held by nothing but itself, freed by the bullet's hit.
    auto doomedEnemy = [&](const std::string& name) {
        Probe* doomed = probe(name, ColliderGroup::EnemyBody, 2, 100, 100);
        forget(doomed);
        engine::AutoreleasePool::instance().drain();
        bullet->onHit = [doomed](QMCollider* other) {
            if (other->getParent() == doomed) doomed->release();
        };
    };
    doomedEnemy("doomed");
    probe("enemy", ColliderGroup::EnemyBody, 2, 100, 100);
    manager()->RunColliderSystem(0.016f);
    // The freed enemy's listener is not called with a dead box; the pass goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"bullet>doomed", "bullet>enemy", "enemy>bullet"}));
    EXPECT_EQ(layerSize(ColliderGroup::EnemyBody), 1u);

    // A later bullet of the same pass walks past the empty place the freed box left.
    log.clear();
    probe("late", ColliderGroup::Bullet, 1, 100, 100);
    doomedEnemy("doomed2");
    manager()->RunColliderSystem(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet>enemy", "enemy>bullet", "bullet>doomed2", "late>enemy",
                                             "enemy>late"}));
    EXPECT_EQ(layerSize(ColliderGroup::EnemyBody), 1u);

    // Freed outside a pass, a box leaves its layer at once.
    Probe* other = probe("other", ColliderGroup::EnemyBody, 2, 0, 0);
    forget(other);
    engine::AutoreleasePool::instance().drain();
    other->release();
    EXPECT_EQ(layerSize(ColliderGroup::EnemyBody), 1u);
}

TEST_F(ColliderTest, BoxRegisteredDuringAPassJoinsAtOnceAndIsTestedInTheNextPass) {
    Probe* bullet = probe("bullet", ColliderGroup::Bullet, 1, 100, 100);
    probe("enemy", ColliderGroup::EnemyBody, 2, 100, 100);
    bool spawned = false;
    bullet->onHit = [&](QMCollider*) {
        if (!spawned) {
            spawned = true;
            for (int i = 0; i < 40; ++i) probe("new", ColliderGroup::EnemyBody, 2, 100, 100);
        }
    };
    manager()->RunColliderSystem(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"bullet>enemy", "enemy>bullet"}));
    EXPECT_EQ(layerSize(ColliderGroup::EnemyBody), 41u);
    log.clear();
    manager()->RunColliderSystem(0.016f);
    EXPECT_EQ(log.size(), 82u);
}

TEST_F(ColliderTest, ABoxChangedByAListenerMeetsTheRestOfThePassAsItIsNow) {
    struct Case {
        const char* name;
        int farCamp;
        float farX;
        std::function<void(Probe* bullet)> change;
    };
    // The far enemy is out of the bullet's reach, or of its camp, until the change.
    const Case cases[] = {
        {"moved onto it", 2, 300, [](Probe* b) { b->setPosition(300, 100); }},
        {"turned to the other camp", 1, 100, [](Probe* b) { box(b)->setCampMask(2); }},
    };
    for (const Case& c : cases) {
        log.clear();
        manager()->ClearAllCollider();
        Probe* bullet = probe("bullet", ColliderGroup::Bullet, 1, 100, 100);
        probe("near", ColliderGroup::EnemyBody, 2, 100, 100);
        probe("far", ColliderGroup::EnemyBody, c.farCamp, c.farX, 100);
        bool changed = false;
        bullet->onHit = [&](QMCollider*) {
            if (!changed) c.change(bullet);
            changed = true;
        };
        manager()->RunColliderSystem(0.016f);
        EXPECT_EQ(log, (std::vector<std::string>{"bullet>near", "near>bullet", "bullet>far", "far>bullet"})) << c.name;
    }
}

TEST_F(ColliderTest, MissingLayersDoNothingAndClearingAllStartsAfresh) {
    probe("bullet", ColliderGroup::Bullet, 1, 100, 100);
    manager()->RunColliderSystem(0.016f);
    EXPECT_TRUE(log.empty());

    manager()->ClearAllCollider();
    EXPECT_TRUE(manager()->getLayers().empty());
    probe("enemy", ColliderGroup::EnemyBody, 2, 100, 100);
    EXPECT_EQ(manager()->getLayers().size(), 1u);
    EXPECT_EQ(layerSize(ColliderGroup::EnemyBody), 1u);
}

TEST_F(ColliderTest, OnDemandChecksFindOpposingUnits) {
    Probe* aoe = probe("aoe", ColliderGroup::Aoe, 1, 100, 100, 60, 60);
    probe("hero", ColliderGroup::HeroBody, 1, 100, 100);
    Probe* enemy = probe("enemy", ColliderGroup::EnemyBody, 2, 120, 100);
    probe("far", ColliderGroup::EnemyBody, 2, 300, 100);
    Probe* foe = probe("foe", ColliderGroup::HeroBody, 4, 80, 100);
    Probe* gone = probe("gone", ColliderGroup::EnemyBody, 2, 100, 100);
    gone->destroy();

    const std::vector<QMCollider*> hits = manager()->GetUnitCollidersByCollider(box(aoe));
    EXPECT_EQ(hits, (std::vector<QMCollider*>{box(foe), box(enemy)}));

    manager()->CheckColliderWithLayer(box(aoe), ColliderGroup::EnemyBody);
    EXPECT_EQ(log, (std::vector<std::string>{"aoe>enemy", "enemy>aoe"}));
    log.clear();
    manager()->CheckColliderWithLayer(box(aoe), ColliderGroup::ShipBody);
    EXPECT_TRUE(log.empty());
}

TEST_F(ColliderTest, BoxesFollowTheirEntity) {
    Probe* p = probe("p", ColliderGroup::HeroBody, 1, 100, 100, 20, 10);
    QMCollider* c = p->addCollider(ColliderGroup::HeroBody, engine::Size(10, 10), engine::Vec2(0.0f, 0.0f));
    p->setPosition(200, 50);
    EXPECT_EQ(box(p)->getBoundingRect(), engine::Rect(190, 45, 20, 10));
    EXPECT_EQ(c->getBoundingRect(), engine::Rect(200, 50, 10, 10));

    // Scaling doubles the box around the same origin and anchor.
    p->setScale(2.0f);
    EXPECT_EQ(box(p)->getBoundingRect(), engine::Rect(180, 40, 40, 20));
    EXPECT_EQ(c->getBoundingRect(), engine::Rect(200, 50, 20, 20));
    EXPECT_EQ(c->getCenter(), engine::Vec2(10, 10));

    // A flip mirrors the anchor and moves the box at once.
    c->setColliderFlipX(1.0f);
    EXPECT_FLOAT_EQ(c->getColliderAnchor().x, 1.0f);
    EXPECT_EQ(c->getBoundingRect(), engine::Rect(180, 50, 20, 20));
    c->setColliderFlipX(1.0f);
    EXPECT_FLOAT_EQ(c->getColliderAnchor().x, 1.0f);

    // An oriented box turns with its entity.
    p->setScale(1.0f);
    box(p)->setRotated(true);
    p->setRotation(90);
    const engine::Rect r = box(p)->getBoundingRect();
    EXPECT_NEAR(r.size.width, 10, 1e-3);
    EXPECT_NEAR(r.size.height, 20, 1e-3);
    EXPECT_NEAR(r.getMidX(), 200, 1e-3);
    EXPECT_NEAR(r.getMidY(), 50, 1e-3);
}
