#pragma once

#include "util/smart_aobj.h"

#include <new>

// Ring ownership (as smart_ptr<T>) of an array made with array new. The element
// size and count are kept beside the data so that users can copy or clear the
// array without knowing T.
template <class T> class smart_array : public smart_aobj
{
  public:
    smart_array()
        : m_lpData(nullptr), m_nElemSize(sizeof(T)), m_nCount(0), m_lpNext(nullptr), m_lpPrev(nullptr)
    {
    }

    smart_array(const smart_array& source) : smart_array() { Join(source); }

    ~smart_array() override { Release(); }

    smart_array& operator=(const smart_array& other)
    {
        if (&other == this) return *this;
        Release();
        Join(other);
        return *this;
    }

    // Releases what is held, then owns a new array of n elements (count 0 and
    // a ring of one around null when the allocation fails).
    void Add(int n)
    {
        Release();
        m_lpData = n > 0 ? new (std::nothrow) T[n]() : nullptr;
        m_nCount = m_lpData ? n : 0;
        m_lpNext = m_lpPrev = this;
    }

    void Release()
    {
        if (m_lpNext != nullptr) {
            if (m_lpNext == this) {
                delete[] m_lpData;
            } else {
                m_lpNext->m_lpPrev = m_lpPrev;
                m_lpPrev->m_lpNext = m_lpNext;
            }
        }
        m_lpData = nullptr;
        m_nCount = 0;
        m_lpNext = m_lpPrev = nullptr;
    }

    T* get() const { return m_lpData; }
    T& operator[](int i) const { return m_lpData[i]; }
    int GetSize() const { return m_nCount; }
    int GetElemSize() const { return m_nElemSize; }

  private:
    void Join(const smart_array& source)
    {
        m_lpData = source.m_lpData;
        m_nCount = source.m_nCount;
        if (source.m_lpNext == nullptr) return;
        smart_array& src = const_cast<smart_array&>(source);
        m_lpNext = &src;
        m_lpPrev = src.m_lpPrev;
        src.m_lpPrev->m_lpNext = this;
        src.m_lpPrev = this;
    }

    T* m_lpData;
    int m_nElemSize;
    int m_nCount;
    smart_array* m_lpNext;
    smart_array* m_lpPrev;
};
