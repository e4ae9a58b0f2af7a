#pragma once

// The readers behind DecodePicture, one per format, and what they share.
// Each takes the whole file in memory and gives the picture or null; nothing
// is read outside data[0, size).
#include "platform/display/PictureDecoder.h"

#include <string>

namespace platform::pictures {

// Whether a picture of this size is within the limits of PictureDecoder.h.
bool SizeAllowed(long long width, long long height);
// A picture of this size with every byte 0, or null when out of memory.
std::unique_ptr<Picture> NewPicture(int width, int height);

std::unique_ptr<Picture> DecodePng(const BYTE* data, std::size_t size);
std::unique_ptr<Picture> DecodeJpeg(const BYTE* data, std::size_t size);
std::unique_ptr<Picture> DecodeGif(const BYTE* data, std::size_t size);
std::unique_ptr<Picture> DecodeIcon(const BYTE* data, std::size_t size);
// A metafile's reader also says why it refuses one. It draws with the metafile
// painter beside the program; DecodeMetafileWith, with the painter program
// at painterPath.
std::unique_ptr<Picture> DecodeMetafile(const BYTE* data, std::size_t size, std::string* why);
std::unique_ptr<Picture> DecodeMetafileWith(const std::string& painterPath, const BYTE* data,
                                            std::size_t size, std::string* why);

// The first bytes that name each format. An icon file starts with a
// reserved word of 0 and the type 1; a metafile with the placeable header's
// key or with the metafile header itself (type 1 or 2, nine words long).
bool LooksLikePng(const BYTE* data, std::size_t size);
bool LooksLikeIcon(const BYTE* data, std::size_t size);
bool LooksLikeMetafile(const BYTE* data, std::size_t size);

} // namespace platform::pictures
