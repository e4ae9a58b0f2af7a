#pragma once

// The layout pairs of the keyed copies, the rectangle one (ColorKeyBltWorker)
// and the quad one (effect/quad/QuadBltWorker): each layout onto itself, the
// alpha layouts onto the plain layouts of their channel order, and the plain
// layouts into the alpha layouts.
#include "draw/pixel/BltDispatch.h"
#include "draw/pixel/PixelLayout.h"

namespace pixel {

using ColorKeyPairs = PairList<
    // the same layout on both sides
    Pair<Layout565, Layout565>, Pair<Layout555, Layout555>, Pair<LayoutBGR24, LayoutBGR24>,
    Pair<LayoutRGB24, LayoutRGB24>, Pair<LayoutBGRX32, LayoutBGRX32>, Pair<LayoutRGBX32, LayoutRGBX32>,
    Pair<LayoutA565, LayoutA565>, Pair<LayoutA555, LayoutA555>, Pair<LayoutARGB, LayoutARGB>,
    Pair<LayoutABGR, LayoutABGR>,
    // alpha planes onto their plain layouts
    Pair<LayoutA565, Layout565>, Pair<LayoutA555, Layout555>, Pair<LayoutARGB, LayoutBGR24>,
    Pair<LayoutABGR, LayoutRGB24>, Pair<LayoutARGB, LayoutBGRX32>, Pair<LayoutABGR, LayoutRGBX32>,
    // plain planes into alpha planes
    Pair<Layout565, LayoutA565>, Pair<Layout555, LayoutA555>, Pair<LayoutBGR24, LayoutARGB>,
    Pair<LayoutRGB24, LayoutARGB>, Pair<LayoutBGRX32, LayoutARGB>, Pair<LayoutRGBX32, LayoutARGB>,
    Pair<LayoutBGR24, LayoutABGR>, Pair<LayoutRGB24, LayoutABGR>, Pair<LayoutBGRX32, LayoutABGR>,
    Pair<LayoutRGBX32, LayoutABGR>>;

} // namespace pixel
