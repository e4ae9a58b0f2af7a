#pragma once

// Gives an object an unowned pointer to the object that owns it. The owner
// writes itself in when it attaches the object; it is null until then.
template <class T> class mediator
{
  public:
    mediator() : m_lpOuter(nullptr) {}
    void SetOutClass(T* owner) { m_lpOuter = owner; }
    T* GetOutClass() const { return m_lpOuter; }

  private:
    T* m_lpOuter;
};
