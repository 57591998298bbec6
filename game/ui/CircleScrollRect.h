// CircleScrollRect: an endless carousel. N item views, placed by the scene at N slot positions
// along one axis, show a content list of M entries that wraps around (M may differ from N).
// Dragging moves the views toward the neighbouring slots; once the drag has gone far enough
// (oneShiftThreshold canvas units) the views step one slot and the view falling off one end
// comes back at the other with the next or previous entry. When the drag ends the views snap
// so one sits exactly at the target slot, and OnDragToTargetPosition hears which entry is
// there now.
//
// Slot 0 is the rightmost (horizontal) or topmost (vertical) position; the middle view shows
// entry 0, the views after it 1, 2, ... and those before it M - 1, M - 2, ...
//
// The views are the list's children with a CircleScrollRectItemBase; their places are their
// RectTransforms' anchored positions. Drags are read in the canvas's units (y up), so the
// threshold feels the same on every screen.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Inspectable.h"

namespace game {

// The base of a carousel's item views; a concrete item shows content entries.
class CircleScrollRectItemBase : public engine::Component {
  public:
    engine::Ref<CircleScrollRectItemBase> prevItem, nextItem;  // neighbours in list order
    int currPosIndex = 0;                                      // the slot it sits at now
    int contentListIndex = 0;                                  // the entry it shows
    int itemListIndex = 0;      // its index in the sorted list of views
    int contentListLength = 0;  // M as last read

    // Shows entry `contentIndex` (0..M-1).
    virtual void RefreshItemContent(int contentIndex) = 0;
    // M, the number of content entries.
    virtual int GetContentListLength() = 0;

    // Reads M and takes this view's entry for a list of `itemCount` views: 0 for the middle
    // one, counting up after it and down (wrapping) before it.
    void RefreshContentListLength(int itemCount);
    // Takes the entry after prevItem's (wrapping to 0), or before nextItem's (wrapping to M-1).
    void UpdateToNextContent(int step = 1);
    void UpdateToPrevContent(int step = 1);
    // Shows its own entry again.
    void UpdateToCurrentContent();
    void SetItemConfig(int id, CircleScrollRectItemBase* next, CircleScrollRectItemBase* prev);
};

class CircleScrollRect : public engine::Component,
                         public engine::PointerDragHandler,
                         public engine::Inspectable {
  public:
    std::vector<engine::Ref<CircleScrollRectItemBase>> listItems;  // sorted, see Start
    bool horizontal = true;
    float oneShiftThreshold = 90;            // canvas units of drag per step
    std::vector<engine::Vec2> itemPostions;  // slot positions by slot index
    engine::Vec2 dragStartPostion{};         // canvas units
    bool needAdjust = false;
    engine::Event<int> onDragToTargetPosition;  // the content index now at the target slot
    int targetPositionIndex = -1;               // -1: the middle slot
    int targetContentListIndex = -1;            // the index last announced

    engine::Event<int>& OnDragToTargetPosition() { return onDragToTargetPosition; }

    // Re-reads M: every view takes its entry again from its place in the list, and the views
    // return to their own slots (so the middle view, showing entry 0, is in the middle).
    void RefreshContentListLength();
    // One drag's worth of travel (canvas units); true when it made the views step.
    bool ShiftListHorizontal(float dx, float dy);
    bool ShiftListVertical(float dx, float dy);
    // Steps every view `shiftStep` slots (toward slot 0 when reverse); 0 snaps them back.
    void ShiftOneTime(bool reverse, int shiftStep);
    // Snaps the view nearest the target slot onto it.
    void AdjustLocationX();
    void AdjustLocationY();
    // Tells the listeners which entry is at the target slot, when it changed.
    void TriggerDragToTargetPostionEvent();
    // The entry at the target slot now (0 when no view is there).
    int TargetContentIndex() const;

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;
    const char* InspectName() const override { return "CircleScrollRect"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;

  private:
    engine::Vec2 PointerInCanvas(const engine::PointerEventData& data) const;
    engine::Vec2 ItemPosition(const CircleScrollRectItemBase& item) const;
    void PlaceItem(CircleScrollRectItemBase& item, engine::Vec2 position) const;
    bool Shift(float delta, bool alongX);
    void Adjust(bool alongX);
    int ItemCount() const { return int(listItems.size()); }
};

}  // namespace game
