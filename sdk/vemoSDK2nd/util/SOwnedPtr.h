#pragma once

// An owned flag and a pointer: the element of the kit's vectors of owned
// objects. Copying and assignment move the ownership (the source keeps its
// pointer but no longer deletes it), so a vector that reallocates never
// deletes an object twice.
template <class T> class SOwnedPtr
{
  public:
    SOwnedPtr() : m_bOwned(false), m_lpObj(nullptr) {}
    SOwnedPtr(T* p, bool owned) : m_bOwned(owned), m_lpObj(p) {}

    SOwnedPtr(const SOwnedPtr& other) noexcept : m_bOwned(other.m_bOwned), m_lpObj(other.m_lpObj)
    {
        other.m_bOwned = false;
    }
    SOwnedPtr(SOwnedPtr&& other) noexcept : m_bOwned(other.m_bOwned), m_lpObj(other.m_lpObj)
    {
        other.m_bOwned = false;
    }

    ~SOwnedPtr() { Free(); }

    SOwnedPtr& operator=(const SOwnedPtr& other) noexcept
    {
        Assign(other);
        return *this;
    }
    SOwnedPtr& operator=(SOwnedPtr&& other) noexcept
    {
        Assign(other);
        return *this;
    }

    // Deletes the object when owned; the pair is then empty.
    void Free()
    {
        if (m_bOwned) delete m_lpObj;
        m_bOwned = false;
        m_lpObj = nullptr;
    }

    // Hands the object over to the caller; the pair is then empty.
    T* Take()
    {
        T* p = m_lpObj;
        m_lpObj = nullptr;
        m_bOwned = false;
        return p;
    }

    T* get() const { return m_lpObj; }
    T* operator->() const { return m_lpObj; }
    T& operator*() const { return *m_lpObj; }
    bool IsOwner() const { return m_bOwned; }

  private:
    void Assign(const SOwnedPtr& other)
    {
        if (&other == this) return;
        if (m_lpObj != other.m_lpObj) {
            if (m_bOwned && m_lpObj != nullptr) delete m_lpObj;
            m_lpObj = other.m_lpObj;
            m_bOwned = other.m_bOwned;
        } else {
            // Same object on both sides: only the flag moves.
            m_bOwned = other.m_bOwned || m_bOwned;
        }
        other.m_bOwned = false;
    }

    mutable bool m_bOwned;
    T* m_lpObj;
};
