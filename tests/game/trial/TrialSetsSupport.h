#pragma once

// The sprite sets the banners, bubbles and panels draw from, built in memory:
// set 1 (fixed window) and set 2 (fixed text) with 28 motions each, set 3
// (bubbles) with 3, every motion a 32 x 32 frame without a plane (it draws
// nothing) unless a test gives it a plane of its own.
#include "TrialTestSupport.h"

#include <map>
#include <memory>
#include <utility>

namespace trialtest {

class TrialSetsTest : public TrialTest
{
  protected:
    // Motion m of the set shows the plane (w x h, its whole size); call
    // before the objects are made.
    CFastPlane* Give(int set, int m, std::unique_ptr<CFastPlane> plane)
    {
        int w = 0, h = 0;
        plane->GetSize(&w, &h);
        CFastPlane* raw = plane.get();
        m_planes.push_back(std::move(plane));
        m_frames[{set, m}] = objecttest::Frame(w, h, raw);
        return raw;
    }
    // A solid plane of the screen's format, keyed on magenta.
    CFastPlane* GiveSolid(int set, int m, int w, int h, COLORREF colour)
    {
        return Give(set, m, Solid(w, h, colour));
    }
    // An alpha plane, opaque in one colour (a label).
    CFastPlane* GiveLabel(int set, int m, int w, int h, COLORREF colour)
    {
        auto plane = MakePlane(12, w, h);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                drawtest::PutPixel(*plane, px, py,
                                   {GetBValue(colour), GetGValue(colour), GetRValue(colour), 255});
        return Give(set, m, std::move(plane));
    }
    // Hands the sets to the loader.
    void LoadSets()
    {
        std::vector<objecttest::FakeSpriteLoader::Set> sets(4);
        sets[0] = {{objecttest::Frame(1, 1)}};
        const int motions[4] = {1, 28, 28, 3};
        for (int set = 1; set < 4; ++set)
            for (int m = 0; m < motions[set]; ++m) {
                auto it = m_frames.find({set, m});
                sets[set].push_back({it != m_frames.end() ? it->second : objecttest::Frame(32, 32)});
            }
        m_owner.loader.SetSets(sets);
    }

    std::vector<std::unique_ptr<CFastPlane>> m_planes;
    std::map<std::pair<int, int>, SSpriteFrame> m_frames;
};

} // namespace trialtest
