#pragma once
// Scene objects and behaviours.
//
// A GameObject is a named node with a transform, an active flag, a tag, a layer and ordered
// children; behaviours attach to it and the world calls them at fixed moments (see world.h for
// the order within a frame). Objects are owned by the world; anything that keeps an object past
// the current frame holds an ObjectRef or a Handle, which turns invalid when the object dies.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/sequence.h"

namespace lh {

class World;
class GameObject;
class Behaviour;
class BoxCollider2D;
struct PointerEvent;
enum class TweenProperty : int;

struct ObjectRef {
    uint32_t Index = UINT32_MAX;
    uint32_t Generation = 0;
    GameObject* Get() const;
    bool Valid() const { return Get() != nullptr; }
    explicit operator bool() const { return Valid(); }
    bool operator==(const ObjectRef&) const = default;
};

// A behaviour that may outlive the current frame: invalid once it or its object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* b);  // NOLINT: implicit on purpose, handles are made from pointers all the time
    T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    ObjectRef _object;
    uint64_t _serial = 0;
    T* _ptr = nullptr;
};

class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    GameObject* Object() const { return _object; }
    bool Enabled() const { return _enabledSelf; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabledCalled; }
    uint64_t Serial() const { return _serial; }

    // Lifecycle, in the order the world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerStay2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer callbacks for the topmost target under the pointer. Return true to keep the event
    // from bubbling to the parent object.
    virtual bool OnPointerEnter(PointerEvent&) { return false; }
    virtual bool OnPointerExit(PointerEvent&) { return false; }
    virtual bool OnPointerDown(PointerEvent&) { return false; }
    virtual bool OnPointerUp(PointerEvent&) { return false; }
    virtual bool OnPointerClick(PointerEvent&) { return false; }
    virtual bool OnBeginDrag(PointerEvent&) { return false; }
    virtual bool OnDrag(PointerEvent&) { return false; }
    virtual bool OnEndDrag(PointerEvent&) { return false; }
    virtual bool OnScroll(PointerEvent&) { return false; }

    // Object pools tell their items when they are taken and returned.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}

    // Values that tweens animate on components (colour, alpha, sizes...). Return false when
    // this behaviour has no such property.
    virtual bool GetTweenValue(TweenProperty, float* /*out4*/) const { return false; }
    virtual bool SetTweenValue(TweenProperty, const float* /*in4*/) { return false; }

    // How this component shows on screen now, so that the window need not draw animations
    // nobody can see. `driven` is what a tween animates on this object: its current value says
    // nothing about the frames to come, so it is not judged (a fade passing through 0).
    enum class Looks { NotDrawn, Hidden, Shown };
    virtual Looks Appearance(TweenProperty /*driven*/) const { return Looks::NotDrawn; }
    // True when nothing below this object can show (a fading group at alpha 0, a disabled canvas).
    virtual bool HidesSubtree(TweenProperty /*driven*/) const { return false; }

    // Timed sequences owned by this behaviour: they stop when it is disabled or destroyed.
    SequenceHandle StartSequence(Task task);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

protected:
    // Engine modules hook here to register components (colliders, renderers) with their systems.
    virtual void OnAttached() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* _object = nullptr;
    uint64_t _serial = 0;
    bool _enabledSelf = true;
    bool _awoken = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _destroying = false;
    bool _startQueued = false;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string Name;
    std::string Tag = "Untagged";
    int Layer = 0;

    World& GetWorld() const { return *_world; }
    ObjectRef Ref() const { return _ref; }
    int SceneId() const;
    bool IsDestroying() const { return _destroying; }

    // Activity.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy.
    GameObject* Parent() const { return _parent; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    GameObject* FindChild(std::string_view name) const;           // direct child by name
    GameObject* Find(std::string_view path) const;                // "a/b/c" below this object
    GameObject* FindDeep(std::string_view name) const;            // any descendant by name
    std::string Path() const;                                     // "root/child/grandchild"
    bool IsChildOf(const GameObject* ancestor) const;

    // Transform. Rotations are Euler angles in degrees; world conversions use the rotation
    // about z and keep the x and y angles for drawing (a turn about y is a squash).
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    Vec3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 e) { _localEuler = e; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }
    Vec3 Position() const;
    void SetPosition(Vec3 worldPosition);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 worldEuler);
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return _components; }
    bool HasComponentSerial(uint64_t serial) const;

private:
    friend class World;
    GameObject(World& world, std::string name);
    Behaviour* AttachComponent(std::unique_ptr<Behaviour> b);
    void RefreshHierarchyActive();

    World* _world;
    ObjectRef _ref;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Behaviour>> _components;
    Vec3 _localPosition;
    Vec3 _localEuler;
    Vec3 _localScale{1, 1, 1};
    int _sceneId = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* c : _children)
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroying) out.push_back(t);
    for (auto* c : _children) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
Handle<T>::Handle(T* b) : _ptr(b) {
    if (b) {
        _object = b->Object()->Ref();
        _serial = b->Serial();
    }
}

template <class T>
T* Handle<T>::Get() const {
    if (!_ptr) return nullptr;
    GameObject* o = _object.Get();
    return (o && o->HasComponentSerial(_serial)) ? _ptr : nullptr;
}

}  // namespace lh
