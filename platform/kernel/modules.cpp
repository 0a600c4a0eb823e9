// Modules and their resources.
//
// A module is registered by name with the file it stands for, and gets an
// instance handle (the same value serves as its module handle). Its
// resources are tables compiled into the program; a later table for the
// same module adds to it, and an entry with the id or name of an earlier
// one replaces it.
//
// LoadResource copies a resource's bytes into a moveable global block, as
// Windows loads a resource into memory: the same resource loaded again
// gives the same block and raises its use count; FreeResource lowers the
// count and frees the block at 0.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/kernel.h"

namespace win {
namespace {

constexpr HINSTANCE kFirstInstance = 0x1000;
constexpr HINSTANCE kInstanceStep = 0x10;

struct Module {
  std::string name;
  std::string fileName;
  std::map<UINT, const char*> strings;
  std::vector<DataResource> data;
};

struct Loaded {
  HGLOBAL block = 0;
  int uses = 0;
};

struct ResourceRef {
  HINSTANCE module;
  size_t index;
};

struct ModuleState {
  std::recursive_mutex mutex;
  std::vector<Module> modules;
  std::vector<ResourceRef> found;         // HRSRC - 1
  std::map<std::pair<HINSTANCE, size_t>, HRSRC> foundIndex;
  std::map<HRSRC, Loaded> loaded;
};

ModuleState& State() {
  static ModuleState* state = new ModuleState;
  return *state;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  }
  return true;
}

Module* Find(ModuleState& s, HINSTANCE h) {
  if (h < kFirstInstance || (h - kFirstInstance) % kInstanceStep != 0) return nullptr;
  size_t index = (h - kFirstInstance) / kInstanceStep;
  return index < s.modules.size() ? &s.modules[index] : nullptr;
}

HINSTANCE HandleOf(size_t index) {
  return static_cast<HINSTANCE>(kFirstInstance + index * kInstanceStep);
}

// A resource name or type: a number (MAKEINTRESOURCE, or "#123" as Windows
// reads it) or a name.
struct Key {
  bool numbered;
  WORD id;
  std::string name;
};

Key KeyOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    return {true, static_cast<WORD>(reinterpret_cast<uintptr_t>(name)), {}};
  }
  if (name[0] == '#' && name[1]) {
    uint32_t id = 0;
    bool digits = true;
    for (const char* p = name + 1; *p; ++p) {
      if (*p < '0' || *p > '9' || id > 0xFFFF) {
        digits = false;
        break;
      }
      id = id * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (digits && id <= 0xFFFF) return {true, static_cast<WORD>(id), {}};
  }
  return {false, 0, name};
}

bool Matches(const Key& a, const Key& b) {
  return a.numbered == b.numbered && (a.numbered ? a.id == b.id : SameName(a.name, b.name));
}

// The module name of a file name: without folders and extension.
std::string ModuleNameOf(std::string_view text) {
  size_t slash = text.find_last_of("\\/:");
  if (slash != std::string_view::npos) text.remove_prefix(slash + 1);
  size_t dot = text.find('.');
  return std::string(text.substr(0, dot));
}

}  // namespace

HINSTANCE RegisterModule(LPCSTR moduleName, LPCSTR fileName) {
  if (!moduleName || !*moduleName) return 0;
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  for (size_t i = 0; i < s.modules.size(); ++i) {
    if (SameName(s.modules[i].name, moduleName)) {
      if (fileName) s.modules[i].fileName = fileName;
      return HandleOf(i);
    }
  }
  if (HandleOf(s.modules.size()) < kFirstInstance) return 0;  // wrapped: too many
  s.modules.push_back(Module{moduleName, fileName ? fileName : moduleName, {}, {}});
  return HandleOf(s.modules.size() - 1);
}

void AddModuleResources(HINSTANCE module, const ResourceTable& table) {
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  Module* m = Find(s, module);
  if (!m) return;
  for (size_t i = 0; i < table.stringCount; ++i) {
    m->strings[table.strings[i].id] = table.strings[i].text;
  }
  for (size_t i = 0; i < table.dataCount; ++i) {
    const DataResource& r = table.data[i];
    if (!r.type || !r.name) continue;
    Key type = KeyOf(r.type), name = KeyOf(r.name);
    auto same = std::find_if(m->data.begin(), m->data.end(), [&](const DataResource& d) {
      return Matches(KeyOf(d.type), type) && Matches(KeyOf(d.name), name);
    });
    if (same != m->data.end()) {
      *same = r;  // replaced in place: a handle found earlier names the new one
    } else {
      m->data.push_back(r);
    }
  }
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
  if (!moduleName) return 0;
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  if (IS_INTRESOURCE(moduleName)) {
    // An instance handle in the low word asks for its module.
    auto h = static_cast<HINSTANCE>(reinterpret_cast<uintptr_t>(moduleName));
    return Find(s, h) ? h : 0;
  }
  std::string wanted = ModuleNameOf(moduleName);
  for (size_t i = 0; i < s.modules.size(); ++i) {
    if (SameName(s.modules[i].name, wanted) || SameName(s.modules[i].name, moduleName)) {
      return HandleOf(i);
    }
  }
  return 0;
}

int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size) {
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  Module* m = Find(s, module);
  if (!m || !buffer || size <= 0) return 0;
  size_t n = std::min(m->fileName.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, m->fileName.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  Module* m = Find(s, module);
  if (!m) return 0;
  auto it = m->strings.find(id);
  if (it == m->strings.end() || !it->second) return 0;
  size_t n = std::min(std::strlen(it->second), static_cast<size_t>(size - 1));
  std::memcpy(buffer, it->second, n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) return 0;
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  Module* m = Find(s, module);
  if (!m) return 0;
  Key wantedName = KeyOf(name), wantedType = KeyOf(type);
  for (size_t i = 0; i < m->data.size(); ++i) {
    if (!Matches(KeyOf(m->data[i].type), wantedType) ||
        !Matches(KeyOf(m->data[i].name), wantedName)) {
      continue;
    }
    auto key = std::make_pair(module, i);
    auto known = s.foundIndex.find(key);
    if (known != s.foundIndex.end()) return known->second;
    if (s.found.size() >= 0xFFFF) return 0;
    s.found.push_back(ResourceRef{module, i});
    auto h = static_cast<HRSRC>(s.found.size());
    s.foundIndex[key] = h;
    return h;
  }
  return 0;
}

namespace {
const DataResource* Resolve(ModuleState& s, HINSTANCE module, HRSRC resource) {
  if (resource == 0 || resource > s.found.size()) return nullptr;
  const ResourceRef& ref = s.found[resource - 1];
  if (module != 0 && module != ref.module) return nullptr;
  Module* m = Find(s, ref.module);
  return m && ref.index < m->data.size() ? &m->data[ref.index] : nullptr;
}
}  // namespace

HGLOBAL LoadResource(HINSTANCE module, HRSRC resource) {
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  const DataResource* r = Resolve(s, module, resource);
  if (!r) return 0;
  Loaded& loaded = s.loaded[resource];
  if (loaded.block != 0 && loaded.uses > 0) {
    ++loaded.uses;
    return loaded.block;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, r->size == 0 ? 1 : r->size);
  if (block == 0) {
    s.loaded.erase(resource);
    return 0;
  }
  if (r->size > 0 && r->bytes) {
    std::memcpy(GlobalLock(block), r->bytes, r->size);
    GlobalUnlock(block);
  }
  loaded = Loaded{block, 1};
  return block;
}

void* LockResource(HGLOBAL resource) { return GlobalLock(resource); }

BOOL FreeResource(HGLOBAL resource) {
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it) {
    if (it->second.block != resource) continue;
    if (--it->second.uses > 0) return FALSE;  // still in use elsewhere
    // The last use: gone, even when the caller left it locked.
    while (GlobalUnlock(resource)) {
    }
    GlobalFree(resource);
    s.loaded.erase(it);
    return FALSE;
  }
  return TRUE;  // not a loaded resource
}

DWORD SizeofResource(HINSTANCE module, HRSRC resource) {
  ModuleState& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  const DataResource* r = Resolve(s, module, resource);
  return r ? r->size : 0;
}

int GetFileTitle(LPCSTR path, LPSTR buffer, UINT size) {
  if (!path || !*path) return -1;
  std::string_view p(path);
  // Characters no DOS file name may hold make the path invalid.
  if (p.find_first_of("*?\"<>|") != std::string_view::npos) return -1;
  size_t cut = p.find_last_of("\\/:");
  std::string_view title = cut == std::string_view::npos ? p : p.substr(cut + 1);
  if (title.empty()) return -1;  // ends in a separator: a folder, not a file
  if (!buffer || title.size() + 1 > size) return static_cast<int>(title.size() + 1);
  std::memcpy(buffer, title.data(), title.size());
  buffer[title.size()] = 0;
  return 0;
}

}  // namespace win
