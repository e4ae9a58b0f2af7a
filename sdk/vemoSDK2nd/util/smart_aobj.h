#pragma once

// Polymorphic base of every smart_array<T>.
class smart_aobj
{
  public:
    virtual ~smart_aobj() {}
};
