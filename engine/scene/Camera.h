#pragma once
// The view onto a scene. Every scene has a default camera, a node made on
// first use that sits at the centre of the design area; moving it (by hand or
// with actions, as a screen shake does) offsets what is drawn the other way.
// It is the scene's child below every other z order and keeps that z order
// (the director finds it there each frame).

#include "engine/scene/Node.h"

namespace engine {

class Scene;

class Camera : public Node {
public:
    static constexpr const char* kDefaultName = "__default_camera";

    // The running scene's default camera (the scene about to run when none
    // runs yet); null without a scene.
    static Camera* getDefaultCamera();
    static Camera* getDefaultCamera(Scene* scene);
    // The transform the director draws a scene with: the inverse of its
    // camera's offset from the centre. Identity without a camera.
    static AffineTransform viewTransform(const Scene* scene);

    // Where the camera is, relative to the design area's centre.
    Vec2 getViewOffset() const;

    bool init() override;
};

} // namespace engine
