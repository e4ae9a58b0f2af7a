/*
 * Serves small requests from an in-object array of fixed blocks, tracked by a stack of free
 * indices, and passes the rest to the Heap. Alloc pops an index under the lock. Free recognises
 * pool blocks by their address range, so heap pointers go back to the Heap without taking the
 * lock.
 */
#include "app/CSmallBlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Trivially destructible, so that it stays usable while the process ends.
class CMallocHeap final : public CSmallBlockPool::Heap
{
  public:
    void* Allocate(std::size_t size) override { return std::malloc(size); }
    void Release(void* p) override { std::free(p); }
};
} // namespace

CSmallBlockPool::Heap& CSmallBlockPool::SystemHeap()
{
    // constinit makes the heap constant-initialised, so it exists before any dynamic
    // initialisation can call Global.
    static constinit CMallocHeap heap;
    return heap;
}

CSmallBlockPool::CSmallBlockPool(Heap& heap) : m_nCount(kBlockCount), m_heap(heap)
{
    // Index i sits at slot i, so the first Alloc pops index 4095, the last block of storage.
    for (std::size_t i = 0; i < kBlockCount; ++i)
        m_awFree[i] = static_cast<WORD>(i);
}

bool CSmallBlockPool::Owns(const void* p) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const auto base = reinterpret_cast<std::uintptr_t>(m_abStorage);
    // An address below base fails the first test, so the unsigned subtraction never wraps.
    return address >= base && address - base < sizeof m_abStorage;
}

void* CSmallBlockPool::Alloc(std::size_t size)
{
    m_cs.Enter();
    if (m_nCount > 0 && size <= kBlockSize) {
        const std::size_t index = m_awFree[--m_nCount];
        m_cs.Leave();
        return m_abStorage + kBlockSize * index;
    }
    m_cs.Leave();
    // A request of 0 bytes still gets a block of its own.
    return m_heap.Allocate(size != 0 ? size : 1);
}

void* CSmallBlockPool::New(std::size_t size)
{
    void* p = Alloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void CSmallBlockPool::Free(void* p)
{
    if (p == nullptr) return;
    if (!Owns(p)) {
        m_heap.Release(p);
        return;
    }
    const std::size_t index =
        (reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(m_abStorage)) / kBlockSize;
    m_cs.Enter();
    // A full stack means this block is freed twice; pushing it would write past the stack.
    if (m_nCount < kBlockCount) m_awFree[m_nCount++] = static_cast<WORD>(index);
    m_cs.Leave();
}

int CSmallBlockPool::GetFreeCount()
{
    m_cs.Enter();
    const int count = static_cast<int>(m_nCount);
    m_cs.Leave();
    return count;
}

CSmallBlockPool& CSmallBlockPool::Global()
{
    alignas(CSmallBlockPool) static unsigned char storage[sizeof(CSmallBlockPool)];
    // Placement new into static storage builds the pool once on the first call, and no destructor
    // is ever registered for it.
    static CSmallBlockPool* pool = new (storage) CSmallBlockPool;
    return *pool;
}
