// Program start, the instance lock, libraries, procedure lookup and help.
#include "platform/user/program_entry.h"

#include "platform/gdi/gdi_print.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/window_internal.h"

namespace win {

namespace {
// Decides at start whether another copy of the program runs, and hands out loaded libraries under
// small integer handles. StartProgram locks a file in the Windows directory and keeps its
// descriptor in g_lockFd until EndProgram, because closing it would release the lock. LoadLibrary
// enters each library once in a shared table with a reference count; GetProcAddress looks the
// handle up there, and FreeLibrary drops the entry with its last reference.
int g_lockFd = -1;

struct Library {
  void* handle;
  int refs;
  // A printer driver of this layer: its device-mode entry, no shared
  // object.
  LPFNDEVMODE deviceMode = nullptr;
};
std::map<HINSTANCE, Library>& Libraries() {
  static std::map<HINSTANCE, Library> l;
  return l;
}
// Handles are counted up in steps of 2 (0x0A00, 0x0A02, ...), since the pointer from dlopen is not
// a HINSTANCE, and a freed one is not given out again.
HINSTANCE g_nextLibrary = 0x0A00;
}  // namespace

std::string JoinCommandLine(int argc, const char* const* argv) {
  // The arguments prog, /p and my file give the line /p "my file".
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    if (!line.empty()) line += ' ';
    std::string a = argv[i];
    if (a.find_first_of(" \t") != std::string::npos)
      line += "\"" + a + "\"";
    else
      line += a;
  }
  return line;
}

ProgramStart StartProgram(LPCSTR moduleName, LPCSTR fileName, int argc, const char* const* argv) {
  ProgramStart s;
  s.instance = RegisterModule(moduleName, fileName);
  s.commandLine = JoinCommandLine(argc, argv);
  char dir[260];
  GetWindowsDirectory(dir, sizeof dir);
  std::string lowered = moduleName ? moduleName : "program";
  for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char host[4096] = "";
  std::string base = ToHostPath(dir, host, sizeof host) > 0 ? host : dir;
  std::string path = base + "/" + lowered + ".lck";
  // flock belongs to the open file, not to the process: opening the file again here would fail to
  // lock it and report this very process as the previous instance.
  if (g_lockFd >= 0) {
    // This process already holds it.
    return s;
  }
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and, with it,
  // the lock.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    g_lockFd = fd;
  } else {
    if (fd >= 0) ::close(fd);
    // Windows gave the running copy's instance; any nonzero handle will do.
    s.previousInstance = static_cast<HINSTANCE>(s.instance ^ 0x8000);
  }
  return s;
}

void EndProgram() {
  if (g_lockFd >= 0) {
    ::flock(g_lockFd, LOCK_UN);
    ::close(g_lockFd);
    g_lockFd = -1;
  }
}

HINSTANCE LoadLibrary(LPCSTR name) {
  // A Windows caller takes a result below 32 as failure; 2 is file not found.
  if (!name || !*name) return 2;
  std::string base = name;
  size_t slash = base.find_last_of("\\/:");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  // The layer's own printer drivers, by their whole file name.
  if (LPFNDEVMODE deviceMode = PrinterDriverDeviceMode(base.c_str())) {
    auto& libs = Libraries();
    for (auto& [h, lib] : libs) {
      if (!lib.handle && lib.deviceMode == deviceMode) {
        ++lib.refs;
        return h;
      }
    }
    HINSTANCE h = g_nextLibrary;
    g_nextLibrary = static_cast<HINSTANCE>(g_nextLibrary + 2);
    libs[h] = {nullptr, 1, deviceMode};
    return h;
  }
  size_t dot = base.find('.');
  if (dot != std::string::npos) base = base.substr(0, dot);
  for (auto& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (base.empty()) return 2;
  for (char c : base)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return 2;
  // The shared object: next to the program first, then the library path.
  std::string candidates[] = {"lib" + base + ".so.1", "lib" + base + ".so"};
  void* handle = nullptr;
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir;
  if (n > 0) {
    self[n] = 0;
    dir = self;
    dir = dir.substr(0, dir.find_last_of('/') + 1);
  }
  // Also the folder of the platform library itself, where the build puts
  // the program's libraries.
  std::string ownDir;
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&LoadLibrary), &info) && info.dli_fname) {
    ownDir = info.dli_fname;
    size_t cut = ownDir.find_last_of('/');
    ownDir = cut == std::string::npos ? std::string() : ownDir.substr(0, cut + 1);
  }
  // For each name the program's folder comes first, then this library's own folder, then the
  // loader's search path. The .so.1 name found in any of them wins over the plain .so name.
  for (const auto& c : candidates) {
    if (!dir.empty()) handle = ::dlopen((dir + c).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && !ownDir.empty()) handle = ::dlopen((ownDir + c).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = ::dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) break;
  }
  if (!handle) return 2;
  auto& libs = Libraries();
  for (auto& [h, lib] : libs) {
    // dlopen gives the same handle for an object already loaded and counts the call. That extra
    // count is closed again, so an entry holds one dlopen however high refs goes.
    if (lib.handle == handle) {
      ++lib.refs;
      ::dlclose(handle);
      return h;
    }
  }
  HINSTANCE h = g_nextLibrary;
  g_nextLibrary = static_cast<HINSTANCE>(g_nextLibrary + 2);
  libs[h] = {handle, 1};
  return h;
}

void FreeLibrary(HINSTANCE library) {
  auto& libs = Libraries();
  auto it = libs.find(library);
  if (it == libs.end()) return;
  if (--it->second.refs == 0) {
    if (it->second.handle) ::dlclose(it->second.handle);
    libs.erase(it);
  }
}

FARPROC GetProcAddress(HINSTANCE library, LPCSTR procName) {
  auto& libs = Libraries();
  auto it = libs.find(library);
  // A lookup by ordinal gives null, as dlsym finds symbols by name.
  if (it == libs.end() || !procName || IS_INTRESOURCE(procName)) return nullptr;
  if (it->second.deviceMode)
    return std::strcmp(procName, "ExtDeviceMode") == 0 ? reinterpret_cast<FARPROC>(it->second.deviceMode) : nullptr;
  void* sym = ::dlsym(it->second.handle, procName);
  return reinterpret_cast<FARPROC>(sym);
}

BOOL WinHelp(HWND, LPCSTR, UINT, DWORD) { return FALSE; }

}  // namespace win
