// GameHub: the one object that lives for the whole run and holds the app-wide services. Every
// other component reaches them as GameHub::One()->Sound(), ->Music(), ->Ads(), ->Analytics().
// It is created in the boot scene (with CreateGameHub below) and survives every scene load; a
// hub placed in a scene loaded later removes itself with everything it carries.
//
// CreateGameHub builds the hub with its players and analytics; the ad managers live in
// game/ads and join the hub through CreateAdsServices (game/ads/AdsServices.h), which the
// game's start-up calls right after, so Ads() is nullptr for a hub built without them.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/screens/meta/audio/MusicManager.h"
#include "game/screens/meta/audio/SoundManager.h"
#include "game/services/TovSingleton.h"

namespace engine {
class GameObject;
}

namespace game {

class AnalyticsInitializer;
class GameAdsManager;
class AnalyticsManager;

class GameHub : public TovSingleton<GameHub> {
  public:
    // Names of the hub's objects, as CreateGameHub builds them.
    static constexpr const char* OBJECT_NAME = "GameHub";
    static constexpr const char* SOUND_OBJECT_NAME = "SoundManager";
    static constexpr const char* MUSIC_OBJECT_NAME = "MusicManager";
    static constexpr const char* ANALYTICS_OBJECT_NAME = "AnalyticsManager";
    static constexpr const char* ANALYTICS_INIT_OBJECT_NAME = "AnalyticsInitializer";

    // The services, set by the hub's builder before the first frame and only read after.
    engine::Ref<AnalyticsInitializer> _analyticsInitializer;
    engine::Ref<GameAdsManager> _ads;
    engine::Ref<AnalyticsManager> _analytics;
    engine::Ref<MusicManager> _music;
    engine::Ref<SoundManager> _sound;

    // The second analytics service's initializer, or nullptr.
    AnalyticsInitializer* AnalyticsInit() const { return _analyticsInitializer.Get(); }
    // The ad manager, or nullptr.
    GameAdsManager* Ads() const { return _ads.Get(); }
    // The analytics manager, or nullptr.
    AnalyticsManager* Analytics() const { return _analytics.Get(); }
    // The background-music player, or nullptr when the hub carries none.
    MusicManager* Music() const { return _music.Get(); }
    // The sound-effect player, or nullptr when the hub carries none.
    SoundManager* Sound() const { return _sound.Get(); }

    // The hub's sound player, or nullptr when there is no hub (a scene run on its own, as in
    // tests), so a caller can ask for a sound without checking twice.
    static SoundManager* SoundIfAny() { return One() ? One()->Sound() : nullptr; }
    // The hub's music player, or nullptr when there is no hub.
    static MusicManager* MusicIfAny() { return One() ? One()->Music() : nullptr; }
    // The hub's ad manager, or nullptr when there is no hub or it carries none.
    static GameAdsManager* AdsIfAny() { return One() ? One()->Ads() : nullptr; }
    // The hub's analytics manager, or nullptr when there is no hub.
    static AnalyticsManager* AnalyticsIfAny() { return One() ? One()->Analytics() : nullptr; }

    // True from Init() until the hub's object is switched off.
    bool IsInitialized() const { return isInitialized; }
    void SetIsInitialized(bool value) { isInitialized = value; }

  protected:
    void Init() override;
    void OnDisable() override;

  private:
    bool isInitialized = false;
};

// Builds the hub's object tree under `parent` (nullptr: a root of the active scene):
//   GameHub                 GameHub, MainThreadExecutor
//     AnalyticsInitializer  AnalyticsInitializer (starts the second analytics service)
//     AnalyticsManager      AnalyticsManager
//     SoundManager          AudioSource, SoundManager (clips from assets/Audio/)
//     MusicManager          AudioSource, MusicManager (tracks from assets/Audio/Music/)
// wires the hub's handles and then wakes it all. When a hub already exists the new one
// removes itself (the returned object is then marked for destruction). The boot scene and the
// tests call this same builder.
engine::GameObject* CreateGameHub(engine::Transform* parent = nullptr);

}  // namespace game
