#pragma once
// Draws its children only where its stencil node (or, without one, its own
// content rectangle) is; inverted, only outside it. The clip is a
// "clip-begin" command with the stencil's world quad before the children and
// a "clip-end" command after them; a GPU renderer writes the quad into the
// stencil buffer. A sprite as the stencil with an alpha threshold below 1
// clips to the sprite's pixels whose alpha is above the threshold.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    bool initWithStencil(Node* stencil);

    Node* stencil_ = nullptr; // retained
    bool inverted_ = false;
    bool enabled_ = true;
    float alphaThreshold_ = 1.0f;
};

} // namespace engine
