#pragma once
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace engine {

// Draws every active node's graphics in tree order (parents under children, later
// siblings on top), with world transforms and the alpha of enclosing CanvasGroups.
// Returns the number of graphics drawn.
int DrawScene(Scene& scene, Canvas& canvas);

}  // namespace engine
