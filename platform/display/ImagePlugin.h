/* The interface of an image plug-in: a shared object named if<extension>.spi
 * in the folder spi of the game folder, which decodes the pictures of one file
 * extension. Plug-ins are found and loaded by the kit's graphic loader; this
 * header is all a plug-in needs, and it is plain C so that plug-ins can be
 * written in C.
 *
 * Entry points, looked up by these names:
 *   IsSupported(fileName, data): non-zero when the plug-in reads the file;
 *     fileName may be null, data is the address of the file's bytes (at least
 *     2048 of them) given as an integer.
 *   GetPictureInfo(data, size, flag, info): fills info for the file; 0 done.
 *   GetPicture(data, size, flag, bitmapInfo, bits, progress, user): decodes the
 *     file into two blocks made with malloc, which the caller frees with free:
 *     *bitmapInfo receives a bitmap header (40 bytes or longer, with its masks
 *     and colour table), *bits the pixel rows it describes; 0 done. progress
 *     is always null here.
 * flag 1 means that data is the file's contents in memory (the only form used
 * here) and size its length. */
#ifndef VMO_PLATFORM_IMAGE_PLUGIN_H
#define VMO_PLATFORM_IMAGE_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
typedef struct VmoPictureInfo
{
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    uint16_t xDensity;
    uint16_t yDensity;
    int16_t colourDepth;
    void* text; /* a text block made with malloc, or null; freed by the caller */
} VmoPictureInfo;
#pragma pack(pop)

typedef int32_t (*VmoIsSupportedProc)(const char* fileName, uintptr_t data);
typedef int32_t (*VmoGetPictureInfoProc)(const char* data, int32_t size, uint32_t flag, VmoPictureInfo* info);
typedef int32_t (*VmoGetPictureProc)(const char* data, int32_t size, uint32_t flag, void** bitmapInfo,
                                     void** bits, void* progress, int32_t user);

#ifdef __cplusplus
}
#endif

#endif
