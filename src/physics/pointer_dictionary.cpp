#include "physics/pointer_dictionary.h"

PointerDictionary::PointerDictionary() : buckets(nullptr), bucketCount(200) {
  buckets = new DictionaryNode*[bucketCount]();
}

PointerDictionary::~PointerDictionary() {
  for (int32_t i = 0; i < bucketCount; ++i) {
    DictionaryNode* node = buckets[i];
    while (node != nullptr) {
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
  DictionaryNode* added = new DictionaryNode{key, value, nullptr};
  DictionaryNode** link = &buckets[BucketIndex(key)];
  while (*link != nullptr) {
    if ((*link)->key == key) {
      (*link)->value = value;
      delete added;
      return;
    }
    link = &(*link)->next;
  }
  *link = added;
}

DictionaryNode* PointerDictionary::Find(void* key) const {
  for (DictionaryNode* node = buckets[BucketIndex(key)]; node != nullptr; node = node->next) {
    if (node->key == key) {
      return node;
    }
  }
  return nullptr;
}

bool PointerDictionary::Contains(void* key) const {
  return Find(key) != nullptr;
}

void* PointerDictionary::Lookup(void* key) const {
  const DictionaryNode* node = Find(key);
  if (node == nullptr) {
    throw "Could not find pointer in dictionary";
  }
  return node->value;
}
