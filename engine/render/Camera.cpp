#include "engine/render/Camera.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/internal/RenderInternals.h"

namespace engine {

namespace {
struct Entry {
    Camera* camera;
    uint64_t creation;
};
std::vector<Entry>& ActiveCameras() {
    static std::vector<Entry> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() : creation(renderinternal::NextCreationIndex()) {
    Renderer::Install();
}

void Camera::OnEnable() {
    ActiveCameras().push_back({this, creation});
}

void Camera::OnDisable() {
    auto& list = ActiveCameras();
    std::erase_if(list, [this](const Entry& e) { return e.camera == this; });
}

Camera* Camera::Main() {
    const Entry* best = nullptr;
    const Entry* bestTagged = nullptr;
    for (const Entry& e : ActiveCameras()) {
        if (e.camera->IsDestroying()) continue;
        if (!best || e.creation < best->creation) best = &e;
        if (e.camera->gameObject().CompareTag("MainCamera") &&
            (!bestTagged || e.creation < bestTagged->creation))
            bestTagged = &e;
    }
    if (bestTagged) return bestTagged->camera;
    return best ? best->camera : nullptr;
}

float Camera::Aspect() const {
    return Screen::Aspect();
}

CameraView Camera::View() const {
    Vec3 p = gameObject().transform().Position();
    CameraView v;
    v.centerX = p.x;
    v.centerY = p.y;
    v.screenWidth = float(Screen::Width());
    v.screenHeight = float(Screen::Height());
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    v.pixelsPerUnit = v.screenHeight / (2 * size);
    return v;
}

Rect Camera::ViewRect() const {
    Vec3 p = gameObject().transform().Position();
    float halfW = OrthographicHalfWidth();
    return {p.x - halfW, p.y - orthographicSize, 2 * halfW, 2 * orthographicSize};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return View().WorldToScreen(world.x, world.y);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Vec2 w = View().ScreenToWorld(screen);
    return {w.x, w.y, 0};
}

void Camera::Inspect(nlohmann::json& fields) const {
    fields["orthographicSize"] = orthographicSize;
    fields["aspect"] = Aspect();
}

}  // namespace engine
