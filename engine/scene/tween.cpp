/*
 * Runs tweens: timed changes of object properties, shakes, punches, moves along a curve and
 * delayed calls. The factories fill a slot in the current manager and hand back a small id,
 * through which the Tweener setters find the slot again. Update adds the frame time, starts a
 * tween once its delay has passed, applies the state for the time played and finishes it when its
 * loops are used up. Start values are read at that late start, so options that shape the start
 * must be set before it. Ending a tween only marks it killed; the sweep at the end of Update frees
 * the slot. Running and LoopingTargets tell what is in motion and when something is next due.
 */
#include "engine/scene/tween.h"

#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/physics.h"
#include "engine/base/random.h"
#include "engine/scene/motion.h"
#include "engine/scene/time.h"

namespace lh {
namespace {

// Whether the object or something on it has a trigger area.
bool Touches(GameObject* o) {
    if (o->GetComponent<BoxCollider2D>()) return true;
    // Children are carried along when the object moves, so their areas count as well.
    for (GameObject* child : o->Children())
        if (Touches(child)) return true;
    return false;
}

// Value goes from Start to End, Shake and Punch run through a list of offsets, Path follows a
// curve. Delayed changes nothing: it waits out its duration and then runs its action.
enum class Kind { Value, Shake, Punch, Path, Delayed };

// One reusable slot. Alive means the slot is taken; Killed means the tween is over but still
// listed in Active until the next sweep.
struct TweenData {
    // Raised by one on each reuse and stored in the upper half of the id, so a handle to an
    // earlier tween no longer matches. The first use gets 1.
    uint32_t Generation = 0;
    bool Alive = false;
    bool Killed = false;
    // Set once the delay is over and the start values have been read; until then Start, End and
    // the segments hold nothing useful.
    bool Started = false;
    Kind K = Kind::Value;
    ObjectRef Target;
    // Tells a tween that never had an object from one whose object has been destroyed; only the
    // latter is dropped by TargetGone.
    bool HasTarget = false;
    TweenProperty Prop = TweenProperty::None;
    // Bit i allows component i to be written: 1 is x, 2 is y, 4 is z, 0xF is everything.
    unsigned AxisMask = 0xF;
    // Given is what the caller passed; End is worked out from it in StartTween, since relative
    // moves and rotations depend on Start.
    float Start[4]{}, End[4]{}, Given[4]{};
    // Elapsed includes the delay, so the time played is Elapsed - Delay.
    float Duration = 0, Delay = 0, Elapsed = 0;
    Ease EaseKind = DefaultEase;
    // Negative repeats without end. SetLoops turns 0 into 1.
    int Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool Relative = false, Unscaled = false, LocalPath = false;
    RotateMode Rotation = RotateMode::Fast;
    // Shake and punch.
    Vec3 Strength;
    // Swings per second: the segment count is this times the duration, with at least 2.
    int Vibrato = 10;
    // Randomness is the largest deviation in degrees, to either side, from a straight reversal of
    // the shake. Elasticity is the share of the strength a punch keeps on its backward swings.
    float Randomness = 90, Elasticity = 1;
    bool FadeOut = true;
    // Ends are rising fractions of the duration, the last exactly 1; each target is an offset from
    // Start, reached at the end with the same index.
    std::vector<float> SegmentEnds;
    std::vector<Vec3> SegmentTargets;
    // Path.
    std::vector<Vec3> Points;
    // Length of the curve from its start up to each of the evenly spaced samples, beginning with
    // 0.
    std::vector<float> ArcLengths;
    std::function<float()> Getter;
    std::function<void(float)> Setter;
    std::function<void()> CompleteAction;
};

// The first manager constructed becomes the current one and stays so until it is destroyed; later
// ones do not replace it.
TweenManager* g_manager = nullptr;

// Reads the property's present value into out. Returns false when the object is gone or none of
// its components knows the property, which makes StartTween kill the tween. A Float fills out[0]
// alone.
bool GetValue(TweenData& t, float* out) {
    if (t.Prop == TweenProperty::Float) {
        out[0] = t.Getter ? t.Getter() : 0.0f;
        return true;
    }
    GameObject* o = t.Target.Get();
    if (!o) return false;
    Vec3 v;
    switch (t.Prop) {
        case TweenProperty::Position: v = o->Position(); break;
        case TweenProperty::LocalPosition: v = o->LocalPosition(); break;
        case TweenProperty::Rotation: v = o->EulerAngles(); break;
        case TweenProperty::LocalRotation: v = o->LocalEulerAngles(); break;
        case TweenProperty::Scale: v = o->LocalScale(); break;
        default:
            // For properties the object does not hold itself, the first component that accepts the
            // property answers.
            for (auto& c : o->Components())
                if (c->GetTweenValue(t.Prop, out)) return true;
            return false;
    }
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 0;
    return true;
}

void SetValue(TweenData& t, const float* in) {
    if (t.Prop == TweenProperty::Float) {
        if (t.Setter) t.Setter(in[0]);
        return;
    }
    GameObject* o = t.Target.Get();
    if (!o) return;
    float cur[4]{};
    // Components outside the mask are read afresh on each write, so a tween of x and another of y
    // can run on the same object without undoing each other.
    if (t.AxisMask != 0xF) GetValue(t, cur);
    float v[4];
    // With mask 2, y comes from the tween while x and z keep their current values.
    for (int i = 0; i < 4; ++i) v[i] = (t.AxisMask >> i & 1u) ? in[i] : cur[i];
    Vec3 v3{v[0], v[1], v[2]};
    switch (t.Prop) {
        case TweenProperty::Position: o->SetPosition(v3); break;
        case TweenProperty::LocalPosition: o->SetLocalPosition(v3); break;
        case TweenProperty::Rotation: o->SetEulerAngles(v3); break;
        case TweenProperty::LocalRotation: o->SetLocalEulerAngles(v3); break;
        case TweenProperty::Scale: o->SetLocalScale(v3); break;
        default:
            for (auto& c : o->Components())
                if (c->SetTweenValue(t.Prop, v)) return;
    }
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Points[0] and Points.back() are the control points; the path runs Points[1]..Points[n-2].
Vec3 PathPoint(const std::vector<Vec3>& pts, float u) {
    // Each segment needs four neighbouring points. Five points make 2 segments: u = 0.75 gives s =
    // 1.5, so segment 1 at its middle.
    int segments = static_cast<int>(pts.size()) - 3;
    if (segments <= 0) return pts.size() > 1 ? pts[1] : Vec3{};
    float s = std::clamp(u, 0.0f, 1.0f) * segments;
    // At u = 1, s equals the segment count; without the limit, pts[i + 3] would lie past the end.
    // The last segment is then evaluated at 1.
    int i = std::min(static_cast<int>(s), segments - 1);
    return CatmullRom(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], s - i);
}

constexpr int SamplesPerSegment = 10;

// Turns the caller's waypoints into Points with a control point at each end, then measures the
// curve. Called at the start of the tween, since the path begins where the object is at that
// moment.
void BuildPath(TweenData& t, Vec3 current) {
    std::vector<Vec3> way = std::move(t.Points);
    t.Points.clear();
    // The object's own position becomes the first waypoint unless the list already begins there.
    if (way.empty() || !(way.front() == current)) way.insert(way.begin(), current);
    // An empty list, or one point equal to the current position, becomes a path of zero length, so
    // at least one segment exists.
    if (way.size() == 1) way.push_back(current);
    Vec3 lead = way.size() > 1 ? way[1] : way[0];
    // Continues the last step by its own length: waypoints 0 and 1 on an axis give 2. The lead
    // point is the second waypoint, which makes the tangent at the start zero.
    Vec3 trail = way.back() + (way.back() - way[way.size() - 2]);
    t.Points.reserve(way.size() + 2);
    t.Points.push_back(lead);
    t.Points.insert(t.Points.end(), way.begin(), way.end());
    t.Points.push_back(trail);
    int segments = static_cast<int>(way.size()) - 1;
    // Three waypoints give 2 segments and 20 samples, so the table gets 21 entries.
    int samples = segments * SamplesPerSegment;
    t.ArcLengths.assign(1, 0.0f);
    Vec3 prev = PathPoint(t.Points, 0);
    for (int i = 1; i <= samples; ++i) {
        Vec3 p = PathPoint(t.Points, static_cast<float>(i) / samples);
        t.ArcLengths.push_back(t.ArcLengths.back() + Vec3::Distance(prev, p));
        prev = p;
    }
}

// Distance fraction -> curve parameter through the arc-length table.
float PathParameter(const TweenData& t, float fraction) {
    const auto& arc = t.ArcLengths;
    // A path without length has no distance to divide by.
    if (arc.size() < 2 || arc.back() <= 0) return fraction;
    float target = std::clamp(fraction, 0.0f, 1.0f) * arc.back();
    auto it = std::lower_bound(arc.begin(), arc.end(), target);
    // The lookup gives index 0 for a target of 0; at least 1 is needed because the entry before it
    // is read.
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - arc.begin()));
    if (i >= arc.size()) i = arc.size() - 1;
    float a = arc[i - 1], b = arc[i];
    // With lengths 0, 1, 4 and a fraction of 0.5 the target is 2: it lies a third of the way from
    // entry 1 to entry 2, so the result is (1 + 1/3) / 2, about 0.67.
    float local = b > a ? (target - a) / (b - a) : 0;
    return (static_cast<float>(i - 1) + local) / static_cast<float>(arc.size() - 1);
}

// Lays out the swings once, at the start. SegmentOffset then only looks them up, so the random
// choices stay the same for every loop.
void BuildSegments(TweenData& t) {
    int n = std::max(2, static_cast<int>(t.Vibrato * t.Duration));
    t.SegmentEnds.clear();
    t.SegmentTargets.clear();
    bool growing = t.K == Kind::Punch || t.FadeOut;
    // Fading swings get longer as they get weaker: segment i takes (i + 1) / total. With n = 4 the
    // total is 10 and the segments last 0.1, 0.2, 0.3 and 0.4 of the duration.
    float total = growing ? n * (n + 1) / 2.0f : static_cast<float>(n);
    float acc = 0;
    float angle = LooksRandom::Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        acc += growing ? (i + 1) / total : 1.0f / total;
        // The last end is set to 1 outright, because the rounded sum may miss it slightly.
        t.SegmentEnds.push_back(i == n - 1 ? 1.0f : acc);
        // The last segment leads back to no offset, so the object ends at its start value.
        if (i == n - 1) {
            t.SegmentTargets.push_back({});
            continue;
        }
        if (t.K == Kind::Shake) {
            float mag = t.FadeOut ? 1.0f - static_cast<float>(i) / n : 1.0f;
            // Turns around and then strays by up to Randomness degrees. The first swing keeps the
            // random starting angle.
            if (i > 0) angle = angle - 180.0f + LooksRandom::Range(-t.Randomness, t.Randomness);
            float c = std::cos(angle * Deg2Rad), s = std::sin(angle * Deg2Rad);
            // A rotation shakes about z only and ignores the strength's x and y; other properties
            // shake in x and y and leave z alone.
            if (t.Prop == TweenProperty::Rotation || t.Prop == TweenProperty::LocalRotation)
                t.SegmentTargets.push_back({0, 0, t.Strength.z * c * mag});
            else
                t.SegmentTargets.push_back({t.Strength.x * c * mag, t.Strength.y * s * mag, 0});
        } else {
            float mag = 1.0f - static_cast<float>(i) / n;
            // Odd segments swing to the opposite side. Strength 10, n = 4 and elasticity 0.5 give
            // 10, -3.75, 5 and finally 0.
            float side = i == 0 ? 1.0f : (i % 2 == 1 ? -t.Elasticity : 1.0f);
            t.SegmentTargets.push_back(t.Strength * (mag * side));
        }
    }
}

// Finds the segment holding the fraction and blends from the previous target to this one; the
// first segment starts from no offset.
Vec3 SegmentOffset(const TweenData& t, float fraction) {
    float segStart = 0;
    Vec3 prev;
    for (size_t i = 0; i < t.SegmentEnds.size(); ++i) {
        float end = t.SegmentEnds[i];
        // The second test lets the last segment take whatever is left, including a fraction above
        // 1.
        if (fraction <= end || i + 1 == t.SegmentEnds.size()) {
            float len = end - segStart;
            float x = len > 0 ? Clamp01((fraction - segStart) / len) : 1.0f;
            // Each swing of a punch slows down towards its peak; shakes move evenly between
            // targets.
            if (t.K == Kind::Punch) x = Evaluate(Ease::OutQuad, x);
            return Vec3::Lerp(prev, t.SegmentTargets[i], x);
        }
        segStart = end;
        prev = t.SegmentTargets[i];
    }
    return {};
}

}  // namespace

// Whether a drawn component below (and including) o shows anything: 1 shown, 0 all hidden,
// -1 nothing drawn there at all.
int SubtreeShows(const GameObject* o, TweenProperty driven) {
    int result = -1;
    for (const auto& c : o->Components()) {
        if (!c->Enabled()) continue;
        // Ends the search at once: whatever sits on this object or below it stays hidden.
        // Components before this one have already had their say.
        if (c->HidesSubtree(driven)) return 0;
        Behaviour::Looks looks = c->Appearance(driven);
        if (looks == Behaviour::Looks::Shown) return 1;
        if (looks == Behaviour::Looks::Hidden) result = 0;
    }
    for (const GameObject* child : o->Children()) {
        if (!child->ActiveSelf()) continue;
        // The tween drives a property of the top object only, so children are asked without one.
        int r = SubtreeShows(child, TweenProperty::None);
        if (r == 1) return 1;
        if (r == 0) result = 0;
    }
    return result;
}

// Whether anything a started tween changes can be seen now. Only what is sure to be invisible
// says no: callbacks and setters may do anything, and objects that draw nothing themselves may
// stand for something that does.
bool Seen(const TweenData& t) {
    if (t.K == Kind::Delayed || t.Prop == TweenProperty::Float || !t.HasTarget) return true;
    GameObject* o = t.Target.Get();
    // Nothing can be seen of an object that is gone or switched off, itself or through a parent.
    if (!o || !o->ActiveInHierarchy()) return false;
    bool alpha = t.Prop == TweenProperty::Alpha || t.Prop == TweenProperty::Color;
    // Incremental loops go beyond End with each repeat, so two transparent ends prove nothing for
    // them.
    if (alpha && t.K == Kind::Value && t.Loop != LoopType::Incremental) {
        // Fade keeps its alpha in component 0, Color in component 3.
        int a = t.Prop == TweenProperty::Alpha ? 0 : 3;
        if (t.Start[a] <= 0 && t.End[a] <= 0) return false;  // transparent all the way
    }
    // SubtreeShows looks downwards only; a parent further up can hide the object too.
    for (const GameObject* p = o->Parent(); p; p = p->Parent())
        for (const auto& c : p->Components())
            if (c->Enabled() && c->HidesSubtree(TweenProperty::None)) return false;
    // Only 0 means hidden. The -1 of a subtree that draws nothing counts as seen.
    return SubtreeShows(o, t.Prop) != 0;
}

struct TweenManager::Impl {
    // Reset at the start of each Update, so it also counts actions run by Complete or Kill between
    // two updates.
    int CallbacksRun = 0;
    // Slot numbers stay valid for a tween's whole life, but references do not: Create may grow the
    // vector and move the contents.
    std::vector<TweenData> Slots;
    std::vector<uint32_t> Free;
    // Slot numbers in order of creation. Killed tweens stay listed until the sweep in Update, so
    // every loop over it must skip them.
    std::vector<uint32_t> Active;
    bool Updating = false;

    // Low 32 bits are the slot, high 32 bits the generation: 0x0000000300000005 is slot 5 in its
    // third use. Returns null for a tween that has ended or whose slot was reused. Do not keep the
    // pointer across a Create.
    TweenData* Find(uint64_t id) {
        uint32_t slot = static_cast<uint32_t>(id & 0xffffffffu);
        uint32_t gen = static_cast<uint32_t>(id >> 32);
        if (slot >= Slots.size()) return nullptr;
        TweenData& t = Slots[slot];
        return (t.Alive && !t.Killed && t.Generation == gen) ? &t : nullptr;
    }

    std::pair<uint64_t, TweenData*> Create() {
        uint32_t slot;
        if (!Free.empty()) {
            slot = Free.back();
            Free.pop_back();
        } else {
            slot = static_cast<uint32_t>(Slots.size());
            Slots.emplace_back();
        }
        // Taken after emplace_back, which may have moved the slots.
        TweenData& t = Slots[slot];
        uint32_t gen = t.Generation + 1;
        // Keep the vectors' capacity: reused slots must not allocate.
        auto ends = std::move(t.SegmentEnds);
        auto targets = std::move(t.SegmentTargets);
        auto points = std::move(t.Points);
        auto arcs = std::move(t.ArcLengths);
        ends.clear();
        targets.clear();
        points.clear();
        arcs.clear();
        t = TweenData{};
        t.SegmentEnds = std::move(ends);
        t.SegmentTargets = std::move(targets);
        t.Points = std::move(points);
        t.ArcLengths = std::move(arcs);
        t.Generation = gen;
        t.Alive = true;
        Active.push_back(slot);
        return {(uint64_t(gen) << 32) | slot, &t};
    }

    // Drops the functions now, so what they captured is not held until the slot is reused.
    // Generation stays, since Create counts on from it. The caller must take the slot out of
    // Active.
    void Release(uint32_t slot) {
        TweenData& t = Slots[slot];
        t.Alive = false;
        t.Getter = nullptr;
        t.Setter = nullptr;
        t.CompleteAction = nullptr;
        Free.push_back(slot);
    }

    // Fixes everything that depends on the moment of starting: duration, start and end values,
    // curve or swings. Sets Killed when there is nothing to drive.
    void StartTween(TweenData& t) {
        t.Started = true;
        // Calm motion: shorter moves, but only of what only looks: a move that touches something
        // on its way (a trigger area) or ends in a call is part of what happens.
        bool move = t.Prop == TweenProperty::Position || t.Prop == TweenProperty::LocalPosition;
        if (move && (t.K == Kind::Value || t.K == Kind::Path) && Motion::Reduced() && !t.CompleteAction)
            if (GameObject* o = t.Target.Get(); o && !Touches(o)) t.Duration *= MotionSettings::ReducedMoveShare;
        if (t.K == Kind::Delayed) return;
        if (t.K == Kind::Path) {
            GameObject* o = t.Target.Get();
            // Paths take their start from here and not from GetValue; if the object is gone, Apply
            // ends the tween.
            if (o) BuildPath(t, t.LocalPath ? o->LocalPosition() : o->Position());
            return;
        }
        // Read after the delay, so the tween continues from wherever the object has got to by
        // then.
        if (!GetValue(t, t.Start)) {
            t.Killed = true;
            return;
        }
        if (t.K == Kind::Shake || t.K == Kind::Punch) {
            BuildSegments(t);
            return;
        }
        // A Fast turn adds the angle difference to Start instead of taking Given, so End may lie
        // outside the usual range. With calm motion a full-spin turn from 0 to 810 ends at 90.
        bool rotation = t.Prop == TweenProperty::Rotation || t.Prop == TweenProperty::LocalRotation;
        for (int i = 0; i < 4; ++i) {
            if (t.Relative)
                t.End[i] = t.Start[i] + t.Given[i];
            else if (rotation && t.Rotation == RotateMode::Fast && i < 3)
                t.End[i] = t.Start[i] + DeltaAngle(t.Start[i], t.Given[i]);
            else
                t.End[i] = t.Given[i];
        }
        // Calm motion: a turn of more than a full circle keeps only where it ends, not the spin.
        if (rotation && t.Rotation == RotateMode::FastBeyond360 && Motion::Reduced())
            for (int i = 0; i < 3; ++i) t.End[i] = t.Start[i] + std::fmod(t.End[i] - t.Start[i], 360.0f);
    }

    // Applies the state at time `played` (seconds after the delay). Returns true when finished.
    bool Apply(TweenData& t, float played) {
        bool finished = false;
        float x;
        int cycle;
        // Jumps straight to the end of the last cycle, even for endless loops, and avoids dividing
        // by zero.
        if (t.Duration <= 0) {
            cycle = t.Loops > 0 ? t.Loops - 1 : 0;
            x = 1;
            finished = true;
        } else {
            // With a duration of 2 and 3 loops, 5 seconds played is cycle 2 at x = 0.5. At 6
            // seconds the cycle would be 3, so it is set back to 2 with x = 1 and the tween is
            // finished.
            cycle = static_cast<int>(played / t.Duration);
            x = (played - cycle * t.Duration) / t.Duration;
            if (t.Loops >= 0 && cycle >= std::max(1, t.Loops)) {
                cycle = std::max(1, t.Loops) - 1;
                x = 1;
                finished = true;
            }
        }
        if (t.K == Kind::Delayed) return finished;
        // Odd cycles of a Yoyo run back from the end.
        bool backward = t.Loop == LoopType::Yoyo && (cycle % 2 == 1);
        float e;
        if (t.K == Kind::Shake || t.K == Kind::Punch) {
            // Shakes and punches use plain time; their shape lies in the segments.
            e = backward ? 1 - x : x;
        } else {
            // On the way back the ease itself is run in reverse, so the motion mirrors the way
            // there.
            e = backward ? Evaluate(t.EaseKind, 1 - x) : Evaluate(t.EaseKind, x);
        }
        if (t.K == Kind::Path) {
            GameObject* o = t.Target.Get();
            if (!o) return true;
            Vec3 p = PathPoint(t.Points, PathParameter(t, e));
            t.LocalPath ? o->SetLocalPosition(p) : o->SetPosition(p);
            return finished;
        }
        float v[4];
        if (t.K == Kind::Shake || t.K == Kind::Punch) {
            Vec3 off = SegmentOffset(t, e);
            float o4[4] = {off.x, off.y, off.z, 0};
            // Offsets are added to the stored Start and not to the current value, so they do not
            // pile up from frame to frame.
            for (int i = 0; i < 4; ++i) v[i] = t.Start[i] + o4[i];
        } else {
            // Each repeat begins where the last one ended: from 0 to 10, cycle 2 at e = 0.5 gives
            // 0 + 20 + 5 = 25.
            float inc = t.Loop == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
            for (int i = 0; i < 4; ++i) {
                float span = t.End[i] - t.Start[i];
                v[i] = t.Start[i] + span * inc + span * e;
            }
        }
        // Only whole characters can be shown, so 2.6 becomes 3.
        if (t.Prop == TweenProperty::VisibleCharacters) v[0] = std::round(v[0]);
        SetValue(t, v);
        return finished;
    }

    bool TargetGone(const TweenData& t) const { return t.HasTarget && !t.Target.Valid(); }

    // Killed is set before the action runs, so the action already sees this tween as inactive. The
    // action is moved to a local first, because it may create tweens and thereby move the slots; t
    // must not be touched after the call.
    void Finish(uint32_t slot, bool runComplete) {
        TweenData& t = Slots[slot];
        t.Killed = true;
        if (runComplete && t.CompleteAction) {
            ++CallbacksRun;
            auto action = std::move(t.CompleteAction);
            t.CompleteAction = nullptr;
            action();
        }
    }

    // Brings a tween to its end at once and runs its action, even during the delay. When the
    // object is gone or the start fails, it ends without the action.
    void CompleteNow(uint32_t slot) {
        TweenData& t = Slots[slot];
        if (TargetGone(t)) {
            t.Killed = true;
            return;
        }
        if (!t.Started) StartTween(t);
        if (t.Killed) return;
        // Must come after StartTween, which may have shortened Duration.
        float total = t.Loops < 0 ? t.Duration : t.Duration * std::max(1, t.Loops);
        Apply(t, total);
        Finish(slot, true);
    }
};

TweenManager::TweenManager() : _impl(new Impl) {
    // Room for 512 tweens up front, so the lists need not grow in ordinary use.
    _impl->Slots.reserve(512);
    _impl->Active.reserve(512);
    _impl->Free.reserve(512);
    if (!g_manager) g_manager = this;
}

TweenManager::~TweenManager() {
    if (g_manager == this) g_manager = nullptr;
    delete _impl;
}

TweenManager* TweenManager::Current() { return g_manager; }

// Drops everything where it stands: no end values are applied and no completion actions run.
void TweenManager::Clear() {
    for (uint32_t s : _impl->Active) _impl->Release(s);
    _impl->Active.clear();
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    auto& im = *_impl;
    im.CallbacksRun = 0;
    im.Updating = true;
    // Fixed before the loop: tweens created by callbacks during this update are appended behind it
    // and get their first time step in the next one.
    size_t count = im.Active.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t slot = im.Active[i];
        TweenData& t = im.Slots[slot];
        // An action earlier in this loop may have killed it.
        if (t.Killed) continue;
        if (im.TargetGone(t)) {
            t.Killed = true;
            continue;
        }
        t.Elapsed += t.Unscaled ? unscaledDelta : scaledDelta;
        // Time beyond the delay is not lost: with a delay of 0.5 and 0.52 elapsed, the first state
        // applied is that of 0.02 seconds.
        if (t.Elapsed < t.Delay) continue;
        if (!t.Started) {
            im.StartTween(t);
            if (t.Killed) continue;
        }
        // Slots may move if a completion callback creates tweens: re-fetch by index after calls.
        if (im.Apply(im.Slots[slot], im.Slots[slot].Elapsed - im.Slots[slot].Delay)) im.Finish(slot, true);
    }
    im.Updating = false;
    // Closes the gaps in place and keeps the order: 3, 5, 8 with 5 killed becomes 3, 8, and slot 5
    // goes to Free. Slots are freed here and not earlier, so the loop above cannot meet a reused
    // one.
    size_t w = 0;
    for (size_t i = 0; i < im.Active.size(); ++i) {
        uint32_t slot = im.Active[i];
        if (im.Slots[slot].Killed)
            im.Release(slot);
        else
            im.Active[w++] = slot;
    }
    im.Active.resize(w);
}

int TweenManager::CallbacksRun() const { return _impl->CallbacksRun; }

// The way from handles and factories to the slots; null while there is no manager.
struct TweenAccess {
    static TweenManager::Impl* Im() { return g_manager ? g_manager->_impl : nullptr; }
};

// ---- Tweener ----

namespace {
TweenData* FindData(uint64_t id) {
    auto* im = TweenAccess::Im();
    return im ? im->Find(id) : nullptr;
}

// Common to all factories. Without a manager it logs an error and returns an empty handle, on
// which the setters do nothing. A null target leaves HasTarget unset.
Tweener Make(GameObject* target, TweenProperty prop, Kind kind, const float* given, float duration,
             unsigned mask = 0xF) {
    auto* im = TweenAccess::Im();
    if (!im) {
        Debug::LogError("Tween created with no running world");
        return {};
    }
    auto [id, t] = im->Create();
    t->K = kind;
    t->Prop = prop;
    t->Duration = duration;
    t->AxisMask = mask;
    if (target) {
        t->Target = target->Ref();
        t->HasTarget = true;
    }
    if (given)
        for (int i = 0; i < 4; ++i) t->Given[i] = given[i];
    return Tweener(id);
}

Tweener MakeVec(GameObject* target, TweenProperty prop, Vec3 to, float duration, unsigned mask = 0xF) {
    float g[4] = {to.x, to.y, to.z, 0};
    return Make(target, prop, Kind::Value, g, duration, mask);
}
}  // namespace

// Like the other setters, does nothing once the tween has ended and returns the handle for
// chaining. Negative delays count as 0.
Tweener& Tweener::SetDelay(float seconds) {
    if (auto* t = FindData(_id)) t->Delay = std::max(0.0f, seconds);
    return *this;
}
Tweener& Tweener::SetEase(Ease ease) {
    if (auto* t = FindData(_id)) t->EaseKind = ease;
    return *this;
}
Tweener& Tweener::SetLoops(int loops, LoopType type) {
    if (auto* t = FindData(_id)) {
        t->Loops = loops == 0 ? 1 : loops;
        t->Loop = type;
    }
    return *this;
}
// Read only in StartTween, so it has no effect on a tween already started.
Tweener& Tweener::SetRelative(bool relative) {
    if (auto* t = FindData(_id)) t->Relative = relative;
    return *this;
}
Tweener& Tweener::SetUpdate(bool ignoreTimeScale) {
    if (auto* t = FindData(_id)) t->Unscaled = ignoreTimeScale;
    return *this;
}
// Replaces an earlier action. Set it before the start: a move with an action is not shortened for
// calm motion.
Tweener& Tweener::OnComplete(std::function<void()> action) {
    if (auto* t = FindData(_id)) t->CompleteAction = std::move(action);
    return *this;
}
// Without complete the object stays where it is and the action is not run.
void Tweener::Kill(bool complete) const {
    auto* im = TweenAccess::Im();
    // Find checks the generation; only then may the slot number be used by itself.
    if (!im || !im->Find(_id)) return;
    uint32_t slot = static_cast<uint32_t>(_id & 0xffffffffu);
    if (complete)
        im->CompleteNow(slot);
    else
        im->Slots[slot].Killed = true;
}
void Tweener::Complete() const { Kill(true); }
bool Tweener::IsActive() const { return FindData(_id) != nullptr; }

// ---- factories ----

namespace Tween {
Tweener Move(GameObject* o, Vec3 to, float d) { return MakeVec(o, TweenProperty::Position, to, d); }
// The last argument is the axis mask, so the zeros for y and z are never written.
Tweener MoveX(GameObject* o, float to, float d) { return MakeVec(o, TweenProperty::Position, {to, 0, 0}, d, 1); }
Tweener MoveY(GameObject* o, float to, float d) { return MakeVec(o, TweenProperty::Position, {0, to, 0}, d, 2); }
Tweener LocalMove(GameObject* o, Vec3 to, float d) { return MakeVec(o, TweenProperty::LocalPosition, to, d); }
Tweener LocalMoveX(GameObject* o, float to, float d) {
    return MakeVec(o, TweenProperty::LocalPosition, {to, 0, 0}, d, 1);
}
Tweener LocalMoveY(GameObject* o, float to, float d) {
    return MakeVec(o, TweenProperty::LocalPosition, {0, to, 0}, d, 2);
}
Tweener LocalMoveZ(GameObject* o, float to, float d) {
    return MakeVec(o, TweenProperty::LocalPosition, {0, 0, to}, d, 4);
}
Tweener Rotate(GameObject* o, Vec3 e, float d, RotateMode m) {
    Tweener tw = MakeVec(o, TweenProperty::Rotation, e, d);
    if (auto* t = FindData(tw.Id())) t->Rotation = m;
    return tw;
}
Tweener LocalRotate(GameObject* o, Vec3 e, float d, RotateMode m) {
    Tweener tw = MakeVec(o, TweenProperty::LocalRotation, e, d);
    if (auto* t = FindData(tw.Id())) t->Rotation = m;
    return tw;
}
Tweener Scale(GameObject* o, Vec3 to, float d) { return MakeVec(o, TweenProperty::Scale, to, d); }
Tweener Scale(GameObject* o, float to, float d) { return MakeVec(o, TweenProperty::Scale, {to, to, to}, d); }
Tweener ScaleX(GameObject* o, float to, float d) { return MakeVec(o, TweenProperty::Scale, {to, 0, 0}, d, 1); }
Tweener ScaleY(GameObject* o, float to, float d) { return MakeVec(o, TweenProperty::Scale, {0, to, 0}, d, 2); }
Tweener Color(GameObject* o, lh::Color c, float d) {
    float g[4] = {c.r, c.g, c.b, c.a};
    return Make(o, TweenProperty::Color, Kind::Value, g, d);
}
Tweener Fade(GameObject* o, float alpha, float d) {
    // Alpha goes into component 0, where Seen expects it.
    float g[4] = {alpha, 0, 0, 0};
    return Make(o, TweenProperty::Alpha, Kind::Value, g, d);
}
Tweener Size(GameObject* o, Vec2 to, float d) {
    float g[4] = {to.x, to.y, 0, 0};
    return Make(o, TweenProperty::Size, Kind::Value, g, d);
}
Tweener AnchorPos(GameObject* o, Vec2 to, float d) {
    float g[4] = {to.x, to.y, 0, 0};
    return Make(o, TweenProperty::AnchoredPosition, Kind::Value, g, d);
}
Tweener NormalizedPos(GameObject* o, Vec2 to, float d) {
    float g[4] = {to.x, to.y, 0, 0};
    return Make(o, TweenProperty::ScrollPosition, Kind::Value, g, d);
}
// Linear, so characters appear at an even pace.
Tweener VisibleCharacters(GameObject* o, int to, float d) {
    float g[4] = {static_cast<float>(to), 0, 0, 0};
    return Tweener(Make(o, TweenProperty::VisibleCharacters, Kind::Value, g, d).SetEase(Ease::Linear).Id());
}
// The owner is optional and only limits the lifetime: once it is gone, getter and setter are no
// longer called.
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float to, float d, GameObject* owner) {
    float g[4] = {to, 0, 0, 0};
    Tweener tw = Make(owner, TweenProperty::Float, Kind::Value, g, d);
    if (auto* t = FindData(tw.Id())) {
        t->Getter = std::move(getter);
        t->Setter = std::move(setter);
    }
    return tw;
}

namespace {
Tweener MakeShake(GameObject* o, TweenProperty p, Kind k, float d, Vec3 strength, int vibrato, float randomness,
                  bool fadeOut, float elasticity) {
    Tweener tw = Make(o, p, k, nullptr, d);
    if (auto* t = FindData(tw.Id())) {
        t->Strength = strength;
        t->Vibrato = vibrato;
        t->Randomness = randomness;
        t->FadeOut = fadeOut;
        t->Elasticity = Clamp01(elasticity);
        t->EaseKind = Ease::Linear;
    }
    return tw;
}
}  // namespace

Tweener ShakePosition(GameObject* o, float d, Vec3 s, int v, float r, bool f) {
    return MakeShake(o, TweenProperty::LocalPosition, Kind::Shake, d, s, v, r, f, 1);
}
Tweener ShakeRotation(GameObject* o, float d, Vec3 s, int v, float r, bool f) {
    return MakeShake(o, TweenProperty::LocalRotation, Kind::Shake, d, s, v, r, f, 1);
}
Tweener ShakeScale(GameObject* o, float d, Vec3 s, int v, float r, bool f) {
    return MakeShake(o, TweenProperty::Scale, Kind::Shake, d, s, v, r, f, 1);
}
// A punch follows the given direction without chance, hence randomness 0.
Tweener PunchPosition(GameObject* o, Vec3 p, float d, int v, float e) {
    return MakeShake(o, TweenProperty::LocalPosition, Kind::Punch, d, p, v, 0, true, e);
}
Tweener PunchRotation(GameObject* o, Vec3 p, float d, int v, float e) {
    return MakeShake(o, TweenProperty::LocalRotation, Kind::Punch, d, p, v, 0, true, e);
}
Tweener PunchScale(GameObject* o, Vec3 p, float d, int v, float e) {
    return MakeShake(o, TweenProperty::Scale, Kind::Punch, d, p, v, 0, true, e);
}
// Points holds the bare waypoints until BuildPath adds the control points at the start.
Tweener Path(GameObject* o, std::vector<Vec3> points, float d, bool local) {
    Tweener tw = Make(o, local ? TweenProperty::LocalPosition : TweenProperty::Position, Kind::Path, nullptr, d);
    if (auto* t = FindData(tw.Id())) {
        t->Points = std::move(points);
        t->LocalPath = local;
    }
    return tw;
}
// The wait is stored as Duration, not Delay, so a SetDelay adds to it. If the owner is destroyed
// first, the action does not run.
Tweener DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale, GameObject* owner) {
    Tweener tw = Make(owner, TweenProperty::None, Kind::Delayed, nullptr, delay);
    if (auto* t = FindData(tw.Id())) {
        t->CompleteAction = std::move(action);
        t->Unscaled = ignoreTimeScale;
        t->EaseKind = Ease::Linear;
    }
    return tw;
}

// Returns how many tweens it ended, those still in their delay included.
int Kill(GameObject* target, bool complete) {
    auto* im = TweenAccess::Im();
    if (!im || !target) return 0;
    ObjectRef ref = target->Ref();
    int n = 0;
    // Goes by index and fetches the slot anew each round, because completion actions may create
    // tweens and move both vectors.
    for (size_t i = 0; i < im->Active.size(); ++i) {
        uint32_t slot = im->Active[i];
        TweenData& t = im->Slots[slot];
        if (t.Killed || !t.HasTarget || !(t.Target == ref)) continue;
        ++n;
        if (complete)
            im->CompleteNow(slot);
        else
            t.Killed = true;
    }
    return n;
}

bool IsTweening(const GameObject* target) {
    auto* im = TweenAccess::Im();
    if (!im || !target) return false;
    ObjectRef ref = target->Ref();
    for (uint32_t slot : im->Active) {
        const TweenData& t = im->Slots[slot];
        if (!t.Killed && t.HasTarget && t.Target == ref) return true;
    }
    return false;
}

// Visible motion is reported as Moving or Looping; for the rest, NextDue gives the real seconds
// until the nearest start or completion action.
Activity Running() {
    Activity out;
    auto* im = TweenAccess::Im();
    if (!im) return out;
    float scale = Time::TimeScale() * Motion::Speed();  // game seconds per real second
    for (uint32_t slot : im->Active) {
        const TweenData& t = im->Slots[slot];
        if (t.Killed || im->TargetGone(t)) continue;
        bool endless = t.Loops < 0;
        if (t.Started && t.K != Kind::Delayed && Seen(t)) {
            // An endless shake is a call for attention, not a decoration: it keeps the full rate.
            if (endless && t.K != Kind::Shake && t.K != Kind::Punch)
                out.Looping = true;
            else
                out.Moving = true;
            continue;
        }
        // Unseen: only its start, or its end with a callback, is a moment the loop must not miss.
        float gameSeconds;
        // Delay 0.5, duration 2, 3 loops and 4 elapsed leave 2.5 game seconds; at a scale of 0.5
        // that is 5 real ones.
        if (!t.Started)
            gameSeconds = t.Delay - t.Elapsed;
        else if (!endless && t.CompleteAction)
            gameSeconds = t.Delay + t.Duration * static_cast<float>(std::max(1, t.Loops)) - t.Elapsed;
        else
            continue;
        float rate = t.Unscaled ? 1.0f : scale;
        // With time standing still the moment never comes, and dividing by the rate would fail.
        if (rate <= 0) continue;
        out.NextDue = std::min(out.NextDue, std::max(0.0f, gameSeconds) / rate);
    }
    return out;
}

void LoopingTargets(std::vector<GameObject*>& out) {
    out.clear();
    auto* im = TweenAccess::Im();
    if (!im) return;
    for (uint32_t slot : im->Active) {
        const TweenData& t = im->Slots[slot];
        if (t.Killed || im->TargetGone(t)) continue;
        // The same test by which Running sets Looping. Tweens without an object to point at are
        // listed as null, and an object with several loops appears several times.
        if (t.Loops < 0 && t.Started && t.K != Kind::Delayed && t.K != Kind::Shake && t.K != Kind::Punch && Seen(t))
            out.push_back(t.HasTarget && t.Prop != TweenProperty::Float ? t.Target.Get() : nullptr);
    }
}

int ActiveCount() {
    auto* im = TweenAccess::Im();
    if (!im) return 0;
    int n = 0;
    // Tweens waiting for their delay count; killed ones awaiting the sweep do not.
    for (uint32_t slot : im->Active) n += !im->Slots[slot].Killed;
    return n;
}
}  // namespace Tween

}  // namespace lh
