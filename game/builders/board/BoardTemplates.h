// The board's object templates: the tile ("ItemTile"), the bar slot ("ItemTileSlot") and the
// tutorial's hand over a tile ("HandGuide"), drawn at the board art's scale.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// Board art is drawn at this many pixels per board unit (a 160 px tile spans one 1.2 cell).
inline constexpr float BOARD_PIXELS_PER_UNIT = 400.0f / 3.0f;
// Sprite paths of the board art.
inline constexpr const char* TILE_SPRITE = "Board/tile";
inline constexpr const char* TILE_HOVER_SPRITE = "Board/tile_hover";
inline constexpr const char* TILE_SHADE_SPRITE = "Board/tile_shade";
inline constexpr const char* BAR_SPRITE = "Board/bar";
inline constexpr const char* HAND_GUIDE_SPRITE = "HandGuide";
// Edge of the hand pointer in board units; its fingertip is the image's centre.
inline constexpr float HAND_GUIDE_SIZE = 1.9f;

// Registers the three templates with Prefabs (again after an engine reset; safe to repeat).
void RegisterBoardTemplates();
// The template builders themselves (each returns the root it created under `parent`).
engine::GameObject* BuildItemTileTemplate(engine::Transform* parent);
engine::GameObject* BuildItemTileSlotTemplate(engine::Transform* parent);
engine::GameObject* BuildHandGuideTemplate(engine::Transform* parent);

// Loads a board sprite at BOARD_PIXELS_PER_UNIT.
engine::SpriteHandle LoadBoardSprite(const char* path);
// Scales the renderer's object so its sprite is `width` board units wide, whatever the
// sprite's own pixels per unit (a picture first loaded elsewhere keeps its own).
void FitSpriteWidth(engine::SpriteRenderer& renderer, float width);

}  // namespace game
