#pragma once
// Turns the node in depth, as if the eye orbited it on a sphere: the shop's
// card turn. Angles are in degrees: angle Z is the eye's angle away from the
// screen's normal (0 face-on, 90 edge-on, 180 from behind), angle X the
// direction in the screen plane the eye moves towards (0 turns the node about
// its vertical axis, 90 about its horizontal one). The radius is kept for the
// record; the view is drawn without perspective.
//
// The 2D scene shows the turn as a squeeze of the node's scale across the
// turning axis by cos(Z) (negative past edge-on: the mirrored back). The
// scale the node had face-on is remembered per node across consecutive
// turns, so a turn to edge-on followed by a turn back from edge-on restores it
// exactly; a node back face-on is forgotten again. Other scale changes made
// to the node between two turns end the remembered view. Run no scale action
// on a node while it turns.
//
//   // half a card turn to edge-on, then back from the other side
//   Sequence::create({OrbitCamera::create(0.2f, 1, 0, 0, -90, 0, 0),
//                     OrbitCamera::create(0.2f, 1, 0, 90, -90, 0, 0)})

#include "engine/app/Action.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool initWithOrbit(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                       float deltaAngleX);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    OrbitCamera* clone() const override;
    OrbitCamera* reverse() const override;

    float getRadius() const { return radius_ + deltaRadius_ * progress_; }
    float getAngleZ() const { return angleZ_ + deltaAngleZ_ * progress_; }
    float getAngleX() const { return angleX_ + deltaAngleX_ * progress_; }

    // The squeeze factor of an eye at angle Z: cos(Z), exact at multiples
    // of 90 degrees.
    static float viewFactor(float angleZ);
    // Forgets every remembered face-on scale (tests).
    static void forgetAllViews();

private:
    void apply(Node& node, float angleZ, float angleX);

    float radius_ = 1.0f;
    float deltaRadius_ = 0.0f;
    float angleZ_ = 0.0f;
    float deltaAngleZ_ = 0.0f;
    float angleX_ = 0.0f;
    float deltaAngleX_ = 0.0f;
    float progress_ = 0.0f;
};

} // namespace engine
