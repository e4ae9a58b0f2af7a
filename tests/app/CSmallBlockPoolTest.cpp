#include "app/CSmallBlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {
std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}
// A heap that has no memory left until it is given some: it then serves
// through malloc and free. It counts what it is asked.
class ScarceHeap : public CSmallBlockPool::Heap
{
  public:
    bool empty = true;
    std::vector<std::size_t> requests;
    int released = 0;

    void* Allocate(std::size_t size) override
    {
        requests.push_back(size);
        return empty ? nullptr : std::malloc(size);
    }
    void Release(void* p) override
    {
        ++released;
        std::free(p);
    }
};

// Takes every block of the pool; the blocks are given back when it ends.
class DrainedPool
{
  public:
    explicit DrainedPool(CSmallBlockPool& pool) : m_pool(pool)
    {
        for (std::size_t i = 0; i < CSmallBlockPool::kBlockCount; ++i)
            m_blocks.push_back(pool.Alloc(1));
    }
    ~DrainedPool()
    {
        for (void* p : m_blocks)
            m_pool.Free(p);
    }
    void* Block(std::size_t i) const { return m_blocks[i]; }

  private:
    CSmallBlockPool& m_pool;
    std::vector<void*> m_blocks;
};
} // namespace

TEST(CSmallBlockPool, SmallRequestsComeFromThePoolLastFreedFirst)
{
    auto pool = std::make_unique<CSmallBlockPool>();
    void* first = pool->Alloc(16);
    void* second = pool->Alloc(1);
    void* third = pool->Alloc(8);
    ASSERT_TRUE(pool->Owns(first) && pool->Owns(second) && pool->Owns(third));
    // Blocks 4095, 4094, 4093 of 16 bytes: each 16 bytes below the previous.
    EXPECT_EQ(Address(first) - Address(second), 16u);
    EXPECT_EQ(Address(second) - Address(third), 16u);
    EXPECT_EQ(Address(first) % 16, 0u);
    pool->Free(second);
    EXPECT_EQ(pool->Alloc(16), second);
    pool->Free(third);
    pool->Free(first);
    EXPECT_EQ(pool->Alloc(3), first);
    EXPECT_EQ(pool->Alloc(0), third); // a request of 0 bytes is small too
    EXPECT_EQ(pool->GetFreeCount(), 4093);
}

TEST(CSmallBlockPool, LargerRequestsGoToTheHeap)
{
    auto pool = std::make_unique<CSmallBlockPool>();
    void* p = pool->Alloc(17);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(pool->Owns(p));
    EXPECT_EQ(pool->GetFreeCount(), 4096);
    pool->Free(p); // back to free(), checked by the sanitizers
    pool->Free(nullptr);
    EXPECT_EQ(pool->GetFreeCount(), 4096);
}

TEST(CSmallBlockPool, ExhaustionFallsBackToTheHeapAndRecovers)
{
    auto pool = std::make_unique<CSmallBlockPool>();
    std::vector<void*> blocks;
    for (int i = 0; i < 4096; ++i)
        blocks.push_back(pool->Alloc(4));
    for (void* p : blocks)
        ASSERT_TRUE(pool->Owns(p));
    EXPECT_EQ(pool->GetFreeCount(), 0);
    void* overflow = pool->Alloc(4);
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(pool->Owns(overflow));
    pool->Free(blocks[100]);
    EXPECT_EQ(pool->Alloc(4), blocks[100]);
    pool->Free(overflow);
    for (void* p : blocks)
        pool->Free(p);
    EXPECT_EQ(pool->GetFreeCount(), 4096);
}

TEST(CSmallBlockPool, AFullStackIgnoresAFurtherFree)
{
    auto pool = std::make_unique<CSmallBlockPool>();
    void* p = pool->Alloc(8);
    pool->Free(p);
    pool->Free(p); // freed twice: the stack is full and stays within bounds
    EXPECT_EQ(pool->GetFreeCount(), 4096);
    EXPECT_EQ(pool->Alloc(8), p);
}

TEST(CSmallBlockPool, ThreadsShareThePoolWithoutHandingABlockOutTwice)
{
    auto pool = std::make_unique<CSmallBlockPool>();
    std::vector<void*> got[4];
    std::vector<std::thread> threads;
    for (auto& mine : got)
        threads.emplace_back([&pool, &mine] {
            for (int i = 0; i < 1000; ++i)
                mine.push_back(pool->Alloc(16));
        });
    for (auto& t : threads)
        t.join();
    std::vector<void*> all;
    for (auto& mine : got)
        all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(pool->GetFreeCount(), 96);
    for (void* p : all)
        pool->Free(p);
}

// The pool exhausted and the heap out of memory: the nothrow form (Alloc)
// gives null and the throwing form (New) throws, for small and large requests
// alike; a block given back to the pool serves both again.
TEST(CSmallBlockPool, WithoutMemoryOnlyTheNothrowFormGivesNull)
{
    ScarceHeap heap;
    auto pool = std::make_unique<CSmallBlockPool>(heap);
    DrainedPool drained(*pool);
    ASSERT_EQ(pool->GetFreeCount(), 0);
    ASSERT_TRUE(heap.requests.empty());
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{1} << 20}) {
        EXPECT_EQ(pool->Alloc(size), nullptr) << size;
        EXPECT_THROW(pool->New(size), std::bad_alloc) << size;
    }
    // Each request reached the heap (a request of 0 bytes asks for 1).
    EXPECT_EQ(heap.requests.size(), 10u);
    EXPECT_EQ(heap.requests.front(), 1u);

    pool->Free(drained.Block(7));
    void* again = pool->New(16);
    EXPECT_EQ(again, drained.Block(7));
    EXPECT_THROW(pool->New(16), std::bad_alloc);
    pool->Free(again);
    EXPECT_EQ(pool->Alloc(16), drained.Block(7));

    heap.empty = false; // the heap recovers: the pool stays exhausted
    void* fromHeap = pool->New(0);
    ASSERT_NE(fromHeap, nullptr);
    EXPECT_FALSE(pool->Owns(fromHeap));
    pool->Free(fromHeap);
    EXPECT_EQ(heap.released, 1);
    pool->Free(nullptr); // not handed to the heap
    EXPECT_EQ(heap.released, 1);
}
