/*
 * Converts between a transform's stored local pose and its world pose, and keeps the parent and
 * child links this depends on. World values are computed on demand by recursing to the root, so no
 * cached value goes stale when an ancestor moves, but the cost grows with depth. World setters
 * work back through the parent to a local value. SetParent updates both ends of a link along with
 * the runtime's roots.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
// A zero divisor yields 0 instead of infinity or NaN: (6, 5, 4) over (2, 0, 1) gives (3, 0, 4).
Vector3 Divide(Vector3 a, Vector3 b) {
  auto safe = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::set_rotation(Quaternion q) {
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, then rotates, then moves; InverseTransformPoint undoes these steps in reverse order, so
// the two must change together.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = rotation() * Vector3::Scale(lossyScale(), local);
  return p + position();
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 local = Quaternion::Inverse(rotation()) * (world - position());
  return Divide(local, lossyScale());
}

void Transform::Translate(Vector3 delta, Space space) {
  set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes and needs no parent; the other
  // branch multiplies the world rotation on the left, then converts back to local.
  if (space == Space::Self)
    localRotation_ = (localRotation_ * q).normalized();
  else
    set_rotation((q * rotation()).normalized());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self)
    localRotation_ = (localRotation_ * Quaternion::AngleAxis(degrees, axis)).normalized();
  else
    set_rotation((Quaternion::AngleAxis(degrees, axis) * rotation()).normalized());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Turning 180 degrees about Y around (1, 0, 0), a position of (3, 0, 0) has offset (2, 0, 0),
  // which becomes (-2, 0, 0) and lands at (-1, 0, 0).
  set_position(point + q * (position() - point));
  set_rotation((q * rotation()).normalized());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 dir = worldPoint - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Must be read before the links change, since these getters walk parent_.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Runtime& rt = Runtime::Get();
  GameObject* go = gameObject();
  if (parent_)
    std::erase(parent_->children_, this);
  else
    rt.RemoveRoot(go);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    if (go->scene() != newParent->gameObject()->scene()) {
      // Adopt the new parent's scene for the whole subtree.
      Scene* target = newParent->gameObject()->scene();
      rt.AddRoot(go);  // MoveToScene expects a root
      rt.MoveToScene(go, target);
      rt.RemoveRoot(go);
    }
  } else {
    rt.AddRoot(go);
  }
  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    // A world scale of 6 under a parent of scale 2 is stored as 3.
    localScale_ = parent_ ? Divide(worldScale, parent_->lossyScale()) : worldScale;
  }
  OnParentChanged();
  if (!go->destroying()) rt.Reconcile(go);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject()->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name: if the first "a" has no "b", the search for "a/b" goes on to the
    // next "a".
    if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    const auto& roots = gameObject()->scene()->rootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
  }
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Removal comes first, so the index counts only the other siblings; the clamp then lets
  // SetAsLastSibling pass the full child count and land at the end.
  std::erase(sib, this);
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::DetachChildren() {
  // Iterates over a copy because SetParent erases each child from children_.
  std::vector<Transform*> kids = children_;
  for (Transform* k : kids) k->SetParent(nullptr, true);
}

}  // namespace engine
