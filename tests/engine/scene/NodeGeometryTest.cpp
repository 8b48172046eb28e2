#include "engine/scene/Node.h"

#include "engine/app/DirectorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using NodeGeometryTest = enginetest::DirectorFixture;

// Nodes made here are kept by the test, not the pool.
RefPtr<Node> makeNode(Vec2 position, Size size, Vec2 anchor = {0.5f, 0.5f}, float rotation = 0, Vec2 scale = {1, 1}) {
    RefPtr<Node> n(Node::create());
    n->setPosition(position);
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setRotation(rotation);
    n->setScale(scale.x, scale.y);
    return n;
}

struct ConversionCase {
    const char* name;
    // parent
    Vec2 parentPosition;
    float parentRotation;
    Vec2 parentScale;
    // child (anchor 0.5 on a 20 x 10 box)
    Vec2 childPosition;
    float childRotation;
    Vec2 childScale;
    // a point in the child's space and where it lands in the world
    Vec2 local;
    Vec2 world;
};

class NodeConversionTest : public enginetest::DirectorFixture, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(NodeConversionTest, NodeToWorldAndBack) {
    const ConversionCase& c = GetParam();
    RefPtr<Node> parent = makeNode(c.parentPosition, Size(100, 100), {0, 0}, c.parentRotation, c.parentScale);
    RefPtr<Node> child = makeNode(c.childPosition, Size(20, 10), {0.5f, 0.5f}, c.childRotation, c.childScale);
    parent->addChild(child.get());
    Vec2 world = child->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-3) << c.name;
    EXPECT_NEAR(world.y, c.world.y, 1e-3) << c.name;
    Vec2 back = child->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3);
    EXPECT_NEAR(back.y, c.local.y, 1e-3);
    // The AR forms measure from the anchor (10, 5).
    Vec2 ar = child->convertToNodeSpaceAR(c.world);
    EXPECT_NEAR(ar.x, c.local.x - 10, 1e-3);
    EXPECT_NEAR(ar.y, c.local.y - 5, 1e-3);
    EXPECT_TRUE(child->convertToWorldSpaceAR(ar).fuzzyEquals(c.world, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeConversionTest,
    ::testing::Values(
        // The anchor (10, 5) sits at the child's position.
        ConversionCase{"plain", {0, 0}, 0, {1, 1}, {50, 50}, 0, {1, 1}, {10, 5}, {50, 50}},
        ConversionCase{"translated_parent", {100, 200}, 0, {1, 1}, {50, 50}, 0, {1, 1}, {0, 0}, {140, 245}},
        // Clockwise: the child's +x (local (20, 5), 10 right of the anchor) points down.
        ConversionCase{"rotated_child", {0, 0}, 0, {1, 1}, {50, 50}, 90, {1, 1}, {20, 5}, {50, 40}},
        ConversionCase{"rotated_parent", {100, 100}, 90, {1, 1}, {50, 0}, 0, {1, 1}, {10, 5}, {100, 50}},
        ConversionCase{"scaled_parent", {0, 0}, 0, {2, 3}, {10, 10}, 0, {1, 1}, {20, 10}, {40, 45}},
        ConversionCase{"scaled_and_rotated", {10, 0}, 180, {2, 2}, {5, 5}, 0, {0.5f, 0.5f}, {10, 5}, {0, -10}},
        ConversionCase{"flipped_child", {0, 0}, 0, {1, 1}, {50, 50}, 0, {-1, 1}, {20, 5}, {40, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeGeometryTest, BoundingBoxIsTheContentRectInTheParentsSpace) {
    struct Case {
        Vec2 anchor;
        float rotation;
        Vec2 scale;
        Rect expected;
    } cases[] = {
        {{0.5f, 0.5f}, 0, {1, 1}, Rect(90, 195, 20, 10)},
        {{0, 0}, 0, {2, 1}, Rect(100, 200, 40, 10)},
        {{0.5f, 0.5f}, 90, {1, 1}, Rect(95, 190, 10, 20)},
        {{0, 0}, 90, {1, 1}, Rect(100, 180, 10, 20)},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = makeNode({100, 200}, Size(20, 10), c.anchor, c.rotation, c.scale);
        Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST_F(NodeGeometryTest, IgnoringTheAnchorPlacesByTheOrigin) {
    RefPtr<Node> n = makeNode({100, 200}, Size(20, 10));
    n->setIgnoreAnchorPointForPosition(true);
    EXPECT_EQ(n->getBoundingBox(), Rect(100, 200, 20, 10));
    EXPECT_EQ(n->getAnchorPointInPoints(), Vec2(10, 5));
}

// A turned node keeps the cosine and sine of its angle while it only moves: every turn,
// back to an angle it had before, to none or on by the smallest step, gives the same
// transform as a node made fresh at that place and angle.
TEST_F(NodeGeometryTest, ATurnedNodeThatMovesAndTurnsAgainHasTheTransformOfAFreshOne) {
    RefPtr<Node> n = makeNode({0, 0}, Size(20, 10), {0.25f, 0.5f}, 0, {2, 3});
    const float nextTo30 = std::nextafter(30.0f, 31.0f);
    const float angles[] = {30, 30, 60, 30, nextTo30, 0, -0.0f, -45, -45, 30};
    float x = 0;
    for (float angle : angles) {
        n->setRotation(angle);
        // A move alone after every turn, as a flying bullet's frame has.
        for (int step = 0; step < 2; ++step) {
            x += 7;
            n->setPosition(x, 40);
            const RefPtr<Node> fresh = makeNode({x, 40}, Size(20, 10), {0.25f, 0.5f}, angle, {2, 3});
            EXPECT_EQ(n->getNodeToParentTransform(), fresh->getNodeToParentTransform()) << angle << " step " << step;
        }
    }
}

// Records the world transform each walk hands it.
class RecordingNode : public Node {
public:
    static RecordingNode* create() { return engine::makeAutoreleased<RecordingNode>(); }
    void draw(engine::Renderer*, const engine::AffineTransform& world) override {
        seen = world;
        ++draws;
    }
    engine::AffineTransform seen;
    int draws = 0;
};

// Hands its children a transform of its own instead of its world (as a render
// target does), here its world moved by `offset`.
class OffsettingNode : public Node {
public:
    static OffsettingNode* create() { return engine::makeAutoreleased<OffsettingNode>(); }
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform) override {
        const engine::AffineTransform mine = getNodeToParentTransform()
                                                 .concat(parentTransform)
                                                 .concat(engine::AffineTransform::translation(offset.x, offset.y));
        for (Node* child : getChildren()) child->visit(renderer, mine);
    }
    Vec2 offset;
};

// Transforms are cached after a walk; whatever changes between two walks must
// still reach what the next one draws: the node's own geometry, an ancestor's
// at any height, the parent itself, the transform a parent or the caller hands
// down, and what changed while a subtree was hidden. The child (a 20 x 10 box
// anchored at its middle) has a child of its own at its origin, so both the
// walk through children and the leaf's are checked.
TEST_F(NodeGeometryTest, TheWalkDrawsWithTheGeometryOfTheMomentAfterChanges) {
    // root -> a (at 100, 100) -> child (at 50, 50) -> grandchild; root -> b (at 300, 0, scale 2);
    // root -> offsetting (offset 0, 0).
    struct Tree {
        Node* root;
        Node* a;
        Node* b;
        OffsettingNode* offsetting;
        RecordingNode* child;
        RecordingNode* grandchild;
        engine::AffineTransform rootTransform = engine::AffineTransform::IDENTITY;
        void walk() const { root->visit(nullptr, rootTransform); }
        void moveChildTo(Node* parent) const {
            RefPtr<Node> keep(child);
            child->removeFromParentAndCleanup(false);
            parent->addChild(child);
        }
    };
    struct Case {
        const char* name;
        void (*change)(Tree& t);
        Vec2 childAnchorInWorld; // the child's local (10, 5)
        Vec2 grandchildInWorld; // the grandchild's origin
    } cases[] = {
        {"unchanged", [](Tree&) {}, {150, 150}, {140, 145}},
        {"parent_moves", [](Tree& t) { t.a->setPosition(110, 100); }, {160, 150}, {150, 145}},
        {"parent_scales", [](Tree& t) { t.a->setScale(2); }, {200, 200}, {180, 190}},
        {"parent_turns", [](Tree& t) { t.a->setRotation(90); }, {150, 50}, {145, 60}},
        {"parent_moves_and_back",
         [](Tree& t) {
             t.a->setPosition(0, 0);
             t.a->setPosition(100, 100);
         },
         {150, 150},
         {140, 145}},
        {"root_moves", [](Tree& t) { t.root->setPosition(-100, 10); }, {50, 160}, {40, 155}},
        {"walked_from_elsewhere",
         [](Tree& t) { t.rootTransform = engine::AffineTransform::translation(0, -50); },
         {150, 100},
         {140, 95}},
        {"child_moves", [](Tree& t) { t.child->setPosition(60, 40); }, {160, 140}, {150, 135}},
        // Clockwise: the origin, 10 left and 5 below the anchor, turns to 5 left and 10 above.
        {"child_turns", [](Tree& t) { t.child->setRotation(90); }, {150, 150}, {145, 160}},
        {"child_resized", [](Tree& t) { t.child->setContentSize(Size(40, 10)); }, {140, 150}, {130, 145}},
        {"child_anchored_elsewhere", [](Tree& t) { t.child->setAnchorPoint({0, 0}); }, {160, 155}, {150, 150}},
        {"child_ignores_its_anchor",
         [](Tree& t) { t.child->setIgnoreAnchorPointForPosition(true); },
         {160, 155},
         {150, 150}},
        {"child_changes_parent", [](Tree& t) { t.moveChildTo(t.b); }, {400, 100}, {380, 90}},
        {"child_changes_parent_and_back",
         [](Tree& t) {
             t.moveChildTo(t.b);
             t.walk();
             t.moveChildTo(t.a);
         },
         {150, 150},
         {140, 145}},
        {"child_moves_under_a_parent_handing_down_its_own",
         [](Tree& t) {
             t.moveChildTo(t.offsetting);
             t.walk();
             t.offsetting->offset = Vec2(7, 0);
         },
         {57, 50},
         {47, 45}},
        {"shown_again_after_parent_moved",
         [](Tree& t) {
             t.child->setVisible(false);
             t.a->setPosition(0, 0);
             t.walk();
             t.child->setVisible(true);
         },
         {50, 50},
         {40, 45}},
        {"parent_shown_again_after_grandparent_moved",
         [](Tree& t) {
             t.a->setVisible(false);
             t.root->setPosition(0, 100);
             t.walk();
             t.a->setVisible(true);
         },
         {150, 250},
         {140, 245}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root(Node::create());
        root->setAnchorPoint({0, 0});
        Tree t{root.get(), Node::create(), Node::create(), OffsettingNode::create(), RecordingNode::create(),
               RecordingNode::create()};
        t.a->setAnchorPoint({0, 0});
        t.a->setPosition(100, 100);
        t.b->setAnchorPoint({0, 0});
        t.b->setPosition(300, 0);
        t.b->setScale(2);
        t.offsetting->setAnchorPoint({0, 0});
        root->addChild(t.a);
        root->addChild(t.b);
        root->addChild(t.offsetting);
        t.child->setContentSize(Size(20, 10));
        t.child->setPosition(50, 50);
        t.a->addChild(t.child);
        t.grandchild->setAnchorPoint({0, 0});
        t.child->addChild(t.grandchild);

        t.walk();
        t.walk(); // a second walk with nothing changed keeps what the first computed
        c.change(t);
        t.child->draws = t.grandchild->draws = 0;
        t.walk();

        EXPECT_TRUE(t.child->seen.apply({10, 5}).fuzzyEquals(c.childAnchorInWorld, 1e-3f))
            << c.name << ": " << t.child->seen.apply({10, 5}).x << ", " << t.child->seen.apply({10, 5}).y;
        EXPECT_TRUE(t.grandchild->seen.apply({0, 0}).fuzzyEquals(c.grandchildInWorld, 1e-3f))
            << c.name << ": " << t.grandchild->seen.apply({0, 0}).x << ", " << t.grandchild->seen.apply({0, 0}).y;
        EXPECT_EQ(t.child->draws, 1) << c.name; // once per walk, wherever it hangs
        EXPECT_EQ(t.grandchild->draws, 1) << c.name;
    }
}

class NodeTreeTest : public enginetest::DirectorFixture {
protected:
    std::string childNames(const Node& n) {
        std::string out;
        for (Node* c : n.getChildren()) out += c->getName();
        return out;
    }
    Node* named(const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        return n;
    }
};

TEST_F(NodeTreeTest, ChildrenOrderByZThenInsertion) {
    struct Step {
        const char* name;
        int z;
    };
    RefPtr<Node> parent(Node::create());
    for (Step s : {Step{"a", 0}, Step{"b", -1}, Step{"c", 0}, Step{"d", 5}, Step{"e", -1}, Step{"f", 0}}) {
        parent->addChild(named(s.name), s.z);
    }
    EXPECT_EQ(childNames(*parent), "beacfd");
    // A new z is a fresh arrival among its new equals.
    parent->getChildByName("a")->setLocalZOrder(5);
    EXPECT_EQ(childNames(*parent), "becfda");
    parent->reorderChild(parent->getChildByName("d"), 5); // unchanged z keeps its place
    EXPECT_EQ(childNames(*parent), "becfda");
}

// Every z change, up or down, short or across the list, onto a run of equals or to either end, leaves the
// children where a removal and a fresh add would have put them.
TEST_F(NodeTreeTest, ReorderingPlacesTheChildAsIfItWereAddedAgain) {
    struct Entry {
        std::string name;
        int z;
        int arrival;
    };
    std::vector<Entry> model;
    int arrivals = 0;
    auto expected = [&] {
        std::vector<Entry> sorted = model;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Entry& a, const Entry& b) { return a.z != b.z ? a.z < b.z : a.arrival < b.arrival; });
        std::string out;
        for (const Entry& e : sorted) out += e.name;
        return out;
    };
    RefPtr<Node> parent(Node::create());
    const int zs[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
    for (int i = 0; i < 10; ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        parent->addChild(named(name), zs[i]);
        model.push_back({name, zs[i], arrivals++});
    }
    ASSERT_EQ(childNames(*parent), expected());
    struct Move {
        char child;
        int z;
    };
    const Move moves[] = {
        {'b', 2},   // one step up, past nothing of its old z
        {'c', 3},   // down onto a run of equals: it goes after them
        {'f', -7},  // from the end to the front
        {'f', 20},  // and from the front to the end
        {'a', 5},   // up onto a run of equals
        {'j', 1},   // down past several
        {'d', 2},   // among equals of its new z
        {'h', 6},   // unchanged: stays where it is
        {'e', 4},   // one step down
        {'i', -7},  // to the front, after an earlier arrival at that z
        {'g', 100}, // to the end
        {'g', 99},  // still the last
    };
    for (const Move& m : moves) {
        const std::string name(1, m.child);
        Entry& e = *std::find_if(model.begin(), model.end(), [&](const Entry& x) { return x.name == name; });
        if (e.z != m.z) {
            e.z = m.z;
            e.arrival = arrivals++;
        }
        parent->getChildByName(name)->setLocalZOrder(m.z);
        EXPECT_EQ(childNames(*parent), expected()) << m.child << " to z " << m.z;
        EXPECT_EQ(parent->getChildByName(name)->getLocalZOrder(), m.z);
    }
}

TEST_F(NodeTreeTest, DrawingWalkPutsNegativeZBelowTheParentAndSkipsHiddenSubtrees) {
    RefPtr<Node> root(named("r"));
    root->addChild(named("b"), 1);
    root->addChild(named("a"), -1);
    Node* hidden = named("h");
    hidden->addChild(named("x"));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    std::string order;
    root->walkInDrawingOrder([&](Node* n) { order += n->getName(); });
    EXPECT_EQ(order, "arb");
}

TEST_F(NodeTreeTest, LookupsByTagAndNameDirectAndThroughNestedTrees) {
    RefPtr<Node> root(Node::create());
    Node* a = named("a");
    Node* deep = named("deep");
    root->addChild(a, 0, 1);
    a->addChild(named("inner"), 0, 2);
    a->getChildByTag(2)->addChild(deep, 0, 3);
    root->addChild(named("deep"), 0, 4); // a second "deep", shallower but later
    EXPECT_EQ(root->getChildByTag(1), a);
    EXPECT_EQ(root->getChildByTag(3), nullptr);
    EXPECT_EQ(root->findDescendantByTag(3), deep);
    EXPECT_EQ(root->getChildByName("deep")->getTag(), 4);
    EXPECT_EQ(root->findDescendantByName("deep"), deep); // depth first, in child order
    EXPECT_EQ(root->findDescendantByName("missing"), nullptr);
    root->removeChildByTag(1);
    EXPECT_EQ(root->findDescendantByTag(3), nullptr);
}

TEST_F(NodeTreeTest, AddChildRefusesNodesThatWouldBreakTheTree) {
    RefPtr<Node> root(Node::create());
    RefPtr<Node> other(Node::create());
    Node* child = Node::create();
    root->addChild(child, 0, 7);
    other->addChild(child, 0, 8); // already has a parent
    child->addChild(root.get()); // its own ancestor
    root->addChild(nullptr);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(child->getTag(), 7); // a refused add changes nothing
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, CascadedColourAndOpacityMultiplyDownTheTree) {
    RefPtr<Node> root(Node::create());
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255); // mid does not cascade
    mid->setCascadeOpacityEnabled(true);
    mid->setOpacity(128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(mid->getOpacity(), 128);
    root->setCascadeColorEnabled(true);
    root->setColor(engine::Color3B(255, 0, 128));
    EXPECT_EQ(mid->getDisplayedColor(), engine::Color3B(255, 0, 128));
    mid->setColor(engine::Color3B(128, 255, 255));
    EXPECT_EQ(mid->getDisplayedColor(), engine::Color3B(128, 0, 128));
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    Node* moved = Node::create();
    mid->addChild(moved);
    moved->setOpacity(255);
    EXPECT_EQ(moved->getDisplayedOpacity(), 128); // joins under mid's cascade
    moved->removeFromParent();
}

} // namespace
