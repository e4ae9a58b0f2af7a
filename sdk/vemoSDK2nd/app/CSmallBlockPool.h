#pragma once

#include "app/CCriticalSection.h"

#include "platform/Types.h"

#include <cstddef>

// The program's small-block allocator: requests of 16 bytes or less come from
// a fixed pool of 4096 blocks of 16 bytes, handed out last-freed-first; larger
// requests, and small ones while the pool is exhausted, go to the heap
// (malloc unless another heap is given). Blocks are told apart by address when
// they are freed. Shared by all threads.
//
// The program's global operator new calls New (its throwing forms) and Alloc
// (its nothrow forms), and operator delete calls Free.
class CSmallBlockPool
{
  public:
    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kBlockCount = 4096;

    // Where the requests the pool does not serve go. Allocate gives null when
    // no memory is left; Release takes what Allocate gave.
    class Heap
    {
      public:
        virtual void* Allocate(std::size_t size) = 0;
        virtual void Release(void* p) = 0;

      protected:
        ~Heap() = default;
    };
    // malloc and free; usable until the process ends.
    static Heap& SystemHeap();

    // The heap must outlive the pool.
    explicit CSmallBlockPool(Heap& heap = SystemHeap());
    CSmallBlockPool(const CSmallBlockPool&) = delete;
    CSmallBlockPool& operator=(const CSmallBlockPool&) = delete;

    // Null only when the heap has no memory left for the request.
    void* Alloc(std::size_t size);
    // Never null: throws std::bad_alloc where Alloc gives null.
    void* New(std::size_t size);
    // Null is accepted (and does nothing).
    void Free(void* p);
    bool Owns(const void* p) const;
    int GetFreeCount();

    // The pool behind the program's global allocation: made on first use and
    // never destroyed, so objects freed during process exit still find it.
    static CSmallBlockPool& Global();

  private:
    alignas(16) unsigned char m_abStorage[kBlockSize * kBlockCount];
    WORD m_awFree[kBlockCount];
    std::size_t m_nCount;
    CCriticalSection m_cs;
    Heap& m_heap;
};
