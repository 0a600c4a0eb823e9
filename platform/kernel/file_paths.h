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
#include <vector>

#include "platform/win_types.h"

namespace win {

// The host path (UTF-8) of a program path; empty for an empty path.
std::string HostPathOf(LPCSTR programPath);
// The host path of a relative program path taken from a host folder, with
// the same matching of names.
std::string HostPathIn(const std::string& hostFolder, LPCSTR relativePath);
// The host path of a program path (or of one relative to a host folder)
// with every name as written: what HostPathOf (HostPathIn) gives whenever
// a file is there under that very path. A caller that must look at the
// file anyway tries this path first and resolves names only when nothing
// is found there, saving the look-up of the resolution.
std::string HostPathAsWritten(LPCSTR programPath);
std::string HostPathAsWrittenIn(const std::string& hostFolder, LPCSTR relativePath);
// The DOS form (Windows-1252) of an absolute host path.
std::string ProgramPathOf(const std::string& hostPath);
// The names (Windows-1252) of the files in a program folder, "." and ".."
// left out; empty when the folder cannot be read.
std::vector<std::string> FileNamesIn(LPCSTR programFolder);
// Makes the names in the folder of a host path (a rename, a new file)
// durable on the disk.
void SyncFolderOf(const std::string& hostPath);
// Renames one host file over another in one step and makes the new name
// durable; false (and errno set) when the rename fails.
bool ReplaceHostFile(const std::string& from, const std::string& to);
// Writes a whole host file so that a failure or a crash at any point leaves
// the old file or the new one, never a mix: the bytes go to a temporary
// file in the same folder (beside the real file when the name is a link),
// are flushed, and replace the old file, whose permissions they take.
// A read-only file stays as it is (false). `beforeReplace`, when given,
// may stop the write just before the rename, leaving the temporary file.
bool WriteHostFileAtomically(const std::string& host, const void* data, size_t size,
                             bool (*beforeReplace)() = nullptr);

}  // namespace win
