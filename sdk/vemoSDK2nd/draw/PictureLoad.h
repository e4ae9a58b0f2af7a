#pragma once

// Reading a picture file into pixels through the graphic loader
// (draw/CGraphicLoader.h): the one recipe of every plane and bitmap that loads
// pictures. Each caller says how its pixels are made and drawn on.
#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <functional>
#include <string>

class CFile;
class CGraphicLoader;

// Where LoadPicture puts the picture.
struct SPictureTarget
{
    // Makes pixels of the picture's size; false when they cannot be made.
    std::function<bool(int width, int height)> makePixels;
    // A drawing context on the pixels (null when none can be had), and its
    // return after drawing.
    std::function<HDC()> beginPaint;
    std::function<void()> endPaint;
    // Optional: takes the picture straight from the loader instead of having
    // it drawn; true when it did.
    std::function<bool(CGraphicLoader& loader)> copy = nullptr;
    // Optional: told of a file that was read but that no reader takes.
    std::function<void(CFile& file)> refused = nullptr;
};

// How far LoadPicture came. The numbers are the planes' load results.
enum class PictureLoad {
    Loaded = 0,
    Unreadable = 1,    // the file cannot be read
    Refused = 2,       // no loader, or no reader takes the file
    NoSize = 3,        // the loader gives no size
    NoPixels = 4,      // makePixels failed
    NoContext = 5,     // beginPaint gave no context
    DrawFailed = 6,    // drawing failed (the context is given back)
    ReleaseFailed = 7, // the loader's release failed (the pixels are in)
};

// Reads fileName, has a loader from GraphicLoaderFactory take it, asks for
// pixels of its size, lets the target copy the picture or else draws it at
// (0, 0) of the target's context, and releases the loader. Stops at the first
// step that fails.
PictureLoad LoadPicture(const std::string& fileName, const SPictureTarget& target);

// The bitmaps' load results (CDIBitmap, CDIB32Base): 0 loaded (a failed
// release included), 1 not read or taken by no reader, 2 no size, 3 no pixels,
// 4 no context or drawing failed.
int BitmapLoadResult(PictureLoad result);
