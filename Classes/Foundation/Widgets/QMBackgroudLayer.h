#pragma once
// The animated background of the menu screens: the "main" loop of the scene
// skeleton with the star particles above it, both at the window's centre.
// Missing asset files are logged by the engine; the layer then shows what it
// could build.

#include "engine/scene/Layer.h"

namespace engine {
class ParticleSystem;
class SkeletonAnimation;
} // namespace engine

class QMBackgroudLayer : public engine::Layer {
public:
    static constexpr const char* kSkeletonJson = "spine/ui/ui_scene_bg.json";
    static constexpr const char* kSkeletonAtlas = "spine/ui/ui_scene_bg.atlas";
    static constexpr const char* kParticles = "particle/bg_star.plist";

    static QMBackgroudLayer* create();
    bool init() override;

    engine::SkeletonAnimation* getSkeleton() const { return m_skeleton; }
    engine::ParticleSystem* getParticles() const { return m_particles; }

private:
    engine::SkeletonAnimation* m_skeleton = nullptr;
    engine::ParticleSystem* m_particles = nullptr;
};
