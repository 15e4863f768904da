#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DictionaryNode;

// Finds a PointerDictionary's node for a key without walking the key's chain. Heap objects are
// 16-byte aligned, so their addresses modulo 200 take only 25 values: the dictionary's chains grow
// with the number of keys, and a world's copy, which looks up every particle, would grow
// quadratically with them. This open-addressing table hashes all the address bits instead.
class NodeIndex {
 public:
  // The node whose key is key, or null.
  DictionaryNode* Find(const void* key) const;
  // Adds a node whose key is not yet present. It grows the table before it changes anything, so
  // that an allocation failure leaves the index as it was.
  void Add(DictionaryNode* node);

 private:
  size_t SlotOf(const void* key) const;
  // Stores node in the first free slot from its key's own; there always is one.
  void Place(DictionaryNode* node);
  void Grow();

  // A power of two in size, at most half full; a null slot is free.
  std::vector<DictionaryNode*> slots;
  int32_t shift = 0;
  size_t used = 0;
};
