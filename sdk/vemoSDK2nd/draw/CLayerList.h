#pragma once

#include "platform/display/DrawContext.h"

#include <list>

class CDIBDraw;
class CDirectDraw;
class CFastDraw;
class CLayerBase;

// One of the screen's layer lists: layers in the order they were added. The
// list does not own its layers. Layers are not added or removed while their
// list is being drawn.
class CLayerList
{
  public:
    void Add(CLayerBase* layer) { m_layers.push_back(layer); }
    // Removes every entry of the layer.
    void Remove(CLayerBase* layer) { m_layers.remove(layer); }
    bool IsEmpty() const { return m_layers.empty(); }
    void Clear() { m_layers.clear(); }

    // OnDrawFastDraw (OnDrawDraw1, OnDrawDraw2) of every enabled layer, in
    // order.
    void DrawLayers(CFastDraw* screen);
    void DrawLayers(CDirectDraw* screen);
    void DrawLayers(CDIBDraw* screen);
    // OnDrawHDC of every enabled layer, in order.
    void DrawHDCLayers(HDC dc);

    // The lists of a screen.
    enum class Kind { Plain, HDC, After };
    // Adds the layer to the list of that kind in each screen object the
    // current thread has (DirectDraw, fast and DIB screens); Leave removes
    // every entry of it from the same lists of the screens the thread has
    // then.
    static void Join(CLayerBase* layer, Kind kind);
    static void Leave(CLayerBase* layer, Kind kind);

  private:
    std::list<CLayerBase*> m_layers;
};
