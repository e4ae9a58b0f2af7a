#pragma once

class CFastPlane;

// The screen's back plane, on which every frame is composed: the destination
// of the sprite draw adapters, the rotate-and-zoom blend and additive blits,
// the quad blend and additive blits and the silhouette blit. The game sets it
// once the display exists, before the first frame (scenes may point it at
// their own drawing target). While it is null those operations draw nothing
// and answer 1, as for a plane that cannot be locked.
extern CFastPlane* g_screenPlane;
