/*
 * Keeps one texture per key and loads a picture from its file the first time its path is asked
 * for. Failed reads are stored too, so a missing picture is looked for and logged once until its
 * entry is removed. The map holds one reference per entry; removing an entry frees the texture
 * only if no one else holds it, and a later addImage of that path then makes a second texture.
 */
#include "engine/scene/TextureCache.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/SingletonRegistry.h"

#include <memory>

namespace engine {
namespace {

std::unique_ptr<TextureCache>& instance() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

} // namespace

TextureCache* TextureCache::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new TextureCache());
    return p.get();
}

void TextureCache::resetInstance() { instance().reset(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    // adopt takes over the reference the new object starts with; counting it again would keep
    // removeUnusedTextures from ever seeing 1.
    RefPtr<Texture2D> tex = RefPtr<Texture2D>::adopt(new Texture2D());
    std::vector<std::uint8_t> bytes;
    if (path.empty() || !FileUtils::getInstance()->getContents(path, bytes)) {
        logError("texture %s: can not read the picture", path.c_str());
        tex->initEmpty(path, 0, 0, Texture2D::PixelFormat::Default);
    } else if (!tex->initWithEncodedData(path, bytes.data(), bytes.size())) {
        tex->initEmpty(path, 0, 0, Texture2D::PixelFormat::Default);
    }
    textures_[path] = tex;
    return tex.get();
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    // The task looks the cache up again instead of capturing this, so a reset before it runs
    // leaves no dangling pointer. The file is read inside the task.
    Director::getInstance()->getTaskQueue()->post([path, callback = std::move(callback)] {
        Texture2D* tex = TextureCache::getInstance()->addImage(path);
        if (callback) callback(tex);
    });
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference; a texture stored under two keys has 2 and
        // stays.
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::TextureCache", engine::ResetRank::kScene,
                                                        &engine::TextureCache::resetInstance};
