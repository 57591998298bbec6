// A clean engine for each test, and a component that records its lifecycle calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace enginetest {

struct EngineTest : ::testing::Test {
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    static void Step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::Engine::Frame(dt);
    }
};

// Appends "<name>.<Event>" to a shared journal for every lifecycle call.
class Recorder : public engine::Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal(journal), name(std::move(name)) {}
    std::vector<std::string>& journal;
    std::string name;
    engine::Function<void()> onUpdate, onAwake, onStart;

  protected:
    void Awake() override {
        Log("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override {
        Log("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

  private:
    void Log(const char* event) { journal.push_back(name + "." + event); }
};

}  // namespace enginetest
