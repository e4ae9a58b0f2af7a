#pragma once

#include <new>

// The single owner of an array made with array new. Assignment moves the
// ownership: the source keeps reading the array but no longer frees it.
template <class T> class auto_array
{
  public:
    explicit auto_array(T* p = nullptr, bool owned = true) : m_lpData(p), m_bOwned(owned && p != nullptr) {}

    // Copying moves the ownership, as assignment does.
    auto_array(auto_array& other) : m_lpData(other.m_lpData), m_bOwned(other.m_bOwned)
    {
        other.m_bOwned = false;
    }

    virtual ~auto_array() { Free(); }

    auto_array& operator=(auto_array& other)
    {
        if (&other == this) return *this;
        Free();
        m_lpData = other.m_lpData;
        m_bOwned = other.m_bOwned;
        other.m_bOwned = false;
        return *this;
    }

    void Free()
    {
        if (m_lpData != nullptr && m_bOwned) delete[] m_lpData;
        m_bOwned = false;
        m_lpData = nullptr;
    }

    // Replaces the array by a new one of n value-initialised elements (null
    // when n <= 0 or the allocation fails).
    void Resize(int n)
    {
        Free();
        m_lpData = n > 0 ? new (std::nothrow) T[n]() : nullptr;
        m_bOwned = m_lpData != nullptr;
    }

    T* get() const { return m_lpData; }
    T& operator[](int i) const { return m_lpData[i]; }
    bool IsOwner() const { return m_bOwned; }

  private:
    T* m_lpData;
    bool m_bOwned;
};
