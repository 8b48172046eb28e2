#pragma once
// A one-shot effect on the skeleton "spine/effect/spe.json". Id 90013 plays one of
// "spe_1_1" .. "spe_1_5", picked with the engine's visual generator (never the battle's),
// and marks itself destroyed when it completes; any other id shows the setup pose and never
// ends by itself. The creator adds it and takes it away once it is marked destroyed.

#include "Classes/Battle/Effect/QMBaseEffect.h"
#include "Classes/Battle/Handle/QMHandle.h"

namespace engine {
class TrackEntry;
}

class QMSpineEffect : public QMBaseEffect {
public:
    static constexpr int kRandomBurstId = 90013;
    static constexpr const char* kJson = "spine/effect/spe.json";
    static constexpr const char* kAtlas = "spine/effect/spe.atlas";

    static QMSpineEffect* create(int id);
    using QMBaseEffect::init;
    virtual bool init(int id);
    void Destory(engine::TrackEntry* entry);
};
