#include "engine/scene/Camera.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Vec2 centre() {
    Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

constexpr int kCameraZOrder = -0x7FFFFFFF;

// The default camera is added below every z order a screen uses, so it is
// among the first children: looking there finds it without reading every
// child's name each frame.
Camera* findDefault(const Scene* scene) {
    for (Node* child : scene->getChildren()) {
        if (child->getLocalZOrder() < kCameraZOrder) continue;
        if (child->getLocalZOrder() > kCameraZOrder) break;
        if (child->getName() == Camera::kDefaultName) {
            if (auto* camera = dynamic_cast<Camera*>(child)) return camera;
        }
    }
    return nullptr;
}

} // namespace

bool Camera::init() {
    if (!Node::init()) return false;
    setName(kDefaultName);
    setPosition(centre());
    return true;
}

Camera* Camera::getDefaultCamera() {
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene() ? d->getRunningScene() : d->getNextScene();
    return scene ? getDefaultCamera(scene) : nullptr;
}

Camera* Camera::getDefaultCamera(Scene* scene) {
    if (!scene) return nullptr;
    if (Camera* cam = findDefault(scene)) return cam;
    Camera* cam = makeAutoreleased<Camera>();
    scene->addChild(cam, kCameraZOrder, kDefaultName);
    return cam;
}

AffineTransform Camera::viewTransform(const Scene* scene) {
    if (!scene) return AffineTransform::IDENTITY;
    const Camera* cam = findDefault(scene);
    if (!cam) return AffineTransform::IDENTITY;
    Vec2 off = cam->getViewOffset();
    return AffineTransform::translation(-off.x, -off.y);
}

Vec2 Camera::getViewOffset() const { return getPosition() - centre(); }

} // namespace engine
