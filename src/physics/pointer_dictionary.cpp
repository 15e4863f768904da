/*
 * Keeps each entry in one node reached in two ways: the index finds it by key for Insert, Contains
 * and Lookup, while the bucket chains hold it in insertion order and the destructor frees it
 * through them. Insert updates index, chain and tail together, so that the three agree.
 */
#include "physics/pointer_dictionary.h"

#include "base/termflag_error.h"

PointerDictionary::PointerDictionary() : buckets(nullptr), bucketCount(200) {
  // Allocated first: its unique_ptr frees it if the next allocation throws, when the destructor
  // would not run.
  tails.reset(new DictionaryNode*[bucketCount]());
  buckets = new DictionaryNode*[bucketCount]();
}

PointerDictionary::~PointerDictionary() {
  for (int32_t i = 0; i < bucketCount; ++i) {
    DictionaryNode* node = buckets[i];
    while (node != nullptr) {
      // Read before the node is freed.
      DictionaryNode* next = node->next;
      delete node;
      node = next;
    }
  }
  delete[] buckets;
}

int32_t PointerDictionary::BucketIndex(void* key) const {
  // The address is sign-extended to 64 bits and then read unsigned, so the remainder is never
  // negative, whatever half of the address space the key lies in.
  const uint64_t address =
      static_cast<uint64_t>(static_cast<int64_t>(reinterpret_cast<intptr_t>(key)));
  const uint64_t count = static_cast<uint64_t>(static_cast<int64_t>(bucketCount));
  return static_cast<int32_t>(address % count);
}

void PointerDictionary::Insert(void* key, void* value) {
  DictionaryNode* existing = index.Find(key);
  if (existing != nullptr) {
    existing->value = value;
    return;
  }
  std::unique_ptr<DictionaryNode> added(new DictionaryNode{key, value, nullptr});
  // The last step that can throw, taken before any chain changes; until release, added still owns
  // the node.
  index.Add(added.get());
  const int32_t bucket = BucketIndex(key);
  if (tails[bucket] == nullptr) {
    buckets[bucket] = added.get();
  } else {
    tails[bucket]->next = added.get();
  }
  tails[bucket] = added.release();
}

bool PointerDictionary::Contains(void* key) const {
  return index.Find(key) != nullptr;
}

void* PointerDictionary::Lookup(void* key) const {
  const DictionaryNode* node = index.Find(key);
  if (node == nullptr) {
    throw TermflagError("Could not find pointer in dictionary");
  }
  return node->value;
}
