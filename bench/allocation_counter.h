#pragma once

#include <cstdint>

// Heap allocations and frees made so far through the global operator new and delete, in every
// form, by the program that links allocation_counter.cpp (which replaces those operators). A
// benchmark reads them before and after the code it measures.
int64_t AllocationCount();
int64_t FreeCount();
