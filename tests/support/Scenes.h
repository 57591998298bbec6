// Scenes made in tests.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Function.h"
#include "engine/core/Scene.h"

namespace testsupport {

// A scene that only builds objects (nothing to prepare in the background).
inline engine::SceneDesc SceneOf(std::string name, engine::Function<void()> build) {
    engine::SceneDesc desc;
    desc.name = std::move(name);
    desc.build = std::move(build);
    return desc;
}

}  // namespace testsupport
