#pragma once
// Places the active children of its node in a grid of fixed cells, filling rows left
// to right from the top. The block of used cells is centred in the node's rect; a
// partly filled last row is centred too. With `columns` 0 as many cells fit a row as
// the width allows (at least one).
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class GridLayout : public Component {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int columns = 0;

    // Positions the children now. Each frame's update does it only when the active
    // children, the cell size, the spacing, the columns or the rect have changed.
    void Rebuild();
    // Centre of cell i (local space of the node) for n children.
    std::vector<Vector2> CellCentres(int count) const;

protected:
    void Update(float) override;

private:
    // What the last Rebuild laid out.
    struct Laid {
        std::vector<const Node*> children;
        Vector2 cellSize, spacing, rectSize;
        int columns = 0;
        bool operator==(const Laid&) const = default;
    };
    Laid Current() const;
    std::optional<Laid> _laid;
};

}  // namespace engine
