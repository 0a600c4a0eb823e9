// A profile file's lines read once, for a caller that looks up many keys of
// it in one go.
#pragma once

#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_format.h"

namespace win {

// The lines of the file as GetPrivateProfileString would read them now;
// none when it is missing.
std::vector<profile::Line> ReadProfileLines(LPCSTR file);
// GetPrivateProfileString's answer from lines read before.
int ProfileStringFrom(const std::vector<profile::Line>& lines, LPCSTR section, LPCSTR key,
                      LPCSTR defaultValue, LPSTR buffer, int size);

}  // namespace win
