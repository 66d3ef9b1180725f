#pragma once
// The grid layout component the game lays its tiles on. With the hexagonal layout, cells are
// pointy-topped hexagons in rows: cell (x, y) has its centre at
//     ((x + 0.5 * (y odd)) * cellSize.x,  y * 0.75 * cellSize.y)
// in the layout plane, cellSize.x being the width across flats and cellSize.y the height from
// corner to corner (a regular hexagon of corner radius r has cellSize (sqrt(3) r, 2 r)); cell z
// steps by cellSize.z. The swizzle XZY lays the layout plane in world x-z (rows run along world x
// and follow each other along z, cell z is height), so tiles whose corners point along world z
// and whose flats measure cellSize.x meet edge to edge. The object's transform places the grid.
// WorldToCell returns the hexagon that contains the point (exactly, not the nearest square), and
// CellToWorld the cell's reference point, its centre. With the debug lines on (--gizmos) the grid
// outlines its level-0 cells around the point the main camera looks at.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/FieldTraits.h"

namespace engine {

class Grid : public Component {
public:
    enum class CellLayout { Rectangle = 0, Hexagon = 1 };
    enum class CellSwizzle { XYZ = 0, XZY = 1 };

    glm::vec3 cellSize{0.8660254f, 1.0f, 1.0f};
    CellLayout cellLayout = CellLayout::Hexagon;
    CellSwizzle cellSwizzle = CellSwizzle::XZY;

    template <class B>
    static void Reflect(B& t) {
        t.Field("cellSize", &Grid::cellSize);
        t.Field("cellLayout", &Grid::cellLayout);
        t.Field("cellSwizzle", &Grid::cellSwizzle);
    }

    glm::ivec3 WorldToCell(const glm::vec3& world) const;
    // The reference point of a cell: its centre for hexagons, its lower corner for rectangles.
    glm::vec3 CellToWorld(const glm::ivec3& cell) const;
    glm::vec3 GetCellCenterWorld(const glm::ivec3& cell) const;

    // The same in the grid's own space (before the transform).
    glm::ivec3 LocalToCell(const glm::vec3& local) const;
    glm::vec3 CellToLocal(const glm::ivec3& cell) const;

    // Debug lines (engine::Gizmos) around each cell of `cell`'s level within `reach` columns and
    // rows of it.
    void DrawCellGizmos(const glm::ivec3& cell, int reach, const Color& color) const;
    // Cells within this many columns and rows of the one in view are outlined.
    static constexpr int kGizmoReach = 6;
    void LateUpdate() override;
};

template <>
struct EnumNames<Grid::CellLayout> {
    static std::vector<std::pair<std::string, Grid::CellLayout>> Values() {
        return {{"Rectangle", Grid::CellLayout::Rectangle}, {"Hexagon", Grid::CellLayout::Hexagon}};
    }
};
template <>
struct EnumNames<Grid::CellSwizzle> {
    static std::vector<std::pair<std::string, Grid::CellSwizzle>> Values() {
        return {{"XYZ", Grid::CellSwizzle::XYZ}, {"XZY", Grid::CellSwizzle::XZY}};
    }
};

}  // namespace engine
