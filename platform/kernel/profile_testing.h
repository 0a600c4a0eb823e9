// Test hooks of the profile writer.
#pragma once

namespace win::testing {

// The next `count` profile writes stop just before the new file is renamed
// over the old one, as if the program died there: the new text stays in its
// temporary file beside the old one, the old file is untouched and the
// write returns FALSE.
void FailProfileWritesBeforeRename(int count);

}  // namespace win::testing
