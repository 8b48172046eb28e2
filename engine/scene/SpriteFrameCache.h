#pragma once
// Sprite frames by name, filled from plist atlases (frame formats 0 to 3) and
// single pictures. An atlas names its page picture in its metadata
// ("textureFileName", relative to the atlas's folder); without one the page is
// the atlas's name with ".png". Frames of a later atlas do not replace frames
// already known under the same name.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void resetInstance();

    // False (logged) when the atlas cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const { return loaded_.count(plist) > 0; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A frame of the whole picture, registered under the picture's path.
    SpriteFrame* addSpriteFrameFromPicture(const std::string& picture);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool addFrames(const ValueMap& dict, const std::string& plist, const std::string& textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> byFile_;
    std::set<std::string> loaded_;
};

} // namespace engine
