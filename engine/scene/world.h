#pragma once
// The world: every object, the frame loop, scenes, templates and pools.
//
// One frame, in order:
//   1. pending scene loads; Start for behaviours enabled since the last frame;
//   2. the fixed loop, 0..k times (0.02 s of game time each): FixedUpdate, the trigger step and
//      its reports, sequences waiting for a fixed step;
//   3. input events (pointer enter/exit/down/up/click/drag, keys); Start for newcomers;
//   4. Update, then sequences waiting for a frame, game seconds, real seconds or a condition;
//   5. engine services (HTTP replies, sound), tweens, LateUpdate, deferred destruction;
//   6. drawing, then sequences waiting for the end of the frame.
// Only one world exists at a time; the static facades (Time, Input, Tween, Random...) use it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/physics.h"
#include "engine/scene/sequence.h"
#include "engine/scene/tween.h"

namespace lh {

enum class LoadSceneMode { Single, Additive };

// A background scene load: progress climbs to 0.9 and waits there until activation is allowed.
struct AsyncOperation {
    std::string SceneName;
    LoadSceneMode Mode = LoadSceneMode::Single;
    float Progress = 0;
    bool AllowSceneActivation = true;
    bool IsDone = false;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

using SceneBuilder = std::function<void(World&)>;
using TemplateFactory = std::function<GameObject*(World&, GameObject* parent)>;

// Scene builders and templates are registered once per process, by name.
namespace SceneRegistry {
void Register(const std::string& name, SceneBuilder builder);
bool Has(const std::string& name);
std::vector<std::string> Names();
}  // namespace SceneRegistry

namespace Templates {
void Register(const std::string& name, TemplateFactory factory);
bool Has(const std::string& name);
// Builds a registered template under parent (or at the root); nullptr and an error line when the
// name is unknown.
GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
}  // namespace Templates

class Pool {
public:
    // Takes an item made from the template `item` (reusing a returned one when there is one).
    GameObject* Spawn(const std::string& item, Vec3 position = {}, Vec3 euler = {}, GameObject* parent = nullptr);
    void Despawn(GameObject* obj);
    bool IsSpawned(const GameObject* obj) const;
    int FreeCount(const std::string& item) const;
    const std::string& Name() const { return _name; }

private:
    friend class World;
    explicit Pool(World& world, std::string name) : _world(world), _name(std::move(name)) {}
    GameObject* Root();
    World& _world;
    std::string _name;
    ObjectRef _root;
    std::map<std::string, std::vector<ObjectRef>, std::less<>> _free;
    std::map<uint32_t, std::string> _spawnedItem;  // object index -> item name
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    static World& Current();
    static World* CurrentOrNull();

    // ---- objects ----
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destruction happens at the end of the frame; the object still answers until then.
    void Destroy(GameObject* obj);
    void Destroy(Behaviour* behaviour);
    void DestroyImmediate(GameObject* obj);
    GameObject* Get(ObjectRef ref) const;
    // "root/child" from the roots of every loaded scene.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    const std::vector<GameObject*>& Roots() const { return _roots; }
    void DontDestroyOnLoad(GameObject* obj);
    size_t ObjectCount() const;

    // Objects built inside a batch get their created and enabled calls only when the batch ends,
    // all before any started: a builder can wire objects together first.
    void BeginBatch();
    void EndBatch();
    struct Batch {
        explicit Batch(World& w) : world(w) { w.BeginBatch(); }
        ~Batch() { world.EndBatch(); }
        World& world;
    };

    // ---- frames and time ----
    void Frame(float realSeconds);
    // Steps frames of 1/60 s of real time (the manual clock of headless runs and tests).
    void Advance(float seconds, float frameRate = 60);
    // Game time run up towards the next fixed step; a recording keeps it so that a playback's
    // fixed steps fall in the same frames.
    double FixedStepRemainder() const { return _fixedAccumulator; }
    void SetFixedStepRemainder(double seconds) { _fixedAccumulator = seconds < 0 ? 0 : seconds; }
    void AdvanceFrames(int frames, float frameRate = 60);

    // ---- scenes ----
    // Takes effect at the start of the next frame, as a scene change in the middle of a frame would
    // pull objects from under the running callbacks.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeSceneName; }
    bool IsSceneLoaded(std::string_view name) const;
    std::vector<std::string> LoadedScenes() const;

    // ---- pools ----
    Pool& GetPool(const std::string& name);

    // ---- systems ----
    SequenceScheduler& Sequences() { return _sequences; }
    TweenManager& Tweens() { return _tweens; }
    Physics2D& Physics() { return _physics; }

    // ---- hooks for engine modules ----
    // Per-frame services (HTTP polling, sound), called with the real frame time.
    void AddFrameService(std::function<void(float realSeconds)> service);
    // Called on every scene change (Single mode), before the old objects go.
    void AddSceneChangeHook(std::function<void()> hook);
    // Called with the name of every scene built (single or additive), once it stands.
    void AddSceneBuiltHook(std::function<void(const std::string&)> hook);
    // Drawing of one frame.
    void SetDrawer(std::function<void()> drawer) { _drawer = std::move(drawer); }
    // User interface hit test, asked before the world's trigger areas.
    void SetUiRaycaster(std::function<GameObject*(Vec2 screen)> raycaster) { _uiRaycaster = std::move(raycaster); }
    // Screen centre of an object (the UI overrides it for its rectangles).
    void SetScreenCenterResolver(std::function<std::optional<Vec2>(GameObject*)> resolver) {
        _screenCenter = std::move(resolver);
    }
    // Drawing order: true when a is drawn in front of b. Default: smaller world z in front.
    void SetDrawOrder(std::function<bool(const GameObject* a, const GameObject* b)> inFront) {
        _inFront = std::move(inFront);
    }
    bool InFront(const GameObject* a, const GameObject* b) const;

    // The game asks to end (the quit dialog); the window loop and the driver stop after the frame.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // ---- test and driver helpers ----
    // Pointer down and up at the object's centre, one frame apart.
    bool Press(GameObject* obj);
    bool Press(std::string_view path);
    std::optional<Vec2> ScreenCenterOf(GameObject* obj) const;
    GameObject* PointerTarget(Vec2 screen) const;
    // What the window loop must do for the world: draw every frame (Busy: something seen
    // moves, a sequence runs, a scene loads, input or a drag is pending), draw at a gentle rate
    // (Looping: only endless loops move where they can be seen), or nothing until an event or
    // NextDue real seconds (Still). Animations of what cannot be seen (inactive, transparent,
    // empty) keep nothing awake.
    enum class Pace { Still, Looping, Busy };
    struct ActivityReport {
        Pace Level = Pace::Still;
        float NextDue = 1e30f;
    };
    ActivityReport Activity() const;
    // Activity() is Busy.
    bool IsBusy() const;
    // The last frame ran tween callbacks, which may have changed the screen by hand.
    bool LastFrameRanCallbacks() const;
    // Something on screen changes outside tweens and sequences (a widget's glide, a caret's
    // blink): the window draws the next frame instead of sleeping. The window takes the request.
    static void KeepAwake();
    static bool KeepAwakeRequested();
    // Something on screen will change by itself in that many real seconds (a caret's next blink):
    // the window sleeps no longer than that. Taken, with KeepAwake, by the window each frame.
    static void WakeIn(float realSeconds);
    // The same in game seconds (as Time::DeltaTime counts them); none while time stands still.
    static void WakeInGameTime(float gameSeconds);
    static float WakeInRequested();  // 1e30 when none was asked for
    static void ClearKeepAwake();

    // Internal to the engine.
    void RefreshBehaviour(Behaviour* b);
    void OnComponentAttached(Behaviour* b);
    void OnHierarchyActiveChanged(GameObject* obj);
    void ProcessInput();

private:
    friend class GameObject;
    friend class Pool;
    struct Slot {
        std::unique_ptr<GameObject> Object;
        uint32_t Generation = 0;
    };
    void ApplyRefresh(Behaviour* b);
    void RunPendingStarts();
    void FixedStep();
    void ProcessDestroys();
    void DestroyTree(GameObject* obj);
    void SayGoodbye(Behaviour* b);
    void DestroyRootsWhere(const std::function<bool(const GameObject*)>& doomed);
    void FreeTree(GameObject* obj);
    void ProcessSceneRequests();
    bool BuildScene(const std::string& name, LoadSceneMode mode);
    void RemoveRoot(GameObject* obj);
    int SceneIdForNewObject() const;

    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<GameObject*> _roots;
    std::vector<Behaviour*> _behaviours;
    std::vector<Behaviour*> _pendingStart;
    std::vector<Behaviour*> _deferredRefresh;
    std::vector<ObjectRef> _pendingDestroy;
    std::vector<Behaviour*> _pendingBehaviourDestroy;
    bool _behavioursDirty = false;
    int _batchDepth = 0;
    uint64_t _nextSerial = 1;

    struct SceneInfo {
        int Id;
        std::string Name;
    };
    std::vector<SceneInfo> _scenes;  // loaded scenes; id 0 is the survivors' scene
    int _nextSceneId = 1;
    int _activeSceneId = 0;
    int _buildingSceneId = -1;
    std::string _activeSceneName;
    std::vector<AsyncOperationPtr> _sceneRequests;

    std::map<std::string, std::unique_ptr<Pool>, std::less<>> _pools;

    SequenceScheduler _sequences;
    TweenManager _tweens;
    Physics2D _physics;
    std::vector<std::function<void(float)>> _frameServices;
    std::vector<std::function<void()>> _sceneChangeHooks;
    std::vector<std::function<void(const std::string&)>> _sceneBuiltHooks;
    std::function<void()> _drawer;
    std::function<GameObject*(Vec2)> _uiRaycaster;
    std::function<std::optional<Vec2>(GameObject*)> _screenCenter;
    std::function<bool(const GameObject*, const GameObject*)> _inFront;
    double _fixedAccumulator = 0;
    bool _quitRequested = false;
};

}  // namespace lh
