#pragma once
// The geometry types in one include: Vec2, Size, Rect, AffineTransform.

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
