// Committing an open file's data to the disk without closing it, for
// writers that must order their writes (a journal before the files it
// describes). _lclose commits on its own; this is the same commit while the
// file stays open.
#pragma once

#include "platform/win_types.h"

namespace win {

// 0 once everything written through the handle is on the disk; HFILE_ERROR
// for a handle these calls did not open or when the disk reports an error.
int SyncFile(HFILE file);
// The same for several files at once, committed side by side: the disk
// takes the commits together in about the time of one or two. 0 once all
// are on the disk; HFILE_ERROR when any handle is not open (then none is
// committed) or any commit fails.
int SyncFiles(const HFILE* files, int count);

}  // namespace win
