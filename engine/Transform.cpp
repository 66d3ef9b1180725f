/*
 * Converts between Euler angles, quaternions and matrices, and keeps the parent-child tree that
 * turns local placement into world placement. The local setters store a value and call MarkDirty,
 * which flags the object and its descendants; the world matrix and rotation are rebuilt when
 * localToWorldMatrix is next asked for them. The world setters convert their argument into the
 * parent's space and end in the local ones. SetParent relinks both sides and marks the branch once
 * its local values are final.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/SceneObject.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor turns first. QuatToEuler reads its angles from the matrix of exactly
    // this product, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // Inverse of EulerToQuat (R = Ry * Rx * Rz); angles normalised to [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Row/column naming: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // The third column of Ry * Rx * Rz is (sin y cos x, -sin x, cos y cos x), so y and z can be
    // read only while cos x is not close to 0.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis. z is fixed at 0 and y
        // takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
        // A tiny negative angle such as -0.0001 has just become 359.9999; it is reported as 0.
        if (deg[i] >= 359.9995f) deg[i] = 0.0f;
    }
    return deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // A zero direction cannot be normalised, so it gives the identity rotation.
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // An up parallel to the forward leaves the roll undefined. Another axis is taken: looking
    // straight up has f.y = 1, so +z serves as up.
    if (glm::length(glm::cross(u, f)) < 1e-6f)
        u = std::fabs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(f, u);
}

void Transform::MarkDirty() {
    // Children inherit the change; each bumps its version so physics sees every moved collider.
    ++version_;
    if (colliders_) detail::CollidersMoved(colliders_);
    dirty_ = true;
    // Goes down even if the object was dirty already, because the versions count moves and not
    // recomputations.
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

glm::mat4 Transform::LocalMatrix(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    // Scale acts first, then rotation, then translation.
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    // A clean object needs no look at its ancestors, since a move of any of them has marked it
    // too. The parent call refreshes dirty ancestors first.
    if (dirty_) {
        const glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            // Kept apart from the matrix, whose columns also carry scale.
            worldRotation_ = parent_->rotation() * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
glm::quat Transform::rotation() const {
    // Called only to refresh worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}
glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorldMatrix();
    return glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                     glm::length(glm::vec3(m[2])));
}
glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Transform::SetPosition(const glm::vec3& p) {
    // With an unrotated, unscaled parent at (5, 0, 0), world (7, 0, 0) is stored as local (2, 0,
    // 0).
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    SetRotation(LookRotation(worldPoint - position(), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one path part at a time. An empty part stays where it is, so "" gives this object and "a/"
// gives a; among children of equal name the first wins, and a part not found ends the walk with
// nullptr.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        if (part == "..") {
            next = at->parent_;
        } else if (part == "." || part.empty()) {
            next = at;
        } else {
            for (Transform* c : at->children_) {
                if (c->owner_.name == part) {
                    next = c;
                    break;
                }
            }
        }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, so the index counts the other siblings: in A, B, C, moving A to 2
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Touches only the links; the caller must mark the object dirty when its world placement changes.
void Transform::DetachFromParentList() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    // IsChildOf counts the object itself, so it cannot become its own parent either.
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change, as they depend on the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    DetachFromParentList();
    parent_ = parent;
    ++hierarchyChanges_;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = glm::inverse(parent_->rotation()) * wr;
            const glm::vec3 ps = parent_->lossyScale();
            // World scale 2 under a parent of scale 4 becomes 0.5; a zero parent scale gives 0
            // instead of a division by zero.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                    ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    // Called last, when links and local values are already the new ones.
    owner_.OnParentChanged();
}

}  // namespace engine
