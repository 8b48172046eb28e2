#pragma once
// Texture atlases in the text format that goes with skeleton JSON: pages
// (picture name, size, format, filters) and the regions on them. Both the
// older layout ("xy", "size", "orig", "offset") and the newer one ("bounds",
// "offsets", numeric "rotate") are read. Nothing is loaded onto a GPU; the
// atlas is data that sprites and skeletons look regions up in.

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string name; // picture file, relative to the atlas file's folder
    int width = 0, height = 0;
    std::string format;
    std::string minFilter, magFilter;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0; // on the page, unrotated size
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int rotate = 0; // degrees
    int index = -1;
};

class Atlas {
public:
    // A malformed atlas is a logged error and null.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& where = "<memory>");
    static std::shared_ptr<Atlas> load(const std::string& path);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;
    // The folder of the file it was loaded from ("spine/role/"), which the
    // page names are relative to; empty for a parsed text.
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

} // namespace engine
