#pragma once
// What a script can see of the scene: node paths as `tap` takes them, and the list
// that the `nodes` command prints.
#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/scene.h"

namespace app {

// The node's path from the top-level screens, with [i] wherever siblings share the
// name; Scene::Find gives the node back.
std::string ScriptPath(const engine::Node& node);
// Whether the node's centre lies on the screen.
bool OnScreen(const engine::Node& node);
// Each active node in tree order, with whether a tap at its centre reaches it (it is on
// the screen and nothing above it takes the tap).
void VisitActiveNodes(engine::Scene& scene, const std::function<void(const engine::Node&, bool takesTaps)>& visit);
// One line per active node, in tree order: path, rect (x y width height), "tap" or "-".
void ListNodes(engine::Scene& scene, std::ostream& out);

}  // namespace app
