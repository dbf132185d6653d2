#include "engine/util/lru_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(LruCacheTest, KeepsTheMostRecentlyUsedWithinItsBytes) {
    engine::LruCache<int> cache(100);
    cache.Put("a", 1, 40);
    cache.Put("b", 2, 40);
    ASSERT_TRUE(cache.Find("a"));  // a is now the most recent
    cache.Put("c", 3, 40);         // over the cap: b, the least recent, goes
    EXPECT_FALSE(cache.Find("b"));
    ASSERT_TRUE(cache.Find("a"));
    EXPECT_EQ(*cache.Find("c"), 3);
    EXPECT_EQ(cache.Bytes(), 80u);
    cache.Put("a", 10, 20);  // replacing counts the new size only
    EXPECT_EQ(cache.Bytes(), 60u);
    EXPECT_EQ(*cache.Find("a"), 10);
    cache.Put("huge", 4, 500);  // alone over the cap, it still stays
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(cache.Find("huge"));
    EXPECT_EQ(cache.Evictions(), 3u);
}

TEST(LruCacheTest, EntriesStillInUseStayAndCount) {
    // Values held elsewhere (a picture on screen) are not dropped: only the unused go.
    std::vector<std::string> held = {"a", "c"};
    engine::LruCache<std::string> cache(
        100, [&](const std::string& v) { return std::find(held.begin(), held.end(), v) != held.end(); });
    for (const char* key : {"a", "b", "c", "d"}) cache.Put(key, key, 40);
    EXPECT_TRUE(cache.Find("a"));
    EXPECT_FALSE(cache.Find("b"));
    EXPECT_TRUE(cache.Find("c"));
    EXPECT_TRUE(cache.Find("d"));
    EXPECT_EQ(cache.Bytes(), 120u);  // over the cap while a and c are held
    held.clear();
    cache.Put("e", "e", 40);  // the next entry brings it back under the cap
    EXPECT_LE(cache.Bytes(), 100u);
    EXPECT_TRUE(cache.Find("e"));
}
