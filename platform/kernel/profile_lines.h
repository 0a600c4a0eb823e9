// A profile file's lines read once, for a caller that looks up many keys of
// it in one go.
#pragma once

#include <memory>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_format.h"

namespace win {

// The lines of the file as GetPrivateProfileString would read them now;
// none when it is missing. Shared with the reader's kept copy: never null.
using ProfileLines = std::shared_ptr<const std::vector<profile::Line>>;
ProfileLines ReadProfileLines(LPCSTR file);
// For the length of one piece of work (a document's load), the profile
// files this thread reads are each looked at once: later reads in the same
// hold get the lines read first, so one piece of work sees one state of its
// settings. A write through the profile functions is seen at once, as
// always; holds nest.
class ProfileReadHold {
 public:
  ProfileReadHold();
  ~ProfileReadHold();
  ProfileReadHold(const ProfileReadHold&) = delete;
  ProfileReadHold& operator=(const ProfileReadHold&) = delete;
};
// GetPrivateProfileString's answer from lines read before.
int ProfileStringFrom(const std::vector<profile::Line>& lines, LPCSTR section, LPCSTR key,
                      LPCSTR defaultValue, LPSTR buffer, int size);

}  // namespace win
