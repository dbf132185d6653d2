/*
 * Places the node's active children in rows of equal cells, with the block and each row centred in
 * the node's rect. Update takes a snapshot of the layout's inputs through Current and calls
 * Rebuild when it differs from the last one laid out. Rebuild gets the positions from CellCentres,
 * whose order follows the child order.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<Vector2> GridLayout::CellCentres(int count) const {
    std::vector<Vector2> out;
    if (count <= 0) return out;
    Rect r = GetNode()->LocalRect();
    int perRow = columns;
    if (perRow <= 0) {
        float step = cellSize.x + spacing.x;
        // n cells have n - 1 gaps, hence the extra spacing: width 320, cells of 100 and spacing 10
        // give 330 / 110 = 3. The small addition keeps a rounded 2.99999 from becoming 2.
        perRow = step > 0 ? static_cast<int>(std::floor((r.width + spacing.x) / step + 1e-4f)) : count;
        perRow = std::max(1, perRow);
    }
    perRow = std::min(perRow, count);
    // Division rounded up: 7 children at 3 per row take 9 / 3 = 3 rows.
    int rows = (count + perRow - 1) / perRow;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float top = r.y + r.height / 2 + blockH / 2;
    for (int i = 0; i < count; ++i) {
        int row = i / perRow, col = i % perRow;
        // The last row may be short and is centred by its own width; in that example it holds 1
        // cell.
        int inRow = std::min(perRow, count - row * perRow);
        float rowW = inRow * cellSize.x + (inRow - 1) * spacing.x;
        float left = r.x + r.width / 2 - rowW / 2;
        out.push_back({left + col * (cellSize.x + spacing.x) + cellSize.x / 2,
                       top - row * (cellSize.y + spacing.y) - cellSize.y / 2});
    }
    return out;
}

GridLayout::Laid GridLayout::Current() const {
    Laid laid;
    const Node* n = GetNode();
    for (size_t i = 0; i < n->ChildCount(); ++i)
        if (n->Child(i)->ActiveSelf()) laid.children.push_back(n->Child(i));
    laid.cellSize = cellSize;
    laid.spacing = spacing;
    laid.rectSize = n->Size();
    laid.columns = columns;
    return laid;
}

void GridLayout::Update(float) {
    if (!_laid || !(*_laid == Current())) Rebuild();
}

void GridLayout::Rebuild() {
    _laid = Current();
    Node* n = GetNode();
    std::vector<Node*> kids;
    for (size_t i = 0; i < n->ChildCount(); ++i)
        if (n->Child(i)->ActiveSelf()) kids.push_back(n->Child(i));
    auto centres = CellCentres(static_cast<int>(kids.size()));
    Rect r = n->LocalRect();
    for (size_t i = 0; i < kids.size(); ++i) {
        Node* k = kids[i];
        k->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        k->SetSizeDelta(cellSize);
        // Anchored position is relative to the parent's centre for centred anchors.
        Vector2 pivotOffset = (k->Pivot() - Vector2{0.5f, 0.5f}) * cellSize;
        // The pivot term keeps the child's rect centred on its cell: pivot (0, 0) in a cell of 100
        // shifts the position by -50 on both axes.
        k->SetAnchoredPosition(centres[i] - r.Center() + pivotOffset);
    }
}

}  // namespace engine
