/*
 * Checks PointerDictionary, a hash table of 200 chained buckets, both through its calls and by
 * walking its nodes directly. The fixture turns offsets into one buffer into keys and values, so a
 * test can force keys into the same bucket by spacing them 200 bytes apart. Lookups then show
 * which value a key has, while the chains show where its node sits and whether inserting it again
 * moved or duplicated it.
 */
#include "physics/pointer_dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/termflag_error.h"

// Keys are compared by address and never dereferenced, so addresses inside one buffer serve as keys
// whose distances, and with them their buckets, the tests choose.
class PointerDictionaryTest : public ::testing::Test {
 protected:
  char storage[4096] = {};

  void* At(int offset) { return &storage[offset]; }

  // An offset into storage whose address falls into bucket 0, so that offset + 200 k shares it.
  int BucketStart() {
    // The outer modulo matters when storage already starts on a multiple of 200: the result is
    // then 0 instead of 200. With a remainder of 150 the result is 50. It never exceeds 199, so
    // even start + 800 stays inside the buffer.
    return static_cast<int>((200 - reinterpret_cast<uintptr_t>(storage) % 200) % 200);
  }

  // The keys of a bucket's chain, head first.
  std::vector<void*> Chain(const PointerDictionary& dictionary, void* key) {
    std::vector<void*> keys;
    for (DictionaryNode* node = dictionary.buckets[dictionary.BucketIndex(key)]; node != nullptr;
         node = node->next) {
      keys.push_back(node->key);
    }
    return keys;
  }
};

// Gives the message of a TermflagError, or a fixed text when Lookup returns normally, so one
// string comparison covers both outcomes. An exception of another type passes through.
static std::string LookupFailure(const PointerDictionary& dictionary, void* key) {
  try {
    dictionary.Lookup(key);
  } catch (const TermflagError& error) {
    return error.what();
  }
  return "no exception";
}

TEST_F(PointerDictionaryTest, StartsWith200EmptyBuckets) {
  PointerDictionary dictionary;
  ASSERT_EQ(dictionary.bucketCount, 200);
  for (int32_t i = 0; i < dictionary.bucketCount; ++i) {
    EXPECT_EQ(dictionary.buckets[i], nullptr);
  }
  EXPECT_FALSE(dictionary.Contains(At(0)));
  EXPECT_FALSE(dictionary.Contains(nullptr));
}

TEST_F(PointerDictionaryTest, LookupOfAMissingKeyThrowsTheProgramsError) {
  PointerDictionary dictionary;
  EXPECT_EQ(LookupFailure(dictionary, At(0)), "Could not find pointer in dictionary");
  dictionary.Insert(At(0), At(1));
  // At(200) shares the bucket of At(0), so this miss has to reject an occupied chain, unlike the
  // miss above on an empty one.
  EXPECT_EQ(LookupFailure(dictionary, At(200)), "Could not find pointer in dictionary");
  EXPECT_EQ(dictionary.Lookup(At(0)), At(1));
}

TEST_F(PointerDictionaryTest, ANullValueIsStillAnEntry) {
  PointerDictionary dictionary;
  dictionary.Insert(At(8), nullptr);
  EXPECT_TRUE(dictionary.Contains(At(8)));
  EXPECT_EQ(dictionary.Lookup(At(8)), nullptr);
}

TEST_F(PointerDictionaryTest, ANullKeyIsAnOrdinaryKey) {
  PointerDictionary dictionary;
  dictionary.Insert(nullptr, At(3));
  EXPECT_TRUE(dictionary.Contains(nullptr));
  EXPECT_EQ(dictionary.Lookup(nullptr), At(3));
  EXPECT_EQ(dictionary.buckets[0]->key, nullptr);
}

TEST_F(PointerDictionaryTest, BucketIsTheAddressModulo200ReadUnsigned) {
  PointerDictionary dictionary;
  struct Case {
    uintptr_t address;
    int32_t bucket;
  };
  // The bottom two results hold for a 64-bit uintptr_t: its largest value ends in 615, and 615 %
  // 200 = 15; seven less ends in 608, which gives 8.
  const Case cases[] = {
      {0, 0},
      {199, 199},
      {200, 0},
      {4096 + 16, 112},
      // Addresses in the upper half are large unsigned numbers, not negative ones.
      {~uintptr_t{0}, 15},
      {~uintptr_t{0} - 7, 8},
  };
  for (const Case& c : cases) {
    void* key = reinterpret_cast<void*>(c.address);
    EXPECT_EQ(dictionary.BucketIndex(key), c.bucket) << c.address;
    dictionary.Insert(key, At(0));
    bool inBucket = false;
    // The key need not be the head, because the cases share one dictionary: 200 lands behind 0 in
    // bucket 0.
    for (DictionaryNode* node = dictionary.buckets[c.bucket]; node != nullptr; node = node->next) {
      inBucket = inBucket || node->key == key;
    }
    EXPECT_TRUE(inBucket) << c.address;
  }
}

TEST_F(PointerDictionaryTest, KeysOfOneBucketChainInInsertionOrder) {
  PointerDictionary dictionary;
  const int start = BucketStart();
  void* keys[] = {At(start), At(start + 200), At(start + 400), At(start + 600)};
  for (int i = 0; i < 4; ++i) {
    dictionary.Insert(keys[i], At(i));
  }
  EXPECT_EQ(Chain(dictionary, keys[0]), std::vector<void*>(std::begin(keys), std::end(keys)));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dictionary.Lookup(keys[i]), At(i));
  }
  EXPECT_FALSE(dictionary.Contains(At(start + 800)));
}

TEST_F(PointerDictionaryTest, InsertingAKeyAgainReplacesItsValueInPlace) {
  PointerDictionary dictionary;
  const int start = BucketStart();
  void* first = At(start);
  void* second = At(start + 200);
  void* third = At(start + 400);
  dictionary.Insert(first, At(1));
  dictionary.Insert(second, At(2));
  dictionary.Insert(third, At(3));
  // The first key heads the chain, so its next node is the second key's. The pointer is kept to
  // show later that replacing a value reuses the node.
  DictionaryNode* node = dictionary.buckets[dictionary.BucketIndex(second)]->next;
  dictionary.Insert(second, At(4));
  dictionary.Insert(first, nullptr);
  EXPECT_EQ(Chain(dictionary, first), (std::vector<void*>{first, second, third}));
  EXPECT_EQ(dictionary.buckets[dictionary.BucketIndex(second)]->next, node);
  EXPECT_EQ(dictionary.Lookup(second), At(4));
  EXPECT_EQ(dictionary.Lookup(first), nullptr);
  EXPECT_EQ(dictionary.Lookup(third), At(3));
}

TEST_F(PointerDictionaryTest, ManyKeysKeepTheirOwnValues) {
  // Far more keys than buckets, eight bytes apart: every chain grows long, and every key must still
  // be found with its own value, in the chain of its own bucket.
  PointerDictionary dictionary;
  // This makes 512 keys. Steps of eight reach 25 of the 200 residues, so each bucket in use holds
  // 20 or 21 keys.
  const int count = sizeof(storage) / 8;
  for (int i = 0; i < count; ++i) {
    dictionary.Insert(At(8 * i), At(count - 1 - i));
  }
  // Each even key gets a different value than before: key 2 goes from At(509) to At(2).
  for (int i = 0; i < count; i += 2) {
    dictionary.Insert(At(8 * i), At(i));
  }
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(dictionary.Contains(At(8 * i)));
    ASSERT_EQ(dictionary.Lookup(At(8 * i)), i % 2 == 0 ? At(i) : At(count - 1 - i));
  }
  int nodes = 0;
  for (int32_t b = 0; b < dictionary.bucketCount; ++b) {
    // Keys went in by rising address, so addresses must rise along a chain; a replaced key moved
    // to the tail would break that.
    uintptr_t previous = 0;
    for (DictionaryNode* node = dictionary.buckets[b]; node != nullptr; node = node->next) {
      const uintptr_t address = reinterpret_cast<uintptr_t>(node->key);
      EXPECT_EQ(dictionary.BucketIndex(node->key), b);
      EXPECT_LT(previous, address) << "chains keep insertion order";
      previous = address;
      ++nodes;
    }
  }
  // A higher total would mean that replacing an even key had added a second node.
  EXPECT_EQ(nodes, count);
}
