#pragma once
// The skeleton and atlas text of a throw-away skeleton, for tests that write
// their own asset folder: one root bone, one slot "body" showing one region
// "body", and one animation that turns the root for a given time.

#include <string>

namespace enginetest {

// An atlas of one page (pageWidth x pageHeight) holding the region "body" of
// width x height at the page's origin.
inline std::string skeletonAtlasText(const std::string& page, int pageWidth, int pageHeight, int width, int height) {
    const std::string size = std::to_string(width) + ", " + std::to_string(height);
    return "\n" + page + "\nsize: " + std::to_string(pageWidth) + "," + std::to_string(pageHeight) +
        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nbody\n  rotate: false\n  xy: 0, 0\n  size: " + size +
        "\n  orig: " + size + "\n  offset: 0, 0\n  index: -1\n";
}

// A skeleton of width x height whose one animation turns the root bone from 0
// to 30 degrees over `seconds`.
inline std::string skeletonJsonText(const std::string& animation, float seconds, int width, int height) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    return R"({"skeleton":{"spine":"3.8.99","width":)" + w + R"(,"height":)" + h +
        R"(},"bones":[{"name":"root"}],
      "slots":[{"name":"body","bone":"root","attachment":"body"}],
      "skins":[{"name":"default","attachments":{"body":{"body":{"width":)" +
        w + R"(,"height":)" + h + R"(}}}}],
      "animations":{")" +
        animation + R"(":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":)" + std::to_string(seconds) +
        R"(,"angle":30}]}}}}})";
}

} // namespace enginetest
