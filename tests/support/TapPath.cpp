#include "tests/support/TapPath.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/automation/Inspector.h"
#include "engine/platform/headless/Headless.h"

namespace testsupport {

std::optional<nlohmann::json> FindInScene(const std::string& path) {
    nlohmann::json scene = engine::Inspector::DescribeScene();
    nlohmann::json* hidden = nullptr;
    for (nlohmann::json& object : scene["objects"]) {
        if (object.value("path", "") != path) continue;
        if (object.value("active", false)) return std::move(object);
        if (!hidden) hidden = &object;
    }
    if (hidden) return std::move(*hidden);
    return std::nullopt;
}

bool IsActiveInScene(const std::string& path) {
    std::optional<nlohmann::json> object = FindInScene(path);
    return object && object->value("active", false);
}

std::optional<engine::Vec2> CentreOf(const std::string& path) {
    std::optional<nlohmann::json> object = FindInScene(path);
    if (!object) {
        ADD_FAILURE() << "nothing on screen at \"" << path << "\"";
        return std::nullopt;
    }
    if (!object->value("active", false)) {
        ADD_FAILURE() << "\"" << path << "\" is hidden (\"active\": false): nothing to tap";
        return std::nullopt;
    }
    if (!object->contains("rect")) {
        ADD_FAILURE() << "\"" << path << "\" covers nothing on screen";
        return std::nullopt;
    }
    const nlohmann::json& rect = (*object)["rect"];
    return engine::Vec2{rect[0].get<float>() + rect[2].get<float>() / 2,
                        rect[1].get<float>() + rect[3].get<float>() / 2};
}

bool TapPath(const std::string& path, engine::PointerKind kind) {
    std::optional<engine::Vec2> centre = CentreOf(path);
    if (!centre) return false;
    engine::Headless::Tap(*centre, 0, kind);
    return true;
}

}  // namespace testsupport
