#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> active;
    return active;
}

uint64_t NextCreation() {
    static uint64_t next = 0;
    return ++next;
}

// Hooks the canvases into the renderer's canvas pass and the input module's raycasters, and
// gives the input module the screen's pixel ratio for its drag threshold.
// Installed again by every new canvas: tests clear the renderer's sources between cases.
void InstallHooks() {
    Renderer::SetCanvasSource("ui", [](DrawList& list) { Canvas::DrawAll(list); });
    static bool once = [] {
        Input::AddRaycaster({.name = "ui",
                             .priority = Input::UI_RAYCAST_PRIORITY,
                             .isUI = true,
                             .raycast = [](Vec2 screen) { return Canvas::RaycastAll(screen); }});
        // Drags need the same finger travel on every screen density.
        Input::SetPixelRatioSource([] { return Screen::PixelRatio(); });
        return true;
    }();
    (void)once;
}

ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    if (!a.enabled) return b;
    if (!b.enabled) return a;
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

ScreenRect BoundsOf(const Affine2& m, const Rect& r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                 m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

ClipRect ClipOf(const ScreenRect& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
    return {true, x0, y0, x1 - x0, y1 - y0};
}

bool Outside(const ScreenRect& r, const ClipRect& clip) {
    if (!clip.enabled) return false;
    return r.x > clip.x + clip.width || r.x + r.width < clip.x || r.y > clip.y + clip.height ||
           r.y + r.height < clip.y;
}

// What one node of the tree holds, found with one pass over its components.
struct NodeParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    Graphic* graphics[4] = {};
    int graphicCount = 0;
};

NodeParts PartsOf(GameObject& g) {
    NodeParts parts;
    for (Component* c : g.GetComponents()) {
        if (c->IsDestroying()) continue;
        if (auto* gr = dynamic_cast<Graphic*>(c)) {
            if (parts.graphicCount < 4 && gr->Enabled()) parts.graphics[parts.graphicCount++] = gr;
        } else if (auto* r = dynamic_cast<RectTransform*>(c)) {
            if (!parts.rect) parts.rect = r;
        } else if (auto* grp = dynamic_cast<CanvasGroup*>(c)) {
            if (!parts.group && grp->Enabled()) parts.group = grp;
        } else if (auto* m = dynamic_cast<RectMask*>(c)) {
            if (m->Enabled()) parts.mask = true;
        }
    }
    return parts;
}

struct DrawState {
    DrawList& list;
    Affine2 canvasToScreen;
    ScreenRect screen;
    int order;
};

// Draws `g` (already known active) and its subtree. `toCanvas` maps the parent's space.
void DrawNode(DrawState& s, GameObject& g, const Affine2& parentToCanvas, const Rect& parentRect,
              float alpha, ClipRect clip, bool isRoot) {
    NodeParts parts = PartsOf(g);
    Rect rect = parentRect;
    Affine2 toCanvas = parentToCanvas;
    if (!isRoot) {
        if (parts.rect) {
            parts.rect->Resolve(parentRect);
            rect = parts.rect->ResolvedRect();
        }
        toCanvas = parentToCanvas * LocalMatrix(g.transform());
    }
    if (parts.group) alpha *= parts.group->alpha;
    if (alpha <= 0) return;
    Affine2 toScreen = s.canvasToScreen * toCanvas;
    if (parts.graphicCount > 0) {
        ScreenRect bounds = BoundsOf(toScreen, rect);
        bool culled = Outside(bounds, clip);
        for (int i = 0; i < parts.graphicCount; ++i) {
            Graphic* gr = parts.graphics[i];
            if (culled && !gr->DrawsOutsideRect()) continue;
            DrawContext ctx{s.list, toScreen, rect, alpha, clip, s.order};
            gr->Fill(ctx);
        }
    }
    if (parts.mask) clip = Intersect(clip, ClipOf(BoundsOf(toScreen, rect)));
    if (clip.enabled && (clip.width <= 0 || clip.height <= 0)) return;
    Transform& t = g.transform();
    int n = t.ChildCount();
    for (int i = 0; i < n; ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (!child.ActiveSelf() || child.IsDestroying()) continue;
        DrawNode(s, child, toCanvas, rect, alpha, clip, false);
    }
}

// The topmost raycast target at `point` (canvas space) in the subtree of `g`, or null.
GameObject* HitNode(GameObject& g, const Affine2& parentToCanvas, const Rect& parentRect,
                    Vec2 point, bool isRoot) {
    NodeParts parts = PartsOf(g);
    if (parts.group && !parts.group->blocksRaycasts) return nullptr;
    Rect rect = parentRect;
    Affine2 toCanvas = parentToCanvas;
    if (!isRoot) {
        if (parts.rect) {
            parts.rect->Resolve(parentRect);
            rect = parts.rect->ResolvedRect();
        }
        toCanvas = parentToCanvas * LocalMatrix(g.transform());
    }
    Vec2 local = toCanvas.Inverse().Apply(point);
    bool insideMask = !parts.mask || rect.Contains(local);
    if (insideMask) {
        Transform& t = g.transform();
        for (int i = t.ChildCount() - 1; i >= 0; --i) {
            GameObject& child = t.GetChild(i)->gameObject();
            if (!child.ActiveSelf() || child.IsDestroying()) continue;
            if (GameObject* hit = HitNode(child, toCanvas, rect, point, false)) return hit;
        }
    }
    for (int i = parts.graphicCount - 1; i >= 0; --i) {
        Graphic* gr = parts.graphics[i];
        if (gr->raycastTarget && gr->IsActiveAndEnabled() && gr->HitTest(local, rect)) return &g;
    }
    return nullptr;
}

}  // namespace

Canvas::Canvas() : creation(NextCreation()) {
    InstallHooks();
}

void Canvas::Awake() {
    EnsureRect(gameObject());
}

void Canvas::OnEnable() {
    InstallHooks();
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

float Canvas::ScaleFactor() const {
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFactorFor(float(Screen::Width()), float(Screen::Height()));
    return 1;
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return {float(Screen::Width()) / s, float(Screen::Height()) / s};
}

Affine2 Canvas::ToScreen() const {
    float s = ScaleFactor();
    return {s, 0, 0, -s, float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return ToScreen().Apply(p);
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return ToScreen().Inverse().Apply(p);
}

bool Canvas::IsRoot() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && !c->IsDestroying() && c->IsRoot()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creation < b->creation;
    });
    return out;
}

void Canvas::DrawAll(DrawList& list) {
    for (Canvas* canvas : RootCanvases()) {
        RectTransform& root = EnsureRect(canvas->gameObject());
        root.Refresh();
        DrawState s{list,
                    canvas->ToScreen(),
                    {0, 0, float(Screen::Width()), float(Screen::Height())},
                    canvas->sortingOrder};
        ClipRect screenClip{};
        DrawNode(s, canvas->gameObject(), Affine2::Identity(), root.LocalRect(), 1, screenClip,
                 true);
    }
}

GameObject* Canvas::RaycastAll(Vec2 screenPoint) {
    auto canvases = RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        RectTransform& root = EnsureRect(canvas->gameObject());
        Vec2 point = canvas->ScreenToCanvas(screenPoint);
        if (GameObject* hit =
                HitNode(canvas->gameObject(), Affine2::Identity(), root.LocalRect(), point, true))
            return hit;
    }
    return nullptr;
}

void Canvas::Inspect(nlohmann::json& fields) const {
    fields["sortingOrder"] = sortingOrder;
    fields["scaleFactor"] = ScaleFactor();
}

float CanvasScaler::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(match)));
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    return ScaleFactor({screenWidth, screenHeight}, referenceResolution, matchWidthOrHeight);
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>();
            g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

float GroupAlpha(const GameObject& object) {
    float a = 1;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->Enabled()) a *= g->alpha;
    return a;
}

}  // namespace engine::ui
