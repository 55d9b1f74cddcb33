#pragma once
// 2D trigger areas: boxes in world space that report when they begin, continue and stop
// overlapping. Reports of one fixed step are collected and delivered after the step, so a
// callback that moves or destroys areas never disturbs the step itself.
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class BoxCollider2D : public Behaviour {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : Size(size), Offset(offset) {}
    ~BoxCollider2D() override;

    Vec2 Size{1, 1};
    Vec2 Offset;

    uint32_t Id() const { return _id; }
    // The four corners in world space (counter-clockwise from lower left).
    void WorldCorners(Vec2 out[4]) const;
    bool ContainsPoint(Vec2 worldPoint) const;

protected:
    void OnAttached() override;

private:
    friend class Physics2D;
    uint32_t _id = 0;
};

class Physics2D {
public:
    Physics2D();
    ~Physics2D();
    // One fixed step: find overlaps, then deliver begin/stay/end reports.
    void Step();
    // Every enabled area under a point, topmost first (by the world's drawing order).
    std::vector<BoxCollider2D*> OverlapPointAll(Vec2 worldPoint) const;
    BoxCollider2D* OverlapPoint(Vec2 worldPoint) const;
    static bool Overlaps(const BoxCollider2D& a, const BoxCollider2D& b);
    size_t ColliderCount() const;
    // A destroyed area ends its overlaps at once, while both sides still exist.
    void EndOverlapsOf(BoxCollider2D* c);
    static Physics2D* Current();

private:
    friend class BoxCollider2D;
    void Register(BoxCollider2D* c);
    void Unregister(BoxCollider2D* c);
    struct Impl;
    Impl* _impl;
};

}  // namespace lh
