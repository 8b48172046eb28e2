#pragma once
// The scene graph's element.
//
// Ownership: a parent retains its children; the director retains its scenes
// and the notification node. Nodes are made by static create() functions that
// return them autoreleased (see makeAutoreleased below).
//
// Children are kept in drawing order: by local z, equal z in the order they
// were added. Changing a child's z gives it a fresh place among its new equal
// z's, as if it were added again.
//
// Geometry: position is the anchor point's place in the parent; the anchor is
// a fraction of the content size (0.5, 0.5 by default); scale, then rotation
// (clockwise, in degrees) turn the node around its anchor. A node that ignores
// its anchor (scenes and layers do) is placed, scaled and turned by its origin,
// as if its anchor were (0, 0).
//
// Lifecycle: a node is running between onEnter and onExit. When a node joins a
// running parent it gets onEnter then onEnterTransitionDidFinish; when it
// leaves, onExitTransitionDidStart then onExit, and cleanup when the removal
// asks for it. The hooks go parent first on the way in (onEnter marks the node
// running, then enters its children) and children first on the way out. They
// are idempotent: a subclass calling one by hand on a node already in that
// state changes nothing, so an attached node is never entered twice.
//
// Running nodes get their updates, timers and actions; a node that is not
// running, or that is paused, keeps them but they do not advance. cleanup
// drops them for good (and for every descendant).
//
// A node removed or released inside its own update, timer, action or event
// callback stays alive until that call returns: the engine holds a reference
// around every such call.

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Action;
class Program;
class ProgramState;
class Renderer;

// The two-phase creation every node type uses: allocate, run the virtual
// init, and return the object autoreleased; when init fails the object is
// deleted and null returned. `init` is a member function pointer or a callable
// taking the new object, called with `args`:
//   static MyNode* create() { return makeAutoreleased<MyNode>(); }
//   static MyNode* create(int n) { return makeAutoreleased<MyNode>(&MyNode::initWithCount, n); }
//   static MyNode* create(int n) {
//       return makeAutoreleased<MyNode>([n](MyNode* node) { return node->initWithCount(n); });
//   }
template <class T, class Init, class... Args>
T* makeAutoreleased(Init&& init, Args&&... args) {
    T* object = new T();
    if (!std::invoke(std::forward<Init>(init), object, std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T>
T* makeAutoreleased() {
    return makeAutoreleased<T>([](T* object) { return object->init(); });
}

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // The bytes at the front of a node that every frame reads (the tree,
    // geometry and cached transform); walks ask for these ahead.
    static constexpr size_t kHotBytes = 128;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- tree -------------------------------------------------------------
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // Direct children only; the first in drawing order that matches.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Depth first through every descendant, children before grandchildren of
    // later siblings (pre-order in drawing order).
    Node* findDescendantByTag(int tag) const;
    Node* findDescendantByName(std::string_view name) const;
    template <class T>
    T* findDescendantByName(std::string_view name) const {
        return dynamic_cast<T*>(findDescendantByName(name));
    }

    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // Opaque data for the game; the node does not own it.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- geometry -----------------------------------------------------------
    // The virtual setters are the ones actions call. A subclass overriding one
    // overload adds `using Node::setPosition;` to keep the others visible.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    // Uniform scale; subclasses that keep something in step with their scale
    // (a battle entity's colliders) override this one, which uniform scale
    // actions call.
    virtual void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The x scale; meaningful when the node scales uniformly.
    float getScale() const { return scaleX_; }

    // Clockwise, in degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // --- colour -------------------------------------------------------------
    // The displayed colour and opacity are the node's own, multiplied by the
    // parent's displayed ones when the parent cascades (its cascade flag is
    // on; off by default). Changes reach every cascaded descendant at once.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- transforms ---------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    // Up through every ancestor (the top one's parent space is the world).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // Points relative to the node's origin (bottom-left of its content).
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Points relative to the node's anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned around it
    // when rotated).
    Rect getBoundingBox() const;

    // --- lifecycle ----------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and timers and those of every descendant.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Pauses this node's updates, timers and actions (not its children's).
    virtual void pause();
    virtual void resume();

    // --- scheduling (on the director's scheduler, with this node as target) -
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions ------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing ------------------------------------------------------------
    // Walks the visible subtree in drawing order (children below z 0, the
    // node, the rest), calling draw with each node's world transform. Draws
    // nothing without a renderer; the walk still visits.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer* renderer, const AffineTransform& transform);
    // Calls `fn` for every visible node of the subtree in drawing order
    // (the last call is the topmost node). `fn` must not change the tree;
    // collect the nodes first when the work may.
    void walkInDrawingOrder(const std::function<void(Node*)>& fn);

    // The program (with its uniform values) this node draws with; null means
    // the engine's standard one. setProgram gives the node a fresh state of
    // that program.
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return programState_; }
    void setProgram(Program* program);
    Program* getProgram() const;

private:
    // The cached node-to-parent transform, computed again after a geometry
    // setter ran.
    AffineTransform nodeToParent() const;
    // visit's walk for a node that has children, drawn with `world`.
    void visitWithChildren(Renderer* renderer, const AffineTransform& world);
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    // Every frame's walk reads these (and an action or update usually writes
    // the geometry), so they sit together right after the reference count,
    // in the node's first kHotBytes; the fields below them are read far less
    // often. With thousands of nodes the frame's cost is mostly the cache
    // lines it touches. (Nodes are not aligned to a line: aligned allocation
    // made creating and freeing them markedly slower than the line it saves.)
    int localZOrder_ = 0;
    // The node-to-parent transform, computed again only after a geometry setter.
    mutable AffineTransform transform_;
    Vec2 position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    std::vector<Node*> children_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    Node* parent_ = nullptr;
    ProgramState* programState_ = nullptr; // retained

    int tag_ = kInvalidTag;
    bool transitionFinished_ = false;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;
    Color3B color_;
    Color3B displayedColor_;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    std::string name_;
    void* userData_ = nullptr;
    // The cosine and sine last computed, for the angle in trigAngle_: a node that moves
    // every frame at a fixed turn (a straight bullet) needs them at every move. Only a
    // turned node reads them, so the unturned start never answers for a real angle.
    mutable float trigAngle_ = 0.0f;
    mutable float trigCos_ = 1.0f;
    mutable float trigSin_ = 0.0f;
};

} // namespace engine
