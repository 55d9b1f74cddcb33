/*
 * Finds which boxes overlap at each fixed step and turns the difference from the step before into
 * begin, stay and end callbacks. A collider gets an id when it is attached; Step gathers the
 * active ones, sorts them along x, tests close pairs exactly and merges the resulting id pairs
 * with the list kept from the previous step. Reports hold ids instead of pointers, so a collider
 * unregistered during delivery is no longer found by the lookup. Point queries walk the registered
 * colliders directly and do not depend on Step.
 */
#include "engine/scene/physics.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/world.h"

namespace lh {
namespace {
Physics2D* g_physics = nullptr;

// Corners and bounds of one collider, taken once per step so that the pair tests need no further
// transforms.
struct Proxy {
    BoxCollider2D* Collider;
    Vec2 Corners[4];
    float MinX, MaxX, MinY, MaxY;
};

using Pair = std::pair<uint32_t, uint32_t>;

void MakeProxy(BoxCollider2D* c, Proxy& p) {
    p.Collider = c;
    c->WorldCorners(p.Corners);
    p.MinX = p.MaxX = p.Corners[0].x;
    p.MinY = p.MaxY = p.Corners[0].y;
    for (auto& v : p.Corners) {
        p.MinX = std::min(p.MinX, v.x);
        p.MaxX = std::max(p.MaxX, v.x);
        p.MinY = std::min(p.MinY, v.y);
        p.MaxY = std::max(p.MaxY, v.y);
    }
}

// Separating axis test for two convex quads. Touching edges do not count as overlap.
bool QuadsOverlap(const Vec2* a, const Vec2* b) {
    for (const Vec2* quad : {a, b}) {
        for (int i = 0; i < 4; ++i) {
            Vec2 e = quad[(i + 1) % 4] - quad[i];
            // The axis is not normalised: its length scales both projections alike, so the
            // comparisons below hold.
            Vec2 axis{-e.y, e.x};
            // A box with a zero side has edges of no length. On such an axis everything projects
            // to 0, and 0 <= 0 would pass for a gap.
            if (axis.x == 0 && axis.y == 0) continue;
            float amin = Vec2::Dot(axis, a[0]), amax = amin, bmin = Vec2::Dot(axis, b[0]), bmax = bmin;
            for (int k = 1; k < 4; ++k) {
                float pa = Vec2::Dot(axis, a[k]), pb = Vec2::Dot(axis, b[k]);
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            if (amax <= bmin || bmax <= amin) return false;
        }
    }
    return true;
}
}  // namespace

struct Physics2D::Impl {
    std::vector<BoxCollider2D*> All;
    std::unordered_map<uint32_t, BoxCollider2D*> ById;
    // Counting starts at 1 because id 0 marks a collider that is not registered.
    uint32_t NextId = 1;
    std::vector<Proxy> Proxies;
    // Each pair is (smaller id, larger id) and both lists are sorted; the merge in Step relies on
    // both.
    std::vector<Pair> Previous, Current;
    enum class Kind { Begin, Stay, End };
    struct Report {
        Kind K;
        uint32_t A, B;
    };
    std::vector<Report> Reports;
};

Physics2D::Physics2D() : _impl(new Impl) {
    _impl->Proxies.reserve(256);
    _impl->Previous.reserve(512);
    _impl->Current.reserve(512);
    _impl->Reports.reserve(512);
    _impl->ById.reserve(512);
    if (!g_physics) g_physics = this;
}

Physics2D::~Physics2D() {
    // Colliders may outlive this object. With id 0 their destructors skip Unregister.
    for (auto* c : _impl->All) c->_id = 0;
    if (g_physics == this) g_physics = nullptr;
    delete _impl;
}

Physics2D* Physics2D::Current() { return g_physics; }

size_t Physics2D::ColliderCount() const { return _impl->All.size(); }

void Physics2D::Register(BoxCollider2D* c) {
    c->_id = _impl->NextId++;
    _impl->All.push_back(c);
    _impl->ById[c->_id] = c;
}

// Leaves the id in Previous; the report that later comes from it is dropped in Step, where ById no
// longer knows the id.
void Physics2D::Unregister(BoxCollider2D* c) {
    auto& all = _impl->All;
    all.erase(std::remove(all.begin(), all.end(), c), all.end());
    _impl->ById.erase(c->_id);
    c->_id = 0;
}

bool Physics2D::Overlaps(const BoxCollider2D& a, const BoxCollider2D& b) {
    Vec2 ca[4], cb[4];
    a.WorldCorners(ca);
    b.WorldCorners(cb);
    return QuadsOverlap(ca, cb);
}

void Physics2D::Step() {
    auto& im = *_impl;
    im.Proxies.clear();
    // A disabled collider gets no proxy, so its pairs are missing from Current and end in this
    // step.
    for (auto* c : im.All)
        if (c->IsActiveAndEnabled()) {
            im.Proxies.emplace_back();
            MakeProxy(c, im.Proxies.back());
        }
    // Sort and sweep along x.
    std::sort(im.Proxies.begin(), im.Proxies.end(), [](const Proxy& a, const Proxy& b) { return a.MinX < b.MinX; });
    im.Current.clear();
    for (size_t i = 0; i < im.Proxies.size(); ++i) {
        const Proxy& a = im.Proxies[i];
        for (size_t j = i + 1; j < im.Proxies.size(); ++j) {
            const Proxy& b = im.Proxies[j];
            // Sorted by MinX, so all later proxies start at least as far right. If a spans 0 to 2,
            // a b starting at 2 ends the search for a.
            if (b.MinX >= a.MaxX) break;
            // Nothing is ordered along y, so a miss here rules out this pair only.
            if (b.MinY >= a.MaxY || a.MinY >= b.MaxY) continue;
            if (!QuadsOverlap(a.Corners, b.Corners)) continue;
            uint32_t x = a.Collider->Id(), y = b.Collider->Id();
            // Smaller id first, so that 7 meeting 3 and 3 meeting 7 both give (3, 7), whichever
            // came first in the sweep.
            im.Current.emplace_back(std::min(x, y), std::max(x, y));
        }
    }
    std::sort(im.Current.begin(), im.Current.end());
    im.Reports.clear();
    size_t p = 0, q = 0;
    // Merge of two sorted lists. With Previous (1,2), (1,3) and Current (1,3), (2,3) it reports
    // End for (1,2), Stay for (1,3) and Begin for (2,3).
    while (p < im.Previous.size() || q < im.Current.size()) {
        if (q == im.Current.size() || (p < im.Previous.size() && im.Previous[p] < im.Current[q])) {
            im.Reports.push_back({Impl::Kind::End, im.Previous[p].first, im.Previous[p].second});
            ++p;
        } else if (p == im.Previous.size() || im.Current[q] < im.Previous[p]) {
            im.Reports.push_back({Impl::Kind::Begin, im.Current[q].first, im.Current[q].second});
            ++q;
        } else {
            im.Reports.push_back({Impl::Kind::Stay, im.Current[q].first, im.Current[q].second});
            ++p;
            ++q;
        }
    }
    // Swapped before delivery, so that EndOverlapsOf called from a callback edits the list the
    // next step compares against.
    std::swap(im.Previous, im.Current);

    // Deliver after the step. Colliders are looked up again for every report: a callback may
    // destroy one (destruction is deferred, but an immediate one unregisters it).
    auto deliver = [&](Impl::Kind k, BoxCollider2D* self, BoxCollider2D* other) {
        GameObject* o = self->Object();
        if (!o) return;
        // The list is read anew by index each time, since a callback may add components and
        // invalidate iterators.
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Behaviour* b = o->Components()[i].get();
            if (!b->IsActiveAndEnabled()) continue;
            switch (k) {
                case Impl::Kind::Begin: b->OnTriggerEnter2D(*other); break;
                case Impl::Kind::Stay: b->OnTriggerStay2D(*other); break;
                case Impl::Kind::End: b->OnTriggerExit2D(*other); break;
            }
        }
    };
    for (size_t i = 0; i < im.Reports.size(); ++i) {
        Impl::Report r = im.Reports[i];
        auto ia = im.ById.find(r.A), ib = im.ById.find(r.B);
        BoxCollider2D* a = ia == im.ById.end() ? nullptr : ia->second;
        BoxCollider2D* b = ib == im.ById.end() ? nullptr : ib->second;
        if (!a || !b) continue;
        deliver(r.K, a, b);
        // The first delivery may have unregistered either collider, so both ids are checked again.
        if (im.ById.count(r.A) && im.ById.count(r.B)) deliver(r.K, b, a);
    }
}

// Tells only the partners' components, with c as the argument; the components beside c hear
// nothing from here. An unregistered collider has id 0 and is ignored.
void Physics2D::EndOverlapsOf(BoxCollider2D* c) {
    auto& im = *_impl;
    uint32_t id = c->Id();
    if (!id) return;
    std::vector<uint32_t> partners;
    // The pairs leave Previous before any callback runs, so the next step does not report their
    // end again. erase_if keeps the order, so the list stays sorted.
    std::erase_if(im.Previous, [&](const Pair& p) {
        if (p.first != id && p.second != id) return false;
        partners.push_back(p.first == id ? p.second : p.first);
        return true;
    });
    for (uint32_t other : partners) {
        auto it = im.ById.find(other);
        if (it == im.ById.end()) continue;
        BoxCollider2D* o = it->second;
        GameObject* obj = o->Object();
        for (size_t i = 0; obj && i < obj->Components().size(); ++i) {
            Behaviour* b = obj->Components()[i].get();
            if (b->IsActiveAndEnabled()) b->OnTriggerExit2D(*c);
        }
    }
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 point) const {
    std::vector<BoxCollider2D*> hits;
    for (auto* c : _impl->All)
        if (c->IsActiveAndEnabled() && c->ContainsPoint(point)) hits.push_back(c);
    World* w = World::CurrentOrNull();
    // Front first. Colliders that compare equal stay in registration order; without a world the
    // smaller z counts as in front.
    std::stable_sort(hits.begin(), hits.end(), [w](BoxCollider2D* a, BoxCollider2D* b) {
        return w ? w->InFront(a->Object(), b->Object()) : a->Object()->Position().z < b->Object()->Position().z;
    });
    return hits;
}

// Picks the front collider in one pass without building a list. On a tie the one registered first
// stays, which agrees with the first entry of OverlapPointAll. Returns null when nothing is hit.
BoxCollider2D* Physics2D::OverlapPoint(Vec2 point) const {
    World* w = World::CurrentOrNull();
    BoxCollider2D* best = nullptr;
    for (auto* c : _impl->All) {
        if (!c->IsActiveAndEnabled() || !c->ContainsPoint(point)) continue;
        if (!best || (w ? w->InFront(c->Object(), best->Object())
                        : c->Object()->Position().z < best->Object()->Position().z))
            best = c;
    }
    return best;
}

// ---- BoxCollider2D ----

BoxCollider2D::~BoxCollider2D() {
    if (_id && g_physics) g_physics->Unregister(this);
}

void BoxCollider2D::OnAttached() {
    // With no Physics2D the id stays 0, and the collider takes no part in steps or point queries.
    if (g_physics) g_physics->Register(this);
}

// Size (2, 1) with Offset (1, 0) spans x 0 to 2 and y -0.5 to 0.5 before the transform. Without an
// object the corners stay local.
void BoxCollider2D::WorldCorners(Vec2 out[4]) const {
    GameObject* o = Object();
    Vec2 h = Size * 0.5f;
    Vec2 local[4] = {{Offset.x - h.x, Offset.y - h.y},
                     {Offset.x + h.x, Offset.y - h.y},
                     {Offset.x + h.x, Offset.y + h.y},
                     {Offset.x - h.x, Offset.y + h.y}};
    for (int i = 0; i < 4; ++i) out[i] = o ? o->TransformPoint(Vec3(local[i])).xy() : local[i];
}

bool BoxCollider2D::ContainsPoint(Vec2 p) const {
    Vec2 c[4];
    WorldCorners(c);
    // Inside when on the same side of every edge (works for either winding).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 e = c[(i + 1) % 4] - c[i];
        Vec2 d = p - c[i];
        float cross = e.x * d.y - e.y * d.x;
        int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        // On the line of an edge the point has no side, so the border counts as inside, unlike in
        // QuadsOverlap.
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

}  // namespace lh
