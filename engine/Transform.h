#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world accessors.
// World values are cached and recomputed when the object or one of its ancestors moved.
// Space is left-handed: x right, y up, z forward; a rotation's forward is its local +z.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;
class PhysicsScene;
namespace detail {
struct ColliderEntry;
// Tells the physics scene that the colliders listed from `first` on have moved.
void CollidersMoved(ColliderEntry* first);
}  // namespace detail

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    // Local values (relative to the parent).
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied z first, then x, then y.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns the object so that its forward faces `worldPoint` (up stays world +y).
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& localToWorldMatrix() const;
    // The matrix of local values p, r, s: localToWorldMatrix() of an object without a parent.
    static glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& r, const glm::vec3& s);
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Hierarchy. Children keep the order in which they were attached.
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& name) const;  // direct child by name, or a "a/b/c" path
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // With keepWorld the object stays where it is in the world; otherwise its local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& other) const;

    // Increases whenever the world placement of this object changed (for physics sync).
    uint64_t version() const { return version_; }
    // Increases whenever any object anywhere changes parents (for physics: which rigid body a
    // collider rides can only change then).
    static uint64_t hierarchyChanges() { return hierarchyChanges_; }

private:
    friend class SceneObject;
    friend class World;
    friend class PhysicsScene;
    void MarkDirty();
    void DetachFromParentList();

    // The hierarchy and what a move marks come first, next to the object's flags.
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The colliders of this object that are in the physics world (linked through their
    // entries): a move lists them for the next sync, so colliders at rest are never looked at.
    detail::ColliderEntry* colliders_ = nullptr;
    uint64_t version_ = 0;
    mutable bool dirty_ = true;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    static inline uint64_t hierarchyChanges_ = 0;
};

// Rotation from Euler angles in degrees (z, then x, then y) and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace engine
