#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutInputs.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cstring>

namespace eng {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation = EulerToQuat(d); }

namespace {

// Bitwise equality: exact, and a NaN never matches so it is always recomputed.
template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

std::uint64_t NextWorldStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Calls visit(t, above) on the given transform and on each one above it, from the root down, so
// that `above` (t's parent, or null at the root) is always visited first: how remembered world
// values are checked and brought up to date. A loop rather than a recursion, as most levels
// hold and their check is short; a hierarchy deeper than the loop holds has the part above it
// brought up to date first by `upper`.
template <class Visit, class Upper>
void FromRootDown(const Transform* self, Visit&& visit, Upper&& upper) {
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    const Transform* top = self;
    for (; top && depth < kMaxDepth; top = top->parent()) chain[depth++] = top;
    if (top) upper(top);
    const Transform* above = top;
    for (int i = depth - 1; i >= 0; --i) {
        visit(chain[i], above);
        above = chain[i];
    }
}

}  // namespace

bool Transform::WorldMatrixStillHolds(std::uint64_t parentStamp) const {
    return cache_.stamp != 0 && cache_.parent == parent_ && cache_.parentStamp == parentStamp &&
           SameBits(cache_.position, localPosition) && SameBits(cache_.rotation, localRotation) &&
           SameBits(cache_.scale, localScale);
}

void Transform::RecomputeWorldMatrix(const Transform* above) const {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                        glm::scale(glm::mat4(1.0f), localScale);
    cache_.matrix = above ? above->cache_.matrix * m : m;
    cache_.position = localPosition;
    cache_.rotation = localRotation;
    cache_.scale = localScale;
    cache_.parent = parent_;
    cache_.parentStamp = above ? above->cache_.stamp : 0;
    cache_.stamp = NextWorldStamp();
}

const glm::mat4& Transform::WorldMatrix() const {
    FromRootDown(
        this,
        [](const Transform* t, const Transform* above) {
            if (!t->WorldMatrixStillHolds(above ? above->cache_.stamp : 0)) t->RecomputeWorldMatrix(above);
        },
        [](const Transform* upper) { upper->WorldMatrix(); });
    return cache_.matrix;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
    const glm::mat4& m = WorldMatrix();
    if (cache_.inverseStamp != cache_.stamp) {
        cache_.inverse = glm::inverse(m);
        cache_.inverseStamp = cache_.stamp;
    }
    return cache_.inverse;
}

glm::mat4 Transform::worldToLocalMatrix() const { return InverseWorldMatrix(); }

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? glm::vec3(parent_->InverseWorldMatrix() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    // Remembered as the world matrix is, against each level's local rotation and its parent's.
    FromRootDown(
        this,
        [](const Transform* t, const Transform* above) {
            RotationCache& known = t->rotationCache_;
            const std::uint64_t parentStamp = above ? above->rotationCache_.stamp : 0;
            if (known.stamp != 0 && known.parent == t->parent_ && known.parentStamp == parentStamp &&
                SameBits(known.local, t->localRotation))
                return;
            known.world = above ? above->rotationCache_.world * t->localRotation : t->localRotation;
            known.local = t->localRotation;
            known.parent = t->parent_;
            known.parentStamp = parentStamp;
            known.stamp = NextWorldStamp();
        },
        [](const Transform* upper) { upper->rotation(); });
    return rotationCache_.world;
}

void Transform::SetRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(InverseWorldMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++GameObject::HierarchyStamp();
    LayoutInputs::ChangedUnder(*owner_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    const bool hadParent = parent_ != nullptr;
    Detach();   // counts the move for layout when there was a parent
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++GameObject::HierarchyStamp();
    if (!hadParent) LayoutInputs::ChangedUnder(*owner_);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                               ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    owner_->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    LayoutInputs::ChangedOn(*owner_);   // layout groups place children in sibling order
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (!c->owner_->IsAlive() || c->owner_->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace eng
