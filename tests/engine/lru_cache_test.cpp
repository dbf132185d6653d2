#include "engine/util/lru_cache.h"

#include <gtest/gtest.h>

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
