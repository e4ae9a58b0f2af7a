#pragma once

// Polymorphic base of every smart_ptr<T>: lets a holder be destroyed through a
// pointer to the base. It has no data.
class smart_obj
{
  public:
    virtual ~smart_obj() {}
};
