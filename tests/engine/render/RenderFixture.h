// A clean engine with the recording backend, a known layer list and a camera at the origin
// (orthographic size 5 on a 540 x 960 screen: 96 screen pixels per world unit).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/core/EngineFixture.h"

namespace rendertest {

// A solid picture of one colour, straight alpha.
inline engine::ImageData SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b,
                                    uint8_t a = 255) {
    engine::ImageData image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = a;
    }
    return image;
}

// A sprite on a texture of its own (not the shared atlas), to force separate draw calls.
inline engine::SpriteHandle OwnTextureSprite(std::string name, int size = 100) {
    auto texture = engine::Texture::FromImage(SolidImage(size, size, 200, 50, 50), name);
    return std::make_shared<engine::Sprite>(name, engine::AtlasRegion{texture, {0, 0, size, size}},
                                            engine::SpriteDesc{});
}

struct RenderTest : enginetest::EngineTest {
    engine::Camera* camera = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::Reset();
        engine::SortingLayers::Set({"Default", "Floor1", "Floor2", "Hover", "Move"});
        engine::Renderer::SetBackend(std::make_unique<engine::RecordingRenderBackend>());
        auto* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        engine::Renderer::ClearCanvasSources();
        EngineTest::TearDown();
        engine::SortingLayers::Reset();
        engine::Screen::Reset();
    }

    // A 1 x 1 unit square sprite of the shared atlas.
    static engine::SpriteHandle Square() {
        static engine::SpriteHandle s =
            engine::Sprites::Create("test/square", SolidImage(100, 100, 255, 255, 255));
        return s;
    }
    static engine::SpriteRenderer* AddSprite(const std::string& name, const std::string& layer,
                                             int order, engine::Vec3 position = {},
                                             engine::SpriteHandle sprite = nullptr,
                                             engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, parent);
        object->transform().SetPosition(position);
        return object->AddComponent<engine::SpriteRenderer>(sprite ? sprite : Square(), layer,
                                                            order);
    }
    static const engine::FrameRecording& Draw() {
        engine::Renderer::RenderNow();
        return engine::Renderer::Recording()->Last();
    }
};

}  // namespace rendertest
