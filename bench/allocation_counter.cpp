#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace termflag {
namespace {

std::atomic<int64_t> allocations{0};

}  // namespace

int64_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

}  // namespace termflag

// Replacements of the global operator new and delete; new counts its calls. The standard
// library's array and nothrow forms call these, so they are counted too; only the forms for
// over-aligned types are not replaced, and termflag has none.
void* operator new(std::size_t size) {
  termflag::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  if (memory != nullptr) {
    std::free(memory);
  }
}

void operator delete(void* memory, std::size_t) noexcept {
  operator delete(memory);
}
