#pragma once

#include <cstdint>
#include <memory>

#include "physics/node_index.h"

struct DictionaryNode {
  void* key;
  void* value;
  DictionaryNode* next;
};

// A chained hash table from object address to object address. Keys are compared by address only;
// the dictionary owns its nodes, never the keys or values. A key's bucket is its address read as an
// unsigned 64-bit number modulo bucketCount; new keys go to the tail of their bucket's chain, and
// inserting a key again only replaces its value, in place. The buckets and their chains are there
// to be read; only Insert changes them.
class PointerDictionary {
 public:
  DictionaryNode** buckets;
  int32_t bucketCount;

  PointerDictionary();
  ~PointerDictionary();
  PointerDictionary(const PointerDictionary&) = delete;
  PointerDictionary& operator=(const PointerDictionary&) = delete;

  void Insert(void* key, void* value);
  bool Contains(void* key) const;
  // Throws "Could not find pointer in dictionary" for a key that is absent.
  void* Lookup(void* key) const;

  int32_t BucketIndex(void* key) const;

 private:
  // Both mirror the chains, which hold the entries: the index finds a key's node and tails holds
  // each bucket's last node, so that neither Insert nor a lookup walks a chain.
  NodeIndex index;
  std::unique_ptr<DictionaryNode*[]> tails;
};
