#include "store/file_layer.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kernel/file_handles.h"
#include "platform/kernel/kernel.h"
#include "shell/string_loader.h"
#include "platform/user/message_box.h"
#include "store/utility.h"

namespace store {
namespace {

// The zero-terminated form of a length-prefixed path.
std::string PathText(const char* path) {
  if (!path) return {};
  auto length = static_cast<unsigned char>(path[0]);
  return std::string(path + 1, length);
}

bool IsOpenHandle(win::HFILE file) { return file >= 0; }

char g_tempName[win::OFS_MAXPATHNAME + 16];

}  // namespace

int16_t OpenFileReadWrite(const char* path, win::HFILE* file) {
  std::string text = PathText(path);
  if (text.empty()) return kFileIoError;
  // A folder is refused by _lopen itself (it opens no directory).
  win::HFILE h = win::_lopen(text.c_str(), win::READ_WRITE);
  if (h == win::HFILE_ERROR) h = win::_lopen(text.c_str(), win::READ);
  if (h == win::HFILE_ERROR) return kFileIoError;
  if (file) *file = h;
  return kFileOk;
}

int16_t FileCreateEmpty(const char* path) {
  std::string text = PathText(path);
  if (text.empty()) return kFileIoError;
  win::HFILE h = win::_lcreat(text.c_str(), 0);
  if (h == win::HFILE_ERROR) return kFileIoError;
  return win::_lclose(h) == 0 ? kFileOk : kFileIoError;
}

int16_t FileReadBlock(win::HFILE file, int32_t* count, void* buffer) {
  if (!count) return kFileIoError;
  if (*count <= 0) {
    *count = 0;
    return kFileOk;
  }
  if (!IsOpenHandle(file) || !buffer) {
    *count = 0;
    return kFileIoError;
  }
  win::LONG got = win::_hread(file, buffer, *count);
  if (got < 0) {
    *count = 0;
    return kFileIoError;
  }
  *count = got;
  return got == 0 ? kFileEndOfFile : kFileOk;
}

int16_t FileWriteBlock(win::HFILE file, int32_t* count, const void* buffer) {
  if (!count) return kFileIoError;
  if (*count <= 0) {
    // A write of nothing would cut the file at the position: skip it.
    *count = 0;
    return kFileOk;
  }
  if (!IsOpenHandle(file) || !buffer) {
    *count = 0;
    return kFileIoError;
  }
  int32_t asked = *count;
  errno = 0;
  win::LONG put = win::_hwrite(file, buffer, asked);
  if (put < 0) {
    *count = 0;
    // A device that is full from the first byte is still a full disk.
    return (errno == ENOSPC || errno == EFBIG) ? kFileDiskFull : kFileIoError;
  }
  *count = put;
  return put < asked ? kFileDiskFull : kFileOk;
}

int16_t FileSetPosition(win::HFILE file, int16_t mode, int32_t offset) {
  int origin = 1;  // from the current position
  if (mode == kSeekFromStart) origin = 0;
  if (mode == kSeekFromEnd) origin = 2;
  if (!IsOpenHandle(file)) return kFileIoError;
  return win::_llseek(file, offset, origin) < 0 ? kFileIoError : kFileOk;
}

int16_t FileGetPosition(win::HFILE file, int32_t* position) {
  if (!IsOpenHandle(file)) return kFileIoError;
  win::LONG at = win::_llseek(file, 0, 1);
  if (at < 0) return kFileIoError;
  if (position) *position = at;
  return kFileOk;
}

int16_t FileGetLength(win::HFILE file, int32_t* length) {
  if (!IsOpenHandle(file)) return kFileIoError;
  // The file's own status, not a seek to the end and back: the position
  // stays where it is, and the length is the file's as it is now.
  const win::LONG end = win::HandleFileLength(file);
  if (end < 0) return kFileIoError;
  if (length) *length = end;
  return kFileOk;
}

int16_t CloseFile(win::HFILE file) {
  if (!IsOpenHandle(file)) return kFileIoError;
  return win::_lclose(file) == 0 ? kFileOk : kFileIoError;
}

int16_t FileRename(const char* oldPath, const char* newPath) {
  std::string from = PathText(oldPath), to = PathText(newPath);
  if (from.empty() || to.empty()) return kFileIoError;
  return win::RenameFile(from.c_str(), to.c_str()) == 0 ? kFileOk : kFileIoError;
}

int16_t FileDelete(const char* path) {
  std::string text = PathText(path);
  if (text.empty()) return kFileIoError;
  return win::DeleteFile(text.c_str()) == 0 ? kFileOk : kFileIoError;
}

char* MakeTempFileName(int16_t inTempDirectory) {
  if (inTempDirectory) {
    if (win::GetTempFileName(win::GetTempDrive(0), "QRV", 0, g_tempName) == 0) return nullptr;
    return g_tempName;
  }
  // "QVXXXXXX": the X's replaced by letters and digits until no file of the
  // current directory has the name.
  static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static uint32_t counter = 0;
  uint32_t seed = win::GetTickCount() ^ (++counter * 2654435761u);
  for (int attempt = 0; attempt < 100000; ++attempt) {
    uint32_t n = seed + static_cast<uint32_t>(attempt) * 7919u;
    char name[9] = "QV";
    for (int i = 0; i < 6; ++i) {
      name[2 + i] = kChars[n % 36];
      n /= 36;
    }
    name[8] = '\0';
    if (win::GetFileAttributes(name) < 0) {
      std::memcpy(g_tempName, name, sizeof name);
      return g_tempName;
    }
  }
  return nullptr;
}

uint16_t FileWriteErrorMessageId(int16_t code) {
  switch (code) {
    case 0: return 0;
    case kFileDiskFull: return 56;
    case kFileIoError: return 59;
    case kFileNotOpen: return 58;
    case kFileHardwareLocked: return 63;
    case kFileLocked: return 57;
    case kFileSoftwareLocked: return 62;
    case kFileBadName: return 60;
    case kFileBadReference: return 61;
    case kFileNoWritePermission: return 64;
    default: return 73;
  }
}

uint16_t FileReadErrorMessageId(int16_t code) {
  switch (code) {
    case kFileIoError: return 59;
    case kFileNotOpen: return 58;
    case kFileEndOfFile: return 65;
    case kFileBadName: return 60;
    case kFileBadReference: return 61;
    case kFileExternalSystem: return 66;
    case kLoadWrongType: return 270;
    case kLoadTooManyObjects: return 68;
    case kLoadNewerVersion: return 67;
    default: return 73;
  }
}

namespace {

void ShowCodeMessage(uint16_t id, int16_t code) {
  if (id == 0) return;
  if (id != 73) {
    ShowErrorMessage(id);
    return;
  }
  std::string text = shell::LoadResString(id);
  {
    // The code goes in place of the placeholder; the text itself is never
    // used as a format.
    size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(code));
  }
  ShowFileErrorText(text.c_str());
}

}  // namespace

int16_t ReportFileWriteError(int16_t code) {
  ShowCodeMessage(FileWriteErrorMessageId(code), code);
  return 0;
}

void ShowFileReadError(int16_t code) { ShowCodeMessage(FileReadErrorMessageId(code), code); }

void ShowFileErrorText(const char* text) {
  win::MessageBox(0, text, nullptr, win::MB_OK | win::MB_ICONSTOP);
}

}  // namespace store
