#include "window_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace skin_engine {
namespace {

// Window handles are pointer-sized numbers spread over the whole range; a
// table that lost its order, dropped a neighbour when moving entries or
// forgot one when it grew would disagree with std::map somewhere in a few
// thousand mixed operations.
TEST(WindowTable, AgreesWithAnOrderedMapOverMixedOperations) {
  std::mt19937_64 random(20261212);
  WindowTable<int> table;
  std::map<std::uintptr_t, int*> model;
  int values[512];
  // Few distinct keys, so inserts of present keys and removes of present
  // ones happen often; the extremes of the key range are among them.
  std::uintptr_t keys[300];
  for (auto& k : keys) k = static_cast<std::uintptr_t>(random());
  keys[0] = 0;
  keys[1] = UINTPTR_MAX;
  keys[2] = 1;
  for (int step = 0; step < 20000; ++step) {
    const std::uintptr_t key = keys[random() % 300];
    int* value = &values[random() % 512];
    switch (random() % 3) {
      case 0: {
        const bool fresh = model.emplace(key, value).second;
        ASSERT_EQ(table.Insert(key, value), fresh) << "step " << step;
        break;
      }
      case 1: {
        auto it = model.find(key);
        int* expected = it == model.end() ? nullptr : it->second;
        if (it != model.end()) model.erase(it);
        ASSERT_EQ(table.Remove(key), expected) << "step " << step;
        break;
      }
      default: {
        auto it = model.find(key);
        ASSERT_EQ(table.Find(key), it == model.end() ? nullptr : it->second) << "step " << step;
      }
    }
    ASSERT_EQ(table.size(), model.size());
  }
  // Walked in order, the table is the map.
  std::size_t i = 0;
  for (const auto& [key, value] : model) {
    EXPECT_EQ(table.KeyAt(i), key);
    EXPECT_EQ(table.ValueAt(i), value);
    ++i;
  }
}

TEST(WindowTable, KeepsItsEntriesWhileGrowingPastItsFirstBlock) {
  WindowTable<int> table;
  int value = 0;
  // Descending keys: each insert goes to the front and moves every entry.
  for (std::uintptr_t k = 1000; k > 0; --k) ASSERT_TRUE(table.Insert(k * 8, &value));
  ASSERT_EQ(table.size(), 1000u);
  for (std::uintptr_t k = 1; k <= 1000; ++k) {
    EXPECT_EQ(table.Find(k * 8), &value) << k;
    EXPECT_EQ(table.Find(k * 8 + 1), nullptr) << k;
  }
}

}  // namespace
}  // namespace skin_engine
