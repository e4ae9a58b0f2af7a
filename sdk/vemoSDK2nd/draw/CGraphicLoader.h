#pragma once

#include "platform/display/DrawContext.h"
#include "platform/display/ImagePlugin.h"
#include "platform/Types.h"
#include "util/Factory.h"

#include <cstddef>
#include <memory>

class IFile;
namespace platform {
struct Picture;
}

// One entry of a logical palette.
struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// Decodes an image file that is already in memory (an IFile; it must outlive
// the loader) by the first of three readers that takes it: a bitmap (.bmp)
// read in place, the system's picture decoders (PNG, JPEG, GIF, ICO, WMF:
// platform/display/PictureDecoder.h), or the image plug-in of the file's
// extension, "spi/if" + extension + ".spi" in the game folder
// (platform/display/ImagePlugin.h). Then it reports the image's size in pixels
// and draws it onto a drawing context, or copies a 24-bit bitmap into 32-bit
// pixels. A loader is made per image (see GraphicLoaderFactory), used once and
// deleted; deleting it releases what Release releases.
//
// Bitmaps are checked against the file before they are taken: the header,
// masks and colour table must lie inside the file, the pixel data must start
// inside it, and uncompressed rows (height x row stride) must fit in what
// follows. A refused bitmap and a plug-in file that cannot be loaded are
// logged; every other failure is only a result.
class CGraphicLoader
{
  public:
    CGraphicLoader();
    CGraphicLoader(const CGraphicLoader&) = delete;
    CGraphicLoader& operator=(const CGraphicLoader&) = delete;

    // 0 a reader took the image (LoadBMP, else LoadOLE, else LoadPlugin), 1
    // none did.
    virtual int Load(IFile* file);
    // The image's size in pixels (a bitmap stored top row first has a
    // negative height in its header; its row count is given). 0, or 1 when
    // nothing is loaded.
    virtual int GetSize(int* width, int* height);
    // Draws the whole image at (0, 0) of the context. 0 drawn, 1 failed or
    // nothing loaded.
    virtual int Draw(HDC dc);
    // Copies a 24-bit uncompressed bitmap into 32-bit pixels (blue, green,
    // red, 0), the image's top row first, rows pitch bytes apart. 0 copied; 1
    // not a bitmap; 2 compressed; 3 not 24 bits per pixel.
    virtual int CopyTo32(DWORD* pixels, int pitch);
    // Forgets the image, closes the plug-in and frees its blocks. 0.
    virtual int Release();
    // A 256-entry palette for a bitmap of up to 8 bits per pixel: entries 0-9
    // and 246-255 name the fixed system colours (red byte = index,
    // PC_EXPLICIT); from entry 10 the bitmap's colours (PC_RESERVED |
    // PC_NOCOLLAPSE), at most 2, 4, 16 or 236 of them for 1, 2, 4 and 8 bits and no
    // more than its table holds; the rest up to 245 zeroed. 0, 1 not a bitmap,
    // 2 more than 8 bits per pixel.
    virtual int GetPalette(PALETTEENTRY* entries);
    virtual ~CGraphicLoader();

    // The readers. LoadBMP: 0 taken, 1 not a bitmap (fewer than 54 bytes, no
    // "BM", or refused by the checks). LoadOLE: 0 taken, 1 no data, 2 no
    // decoder takes it. LoadPlugin: 0 taken, 1 no plug-in takes it.
    virtual int LoadBMP(IFile* file);
    virtual int LoadOLE(IFile* file);
    virtual int LoadPlugin(IFile* file);
    // Frees the blocks the plug-in's GetPicture handed over.
    virtual void FreePluginBuffers();

  private:
    // bitmap reader
    const BYTE* m_lpData = nullptr;
    const BYTE* m_lpBitmapInfo = nullptr;
    std::size_t m_nBitmapInfoSize = 0;
    const BYTE* m_lpBits = nullptr;
    std::size_t m_nBitsSize = 0;
    // picture decoder
    std::unique_ptr<platform::Picture> m_lpPicture;
    // plug-in reader
    void* m_hModule = nullptr;
    VmoIsSupportedProc m_lpIsSupported = nullptr;
    VmoGetPictureInfoProc m_lpGetPictureInfo = nullptr;
    VmoGetPictureProc m_lpGetPicture = nullptr;
    IFile* m_lpFile = nullptr;
    void* m_hPluginBits = nullptr;
    void* m_hPluginInfo = nullptr;
};

// The process-wide holder of the factory every plane asks for its loaders.
PrototypeFactory<CGraphicLoader>& GraphicLoaderFactory();
