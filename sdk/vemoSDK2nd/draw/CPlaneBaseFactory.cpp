/*
 * Keeps the process-wide factory slot and builds planes. An installed factory always wins;
 * otherwise the current draw type picks the plane class, and nothrow allocation turns an
 * allocation failure into null.
 */
#include "draw/CPlaneBaseFactory.h"

#include "app/CAppManager.h"
#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "draw/CPlane.h"

#include <new>

CPlaneBaseFactory::~CPlaneBaseFactory() = default;

smart_ptr<CPlaneBaseFactory>& PlaneBaseFactory()
{
    // A function-local static is built on first call, so the holder exists before any use whatever
    // the static initialisation order.
    static smart_ptr<CPlaneBaseFactory> holder;
    return holder;
}

CPlaneBase* CreatePlane()
{
    smart_ptr<CPlaneBaseFactory>& factory = PlaneBaseFactory();
    if (factory.get()) return factory->CreatePlane();
    switch (CAppManager::GetDrawType()) {
    case 1:
        return new (std::nothrow) CPlane;
    case 2:
        return new (std::nothrow) CDIB32;
    case 3:
        return new (std::nothrow) CFastPlane;
    default:
        return nullptr;
    }
}
