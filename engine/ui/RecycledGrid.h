// RecycledGrid: a vertically scrolling grid that shows a list of any length with a few live
// cells. It sizes the ScrollRect's content for `count` models in `columns` columns and keeps
// alive (active) only the cells of the rows in view, plus marginRows rows above and below.
// Cells that scroll out are deactivated and reused for the rows scrolling in; each time a cell
// takes a model index the bind callback is told, so the caller draws that model into it.
//
// The grid does not own the models: the caller keeps its list, calls SetCount when the list's
// length changes and Refresh when models change.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Function.h"
#include "engine/render/Inspectable.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

class RecycledGrid : public Component, public Inspectable {
  public:
    Ref<ScrollRect> scrollRect;  // the ScrollRect on this object when empty
    int columns = 3;
    Vec2 cellSize{300, 300};  // canvas units
    Vec2 spacing{24, 24};     // between cells, canvas units
    float paddingTop = 24, paddingBottom = 24;
    int marginRows = 1;  // rows kept alive beyond each edge of the view

    // Makes a new cell object under the content (its RectTransform is then placed by the grid).
    engine::Function<GameObject*(Transform* content)> createCell;
    // Shows model `index` in `cell`.
    engine::Function<void(GameObject& cell, int index)> bindCell;

    // The number of models; resizes the content and rebinds what is in view.
    void SetCount(int count);
    int Count() const { return count; }
    // Binds every live cell again (the models changed).
    void Refresh();
    // Scrolls so the row of `index` is at the top of the view.
    void ScrollToIndex(int index);
    // Scrolls so the row of `index` is in the middle of the view (as near as the list's ends
    // allow).
    void CenterOnIndex(int index);
    // Whether the row of `index` is wholly inside the view now.
    bool IsIndexInView(int index);

    // Live (active) cells and the model index each shows, in no particular order.
    struct Cell {
        Ref<GameObject> object;
        int index = -1;  // -1: pooled
    };
    const std::vector<Cell>& Cells() const { return cells; }
    int ActiveCellCount() const;
    // Cells made so far (live and pooled).
    int CreatedCellCount() const { return int(cells.size()); }
    // The live cell showing `index`, or null.
    GameObject* CellFor(int index) const;
    // The model indices the view needs now, margin included: [first, last], empty when last <
    // first (also while the view is scaled to nothing).
    void VisibleRange(int& first, int& last);
    // Position of a cell's centre in the content (canvas units from the content's top-left).
    Vec2 CellPosition(int index);

    const char* InspectName() const override { return "RecycledGrid"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;
    void LateUpdate() override { UpdateCells(false); }

  private:
    ScrollRect* Scroll();
    void ResizeContent();
    // The range VisibleRange gives; false when the view cannot be measured now (its scale is
    // zero), and the cells are left as they are.
    bool ComputeRange(int& first, int& last);
    void UpdateCells(bool rebindAll);
    int Rows() const { return columns > 0 ? (count + columns - 1) / columns : 0; }
    // Scrolls the content `offset` canvas units down from its top, within its ends.
    void ScrollTo(float offset);

    int count = 0;
    bool listening = false;
    std::vector<Cell> cells;
};

}  // namespace engine::ui
