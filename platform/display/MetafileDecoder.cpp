// Windows metafiles (WMF): walked record by record here
// (platform/display/MetafileRecords.h), then drawn by the metafile painter, a
// process of its own that runs libwmf (platform/display/MetafilePainter.h).
//
// libwmf believes what a metafile says and is not hardened against hostile
// files: inside one record it may work without bound, ask for gigabytes or
// recurse until its stack overflows, and no rule of the walk can bound all of
// that. So it never runs in the program: the painter draws under limits of
// its own, and whatever it does ends that process only. One deadline,
// kMetafileTimeLimitMs from the start of the load, covers it all: the walk
// stops when it passes, and so does a painter still drawing.
#include "platform/Clock.h"
#include "platform/HelperProcess.h"
#include "platform/display/FileBytes.h"
#include "platform/display/MetafilePainter.h"
#include "platform/display/MetafileRecords.h"
#include "platform/display/PictureFormats.h"

#include <string>

#include <unistd.h>

namespace platform {

namespace pictures {

namespace {

std::unique_ptr<Picture> Refused(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return nullptr;
}

// Why the painter gave no page: the time, its own exit statuses, or how the
// helper process tells it.
std::string PainterFailure(const HelperProcess& helper, const std::string& otherwise)
{
    if (helper.TimedOut())
        return "the metafile was not drawn within " + std::to_string(kMetafileTimeLimitMs) + " ms";
    switch (helper.ExitStatus()) {
    case painter::kCannotLimit:
        return "the metafile painter could not limit itself";
    case painter::kBadRequest:
        return "the metafile painter did not understand its request";
    case painter::kRefused:
        return "libwmf would not draw the metafile";
    case painter::kNoPage:
        return "the drawing reaches no page within the limits";
    case painter::kOutOfMemory:
        return "the metafile painter ran out of memory";
    case painter::kCannotWrite:
        return "the metafile painter could not write the page";
    case painter::kOrphaned:
        return "the metafile painter was not the program's own";
    default:
        return otherwise;
    }
}

} // namespace

std::unique_ptr<Picture> DecodeMetafileWith(const std::string& painterPath, const BYTE* data,
                                            std::size_t size, std::string* why)
{
    const long long deadlineMs = MonotonicMs() + kMetafileTimeLimitMs;
    MetafilePlan plan;
    if (!PlanMetafile(data, size, {painter::kMaxMetafileBytes, deadlineMs}, &plan, why)) return nullptr;

    HelperProcess helper;
    std::string reason;
    {
        const std::vector<BYTE> request =
            painter::RequestHeader(plan.width, plan.height, plan.records.size());
        const long long left = deadlineMs - MonotonicMs();
        if (!helper.Start(painterPath, {request, plan.records}, left > 0 ? static_cast<int>(left) : 0,
                          &reason))
            return Refused(why, "the metafile painter cannot be started: " + reason);
        // The painter has its copy.
        std::vector<BYTE>().swap(plan.records);
    }
    BYTE reply[painter::kReplySize];
    if (!helper.Read(reply, sizeof reply, &reason)) return Refused(why, PainterFailure(helper, reason));
    // The page the painter drew must be the one asked for, or one within the
    // limits when the drawing was to measure it.
    const long long width = Read32(reply + 4), height = Read32(reply + 8);
    const bool sizeAsAsked = plan.width == 0
                                 ? SizeAllowed(width, height) && width * height <= kMaxMetafilePixels
                                 : width == plan.width && height == plan.height;
    if (Read32(reply) != painter::kReplyMagic || !sizeAsAsked)
        return Refused(why, "the metafile painter's reply is not a page asked for");
    std::unique_ptr<Picture> p = NewPicture(static_cast<int>(width), static_cast<int>(height));
    if (!p) return Refused(why, "out of memory for the page");
    if (!helper.Read(p->pixels.data(), p->pixels.size(), &reason) || !helper.Finish(&reason))
        return Refused(why, PainterFailure(helper, reason));
    return p;
}

std::unique_ptr<Picture> DecodeMetafile(const BYTE* data, std::size_t size, std::string* why)
{
    const std::string path = painter::PainterPath();
    if (path.empty()) return Refused(why, "the program's folder, where the metafile painter is, is unknown");
    return DecodeMetafileWith(path, data, size, why);
}

} // namespace pictures

namespace painter {

std::string PainterPath()
{
    // Only the painter beside the program, never one found elsewhere.
    const std::string folder = ExecutableFolder();
    return folder.empty() ? std::string() : folder + VMO_METAFILE_PAINTER;
}

std::vector<BYTE> RequestHeader(int width, int height, std::size_t size)
{
    std::vector<BYTE> header(kRequestSize);
    Write32(header.data(), kRequestMagic);
    Write32(header.data() + 4, static_cast<DWORD>(width));
    Write32(header.data() + 8, static_cast<DWORD>(height));
    Write32(header.data() + 12, static_cast<DWORD>(size));
    Write32(header.data() + 16, static_cast<DWORD>(getpid()));
    return header;
}

} // namespace painter

} // namespace platform
