#pragma once

#include <string>

// The kit's path functions. Paths are Windows-form Shift-JIS strings
// ("Z:\game\data\bg.bmp"; see platform/files/FileSystem.h for how they reach the
// disk). Every function takes a lead byte and the byte after it as one
// character, so the second byte of 表 or ソ (0x5C) is never a separator.

// The kit's current directory, against which every relative path is resolved.
// Empty until set; when it is still empty it is first taken from the process.
// Always ends with a separator once set.
std::string GetCurrentDir();
// Sets the kit's current directory from the process's working directory.
void SetCurrentDirFromProcess();
// Sets the kit's current directory. An empty path changes nothing. A path
// beginning with a double quote loses it; when the rest contains a "." it
// names a program file and becomes that file's directory. Otherwise a
// backslash is appended unless the path already ends with a separator.
void SetCurrentDir(const std::string& path);

// An absolute path for name: names beginning with two backslashes or holding a
// ":" stay as they are; others are appended to the current directory after
// leading "..\", ".\" and separators are folded. Slashes become backslashes.
std::string MakeFullPath(const std::string& name);

// Cuts path (in place) to its parent directory, keeping the trailing
// separator: C:\a\b\ and C:\a\b.txt become C:\a\, a bare name n becomes n\.
// 0 when changed, 1 when the path is empty or a root (C:\, \\server\share\).
int GetParentDir(std::string& path);

// A-Z become a-z; lead bytes and the bytes after them stay as they are.
void ToLowerMbcs(std::string& text);

// Creates a new empty temporary file ("VMO" prefix, in the system's temporary
// folder) and gives its full path. 0 ok, 2 failed.
int MakeTempFileName(std::string& name);
