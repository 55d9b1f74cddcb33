#pragma once
// Timed sequences as C++20 coroutines.
//
//   Task Blink(GameObject* o) {
//       co_await WaitSeconds(0.5f);
//       o->SetActive(false);
//       co_await NextFrame();
//   }
//   behaviour->StartSequence(Blink(obj));
//
// A sequence belongs to a behaviour and stops when that behaviour is disabled or destroyed, or
// when stopped by its handle. A sequence may co_await another Task (it runs inline as a child).
// Pass values to coroutines as parameters, never through lambda captures or const& temporaries:
// the coroutine frame outlives both.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace lh {

class Behaviour;

class Task {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        FinalAwaiter() noexcept {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(HandleType h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> Continuation;
        bool ParentWaiting = false;
        Task get_return_object() { return Task(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Task() = default;
    explicit Task(HandleType h) : _h(h) {}
    Task(Task&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Valid() const { return static_cast<bool>(_h); }
    HandleType Release() {
        auto h = _h;
        _h = nullptr;
        return h;
    }

    // Awaiting a task runs it as a child of the awaiting sequence.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    bool await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}

private:
    HandleType _h;
};

struct SequenceHandle {
    uint64_t Id = 0;
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
};

// Awaiters. Each has a user-declared constructor: g++ 12 mishandles aggregate awaiters.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
    float Seconds;
};

// Real seconds: ignores the time scale (goes on while the game is paused at scale 0).
struct WaitRealSeconds {
    explicit WaitRealSeconds(float seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
    float Seconds;
};

struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    NextFixedStep() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    EndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame, after the frame callbacks; resumes on the first frame it holds.
// g++ 12 destroys a lambda written inside the co_await expression twice: a capture that owns
// something (a shared pointer) is then released once too often. Make the awaiter a named local,
// or build it in a function as Http::Reply does, when the condition captures such a thing.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : Condition(std::move(condition)) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
    std::function<bool()> Condition;
};

// The scheduler the world runs; game code uses the awaiters and Behaviour::StartSequence.
class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceHandle Start(Task task, Behaviour* owner);
    void Stop(uint64_t id);
    void StopOwnedBy(const Behaviour* owner);
    void StopAll();
    bool IsRunning(uint64_t id) const;
    size_t RunningCount() const;
    // Phases of the frame (see world.h).
    void BeginFixedStep(long fixedStepCount);
    void ResumeFixedStep(long fixedStepCount);
    void ResumeFrame(long frameCount, double gameTime, double realTime);
    void ResumeEndOfFrame();
    static SequenceScheduler* Current();

private:
    struct Impl;
    Impl* _impl;
};

}  // namespace lh
