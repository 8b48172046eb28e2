#pragma once
// Reads skeleton JSON (the format of the Spine editor's JSON export, versions
// 3.x and 4.x) into SkeletonData.
//
// Read: bones with parents and set-up transforms, slots with colours and
// set-up attachments, skins (both the object and the array form) with
// attachment positions and sizes, events with their int, float and string
// values, and animations with bone rotate/translate/scale timelines, slot
// colour timelines and event keys. Every other timeline kind counts toward an
// animation's duration but is not applied. Bezier curves are applied as
// straight lines; "stepped" holds a key's value until the next key.
//
// A malformed file, or one that names a missing bone, slot or event, is a logged
// error and null.

#include "engine/skeleton/SkeletonData.h"

#include <string>

namespace engine {

class SkeletonJson {
public:
    // `scale` multiplies every position, length and size.
    static SkeletonDataPtr parse(const std::string& json, float scale = 1.0f, const std::string& where = "<memory>");
    // Reads through FileUtils (search paths; safe relative paths only).
    static SkeletonDataPtr load(const std::string& path, float scale = 1.0f);
};

} // namespace engine
