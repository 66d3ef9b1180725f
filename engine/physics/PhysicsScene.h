#pragma once
// The 3D physics of one World: a Bullet collision object per enabled collider, one AABB tree per
// layer (so that a ray cast against one layer never looks at colliders of the others), the rigid
// bodies, and the trigger pairs found by the last step. Made when the first collider or body of a
// world is enabled, dropped when the last one leaves; stepped from the world's physics step.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

class World;
class Rigidbody;
class SceneObject;
class Transform;

namespace detail {

struct BodyEntry;
struct BatchLeaf;  // a new leaf of a tree built in one batch
struct BatchKey;   // what building the batch's tree sorts, one per leaf

// Tree nodes for the next inserts: single nodes, and whole trees given up at once (a cleared
// level's), taken apart only as their nodes are taken, so that giving a tree of thousands of
// nodes up reads none of them. Each node is read where it is about to be written anyway.
class NodeStock {
public:
    NodeStock() = default;
    NodeStock(const NodeStock&) = delete;
    NodeStock& operator=(const NodeStock&) = delete;
    ~NodeStock();  // frees every node it holds

    void Give(btDbvtNode* node) { nodes_.push_back(node); }
    // The root of a tree no longer in use; its nodes are the stock's from now on.
    void GiveTree(btDbvtNode* root);
    // A node of the stock, its fields as they were; nullptr when the stock is empty.
    btDbvtNode* Take();

private:
    std::vector<btDbvtNode*> nodes_;
    // Roots of the subtrees still whole, taken from the front (first given, first taken): a
    // root's children are asked of the memory when they join, and read much later.
    std::vector<btDbvtNode*> trees_;
    size_t head_ = 0;  // trees_ before it are taken
};

// Everything of an entry but its Bullet object, which a reused entry keeps (see NewEntry).
struct ColliderFields {
    // What the sync and the trigger pass read of every listed entry comes first, within the
    // first two cache lines: with 40,000 tile colliders the entries no longer fit in the cache,
    // and each line a pass touches is a miss.
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    btDbvtNode* leaf = nullptr;
    BodyEntry* body = nullptr;
    uint64_t version = 0;  // transform version the Bullet pose was taken from
    uint32_t id = 0;       // unique within the scene, never reused; orders pairs
    int layer = 0;         // layer of the tree holding the leaf
    bool removed = false;
    bool changed = false;      // new, moved or edited since the last trigger pass (then listed)
    bool moveListed = false;   // in PhysicsScene::moved_
    bool leafPending = false;  // in PhysicsScene::pendingLeaves_
    bool trigger = false;
    bool leafBehind = false;  // the leaf still has the bounds of an earlier pose (see MoveBodies)
    // Bounds of the pose: the leaf's volume while it has one (the queries read it here, where
    // the entry's other hot fields are), or the volume of the leaf still to be inserted.
    btDbvtVolume volume = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
    uint64_t syncedIn = 0;          // the last PhysicsScene::Sync that brought it up to date
    uint64_t movedPass = 0;         // the trigger pass after which it last moved or came
    size_t recentIndex = SIZE_MAX;  // place in PhysicsScene::recent_, or SIZE_MAX
    size_t index = 0;               // place in PhysicsScene::entries_
    // What leaving reads besides the above, in the third line: a level's clearing takes
    // thousands of entries out of the cache, each line a miss.
    PhysicsScene* scene = nullptr;
    ColliderEntry* nextOnTransform = nullptr;  // the object's next collider in the scene
    std::unique_ptr<btCollisionShape> btShape;
    std::vector<uint64_t> pairs;  // keys of the trigger pairs it belongs to
    uint64_t hierarchySeen = 0;   // Transform::hierarchyChanges() when its body was last looked for
    glm::vec4 params{0.0f};
    glm::vec3 center{0.0f};
    ShapeDesc shape;  // what btShape was made for (also kept by the collider)
    // The shape's contact breaking threshold, as Bullet works it out (world units).
    float breakingThreshold = 0.0f;
};

struct ColliderEntry : ColliderFields {
    // Its shape, pose and user pointer are set by every PhysicsScene::Add; nothing else of it is
    // changed while it is in the scene's lists.
    btCollisionObject co;
};

struct BodyEntry {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;
    std::vector<ColliderEntry*> colliders;
    // Per collider (as listed above) the colliders its last step gathered as within reach, oldest
    // first, and the bounds they were gathered from; `gatheredIn` names that step.
    std::vector<std::vector<ColliderEntry*>> near;
    std::vector<btDbvtVolume> reach;
    uint64_t gatheredIn = 0;
};

}  // namespace detail

class PhysicsScene {
public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene of `world`, or nullptr while it has no collider or body.
    static PhysicsScene* Find(const World& world);
    static PhysicsScene& Get(World& world);

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance, uint32_t layerMask, bool hitTriggers);
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    uint32_t layerMask, bool hitTriggers, std::vector<RaycastHit>& out);
    // The colliders RaycastAll would meet, oldest first, without their hit points.
    void RaycastColliders(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          uint32_t layerMask, bool hitTriggers, std::vector<Collider*>& out);
    // RaycastAll through one ordinary Bullet world holding every collider (its own broadphase
    // and ray test, layers as collision groups): pins that the per-layer trees change nothing.
    void RaycastAllPlainBullet(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, uint32_t layerMask, bool hitTriggers,
                               std::vector<RaycastHit>& out);

    // One physics step of `dt` seconds: bodies move and are pushed out of solid colliders, then
    // the trigger pairs are found and their enter / stay hooks delivered.
    void Step(float dt);
    // Brings the colliders whose transforms moved up to date and puts new leaves in the trees;
    // with `step`, also every collider that came or moved in the last 30 steps or rides a body
    // (edits of its fields, its object's layer). Colliders at rest are never looked at.
    void Sync(bool step);
    // Called through Transform when an object with colliders moves.
    void NoteMoved(detail::ColliderEntry& e);

    size_t ColliderCount() const { return entries_.size() - entryGaps_.size(); }
    // Outlines every enabled collider as debug lines (Gizmos): solid ones green, triggers yellow;
    // spheres and capsules as their bounding boxes.
    void DrawGizmos() const;
    size_t TriggerPairCount() const { return pairs_.size(); }
    // The step without its shortcuts: bodies measure every contact within reach in the order
    // listed (instead of leaving out those that cannot be the deepest of their pass), write their
    // transforms at every move (instead of once a step), and the trigger pass asks the trees for
    // every moving collider's neighbours (instead of taking a body's from its gathering). Pins
    // that the shortcuts change nothing.
    bool noShortcuts = false;

private:
    struct Pair {
        detail::ColliderEntry* a;  // the lower id
        detail::ColliderEntry* b;
        uint64_t seen;   // the last pass that found it overlapping
        bool wantsStay;  // some component on either side listens for stays
    };
    struct Segment {
        btVector3 from, to;
        float t0, t1;  // distances along the ray of `from` and `to`
        glm::vec3 dir;
    };

    void MarkChanged(detail::ColliderEntry& e);
    void MarkMoved(detail::ColliderEntry& e);
    void ForgetRecent(detail::ColliderEntry& e);
    void SyncEntry(detail::ColliderEntry& e, bool force);
    // Asks the memory for what SyncEntry reads of `e`: at depth 0 the entry itself, at depth 1
    // (once the entry has arrived) what it points at.
    static void PrefetchForSync(const detail::ColliderEntry& e, int depth);
    // Takes the pose and bounds from the collider's transform; the leaf follows unless not
    // `leafNow` (then it is marked as left behind, for a later FollowTransform).
    void UpdatePose(detail::ColliderEntry& e, bool leafNow = true);
    // The pose of the collider's centre at `p` turned by `q`, as UpdatePose takes it.
    void SetPose(detail::ColliderEntry& e, const glm::vec3& p, const glm::quat& q, bool leafNow);
    // UpdatePose with the collider's transform at `world` (its matrix) and `rotation`.
    void UpdatePoseAt(detail::ColliderEntry& e, const glm::mat4& world, const glm::quat& rotation,
                      bool leafNow);
    // Whether some object below `t` has colliders in the scene.
    static bool CollidersBelow(const Transform& t);
    // UpdatePose for a collider that rides a body, when its transform moved.
    void FollowTransform(detail::ColliderEntry& e, bool leafNow = true);
    void InsertPendingLeaves();
    void DropDeadLeaves();
    void CloseEntryGaps();
    std::unique_ptr<detail::ColliderEntry> NewEntry();
    void Recycle(std::unique_ptr<detail::ColliderEntry> e);
    void SetShape(detail::ColliderEntry& e, std::unique_ptr<btCollisionShape> shape);
    void RebuildShape(detail::ColliderEntry& e);
    void ResolveBody(detail::ColliderEntry& e);
    void SetBody(detail::ColliderEntry& e, detail::BodyEntry* body);
    bool ClipRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, Segment& seg) const;
    // Syncs, clips the ray to the layers' bounds (false when it misses them) and lists in
    // scratch_, oldest first, the colliders whose bounds it crosses.
    bool Along(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               uint32_t layerMask, Segment& seg);
    bool RayTestEntry(const Segment& seg, detail::ColliderEntry& e, float& fraction,
                      btVector3& normal) const;
    RaycastHit MakeHit(const Segment& seg, detail::ColliderEntry& e, float fraction,
                       const btVector3& normal) const;
    void Candidates(const detail::ColliderEntry& e, uint32_t layers, const btDbvtVolume& volume);
    // The contact algorithm for the shapes of a and b, made at the first pair of their kinds and
    // kept: the algorithms of the shapes colliders have (boxes, spheres, capsules, hulls) keep
    // nothing of one pair for the next but the manifold, which is ours, and making one for each
    // test cost a search of the dispatcher's tables and an allocation.
    btCollisionAlgorithm* Algorithm(const btCollisionObjectWrapper& a,
                                    const btCollisionObjectWrapper& b);
    // Deepest penetration of a into b (negative distance), with the normal pointing from b
    // toward a. False when they do not overlap.
    bool Penetration(detail::ColliderEntry& a, detail::ColliderEntry& b, float& depth,
                     btVector3& normal);
    // Whether two colliders overlap (the trigger pass's question; Penetration's answer).
    bool Overlapping(detail::ColliderEntry& a, detail::ColliderEntry& b);
    void MoveBodies(float dt);
    // For the trigger pass: the neighbours of a collider that rides a moving body and is no
    // trigger, into scratch_, from what its body gathered this step; false when they cannot be
    // taken from there (the trees are asked instead).
    bool NeighboursFromGathering(const detail::ColliderEntry& e);
    void FindTriggerPairs(std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& enters,
                          std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& stays);
    bool TriggerPairAllowed(const detail::ColliderEntry& a, const detail::ColliderEntry& b) const;
    static void SendTrigger(SceneObject& target, Collider& other, bool enter);
    void Deliver(const std::pair<Ref<Collider>, Ref<Collider>>& pair, bool enter);
    void DropIfEmpty();

    World& world_;
    int hook_ = 0;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;  // unused by our queries; the collision world needs one
    btCollisionWorld collisionWorld_;
    // The contact tests' manifold: a test only reads its thresholds, which are set per pair as a
    // fresh manifold would have them, so no test allocates one.
    btPersistentManifold manifold_;
    static constexpr int kShapeTypes = MAX_BROADPHASE_COLLISION_TYPES;
    std::vector<btCollisionAlgorithm*> algorithms_ =
        std::vector<btCollisionAlgorithm*>(kShapeTypes * kShapeTypes, nullptr);  // by shape kinds
    std::array<btDbvt, 32> trees_;
    // The enabled colliders, in no order. One that leaves leaves an empty place, filled from the
    // back at the next sync (CloseEntryGaps): when a level's tiles go back, the places behind
    // them are mostly empty too, so no entry is moved (each move writes to an entry out of the
    // cache).
    std::vector<std::unique_ptr<detail::ColliderEntry>> entries_;
    std::vector<size_t> entryGaps_;  // empty places in entries_, in the order they were left
    std::vector<std::unique_ptr<detail::ColliderEntry>> graveyard_;     // freed after the next pass
    std::vector<std::unique_ptr<detail::ColliderEntry>> spareEntries_;  // freed, for reuse
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies_;
    void ErasePair(uint64_t key);
    static bool WantsStay(const detail::ColliderEntry& a, const detail::ColliderEntry& b);

    // Overlapping trigger pairs; a pair of two colliders that have not moved stays as it is
    // without being looked at, so thousands of resting tile volumes cost nothing per step.
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<uint64_t> stayPairs_;  // keys of the pairs with wantsStay
    uint64_t pass_ = 0;
    std::vector<detail::ColliderEntry*> changed_;  // entries with `changed` set
    // Colliders that came, moved in the last kRestPasses steps or ride a moving body: a query
    // between steps looks for moves among these only, the step among all.
    std::vector<detail::ColliderEntry*> recent_;
    std::vector<detail::ColliderEntry*> scratch_;
    // Colliders whose transforms moved since the last sync (listed by the transforms).
    std::vector<detail::ColliderEntry*> moved_;
    // Colliders waiting for their first leaf: the trees take them in one batch at the next sync,
    // in an order that keeps them balanced when thousands of tiles arrive in rows.
    std::vector<detail::ColliderEntry*> pendingLeaves_;
    std::vector<std::pair<uint64_t, detail::ColliderEntry*>> pendingOrder_;  // (layer, id) keys
    std::vector<detail::BatchLeaf> batch_;
    std::vector<detail::BatchKey> batchKeys_;
    // Leaves of colliders that left since the last sync (layer, leaf), their data cleared:
    // taken out of the trees in one go at the next sync, before any query looks.
    std::vector<std::pair<int, btDbvtNode*>> deadLeaves_;
    // Nodes of trees built again, for the next batches (a cleared level's for the next level).
    detail::NodeStock spareNodes_;
    std::vector<btDbvtNode*> nodeWalk_;
    std::vector<detail::ColliderEntry*> active_;  // the trigger pass's colliders that look
    // Trigger colliders that ride moving bodies, for the trigger pass.
    std::vector<detail::ColliderEntry*> movingTriggers_;
    uint64_t steps_ = 0;  // Step calls so far
    // The contacts one pass of a body may resolve, in the order their colliders are listed.
    struct ContactTest {
        detail::ColliderEntry* self;   // the body's collider
        detail::ColliderEntry* other;  // what it may sink into
        float depthBound;              // it sinks in no deeper than this, world units (DepthBound)
        bool cheap;                    // two capsules, measured before the rest
    };
    std::vector<ContactTest> tests_;
    // Colliders that came since the last step (still `changed`, so alive until it).
    std::vector<detail::ColliderEntry*> fresh_;
    uint32_t nextId_ = 1;
    uint64_t syncs_ = 0;  // Sync calls so far
    bool inStep_ = false;
};

}  // namespace engine
