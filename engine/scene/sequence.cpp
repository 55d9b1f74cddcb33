/*
 * Runs coroutines in slices, resuming each when the wait it is suspended on is over. Start takes
 * the frame over into a Record and runs it to its first wait; the awaiter then stores in that
 * record which handle to resume and when. The Resume methods, one per phase of the frame, pick the
 * records that are due. The link between awaiter and record is g_running, which is set only while
 * a sequence executes. Stopped and finished records are marked dead first and leave the list
 * later, in Compact.
 */
#include "engine/scene/sequence.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace lh {

namespace {
enum class WaitKind { None, Frame, Fixed, Seconds, RealSeconds, EndOfFrame, Condition };

struct Record {
    uint64_t Id = 0;
    // Only compared, not dereferenced.
    const Behaviour* Owner = nullptr;
    Task::HandleType Root;
    // The innermost suspended frame, which may belong to a child task; Root is the outermost one
    // and the one that is destroyed.
    std::coroutine_handle<> ResumeAt;
    WaitKind Kind = WaitKind::None;
    double Until = 0;
    long RegisteredFrame = 0;
    long RegisteredFixed = 0;
    std::function<bool()> Condition;
    bool Dead = false;
    bool Running = false;
};

SequenceScheduler* g_current = nullptr;
// Set by Run, and put back afterwards so that a sequence may start another one.
Record* g_running = nullptr;
long g_fixedCount = 0;

void Register(std::coroutine_handle<> h, WaitKind kind, double until = 0) {
    Record* r = g_running;
    if (!r) {
        // Awaited outside any sequence: nothing will resume it, so say so loudly.
        Debug::LogError("A wait was awaited outside a running sequence");
        return;
    }
    r->ResumeAt = h;
    r->Kind = kind;
    r->Until = until;
    r->RegisteredFrame = Time::FrameCount();
    r->RegisteredFixed = g_fixedCount;
}
}  // namespace

struct SequenceScheduler::Impl {
    std::vector<std::unique_ptr<Record>> Records;
    uint64_t NextId = 1;
    bool NeedsCompact = false;

    Record* Find(uint64_t id) const {
        for (auto& r : Records)
            if (r->Id == id && !r->Dead) return r.get();
        return nullptr;
    }

    void Destroy(Record& r) {
        // Root is emptied before the frame goes, because destructors in the frame may call back
        // into the scheduler and must not destroy it twice. Callers have set Dead already.
        if (r.Root) {
            auto h = r.Root;
            r.Root = nullptr;
            h.destroy();
        }
        NeedsCompact = true;
    }

    void Run(Record& r) {
        Record* prev = g_running;
        g_running = &r;
        r.Running = true;
        // Cleared before resuming: the code may register its next wait during resume, and clearing
        // afterwards would wipe it out.
        r.Kind = WaitKind::None;
        auto h = r.ResumeAt;
        r.ResumeAt = nullptr;
        h.resume();
        r.Running = false;
        g_running = prev;
        // A stop during the run only set Dead, as a coroutine cannot be destroyed while it
        // executes. It has suspended now, so the frame can go.
        if (r.Dead || (r.Root && r.Root.done())) {
            r.Dead = true;
            Destroy(r);
        }
    }

    void Compact() {
        if (!NeedsCompact) return;
        // A record still running stays, since Run holds a reference to it.
        std::erase_if(Records, [](const std::unique_ptr<Record>& r) { return r->Dead && !r->Root && !r->Running; });
        NeedsCompact = false;
    }

    template <class Pred>
    void ResumeWhere(Pred pred) {
        // Index loop: sequences started while resuming append to the list.
        for (size_t i = 0; i < Records.size(); ++i) {
            Record& r = *Records[i];
            if (r.Dead || r.Running || !r.ResumeAt || !pred(r)) continue;
            Run(r);
        }
        Compact();
    }
};

void Task::FinalAwaiter::await_suspend(HandleType h) noexcept {
    auto& p = h.promise();
    // True only if the child outlasted the parent's co_await; otherwise Task::await_suspend lets
    // the parent go on itself.
    if (p.Continuation && p.ParentWaiting) {
        auto parent = p.Continuation;
        parent.resume();
    }
}

void Task::promise_type::unhandled_exception() noexcept {
    // Rethrown only to learn its type. The exception stops here: the task ends as if it had
    // returned, and a waiting parent continues.
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError("A timed sequence failed", e);
    } catch (...) {
        Debug::LogError("A timed sequence failed with an unknown exception");
    }
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Task::~Task() {
    if (_h) _h.destroy();
}

bool Task::await_suspend(std::coroutine_handle<> parent) {
    _h.promise().Continuation = parent;
    // Runs the child up to its first wait. If it is already done, returning false continues the
    // parent at once, without going back to the scheduler.
    _h.resume();
    if (_h.done()) return false;
    // Set only after the first run, so that a child finishing within it does not resume the parent
    // a second time.
    _h.promise().ParentWaiting = true;
    return true;
}

bool SequenceHandle::IsRunning() const {
    auto* s = SequenceScheduler::Current();
    return Id != 0 && s && s->IsRunning(Id);
}

void SequenceHandle::Stop() const {
    if (auto* s = SequenceScheduler::Current(); s && Id) s->Stop(Id);
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    Register(h, WaitKind::Seconds, Time::GameTime() + Seconds);
}
void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const {
    Register(h, WaitKind::RealSeconds, Time::RealtimeSinceStartup() + Seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const { Register(h, WaitKind::Frame); }
void NextFixedStep::await_suspend(std::coroutine_handle<> h) const { Register(h, WaitKind::Fixed); }
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const { Register(h, WaitKind::EndOfFrame); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    Register(h, WaitKind::Condition);
    if (g_running) g_running->Condition = std::move(Condition);
}

SequenceScheduler::SequenceScheduler() : _impl(new Impl) {
    if (!g_current) g_current = this;
}

SequenceScheduler::~SequenceScheduler() {
    StopAll();
    if (g_current == this) g_current = nullptr;
    delete _impl;
}

SequenceScheduler* SequenceScheduler::Current() { return g_current; }

SequenceHandle SequenceScheduler::Start(Task task, Behaviour* owner) {
    if (!task.Valid()) return {};
    auto rec = std::make_unique<Record>();
    rec->Id = _impl->NextId++;
    rec->Owner = owner;
    // Ownership passes to the record; otherwise the Task parameter would destroy the frame on
    // return.
    rec->Root = task.Release();
    rec->ResumeAt = rec->Root;
    Record& r = *rec;
    _impl->Records.push_back(std::move(rec));
    SequenceHandle handle{r.Id};
    // Runs at once, so a sequence without waits is over before the caller gets its handle.
    _impl->Run(r);
    return handle;
}

void SequenceScheduler::Stop(uint64_t id) {
    Record* r = _impl->Find(id);
    if (!r) return;
    r->Dead = true;
    if (!r->Running) _impl->Destroy(*r);
}

void SequenceScheduler::StopOwnedBy(const Behaviour* owner) {
    // Sequences started without an owner hold null, and a null argument would stop them all.
    if (!owner) return;
    for (size_t i = 0; i < _impl->Records.size(); ++i) {
        Record& r = *_impl->Records[i];
        if (r.Owner == owner && !r.Dead) {
            r.Dead = true;
            if (!r.Running) _impl->Destroy(r);
        }
    }
}

void SequenceScheduler::StopAll() {
    for (size_t i = 0; i < _impl->Records.size(); ++i) {
        Record& r = *_impl->Records[i];
        r.Dead = true;
        if (!r.Running) _impl->Destroy(r);
    }
    _impl->Compact();
}

bool SequenceScheduler::IsRunning(uint64_t id) const { return _impl->Find(id) != nullptr; }

size_t SequenceScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& r : _impl->Records) n += !r->Dead;
    return n;
}

// Must come before the step's callbacks, so that waits registered in them carry this step's
// number.
void SequenceScheduler::BeginFixedStep(long fixedStepCount) { g_fixedCount = fixedStepCount; }

void SequenceScheduler::ResumeFixedStep(long fixedStepCount) {
    // A wait registered in step 7 is skipped by ResumeFixedStep(7) and resumed by
    // ResumeFixedStep(8).
    _impl->ResumeWhere([&](Record& r) { return r.Kind == WaitKind::Fixed && r.RegisteredFixed < fixedStepCount; });
}

void SequenceScheduler::ResumeFrame(long frameCount, double gameTime, double realTime) {
    _impl->ResumeWhere([&](Record& r) {
        // A wait lasts at least until the next frame, even WaitSeconds(0) or a condition that
        // already holds.
        if (r.RegisteredFrame >= frameCount) return false;
        switch (r.Kind) {
            case WaitKind::Frame: return true;
            case WaitKind::Seconds: return gameTime >= r.Until;
            case WaitKind::RealSeconds: return realTime >= r.Until;
            // An empty condition counts as fulfilled.
            case WaitKind::Condition: return !r.Condition || r.Condition();
            default: return false;
        }
    });
}

void SequenceScheduler::ResumeEndOfFrame() {
    _impl->ResumeWhere([](Record& r) { return r.Kind == WaitKind::EndOfFrame; });
}

}  // namespace lh
