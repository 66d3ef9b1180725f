#include "engine/HexGrid.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"

namespace engine {

namespace {

// Layout coordinates (cell x, cell y, cell z axes) from grid-local space and back.
glm::vec3 Unswizzle(const glm::vec3& p, Grid::CellSwizzle s) {
    return s == Grid::CellSwizzle::XZY ? glm::vec3(p.x, p.z, p.y) : p;
}
glm::vec3 Swizzle(const glm::vec3& p, Grid::CellSwizzle s) {
    return Unswizzle(p, s);  // swapping two axes is its own inverse
}

float SafeDiv(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

int RoundToInt(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

glm::ivec3 Grid::LocalToCell(const glm::vec3& local) const {
    const glm::vec3 p = Unswizzle(local, cellSwizzle);
    if (cellLayout == CellLayout::Rectangle)
        return glm::ivec3(static_cast<int>(std::floor(SafeDiv(p.x, cellSize.x))),
                          static_cast<int>(std::floor(SafeDiv(p.y, cellSize.y))),
                          static_cast<int>(std::floor(SafeDiv(p.z, cellSize.z))));
    // Scale the layout plane so that the hexagons become regular ones of width 1 (corner
    // radius 1/sqrt(3)), then find the hexagon by rounding cube coordinates.
    const float s3 = std::sqrt(3.0f);
    const float x = SafeDiv(p.x, cellSize.x);
    const float y = SafeDiv(p.y, 0.75f * cellSize.y) * (s3 / 2.0f);
    const float size = 1.0f / s3;
    const float q = (s3 / 3.0f * x - y / 3.0f) / size;
    const float r = (2.0f / 3.0f * y) / size;
    const float cz = -q - r;
    float rq = std::round(q), rr = std::round(r);
    const float rz = std::round(cz);
    const float dq = std::fabs(rq - q), dr = std::fabs(rr - r), dz = std::fabs(rz - cz);
    if (dq > dr && dq > dz)
        rq = -rr - rz;
    else if (dr > dz)
        rr = -rq - rz;
    const int row = static_cast<int>(rr);
    const int col = static_cast<int>(rq) + (row - (row & 1)) / 2;
    // Height steps round to the nearest level, so a runner a little below the grid plane still
    // lays its tile on level 0.
    return glm::ivec3(col, row, RoundToInt(SafeDiv(p.z, cellSize.z)));
}

glm::vec3 Grid::CellToLocal(const glm::ivec3& c) const {
    glm::vec3 p;
    if (cellLayout == CellLayout::Rectangle)
        p = glm::vec3(c) * cellSize;
    else
        p = glm::vec3((static_cast<float>(c.x) + 0.5f * static_cast<float>(c.y & 1)) * cellSize.x,
                      static_cast<float>(c.y) * 0.75f * cellSize.y,
                      static_cast<float>(c.z) * cellSize.z);
    return Swizzle(p, cellSwizzle);
}

glm::ivec3 Grid::WorldToCell(const glm::vec3& world) const {
    return LocalToCell(transform().InverseTransformPoint(world));
}

glm::vec3 Grid::CellToWorld(const glm::ivec3& cell) const {
    return transform().TransformPoint(CellToLocal(cell));
}

glm::vec3 Grid::GetCellCenterWorld(const glm::ivec3& cell) const {
    if (cellLayout == CellLayout::Hexagon) return CellToWorld(cell);
    const glm::vec3 half = Swizzle(cellSize * 0.5f, cellSwizzle);
    return transform().TransformPoint(CellToLocal(cell) + half);
}

void Grid::DrawCellGizmos(const glm::ivec3& cell, int reach, const Color& color) const {
    // A cell's outline in layout coordinates around its reference point.
    std::vector<glm::vec3> outline;
    const float w = cellSize.x, h = cellSize.y;
    if (cellLayout == CellLayout::Hexagon)
        outline = {{0.0f, 0.5f * h, 0.0f},        {0.5f * w, 0.25f * h, 0.0f},
                   {0.5f * w, -0.25f * h, 0.0f},  {0.0f, -0.5f * h, 0.0f},
                   {-0.5f * w, -0.25f * h, 0.0f}, {-0.5f * w, 0.25f * h, 0.0f}};
    else
        outline = {{0.0f, 0.0f, 0.0f}, {w, 0.0f, 0.0f}, {w, h, 0.0f}, {0.0f, h, 0.0f}};
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const glm::vec3 at = CellToLocal(cell + glm::ivec3(dx, dy, 0));
            for (size_t k = 0; k < outline.size(); ++k) {
                const glm::vec3& a = outline[k];
                const glm::vec3& b = outline[(k + 1) % outline.size()];
                Gizmos::DrawLine(transform().TransformPoint(at + Swizzle(a, cellSwizzle)),
                                 transform().TransformPoint(at + Swizzle(b, cellSwizzle)), color);
            }
        }
}

void Grid::LateUpdate() {
    if (!Gizmos::enabled) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    // Where the camera's line of sight meets the grid's level 0 (straight below the camera when
    // it looks level or up).
    const Transform& eye = camera->transform();
    const glm::vec3 normal = transform().rotation() * Swizzle({0.0f, 0.0f, 1.0f}, cellSwizzle);
    const glm::vec3 origin = transform().position();
    const float height = glm::dot(eye.position() - origin, normal);
    const float along = glm::dot(eye.forward(), normal);
    const glm::vec3 focus = height * along < 0.0f
                                ? eye.position() - eye.forward() * (height / along)
                                : eye.position() - normal * height;
    glm::ivec3 cell = WorldToCell(focus);
    cell.z = 0;
    // Cyan, apart from the green and yellow of the collider outlines.
    DrawCellGizmos(cell, kGizmoReach, Color(0.0f, 0.9f, 1.0f));
}

}  // namespace engine
