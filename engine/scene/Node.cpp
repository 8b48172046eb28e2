/*
 * Keeps a tree of reference-counted nodes and carries position, colour, lifecycle and drawing
 * through it. Each parent holds one reference to each child and keeps its list sorted by z, which
 * insertion, reordering and the drawing walks all rely on. Colour and opacity are pushed down when
 * they change, while transforms are only marked dirty and rebuilt when next read. Entering resumes
 * a node's callbacks and actions and exiting pauses them; the scheduler and action manager hold
 * these, keyed by the node. Lifecycle hooks may change the tree, so those walks run over a
 * snapshot and check the parent again before each call.
 */
#include "engine/scene/Node.h"

#include "engine/app/Action.h"
#include "engine/app/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/ProgramState.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace engine {
namespace {

// The children as they are now, each kept alive, for walks whose callbacks may
// change the tree.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

// Treats 255 as one and rounds down: 255 leaves the other factor unchanged, and 200 with 128 gives
// 25600 / 255 = 100.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u); }

// Orders children and z values by z, for the searches of a sorted child list.
struct ZOrderLess {
    // Both argument orders are needed: lower-bound searches compare element with value,
    // upper-bound ones value with element, and equal_range does both.
    bool operator()(const Node* n, int z) const { return n->getLocalZOrder() < z; }
    bool operator()(int z, const Node* n) const { return z < n->getLocalZOrder(); }
};

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

} // namespace

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child someone else still holds outlives this node, so its parent pointer is cleared before
    // the list's reference is given up.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (programState_) programState_->release();
    // Asks only for an existing director, so a node destroyed after it does not bring a new one
    // up. The scheduled update callback captures a bare pointer to this node and must not outlive
    // it.
    if (Director* director = Director::instanceIfExists()) {
        director->getScheduler()->forgetTarget(this);
        director->getActionManager()->forgetTarget(this);
        director->getEventDispatcher()->removeEventListenersForNode(this);
    }
}

bool Node::init() { return true; }

void Node::setProgramState(ProgramState* state) {
    if (state == programState_) return;
    // The new state is retained before the old one is released, in case the old one was all that
    // kept it alive.
    if (state) state->retain();
    if (programState_) programState_->release();
    programState_ = state;
}

void Node::setProgram(Program* program) { setProgramState(program ? ProgramState::create(program) : nullptr); }

Program* Node::getProgram() const { return programState_ ? programState_->getProgram() : nullptr; }

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(child)) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

// Runs before any field of the child is touched, so a refused child keeps its tag, name and z.
bool Node::canAdopt(const Node* child) const {
    if (child == nullptr) {
        logError("Node::addChild: null child");
        return false;
    }
    if (child->parent_ != nullptr) {
        logError("Node::addChild: the child already has a parent");
        return false;
    }
    // The walk starts at this node, so adding a node to itself is refused as well as adding the
    // root of its own tree. A cycle would make the recursive walks endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logError("Node::addChild: a node cannot be its own descendant");
            return false;
        }
    }
    return true;
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    // The upper bound puts the child after its equals, so siblings of one z draw in the order they
    // were added: a new 0 among 0, 0, 1 lands at index 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder, ZOrderLess{});
    children_.insert(at, child);
    // Displayed values are settled before onEnter, so an enter hook already sees the inherited
    // colour and opacity.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    if (running_) {
        // The enter hook may remove the child and drop its last other reference; this one keeps
        // the parent check below valid.
        RefPtr<Node> keep(child);
        child->onEnter();
        // A child added after the parent's transition has finished gets both calls here, since the
        // parent's own walk will not come again.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keeps the child alive through its hooks and past the release at the end, which may drop the
    // last counted reference.
    RefPtr<Node> keep(child);
    // The hooks and the cleanup run while the child is still attached, so they can still reach its
    // parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // An exit hook may already have taken the child away.
    if (child->parent_ != this) return;
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    // Without a parent nothing is inherited, so the displayed values fall back to the node's own.
    child->updateDisplayedColor(Color3B::WHITE);
    child->updateDisplayedOpacity(255);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children that a hook adds during this walk are not in the snapshot and stay.
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) detachChild(child.get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// With several matches the first in z order wins, and among equal z the one placed earlier.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// Searches depth first: a match deep under the first child is returned before a direct child
// further along the list.
Node* Node::findDescendantByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
        if (Node* found = child->findDescendantByTag(tag)) return found;
    }
    return nullptr;
}

Node* Node::findDescendantByName(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) return;
    const int oldZ = child->localZOrder_;
    // An unchanged z returns early, so the child keeps its place among its equals instead of
    // moving behind them.
    if (oldZ == localZOrder) return;
    // Battle entities take a new z from their height on every move, usually a step or two among hundreds of
    // siblings: the child is looked up among its equals only and slides over the few it passes, instead of the
    // whole tail moving out and back. Its new place is the same as erasing it and inserting after its new
    // equals: the others stay sorted, and all of them on the far side of the old place lie beyond the new z.
    const auto equals = std::equal_range(children_.begin(), children_.end(), oldZ, ZOrderLess{});
    const auto at = std::find(equals.first, equals.second, child);
    // The new z is written only after the search by the old one, which needs the list still
    // sorted. The searches below leave the child's own slot out of their range.
    child->localZOrder_ = localZOrder;
    // Moving the first 1 of 0, 1, 1, 3, 5 to z 4 finds the end at index 4, shifts indices 2 and 3
    // down by one and puts the child at index 3, giving 0, 1, 3, 4, 5.
    if (localZOrder > oldZ) {
        const auto to = std::upper_bound(at + 1, children_.end(), localZOrder, ZOrderLess{});
        std::copy(at + 1, to, at);
        *(to - 1) = child;
    } else {
        // Moving the 3 of 0, 1, 1, 3 to z 0 finds index 1, shifts both 1s up by one and gives 0,
        // 0, 1, 1. The copy runs backward because the ranges overlap towards the end.
        const auto to = std::upper_bound(children_.begin(), at, localZOrder, ZOrderLess{});
        std::copy_backward(to, at, at + 1);
        *to = child;
    }
}

void Node::setLocalZOrder(int z) {
    // With a parent the change must go through it, since writing the field alone would leave the
    // parent's list unsorted.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    transformDirty_ = true;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    transformDirty_ = true;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}
void Node::setScaleX(float scale) {
    scaleX_ = scale;
    transformDirty_ = true;
}
void Node::setScaleY(float scale) {
    scaleY_ = scale;
    transformDirty_ = true;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}
void Node::setVisible(bool visible) { visible_ = visible; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

// --- colour -----------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    color_ = color;
    // The node's own colour is kept apart from the displayed one, so the product can be worked out
    // afresh whenever either side changes, without piling up rounding.
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    // Switching the cascade off hands the children white, which brings them back to their own
    // colours.
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B(multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
                              multiply(color_.b, parentColor.b));
    // The push stops at a node that does not cascade; its children were already given white and do
    // not depend on its colour.
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

// --- transforms -------------------------------------------------------------

// Defined here, ahead of its callers, so the walk gets it inline: the fresh
// transform stays in registers instead of being read back from the cache
// field right after it was written (a stall on every moved node).
inline AffineTransform Node::nodeToParent() const {
    // The setters above only raise the dirty flag, so several changes in a row cost one rebuild,
    // here.
    if (!transformDirty_) return transform_;
    AffineTransform t;
    if (rotation_ == 0.0f) {
        // Most nodes never turn; their transform needs no sine or cosine.
        t = {scaleX_, 0.0f, 0.0f, scaleY_, 0.0f, 0.0f};
    } else {
        // Compared by their bits: -0 and NaN have to come back as they went in.
        if (std::bit_cast<uint32_t>(rotation_) != std::bit_cast<uint32_t>(trigAngle_)) {
            const AffineTransform r = AffineTransform::rotationClockwise(rotation_);
            trigAngle_ = rotation_;
            trigCos_ = r.a;
            trigSin_ = r.c;
        }
        // Scales first, then turns clockwise with y pointing up: at 90 degrees and a scaleX of 2
        // the point (1, 0) goes to (0, -2), before the translation.
        t = {trigCos_ * scaleX_, -trigSin_ * scaleX_, trigSin_ * scaleY_, trigCos_ * scaleY_, 0.0f, 0.0f};
    }
    Vec2 pivot = ignoreAnchor_ ? Vec2::ZERO : getAnchorPointInPoints();
    // The translation is chosen so that the pivot lands on the position. With scale 2, size 100 x
    // 50, anchor (0.5, 0.5) and position (300, 200) the pivot is (50, 25) and the translation
    // (200, 150); 2 * 50 + 200 is 300 again.
    t.tx = position_.x - (t.a * pivot.x + t.c * pivot.y);
    t.ty = position_.y - (t.b * pivot.x + t.d * pivot.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getNodeToParentTransform() const { return nodeToParent(); }

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each step applies the inner transform first and the ancestor's after it, so the order of
    // concat matters. The cost grows with the depth, as no world transform is cached.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor point instead of the origin corner. The anchor counts here even
    // when the node ignores it for its position.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// In the parent's space, and from this node's content size alone: children reaching outside it are
// not included.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_)); }

// --- lifecycle --------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the walk, so a child added by a hook is entered by insertChild; it is not in the
    // snapshot and is not entered twice.
    running_ = true;
    resume();
    for (auto& child : snapshot(children_)) {
        // Stops entering children once a hook has taken this node itself out of the running state.
        if (child->parent_ == this && running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Needs onEnter first, and works once per stay: onExit clears the flag for the next entry.
    if (transitionFinished_ || !running_) return;
    transitionFinished_ = true;
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this && transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    // Changes no state; the node keeps running until onExit.
    if (!running_) return;
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    if (!running_) return;
    // Children leave before this node is paused and marked as stopped, the reverse of entering.
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->onExit();
    }
    pause();
    running_ = false;
    transitionFinished_ = false;
}

void Node::cleanup() {
    // Needs no running state, and reaches the whole subtree. A node removed without cleanup keeps
    // its actions and callbacks paused, and the next onEnter resumes them.
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(children_)) {
        if (child->parent_ == this) child->cleanup();
    }
}

void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// --- scheduling -------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    // Scheduled on a node that is not running, the callback starts paused and waits for the resume
    // in onEnter. The same holds for timed callbacks and actions below.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        logError("Node::runAction: null action");
        return nullptr;
    }
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager()->getNumberOfRunningActionsInTarget(this); }

// --- drawing ----------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    const AffineTransform world = nodeToParent().concat(parentTransform);
    // Most nodes of a big scene are leaves: they take the short way.
    if (children_.empty()) {
        draw(renderer, world);
        return;
    }
    visitWithChildren(renderer, world);
}

void Node::visitWithChildren(Renderer* renderer, const AffineTransform& world) {
    // Children are scattered objects: each is asked for a few ahead of its
    // visit (a big layer's walk is otherwise one cache miss after another).
    auto visitChild = [&](size_t i) {
        // The bound check keeps the look-ahead inside the list for the last few children.
        if (i + kPrefetchAhead < children_.size()) prefetch(children_[i + kPrefetchAhead], kHotBytes);
        children_[i]->visit(renderer, world);
    };
    size_t i = 0;
    // The sorted list splits in two around the node: with children at -2, -1, 0 and 3, the first
    // two draw behind it and the others, 0 included, in front.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) visitChild(i);
    draw(renderer, world);
    for (; i < children_.size(); ++i) visitChild(i);
}

void Node::draw(Renderer*, const AffineTransform&) {}

// Must keep the same order as visit. It walks the live list without a snapshot, so fn must not
// add, remove or reorder nodes.
void Node::walkInDrawingOrder(const std::function<void(Node*)>& fn) {
    if (!visible_) return;
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->walkInDrawingOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->walkInDrawingOrder(fn);
}

} // namespace engine
