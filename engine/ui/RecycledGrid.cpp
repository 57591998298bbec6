#include "engine/ui/RecycledGrid.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::ui {

ScrollRect* RecycledGrid::Scroll() {
    if (!scrollRect) scrollRect = gameObject().GetComponent<ScrollRect>();
    return scrollRect.Get();
}

void RecycledGrid::Start() {
    ScrollRect* s = Scroll();
    if (!s || !s->content) {
        LogError(Str("RecycledGrid on '", gameObject().Path(),
                     "' has no ScrollRect with a content; it shows nothing"));
        return;
    }
    if (!listening) {
        s->onValueChanged.AddListener([this](Vec2) { UpdateCells(false); }, this);
        listening = true;
    }
    ResizeContent();
    UpdateCells(false);
}

void RecycledGrid::SetCount(int n) {
    count = std::max(0, n);
    ResizeContent();
    UpdateCells(true);
}

void RecycledGrid::Refresh() {
    UpdateCells(true);
}

void RecycledGrid::ResizeContent() {
    ScrollRect* s = Scroll();
    if (!s || !s->content) return;
    RectTransform& c = *s->content;
    int rows = Rows();
    float height =
        paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    Vec2 keep = c.AnchoredPosition();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, height};
    c.SetAnchoredPosition({0, keep.y});
    // A shorter list may leave the view past its end: the scroll area springs back by itself.
}

Vec2 RecycledGrid::CellPosition(int index) {
    int cols = std::max(1, columns);
    int row = index / cols, col = index % cols;
    float x = (float(col) - float(cols - 1) * 0.5f) * (cellSize.x + spacing.x);
    float y = -(paddingTop + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f);
    return {x, y};
}

void RecycledGrid::VisibleRange(int& first, int& last) {
    ComputeRange(first, last);
}

bool RecycledGrid::ComputeRange(int& first, int& last) {
    first = 0, last = -1;
    ScrollRect* s = Scroll();
    if (!s || !s->content || count == 0 || columns <= 0) return true;
    Rect view = s->ViewBounds(), bounds = s->ContentBounds();
    float scrolled = (bounds.y + bounds.height) - (view.y + view.height);  // > 0: scrolled down
    float pitch = cellSize.y + spacing.y;
    if (pitch <= 0) return true;
    // A view scaled to nothing (a popup popping in from scale 0) has no place to measure in.
    if (!std::isfinite(scrolled) || !std::isfinite(view.height)) return false;
    const float rows = float(Rows());
    float firstRow = std::floor((scrolled - paddingTop) / pitch) - float(marginRows);
    float lastRow = std::floor((scrolled + view.height - paddingTop) / pitch) + float(marginRows);
    firstRow = std::clamp(firstRow, 0.0f, rows);
    lastRow = std::clamp(lastRow, -1.0f, rows - 1);
    if (lastRow < firstRow) return true;
    first = int(firstRow) * columns;
    last = std::min(count - 1, (int(lastRow) + 1) * columns - 1);
    return true;
}

void RecycledGrid::UpdateCells(bool rebindAll) {
    ScrollRect* s = Scroll();
    if (!s || !s->content) return;
    int first, last;
    if (!ComputeRange(first, last)) return;  // the cells stay as they are
    // Release the cells that left the range; they go back to the pool.
    std::vector<bool> shown(size_t(std::max(0, last - first + 1)), false);
    for (Cell& cell : cells) {
        GameObject* g = cell.object.Get();
        if (!g) {
            cell.index = -1;
            continue;
        }
        if (cell.index >= first && cell.index <= last && cell.index < count) {
            shown[size_t(cell.index - first)] = true;
            if (rebindAll && bindCell) bindCell(*g, cell.index);
        } else if (cell.index != -1) {
            cell.index = -1;
            g->SetActive(false);
        }
    }
    std::erase_if(cells, [](const Cell& c) { return !c.object; });
    size_t pooled = 0;
    for (int index = first; index <= last; ++index) {
        if (shown[size_t(index - first)]) continue;
        GameObject* g = nullptr;
        Cell* slot = nullptr;
        for (; pooled < cells.size(); ++pooled)
            if (cells[pooled].index == -1) {
                slot = &cells[pooled];
                g = slot->object.Get();
                break;
            }
        if (!slot) {
            if (!createCell) {
                LogError(Str("RecycledGrid on '", gameObject().Path(), "' has no createCell"));
                return;
            }
            g = createCell(&s->content->transform());
            if (!g) return;
            if (g->transform().Parent() != &s->content->transform())
                g->transform().SetParent(&s->content->transform(), false);
            cells.push_back({g, -1});
            slot = &cells.back();
            pooled = cells.size();
        }
        slot->index = index;
        RectTransform& r = EnsureRect(*g);
        r.anchorMin = r.anchorMax = {0.5f, 1};
        r.pivot = {0.5f, 0.5f};
        r.sizeDelta = cellSize;
        r.SetAnchoredPosition(CellPosition(index));
        g->SetActive(true);
        if (bindCell) bindCell(*g, index);
    }
}

void RecycledGrid::ScrollToIndex(int index) {
    if (columns <= 0) return;
    int row = std::clamp(index, 0, std::max(0, count - 1)) / columns;
    ScrollTo(row * (cellSize.y + spacing.y));
}

void RecycledGrid::CenterOnIndex(int index) {
    ScrollRect* s = Scroll();
    if (!s || !s->content || columns <= 0) return;
    Vec2 centre = CellPosition(std::clamp(index, 0, std::max(0, count - 1)));
    ScrollTo(-centre.y - s->ViewBounds().height * 0.5f);
}

void RecycledGrid::ScrollTo(float offset) {
    ScrollRect* s = Scroll();
    if (!s || !s->content) return;
    Rect view = s->ViewBounds();
    float height = s->content->LocalRect().height;
    float maxScroll = std::max(0.0f, height - view.height);
    s->StopMovement();
    Vec2 p = s->content->AnchoredPosition();
    s->content->SetAnchoredPosition({p.x, std::clamp(offset, 0.0f, maxScroll)});
    UpdateCells(false);
}

bool RecycledGrid::IsIndexInView(int index) {
    ScrollRect* s = Scroll();
    if (!s || !s->content || index < 0 || index >= count) return false;
    Rect view = s->ViewBounds(), bounds = s->ContentBounds();
    float scrolled = (bounds.y + bounds.height) - (view.y + view.height);
    Vec2 centre = CellPosition(index);
    float top = -centre.y - cellSize.y * 0.5f, bottom = top + cellSize.y;
    const float slack = 0.5f;  // canvas units of rounding
    return top >= scrolled - slack && bottom <= scrolled + view.height + slack;
}

int RecycledGrid::ActiveCellCount() const {
    int n = 0;
    for (const Cell& c : cells)
        if (c.index >= 0 && c.object) ++n;
    return n;
}

GameObject* RecycledGrid::CellFor(int index) const {
    for (const Cell& c : cells)
        if (c.index == index) return c.object.Get();
    return nullptr;
}

void RecycledGrid::Inspect(nlohmann::json& fields) const {
    fields["count"] = count;
    fields["liveCells"] = ActiveCellCount();
    fields["createdCells"] = CreatedCellCount();
    int lo = -1, hi = -1;
    for (const Cell& c : cells)
        if (c.index >= 0) {
            lo = lo < 0 ? c.index : std::min(lo, c.index);
            hi = std::max(hi, c.index);
        }
    fields["firstIndex"] = lo;
    fields["lastIndex"] = hi;
}

}  // namespace engine::ui
