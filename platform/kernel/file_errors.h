// DOS error codes of the file calls, from POSIX errno values.
#pragma once

#include <string>

namespace win {

constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosNotSameDevice = 17;
constexpr int kDosGeneralFailure = 31;
constexpr int kDosSharingViolation = 32;
constexpr int kDosFileExists = 80;

// `hostPath` tells "file not found" (its folder exists) from "path not
// found" (it does not).
int DosErrorOf(int error, const std::string& hostPath);

}  // namespace win
