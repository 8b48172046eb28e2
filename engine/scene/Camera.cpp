#include "engine/scene/Camera.h"

#include "engine/app/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

Vec2 centre() {
    Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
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
    if (auto* cam = scene->getChildByName<Camera>(kDefaultName)) return cam;
    Camera* cam = makeAutoreleased<Camera>();
    scene->addChild(cam, -0x7FFFFFFF, kDefaultName);
    return cam;
}

AffineTransform Camera::viewTransform(const Scene* scene) {
    if (!scene) return AffineTransform::IDENTITY;
    auto* cam = scene->getChildByName<Camera>(kDefaultName);
    if (!cam) return AffineTransform::IDENTITY;
    Vec2 off = cam->getViewOffset();
    return AffineTransform::translation(-off.x, -off.y);
}

Vec2 Camera::getViewOffset() const { return getPosition() - centre(); }

} // namespace engine
