/*
 * Installs the fake display and desktop backends on first use and returns the same instance on
 * every later call, so tests steer what the platform layer calls.
 */
#include "fakes/PlatformFakes.h"

platform::FakeDisplayBackend& FakeDisplay()
{
    static platform::FakeDisplayBackend* fake = [] {
        auto* backend = new platform::FakeDisplayBackend; // outlives every surface of the binary
        platform::SetDisplayBackend(backend);
        return backend;
    }();
    return *fake;
}

platform::FakeDesktopBackend& FakeDesktop()
{
    static platform::FakeDesktopBackend* fake = [] {
        auto* backend = new platform::FakeDesktopBackend;
        platform::SetDesktopBackend(backend);
        return backend;
    }();
    return *fake;
}
