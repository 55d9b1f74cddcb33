/*
 * Implements the scene tree: activity, parent links, name lookup and transforms. Transforms are
 * stored relative to the parent, and the world-space getters recompute them by walking up the
 * chain on each call. Activity in the hierarchy is cached instead, so a change in SetActive or
 * SetParent ends in RefreshHierarchyActive, which pushes it down the subtree. The World is told of
 * changes to activity and components, and it holds the sequences that behaviours start.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace lh {

GameObject* ObjectRef::Get() const {
    World* w = World::CurrentOrNull();
    return w ? w->Get(*this) : nullptr;
}

// ---- Behaviour ----

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (_enabledSelf == enabled) return;
    _enabledSelf = enabled;
    if (_object) _object->GetWorld().RefreshBehaviour(this);
}

SequenceHandle Behaviour::StartSequence(Task task) {
    if (!_enabledCalled) {
        // A disabled behaviour's sequence would be stopped at once anyway.
        Debug::LogError("Sequence not started: behaviour on '" + (_object ? _object->Name : std::string("?")) +
                        "' is inactive");
        return {};
    }
    return _object->GetWorld().Sequences().Start(std::move(task), this);
}

void Behaviour::StopSequence(SequenceHandle handle) {
    if (_object) _object->GetWorld().Sequences().Stop(handle.Id);
}

void Behaviour::StopAllSequences() {
    if (_object) _object->GetWorld().Sequences().StopOwnedBy(this);
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : Name(std::move(name)), _world(&world) {}

GameObject::~GameObject() = default;

int GameObject::SceneId() const {
    const GameObject* o = this;
    while (o->_parent) o = o->_parent;
    // Only the root's id counts; a child's own _sceneId may be left over from before it was
    // parented.
    return o->_sceneId;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy) && !_destroying;
    // An unchanged result ends the walk, since the children see no change in their parent. Turning
    // a child on under an inactive parent therefore reports nothing yet.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    _world->OnHierarchyActiveChanged(this);
    for (auto* c : _children) c->RefreshHierarchyActive();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) {
            Debug::LogError("Cannot parent '" + Name + "' under its own descendant");
            return;
        }
    // World values must be read while the old parent is still linked; the setters below solve for
    // local values under the new one.
    Vec3 worldPos = Position();
    Vec3 worldEuler = EulerAngles();
    Vec3 lossy = LossyScale();
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        _world->RemoveRoot(this);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else {
        _sceneId = _world->SceneIdForNewObject();
        _world->_roots.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // An object of world scale 2 under a parent of scale 4 gets 0.5. A zero parent scale keeps
        // the world value rather than dividing.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(lossy.x, ps.x), div(lossy.y, ps.y), div(lossy.z, ps.z)};
    }
    RefreshHierarchyActive();
}

GameObject* GameObject::Child(int index) const {
    return index >= 0 && index < ChildCount() ? _children[static_cast<size_t>(index)] : nullptr;
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _world->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _world->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so the largest index means append. Moving a to 2 in a, b, c, d
    // first leaves b, c, d and then gives b, c, a, d.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto* c : _children)
        if (c->Name == name && !c->_destroying) return c;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    // "a/b" looks up a, then b below it. An empty path returns this object, and a trailing slash
    // changes nothing.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// Depth first: a match deep under the first child wins over the second child itself.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto* c : _children) {
        if (c->Name == name && !c->_destroying) return c;
        if (auto* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + Name : Name;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    // Starts at this object, so an object counts as its own child; a click released on the pressed
    // object itself relies on that.
    for (const GameObject* p = this; p; p = p->_parent)
        if (p == ancestor) return true;
    return false;
}

namespace {
Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 GameObject::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with position (10, 0), a turn of 90 and scale 2, local (1, 0)
    // becomes (2, 0), (0, 2) and finally (10, 2).
    Vec3 p = _localPosition + RotateZ(Vec3::Scale(_localScale, local), _localEuler.z);
    return _parent ? _parent->TransformPoint(p) : p;
}

Vec3 GameObject::TransformDirection(Vec3 local) const {
    Vec3 d = RotateZ(local, _localEuler.z);
    return _parent ? _parent->TransformDirection(d) : d;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse, outermost parent first. An axis with zero scale has no
    // inverse and yields 0.
    Vec3 q = _parent ? _parent->InverseTransformPoint(world) : world;
    Vec3 r = RotateZ(q - _localPosition, -_localEuler.z);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(r.x, _localScale.x), div(r.y, _localScale.y), div(r.z, _localScale.z)};
}

Vec3 GameObject::Position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

void GameObject::SetPosition(Vec3 worldPosition) {
    _localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Vec3 GameObject::EulerAngles() const { return _parent ? _parent->EulerAngles() + _localEuler : _localEuler; }

void GameObject::SetEulerAngles(Vec3 worldEuler) {
    _localEuler = _parent ? worldEuler - _parent->EulerAngles() : worldEuler;
}

Vec3 GameObject::LossyScale() const {
    return _parent ? Vec3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Behaviour* GameObject::AttachComponent(std::unique_ptr<Behaviour> b) {
    // Taken before the move empties b; the behaviour stays at this address when the vector grows.
    Behaviour* raw = b.get();
    raw->_object = this;
    _components.push_back(std::move(b));
    _world->OnComponentAttached(raw);
    return raw;
}

// Lets Handle::Get check a behaviour by number before it returns the stored pointer; one being
// destroyed already counts as gone.
bool GameObject::HasComponentSerial(uint64_t serial) const {
    for (auto& c : _components)
        if (c->_serial == serial) return !c->_destroying;
    return false;
}

}  // namespace lh
