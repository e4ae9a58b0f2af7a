#pragma once

#include <new>

// Factories: an object that makes new objects of one class, and the holder of
// the factory that a part of the kit asks for them.
class TFactoryBase
{
  public:
    virtual ~TFactoryBase() {}
};

// Makes plain new T objects; null when out of memory. The caller owns them.
template <class T> class Factory : public TFactoryBase
{
  public:
    virtual T* Create() { return new (std::nothrow) T; }
};

// Holds the factory of T: a Factory<T> made at construction, owned when it
// could be made (GetFactory is then null).
template <class T> class PrototypeFactory
{
  public:
    PrototypeFactory() : m_lpFactory(new (std::nothrow) Factory<T>) { m_bOwned = m_lpFactory != nullptr; }
    virtual ~PrototypeFactory() { Free(); }
    PrototypeFactory(const PrototypeFactory&) = delete;
    PrototypeFactory& operator=(const PrototypeFactory&) = delete;

    Factory<T>* GetFactory() const { return m_lpFactory; }

  private:
    void Free()
    {
        if (m_bOwned) delete m_lpFactory;
        m_lpFactory = nullptr;
        m_bOwned = false;
    }

    bool m_bOwned = false;
    Factory<T>* m_lpFactory;
};
