// Every number the menu scenes ask of the demo data exists: the thumbnails,
// the gallery pictures, the music entries and the sprite sets with their
// motions.
#include "DemoSceneRun.h"

#include "file/CPlaneLoaderBase.h"
#include "game/scene/CSceneGalleryBGM.h"
#include "game/scene/CSceneGalleryCG.h"
#include "sound/CBGMLoader.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"

#include <gtest/gtest.h>

namespace {

using scenerun::DemoSceneRun;
using scenerun::ExpectNoSceneLog;

bool Loads(CPlaneLoaderBase<CFastPlane>* loader, int n)
{
    // Numbers past the loader's size count as missing rather than being passed to GetPlane.
    CPlaneBase* plane = n < loader->GetSize() ? loader->GetPlane(n) : nullptr;
    return plane && plane->IsLoaded();
}

TEST(MenuSceneData, EveryEntryTheMenuScenesAskForIsThere)
{
    // Scene 4 is entered uncalled. Only the loaders are inspected, at frame 0.
    DemoSceneRun run("menu-data", 4, false);
    run.checks[0] = [](CAppMain& app) {
        // Every thumbnail up to and including the locked one must load, and the locked one must be
        // exactly one cell in size.
        for (int t = 0; t <= CSceneGalleryCG::kLockedThumbnail; ++t)
            EXPECT_TRUE(Loads(app.GetSampleLoader(), t)) << "thumbnail " << t;
        CPlaneBase* locked = app.GetSampleLoader()->GetPlane(CSceneGalleryCG::kLockedThumbnail);
        int w = 0, h = 0;
        locked->GetSize(&w, &h);
        EXPECT_EQ(w, CSceneGalleryCG::kCellWidth);
        EXPECT_EQ(h, CSceneGalleryCG::kCellHeight);
        // Each table cell needs all count pictures from its mark on.
        for (const auto& cell : CSceneGalleryCG::kCellTable)
            for (int k = 0; k < cell.count; ++k)
                EXPECT_TRUE(Loads(app.GetBGLoader(), cell.mark + k)) << "picture " << cell.mark + k;
        EXPECT_EQ(app.GetBGLoader()->GetSize(), 200);
        // The gallery menu's music and the music gallery's rows.
        EXPECT_GE(app.GetAudioManager()->GetBGMLoader()->GetSize(), 12);
        const struct
        {
            int set, motions;
        } sets[] = {{4, 6}, {5, 5}, {6, 2}, {7, 2 * CSceneGalleryBGM::kRows}};
        for (const auto& s : sets) {
            ASSERT_NE(app.GetSpriteLoader()->GetSprite(s.set), nullptr) << s.set;
            EXPECT_GE(app.GetSpriteLoader()->GetChara(s.set)->GetSpriteMax(), s.motions) << s.set;
        }
    };
    const apptest::SRun r = run.Run("", 1);
    ExpectNoSceneLog(r);
}

} // namespace
