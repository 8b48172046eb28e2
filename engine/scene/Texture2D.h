#pragma once
// Texture2D lives in engine/render (the renderers upload it); this name is kept so
// that code written against the scene module still builds.

#include "engine/render/Texture2D.h"
