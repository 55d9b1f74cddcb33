/*
 * Keeps the tree of game objects alive and runs it frame by frame. Objects live in numbered slots
 * and are reached by references that carry a generation, so a stale one resolves to null. Frame
 * advances the clocks, builds a requested scene, then goes through starts, fixed steps, input,
 * updates, sequences, tweens and late updates before it draws. Destroy just queues, and the queue
 * is worked off around the drawing. The clock and the current world are globals, shared by the
 * static Time and World functions, so one world is expected at a time.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/scene/motion.h"
#include "engine/scene/time.h"

namespace lh {

// ---- time ----

namespace {
// Process-wide clock, advanced by Frame and FixedStep and reset when a world is constructed.
// GameTime and FixedTime both follow scaled time, but FixedTime moves in whole steps and so trails
// by what is left in the accumulator.
struct TimeState {
    float DeltaTime = 0;
    float UnscaledDeltaTime = 0;
    double GameTime = 0;
    double FixedTime = 0;
    double UnscaledTime = 0;
    double RealTime = 0;
    float TimeScale = 1;
    long FrameCount = 0;
    long FixedCount = 0;
    bool InFixed = false;
};
TimeState g_time;
World* g_world = nullptr;
}  // namespace

// Inside a fixed step the clock reads as the fixed one, so the same movement code works from
// FixedUpdate and Update without asking which it is in.
float Time::DeltaTime() { return g_time.InFixed ? FixedDeltaTime : g_time.DeltaTime; }
float Time::UnscaledDeltaTime() { return g_time.InFixed ? FixedDeltaTime : g_time.UnscaledDeltaTime; }
double Time::GameTime() { return g_time.InFixed ? g_time.FixedTime : g_time.GameTime; }
double Time::UnscaledTime() { return g_time.UnscaledTime; }
double Time::RealtimeSinceStartup() { return g_time.RealTime; }
float Time::TimeScale() { return g_time.TimeScale; }
// A negative scale becomes 0, which pauses game time: no fixed steps accumulate, yet Update still
// runs with a zero delta.
void Time::SetTimeScale(float scale) { g_time.TimeScale = std::max(0.0f, scale); }
long Time::FrameCount() { return g_time.FrameCount; }
bool Time::InFixedStep() { return g_time.InFixed; }

// ---- registries ----

namespace {
// The map is a function-local static, so it is built on first use and can take registrations made
// by static initialisers of other source files, whatever their order.
std::map<std::string, SceneBuilder>& SceneMap() {
    static std::map<std::string, SceneBuilder> m;
    return m;
}
std::map<std::string, TemplateFactory>& TemplateMap() {
    static std::map<std::string, TemplateFactory> m;
    return m;
}
}  // namespace

// Registering a name again replaces the earlier builder.
void SceneRegistry::Register(const std::string& name, SceneBuilder builder) { SceneMap()[name] = std::move(builder); }
bool SceneRegistry::Has(const std::string& name) { return SceneMap().count(name) > 0; }
std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : SceneMap()) out.push_back(k);
    return out;
}

void Templates::Register(const std::string& name, TemplateFactory factory) {
    TemplateMap()[name] = std::move(factory);
}
bool Templates::Has(const std::string& name) { return TemplateMap().count(name) > 0; }
GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto it = TemplateMap().find(name);
    if (it == TemplateMap().end()) {
        Debug::LogError("Unknown template '" + name + "'");
        return nullptr;
    }
    World& w = World::Current();
    // Holds back Awake and OnEnable until the factory has put the whole object together. They run
    // as the batch ends, before the caller gets the pointer.
    World::Batch batch(w);
    return it->second(w, parent);
}

// ---- pools ----

GameObject* Pool::Root() {
    // The root is an ordinary object of the scene it was made in, so a scene change can destroy it
    // along with the free objects under it. The reference then reads null and a new root is made
    // here on demand.
    GameObject* r = _root.Get();
    if (!r) {
        r = _world.CreateObject("Pool " + _name);
        r->SetActive(false);
        _root = r->Ref();
    }
    return r;
}

GameObject* Pool::Spawn(const std::string& item, Vec3 position, Vec3 euler, GameObject* parent) {
    GameObject* obj = nullptr;
    auto it = _free.find(item);
    if (it != _free.end()) {
        // Takes the most recently returned object first. References whose object was destroyed
        // meanwhile resolve to null and are thrown away on the way.
        while (!it->second.empty() && !obj) {
            obj = it->second.back().Get();
            it->second.pop_back();
        }
    }
    bool reused = obj != nullptr;
    if (!obj) {
        obj = Templates::Instantiate(item, nullptr);
        if (!obj) return nullptr;
        // A new instance is switched off again so that it takes the same path as a reused one:
        // parent, position and rotation are set first, and OnEnable sees the object in its final
        // place.
        obj->SetActive(false);
    }
    obj->SetParent(parent, false);
    obj->SetPosition(position);
    obj->SetEulerAngles(euler);
    // Remembers which free list the object goes back to; Despawn needs this entry to accept it.
    _spawnedItem[obj->Ref().Index] = item;
    obj->SetActive(true);
    std::vector<Behaviour*> all;
    obj->GetComponentsInChildren<Behaviour>(all, true);
    // OnSpawned comes after activation, so Awake and OnEnable of active components have already
    // run. Start has not necessarily run on a new instance, as it waits for the next
    // RunPendingStarts.
    for (auto* b : all) b->OnSpawned();
    (void)reused;
    return obj;
}

void Pool::Despawn(GameObject* obj) {
    if (!obj) return;
    auto it = _spawnedItem.find(obj->Ref().Index);
    // An object returned twice also lands here, since the first Despawn removed its entry.
    if (it == _spawnedItem.end()) {
        Debug::LogError("Pool '" + _name + "': '" + obj->Name + "' was not taken from it; destroyed instead");
        _world.Destroy(obj);
        return;
    }
    // Copied before the erase, because the iterator and its string are gone afterwards and the
    // name is still needed to pick the free list.
    std::string item = it->second;
    _spawnedItem.erase(it);
    std::vector<Behaviour*> all;
    obj->GetComponentsInChildren<Behaviour>(all, true);
    // Told while still active and in place, before OnDisable runs and the object moves under the
    // inactive root.
    for (auto* b : all) b->OnDespawned();
    obj->SetActive(false);
    obj->SetParent(Root(), false);
    _free[item].push_back(obj->Ref());
}

bool Pool::IsSpawned(const GameObject* obj) const {
    return obj && _spawnedItem.count(obj->Ref().Index) && obj->ActiveSelf();
}

int Pool::FreeCount(const std::string& item) const {
    auto it = _free.find(item);
    if (it == _free.end()) return 0;
    int n = 0;
    // Counts live references only: the list can still hold objects that were destroyed while
    // pooled, which Spawn drops when it meets them.
    for (auto& r : it->second) n += r.Valid();
    return n;
}

// ---- world ----

World::World() {
    if (g_world) Debug::LogError("A second world was created; the first one stays current");
    if (!g_world) g_world = this;
    g_time = TimeState{};
    Input::Reset();
    _slots.reserve(1024);
    _behaviours.reserve(1024);
    // Scene id 0 is the permanent entry for objects that outlive scene changes. It is never
    // unloaded, so real scenes are those with a non-zero id.
    _scenes.push_back({0, "DontDestroyOnLoad"});
}

World::~World() {
    // Tear everything down while the world is still current, so destructors can reach it.
    _sequences.StopAll();
    _tweens.Clear();
    // Works on a copy because FreeTree takes each root out of _roots. Every tree says goodbye
    // before the first is freed, so an OnDestroy can still reach objects of another tree.
    std::vector<GameObject*> roots = _roots;
    for (auto* r : roots) DestroyTree(r);
    for (auto* r : roots) FreeTree(r);
    _roots.clear();
    if (g_world == this) g_world = nullptr;
}

// Needs a living world, as the pointer is dereferenced unchecked. Code that may run without one
// asks CurrentOrNull.
World& World::Current() { return *g_world; }
World* World::CurrentOrNull() { return g_world; }

// While a scene is being built its objects belong to it, even when another scene is the active
// one, as with an additive load.
int World::SceneIdForNewObject() const { return _buildingSceneId >= 0 ? _buildingSceneId : _activeSceneId; }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    uint32_t index;
    // Reuses freed slots before growing, so slot indices stay small. The index alone does not
    // identify an object; the generation tells successive tenants apart.
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    // Generations are unique for the whole process, so a reference kept from an earlier world
    // (a test's static, say) never matches an object of a later one.
    static uint32_t nextGeneration = 0;
    s.Generation = ++nextGeneration;
    s.Object.reset(new GameObject(*this, std::move(name)));
    GameObject* o = s.Object.get();
    o->_ref = {index, s.Generation};
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
        // A child starts with its parent's active state. It gets no scene id here, since scene
        // membership is read from roots.
        o->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        o->_sceneId = SceneIdForNewObject();
        _roots.push_back(o);
    }
    return o;
}

GameObject* World::Get(ObjectRef ref) const {
    if (ref.Index >= _slots.size()) return nullptr;
    const Slot& s = _slots[ref.Index];
    // Both checks matter: if slot 5 is freed and reused, a reference to the old object has the
    // right index but an older generation, and yields null.
    return (s.Generation == ref.Generation && s.Object) ? s.Object.get() : nullptr;
}

size_t World::ObjectCount() const { return _slots.size() - _freeSlots.size(); }

GameObject* World::Find(std::string_view path) const {
    // "/UI/Panel" and "UI/Panel" mean the same: the root is "UI" and the rest is looked up below
    // it. When several roots share a name, the search goes on to the next if the rest is not
    // found. Inactive objects are found too.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* r : _roots) {
        if (r->Name != head || r->_destroying) continue;
        if (slash == std::string_view::npos) return r;
        if (auto* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Depth first from the end of the lists, so with several matches the later roots and children
    // win. Unlike Find, it skips inactive objects.
    std::vector<const GameObject*> stack(_roots.begin(), _roots.end());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (o->Tag == tag && o->_activeInHierarchy && !o->_destroying) return const_cast<GameObject*>(o);
        for (auto* c : o->_children) stack.push_back(c);
    }
    return nullptr;
}

void World::RemoveRoot(GameObject* obj) { _roots.erase(std::remove(_roots.begin(), _roots.end(), obj), _roots.end()); }

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Scene membership is held by roots, so a child has to leave its parent before it can outlive
    // the scene.
    if (obj->_parent) obj->SetParent(nullptr, true);
    obj->_sceneId = 0;
}

// ---- lifecycle ----

void World::OnComponentAttached(Behaviour* b) {
    b->_serial = _nextSerial++;
    _behaviours.push_back(b);
    b->OnAttached();
    RefreshBehaviour(b);
}

void World::OnHierarchyActiveChanged(GameObject* obj) {
    for (auto& c : obj->_components) RefreshBehaviour(c.get());
}

void World::RefreshBehaviour(Behaviour* b) {
    // Inside a batch the behaviour is only noted. Queuing it twice does no harm, because
    // ApplyRefresh compares the wanted state with what has already been called.
    if (_batchDepth > 0) {
        _deferredRefresh.push_back(b);
        return;
    }
    ApplyRefresh(b);
}

// Brings one behaviour's callbacks in line with its state: Awake once, then OnEnable or OnDisable
// on each change. Each flag is set before its callback, so a callback that triggers another
// refresh does not run itself again.
void World::ApplyRefresh(Behaviour* b) {
    GameObject* o = b->_object;
    // The behaviour's own enabled flag is left out on purpose of this test: a disabled component
    // on an active object still gets Awake, but not OnEnable.
    bool active = o && o->_activeInHierarchy && !o->_destroying;
    if (active && !b->_awoken && !b->_destroying) {
        b->_awoken = true;
        b->Awake();
    }
    // Awake may have changed things; look again.
    bool should = o && o->_activeInHierarchy && !o->_destroying && b->_enabledSelf && !b->_destroying;
    if (should && !b->_enabledCalled) {
        b->_enabledCalled = true;
        b->OnEnable();
        // Start is queued at most once at a time and runs later from RunPendingStarts, so objects
        // made together have all been awoken before the first Start.
        if (!b->_started && !b->_startQueued) {
            b->_startQueued = true;
            _pendingStart.push_back(b);
        }
    } else if (!should && b->_enabledCalled) {
        b->_enabledCalled = false;
        _sequences.StopOwnedBy(b);
        b->OnDisable();
    }
}

void World::BeginBatch() { ++_batchDepth; }

void World::EndBatch() {
    if (_batchDepth <= 0) return;
    // Only the outermost batch applies the refreshes; inner ones just lower the depth.
    if (--_batchDepth > 0) return;
    // Refreshes may queue more refreshes (an Awake that activates objects): drain them all.
    for (size_t i = 0; i < _deferredRefresh.size(); ++i) ApplyRefresh(_deferredRefresh[i]);
    _deferredRefresh.clear();
}

void World::RunPendingStarts() {
    // Goes by index and rereads the size, because a Start may create objects whose own Starts are
    // appended and run in this same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i];
        // Cleared even if Start is skipped below: a behaviour disabled before its turn leaves the
        // queue, and its next OnEnable queues it again.
        b->_startQueued = false;
        if (b->_started || !b->_enabledCalled || b->_destroying) continue;
        b->_started = true;
        b->Start();
    }
    _pendingStart.clear();
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->_destroying) return;
    // Stored as a reference, so destroying the same object twice in a frame is harmless: by the
    // second entry it is marked or gone.
    _pendingDestroy.push_back(obj->Ref());
}

void World::Destroy(Behaviour* b) {
    if (!b || b->_destroying) return;
    _pendingBehaviourDestroy.push_back(b);
}

// Runs the callbacks and frees the memory before returning, so pointers to the object or its
// children are invalid afterwards.
void World::DestroyImmediate(GameObject* obj) {
    if (!obj || !Get(obj->Ref())) return;
    DestroyTree(obj);
    FreeTree(obj);
}

// Calls the goodbye callbacks of a subtree (children first) and detaches it.
void World::DestroyTree(GameObject* obj) {
    if (obj->_destroying) return;
    for (size_t i = 0; i < obj->_children.size(); ++i) DestroyTree(obj->_children[i]);
    // Set before the components say goodbye, so a refresh triggered by their callbacks cannot
    // enable anything on this object again.
    obj->_destroying = true;
    for (auto& c : obj->_components) SayGoodbye(c.get());
    obj->_activeInHierarchy = false;
}

// Disabled and destroyed callbacks of one behaviour; its sequences stop and its area's overlaps end.
void World::SayGoodbye(Behaviour* b) {
    b->_destroying = true;
    if (b->_enabledCalled) {
        b->_enabledCalled = false;
        _sequences.StopOwnedBy(b);
        b->OnDisable();
    }
    // Stops sequences again for those OnDisable may have started, and for a behaviour that was not
    // enabled.
    _sequences.StopOwnedBy(b);
    // A behaviour that never had Awake gets no OnDestroy, so the two stay paired.
    if (b->_awoken) b->OnDestroy();
    if (auto* box = dynamic_cast<BoxCollider2D*>(b)) _physics.EndOverlapsOf(box);
}

void World::FreeTree(GameObject* obj) {
    // Expects DestroyTree to have run. A parent that is itself being destroyed keeps its child
    // list, since it is freed as a tree and needs the list to find its children.
    if (obj->_parent && !obj->_parent->_destroying) {
        auto& sib = obj->_parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), obj), sib.end());
    } else if (!obj->_parent) {
        RemoveRoot(obj);
    }
    std::vector<GameObject*> stack{obj};
    std::vector<GameObject*> all;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto* c : o->_children) stack.push_back(c);
    }
    for (auto* o : all)
        for (auto& c : o->_components) {
            Behaviour* b = c.get();
            // Nulled rather than erased, because Frame and FixedStep may be walking this list by
            // index. They skip nulls, and ProcessDestroys closes the gaps later.
            std::replace(_behaviours.begin(), _behaviours.end(), b, static_cast<Behaviour*>(nullptr));
            std::replace(_pendingStart.begin(), _pendingStart.end(), b, static_cast<Behaviour*>(nullptr));
            std::replace(_deferredRefresh.begin(), _deferredRefresh.end(), b, static_cast<Behaviour*>(nullptr));
        }
    _behavioursDirty = true;
    for (auto* o : all) {
        uint32_t index = o->_ref.Index;
        _slots[index].Object.reset();
        _freeSlots.push_back(index);
    }
    std::erase(_pendingStart, nullptr);
    std::erase(_deferredRefresh, nullptr);
}

void World::ProcessDestroys() {
    while (!_pendingBehaviourDestroy.empty()) {
        // The list is moved out first, so callbacks can queue more destruction. The outer loop
        // picks that up in the same call.
        auto list = std::move(_pendingBehaviourDestroy);
        _pendingBehaviourDestroy.clear();
        for (Behaviour* b : list) {
            GameObject* o = b->_object;
            if (!o || b->_destroying) continue;
            SayGoodbye(b);
            std::replace(_behaviours.begin(), _behaviours.end(), b, static_cast<Behaviour*>(nullptr));
            std::erase(_pendingStart, b);
            _behavioursDirty = true;
            auto& comps = o->_components;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [b](auto& c) { return c.get() == b; }),
                        comps.end());
        }
    }
    while (!_pendingDestroy.empty()) {
        auto list = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (ObjectRef r : list)
            if (GameObject* o = Get(r); o && !o->_destroying) DestroyTree(o);
        // Freed in a second pass, after every object in the list has had its callbacks. An object
        // whose parent is also going is left to the parent's FreeTree.
        for (ObjectRef r : list)
            if (GameObject* o = Get(r); o && o->_destroying && (!o->_parent || !o->_parent->_destroying))
                FreeTree(o);
    }
    if (_behavioursDirty) {
        std::erase(_behaviours, nullptr);
        _behavioursDirty = false;
    }
}

// ---- frame ----

void World::FixedStep() {
    g_time.FixedTime += Time::FixedDeltaTime;
    g_time.FixedCount++;
    // Stays set through physics and the resumed sequences, so they read the fixed clock as well.
    g_time.InFixed = true;
    _sequences.BeginFixedStep(g_time.FixedCount);
    // The count is taken up front: behaviours attached during the step wait for the next one.
    size_t n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_enabledCalled && b->_started) b->FixedUpdate();
    }
    _physics.Step();
    _sequences.ResumeFixedStep(g_time.FixedCount);
    g_time.InFixed = false;
}

void World::Frame(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    // Counted at the start, so a wait registered between frames resumes in the next one.
    g_time.FrameCount++;
    ProcessSceneRequests();
    // After a long stall the game advances by the maximum at most, which also bounds the fixed
    // steps to catch up. RealTime below still gets the full duration.
    float unscaled = std::min(realSeconds, Time::MaximumDeltaTime);
    // The animation speed paces the whole game clock: everything takes longer or shorter
    // together, so what happens is the same at every speed.
    float scaled = unscaled * g_time.TimeScale * Motion::Speed();
    g_time.RealTime += realSeconds;
    g_time.UnscaledTime += unscaled;
    g_time.UnscaledDeltaTime = unscaled;
    g_time.DeltaTime = scaled;
    g_time.GameTime += scaled;

    RunPendingStarts();
    // With 0.02 s steps and frames of 1/60 s at normal pace, the sum reaches 0.0167 (no step),
    // 0.0333 (one step, 0.0133 left), then 0.03 (one step, 0.01 left).
    _fixedAccumulator += scaled;
    // A small tolerance keeps 50 steps per game second exact despite float frame times.
    while (_fixedAccumulator >= Time::FixedDeltaTime - 1e-6) {
        _fixedAccumulator -= Time::FixedDeltaTime;
        FixedStep();
    }

    ProcessInput();
    // A second pass, so objects created by fixed steps or input get their Start before this
    // frame's Update.
    RunPendingStarts();

    size_t n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_enabledCalled && b->_started) b->Update();
    }
    _sequences.ResumeFrame(g_time.FrameCount, g_time.GameTime, g_time.RealTime);
    for (size_t i = 0; i < _frameServices.size(); ++i) _frameServices[i](realSeconds);
    // After Update and sequences, so tweens they begin are seen this frame, and before LateUpdate,
    // which can follow the moved objects.
    _tweens.Update(scaled, unscaled);
    n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_enabledCalled && b->_started) b->LateUpdate();
    }
    // Once before drawing, so destroyed objects are not shown, and again below for what the drawer
    // or the end-of-frame sequences destroyed.
    ProcessDestroys();
    if (_drawer) _drawer();
    _sequences.ResumeEndOfFrame();
    ProcessDestroys();
}

void World::Advance(float seconds, float frameRate) {
    // Rounds to whole frames: 0.5 s at 60 per second is 30 frames, and less than half a frame runs
    // none.
    int frames = static_cast<int>(std::lround(seconds * frameRate));
    AdvanceFrames(frames, frameRate);
}

void World::AdvanceFrames(int frames, float frameRate) {
    for (int i = 0; i < frames; ++i) Frame(1.0f / frameRate);
}

namespace {
bool g_keepAwake = false;
float g_wakeIn = 1e30f;
}  // namespace

void World::KeepAwake() { g_keepAwake = true; }

bool World::KeepAwakeRequested() { return g_keepAwake; }

// The earliest request wins: 2 and then 0.5 leaves 0.5. Requests stand until ClearKeepAwake, with
// 1e30 meaning none.
void World::WakeIn(float realSeconds) { g_wakeIn = std::min(g_wakeIn, std::max(0.0f, realSeconds)); }

void World::WakeInGameTime(float gameSeconds) {
    // Converts by the same factors Frame applies: at pace 2, one game second is due in 0.5 real
    // seconds. At pace 0 game time stands still, so no wake is requested.
    float pace = Time::TimeScale() * Motion::Speed();
    if (pace > 0) WakeIn(gameSeconds / pace);
}

float World::WakeInRequested() { return g_wakeIn; }

void World::ClearKeepAwake() {
    g_keepAwake = false;
    g_wakeIn = 1e30f;
}

World::ActivityReport World::Activity() const {
    ActivityReport out;
    Tween::Activity tweens = Tween::Running();
    out.NextDue = tweens.NextDue;
    // Anything that needs further frames to progress counts as busy, including queued scenes and
    // Starts. Looping tweens matter only when none of these hold.
    if (tweens.Moving || _sequences.RunningCount() > 0 || !_sceneRequests.empty() || !_pendingStart.empty() ||
        Input::Dragging())
        out.Level = Pace::Busy;
    else if (tweens.Looping)
        out.Level = Pace::Looping;
    return out;
}

bool World::IsBusy() const { return Activity().Level == Pace::Busy; }

bool World::LastFrameRanCallbacks() const { return _tweens.CallbacksRun() > 0; }

void World::AddFrameService(std::function<void(float)> service) { _frameServices.push_back(std::move(service)); }
void World::AddSceneChangeHook(std::function<void()> hook) { _sceneChangeHooks.push_back(std::move(hook)); }
void World::AddSceneBuiltHook(std::function<void(const std::string&)> hook) {
    _sceneBuiltHooks.push_back(std::move(hook));
}

bool World::InFront(const GameObject* a, const GameObject* b) const {
    if (_inFront) return _inFront(a, b);
    // Without an installed ordering, the smaller z is in front.
    return a->Position().z < b->Position().z;
}

// ---- scenes ----

void World::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->SceneName = name;
    op->Mode = mode;
    // Skips the pretended loading, so the scene is built at the next frame, not inside this call.
    op->Progress = 0.9f;
    _sceneRequests.push_back(op);
}

AsyncOperationPtr World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->SceneName = name;
    op->Mode = mode;
    _sceneRequests.push_back(op);
    return op;
}

void World::ProcessSceneRequests() {
    if (_sceneRequests.empty()) return;
    // A copy, because building a scene may request another one and change the list under the loop.
    auto requests = _sceneRequests;
    for (auto& op : requests) {
        if (op->Progress < 0.9f) {
            // Reading a scene costs nothing here; a few frames of progress keep loading screens honest.
            op->Progress = std::min(0.9f, op->Progress + 0.3f);
            continue;
        }
        if (!op->AllowSceneActivation) continue;
        // Removed before building, so a builder that asks about or adds requests no longer sees
        // this one.
        std::erase(_sceneRequests, op);
        BuildScene(op->SceneName, op->Mode);
        op->Progress = 1;
        op->IsDone = true;
        // Only one activation per frame: the next one sees a settled world.
        break;
    }
}

void World::DestroyRootsWhere(const std::function<bool(const GameObject*)>& doomed) {
    std::vector<GameObject*> roots;
    for (auto* r : _roots)
        if (doomed(r)) roots.push_back(r);
    for (auto* r : roots) DestroyTree(r);
    for (auto* r : roots) FreeTree(r);
    std::erase(_behaviours, nullptr);
}

bool World::LoadSceneNow(const std::string& name, LoadSceneMode mode) { return BuildScene(name, mode); }

bool World::BuildScene(const std::string& name, LoadSceneMode mode) {
    auto it = SceneMap().find(name);
    // Checked before anything is torn down, so an unknown name leaves the current scene as it was.
    if (it == SceneMap().end()) {
        Debug::LogError("Scene '" + name + "' is not registered");
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        // Hooks run while the old scene still exists; afterwards everything but scene id 0 goes.
        for (auto& hook : _sceneChangeHooks) hook();
        DestroyRootsWhere([](const GameObject* r) { return r->_sceneId != 0; });
        std::erase_if(_scenes, [](const SceneInfo& s) { return s.Id != 0; });
    }
    int id = _nextSceneId++;
    _scenes.push_back({id, name});
    // Saved and restored because a builder may itself build another scene.
    int previousBuilding = _buildingSceneId;
    _buildingSceneId = id;
    // An additive scene becomes the active one only if there is none yet.
    if (mode == LoadSceneMode::Single || _activeSceneId == 0) {
        _activeSceneId = id;
        _activeSceneName = name;
    }
    {
        // The batch ends before the building id is restored, so objects created in Awake still
        // belong to this scene. The built hooks then see it awake.
        Batch batch(*this);
        it->second(*this);
    }
    _buildingSceneId = previousBuilding;
    for (auto& hook : _sceneBuiltHooks) hook(name);
    return true;
}

void World::UnloadScene(const std::string& name) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const SceneInfo& s) { return s.Name == name && s.Id; });
    if (it == _scenes.end()) return;
    int id = it->Id;
    DestroyRootsWhere([id](const GameObject* r) { return r->_sceneId == id; });
    // Looked up again by id, since the destroy callbacks may have changed the list and made the
    // earlier iterator invalid.
    _scenes.erase(std::find_if(_scenes.begin(), _scenes.end(), [&](const SceneInfo& s) { return s.Id == id; }));
    if (_activeSceneId == id) {
        // More than one entry means a real scene remains beside the permanent one; the latest
        // loaded takes over.
        _activeSceneId = _scenes.size() > 1 ? _scenes.back().Id : 0;
        _activeSceneName = _scenes.size() > 1 ? _scenes.back().Name : std::string();
    }
}

bool World::IsSceneLoaded(std::string_view name) const {
    for (auto& s : _scenes)
        if (s.Id && s.Name == name) return true;
    return false;
}

std::vector<std::string> World::LoadedScenes() const {
    std::vector<std::string> out;
    for (auto& s : _scenes)
        if (s.Id) out.push_back(s.Name);
    return out;
}

Pool& World::GetPool(const std::string& name) {
    auto it = _pools.find(name);
    // Held by pointer and kept for the world's life, so the returned reference stays valid as more
    // pools are added.
    if (it == _pools.end()) it = _pools.emplace(name, std::unique_ptr<Pool>(new Pool(*this, name))).first;
    return *it->second;
}

// ---- pointer helpers ----

std::optional<Vec2> World::ScreenCenterOf(GameObject* obj) const {
    if (!obj) return std::nullopt;
    // The installed hook is asked first; if it has no answer, the collider's middle is used, and
    // then the plain position.
    if (_screenCenter)
        if (auto p = _screenCenter(obj)) return p;
    if (auto* box = obj->GetComponent<BoxCollider2D>()) {
        Vec2 c[4];
        box->WorldCorners(c);
        Vec2 mid = (c[0] + c[2]) * 0.5f;
        return Camera::Main().WorldToScreen(Vec3(mid));
    }
    return Camera::Main().WorldToScreen(obj->Position());
}

GameObject* World::PointerTarget(Vec2 screen) const {
    // The interface lies over the world, so a hit there hides any collider beneath.
    if (_uiRaycaster)
        if (GameObject* ui = _uiRaycaster(screen)) return ui;
    Vec3 w = Camera::Main().ScreenToWorld(screen);
    BoxCollider2D* hit = _physics.OverlapPoint(w.xy());
    return hit ? hit->Object() : nullptr;
}

bool World::Press(GameObject* obj) {
    auto p = ScreenCenterOf(obj);
    if (!p) return false;
    Input::QueuePointerMove(*p);
    // Press and release fall in separate frames, so input handling sees both. The object is not
    // touched after the first frame, which may have destroyed it.
    Input::QueuePointerButton(0, true);
    Frame(1.0f / 60);
    Input::QueuePointerButton(0, false);
    Frame(1.0f / 60);
    return true;
}

bool World::Press(std::string_view path) {
    GameObject* o = Find(path);
    if (!o) {
        Debug::LogError("Press: no object at '" + std::string(path) + "'");
        return false;
    }
    return Press(o);
}

}  // namespace lh
