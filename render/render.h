#pragma once

// Frame rendering: the drawing layer, the palette and the frame renderer.

#include "gdi.h"
#include "depth_truth.h"
#include "gdi_layer.h"
#include "image_target.h"
#include "rasterizer.h"
#include "surface.h"
