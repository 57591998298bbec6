#include "tests/support/TapPath.h"

#include <algorithm>
#include <map>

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

std::vector<std::string> SmallTapTargets(float minPixels) {
    const nlohmann::json scene = engine::Inspector::DescribeScene();
    std::map<std::string, nlohmann::json> hitAreas;
    for (const auto& o : scene["objects"])
        if (o.value("active", false) && o.contains("rect") &&
            o["path"].get<std::string>().ends_with("/HitArea"))
            hitAreas[o["path"].get<std::string>()] = o["rect"];
    std::vector<std::string> small;
    for (const auto& o : scene["objects"]) {
        if (!o.value("active", false) || !o.contains("rect") || !o.contains("fields") ||
            !o["fields"].contains("QNUIButton"))
            continue;
        const std::string path = o["path"];
        auto hit = hitAreas.find(path + "/HitArea");
        const nlohmann::json& r = hit != hitAreas.end() ? hit->second : o["rect"];
        const float w = r[2].get<float>(), h = r[3].get<float>();
        if (std::min(w, h) < minPixels - 0.5f)
            small.push_back(path + ": " + std::to_string(w) + " x " + std::to_string(h));
    }
    return small;
}

std::vector<std::string> SmallPrint(float minPixels, float pixelsPerUnit) {
    const nlohmann::json scene = engine::Inspector::DescribeScene();
    std::vector<std::string> small;
    for (const auto& o : scene["objects"]) {
        if (!o.value("active", false) || !o.contains("fields") || !o["fields"].contains("Text"))
            continue;
        const nlohmann::json& text = o["fields"]["Text"];
        if (text.value("text", "").empty()) continue;
        const float size = text.value("fontSize", 0.0f) * pixelsPerUnit;
        if (size < minPixels - 0.01f)
            small.push_back(o["path"].get<std::string>() + ": " + std::to_string(size));
    }
    return small;
}

}  // namespace testsupport
