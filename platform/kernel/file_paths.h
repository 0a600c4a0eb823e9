// Program paths against host paths.
//
// Program code writes paths as DOS does: "C:\\DIR\\FILE.EXT", often upper-
// cased, in Windows-1252. The host has one tree with case-sensitive UTF-8
// names. The mapping: "\\" and "/" both separate; a leading drive letter
// "X:" names the root (every drive is the one host tree); a relative path is
// taken from the current directory; a component that does not exist as
// written is matched case-insensitively against its folder's entries (the
// first match in name order); nothing else is interpreted ("." and ".."
// stay what the host makes of them, no "~" or variables), so a path never
// names anything but what it says.
//
// Paths the program sees (the current directory, OFSTRUCT.szPathName,
// GetTempFileName) are in DOS form on drive C: so that its own splitting at
// "\\" and ":" works.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace win {

// The host path (UTF-8) of a program path; empty for an empty path.
std::string HostPathOf(LPCSTR programPath);
// The host path of a relative program path taken from a host folder, with
// the same matching of names.
std::string HostPathIn(const std::string& hostFolder, LPCSTR relativePath);
// The DOS form (Windows-1252) of an absolute host path.
std::string ProgramPathOf(const std::string& hostPath);
// Makes the names in the folder of a host path (a rename, a new file)
// durable on the disk.
void SyncFolderOf(const std::string& hostPath);

}  // namespace win
