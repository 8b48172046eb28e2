/*
 * Puts a clip-begin and a clip-end command around the drawing of a node's subtree, so that the
 * renderer limits what comes between them. The stencil is not added as a child: it is held by its
 * reference count and lends its transform and shape to the opening command.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/scene/NodeDrawing.h"
#include "engine/scene/Sprite.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return makeAutoreleased<ClippingNode>(&ClippingNode::initWithStencil, stencil);
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

bool ClippingNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // The new stencil is retained before the old one is released, in case the old one held the
    // last reference to it.
    if (stencil) stencil->retain();
    if (stencil_) stencil_->release();
    stencil_ = stencil;
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Leaving before anything is submitted keeps the begin and end commands paired.
    if (!isVisible()) return;
    if (!renderer || !enabled_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    const AffineTransform mine = getNodeToParentTransform().concat(parentTransform);
    DrawCommand begin = stencil_
        ? makeDrawCommand(*stencil_, "clip-begin", stencil_->getNodeToParentTransform().concat(mine),
                          Rect(Vec2(), stencil_->getContentSize()))
        : makeDrawCommand(*this, "clip-begin", mine, Rect(Vec2(), getContentSize()));
    // The command may have been made from the stencil, so node and name are set to this node, as
    // in the clip-end command.
    begin.node = this;
    begin.nodeName = getName();
    begin.text = inverted_ ? "inverted" : "";
    begin.alphaThreshold = alphaThreshold_;
    // A picture as the stencil clips to its opaque pixels; any other stencil
    // to its content rectangle.
    if (auto* picture = dynamic_cast<Sprite*>(stencil_); picture && alphaThreshold_ < 1.0f) {
        Vertex v[4];
        picture->fillQuad(picture->getNodeToParentTransform().concat(mine), v);
        begin.picture = picture->getTexture();
        begin.texture = picture->getTexture() ? picture->getTexture()->getPath() : "";
        renderer->submit(std::move(begin), v, kQuadIndices);
    } else {
        renderer->submit(std::move(begin));
    }
    Node::visit(renderer, parentTransform);
    DrawCommand end;
    end.node = this;
    end.nodeName = getName();
    end.kind = "clip-end";
    renderer->submit(std::move(end));
}

} // namespace engine
