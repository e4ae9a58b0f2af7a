#pragma once

#include "util/smart_obj.h"

#include <new>

// Shared ownership of one object by a ring of holders, without a count: all
// owning holders of an object are linked in a circular list, and the holder
// that releases while alone in its ring deletes the object. A holder with null
// links is non-owning: it carries the pointer and never deletes it.
// Copies cost a constant-time ring insertion, no allocation, no atomics.
// Not thread-safe: a ring belongs to the thread that uses its object.
template <class T> class smart_ptr : public smart_obj
{
  public:
    smart_ptr() : m_lpObj(nullptr), m_lpNext(nullptr), m_lpPrev(nullptr) {}

    // owned: a ring of one around p (also when p is null); otherwise a
    // non-owning holder.
    smart_ptr(T* p, bool owned = true) : m_lpObj(p), m_lpNext(nullptr), m_lpPrev(nullptr)
    {
        if (owned) m_lpNext = m_lpPrev = this;
    }

    smart_ptr(const smart_ptr& source) : m_lpObj(nullptr), m_lpNext(nullptr), m_lpPrev(nullptr)
    {
        Join(source);
    }

    ~smart_ptr() override { Release(); }

    smart_ptr& operator=(const smart_ptr& other)
    {
        if (&other == this) return *this;
        Release();
        Join(other);
        return *this;
    }

    // The last owning holder deletes the object; others leave the ring.
    virtual void Release()
    {
        if (m_lpNext != nullptr) {
            if (m_lpNext == this) {
                delete m_lpObj;
            } else {
                m_lpNext->m_lpPrev = m_lpPrev;
                m_lpPrev->m_lpNext = m_lpNext;
            }
        }
        m_lpObj = nullptr;
        m_lpNext = m_lpPrev = nullptr;
    }

    // Release, then own a new default-constructed T (a ring of one around null
    // when the allocation fails).
    void New()
    {
        Release();
        m_lpObj = new (std::nothrow) T();
        m_lpNext = m_lpPrev = this;
    }

    // Release, then own (or merely carry) p.
    void Add(T* p, bool owned = true)
    {
        Release();
        m_lpObj = p;
        if (owned) m_lpNext = m_lpPrev = this;
    }

    T* get() const { return m_lpObj; }
    T& operator*() const { return *m_lpObj; }
    T* operator->() const { return m_lpObj; }
    bool isNull() const { return m_lpObj == nullptr; }
    explicit operator bool() const { return m_lpObj != nullptr; }

    bool IsOwner() const { return m_lpNext != nullptr; }
    // The number of holders in this ring (1 for a ring of one, 0 when not owning).
    int RingSize() const
    {
        if (m_lpNext == nullptr) return 0;
        int n = 1;
        for (const smart_ptr* p = m_lpNext; p != this; p = p->m_lpNext)
            ++n;
        return n;
    }

  private:
    // Takes source's pointer; joins its ring directly before it when it owns.
    void Join(const smart_ptr& source)
    {
        m_lpObj = source.m_lpObj;
        if (source.m_lpNext == nullptr) return;
        smart_ptr& src = const_cast<smart_ptr&>(source);
        m_lpNext = &src;
        m_lpPrev = src.m_lpPrev;
        src.m_lpPrev->m_lpNext = this;
        src.m_lpPrev = this;
    }

    T* m_lpObj;
    smart_ptr* m_lpNext;
    smart_ptr* m_lpPrev;
};
