#pragma once

// Stand-ins for the scenario engine's collaborators in fuzz targets: planes
// without pixels whose blits check that no position reaches the int limits,
// a plane loader of such planes and a text object that draws nothing.
#include "fakes/PlaneLoader.h"
#include "fakes/RecordingPlane.h"
#include "fakes/TextObject.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace fuzzfakes {

inline void CheckPosition(int x, int y)
{
    if (x < -(1 << 25) || x > (1 << 25) || y < -(1 << 25) || y > (1 << 25)) std::abort();
}

class Plane : public fakes::RecordingPlane
{
  public:
    using fakes::RecordingPlane::RecordingPlane;

  protected:
    int OnCall(const fakes::PlaneCall& c) override
    {
        if (c.src != nullptr) CheckPosition(c.x, c.y);
        if (std::string(c.op) == "FlushBlt" && c.rect) CheckPosition(c.rect->left, c.rect->top);
        return 0;
    }
};

using Loader = fakes::PlaneLoader;

// A text object whose pages are such planes.
class Text : public fakes::TextObject
{
  public:
    Text() : fakes::TextObject([](int w, int h) { return std::make_unique<Plane>(w, h); }) {}
};

} // namespace fuzzfakes
