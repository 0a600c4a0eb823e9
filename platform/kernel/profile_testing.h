// Test hooks of the profile writer.
#pragma once

namespace win::testing {

// The next `count` profile writes stop just before the new file is renamed
// over the old one, as if the program died there: the new text stays in its
// temporary file beside the old one, the old file is untouched and the
// write returns FALSE.
void FailProfileWritesBeforeRename(int count);

// Moves the clock the profile reader judges a file's age by on by
// `seconds` (0 puts it back): a file just written counts as settled.
void ShiftProfileClock(int seconds);

// How many times a profile file has been read and parsed.
int ProfileParses();

}  // namespace win::testing
