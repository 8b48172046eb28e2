#pragma once
// Textures by path. A missing or unreadable picture is a logged error and an
// empty texture (size 0), cached like any other, so drawing goes on.
// addImageAsync completes on the main thread through the director's task
// queue, at the start of a later frame; the callback gets the texture.

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    static void resetInstance();

    Texture2D* addImage(const std::string& path);
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    // Registers a texture made in code (a render texture's copy) under a key.
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace engine
