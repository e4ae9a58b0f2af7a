/*
 * Load first clears any earlier image, then tries the readers in turn. Each reader fills only its
 * own group of members, and GetSize and Draw pick a reader by testing which group is set, in the
 * same order: bitmap, picture, plug-in. The bitmap reader keeps pointers into the file's memory
 * instead of copying it. Release empties every group, and the destructor calls it.
 */
#include "draw/CGraphicLoader.h"

#include "log/CErrorLog.h"
#include "file/FilePath.h"
#include "file/IFile.h"
#include "platform/display/DibHeader.h"
#include "platform/files/FileSystem.h"
#include "platform/display/PictureDecoder.h"
#include "platform/SharedLibrary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Assembles a little-endian 32-bit value byte by byte, whatever the alignment. For example, bytes
// 36 00 00 00 give 54.
DWORD Read32(const BYTE* p)
{
    return p[0] | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}
void Put32(BYTE* p, DWORD v)
{
    std::memcpy(p, &v, 4);
}

// The pixel data offset sits at byte 10 of this 14-byte file header (see Read32(data + 10) in
// LoadBMP).
constexpr std::size_t kFileHeaderSize = 14;
// The smallest file the bitmap reader looks at: the file header and a
// 40-byte bitmap header.
constexpr std::size_t kMinBitmapFile = 54;
// Plug-ins are asked only about files of at least this many bytes.
constexpr DWORD kMinPluginFile = 2048;

bool FileExists(const std::string& kitPath)
{
    std::FILE* f = platform::OpenFile(kitPath, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

} // namespace

PrototypeFactory<CGraphicLoader>& GraphicLoaderFactory()
{
    // A function-local static, built on first call; C++ makes that first construction thread-safe.
    static PrototypeFactory<CGraphicLoader> factory;
    return factory;
}

CGraphicLoader::CGraphicLoader() = default;

CGraphicLoader::~CGraphicLoader()
{
    Release();
}

int CGraphicLoader::Load(IFile* file)
{
    // Release first, so an image from an earlier Load is dropped before any reader runs.
    Release();
    if (LoadBMP(file) == 0) return 0;
    if (LoadOLE(file) == 0) return 0;
    if (LoadPlugin(file) == 0) return 0;
    return 1;
}

int CGraphicLoader::LoadBMP(IFile* file)
{
    // Cleared at once, so a refused bitmap leaves GetSize and Draw with no bitmap to use.
    m_lpData = nullptr;
    const BYTE* data = static_cast<const BYTE*>(file->GetMemory());
    const std::size_t size = data ? file->GetSize() : 0;
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return 1;
    // A file that calls itself a bitmap is taken only when everything the
    // drawing reads lies inside it.
    platform::DibHeader h;
    bool ok =
        size >= kMinBitmapFile && platform::ReadDibHeader(data + kFileHeaderSize, size - kFileHeaderSize, &h);
    const DWORD offset = ok ? Read32(data + 10) : 0;
    if (ok) {
        // RLE data has no size to check up front, so only its start must lie inside the file.
        if (h.compression == platform::kBiRle8 || h.compression == platform::kBiRle4)
            ok = offset < size;
        else
            ok = offset <= size && h.imageBytes <= size - offset;
    }
    if (!ok) {
        Err.Out("CGraphicLoader::LoadBMP 壊れたビットマップ %s (%zu バイト)", file->GetName().c_str(), size);
        return 1;
    }
    m_lpData = data;
    m_lpBitmapInfo = data + kFileHeaderSize;
    m_nBitmapInfoSize = size - kFileHeaderSize;
    m_lpBits = data + offset;
    m_nBitsSize = size - offset;
    return 0;
}

int CGraphicLoader::LoadOLE(IFile* file)
{
    const BYTE* data = static_cast<const BYTE*>(file->GetMemory());
    if (!data) {
        Release();
        return 1;
    }
    std::string refusal;
    // DecodePicture fills refusal only when the decoder that declined gives a reason.
    m_lpPicture = platform::DecodePicture(data, file->GetSize(), &refusal);
    if (!m_lpPicture) {
        // A picture reader that tells why it refused the file (the metafile
        // reader) leaves one line saying so.
        if (!refusal.empty())
            Err.Out("CGraphicLoader::LoadOLE 読めないメタファイル %s: %s", file->GetName().c_str(),
                    refusal.c_str());
        Release();
        return 2;
    }
    return 0;
}

int CGraphicLoader::LoadPlugin(IFile* file)
{
    // The plug-in must be a file of the game folder's spi folder: an
    // extension that could make the name leave it (a drive's colon) finds
    // no plug-in.
    const std::string suffix = file->GetSuffix();
    if (suffix.find(':') != std::string::npos) return 1;
    // The suffix is pasted between "spi/if" and ".spi" as given. For example, a suffix "x" looks
    // for "spi/ifx.spi" under MakeFullPath.
    const std::string name = MakeFullPath("spi/if" + suffix + ".spi");
    if (!FileExists(name)) return 1;
    std::string reason;
    m_hModule = platform::OpenSharedLibrary(name, &reason);
    if (!m_hModule) {
        Err.Out("CGraphicLoader::LoadPlugin 読み込めないプラグイン %s を飛ばした: %s", name.c_str(),
                reason.c_str());
        return 1;
    }
    // A symbol the module lacks leaves its pointer null; all three are tested before IsSupported
    // is called.
    m_lpIsSupported =
        reinterpret_cast<VmoIsSupportedProc>(platform::FindSharedSymbol(m_hModule, "IsSupported"));
    m_lpGetPictureInfo =
        reinterpret_cast<VmoGetPictureInfoProc>(platform::FindSharedSymbol(m_hModule, "GetPictureInfo"));
    m_lpGetPicture = reinterpret_cast<VmoGetPictureProc>(platform::FindSharedSymbol(m_hModule, "GetPicture"));
    m_lpFile = file;
    const void* data = file->GetMemory();
    // A file under kMinPluginFile bytes is never offered to IsSupported.
    if (!data || file->GetSize() < kMinPluginFile) return 1;
    if (m_lpIsSupported && m_lpGetPictureInfo && m_lpGetPicture &&
        m_lpIsSupported(nullptr, reinterpret_cast<std::uintptr_t>(data)) != 0)
        return 0;
    Release();
    return 1;
}

int CGraphicLoader::GetSize(int* width, int* height)
{
    if (m_lpData) {
        platform::DibHeader h;
        // The header is read again on every call rather than kept.
        if (!platform::ReadDibHeader(m_lpBitmapInfo, m_nBitmapInfoSize, &h)) return 1;
        *width = h.width;
        *height = h.height;
        return 0;
    }
    if (m_lpPicture) {
        *width = m_lpPicture->width;
        *height = m_lpPicture->height;
        return 0;
    }
    if (m_hModule && m_lpGetPictureInfo && m_lpFile) {
        VmoPictureInfo info;
        // Zeroed, so any field the plug-in leaves unwritten reads as 0.
        std::memset(&info, 0, sizeof info);
        m_lpGetPictureInfo(static_cast<const char*>(m_lpFile->GetMemory()),
                           static_cast<std::int32_t>(m_lpFile->GetSize()), 1, &info);
        *width = info.width;
        *height = info.height;
        return 0;
    }
    return 1;
}

int CGraphicLoader::Draw(HDC dc)
{
    // DrawDIBits gives a positive count on success, which maps to 0 here.
    if (m_lpData)
        return platform::DrawDIBits(dc, 0, 0, m_lpBitmapInfo, m_nBitmapInfoSize, m_lpBits, m_nBitsSize) > 0
                   ? 0
                   : 1;
    if (m_lpPicture) {
        // The picture's rows as a top-down 32-bit bitmap whose masks leave the
        // fourth byte (the picture's alpha) out.
        BYTE info[52] = {};
        Put32(info, 40);
        Put32(info + 4, static_cast<DWORD>(m_lpPicture->width));
        // The negated height marks the rows as top-down. For example, a 100 x 50 picture stores
        // -50.
        Put32(info + 8, static_cast<DWORD>(-m_lpPicture->height));
        // Byte 12 holds the plane count and byte 14 the bit count.
        info[12] = 1;
        info[14] = 32;
        Put32(info + 16, platform::kBiBitfields);
        Put32(info + 40, 0xFF0000);
        Put32(info + 44, 0x00FF00);
        Put32(info + 48, 0x0000FF);
        return platform::DrawDIBits(dc, 0, 0, info, sizeof info, m_lpPicture->pixels.data(),
                                    m_lpPicture->pixels.size()) > 0
                   ? 0
                   : 1;
    }
    if (m_hModule && m_lpGetPicture && m_lpFile) {
        // Earlier blocks are freed before GetPicture overwrites the two handles.
        FreePluginBuffers();
        if (m_lpGetPicture(static_cast<const char*>(m_lpFile->GetMemory()),
                           static_cast<std::int32_t>(m_lpFile->GetSize()), 1, &m_hPluginInfo, &m_hPluginBits,
                           nullptr, 0) != 0) {
            // A failing GetPicture drops the plug-in with everything else.
            Release();
            return 1;
        }
        // The blocks are read no further than their allocations reach.
        const int drawn = platform::DrawDIBits(
            dc, 0, 0, static_cast<const BYTE*>(m_hPluginInfo), platform::PluginBlockSize(m_hPluginInfo),
            static_cast<const BYTE*>(m_hPluginBits), platform::PluginBlockSize(m_hPluginBits));
        if (drawn > 0) {
            FreePluginBuffers();
            return 0;
        }
        Release();
        return 1;
    }
    return 1;
}

int CGraphicLoader::CopyTo32(DWORD* pixels, int pitch)
{
    if (!m_lpData) return 1;
    platform::DibHeader h;
    if (!platform::ReadDibHeader(m_lpBitmapInfo, m_nBitmapInfoSize, &h)) return 1;
    if (h.compression != platform::kBiRgb) return 2;
    if (h.bitCount != 24) return 3;
    BYTE* out = reinterpret_cast<BYTE*>(pixels);
    for (int r = 0; r < h.height; ++r) {
        // Bottom-up rows are read in reverse. For example, with height 3, output row 0 comes from
        // stored row 2.
        const int stored = h.topDown ? r : h.height - 1 - r;
        const BYTE* s = m_lpBits + static_cast<std::size_t>(stored) * h.stride;
        BYTE* d = out + static_cast<std::ptrdiff_t>(r) * pitch;
        // Source pixels are 3 bytes and output pixels 4; the fourth byte is always 0.
        for (int c = 0; c < h.width; ++c, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 0;
        }
    }
    return 0;
}

int CGraphicLoader::GetPalette(PALETTEENTRY* entries)
{
    if (!m_lpData) return 1;
    platform::DibHeader h;
    if (!platform::ReadDibHeader(m_lpBitmapInfo, m_nBitmapInfoSize, &h)) return 1;
    if (h.bitCount > 8) return 2;
    // Entries 0-9 and 246-255 carry their own index in the red byte, flagged PC_EXPLICIT.
    for (int i = 0; i < 10; ++i) {
        entries[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
        entries[246 + i] = PALETTEENTRY{static_cast<BYTE>(246 + i), 0, 0, PC_EXPLICIT};
    }
    // Colours from entry 10 on: 2, 4, 16 or 236 by the bit count.
    int count = 0;
    // Bit counts other than 1, 2, 4 and 8 (at most 8 by now) leave count 0, so every entry from 10
    // to 245 is zeroed.
    switch (h.bitCount) {
    case 1:
        count = 2;
        break;
    case 2:
        count = 4;
        break;
    case 4:
        count = 16;
        break;
    case 8:
        count = 236;
        break;
    }
    // Only the colours the bitmap's table holds are read.
    if (count > h.colourCount) count = h.colourCount;
    // For example, a 4-bit bitmap with a 16-colour table fills entries 10-25 and zeroes 26-245.
    for (int i = 10; i < 246; ++i) {
        const int k = i - 10;
        if (k < count) {
            const BYTE* c = h.colours + static_cast<std::size_t>(k) * h.colourBytes;
            // Table colours are stored blue, green, red, so c[2] is red.
            entries[i] = PALETTEENTRY{c[2], c[1], c[0], static_cast<BYTE>(PC_RESERVED | PC_NOCOLLAPSE)};
        } else {
            entries[i] = PALETTEENTRY{0, 0, 0, 0};
        }
    }
    return 0;
}

int CGraphicLoader::Release()
{
    // The bitmap pointers are cleared whatever else is held.
    m_lpData = nullptr;
    m_lpBitmapInfo = nullptr;
    m_nBitmapInfoSize = 0;
    m_lpBits = nullptr;
    m_nBitsSize = 0;
    if (m_lpPicture) {
        // With a picture held, Release returns right after freeing it.
        m_lpPicture.reset();
        return 0;
    }
    if (m_hModule) {
        platform::CloseSharedLibrary(m_hModule);
        m_hModule = nullptr;
        m_lpIsSupported = nullptr;
        m_lpGetPictureInfo = nullptr;
        m_lpGetPicture = nullptr;
    }
    FreePluginBuffers();
    return 0;
}

void CGraphicLoader::FreePluginBuffers()
{
    // Each handle is nulled after it is freed, so a second call frees nothing.
    if (m_hPluginBits) {
        platform::FreePluginBlock(m_hPluginBits);
        m_hPluginBits = nullptr;
    }
    if (m_hPluginInfo) {
        platform::FreePluginBlock(m_hPluginInfo);
        m_hPluginInfo = nullptr;
    }
}
