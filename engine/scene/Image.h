#pragma once
// Image lives in engine/render (the renderers upload it); this name is kept so
// that code written against the scene module still builds.

#include "engine/render/Image.h"
