/*
 * A scene node that plays animations on one skeleton and draws it with textures from an atlas.
 * Each update advances the animation state, which may call listeners, and then poses the skeleton;
 * drawing reads that pose, finds each slot's picture in the atlas and sends triangles to the
 * renderer in batches that share a page. Calls that can run listeners hold a reference to the
 * node, because a listener may release it while its state is still in use. Without an atlas the
 * node animates but draws nothing.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/TextureCache.h"
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonDataPtr data) {
    if (!data) return nullptr;
    return makeAutoreleased<SkeletonAnimation>(&SkeletonAnimation::initWithData, std::move(data),
                                               std::shared_ptr<Atlas>());
}

// Both files must load, or the result is null. The scale goes to the skeleton only; atlas sizes
// stay in pixels.
SkeletonAnimation* SkeletonAnimation::createWithFiles(const std::string& jsonPath, const std::string& atlasPath,
                                                      float scale) {
    SkeletonDataPtr data = SkeletonJson::load(jsonPath, scale);
    if (!data) return nullptr;
    std::shared_ptr<Atlas> atlas = Atlas::load(atlasPath);
    if (!atlas) return nullptr;
    SkeletonAnimation* node =
        makeAutoreleased<SkeletonAnimation>(&SkeletonAnimation::initWithData, std::move(data), std::move(atlas));
    return node;
}

bool SkeletonAnimation::initWithData(SkeletonDataPtr data, std::shared_ptr<Atlas> atlas) {
    if (!Node::init() || !data) return false;
    data_ = std::move(data);
    atlas_ = std::move(atlas);
    // The skeleton and the state are built from the same data, so the bone and slot indices in its
    // animations fit this skeleton.
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    scheduleUpdate();
    return true;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // Replacing an entry can run its end listener. If that drops the last other reference to the
    // node, state_ would be destroyed inside its own call without this one.
    RefPtr<SkeletonAnimation> keep(this);
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTracks() {
    RefPtr<SkeletonAnimation> keep(this);
    state_->clearTracks();
    // Posing at once shows the cleared state without waiting for the next update: the set-up pose,
    // or whatever a listener has started meanwhile.
    state_->apply(*skeleton_);
}

// Unlike clearTracks, this leaves the skeleton in its present pose until the next update.
void SkeletonAnimation::clearTrack(int track) {
    RefPtr<SkeletonAnimation> keep(this);
    state_->clearTrack(track);
}

// Here and in the three setters below, a null entry is ignored, so a caller needn't test what it
// passes in.
void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->setStartListener(std::move(l));
}
void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->setEndListener(std::move(l));
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->setCompleteListener(std::move(l));
}
void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, TrackEventListener l) {
    if (entry) entry->setEventListener(std::move(l));
}

void SkeletonAnimation::setFlipX(bool flip) {
    skeleton_->setFlipX(flip);
    // The flip takes effect only when world transforms are recomputed; doing it here makes bone
    // positions right straight after the call.
    skeleton_->updateWorldTransform();
}

// Gives the bone's origin as last posed. An unknown name logs a warning and yields a default Vec2.
Vec2 SkeletonAnimation::getBoneWorldPosition(const std::string& bone) {
    Bone* b = skeleton_->findBone(bone);
    if (!b) {
        logWarning("skeleton %s: no bone \"%s\"", data_->name.c_str(), bone.c_str());
        return Vec2();
    }
    return skeletonToWorld(Vec2(b->worldX, b->worldY));
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    float x = 0, y = 0, w = 0, h = 0;
    skeleton_->getBounds(x, y, w, h);
    return Rect(x, y, w, h);
}

void SkeletonAnimation::update(float dt) {
    RefPtr<SkeletonAnimation> keep(this); // listeners may remove or release this node
    state_->update(dt);
    // Posing follows the state's update, so animations that listeners have just set already show
    // in this frame.
    state_->apply(*skeleton_);
}

// Walks the slots in drawing order and gathers their triangles into runs, since one draw command
// holds one texture. Slots on pages 0, 0, 1, 0 make three commands; joining the last with the
// first would save one but change what covers what.
void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !atlas_) return;
    // Textures are fetched on the first draw that has an atlas. There is one entry for each atlas
    // page in the same order, so a region's page number indexes both lists.
    if (pages_.empty()) {
        for (const AtlasPage& page : atlas_->pages()) {
            // Beside the atlas file, however the node got its atlas (a cache shares one).
            pages_.emplace_back(TextureCache::getInstance()->addImage(atlas_->folder() + page.name));
        }
    }
    const SkinData* skin = data_->findSkin("default");
    if (!skin) return;
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    int runPage = -1;
    vertices_.clear();
    indices_.clear();
    // Sends the gathered triangles as one command and empties the buffers for the next run. It
    // does nothing before the first run or when nothing was gathered, so it can be called freely.
    auto submitRun = [&] {
        if (runPage < 0 || indices_.empty()) return;
        DrawCommand cmd = makeDrawCommand(*this, "skeleton", transform, getSkeletonBounds());
        Texture2D* page = pages_[static_cast<size_t>(runPage)].get();
        cmd.texture = page->getPath();
        // The path is always passed on, the picture only when the texture has content.
        if (!page->isEmpty()) cmd.picture = page;
        cmd.blend = blend;
        renderer->submit(std::move(cmd), vertices_, indices_);
        vertices_.clear();
        indices_.clear();
    };
    const std::vector<Slot>& slots = skeleton_->slots();
    for (const int slotIndex : skeleton_->drawOrder()) {
        const size_t i = static_cast<size_t>(slotIndex);
        const Slot& slot = slots[i];
        // An empty name hides the slot. Any other is looked up among this slot's own attachments,
        // so two slots can use one name for different things.
        if (slot.attachment.empty()) continue;
        auto bySlot = skin->attachments.find(static_cast<int>(i));
        if (bySlot == skin->attachments.end()) continue;
        auto found = bySlot->second.find(slot.attachment);
        if (found == bySlot->second.end()) continue;
        const AttachmentData& att = found->second;
        const bool mesh = att.isMesh();
        if (!mesh && att.type != "region") continue;
        const AtlasRegion* region = atlas_->findRegion(att.path.empty() ? slot.attachment : att.path);
        // The path, when given, names the picture; if the atlas lacks it, the attachment's own
        // name is tried.
        if (!region) region = atlas_->findRegion(slot.attachment);
        if (!region || region->page < 0 || static_cast<size_t>(region->page) >= pages_.size()) continue;
        const size_t count = mesh ? att.meshVertexCount() : 4;
        if (count == 0) continue;
        // Indices are 16 bits wide, so a run also ends before it would pass 65535 vertices: with
        // 65532 gathered, a four-corner region starts a new one.
        if (region->page != runPage || vertices_.size() + count > 65535) {
            submitRun();
            runPage = region->page;
        }
        const Texture2D* page = pages_[static_cast<size_t>(region->page)].get();
        const AtlasPage& pageInfo = atlas_->pages()[static_cast<size_t>(region->page)];
        // Without a loaded picture the atlas's page size stands in, so texture coordinates can
        // still be computed. The test below keeps a zero size out of the divisions.
        const float pw = static_cast<float>(page->isEmpty() ? pageInfo.width : page->getPixelsWide());
        const float ph = static_cast<float>(page->isEmpty() ? pageInfo.height : page->getPixelsHigh());
        if (pw <= 0 || ph <= 0) continue;

        // Texture coordinates of a point of the region's trimmed picture (fx
        // from its left, fy from its bottom), as sprites map them: a region
        // stored turned runs its left edge along the page region's top.
        const float rx = static_cast<float>(region->x), ry = static_cast<float>(region->y);
        const float rw = static_cast<float>(region->width), rh = static_cast<float>(region->height);
        // The atlas parser fills in a missing original size only when both sides are 0, so a
        // single zero side is still caught here.
        const float ow = static_cast<float>(region->originalWidth > 0 ? region->originalWidth : region->width);
        const float oh = static_cast<float>(region->originalHeight > 0 ? region->originalHeight : region->height);
        if (rw <= 0 || rh <= 0 || ow <= 0 || oh <= 0) continue;
        const bool turned = region->rotate == 90 || region->rotate == -270;
        // For a region at (10, 20) of size 30x40, the bottom-left (0, 0) maps to page pixel (10,
        // 60) when upright and (10, 20) when turned. Turned, fx runs down the page, so (1, 0) is
        // (10, 50), and fy runs to the right, so (0, 1) is (50, 20).
        auto uvAt = [&](float fx, float fy) {
            if (!turned) return Vec2((rx + fx * rw) / pw, (ry + (1.0f - fy) * rh) / ph);
            return Vec2((rx + fy * rh) / pw, (ry + fx * rw) / ph);
        };
        // The clamp keeps the product within 0 to 255, so the cast can't wrap: 0.5 of a full tint
        // of 255 is 127.5 and rounds to 128.
        auto channel = [&](float v, uint8_t node) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * node));
        };
        const Color3B c(channel(slot.color.r, tint.r), channel(slot.color.g, tint.g), channel(slot.color.b, tint.b));
        // Slot and node opacity multiply: a slot at 0.5 on a node at 128 gives an alpha of 64.
        const Color4B colour = vertexColor(
            c, static_cast<uint8_t>(std::lround(std::clamp(slot.color.a * opacity, 0.0f, 1.0f) * 255)), true);
        const Bone& bone = skeleton_->bones()[static_cast<size_t>(slot.data->bone)];
        // Bone space -> skeleton (node) space -> world.
        auto place = [&](const Bone& b, float x, float y) {
            return Vec2(b.a * x + b.b * y + b.worldX, b.c * x + b.d * y + b.worldY);
        };
        // Taken after any submitRun above, which empties vertices_; an earlier value would point
        // into the previous run.
        const auto base = static_cast<uint16_t>(vertices_.size());

        if (mesh) {
            // Mesh texture coordinates are fractions of the original picture
            // from its top-left; the trimmed region sits in it at the atlas
            // offset (measured from the bottom-left).
            const float regionTop = oh - static_cast<float>(region->offsetY) - rh;
            // An animation's offsets of this mesh's coordinates, when it deforms the one shown.
            const size_t coordinates = att.isWeighted() ? att.weights.size() * 2 : att.vertices.size();
            // The offsets apply only if their count fits this mesh: two for each weight, or two
            // for each vertex when unweighted. Four vertices with two weights each need 16.
            // Offsets of any other count are ignored.
            const float* deform = slot.deform.size() == coordinates ? slot.deform.data() : nullptr;
            auto offset = [&](size_t at) { return deform ? deform[at] : 0.0f; };
            for (size_t k = 0; k < count; ++k) {
                Vec2 local;
                if (att.isWeighted()) {
                    // As in the skeleton's bounds, the vertex is the weighted sum of its points
                    // under several bones. Offsets are indexed by w, which counts weights through
                    // the whole mesh, not by k.
                    for (uint32_t w = att.weightStarts[k]; w < att.weightStarts[k + 1]; ++w) {
                        const MeshWeight& mw = att.weights[w];
                        const Vec2 p = place(skeleton_->bones()[static_cast<size_t>(mw.bone)], mw.x + offset(w * 2),
                                             mw.y + offset(w * 2 + 1));
                        local.x += p.x * mw.weight;
                        local.y += p.y * mw.weight;
                    }
                } else {
                    local =
                        place(bone, att.vertices[k * 2] + offset(k * 2), att.vertices[k * 2 + 1] + offset(k * 2 + 1));
                }
                // With an original of 100x100, offsets (10, 5) and a trimmed 80x80 region,
                // regionTop is 15. Then u = 0.1 gives fx = 0, v = 0.15 gives fy = 1 and v = 0.95
                // gives fy = 0.
                const float fx = (att.uvs[k * 2] * ow - static_cast<float>(region->offsetX)) / rw;
                const float fy = 1.0f - (att.uvs[k * 2 + 1] * oh - regionTop) / rh;
                const Vec2 uv = uvAt(fx, fy);
                vertices_.push_back(Vertex{transform.apply(local), uv.x, uv.y, colour});
            }
            // A mesh's triangles count from its own first vertex, so base moves them to its place
            // in the run: index 2 with base 8 becomes 10.
            for (uint16_t idx : att.triangles) indices_.push_back(static_cast<uint16_t>(base + idx));
            continue;
        }

        // The region's trimmed picture inside the attachment's box, in attachment space.
        const float w = att.width > 0 ? att.width : ow, h = att.height > 0 ? att.height : oh;
        const float sx = w / ow, sy = h / oh;
        // The box spans the original picture, so trimmed margins must stay empty. An original 100
        // wide drawn at 50 has sx = 0.5; with offset 10 and trimmed width 80, x0 = -25 + 5 = -20
        // and x1 = 20.
        const float x0 = -w / 2 + static_cast<float>(region->offsetX) * sx;
        const float y0 = -h / 2 + static_cast<float>(region->offsetY) * sy;
        const float x1 = x0 + rw * sx, y1 = y0 + rh * sy;
        const float r = att.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        // Each row is a corner's position, then its fx and fy. They run from bottom-left through
        // bottom-right and top-right to top-left, an order that must stay in step with
        // kQuadIndices.
        const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        for (const auto& k : corners) {
            // Attachment space -> bone space, then on as above.
            const float ax = att.x + k[0] * cs - k[1] * sn;
            const float ay = att.y + k[0] * sn + k[1] * cs;
            const Vec2 uv = uvAt(k[2], k[3]);
            vertices_.push_back(Vertex{transform.apply(place(bone, ax, ay)), uv.x, uv.y, colour});
        }
        for (uint16_t idx : kQuadIndices) indices_.push_back(static_cast<uint16_t>(base + idx));
    }
    // No page change follows the last run, so it has to be sent here.
    submitRun();
}

} // namespace engine
