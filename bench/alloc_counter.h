#pragma once
// Counts heap allocations made by the whole process; benchmarks read it around a frame.
#include <cstddef>

namespace lh::bench {
size_t AllocationCount();
}  // namespace lh::bench
