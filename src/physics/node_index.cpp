/*
 * Maps keys to dictionary nodes by linear probing: Find and Place start at the slot SlotOf gives
 * and step on, wrapping at the end. Add grows the table first, so a null slot always remains to
 * stop both loops.
 */
#include "physics/node_index.h"

#include "physics/pointer_dictionary.h"

// Enough for the flag's 24 particles without growing.
static constexpr size_t kInitialSlots = 64;

size_t NodeIndex::SlotOf(const void* key) const {
  // Fibonacci hashing: the multiplication spreads the aligned low bits into the high bits kept.
  const uint64_t address = reinterpret_cast<uintptr_t>(key);
  // With 64 slots shift is 58, which leaves the top 6 bits: a slot from 0 to 63.
  return static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> shift);
}

DictionaryNode* NodeIndex::Find(const void* key) const {
  if (slots.empty()) {
    return nullptr;
  }
  const size_t mask = slots.size() - 1;
  for (size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
    DictionaryNode* node = slots[slot];
    if (node == nullptr || node->key == key) {
      return node;
    }
  }
}

void NodeIndex::Add(DictionaryNode* node) {
  // At 64 slots the 33rd node doubles the table, since 2 * 33 > 64.
  if (2 * (used + 1) > slots.size()) {
    Grow();
  }
  Place(node);
  ++used;
}

void NodeIndex::Place(DictionaryNode* node) {
  const size_t mask = slots.size() - 1;
  size_t slot = SlotOf(node->key);
  while (slots[slot] != nullptr) {
    slot = (slot + 1) & mask;
  }
  slots[slot] = node;
}

void NodeIndex::Grow() {
  std::vector<DictionaryNode*> old(slots.empty() ? kInitialSlots : 2 * slots.size(), nullptr);
  old.swap(slots);
  int32_t bits = 0;
  while ((size_t{1} << bits) < slots.size()) {
    ++bits;
  }
  shift = 64 - bits;
  // A slot depends on shift, so every node has to be placed again.
  for (DictionaryNode* node : old) {
    if (node != nullptr) {
      Place(node);
    }
  }
}
