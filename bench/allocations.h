#pragma once
// Counts heap allocations made through operator new in the benchmark binary.
#include <cstdint>

namespace bench {
std::uint64_t allocations();
}
