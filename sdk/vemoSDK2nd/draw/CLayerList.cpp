#include "draw/CLayerList.h"

#include "app/CAppManager.h"
#include "draw/CDIBDraw.h"
#include "draw/CDirectDraw.h"
#include "draw/CFastDraw.h"
#include "draw/CLayerBase.h"

namespace {
// The list of a kind in a screen of any kind (each offers the same three).
template <class Screen> CLayerList* ListOf(Screen* screen, CLayerList::Kind kind)
{
    switch (kind) {
    case CLayerList::Kind::HDC:
        return screen->GetHDCLayerList();
    case CLayerList::Kind::After:
        return screen->GetAfterLayerList();
    case CLayerList::Kind::Plain:
        break;
    }
    return screen->GetLayerList();
}

// Calls f with the list of the kind of every screen object the thread has,
// in the order DirectDraw, fast, DIB screen.
template <class F> void ForEachScreenList(CLayerList::Kind kind, F f)
{
    if (CDirectDraw* draw1 = CAppManager::GetDraw1()) f(ListOf(draw1, kind));
    if (CFastDraw* fast = CAppManager::GetFastDraw()) f(ListOf(fast, kind));
    if (CDIBDraw* draw2 = CAppManager::GetDraw2()) f(ListOf(draw2, kind));
}
} // namespace

void CLayerList::DrawLayers(CFastDraw* screen)
{
    for (CLayerBase* layer : m_layers)
        if (layer->IsEnable()) layer->OnDrawFastDraw(screen);
}

void CLayerList::DrawLayers(CDirectDraw* screen)
{
    for (CLayerBase* layer : m_layers)
        if (layer->IsEnable()) layer->OnDrawDraw1(screen);
}

void CLayerList::DrawLayers(CDIBDraw* screen)
{
    for (CLayerBase* layer : m_layers)
        if (layer->IsEnable()) layer->OnDrawDraw2(screen);
}

void CLayerList::DrawHDCLayers(HDC dc)
{
    for (CLayerBase* layer : m_layers)
        if (layer->IsEnable()) layer->OnDrawHDC(dc);
}

void CLayerList::Join(CLayerBase* layer, Kind kind)
{
    ForEachScreenList(kind, [layer](CLayerList* list) { list->Add(layer); });
}

void CLayerList::Leave(CLayerBase* layer, Kind kind)
{
    ForEachScreenList(kind, [layer](CLayerList* list) { list->Remove(layer); });
}
