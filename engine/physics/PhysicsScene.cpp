#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Gizmos.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::NodeStock;

namespace detail {
struct BatchLeaf {
    ColliderEntry* entry;
    btDbvtVolume volume;  // the entry's, copied so that building reads no entry again
    btDbvtNode* node;     // its leaf, once built
};

// The building of a batch's tree moves these, 16 bytes each, rather than the leaves: the keys
// of a level's 40,000 tile colliders stay within a core's cache, their leaves would not.
struct BatchKey {
    float center[3];
    uint32_t leaf;  // place in the batch
};

}  // namespace detail
using detail::BatchKey;
using detail::BatchLeaf;

namespace {

std::unordered_map<const World*, std::unique_ptr<PhysicsScene>>& Scenes() {
    static std::unordered_map<const World*, std::unique_ptr<PhysicsScene>> scenes;
    return scenes;
}

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Bullet rounds convex shapes by a margin. Boxes keep their size with the margin inside; for the
// prism we shrink the hull by the margin ourselves. The corners keep their exact radius, so three
// tiles that meet at a corner leave no hole there (a ground probe straight down through that
// point must find a tile); the flat sides then stand out by 0.134 margin, under a millimetre, which
// only makes neighbouring tiles overlap. Thin shapes get a thinner margin.
float MarginFor(float smallestHalfExtent) {
    return std::clamp(smallestHalfExtent * 0.25f, 1e-4f, 0.04f);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    constexpr float kMin = 1e-4f;  // degenerate shapes become very thin ones
    switch (s.kind) {
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(s.dims * 0.5f, glm::vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.dims.x, kMin));
        case ColliderShape::Capsule: {
            const float r = std::max(s.dims.x, kMin);
            const float cylinder = std::max(s.dims.y - 2.0f * r, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::HexPrism: {
            const float r = std::max(s.dims.x, kMin);
            const float halfH = std::max(s.dims.y * 0.5f, kMin);
            const float apothem = r * 0.8660254f;
            // A thin margin: the rounding also lowers the rim of the top face, where a probe
            // through a corner lands.
            const float m = std::min(MarginFor(std::min(apothem, halfH)), 0.005f);
            const float rIn = std::max(r - m, kMin);
            const float hIn = std::max(halfH - m, 0.0f);
            auto hull = std::make_unique<btConvexHullShape>();
            for (int k = 0; k < 6; ++k) {
                const float a = glm::radians(60.0f * static_cast<float>(k));
                const float x = rIn * std::cos(a), z = rIn * std::sin(a);
                hull->addPoint(btVector3(x, hIn, z), false);
                hull->addPoint(btVector3(x, -hIn, z), false);
            }
            hull->setMargin(m);
            hull->recalcLocalAabb();
            return hull;
        }
    }
    return nullptr;
}

// Takes entry `i` out of a table whose entries know their own index, moving the last one into
// the gap (order does not matter; removal stays O(1)).
template <class Entry>
std::unique_ptr<Entry> SwapRemove(std::vector<std::unique_ptr<Entry>>& table, size_t i) {
    std::unique_ptr<Entry> owned = std::move(table[i]);
    if (i + 1 != table.size()) {
        table[i] = std::move(table.back());
        table[i]->index = i;
    }
    table.pop_back();
    return owned;
}

bool CollidesLayers(int a, int b) {
    return (Physics::LayerCollisionMask(a) >> b) & 1u;
}

bool IsAncestor(const Transform* ancestor, const Transform* t) {
    for (const Transform* p = t->parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

struct CollectLeaves : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    std::vector<ColliderEntry*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        // Every query syncs first, so no leaf of a collider that left is still in a tree.
        out->push_back(static_cast<ColliderEntry*>(leaf->data));
    }
};

struct SingleRayResult : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The deepest of the contact points a pair test reports (the points go nowhere else).
struct DeepestContact : btManifoldResult {
    float depth = 0.0f;
    btVector3 normal{0, 0, 0};  // lies on the second object and points toward the first
    bool found = false;
    DeepestContact(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3& normalOnB, const btVector3&, btScalar d) override {
        if (d < 0.0f && (!found || d < depth)) {
            found = true;
            depth = d;
            normal = normalOnB;
        }
    }
};

// A gap this wide (world units) is a gap whatever the rounding of the exact contact test.
constexpr float kSureGap = 1e-3f;

// The shape of `e` seen from its own frame as an extrusion along its local y: a cross-section
// (a capsule's axis point, a box's rectangle or a tile's hexagon) and an extent along y, both
// including the shape's rounding margin, so that the shape lies inside it.
struct Extrusion {
    enum Kind { Point, Rectangle, Hexagon } kind;
    btVector3 half;  // Point: radius in x; Rectangle: half sizes in x and z; Hexagon: apothem in x
    float halfY;
};

bool ExtrusionOf(const ColliderEntry& e, Extrusion& out) {
    const btCollisionShape* s = e.co.getCollisionShape();
    switch (s->getShapeType()) {
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(s);
            if (c->getUpAxis() != 1) return false;
            out = {Extrusion::Point, btVector3(c->getRadius(), 0, 0),
                   c->getHalfHeight() + c->getRadius()};
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            out = {Extrusion::Rectangle, h, h.y()};
            return true;
        }
        default:
            break;
    }
    if (e.shape.kind != ColliderShape::HexPrism) return false;
    // The hull's corners lie inside the corner radius, its faces inside half the height; the
    // margin rounds them outwards.
    const float m = s->getMargin();
    out = {Extrusion::Hexagon, btVector3(std::max(e.shape.dims.x, 1e-4f) * 0.8660254f + m, 0, 0),
           std::max(e.shape.dims.y * 0.5f, 1e-4f) + m};
    return true;
}

// How far a point of the plane (x, z of a shape's frame) lies outside the extrusion's
// cross-section, or a lower bound of it; 0 inside. Moves by at most the distance the point moves.
float OutsideSection(const Extrusion& x, float px, float pz) {
    switch (x.kind) {
        case Extrusion::Point:
            return std::max(std::sqrt(px * px + pz * pz) - x.half.x(), 0.0f);
        case Extrusion::Rectangle: {
            const float dx = std::max(std::fabs(px) - x.half.x(), 0.0f);
            const float dz = std::max(std::fabs(pz) - x.half.z(), 0.0f);
            return std::sqrt(dx * dx + dz * dz);
        }
        case Extrusion::Hexagon: {
            // Corners on x: the sides face 30, 90 and 150 degrees; the farthest side's distance.
            constexpr float kCos30 = 0.8660254f, kSin30 = 0.5f;
            const float d = std::max({std::fabs(kCos30 * px + kSin30 * pz), std::fabs(pz),
                                      std::fabs(-kCos30 * px + kSin30 * pz)});
            return std::max(d - x.half.x(), 0.0f);
        }
    }
    return 0.0f;
}

// True when an upright capsule and another shape are certainly apart: the gap between the
// capsule's axis and the other's extrusion, less the capsule's radius, is wider than kSureGap.
// Runners stand among tiles and one another whose bounds overlap theirs, so most of their
// contact tests end here instead of in the exact test.
bool SurelyApart(const ColliderEntry& capsule, const ColliderEntry& other) {
    Extrusion a, b;
    if (!ExtrusionOf(capsule, a) || a.kind != Extrusion::Point || !ExtrusionOf(other, b))
        return false;
    const btTransform& ta = capsule.co.getWorldTransform();
    const btTransform& tb = other.co.getWorldTransform();
    const btVector3 axis = ta.getBasis().getColumn(1) * (a.halfY - a.half.x());
    // The capsule's axis in the other shape's frame; it need not be upright there.
    const btVector3 p0 = tb.invXform(ta.getOrigin() - axis);
    const btVector3 p1 = tb.invXform(ta.getOrigin() + axis);
    const float drift =
        std::sqrt((p1.x() - p0.x()) * (p1.x() - p0.x()) + (p1.z() - p0.z()) * (p1.z() - p0.z()));
    const float side = std::max(OutsideSection(b, p0.x(), p0.z()) - drift, 0.0f);
    const float below = -b.halfY - std::max(p0.y(), p1.y());
    const float above = std::min(p0.y(), p1.y()) - b.halfY;
    const float up = std::max({below, above, 0.0f});
    return std::sqrt(side * side + up * up) - a.half.x() > kSureGap;
}

// The most two colliders with bounds `a` and `b` can sink into each other, world units: the
// shortest move along one axis that takes the bounds apart parts the shapes inside them too. The
// exact contact test measures no deeper than that but for its rounding, which stays under
// kDepthRounding plus a few units in the last place of the largest coordinate involved (the
// tests' results stay within a millionth of a unit of it near the origin).
constexpr float kDepthRounding = 1e-5f;
constexpr float kCoordinateUlps = 8.0f * std::numeric_limits<float>::epsilon();
float DepthBound(const btDbvtVolume& a, const btDbvtVolume& b) {
    float bound = std::numeric_limits<float>::max();
    float largest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        bound = std::min({bound, a.Maxs()[i] - b.Mins()[i], b.Maxs()[i] - a.Mins()[i]});
        largest = std::max({largest, std::fabs(a.Mins()[i]), std::fabs(a.Maxs()[i]),
                            std::fabs(b.Mins()[i]), std::fabs(b.Maxs()[i])});
    }
    return bound + kDepthRounding + kCoordinateUlps * largest;
}

bool IsCapsule(const ColliderEntry& e) {
    return e.co.getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
}

// A tighter DepthBound for two capsules that both stand upright (their axes exactly along world
// y, as a runner turned only about y has it): the nearest points of two vertical segments lie at
// least as far apart as the axes do across, so the capsules sink into each other no deeper than
// their radii less that distance. Runners in a crowd touch after each push, and their bounds
// overlap by far more than the capsules do (diagonally up to 0.6 of a radius), so without this
// every pair of neighbours is measured again in each of a body's passes. The distance across is
// worked out here from the same coordinates, so its own rounding is allowed for once more. Not
// upright: the largest float.
float UprightCapsulesDepthBound(const ColliderEntry& a, const ColliderEntry& b) {
    constexpr float kNone = std::numeric_limits<float>::max();
    const auto* sa = static_cast<const btCapsuleShape*>(a.co.getCollisionShape());
    const auto* sb = static_cast<const btCapsuleShape*>(b.co.getCollisionShape());
    if (sa->getUpAxis() != 1 || sb->getUpAxis() != 1) return kNone;
    const btTransform& ta = a.co.getWorldTransform();
    const btTransform& tb = b.co.getWorldTransform();
    const btVector3 ua = ta.getBasis().getColumn(1), ub = tb.getBasis().getColumn(1);
    if (ua.x() != 0.0f || ua.z() != 0.0f || ub.x() != 0.0f || ub.z() != 0.0f) return kNone;
    const btVector3& pa = ta.getOrigin();
    const btVector3& pb = tb.getOrigin();
    const float dx = pa.x() - pb.x(), dz = pa.z() - pb.z();
    const float across = std::sqrt(dx * dx + dz * dz);
    const float largest = std::max({std::fabs(pa.x()), std::fabs(pa.y()), std::fabs(pa.z()),
                                    std::fabs(pb.x()), std::fabs(pb.y()), std::fabs(pb.z())});
    return std::max(sa->getRadius() + sb->getRadius() - across, 0.0f) + kDepthRounding +
           2.0f * kCoordinateUlps * (largest + across);
}

// Whether some point of the segment from p0 to p1 lies in every slab |normals[k] . p| <=
// halves[k] (an empty slab holds none).
bool CrossesSlabs(const btVector3& p0, const btVector3& p1, const btVector3* normals,
                  const float* halves, int slabs) {
    float t0 = 0.0f, t1 = 1.0f;  // the part p0 + t (p1 - p0) inside the slabs so far
    for (int k = 0; k < slabs; ++k) {
        const float c = halves[k];
        if (!(c > 0.0f)) return false;
        const float o = normals[k].dot(p0), d = normals[k].dot(p1 - p0);
        if (std::fabs(d) < 1e-12f) {
            if (o < -c || o > c) return false;
            continue;
        }
        float ta = (-c - o) / d, tb = (c - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Cores (shapes less their rounding margins) this far apart, world units, are measured by the
// exact contact test's distance alone, never by its penetration solver.
constexpr float kClearCores = 0.01f;

// True when an upright capsule certainly overlaps a box, by more than kSureGap whatever the
// rounding of the exact test. Either its axis crosses the box's core (the box without its
// rounding margin) shrunk by kSureGap; or some point of the axis lies nearer the core than the
// capsule's radius and the box's margin less kSureGap, while clear of it by kClearCores (the
// exact test then measures the gap between the cores and takes off both margins). A runner
// inside a trigger volume (a bridge's path, a spawner's reach, a tile's) or across its side is
// most of the pairs the trigger pass finds, and the exact test is its most expensive part.
bool SurelyOverlapping(const ColliderEntry& capsule, const ColliderEntry& box) {
    Extrusion a;
    if (!ExtrusionOf(capsule, a) || a.kind != Extrusion::Point) return false;
    const btCollisionShape* s = box.co.getCollisionShape();
    if (s->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 rim = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin();
    const btVector3 core = rim - btVector3(kSureGap, kSureGap, kSureGap);
    const btTransform& ta = capsule.co.getWorldTransform();
    const btTransform& tb = box.co.getWorldTransform();
    const btVector3 axis = ta.getBasis().getColumn(1) * (a.halfY - a.half.x());
    const btVector3 axes[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    const float halves[3] = {core.x(), core.y(), core.z()};
    const btVector3 p0 = tb.invXform(ta.getOrigin() - axis);
    const btVector3 p1 = tb.invXform(ta.getOrigin() + axis);
    if (CrossesSlabs(p0, p1, axes, halves, 3)) return true;
    // The point of the axis nearest the box's middle height; its distance from the core is at
    // least the axis's own.
    const btVector3 along = p1 - p0;
    const float t =
        std::fabs(along.y()) > 1e-12f ? std::clamp(-p0.y() / along.y(), 0.0f, 1.0f) : 0.5f;
    const btVector3 p = p0 + along * t;
    float gap2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(std::fabs(p[i]) - rim[i], 0.0f);
        gap2 += out * out;
    }
    const float gap = std::sqrt(gap2);
    return gap > kClearCores && gap < a.half.x() + s->getMargin() - kSureGap;
}

// The slabs |n . p| <= half, in a box's or tile's own frame, whose common part is its core (the
// shape less its rounding margin, as MakeShape builds it), each half grown by `grow` (shrunk
// when negative): up to four, into `normals` and `halves`. 0 for the other shapes.
int CoreSlabs(const ColliderEntry& e, float grow, btVector3* normals, float* halves) {
    const btCollisionShape* s = e.co.getCollisionShape();
    int slabs = 0;
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 core = static_cast<const btBoxShape*>(s)->getHalfExtentsWithoutMargin();
        for (int i = 0; i < 3; ++i) {
            normals[slabs] = btVector3(0, 0, 0);
            normals[slabs][i] = 1.0f;
            halves[slabs++] = core[i] + grow;
        }
    } else if (e.shape.kind == ColliderShape::HexPrism) {
        // The hull's corners lie at the corner radius and half height less the margin; corners
        // on x, so the sides face 30, 90 and 150 degrees.
        constexpr float kCos30 = 0.8660254f, kSin30 = 0.5f;
        const float m = s->getMargin();
        const float apothem = std::max(std::max(e.shape.dims.x, 1e-4f) - m, 1e-4f) * kCos30 + grow;
        normals[slabs] = btVector3(0, 1, 0);
        halves[slabs++] = std::max(std::max(e.shape.dims.y * 0.5f, 1e-4f) - m, 0.0f) + grow;
        normals[slabs] = btVector3(kCos30, 0, kSin30);
        halves[slabs++] = apothem;
        normals[slabs] = btVector3(0, 0, 1);
        halves[slabs++] = apothem;
        normals[slabs] = btVector3(-kCos30, 0, kSin30);
        halves[slabs++] = apothem;
    }
    return slabs;
}

// True when a ray's segment from `from` to `to` certainly meets a box or tile: it starts outside
// the collider's bounds and crosses the shape's core shrunk by kSureGap. The exact ray test then
// certainly hits too: from outside it closes in on the shape and the core lies inside the shape
// by the margin.
bool SurelyCrossed(const btVector3& from, const btVector3& to, const ColliderEntry& e) {
    const btVector3 lo = e.volume.Mins(), hi = e.volume.Maxs();
    bool outside = false;
    for (int i = 0; i < 3; ++i)
        outside = outside || from[i] < lo[i] - kSureGap || from[i] > hi[i] + kSureGap;
    if (!outside) return false;
    btVector3 normals[4];
    float halves[4];
    const int slabs = CoreSlabs(e, -kSureGap, normals, halves);
    if (slabs == 0) return false;
    const btTransform& t = e.co.getWorldTransform();
    return CrossesSlabs(t.invXform(from), t.invXform(to), normals, halves, slabs);
}

// A ray this far from a shape (world units) misses it in the exact ray test, which counts a ray
// within a millimetre of the surface as a hit.
constexpr float kSureMiss = 0.01f;

// True when a ray's segment from `from` to `to` certainly misses a box or tile: it lies wholly
// outside one of the slabs that hold the shape with its rounding margin, by kSureMiss. A ground
// probe straight down crosses the bounds of the tiles around the one it stands on, and most of
// those only at their bounds' corners, outside the hexagon.
bool SurelyMissed(const btVector3& from, const btVector3& to, const ColliderEntry& e) {
    btVector3 normals[4];
    float halves[4];
    const int slabs =
        CoreSlabs(e, e.co.getCollisionShape()->getMargin() + kSureMiss, normals, halves);
    const btTransform& t = e.co.getWorldTransform();
    const btVector3 a = t.invXform(from), b = t.invXform(to);
    for (int k = 0; k < slabs; ++k) {
        const float da = normals[k].dot(a), db = normals[k].dot(b);
        if ((da > halves[k] && db > halves[k]) || (da < -halves[k] && db < -halves[k])) return true;
    }
    return false;
}

// A batch of new leaves at least this large is built into a balanced subtree of its own, which
// joins its tree at the root; smaller ones go in one by one.
constexpr size_t kBatchLeaves = 64;

BatchLeaf MakeBatchLeaf(ColliderEntry& e) {
    return {&e, e.volume, nullptr};
}

// A node as btDbvt makes its own (the tree frees them the same way), from the scene's stock
// when it has one.
btDbvtNode* NewNode(btDbvt& tree, NodeStock& stock, btDbvtNode* parent) {
    btDbvtNode* node = tree.m_free;
    if (node) {
        tree.m_free = nullptr;
    } else if (btDbvtNode* spare = stock.Take()) {
        node = spare;
    } else {
        node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    }
    node->parent = parent;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

// btDbvt::insert, with its two nodes (the leaf and the one joining it to the tree) from the
// stock: a stock that only batches drew from would gain, at every rebuild, the nodes that single
// inserts had taken from the allocator, and so grow level after level. The tree comes out as
// btDbvt's own insert shapes it.
btDbvtNode* InsertLeaf(btDbvt& tree, NodeStock& stock, const btDbvtVolume& volume, void* data) {
    btDbvtNode* leaf = NewNode(tree, stock, nullptr);
    leaf->volume = volume;
    leaf->data = data;
    ++tree.m_leaves;
    if (!tree.m_root) {
        tree.m_root = leaf;
        return leaf;
    }
    btDbvtNode* sibling = tree.m_root;
    while (sibling->isinternal())
        sibling =
            sibling->childs[Select(volume, sibling->childs[0]->volume, sibling->childs[1]->volume)];
    btDbvtNode* prev = sibling->parent;
    btDbvtNode* node = NewNode(tree, stock, prev);
    Merge(volume, sibling->volume, node->volume);
    node->childs[0] = sibling;
    node->childs[1] = leaf;
    sibling->parent = leaf->parent = node;
    if (!prev) {
        tree.m_root = node;
        return leaf;
    }
    prev->childs[prev->childs[1] == sibling ? 1 : 0] = node;
    for (; prev && !prev->volume.Contain(node->volume); node = prev, prev = prev->parent)
        Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
    return leaf;
}

btDbvtNode* BuildSubtree(btDbvt& tree, NodeStock& stock, std::vector<BatchLeaf>& leaves,
                         BatchKey* first, BatchKey* last, btDbvtNode* parent) {
    btDbvtNode* node = NewNode(tree, stock, parent);
    if (last - first == 1) {
        BatchLeaf& leaf = leaves[first->leaf];
        node->volume = leaf.volume;
        node->data = leaf.entry;
        leaf.node = node;
        ++tree.m_leaves;
        return node;
    }
    float lo[3], hi[3];
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = first->center[a];
    for (const BatchKey* l = first + 1; l != last; ++l)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], l->center[a]);
            hi[a] = std::max(hi[a], l->center[a]);
        }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    BatchKey* middle = first + (last - first) / 2;
    std::nth_element(first, middle, last, [axis](const BatchKey& x, const BatchKey& y) {
        return x.center[axis] < y.center[axis];
    });
    node->childs[0] = BuildSubtree(tree, stock, leaves, first, middle, node);
    node->childs[1] = BuildSubtree(tree, stock, leaves, middle, last, node);
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

void InsertBatch(btDbvt& tree, NodeStock& stock, std::vector<BatchLeaf>& leaves,
                 std::vector<BatchKey>& keys) {
    keys.clear();
    for (size_t i = 0; i < leaves.size(); ++i) {
        const btVector3 c = leaves[i].volume.Center();
        keys.push_back({{c.x(), c.y(), c.z()}, static_cast<uint32_t>(i)});
    }
    btDbvtNode* sub =
        BuildSubtree(tree, stock, leaves, keys.data(), keys.data() + keys.size(), nullptr);
    // The entries learn their leaves after the build, in a loop of their own that asks for each
    // entry a few ahead: a store into each of thousands of entries out of the cache would
    // otherwise stall the build at every leaf.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < leaves.size(); ++i) {
        if (i + kAhead < leaves.size()) __builtin_prefetch(&leaves[i + kAhead].entry->leaf, 1);
        leaves[i].entry->leaf = leaves[i].node;
    }
    if (!tree.m_root) {
        tree.m_root = sub;
        return;
    }
    btDbvtNode* root = NewNode(tree, stock, nullptr);
    root->childs[0] = tree.m_root;
    root->childs[1] = sub;
    tree.m_root->parent = sub->parent = root;
    Merge(root->childs[0]->volume, root->childs[1]->volume, root->volume);
    tree.m_root = root;
}

}  // namespace

namespace detail {
NodeStock::~NodeStock() {
    for (btDbvtNode* node : nodes_) btAlignedFree(node);
    nodes_.clear();
    while (btDbvtNode* node = Take()) btAlignedFree(node);
}

void NodeStock::GiveTree(btDbvtNode* root) {
    if (!root) return;
    // The front was taken: drop it before the list doubles again.
    if (head_ > 0 && head_ * 2 >= trees_.size()) {
        trees_.erase(trees_.begin(), trees_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    trees_.push_back(root);
}

btDbvtNode* NodeStock::Take() {
    if (!nodes_.empty()) {
        btDbvtNode* node = nodes_.back();
        nodes_.pop_back();
        return node;
    }
    if (head_ == trees_.size()) return nullptr;
    btDbvtNode* node = trees_[head_++];
    if (node->isinternal()) {
        __builtin_prefetch(node->childs[0]);
        __builtin_prefetch(node->childs[1]);
        trees_.push_back(node->childs[0]);
        trees_.push_back(node->childs[1]);
    }
    if (head_ == trees_.size()) {
        trees_.clear();
        head_ = 0;
    }
    return node;
}

void CollidersMoved(ColliderEntry* first) {
    for (ColliderEntry* e = first; e; e = e->nextOnTransform) e->scene->NoteMoved(*e);
}
}  // namespace detail

PhysicsScene::PhysicsScene(World& world)
    : world_(world), dispatcher_(&config_), collisionWorld_(&dispatcher_, &broadphase_, &config_) {
    hook_ = world_.AddPhaseHook(FramePhase::PhysicsStep, [this](float dt) { Step(dt); });
}

PhysicsScene::~PhysicsScene() {
    for (auto& e : entries_) {
        if (!e) continue;
        if (e->leaf) trees_[static_cast<size_t>(e->layer)].remove(e->leaf);
        e->collider->entry_ = nullptr;
        e->transform->colliders_ = nullptr;
    }
    for (auto& b : bodies_) b->body->entry_ = nullptr;
    for (btCollisionAlgorithm* algorithm : algorithms_) {
        if (!algorithm) continue;
        algorithm->~btCollisionAlgorithm();
        dispatcher_.freeCollisionAlgorithm(algorithm);
    }
}

void PhysicsScene::DrawGizmos() const {
    for (const auto& e : entries_) {
        if (!e) continue;
        const Collider& c = *e->collider;
        const Color colour = e->trigger ? Color::Yellow() : Color::Green();
        const glm::vec3 at = c.WorldCenter();
        const glm::quat rot = c.WorldRotation();
        const ShapeDesc s = c.Shape(e->transform->lossyScale());
        if (s.kind == ColliderShape::Box) {
            Gizmos::DrawWireBox(glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(rot), s.dims,
                                colour);
        } else if (s.kind == ColliderShape::HexPrism) {
            const float h = s.dims.y * 0.5f;
            glm::vec3 top[7], bottom[7];
            for (int k = 0; k <= 6; ++k) {
                const float a = glm::radians(60.0f * static_cast<float>(k % 6));
                const glm::vec3 p(s.dims.x * std::cos(a), 0.0f, s.dims.x * std::sin(a));
                top[k] = at + rot * (p + glm::vec3(0, h, 0));
                bottom[k] = at + rot * (p - glm::vec3(0, h, 0));
            }
            for (int k = 0; k < 6; ++k) {
                Gizmos::DrawLine(top[k], top[k + 1], colour);
                Gizmos::DrawLine(bottom[k], bottom[k + 1], colour);
                Gizmos::DrawLine(top[k], bottom[k], colour);
            }
        } else {
            const Bounds b = ShapeBounds(s, at, rot);
            Gizmos::DrawWireBox(glm::translate(glm::mat4(1.0f), b.center), b.size, colour);
        }
    }
}

PhysicsScene* PhysicsScene::Find(const World& world) {
    auto it = Scenes().find(&world);
    return it == Scenes().end() ? nullptr : it->second.get();
}

PhysicsScene& PhysicsScene::Get(World& world) {
    auto& slot = Scenes()[&world];
    if (!slot) slot = std::make_unique<PhysicsScene>(world);
    return *slot;
}

void PhysicsScene::DropIfEmpty() {
    if (inStep_ || ColliderCount() != 0 || !bodies_.empty()) return;
    world_.RemovePhaseHook(hook_);
    Scenes().erase(&world_);  // deletes this scene; nothing may follow
}

// --- Registration ---------------------------------------------------------------------------

void PhysicsScene::Add(Collider& c) {
    if (c.entry_) return;
    std::unique_ptr<ColliderEntry> e = NewEntry();
    e->collider = &c;
    e->object = &c.gameObject();
    e->transform = &c.transform();
    e->id = nextId_++;
    e->index = entries_.size();
    e->layer = std::clamp(e->object->layer, 0, 31);
    e->params = c.Params();
    e->center = c.center;
    e->trigger = c.isTrigger;
    e->version = e->transform->version();
    e->scene = this;
    e->co.setUserPointer(e.get());
    // A collider switched on again takes back the shape it had, when it is still the same.
    if (c.keptShape_ && c.keptShapeDesc_ == c.Shape(e->transform->lossyScale())) {
        e->shape = c.keptShapeDesc_;
        SetShape(*e, std::move(c.keptShape_));
    } else {
        c.keptShape_.reset();
        RebuildShape(*e);
    }
    UpdatePose(*e);
    c.entry_ = e.get();
    e->nextOnTransform = e->transform->colliders_;
    e->transform->colliders_ = e.get();
    ResolveBody(*e);
    MarkChanged(*e);
    MarkMoved(*e);
    fresh_.push_back(e.get());
    entries_.push_back(std::move(e));
}

void PhysicsScene::Remove(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    // The leaf itself is not written (when a level's tiles go back, each would be a miss): no
    // query reads the trees before the next sync takes the dead leaves out (DropDeadLeaves).
    if (e->leaf) deadLeaves_.push_back({e->layer, e->leaf});
    e->leaf = nullptr;
    SetBody(*e, nullptr);
    ForgetRecent(*e);
    e->removed = true;
    c.entry_ = nullptr;
    for (ColliderEntry** link = &e->transform->colliders_; *link; link = &(*link)->nextOnTransform)
        if (*link == e) {
            *link = e->nextOnTransform;
            break;
        }
    // The shape waits on the collider for its next time in the world (the collider already
    // knows what it was made for).
    c.keptShape_ = std::move(e->btShape);
    // The entry's Bullet object still names the shape; nothing reads it again before the entry
    // is made anew (NewEntry).
    std::unique_ptr<ColliderEntry> owned = std::move(entries_[e->index]);
    entryGaps_.push_back(e->index);
    // Trigger pairs of the last step and the lists of changed, moved and new entries may still
    // point at the entry until the next pass.
    if (owned->pairs.empty() && !owned->changed && !owned->moveListed && !owned->leafPending)
        Recycle(std::move(owned));
    else
        graveyard_.push_back(std::move(owned));
    DropIfEmpty();
}

void PhysicsScene::Add(Rigidbody& b) {
    if (b.entry_) return;
    auto e = std::make_unique<BodyEntry>();
    e->body = &b;
    e->transform = &b.transform();
    e->index = bodies_.size();
    b.entry_ = e.get();
    bodies_.push_back(std::move(e));
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
        if (c->entry_) ResolveBody(*c->entry_);
}

void PhysicsScene::Remove(Rigidbody& b) {
    BodyEntry* e = b.entry_;
    if (!e) return;
    b.entry_ = nullptr;
    const std::vector<ColliderEntry*> colliders = e->colliders;
    for (ColliderEntry* c : colliders) SetBody(*c, nullptr);
    std::unique_ptr<BodyEntry> owned = SwapRemove(bodies_, e->index);
    owned.reset();
    for (ColliderEntry* c : colliders) ResolveBody(*c);  // a body further up may take them
    DropIfEmpty();
}

void PhysicsScene::SetBody(ColliderEntry& e, BodyEntry* body) {
    if (e.body == body) return;
    if (e.body) {
        auto& v = e.body->colliders;
        v.erase(std::remove(v.begin(), v.end(), &e), v.end());
    }
    e.body = body;
    if (body) body->colliders.push_back(&e);
    MarkChanged(e);
    if (!e.removed) MarkMoved(e);
}

std::unique_ptr<ColliderEntry> PhysicsScene::NewEntry() {
    if (spareEntries_.empty()) return std::make_unique<ColliderEntry>();
    // The spare entries are taken one per collider switched on, thousands when a level is laid,
    // and each is written whole: the one a few places down is asked for now.
    constexpr size_t kAhead = 4;  // entries
    if (spareEntries_.size() > kAhead) {
        constexpr size_t kLine = 64;  // bytes
        const char* next =
            reinterpret_cast<const char*>(spareEntries_[spareEntries_.size() - 1 - kAhead].get());
        for (size_t at = 0; at < sizeof(ColliderEntry); at += kLine)
            __builtin_prefetch(next + at, 1);
    }
    std::unique_ptr<ColliderEntry> e = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    // Made anew when taken, not when given back: a level's clearing then leaves the bulk of
    // thousands of entries untouched, and laying the next level writes them once and allocates
    // none. The Bullet object, most of an entry, stays as it is: Add sets all of it that is read.
    static_cast<detail::ColliderFields&>(*e) = detail::ColliderFields{};
    return e;
}

void PhysicsScene::Recycle(std::unique_ptr<ColliderEntry> e) {
    spareEntries_.push_back(std::move(e));
}

void PhysicsScene::NoteMoved(ColliderEntry& e) {
    if (e.moveListed) return;
    e.moveListed = true;
    moved_.push_back(&e);
}

void PhysicsScene::MarkMoved(ColliderEntry& e) {
    e.movedPass = pass_;
    if (e.recentIndex != SIZE_MAX) return;
    e.recentIndex = recent_.size();
    recent_.push_back(&e);
}

void PhysicsScene::ForgetRecent(ColliderEntry& e) {
    if (e.recentIndex == SIZE_MAX) return;
    ColliderEntry* last = recent_.back();
    recent_[e.recentIndex] = last;
    last->recentIndex = e.recentIndex;
    recent_.pop_back();
    e.recentIndex = SIZE_MAX;
}

void PhysicsScene::MarkChanged(ColliderEntry& e) {
    if (e.changed) return;
    e.changed = true;
    changed_.push_back(&e);
}

void PhysicsScene::ResolveBody(ColliderEntry& e) {
    e.hierarchySeen = Transform::hierarchyChanges();
    BodyEntry* found = nullptr;
    for (Transform* t = e.transform; t && !found; t = t->parent())
        for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
            if (b->entry_) {
                found = b->entry_;
                break;
            }
    SetBody(e, found);
}

// --- Keeping Bullet in step with the scene ----------------------------------------------------

void PhysicsScene::SetShape(ColliderEntry& e, std::unique_ptr<btCollisionShape> shape) {
    e.btShape = std::move(shape);
    e.co.setCollisionShape(e.btShape.get());
    e.breakingThreshold = e.btShape->getContactBreakingThreshold(gContactBreakingThreshold);
}

void PhysicsScene::RebuildShape(ColliderEntry& e) {
    e.shape = e.collider->Shape(e.transform->lossyScale());
    e.collider->keptShapeDesc_ = e.shape;
    SetShape(e, MakeShape(e.shape));
}

void PhysicsScene::UpdatePose(ColliderEntry& e, bool leafNow) {
    SetPose(e, e.collider->WorldCenter(), e.collider->WorldRotation(), leafNow);
}

void PhysicsScene::UpdatePoseAt(ColliderEntry& e, const glm::mat4& world, const glm::quat& rotation,
                                bool leafNow) {
    SetPose(e, e.collider->WorldCenterAt(world), rotation, leafNow);
}

bool PhysicsScene::CollidersBelow(const Transform& t) {
    for (const Transform* c : t.children_)
        if (c->colliders_ || CollidersBelow(*c)) return true;
    return false;
}

void PhysicsScene::SetPose(ColliderEntry& e, const glm::vec3& p, const glm::quat& q, bool leafNow) {
    const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p));
    e.co.setWorldTransform(pose);
    btVector3 lo, hi;
    e.btShape->getAabb(pose, lo, hi);
    e.volume = btDbvtVolume::FromMM(lo, hi);
    if (e.leaf) {
        e.leafBehind = !leafNow;
        if (leafNow) trees_[static_cast<size_t>(e.layer)].update(e.leaf, e.volume);
    } else if (!e.leafPending) {
        e.leafPending = true;
        pendingLeaves_.push_back(&e);
    }
}

void PhysicsScene::FollowTransform(ColliderEntry& e, bool leafNow) {
    const uint64_t version = e.transform->version();
    // Not moved since its pose was taken: the pose is still right, and so is the leaf unless it
    // was left behind.
    if (version == e.version && e.leaf) {
        if (leafNow && e.leafBehind) {
            e.leafBehind = false;
            trees_[static_cast<size_t>(e.layer)].update(e.leaf, e.volume);
        }
        return;
    }
    e.version = version;
    UpdatePose(e, leafNow);
}

void PhysicsScene::DropDeadLeaves() {
    if (deadLeaves_.empty()) return;
    std::array<size_t, 32> dead{};
    for (const auto& d : deadLeaves_) ++dead[static_cast<size_t>(d.first)];
    // Taking out leaf by leaf costs a walk up the tree each; when most of a tree leaves at once
    // (a level cleared), it is built again from the ones that stay.
    std::array<bool, 32> rebuilt{};
    size_t rebuiltLeaves = 0;
    for (size_t l = 0; l < dead.size(); ++l) {
        const auto leaves = static_cast<size_t>(trees_[l].m_leaves);
        if (dead[l] == 0 || dead[l] * 2 < leaves) continue;
        rebuilt[l] = true;
        rebuiltLeaves += leaves;
    }
    // The ones that stay are found in the list of colliders when that is the shorter read (after
    // a level's clearing, the course's few hundred colliders against the two nodes a leaf of the
    // tiles' trees); the trees then go to the stock whole, none of their nodes read.
    const bool fromList = rebuiltLeaves > 0 && ColliderCount() <= 2 * rebuiltLeaves;
    for (size_t l = 0; l < dead.size(); ++l) {
        if (!rebuilt[l]) continue;
        btDbvt& tree = trees_[l];
        scratch_.clear();
        if (fromList) {
            for (const auto& e : entries_)
                if (e && e->leaf && static_cast<size_t>(e->layer) == l) scratch_.push_back(e.get());
            spareNodes_.GiveTree(tree.m_root);
        } else {
            // One breadth-first walk finds the leaves that stay and lists every node for the
            // stock. The walk asks for each node's children when it lists them and reads them a
            // level later: the nodes are scattered and out of the cache, and a depth-first walk
            // would wait for each one in turn.
            // The leaves of the colliders that left are told from the others by their data.
            for (const auto& [layer, leaf] : deadLeaves_)
                if (static_cast<size_t>(layer) == l) leaf->data = nullptr;
            std::vector<btDbvtNode*>& walk = nodeWalk_;
            walk.clear();
            if (tree.m_root) walk.push_back(tree.m_root);
            for (size_t i = 0; i < walk.size(); ++i) {
                btDbvtNode* node = walk[i];
                if (node->isinternal()) {
                    __builtin_prefetch(node->childs[0]);
                    __builtin_prefetch(node->childs[1]);
                    walk.push_back(node->childs[0]);
                    walk.push_back(node->childs[1]);
                } else if (node->data) {
                    // A leaf without data belongs to a collider that left.
                    scratch_.push_back(static_cast<ColliderEntry*>(node->data));
                }
            }
            for (btDbvtNode* node : walk) spareNodes_.Give(node);
        }
        tree.m_root = nullptr;
        tree.clear();  // what is left: its spare node and its state
        tree.m_leaves = 0;
        if (scratch_.size() < kBatchLeaves) {
            for (ColliderEntry* e : scratch_) e->leaf = InsertLeaf(tree, spareNodes_, e->volume, e);
            continue;
        }
        std::vector<BatchLeaf>& batch = batch_;
        batch.clear();
        for (ColliderEntry* e : scratch_) batch.push_back(MakeBatchLeaf(*e));
        InsertBatch(tree, spareNodes_, batch, batchKeys_);
    }
    for (const auto& [layer, leaf] : deadLeaves_)
        if (!rebuilt[static_cast<size_t>(layer)]) trees_[static_cast<size_t>(layer)].remove(leaf);
    deadLeaves_.clear();
}

void PhysicsScene::CloseEntryGaps() {
    for (const size_t gap : entryGaps_) {
        while (!entries_.empty() && !entries_.back()) entries_.pop_back();
        // A place at or past the end went with the empty ones behind it.
        if (gap >= entries_.size() || entries_[gap]) continue;
        entries_[gap] = std::move(entries_.back());
        entries_[gap]->index = gap;
        entries_.pop_back();
    }
    entryGaps_.clear();
    while (!entries_.empty() && !entries_.back()) entries_.pop_back();
}

void PhysicsScene::InsertPendingLeaves() {
    if (pendingLeaves_.empty()) return;
    // Sorted by (layer, id) on keys read once per entry: a comparison that read the entries
    // would miss the cache at every step of the sort when thousands of tiles arrive.
    std::vector<std::pair<uint64_t, ColliderEntry*>>& todo = pendingOrder_;
    todo.clear();
    for (ColliderEntry* e : pendingLeaves_) {
        e->leafPending = false;
        if (!e->removed && !e->leaf)
            todo.emplace_back((static_cast<uint64_t>(e->layer) << 32) | e->id, e);
    }
    pendingLeaves_.clear();
    std::sort(todo.begin(), todo.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BatchLeaf>& batch = batch_;
    for (size_t i = 0; i < todo.size();) {
        const uint64_t layer = todo[i].first >> 32;
        size_t end = i;
        while (end < todo.size() && todo[end].first >> 32 == layer) ++end;
        btDbvt& tree = trees_[static_cast<size_t>(layer)];
        if (end - i < kBatchLeaves) {
            for (size_t k = i; k < end; ++k) {
                ColliderEntry* e = todo[k].second;
                e->leaf = InsertLeaf(tree, spareNodes_, e->volume, e);
            }
        } else {
            batch.clear();
            for (size_t k = i; k < end; ++k) batch.push_back(MakeBatchLeaf(*todo[k].second));
            InsertBatch(tree, spareNodes_, batch, batchKeys_);
        }
        i = end;
    }
    todo.clear();
}

void PhysicsScene::SyncEntry(ColliderEntry& e, bool force) {
    Collider& c = *e.collider;
    const uint64_t version = e.transform->version();
    const int layer = std::clamp(e.object->layer, 0, 31);
    if (layer != e.layer) {
        if (e.leaf) trees_[static_cast<size_t>(e.layer)].remove(e.leaf);
        e.leaf = nullptr;
        e.layer = layer;
        force = true;
    }
    if (c.isTrigger != e.trigger) {
        e.trigger = c.isTrigger;
        MarkChanged(e);
    }
    const glm::vec4 params = c.Params();
    const bool edited = params != e.params || c.center != e.center;
    if (!force && !edited && version == e.version) return;
    if (edited || version != e.version) {
        const ShapeDesc shape = c.Shape(e.transform->lossyScale());
        if (shape != e.shape) RebuildShape(e);
        e.params = params;
        e.center = c.center;
    }
    // It may have changed parents.
    if (version != e.version && e.hierarchySeen != Transform::hierarchyChanges()) ResolveBody(e);
    e.version = version;
    UpdatePose(e);
    MarkChanged(e);
    MarkMoved(e);
}

void PhysicsScene::PrefetchForSync(const ColliderEntry& e, int depth) {
    constexpr size_t kLine = 64;  // bytes
    const char* bytes = reinterpret_cast<const char*>(&e);
    if (depth == 0) {
        // The entry's own fields and, after them, the Bullet pose it writes.
        const char* poseEnd = reinterpret_cast<const char*>(&e.co) + kLine + sizeof(btTransform);
        for (const char* at = bytes; at < poseEnd; at += kLine) __builtin_prefetch(at, 1);
        return;
    }
    const char* collider = reinterpret_cast<const char*>(e.collider);
    const char* transform = reinterpret_cast<const char*>(e.transform);
    for (size_t at = 0; at < 3 * kLine; at += kLine) {
        __builtin_prefetch(collider + at);
        __builtin_prefetch(transform + at);
    }
    __builtin_prefetch(&e.object->layer);
    __builtin_prefetch(e.btShape.get());
    __builtin_prefetch(reinterpret_cast<const char*>(e.btShape.get()) + kLine);
}

void PhysicsScene::Sync(bool step) {
    constexpr uint64_t kRestPasses = 30;  // half a second of steps without moving
    CloseEntryGaps();
    DropDeadLeaves();
    // An entry is brought up to date once a sync, whichever of the lists below hold it: nothing
    // in here changes it again, and with thousands of new tiles each look is a cache miss.
    const uint64_t sync = ++syncs_;
    auto once = [this, sync](ColliderEntry& e) {
        if (e.removed || e.syncedIn == sync) return;
        e.syncedIn = sync;
        SyncEntry(e, false);
    };
    // Thousands of tiles laid at once list thousands of entries, each of them and what it
    // reads (collider, transform, object, shape) out of the cache: each is asked for a few
    // entries ahead of its sync, the entry first and what it points at once it has arrived.
    constexpr size_t kEntryAhead = 12, kPartsAhead = 6;  // entries
    for (size_t i = 0; i < moved_.size(); ++i) {
        if (i + kEntryAhead < moved_.size()) PrefetchForSync(*moved_[i + kEntryAhead], 0);
        if (i + kPartsAhead < moved_.size()) PrefetchForSync(*moved_[i + kPartsAhead], 1);
        moved_[i]->moveListed = false;
        once(*moved_[i]);
    }
    moved_.clear();
    // Colliders that came since the last step are usually given their sizes right after.
    for (ColliderEntry* e : fresh_) once(*e);
    if (step) {
        fresh_.clear();
        // Edits of a collider's fields and of its object's layer are looked for while it is
        // recent; one resting longer is not looked at until it moves or is switched again.
        for (size_t i = 0; i < recent_.size(); ++i) once(*recent_[i]);
        for (size_t i = 0; i < recent_.size();) {
            ColliderEntry& e = *recent_[i];
            const bool riding = e.body && !e.body->body->isKinematic;
            if (!riding && pass_ - e.movedPass > kRestPasses)
                ForgetRecent(e);  // the last one takes its place
            else
                ++i;
        }
    }
    InsertPendingLeaves();
}

// --- Ray casts ----------------------------------------------------------------------------------

bool PhysicsScene::ClipRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, Segment& seg) const {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
    seg.dir = direction / len;
    // Clip the ray to the bounds of the layers it looks at, so that an unlimited ray becomes a
    // finite segment and Bullet's casts keep their precision.
    bool any = false;
    btVector3 lo, hi;
    for (int l = 0; l < 32; ++l) {
        const btDbvtNode* root = trees_[static_cast<size_t>(l)].m_root;
        if (!((layerMask >> l) & 1u) || !root) continue;
        if (!any) {
            lo = root->volume.Mins();
            hi = root->volume.Maxs();
            any = true;
        } else {
            lo.setMin(root->volume.Mins());
            hi.setMax(root->volume.Maxs());
        }
    }
    if (!any) return false;
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i], d = seg.dir[i];
        const float a = lo[i] - 0.01f, b = hi[i] + 0.01f;
        if (std::fabs(d) < 1e-12f) {
            if (o < a || o > b) return false;
            continue;
        }
        float ta = (a - o) / d, tb = (b - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    seg.t0 = t0;
    seg.t1 = t1;
    seg.from = ToBt(origin + seg.dir * t0);
    seg.to = ToBt(origin + seg.dir * t1);
    if (t1 - t0 < 1e-6f) seg.to = seg.from + ToBt(seg.dir * 1e-6f);
    return true;
}

bool PhysicsScene::RayTestEntry(const Segment& seg, ColliderEntry& e, float& fraction,
                                btVector3& normal) const {
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(seg.from);
    to.setOrigin(seg.to);
    SingleRayResult cb;
    cb.m_closestHitFraction = fraction;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(from, to, &e.co, e.btShape.get(), e.co.getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = cb.normal;
    return true;
}

RaycastHit PhysicsScene::MakeHit(const Segment& seg, ColliderEntry& e, float fraction,
                                 const btVector3& normal) const {
    RaycastHit hit;
    hit.distance = seg.t0 + (seg.t1 - seg.t0) * fraction;
    hit.point = ToGlm(seg.from.lerp(seg.to, fraction));
    const glm::vec3 n = ToGlm(normal);
    const float nl = glm::length(n);
    hit.normal = nl > 0.0f ? n / nl : glm::vec3(0.0f);
    hit.collider = e.collider;
    hit.gameObject = e.object;
    return hit;
}

bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, bool hitTriggers) {
    Sync(false);
    Segment seg;
    if (!ClipRay(origin, direction, maxDistance, layerMask, seg)) return false;
    scratch_.clear();
    CollectLeaves collect;
    collect.out = &scratch_;
    for (int l = 0; l < 32; ++l)
        if ((layerMask >> l) & 1u)
            btDbvt::rayTest(trees_[static_cast<size_t>(l)].m_root, seg.from, seg.to, collect);
    ColliderEntry* best = nullptr;
    float bestFraction = 1.0f;
    btVector3 bestNormal;
    for (ColliderEntry* e : scratch_) {
        if (e->trigger && !hitTriggers) continue;
        float f = bestFraction;
        btVector3 n;
        // Equal fractions keep the earlier collider, whatever order the trees return them in.
        if (RayTestEntry(seg, *e, f, n) &&
            (!best || f < bestFraction || (f == bestFraction && e->id < best->id))) {
            best = e;
            bestFraction = f;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit = MakeHit(seg, *best, bestFraction, bestNormal);
    return true;
}

bool PhysicsScene::Along(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         uint32_t layerMask, Segment& seg) {
    Sync(false);
    if (!ClipRay(origin, direction, maxDistance, layerMask, seg)) return false;
    scratch_.clear();
    CollectLeaves collect;
    collect.out = &scratch_;
    for (int l = 0; l < 32; ++l)
        if ((layerMask >> l) & 1u)
            btDbvt::rayTest(trees_[static_cast<size_t>(l)].m_root, seg.from, seg.to, collect);
    std::sort(scratch_.begin(), scratch_.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
    return true;
}

void PhysicsScene::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance, uint32_t layerMask, bool hitTriggers,
                              std::vector<RaycastHit>& out) {
    out.clear();
    Segment seg;
    if (!Along(origin, direction, maxDistance, layerMask, seg)) return;
    for (ColliderEntry* e : scratch_) {
        if (e->trigger && !hitTriggers) continue;
        float f = 1.0f;
        btVector3 n;
        if (RayTestEntry(seg, *e, f, n)) out.push_back(MakeHit(seg, *e, f, n));
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

void PhysicsScene::RaycastColliders(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, uint32_t layerMask, bool hitTriggers,
                                    std::vector<Collider*>& out) {
    out.clear();
    Segment seg;
    if (!Along(origin, direction, maxDistance, layerMask, seg)) return;
    auto meets = [&](ColliderEntry& e) {
        if (SurelyCrossed(seg.from, seg.to, e)) return true;
        if (SurelyMissed(seg.from, seg.to, e)) return false;
        float fraction = 1.0f;
        btVector3 normal;
        return RayTestEntry(seg, e, fraction, normal);
    };
    for (ColliderEntry* e : scratch_)
        if ((!e->trigger || hitTriggers) && meets(*e)) out.push_back(e->collider);
}

void PhysicsScene::RaycastAllPlainBullet(const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance, uint32_t layerMask, bool hitTriggers,
                                         std::vector<RaycastHit>& out) {
    out.clear();
    Sync(false);
    Segment seg;
    if (!ClipRay(origin, direction, maxDistance, layerMask, seg)) return;
    // Every collider in one ordinary Bullet world with one broadphase, each filtered by its
    // layer bit the way Bullet filters groups.
    btDbvtBroadphase broadphase;
    btCollisionWorld plain(&dispatcher_, &broadphase, &config_);
    for (auto& e : entries_) plain.addCollisionObject(&e->co, static_cast<int>(1u << e->layer), -1);
    struct AllHits : btCollisionWorld::RayResultCallback {
        bool triggers = true;
        std::vector<std::pair<ColliderEntry*, std::pair<float, btVector3>>> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return RayResultCallback::needsCollision(proxy) &&
                   (triggers || !static_cast<ColliderEntry*>(co->getUserPointer())->trigger);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
            m_collisionObject = r.m_collisionObject;
            const btVector3 n =
                inWorld ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({static_cast<ColliderEntry*>(r.m_collisionObject->getUserPointer()),
                            {r.m_hitFraction, n}});
            return m_closestHitFraction;  // keep looking for the others
        }
    } cb;
    cb.triggers = hitTriggers;
    cb.m_collisionFilterMask = static_cast<int>(layerMask);
    cb.m_collisionFilterGroup = -1;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    plain.rayTest(seg.from, seg.to, cb);
    for (auto& e : entries_) plain.removeCollisionObject(&e->co);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.first->id < b.first->id; });
    for (const auto& h : cb.hits)
        out.push_back(MakeHit(seg, *h.first, h.second.first, h.second.second));
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

// --- The step -----------------------------------------------------------------------------------

void PhysicsScene::Candidates(const ColliderEntry& e, uint32_t layers, const btDbvtVolume& volume) {
    scratch_.clear();
    CollectLeaves collect;
    collect.out = &scratch_;
    for (int l = 0; l < 32; ++l) {
        const btDbvt& tree = trees_[static_cast<size_t>(l)];
        if (((layers >> l) & 1u) && tree.m_root) tree.collideTV(tree.m_root, volume, collect);
    }
    scratch_.erase(std::remove(scratch_.begin(), scratch_.end(), &e), scratch_.end());
}

btCollisionAlgorithm* PhysicsScene::Algorithm(const btCollisionObjectWrapper& a,
                                              const btCollisionObjectWrapper& b) {
    const int ta = a.getCollisionShape()->getShapeType();
    const int tb = b.getCollisionShape()->getShapeType();
    btCollisionAlgorithm*& kept = algorithms_[static_cast<size_t>(ta * kShapeTypes + tb)];
    if (!kept) kept = dispatcher_.findAlgorithm(&a, &b, &manifold_, BT_CLOSEST_POINT_ALGORITHMS);
    return kept;
}

bool PhysicsScene::Penetration(ColliderEntry& a, ColliderEntry& b, float& depth,
                               btVector3& normal) {
    // Between two capsules the exact test (two segments' distance) costs less than the bound.
    if (!(IsCapsule(a) && IsCapsule(b)) && (SurelyApart(a, b) || SurelyApart(b, a))) return false;
    // What btCollisionWorld::contactPairTest does, with our manifold instead of a new one.
    const btCollisionObjectWrapper wa(nullptr, a.co.getCollisionShape(), &a.co,
                                      a.co.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wb(nullptr, b.co.getCollisionShape(), &b.co,
                                      b.co.getWorldTransform(), -1, -1);
    manifold_.setBodies(&a.co, &b.co);
    manifold_.setContactBreakingThreshold(std::min(a.breakingThreshold, b.breakingThreshold));
    manifold_.setContactProcessingThreshold(
        std::min(a.co.getContactProcessingThreshold(), b.co.getContactProcessingThreshold()));
    btCollisionAlgorithm* algorithm = Algorithm(wa, wb);
    if (!algorithm) return false;
    DeepestContact result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, collisionWorld_.getDispatchInfo(), &result);
    if (!result.found) return false;
    depth = result.depth;
    normal = result.normal;
    return true;
}

bool PhysicsScene::Overlapping(ColliderEntry& a, ColliderEntry& b) {
    if (SurelyOverlapping(a, b) || SurelyOverlapping(b, a)) return true;
    float d;
    btVector3 n;
    return Penetration(a, b, d, n);
}

void PhysicsScene::MoveBodies(float dt) {
    constexpr int kPasses = 4;
    constexpr float kSlop = 1e-4f;  // penetration left alone, world units
    constexpr float kFriction = 0.6f;
    constexpr float kReach = 0.25f;  // world units around a body's bounds its neighbours are
                                     // gathered from, for all its passes of a step
    for (size_t bi = 0; bi < bodies_.size(); ++bi) {
        BodyEntry& be = *bodies_[bi];
        Rigidbody& body = *be.body;
        if (body.isKinematic) {
            body.pendingAcceleration_ = body.pendingVelocityChange_ = glm::vec3(0.0f);
            continue;
        }
        glm::vec3 v = body.velocity_ + body.pendingVelocityChange_;
        v += (body.pendingAcceleration_ + (body.useGravity ? Physics::gravity : glm::vec3(0.0f))) *
             dt;
        body.pendingAcceleration_ = body.pendingVelocityChange_ = glm::vec3(0.0f);
        if (body.drag > 0.0f) v *= 1.0f / (1.0f + body.drag * dt);
        Transform& t = *be.transform;
        // A body at the top of its hierarchy with no collider below its own object (a runner)
        // keeps its place here between its passes and writes it once at the end: each write
        // marks everything below it as moved (a runner's carried stack, its crown, its
        // effects). The matrix, the place read back and the colliders' poses are worked out as
        // the transform would work them out, so every value is the same as with a write per
        // move.
        const bool deferred = !noShortcuts && !t.parent() && !CollidersBelow(t);
        bool wrote = false;       // a place is waiting to be written
        bool posed = true;        // the colliders' poses are those of the place waiting
        glm::vec3 written{0.0f};  // the place waiting (local values are world ones at the top)
        glm::vec3 at{0.0f};       // and the position the transform would read back from it
        glm::mat4 world{1.0f};    // and its matrix
        auto place = [&](const glm::vec3& p) {
            if (!deferred) {
                t.SetPosition(p);
                return;
            }
            written = p;
            world = Transform::LocalMatrix(p, t.localRotation(), t.localScale());
            at = glm::vec3(world[3]);
            wrote = true;
            posed = false;
        };
        auto position = [&] { return wrote ? at : t.position(); };
        if (v != glm::vec3(0.0f)) place(position() + v * dt);
        if (be.near.size() != be.colliders.size()) {
            be.near.resize(be.colliders.size());
            be.reach.resize(be.colliders.size());
        }
        be.gatheredIn = steps_;
        for (int pass = 0; pass < kPasses; ++pass) {
            // Between its passes the body's own leaves may lag: only its own gathering reads the
            // trees meanwhile, and it leaves the body's colliders out. They catch up below.
            if (!wrote) {
                for (ColliderEntry* c : be.colliders) FollowTransform(*c, false);
            } else if (!posed) {
                for (ColliderEntry* c : be.colliders) UpdatePoseAt(*c, world, t.rotation(), false);
                posed = true;
            }
            std::vector<ContactTest>& tests = tests_;
            tests.clear();
            for (size_t k = 0; k < be.colliders.size(); ++k) {
                ColliderEntry* c = be.colliders[k];
                if (c->trigger) continue;
                const btDbvtVolume& bounds = c->volume;
                // The colliders within reach, gathered again only when a push takes the body
                // out of it. Nothing else moves meanwhile but bodies it pushes, which are
                // among them.
                if (pass == 0 || !be.reach[k].Contain(bounds)) {
                    be.reach[k] = bounds;
                    be.reach[k].Expand(btVector3(kReach, kReach, kReach));
                    Candidates(*c, Physics::LayerCollisionMask(c->layer), be.reach[k]);
                    // In a fixed order whatever the shape of the trees: equal depths keep the
                    // older collider.
                    std::sort(scratch_.begin(), scratch_.end(),
                              [](const ColliderEntry* a, const ColliderEntry* b) {
                                  return a->id < b->id;
                              });
                    be.near[k].assign(scratch_.begin(), scratch_.end());
                }
                for (ColliderEntry* o : be.near[k])
                    if (!o->trigger && o->body != &be && Intersect(o->volume, bounds)) {
                        const bool capsules = IsCapsule(*c) && IsCapsule(*o);
                        float bound = DepthBound(bounds, o->volume);
                        if (capsules) bound = std::min(bound, UprightCapsulesDepthBound(*c, *o));
                        tests.push_back({c, o, bound, capsules});
                    }
            }
            // The deepest contact of this pass is resolved first; the others are measured again
            // in the next. Of equal depths the one listed first is taken. A contact that cannot
            // be deeper than the deepest one found so far is not measured: so that one is found
            // early, the contacts between two capsules go first, whose test is cheap (a runner
            // in a crowd is pressed hardest by the others, and lies on the ground by a few
            // thousandths).
            float deepest = -kSlop;
            size_t best = tests.size();
            btVector3 push(0, 0, 0);
            auto measure = [&](size_t i) {
                const ContactTest& test = tests[i];
                if (!noShortcuts && test.depthBound <= -deepest) return;
                float d;
                btVector3 n;
                if (!Penetration(*test.self, *test.other, d, n)) return;
                if (d < deepest || (d == deepest && best < tests.size() && i < best)) {
                    deepest = d;
                    best = i;
                    push = n * -d;
                }
            };
            for (size_t i = 0; i < tests.size(); ++i)
                if (tests[i].cheap || noShortcuts) measure(i);
            for (size_t i = 0; i < tests.size() && !noShortcuts; ++i)
                if (!tests[i].cheap) measure(i);
            if (best == tests.size()) break;
            BodyEntry* other = tests[best].other->body;
            if (other && other->body->isKinematic) other = nullptr;
            float share = 1.0f;
            if (other) {
                const float m0 = std::max(body.mass, 1e-6f),
                            m1 = std::max(other->body->mass, 1e-6f);
                share = m1 / (m0 + m1);
                Transform& ot = *other->transform;
                ot.SetPosition(ot.position() - ToGlm(push) * (1.0f - share));
                for (ColliderEntry* c : other->colliders) FollowTransform(*c);
            }
            place(position() + ToGlm(push) * share);
            const glm::vec3 n = glm::normalize(ToGlm(push));
            const float into = glm::dot(v, n);
            if (into < 0.0f) {
                v -= into * n;
                // Friction: the contact also takes up to kFriction times that much of the
                // sliding speed, so a runner landing between two tiles does not skate away.
                const glm::vec3 slide = v - glm::dot(v, n) * n;
                const float speed = glm::length(slide);
                if (speed > 0.0f) v -= slide * (std::min(speed, -into * kFriction) / speed);
            }
        }
        if (wrote) {
            t.SetPosition(written);
            for (ColliderEntry* c : be.colliders) {
                c->version = t.version();
                if (!posed || !c->leaf) {
                    UpdatePoseAt(*c, world, t.rotation(), true);
                } else if (c->leafBehind) {
                    c->leafBehind = false;
                    trees_[static_cast<size_t>(c->layer)].update(c->leaf, c->volume);
                }
            }
        } else {
            for (ColliderEntry* c : be.colliders) FollowTransform(*c);
        }
        body.velocity_ = v;
    }
}

bool PhysicsScene::TriggerPairAllowed(const ColliderEntry& a, const ColliderEntry& b) const {
    if (!a.trigger && !b.trigger) return false;
    // Two trigger volumes only meet when one of them moves with a body.
    if (a.trigger && b.trigger && !a.body && !b.body) return false;
    if (a.object == b.object || (a.body && a.body == b.body)) return false;
    // Parts of one static thing (an island and the volume on its child) do not report each
    // other.
    if (!a.body && !b.body &&
        (IsAncestor(a.transform, b.transform) || IsAncestor(b.transform, a.transform)))
        return false;
    return CollidesLayers(a.layer, b.layer);
}

bool PhysicsScene::WantsStay(const ColliderEntry& a, const ColliderEntry& b) {
    auto listens = [](const SceneObject& o) {
        for (const auto& c : o.components())
            if (c->HasHook(kHookTriggerStay)) return true;
        return false;
    };
    for (const ColliderEntry* e : {&a, &b}) {
        if (listens(*e->object)) return true;
        if (e->body && listens(e->body->body->gameObject())) return true;
    }
    return false;
}

void PhysicsScene::ErasePair(uint64_t key) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) return;
    for (ColliderEntry* e : {it->second.a, it->second.b}) {
        auto& v = e->pairs;
        v.erase(std::remove(v.begin(), v.end(), key), v.end());
    }
    if (it->second.wantsStay)
        stayPairs_.erase(std::remove(stayPairs_.begin(), stayPairs_.end(), key), stayPairs_.end());
    pairs_.erase(it);
}

bool PhysicsScene::NeighboursFromGathering(const ColliderEntry& e) {
    if (noShortcuts || e.trigger || !e.body || e.body->body->isKinematic ||
        e.body->gatheredIn != steps_)
        return false;
    const BodyEntry& be = *e.body;
    const size_t k = static_cast<size_t>(std::find(be.colliders.begin(), be.colliders.end(), &e) -
                                         be.colliders.begin());
    // Its gathering found every collider whose leaf met the reach then; it still holds the
    // collider, and nothing has moved since but bodies.
    if (k >= be.near.size() || !be.reach[k].Contain(e.volume)) return false;
    scratch_.clear();
    for (ColliderEntry* o : be.near[k])
        if ((!o->body || o->body->body->isKinematic) && o->leaf &&
            Intersect(o->leaf->volume, e.volume))
            scratch_.push_back(o);
    // Of what moved with bodies, only triggers can pair with it.
    const uint32_t layers = Physics::LayerCollisionMask(e.layer);
    for (ColliderEntry* o : movingTriggers_)
        if (o->body != e.body && ((layers >> o->layer) & 1u) && o->leaf &&
            Intersect(o->leaf->volume, e.volume))
            scratch_.push_back(o);
    return true;
}

void PhysicsScene::FindTriggerPairs(std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& enters,
                                    std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& stays) {
    ++pass_;
    auto quiet = [](const ColliderEntry& e) {
        return !e.removed && !e.changed && !(e.body && !e.body->body->isKinematic);
    };
    // Only colliders that moved, changed or ride a moving body look for partners; pairs of
    // two quiet colliders still overlap as they did.
    std::vector<ColliderEntry*>& active = active_;
    active.clear();
    for (ColliderEntry* e : changed_)
        if (!e->removed) active.push_back(e);
    movingTriggers_.clear();
    for (auto& b : bodies_)
        if (!b->body->isKinematic)
            for (ColliderEntry* e : b->colliders) {
                if (!e->changed) active.push_back(e);
                if (e->trigger) movingTriggers_.push_back(e);
            }
    std::vector<uint64_t> entered;
    for (ColliderEntry* ep : active) {
        ColliderEntry& e = *ep;
        if (!NeighboursFromGathering(e))
            Candidates(e, Physics::LayerCollisionMask(e.layer), e.volume);
        for (ColliderEntry* o : scratch_) {
            if (!quiet(*o) && o->id < e.id) continue;  // found from the other side
            if (!TriggerPairAllowed(e, *o)) continue;
            if (!Overlapping(e, *o)) continue;
            const uint64_t key = PairKey(e.id, o->id);
            const bool stay = WantsStay(e, *o);
            auto it = pairs_.find(key);
            if (it == pairs_.end()) {
                pairs_.emplace(key,
                               e.id < o->id ? Pair{&e, o, pass_, stay} : Pair{o, &e, pass_, stay});
                e.pairs.push_back(key);
                o->pairs.push_back(key);
                if (stay) stayPairs_.push_back(key);
                entered.push_back(key);
                continue;
            }
            it->second.seen = pass_;
            if (stay != it->second.wantsStay) {
                it->second.wantsStay = stay;
                if (stay)
                    stayPairs_.push_back(key);
                else
                    stayPairs_.erase(std::remove(stayPairs_.begin(), stayPairs_.end(), key),
                                     stayPairs_.end());
            }
        }
    }
    // Pairs of a collider that moved or left and that were not found again have ended.
    std::vector<uint64_t> ended;
    auto collectEnded = [&](const ColliderEntry& e) {
        for (uint64_t key : e.pairs) {
            const Pair& p = pairs_.at(key);
            if (p.seen != pass_ || p.a->removed || p.b->removed) ended.push_back(key);
        }
    };
    for (ColliderEntry* e : active) collectEnded(*e);
    for (const auto& e : graveyard_) collectEnded(*e);
    for (uint64_t key : ended) ErasePair(key);

    // Hooks go out in a fixed order: by the pair's colliders, oldest first.
    auto refs = [this](uint64_t key) {
        const Pair& p = pairs_.at(key);
        return std::make_pair(Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider));
    };
    std::sort(entered.begin(), entered.end());
    for (uint64_t key : entered) enters.push_back(refs(key));
    std::vector<uint64_t> staying = stayPairs_;
    std::sort(staying.begin(), staying.end());
    for (uint64_t key : staying)
        if (!std::binary_search(entered.begin(), entered.end(), key)) stays.push_back(refs(key));

    for (ColliderEntry* e : changed_) e->changed = false;
    changed_.clear();
    for (auto& e : graveyard_) Recycle(std::move(e));
    graveyard_.clear();
}

void PhysicsScene::SendTrigger(SceneObject& target, Collider& other, bool enter) {
    const Hook hook = enter ? kHookTriggerEnter : kHookTriggerStay;
    const auto& comps = target.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->HasHook(hook) || !c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerStay(other);
        if (!other.entry_) return;  // the other collider left the world meanwhile
    }
}

void PhysicsScene::Deliver(const std::pair<Ref<Collider>, Ref<Collider>>& pair, bool enter) {
    // Both sides hear of the pair: the components on each collider's object and, when the
    // collider sits below its rigid body, those on the body's object too.
    for (int side = 0; side < 2; ++side) {
        Collider* self = (side == 0 ? pair.first : pair.second).Get();
        Collider* other = (side == 0 ? pair.second : pair.first).Get();
        if (!self || !other || !self->entry_ || !other->entry_) return;
        Ref<SceneObject> bodyObject;
        if (self->entry_->body && &self->entry_->body->body->gameObject() != &self->gameObject())
            bodyObject = &self->entry_->body->body->gameObject();
        SendTrigger(self->gameObject(), *other, enter);
        if (SceneObject* b = bodyObject.Get(); b && self->entry_ && other->entry_)
            SendTrigger(*b, *other, enter);
    }
}

void PhysicsScene::Step(float dt) {
    inStep_ = true;
    ++steps_;
    Sync(true);
    MoveBodies(dt);
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters, stays;
    FindTriggerPairs(enters, stays);
    // Game code runs from here on: it may move, switch off or destroy anything.
    for (const auto& p : enters) Deliver(p, true);
    for (const auto& p : stays) Deliver(p, false);
    inStep_ = false;
    DropIfEmpty();
}

}  // namespace engine
