#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace fuzz {

/// Builds scene data the way `--validate` checks it: into a scene of a scratch engine, no
/// creation hooks run. A build that refuses its input must leave nothing half built.
template <class Build> void buildRefusingWhole(Build&& build) {
    static engine::Engine scratch;
    scratch.log().keepEntries = false;
    engine::Scene scene(scratch, "fuzz", -1);
    bool built = false;
    readOrRefuse([&] {
        build(scene);
        built = true;
    });
    if (!built && scene.objectCount() != 0)
        fail("a refused load left " + std::to_string(scene.objectCount()) + " objects in the scene");
}

} // namespace fuzz
