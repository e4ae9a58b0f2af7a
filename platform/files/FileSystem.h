#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The kit names files the Windows way, in Shift-JIS: "Z:\game\Data\BG.BMP",
// backslashes between components, "X:" or "\\" at the start of an absolute
// path. Here those names are mapped onto the Linux file system:
//
// - The pseudo drive "Z:" is the file system's root: "Z:\home\me\game\" is
//   /home/me/game/. Only that drive exists; a path on any other drive letter
//   or on a "\\server\share" names nothing here (opening it fails).
// - Backslashes and slashes both separate components; a backslash byte that is
//   the second byte of a Shift-JIS character (as in the names 表 and ソ) is part
//   of the name, not a separator.
// - Every component is converted from Shift-JIS to UTF-8, the encoding of the
//   names on disk, and matched without regard to ASCII letter case, because
//   data authored on Windows calls data/bg.bmp "Data\BG.BMP". An exact match
//   wins; otherwise the first matching name in byte order. A component that
//   matches nothing is used as written (that is how new files are named).
// - A path without a drive or a leading "\\" is relative to the process's
//   working directory.
namespace platform {

// The pseudo drive of the file system root.
inline constexpr char kRootDrive[] = "Z:";

// The kit's form of an absolute system path (UTF-8, beginning with "/"):
// "Z:" followed by the path with backslashes, in Shift-JIS.
std::string SystemToKitPath(std::string_view systemPath);

// The system path a kit path names, resolved component by component as
// described above. False when the path is on a drive or share that does not
// exist here.
bool KitToSystemPath(std::string_view kitPath, std::string* systemPath);

// The process's working directory in the kit's form (no trailing backslash
// unless it is the root, "Z:\").
std::string ProcessCurrentDir();

// Opens a file named by a kit path with fopen. The mode's first letter (r, w,
// a) and a '+' anywhere are honoured; data always passes unchanged (no line
// ending translation). Directories and other non-regular files never open.
// Null when it cannot be opened.
std::FILE* OpenFile(std::string_view kitPath, std::string_view mode);

// The size of an open file; false when it cannot be found.
bool GetFileSize(std::FILE* file, std::uint64_t* size);

// Deletes the file a kit path names; false when it cannot be deleted.
bool RemoveFile(std::string_view kitPath);

// Makes the file 'from' durable and renames it over 'to' in one step, so that
// 'to' is always either its old or its new content. False when it fails (the
// file 'from' is then left in place).
bool ReplaceFile(std::string_view fromKitPath, std::string_view toKitPath);

// Creates a new empty file with a unique name beginning with "VMO" in the
// system's temporary folder ($TMPDIR, else /tmp) and gives its kit path.
// False when no file could be made.
bool MakeTempFile(std::string* kitPath);

} // namespace platform
