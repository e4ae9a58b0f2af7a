#include "app/CSmallBlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>

CSmallBlockPool::CSmallBlockPool() : m_nCount(kBlockCount)
{
    for (std::size_t i = 0; i < kBlockCount; ++i)
        m_awFree[i] = static_cast<WORD>(i);
}

bool CSmallBlockPool::Owns(const void* p) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const auto base = reinterpret_cast<std::uintptr_t>(m_abStorage);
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
    return std::malloc(size);
}

void CSmallBlockPool::Free(void* p)
{
    if (!Owns(p)) {
        std::free(p);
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
    static CSmallBlockPool* pool = new (storage) CSmallBlockPool;
    return *pool;
}
