// The boot scene (build index 0, "Boot"): where every run of the game begins. Its objects:
//
//   Main Camera        clears the screen behind the canvas
//   GameHub            the service hub with its players, analytics, ad managers and the ads'
//                      overlay (CreateGameServices); it survives every later scene
//   Canvas             Canvas, CanvasScaler (1080 x 1920), QNCanvasScaler
//     Backdrop         the orchard backdrop, stretched over the screen
//     Logo             the title artwork
//     LoadingBar       the bar's track and its Fill (LoadSceneManager::_loadBarForeground)
//     TxtLoading       "Loading..."
//   LoadSceneManager   restores the saved state, starts the music, loads "Menu" behind the bar
//
// The first start asks for consent over this screen: the loading controller holds the switch
// to the menu while the consent form waits for its answer.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The boot scene's name.
inline constexpr const char* BOOT_SCENE_NAME = "Boot";
// Under the loading bar while the game loads.
inline constexpr const char* BOOT_LOADING_TEXT = "Loading...";

// Builds the service hub with its players, analytics and ad managers and the ads' overlay,
// unless a hub exists already. The boot scene calls it; so does a scene run on its own (the
// level screen started directly, the gallery) that needs the services.
void CreateGameServices();
// Creates the boot scene's objects in the active scene (the scene's build step).
void BuildBootScene();
// Registers "Boot" with the scene manager (once; later calls change nothing). It must be the
// first scene registered, so that it has build index 0.
void RegisterBootScene();

}  // namespace game
