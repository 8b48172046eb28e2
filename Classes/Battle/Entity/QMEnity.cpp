/*
 * Gives battlefield objects a skeleton, colliders, depth sorting, a counted freeze and a white
 * flash. Moving, turning and scaling the node pass on to its colliders, so they must go through
 * this class's setters. The skeleton, flash texture and colliders are kept as plain pointers to
 * children, and both ways of removing children go through forgetChild() first so that none is left
 * dangling. Each step that uses the skeleton allows for it being absent.
 */
#include "Classes/Battle/Entity/QMEnity.h"

#include <algorithm>

#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/base/Log.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/RenderTexture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
constexpr int kFlashTextureSize = 100;
constexpr float kFlashSpriteScale = 3.0f;
constexpr float kFlashStartRadius = 7.0f;
constexpr float kFlashStartAlpha = 1.5f;
// The steps are per update, not per second. The alpha of 1.5 lasts about 75 updates at 0.02 each,
// and 75 times this step is 7, so the blur radius reaches 0 together with it. For the first 25
// updates the alpha is above 1 and is shown as full.
constexpr double kFlashRadiusStep = 0.09333333333333334;
constexpr float kFlashAlphaStep = 0.02f;
constexpr const char* kFlashEffectJson = "spine/effect/flashEffect.json";
constexpr const char* kFlashEffectAtlas = "spine/effect/flashEffect.atlas";

engine::Program* program(VornShaderManager::Shader shader) {
    return VornShaderManager::getInstance()->getProgram(shader);
}
} // namespace

bool QMEnity::init(const std::string& jsonPath, const std::string& atlasPath, float scale, bool flip) {
    if (!Node::init()) return false;
    m_jsonPath = jsonPath;
    m_atlasPath = atlasPath;
    // An empty path is an accepted way to have no skeleton and is not logged. A skeleton that
    // fails to load is logged, but init() succeeds then too, so callers cannot take m_skeleton for
    // granted.
    if (jsonPath.empty()) return true;
    m_skeleton = SkeletonManager::getInstance()->createAnimation(jsonPath, atlasPath);
    if (m_skeleton == nullptr) {
        engine::logError("QMEnity: skeleton \"%s\" could not be loaded; the entity is drawn without it",
                         jsonPath.c_str());
        return true;
    }
    m_skeleton->setScale(scale);
    m_skeleton->setFlipX(flip);
    addChild(m_skeleton);
    return true;
}

bool QMEnity::init(const std::string& jsonPath, const std::string& atlasPath) {
    return init(jsonPath, atlasPath, 1.0f, false);
}

bool QMEnity::init(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    return init(jsonPath, atlasPath, scale, false);
}

bool QMEnity::init(const std::string& jsonPath, const std::string& atlasPath, bool flip) {
    return init(jsonPath, atlasPath, 1.0f, flip);
}

QMCollider* QMEnity::addCollider(ColliderGroup group, const engine::Size& size, const engine::Vec2& anchor) {
    QMCollider* collider = QMCollider::create(group, size, anchor);
    // Hits are reported to this entity. The link has to be cut again in forgetChild() and in the
    // destructor, as the collider may live longer.
    collider->addColliderEventListener(this, &QMEnity::onCollider);
    addChild(collider);
    m_colliders.push_back(collider);
    return collider;
}

// A smaller y gives a larger order: going from y 300 to 200 raises it by 100, so what stands lower
// on the field is drawn in front. The offset shifts an entity without moving it.
void QMEnity::applyHeightRule(float y) { setLocalZOrder(static_cast<int>(kFieldHeight - y + m_zOrderOffset)); }

void QMEnity::setPosition(const engine::Vec2& position) { setPosition(position.x, position.y); }

void QMEnity::setPosition(float x, float y) {
    applyHeightRule(y);
    Node::setPosition(engine::Vec2(x, y));
    // The colliders are recalculated after the node has moved; done earlier, they would keep the
    // old place.
    for (QMCollider* collider : m_colliders) collider->calCollider();
}

void QMEnity::setRotation(float degrees) {
    Node::setRotation(degrees);
    for (QMCollider* collider : m_colliders) collider->calCollider();
}

void QMEnity::setPositionAndRotation(float x, float y, float degrees) {
    // The turn first, on the node alone: the move then places the colliders for both.
    Node::setRotation(degrees);
    setPosition(x, y);
}

void QMEnity::setScale(float scale) {
    Node::setScale(scale);
    for (QMCollider* collider : m_colliders) collider->setSizeSacle(scale);
}

void QMEnity::setZOrderOffset(float offset) {
    m_zOrderOffset = offset;
    applyHeightRule(getPositionY());
}

void QMEnity::setSpineScale(float scale) {
    if (m_skeleton != nullptr) m_skeleton->setScale(scale);
}

void QMEnity::setFlipX(bool flip) {
    m_flipped = flip;
    if (m_skeleton != nullptr) m_skeleton->setFlipX(flip);
}

void QMEnity::setDirect(bool direction) {
    if (direction == m_direction) return;
    m_direction = direction;
    // The two flags cancel out: a skeleton flipped by default and then turned by direction is
    // shown unflipped. Either flag alone flips it.
    if (m_skeleton != nullptr) m_skeleton->setFlipX(m_flipped != m_direction);
}

QMEnity::QMEnity() = default;

QMEnity::~QMEnity() {
    // A collider that outlives its entity (kept by someone else) must not call back into it.
    for (QMCollider* collider : m_colliders) collider->clearColliderEventListener();
}

// Drops what this class holds on a child that is about to be removed; it does not remove the child
// itself.
void QMEnity::forgetChild(engine::Node* child) {
    if (child == nullptr) return;
    if (child == m_skeleton) {
        // Cleared before the flash is ended, so that endFlash() leaves the departing skeleton's
        // program alone.
        m_skeleton = nullptr;
        // The flash draws over the skeleton; it ends with it.
        if (m_flashTexture != nullptr) endFlash();
    }
    if (child == m_flashTexture) {
        m_flashTexture = nullptr;
        m_flashBlurTexture = nullptr;
        m_flashAlpha = 0.0f;
        unschedule(kFlashUpdateKey);
    }
    auto it = std::find(m_colliders.begin(), m_colliders.end(), child);
    if (it != m_colliders.end()) {
        (*it)->clearColliderEventListener();
        (*it)->destroy();
        // Taken off the list so that later moves and scalings do not reach a removed collider.
        m_colliders.erase(it);
    }
}

void QMEnity::removeChild(engine::Node* child, bool cleanup) {
    // A node that is not a direct child is ignored, so its removal cannot disturb this entity's
    // pointers.
    if (child == nullptr || child->getParent() != this) return;
    forgetChild(child);
    Node::removeChild(child, cleanup);
}

void QMEnity::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy because forgetting the skeleton can end the flash, which takes another child
    // out of the real list during the loop. The pointer of a child removed that way is only
    // compared afterwards, not followed.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) forgetChild(child);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void QMEnity::freeze() {
    // Freezes are counted: only the first one pauses and turns the skeleton grey. After two
    // freezes, one unfreeze() changes nothing visible; the second releases the entity.
    if (m_freezeCount++ > 0) return;
    pause();
    if (m_skeleton != nullptr) m_skeleton->setProgram(program(VornShaderManager::Shader::Grey));
    refreshSkeletonPause();
}

void QMEnity::unfreeze() {
    // An unfreeze without a matching freeze is ignored, which keeps the count from going below 0.
    if (m_freezeCount == 0) return;
    if (--m_freezeCount > 0) return;
    resume();
    if (m_skeleton != nullptr) m_skeleton->setProgram(program(VornShaderManager::Shader::Default));
    refreshSkeletonPause();
}

void QMEnity::refreshSkeletonPause() {
    if (m_skeleton == nullptr) return;
    // The skeleton's pause follows holdsSkeleton() rather than being set directly by the callers,
    // so a resumed entity does not by itself mean a running skeleton.
    if (holdsSkeleton())
        m_skeleton->pause();
    else
        m_skeleton->resume();
}

void QMEnity::destroy() {
    // Only marks the entity and its colliders; the node stays in the tree until its owner removes
    // it.
    m_destroyed = true;
    for (QMCollider* collider : m_colliders) collider->destroy();
}

// By default a hit has no effect.
void QMEnity::onCollider(QMCollider*, QMCollider*) {}

void QMEnity::playFleshEffect() {
    if (m_skeleton == nullptr) return;
    engine::TrackEntry* playing = m_skeleton->getCurrent(0);
    // The flash copies the animation on track 0, so there is nothing to show when that track is
    // empty.
    if (playing == nullptr) return;
    // A flash over a flash starts again rather than leaving the first one's textures behind.
    if (m_flashTexture != nullptr) endFlash();

    m_flashBlurRadius = kFlashStartRadius;
    m_flashAlpha = kFlashStartAlpha;

    m_flashTexture = engine::RenderTexture::create(kFlashTextureSize, kFlashTextureSize);
    m_flashTexture->setAutoDraw(true);
    m_flashTexture->setAutoClear(true);
    m_flashTexture->getSprite()->setScale(kFlashSpriteScale);
    // The offset is 3 x (50 - 10) = 120. The copy below stands 10 above the texture's bottom edge,
    // which is 40 under its centre, or 120 once enlarged, so its feet land on the entity's origin.
    m_flashTexture->getSprite()->setPosition(
        engine::Vec2(0.0f, kFlashSpriteScale * (kFlashTextureSize * 0.5f - 10.0f)));
    m_flashTexture->getTexture()->setAntiAliasTexParameters();
    addChild(m_flashTexture);

    m_flashBlurTexture = engine::RenderTexture::create(kFlashTextureSize, kFlashTextureSize);
    // The textures are nested: the skeleton copy is drawn into the inner one, the inner sprite is
    // blurred into the outer one, and the outer sprite is what appears over the entity.
    m_flashTexture->addChild(m_flashBlurTexture.get());
    engine::Sprite* blurSprite = m_flashBlurTexture->getSprite();
    blurSprite->setProgram(program(VornShaderManager::Shader::BlurWhite));
    blurSprite->setPosition(m_flashTexture->convertToNodeSpace(engine::Vec2(50.0f, 50.0f)));
    blurSprite->getProgramState()->setUniformFloat("blurRadius", kFlashStartRadius);
    blurSprite->getProgramState()->setUniformFloat("sampleNum", 4.0f);

    if (engine::SkeletonAnimation* copy = SkeletonManager::getInstance()->createAnimation(m_jsonPath, m_atlasPath)) {
        copy->setAnimation(0, playing->getAnimationName(), playing->getLoop());
        // A third of the size fits the figure into the small texture; the sprite's scale of 3
        // brings it back to 1.
        copy->setScale(1.0f / 3.0f);
        if (m_flipped) copy->setFlipX(true);
        m_flashBlurTexture->addChild(copy);
        copy->setPosition(m_flashBlurTexture->convertToNodeSpace(engine::Vec2(50.0f, 10.0f)));
    }

    m_skeleton->setProgram(program(VornShaderManager::Shader::MixColor));
    m_skeleton->getProgramState()->setUniformVec4("mixColor", 1.0f, 1.0f, 1.0f, 1.0f);

    schedule([this](float dt) { updateFlash(dt); }, kFlashUpdateKey);

    if (engine::SkeletonAnimation* burst =
            SkeletonManager::getInstance()->createAnimation(kFlashEffectJson, kFlashEffectAtlas)) {
        burst->setAnimation(0, "flashEffect", false);
        // The burst takes itself away at its end and is independent of the flash, so endFlash()
        // does not touch it.
        burst->setCompleteListener([burst](engine::TrackEntry*) { burst->removeFromParent(); });
        addChild(burst);
    }
}

void QMEnity::updateFlash(float) {
    // Either part may have been removed since the last update; the flash then ends before anything
    // is drawn with it.
    if (m_flashTexture == nullptr || m_skeleton == nullptr) {
        endFlash();
        return;
    }
    m_flashBlurRadius = static_cast<float>(m_flashBlurRadius - kFlashRadiusStep);
    m_flashAlpha -= kFlashAlphaStep;
    // The alpha starts above 1 and can end just below 0, so it is clamped before the cast to a
    // byte. An alpha of 0.5 gives an opacity of 127.
    const float shown = std::clamp(m_flashAlpha, 0.0f, 1.0f);
    m_flashTexture->getSprite()->setOpacity(static_cast<uint8_t>(shown * 255.0f));
    m_flashBlurTexture->getSprite()->getProgramState()->setUniformFloat("blurRadius", m_flashBlurRadius);
    m_skeleton->getProgramState()->setUniformVec4("mixColor", 1.0f, 1.0f, 1.0f, shown);
    if (m_flashAlpha <= 0.0f) endFlash();
}

void QMEnity::endFlash() {
    if (m_skeleton != nullptr) m_skeleton->setProgram(program(VornShaderManager::Shader::Default));
    engine::RenderTexture* texture = m_flashTexture;
    // Cleared before the removal: should that come back through removeChild(), forgetChild() no
    // longer takes the node for a running flash.
    m_flashTexture = nullptr;
    if (texture != nullptr) texture->removeFromParent();
    m_flashBlurTexture = nullptr;
    m_flashAlpha = 0.0f;
    unschedule(kFlashUpdateKey);
}
