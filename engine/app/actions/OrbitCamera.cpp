/*
 * Makes a node look turned in depth by squeezing its scale. Starting an orbit records the node's
 * scale as face-on, unless the table holds an entry whose written scale still matches. Each update
 * then moves the angles and computes the scale from the recorded one, not from the current one, so
 * errors do not build up. The table is shared by all orbits and has no lock, so they must run on
 * one thread.
 */
#include "engine/app/actions/OrbitCamera.h"

#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

namespace engine {

namespace {

// A node's scale when seen face-on, and the scale the last turn wrote: when
// the node's scale no longer equals what was written, something else changed
// it and the memory is stale (or belongs to an earlier node at that address).
struct View {
    float faceOnX = 1.0f;
    float faceOnY = 1.0f;
    float writtenX = 1.0f;
    float writtenY = 1.0f;
};

// Entries outlive the action that made them: an orbit that stops away from face-on leaves its
// entry for the next orbit on that node.
std::unordered_map<const Node*, View>& views() {
    static std::unordered_map<const Node*, View> table;
    return table;
}

// The cosine of a rounded pi / 2 is tiny but not 0, so quarter turns are answered exactly. An
// angle of -90 first becomes 270 and gives 0.
float cosDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d == 0.0f) return 1.0f;
    if (d == 90.0f || d == 270.0f) return 0.0f;
    if (d == 180.0f) return -1.0f;
    return static_cast<float>(std::cos(static_cast<double>(d) * std::numbers::pi / 180.0));
}

} // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return makeAutoreleased<OrbitCamera>(&OrbitCamera::initWithOrbit, duration, radius, deltaRadius, angleZ,
                                         deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::initWithOrbit(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                float angleX, float deltaAngleX) {
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    angleZ_ = angleZ;
    deltaAngleZ_ = deltaAngleZ;
    angleX_ = angleX;
    deltaAngleX_ = deltaAngleX;
    return initWithDuration(duration);
}

float OrbitCamera::viewFactor(float angleZ) { return cosDegrees(angleZ); }

void OrbitCamera::forgetAllViews() { views().clear(); }

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    progress_ = 0.0f;
    auto& table = views();
    auto it = table.find(target);
    // After a turn to edge-on the squeezed scale is 0 and the real size survives only in the
    // entry. Recording the current scale as face-on would then leave the node flat.
    const bool fresh =
        it == table.end() || it->second.writtenX != target->getScaleX() || it->second.writtenY != target->getScaleY();
    if (fresh) {
        View view;
        view.faceOnX = view.writtenX = target->getScaleX();
        view.faceOnY = view.writtenY = target->getScaleY();
        table[target] = view;
    }
}

void OrbitCamera::apply(Node& node, float angleZ, float angleX) {
    View& view = views()[&node];
    const float squeeze = viewFactor(angleZ) - 1.0f;
    // The two squared factors add up to 1 and share the squeeze between the axes: angle X 0
    // squeezes only the width, 90 only the height. With angle Z 60 and angle X 0, a face-on width
    // scale of 2 becomes 2 * (1 - 0.5) = 1.
    const float acrossX = cosDegrees(angleX), acrossY = cosDegrees(angleX - 90.0f);
    view.writtenX = view.faceOnX * (1.0f + squeeze * acrossX * acrossX);
    view.writtenY = view.faceOnY * (1.0f + squeeze * acrossY * acrossY);
    node.setScaleX(view.writtenX);
    node.setScaleY(view.writtenY);
}

void OrbitCamera::update(float t) {
    if (!target_) return;
    progress_ = t;
    apply(*target_, getAngleZ(), getAngleX());
}

void OrbitCamera::stop() {
    // Comes before the base stop, which clears the target needed to find the entry.
    if (target_ && viewFactor(getAngleZ()) == 1.0f) views().erase(target_);
    ActionInterval::stop();
}

OrbitCamera* OrbitCamera::clone() const {
    return create(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

// Starts where this orbit ends: angle Z from 0 by -90 becomes -90 by 90.
OrbitCamera* OrbitCamera::reverse() const {
    return create(duration_, radius_ + deltaRadius_, -deltaRadius_, angleZ_ + deltaAngleZ_, -deltaAngleZ_,
                  angleX_ + deltaAngleX_, -deltaAngleX_);
}

} // namespace engine
