#pragma once

#include "platform/display/DrawContext.h"

#include <list>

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

    // OnDrawFastDraw of every enabled layer, in order.
    void DrawLayers(CFastDraw* screen);
    // OnDrawHDC of every enabled layer, in order.
    void DrawHDCLayers(HDC dc);

  private:
    std::list<CLayerBase*> m_layers;
};
