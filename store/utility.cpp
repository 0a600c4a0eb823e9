#include "store/utility.h"

#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/document_names.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/memory_blocks.h"

namespace store {

// ---- Error box ----

void ShowErrorMessage(uint16_t id) {
  // The box belongs to the window with the focus, which gets the focus back
  // afterwards: a box closing otherwise leaves the focus with its owner's
  // top-level window, not the page or control the user was typing into.
  win::HWND focus = win::GetFocus();
  std::string text = shell::LoadResString(id);
  win::MessageBox(focus, text.c_str(), nullptr, win::MB_OK | win::MB_ICONSTOP);
  if (focus != 0 && win::IsWindow(focus)) win::SetFocus(focus);
}

// ---- Waiting, keys and buttons ----

void WaitTicks(uint32_t n) {
  const win::DWORD start = win::GetTickCount();
  for (;;) {
    win::DWORD elapsedTicks = (win::GetTickCount() - start) >> 4;
    if (elapsedTicks >= n) return;
    // Wait for the rest in one go where it fits; the loop re-checks, so a
    // clock that moves in coarser steps still ends the wait.
    uint64_t remaining = (static_cast<uint64_t>(n) - elapsedTicks) * 16;
    if (remaining > 0x7FFFFFFFu) remaining = 0x7FFFFFFFu;
    win::WaitTicks(static_cast<win::DWORD>(remaining));
  }
}

int16_t GetModifierKeys(ModifierRecord* out) {
  // The key state that belongs to the message being processed, not the
  // physical one: a click read late still sees the keys held when it came.
  auto down = [](int vk) -> int16_t {
    return (win::GetKeyState(vk) & 0x8000) ? static_cast<int16_t>(0x8000) : 0;
  };
  out->shift = down(win::VK_SHIFT);
  out->ctrl = down(win::VK_CONTROL);
  out->alt = down(win::VK_MENU);
  out->caps = (win::GetKeyState(win::VK_CAPITAL) & 1) ? 1 : 0;
  return out->caps;
}

uint16_t IsKeyOrButtonDown(int16_t virtualKey) {
  // The button codes name the logical buttons; with the buttons swapped the
  // left-button code asks for the physical right button and back.
  int vk = virtualKey;
  if (win::GetSystemMetrics(win::SM_SWAPBUTTON) != 0) {
    if (vk == win::VK_LBUTTON)
      vk = win::VK_RBUTTON;
    else if (vk == win::VK_RBUTTON)
      vk = win::VK_LBUTTON;
  }
  return (win::GetAsyncKeyState(vk) & 0x8000) ? 0x8000 : 0;
}

int16_t PositiveModulo(int16_t value, int16_t m) {
  if (m <= 0) return 0;
  int r = value;
  if (r > m || r < -m) r %= m;  // truncated toward zero
  if (r < 0) r += m;
  return static_cast<int16_t>(r);
}

// ---- Length-prefixed strings ----

namespace {
constexpr size_t kMaxPrefixedChars = 254;
char g_toCopy[256];
char g_fromCopy[256];
char g_copyFromCopy[256];
char g_copyToWork[256];
}  // namespace

char* ToLengthPrefixedString(char* text) {
  size_t n = std::strlen(text);
  if (n > kMaxPrefixedChars) n = kMaxPrefixedChars;
  std::memmove(text + 1, text, n);
  text[0] = static_cast<char>(static_cast<unsigned char>(n));
  std::memcpy(g_toCopy, text, n + 1);
  g_toCopy[n + 1] = '\0';
  return g_toCopy;
}

char* FromLengthPrefixedString(char* text) {
  size_t n = static_cast<unsigned char>(text[0]);
  std::memmove(text, text + 1, n);
  text[n] = '\0';
  size_t len = std::strlen(text);  // an embedded zero ends both results
  std::memcpy(g_fromCopy, text, len);
  g_fromCopy[len] = '\0';
  return g_fromCopy;
}

char* CopyToLengthPrefixedString(const char* text) {
  size_t n = std::strlen(text);
  if (n > kMaxPrefixedChars) n = kMaxPrefixedChars;
  std::memcpy(g_copyToWork, text, n);
  g_copyToWork[n] = '\0';
  return ToLengthPrefixedString(g_copyToWork);
}

char* CopyFromLengthPrefixedString(const char* text) {
  size_t n = static_cast<unsigned char>(text[0]);
  size_t i = 0;
  for (; i < n && text[1 + i] != '\0'; ++i) g_copyFromCopy[i] = text[1 + i];
  g_copyFromCopy[i] = '\0';
  return g_copyFromCopy;
}

}  // namespace store

// ---- File paths ----

namespace store {

namespace {

bool Fits(size_t length) { return length < static_cast<size_t>(kPathBufferSize); }

// Stores the folder part of a path that holds a drive and folders.
int16_t StoreDocumentDirectory(const char* path, const char* title) {
  long n = static_cast<long>(std::strlen(path)) - static_cast<long>(std::strlen(title));
  if (n <= 0) return 0;
  char* dir = shell::DocumentDirectory();
  size_t len = static_cast<size_t>(n);
  if (len >= static_cast<size_t>(shell::kDocumentNameSize)) return 0;
  std::memcpy(dir, path, len);
  dir[len] = '\0';
  return 1;
}

}  // namespace

int16_t SplitFilePath(char* title, char* directory, char* path) {
  if (win::GetFileTitle(path, title, kPathBufferSize) != 0) return 0;

  // The platform takes "/" as a separator as well as "\\".
  bool hasColon = std::strchr(path, ':') != nullptr;
  bool hasSeparator = std::strpbrk(path, "\\/") != nullptr;
  if (hasColon && hasSeparator) return StoreDocumentDirectory(path, title);

  if (path[0] == '\\' || path[0] == '/') {
    std::string completed;
    completed += static_cast<char>('A' + win::GetCurrentDrive());
    completed += ':';
    completed += path;
    if (!Fits(completed.size())) return 0;
    std::memcpy(path, completed.c_str(), completed.size() + 1);
    return StoreDocumentDirectory(path, title);
  }

  // A relative path: resolved against the current directory, keeping the
  // folders it names so that the file is used where the user meant it.
  char current[kPathBufferSize] = {};
  int got = win::GetCurrentDirectory(current, kPathBufferSize);
  if (got <= 0 || got >= kPathBufferSize || current[0] == '\0') return 0;
  std::string base = current;
  if (!base.empty() && base.back() == '\\') base.pop_back();
  size_t pathLen = std::strlen(path);
  size_t titleLen = std::strlen(title);
  std::string folders;  // the relative folders, without a closing backslash
  if (pathLen > titleLen) {
    folders.assign(path, pathLen - titleLen);
    while (!folders.empty() && (folders.back() == '\\' || folders.back() == '/'))
      folders.pop_back();
    // A drive-relative form ("C:name") names the current directory itself.
    if (folders.size() >= 2 && folders[1] == ':') folders.erase(0, 2);
  }
  std::string folder = folders.empty() ? base : base + "\\" + folders;
  std::string completed = folder + "\\" + title;
  if (!Fits(completed.size()) || !Fits(folder.size())) return 0;
  std::memcpy(directory, folder.c_str(), folder.size() + 1);
  std::memcpy(path, completed.c_str(), completed.size() + 1);
  return 1;
}

}  // namespace store

// ---- Text exchanged with text files and the clipboard ----

namespace store {

namespace {

// The number of characters a text block really holds of the length given.
uint32_t UsableLength(BlockHandle block, int32_t length) {
  if (length <= 0) return 0;
  uint32_t size = GetHandleSize(block);
  return static_cast<uint32_t>(length) < size ? static_cast<uint32_t>(length) : size;
}

}  // namespace

int16_t ConvertImportedText(BlockHandle* text, int32_t* length) {
  const shell::UserSettings& settings = shell::GetUserSettings();
  if (!settings.ConvertTabs) return 1;
  // A negative count from the settings file would shrink the block it
  // grows by; it keeps tabs as they are, like 0.
  const uint32_t spaces = settings.SpacesPerTab > 0 ? static_cast<uint32_t>(settings.SpacesPerTab) : 0;

  uint32_t n = UsableLength(*text, *length);
  BlockHandle out = AllocHandle(n);
  if (out == 0) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(GetHandleData(*text));
  uint32_t written = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t c = in[i];
    if (c == '\n' && i > 0 && in[i - 1] == '\r') continue;
    // The block grows only when what this character becomes does not fit:
    // a text near the largest block size without tabs never asks for more.
    const uint32_t needed = c == '\t' && spaces != 0 ? spaces : 1;
    if (written + needed > GetHandleSize(out)) {
      ResizeHandle(out, GetHandleSize(out) + 10 * spaces);
      if (GetLastMemError() != kMemOk) {
        FreeHandle(out);
        return 0;
      }
    }
    uint8_t* dst = static_cast<uint8_t*>(GetHandleData(out));
    if (c == '\t' && spaces != 0) {
      std::memset(dst + written, ' ', spaces);
      written += spaces;
    } else {
      dst[written++] = c;
    }
  }
  FreeHandle(*text);
  *text = out;
  *length = static_cast<int32_t>(written);
  return 1;
}

int16_t ConvertExportedText(BlockHandle* out, int32_t* length, BlockHandle source) {
  const bool addLineFeeds = shell::GetUserSettings().ConvertTabs != 0;
  uint32_t n = UsableLength(source, *length);
  BlockHandle block = AllocHandle(n);
  if (block == 0) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(GetHandleData(source));
  uint32_t written = 0;
  int16_t result = 1;
  for (uint32_t i = 0; i < n; ++i) {
    if (written + 2 > GetHandleSize(block)) {
      ResizeHandle(block, GetHandleSize(block) + 50);
      if (GetLastMemError() != kMemOk) {
        result = 0;
        break;
      }
    }
    uint8_t* dst = static_cast<uint8_t*>(GetHandleData(block));
    dst[written++] = in[i];
    if (addLineFeeds && in[i] == '\r') dst[written++] = '\n';
  }
  *out = block;
  *length = static_cast<int32_t>(written);
  return result;
}

}  // namespace store
