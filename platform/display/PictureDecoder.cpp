/*
 * Turns PNG, JPEG and GIF bytes into a Picture of 4 bytes per pixel in blue, green, red, alpha
 * order, and hands icons and metafiles to their own decoders. Each of the three decoders here
 * reads only the header first, refuses with SizeAllowed before any pixel buffer is made, and
 * allocates through NewPicture, which gives null instead of throwing. DecodePicture picks the
 * decoder from the data's first bytes. Failures come back as null.
 */
#include "platform/display/PictureDecoder.h"
#include "platform/display/PictureFormats.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace platform {

namespace pictures {

// Both sides must be positive and within kMaxPictureSide, and their product within
// kMaxPicturePixels; the long long product cannot overflow for sides that pass. For example, 0 x
// 100 is refused.
bool SizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

std::unique_ptr<Picture> NewPicture(int width, int height)
{
    // A failed allocation gives null and never throws: nothrow new for the object, and a caught
    // bad_alloc for the pixels. Callers must check SizeAllowed first, because width * height * 4
    // is computed unchecked; a 3 x 2 picture takes 24 zeroed bytes.
    std::unique_ptr<Picture> p(new (std::nothrow) Picture);
    if (!p) return nullptr;
    try {
        p->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    p->width = width;
    p->height = height;
    return p;
}

// ---- PNG, through libpng's simplified reader
std::unique_ptr<Picture> DecodePng(const BYTE* data, std::size_t size)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header. From here on, every return frees the image.
    if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    // This asks libpng for the same byte order the Picture keeps. A row stride of 0 lets libpng
    // derive the stride from the width.
    image.format = PNG_FORMAT_BGRA;
    std::unique_ptr<Picture> p = NewPicture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!p) {
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, p->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    png_image_free(&image);
    return p;
}

namespace {

// ---- JPEG, through libjpeg; its errors jump back here.
struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info)
{
    // libjpeg needs error_exit never to return, so this jumps back to the setjmp in
    // DecodeJpegInto.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Warnings are not printed; data that ends too soon (which libjpeg would
// fill with grey) fails like any other damage.
void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JpegFail(info);
}
// Messages libjpeg would print are dropped.
void JpegQuiet(j_common_ptr) {}

// Decodes into a picture made by the caller once the size is known; no object
// with a destructor lives across the jump.
bool DecodeJpegInto(const BYTE* data, std::size_t size, Picture** out)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegFail;
    error.mgr.output_message = JpegQuiet;
    error.mgr.emit_message = JpegMessage;
    // The pointer is volatile so that, after the jump, it still holds the picture assigned below
    // and the error path can delete it.
    Picture* volatile picture = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete picture;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Rows are written at width * 4 bytes. So a JPEG whose output size or component count differs
    // from this, as the check below tests, is refused.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (info.output_width != info.image_width || info.output_height != info.image_height ||
        info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The raw pointer is released so no object with a destructor stands across a jump from
    // jpeg_read_scanlines.
    picture = NewPicture(static_cast<int>(info.output_width), static_cast<int>(info.output_height)).release();
    if (!picture) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // One scanline per call goes straight into the picture at output_scanline * width * 4.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            picture->pixels.data() + static_cast<std::size_t>(info.output_scanline) * picture->width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *out = picture;
    return true;
}

} // namespace

std::unique_ptr<Picture> DecodeJpeg(const BYTE* data, std::size_t size)
{
    Picture* picture = nullptr;
    if (!DecodeJpegInto(data, size, &picture)) return nullptr;
    return std::unique_ptr<Picture>(picture);
}

namespace {

// ---- GIF, through giflib: the first image, on the logical screen filled
// with the background colour.
struct GifSource
{
    const BYTE* data;
    std::size_t size;
    std::size_t at;
};

int GifRead(GifFileType* gif, GifByteType* out, int wanted)
{
    // This copies at most what is left and none for a negative request. For example, with size 10
    // and at 8, a request for 5 gives 2, so running past the end shows as a short read.
    GifSource* s = static_cast<GifSource*>(gif->UserData);
    const std::size_t left = s->size - s->at;
    const std::size_t n = wanted < 0 ? 0 : (static_cast<std::size_t>(wanted) < left ? wanted : left);
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
    return static_cast<int>(n);
}

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        // This is the deleter for the unique_ptr below, so every return closes the file; its error
        // code is ignored.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

} // namespace

std::unique_ptr<Picture> DecodeGif(const BYTE* data, std::size_t size)
{
    GifSource source{data, size, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, GifRead, &error));
    if (!gif) return nullptr;
    // -1 means no transparent index. Only graphics control extensions before the first image set
    // it, and the last of them wins.
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK) return nullptr;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif.get(), &code, &ext) != GIF_OK) return nullptr;
            // ext[0] is the block's length; a graphics control block needs 4 bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
            }
            // The extension's remaining sub-blocks must be read before the next record.
            while (ext) {
                if (DGifGetExtensionNext(gif.get(), &ext) != GIF_OK) return nullptr;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return nullptr; // the end, or something else, before any image
        if (DGifGetImageDesc(gif.get()) != GIF_OK) return nullptr;
        break;
    }
    const GifImageDesc& desc = gif->Image;
    if (!SizeAllowed(desc.Width, desc.Height)) return nullptr;
    // If the logical screen has no size, the image's right and bottom edges are used instead. For
    // example, Left 10 and Width 20 give a width of 30.
    long long width = gif->SWidth;
    long long height = gif->SHeight;
    if (width <= 0 || height <= 0) {
        width = desc.Left + static_cast<long long>(desc.Width);
        height = desc.Top + static_cast<long long>(desc.Height);
    }
    if (!SizeAllowed(width, height)) return nullptr;
    // The image's own colour map comes before the global one; with neither, the GIF is refused.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map) return nullptr;

    std::vector<GifPixelType> raster;
    try {
        raster.assign(static_cast<std::size_t>(desc.Width) * desc.Height, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto row = [&](int y) { return raster.data() + static_cast<std::size_t>(y) * desc.Width; };
    // Interlaced rows arrive in four passes: 0, 8, 16...; 4, 12...; 2, 6...; 1, 3, 5.... Each is
    // stored at its final row, so the raster ends up top down.
    if (desc.Interlace) {
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
                if (DGifGetLine(gif.get(), row(y), desc.Width) != GIF_OK) return nullptr;
    } else {
        for (int y = 0; y < desc.Height; ++y)
            if (DGifGetLine(gif.get(), row(y), desc.Width) != GIF_OK) return nullptr;
    }

    std::unique_ptr<Picture> p = NewPicture(static_cast<int>(width), static_cast<int>(height));
    if (!p) return nullptr;
    auto colour = [&](int index, BYTE* out) {
        if (index >= 0 && index < map->ColorCount) {
            const GifColorType& c = map->Colors[index];
            out[0] = c.Blue;
            out[1] = c.Green;
            out[2] = c.Red;
        } else {
            out[0] = out[1] = out[2] = 0;
        }
        out[3] = 255;
    };
    BYTE background[4];
    // The background comes from the global map's background index; without a global map, index -1
    // gives black. Alpha is always 255.
    colour(gif->SColorMap ? gif->SBackGroundColor : -1, background);
    for (std::size_t i = 0; i < p->pixels.size(); i += 4)
        std::memcpy(&p->pixels[i], background, 4);
    // Image pixels outside the screen are skipped, and pixels of the transparent index keep the
    // background.
    for (int y = 0; y < desc.Height; ++y) {
        const long long py = static_cast<long long>(desc.Top) + y;
        if (py < 0 || py >= height) continue;
        for (int x = 0; x < desc.Width; ++x) {
            const long long px = static_cast<long long>(desc.Left) + x;
            if (px < 0 || px >= width) continue;
            const int index = row(y)[x];
            if (index == transparent) continue;
            // An index beyond the colour map draws black.
            colour(index, &p->pixels[static_cast<std::size_t>(py * width + px) * 4]);
        }
    }
    return p;
}

bool LooksLikePng(const BYTE* data, std::size_t size)
{
    // This is the fixed 8-byte PNG signature.
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::memcmp(data, kPng, 8) == 0;
}

namespace {

bool LooksLikeJpeg(const BYTE* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool LooksLikeGif(const BYTE* data, std::size_t size)
{
    return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

} // namespace

} // namespace pictures

namespace {

// A reader that does not tell why it refuses.
template <std::unique_ptr<Picture> (*kDecode)(const BYTE*, std::size_t)>
std::unique_ptr<Picture> Silent(const BYTE* data, std::size_t size, std::string*)
{
    // The reason argument is dropped, so a refusal from these readers stays empty.
    return kDecode(data, size);
}

} // namespace

std::unique_ptr<Picture> DecodePicture(const BYTE* data, std::size_t size, std::string* refusal)
{
    // The refusal is cleared first so text from an earlier call does not remain.
    if (refusal) refusal->clear();
    if (!data) return nullptr;
    // The formats by the first bytes that name them; the first that claims
    // the data decides. No two of them begin alike.
    struct Reader
    {
        bool (*claims)(const BYTE* data, std::size_t size);
        std::unique_ptr<Picture> (*decode)(const BYTE* data, std::size_t size, std::string* why);
    };
    static constexpr Reader kReaders[] = {
        {pictures::LooksLikePng, Silent<pictures::DecodePng>},
        {pictures::LooksLikeJpeg, Silent<pictures::DecodeJpeg>},
        {pictures::LooksLikeGif, Silent<pictures::DecodeGif>},
        {pictures::LooksLikeIcon, Silent<pictures::DecodeIcon>},
        {pictures::LooksLikeMetafile, pictures::DecodeMetafile},
    };
    // The first reader that claims the data decides: if it fails, no later reader tries. Data no
    // reader claims gives null with an empty refusal.
    for (const Reader& r : kReaders)
        if (r.claims(data, size)) return r.decode(data, size, refusal);
    return nullptr;
}

} // namespace platform
