/*
 * Keeps the world matrix, its inverse and the world rotation as remembered results over the local
 * values. Setters store a local value and mark the results stale down the branch; queries refresh
 * stale ancestors first, then this transform, and clear the bits. World setters turn their
 * argument into a local value through the parent and end in the local setters. Hierarchy edits
 * relink, bump the hierarchy stamp and notify the layout inputs. Const queries write the mutable
 * results, so they must not run on several threads over one branch.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutInputs.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace eng {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Brings an angle into [0, 360): -90 becomes 270. The last step snaps rounding noise just below a
// full turn to zero, so -0.0001 gives 0 and not 359.9999.
static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

// The YXZ extraction mirrors the product order in EulerToQuat. The rotation survives a round trip
// but the angles may not, since x is extracted within -90 to 90: (100, 0, 0) comes back as (80,
// 180, 180).
glm::vec3 QuatToEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// Builds right, up and forward as orthonormal columns, which quat_cast needs. A forward of almost
// no length gives the identity. When up is parallel to forward their cross product vanishes, so
// right is taken from the z axis instead, and from x if forward lies along z too.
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

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

namespace {

// Bitwise equality: exact; writing the same bits again changes nothing.
template <class V>
bool SameBits(const V& a, const V& b) {
    // Unlike ==, this counts -0.0 over 0.0 as a change, and a NaN with the same bits as no change.
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Beside a transform's own stale bits, kept in the same byte: every child is known to be stale
// in that respect (so is everything below it), so marking this one need not visit them. A
// child that brings its value up to date clears the bit on its parent.
constexpr std::uint8_t kMatrixStaleBelow = 8, kRotationStaleBelow = 16;
constexpr int kStaleBelowShift = 3;   // kMatrixStale << 3 == kMatrixStaleBelow, likewise rotation

// m * (p, 1), the point's three coordinates: the same sums in the same order as glm's
// matrix-times-vector (whose fourth coordinate is not needed).
[[gnu::always_inline]] inline glm::vec3 AffinePoint(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3((m[0] * p.x + m[1] * p.y) + (m[2] * p.z + m[3]));
}

// parent * local: the sums of glm's matrix product, column by column, knowing the local
// matrix's last row is (0, 0, 0, 1).
[[gnu::always_inline]] inline glm::mat4 ComposeWithParent(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 r;
    // The zero term is not idle in float arithmetic: it can turn -0.0 into 0.0, and makes an
    // infinite parent position NaN, just as the full product does.
    for (int i = 0; i < 3; ++i) r[i] = a[0] * b[i][0] + a[1] * b[i][1] + a[2] * b[i][2] + a[3] * 0.0f;
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return r;
}

}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    MarkStale(kMatrixStale);
}

void Transform::SetLocalRotation(const glm::quat& q) {
    if (SameBits(localRotation_, q)) return;
    localRotation_ = q;
    MarkStale(kMatrixStale | kRotationStale);
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    // Scale never enters worldRotation_, so the rotation stays fresh and turnVersion() keeps its
    // number; the same holds for position.
    MarkStale(kMatrixStale);
}

// The serial fills the upper 32 bits, so the first transform starts at 4294967296 and its count
// runs in the lower half. No stamp starts at 0. Relaxed order is enough, as only the uniqueness of
// the serial matters.
std::uint64_t Transform::FirstStamp() {
    static std::atomic<std::uint32_t> made{0};
    return static_cast<std::uint64_t>(made.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

// Relies on a stale transform having only stale descendants, which holds because refreshes go from
// the top down. Marking both values (3) also sets the two below bits (24), so a second change
// before any query stops at the first test.
void Transform::MarkStale(std::uint8_t what) {
    if ((stale_ & what) == what) return;   // stale here already, so below as well
    const auto below = static_cast<std::uint8_t>(what << kStaleBelowShift);
    const bool childrenStale = (stale_ & below) == below;
    stale_ |= what | below;
    if (childrenStale) return;
    for (Transform* child : children_) child->MarkStale(what);
}

// Sets only the child's side of the link. The caller keeps children_ in step: Detach removes the
// entry beforehand, SetParent adds it afterwards.
void Transform::LinkTo(Transform* parent) {
    parent_ = parent;
    MarkStale(kMatrixStale | kRotationStale);
}

void Transform::RecomputeWorldMatrix() const {
    // Translation * rotation * scale, put together directly: the rotation's columns scaled, the
    // position as the last column (the same numbers the three matrix products give).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m;
    m[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    m[3] = glm::vec4(localPosition_, 1.0f);
    if (parent_) {
        worldMatrix_ = ComposeWithParent(parent_->worldMatrix_, m);
        // Without this the parent's next MarkStale would take its children for stale already, skip
        // them, and leave this matrix outdated.
        parent_->stale_ = static_cast<std::uint8_t>(parent_->stale_ & ~kMatrixStaleBelow);
    } else {
        worldMatrix_ = m;
    }
    stale_ = static_cast<std::uint8_t>((stale_ & ~kMatrixStale) | kInverseStale);
}

const glm::mat4& Transform::UpdatedWorldMatrix() const {
    // Climbs to the nearest fresh ancestor; the matrices are then recomputed on the way back down,
    // each from a parent that is up to date.
    if (parent_) parent_->WorldMatrix();
    RecomputeWorldMatrix();
    return worldMatrix_;
}

const glm::mat4& Transform::InverseWorldMatrix() const {
    // Must come before the flag test: recomputing the matrix is what sets kInverseStale. MarkStale
    // does not set it.
    const glm::mat4& m = WorldMatrix();
    if (stale_ & kInverseStale) {
        inverseWorldMatrix_ = glm::inverse(m);
        stale_ = static_cast<std::uint8_t>(stale_ & ~kInverseStale);
    }
    return inverseWorldMatrix_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return InverseWorldMatrix(); }

namespace {

// Rows 0 and 1 of glm::inverse(m): the same operations on the same numbers as glm's own (its
// cofactors, signs, determinant and scaling), leaving out those that only make rows 2 and 3.
Transform::InverseXY InverseRowsXY(const glm::mat4& m) {
    // These are 2x2 determinants taken from columns 2 and 3, shared by the cofactors below. In
    // each resulting vec2, x belongs to row 0 of the inverse and y to row 1.
    const float coef00 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const float coef04 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const float coef08 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const float coef12 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const float coef16 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const float coef20 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    const glm::vec2 fac0(coef00), fac1(coef04), fac2(coef08), fac3(coef12), fac4(coef16), fac5(coef20);
    const glm::vec2 vec0(m[1][0], m[0][0]), vec1(m[1][1], m[0][1]), vec2(m[1][2], m[0][2]), vec3(m[1][3], m[0][3]);
    const glm::vec2 inv0(vec1 * fac0 - vec2 * fac1 + vec3 * fac2);
    const glm::vec2 inv1(vec0 * fac0 - vec2 * fac3 + vec3 * fac4);
    const glm::vec2 inv2(vec0 * fac1 - vec1 * fac3 + vec3 * fac5);
    const glm::vec2 inv3(vec0 * fac2 - vec1 * fac4 + vec2 * fac5);
    const glm::vec2 signA(+1, -1), signB(-1, +1);
    const glm::vec2 c0 = inv0 * signA, c1 = inv1 * signB, c2 = inv2 * signA, c3 = inv3 * signB;
    // The determinant from the first row and m's first column, summed as glm sums it.
    const glm::vec4 dot0(m[0] * glm::vec4(c0.x, c1.x, c2.x, c3.x));
    // The brackets matter: float addition is not associative, so another grouping could differ in
    // the last bit from the remembered inverse that worldToLocalXY returns at other times.
    const float dot1 = (dot0.x + dot0.y) + (dot0.z + dot0.w);
    const float oneOverDeterminant = 1.0f / dot1;
    return {{c0 * oneOverDeterminant, c1 * oneOverDeterminant, c2 * oneOverDeterminant, c3 * oneOverDeterminant}};
}

}  // namespace

Transform::InverseXY Transform::worldToLocalXY() const {
    const glm::mat4& m = WorldMatrix();
    // The bit stays set here, because inverseWorldMatrix_ has not been filled.
    if (stale_ & kInverseStale) return InverseRowsXY(m);
    const glm::mat4& inverse = inverseWorldMatrix_;
    return {{glm::vec2(inverse[0]), glm::vec2(inverse[1]), glm::vec2(inverse[2]), glm::vec2(inverse[3])}};
}

// Needs only the parent's matrix, so a stale matrix of this transform's own is not recomputed.
glm::vec3 Transform::position() const {
    return parent_ ? AffinePoint(parent_->WorldMatrix(), localPosition_) : localPosition_;
}

// Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(const glm::vec3& world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    // Most moves are under a parent that stays put: its inverse is then up to date, a flag test.
    const bool parentInverseFresh = (parent_->stale_ & (kMatrixStale | kInverseStale)) == 0;
    // Both bits have to be clear: after a parent moves, only kMatrixStale tells that its inverse
    // is outdated.
    const glm::mat4& toParent = parentInverseFresh ? parent_->inverseWorldMatrix_ : parent_->InverseWorldMatrix();
    SetLocalPosition(AffinePoint(toParent, world));
}

void Transform::RecomputeRotation() const {
    worldRotation_ = parent_ ? parent_->worldRotation_ * localRotation_ : localRotation_;
    // Counted even when the result comes out the same, so equal numbers prove an unchanged
    // rotation, but different ones do not prove a turn.
    ++worldTurns_;
    if (parent_) parent_->stale_ = static_cast<std::uint8_t>(parent_->stale_ & ~kRotationStaleBelow);
    stale_ = static_cast<std::uint8_t>(stale_ & ~kRotationStale);
}

glm::quat Transform::rotation() const {
    if (stale_ & kRotationStale) {
        // RecomputeRotation reads the parent's remembered rotation as it is, so that must be
        // refreshed first.
        if (parent_) parent_->rotation();
        RecomputeRotation();
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

// Multiplies scales axis by axis up the whole chain on each call and ignores rotations. For a
// child turned 90 degrees about z under a parent scaled (2, 1, 1) it still reports the 2 on x.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

// A target at this transform's own position gives a zero direction, which resets the world
// rotation to the identity.
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return AffinePoint(WorldMatrix(), local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return AffinePoint(InverseWorldMatrix(), world);
}

// Local values stay as they are, so the object's world placement changes unless the caller
// restores it.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    LinkTo(nullptr);
    ++GameObject::HierarchyStamp();
    LayoutInputs::ChangedUnder(*owner_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would close a loop, and the walks up the parents,
    // such as root(), would never end. The current parent is also refused, so sibling order is
    // kept.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values and activity depend on the old parent, so they are read before Detach.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    const bool hadParent = parent_ != nullptr;
    Detach();   // counts the move for layout when there was a parent
    LinkTo(parent);
    if (parent_) parent_->AddChild(this);
    ++GameObject::HierarchyStamp();
    if (!hadParent) LayoutInputs::ChangedUnder(*owner_);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world 3 under a parent of 2 becomes local 1.5. An
        // axis where the parent's scale is 0 keeps the world value, avoiding a division by zero.
        SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    // Comes last, when the new place is complete, and passes the earlier activity, which can no
    // longer be read from the hierarchy.
    owner_->OnParentChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts the siblings without this one: in A, B, C, moving A to 1 gives B, A, C. Values
// out of range are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    LayoutInputs::ChangedArrangementOn(*owner_);   // layout groups place children in sibling order
}

void Transform::SetAsLastSibling() {
    // The size still includes this transform, so it is one too high after the removal; the clamp
    // brings it to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Each path part matches direct children only, so a plain name does not search deeper. With
// several children named "a", "a/b" tries them in sibling order until one has a "b". Inactive
// objects are found too; dead ones not yet freed are skipped.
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

// Counts the transform itself and ancestors at any distance; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace eng
