/*
 * Follows reference counts through retain, release, autorelease and RefPtr, using objects that
 * note their own destruction. A new object starts with one reference; autorelease hands one to the
 * process-wide pool, which gives it up at the next drain. The fixture drains the pool around each
 * test, so leftovers from one test cannot disturb the counts of another.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::AutoreleasePool;
using engine::Ref;
using engine::RefPtr;

// Notes its own destruction, and can run something from its destructor.
class Tracked : public Ref {
public:
    explicit Tracked(std::vector<int>* deaths, int id, std::function<void()> onDeath = {})
        : deaths_(deaths), id_(id), onDeath_(std::move(onDeath)) {}
    ~Tracked() override {
        // The id is noted before the hook runs, so an object destroyed by the hook appears after
        // this one. The vector belongs to the test and must outlive the object.
        deaths_->push_back(id_);
        if (onDeath_) onDeath_();
    }

private:
    std::vector<int>* deaths_;
    int id_;
    std::function<void()> onDeath_;
};

class AutoreleasePoolTest : public ::testing::Test {
protected:
    void SetUp() override { AutoreleasePool::instance().drain(); }
    // Runs while deaths still exists; an object left in the pool would write to that vector when
    // it is finally destroyed.
    void TearDown() override { AutoreleasePool::instance().drain(); }
    std::vector<int> deaths;
};

TEST_F(AutoreleasePoolTest, DrainReleasesUnownedObjectsAndSparesRetainedOnes) {
    auto* loose = new Tracked(&deaths, 1);
    auto* kept = new Tracked(&deaths, 2);
    loose->autorelease();
    kept->autorelease();
    // Raises the count to 2, so the drain takes it back to 1 and the object survives until the
    // release below.
    kept->retain();
    EXPECT_TRUE(AutoreleasePool::instance().contains(loose));

    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, std::vector<int>{1});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, (std::vector<int>{1, 2}));
}

// The count is 2 and the pool must drop both, so it has to remember the same object twice rather
// than once.
TEST_F(AutoreleasePoolTest, EachAutoreleaseCostsOneReferenceAtTheDrain) {
    auto* object = new Tracked(&deaths, 1);
    object->retain();
    object->autorelease();
    object->autorelease();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, std::vector<int>{1});
}

// The pool grows while it is being drained. The new object must go into the next round, neither
// lost nor released in this one.
TEST_F(AutoreleasePoolTest, ObjectsAutoreleasedByDestructorsDuringADrainWaitForTheNext) {
    Tracked* late = nullptr;
    auto* first = new Tracked(&deaths, 1, [&] {
        late = new Tracked(&deaths, 2);
        late->autorelease();
    });
    first->autorelease();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, std::vector<int>{1});
    EXPECT_TRUE(AutoreleasePool::instance().contains(late));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, (std::vector<int>{1, 2}));
}

TEST_F(AutoreleasePoolTest, RefPtrHoldsExactlyOneReference) {
    auto* object = new Tracked(&deaths, 1);
    {
        // Takes over the reference from new without adding one, so the count stays 1. Copies add
        // one each, and a move hands its reference on and leaves the source empty.
        RefPtr<Tracked> a = RefPtr<Tracked>::adopt(object);
        EXPECT_EQ(object->getReferenceCount(), 1u);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        RefPtr<Tracked> c = std::move(b);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        EXPECT_FALSE(b);
        c = c; // self-assignment must not drop the object
        EXPECT_EQ(object->getReferenceCount(), 2u);
        c = nullptr;
        EXPECT_EQ(object->getReferenceCount(), 1u);
        RefPtr<Ref> base = a;
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, std::vector<int>{1});
}

TEST_F(AutoreleasePoolTest, RefPtrReassignedToTheObjectItHoldsKeepsIt) {
    auto* object = new Tracked(&deaths, 1);
    RefPtr<Tracked> p = RefPtr<Tracked>::adopt(object);
    // The new reference has to be taken before the old one is dropped; the other way round, the
    // count would touch 0 and destroy the object.
    p = object;
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

} // namespace
