/*
 * Runs the shared picture-loading recipe. It reads the file, gives it to a loader from the graphic
 * loader factory, and sizes the target's pixels. It then lets the target copy from the loader or
 * draws into a paint context, and releases the loader. BitmapLoadResult folds these outcomes into
 * the bitmaps' smaller set of codes.
 */
#include "draw/PictureLoad.h"

#include "draw/CGraphicLoader.h"
#include "file/CFile.h"

#include <memory>

PictureLoad LoadPicture(const std::string& fileName, const SPictureTarget& target)
{
    CFile file;
    if (file.Read(fileName) != 0) return PictureLoad::Unreadable;
    Factory<CGraphicLoader>* factory = GraphicLoaderFactory().GetFactory();
    // The unique_ptr deletes the loader on every early return below.
    std::unique_ptr<CGraphicLoader> loader(factory ? factory->Create() : nullptr);
    if (!loader) return PictureLoad::Refused;
    if (loader->Load(&file) != 0) {
        if (target.refused) target.refused(file);
        return PictureLoad::Refused;
    }
    int width = 0;
    int height = 0;
    if (loader->GetSize(&width, &height) != 0) return PictureLoad::NoSize;
    if (!target.makePixels(width, height)) return PictureLoad::NoPixels;
    // A target without copy, or whose copy declines, falls back to drawing.
    if (!target.copy || !target.copy(*loader)) {
        HDC dc = target.beginPaint();
        if (!dc) return PictureLoad::NoContext;
        const bool drawn = loader->Draw(dc) == 0;
        // endPaint runs before the draw result is checked, so the context is given back even after
        // a failed draw.
        target.endPaint();
        if (!drawn) return PictureLoad::DrawFailed;
    }
    return loader->Release() == 0 ? PictureLoad::Loaded : PictureLoad::ReleaseFailed;
}

int BitmapLoadResult(PictureLoad result)
{
    switch (result) {
    case PictureLoad::Loaded:
    case PictureLoad::ReleaseFailed:
        return 0;
    case PictureLoad::Unreadable:
    case PictureLoad::Refused:
        return 1;
    case PictureLoad::NoSize:
        return 2;
    case PictureLoad::NoPixels:
        return 3;
    default:
        return 4;
    }
}
