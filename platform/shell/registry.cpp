// The registration database (HKEY_CLASSES_ROOT) in "reg.dat" of the
// Windows directory, as REGEDIT text: read when first used (and again when
// the Windows directory changes), written whole after every change through
// a temporary file, so a failed write leaves the old file.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/kernel/file_paths.h"
#include "platform/shell/shellapi.h"
#include "platform/user/user.h"

namespace win {

namespace {

// Holds the registration keys in one sorted map from full path to record, and reads and writes
// them as lines of text. The calls that look up or change keys first run Load, which rereads the
// file if the Windows directory has changed, then turn a handle and sub-key into a full path with
// Resolve. An open handle is just a number mapped to a path, so the key it names may be deleted
// while the handle stays open. Changes are made in the map first and then written out by Save.
constexpr const char* kRoot = "HKEY_CLASSES_ROOT";

// The hasValue flag keeps a key without a value apart from one whose value is empty; only the
// latter is written with " = ".
struct KeyRecord {
  std::string name;  // as first written
  bool hasValue = false;
  std::string value;
};

// Makes "Word" and "WORD" the same map key, so lookups ignore case while KeyRecord keeps the
// spelling.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Database {
  std::string dir;
  bool loaded = false;
  std::map<std::string, KeyRecord, CaseLess> keys;  // full path, "" is the root
  std::map<HKEY, std::string> open;
  // Starts well above HKEY_CLASSES_ROOT, which is 1 and is never entered in the open table.
  HKEY next = 0x100;
};

Database& Db() {
  static Database db;
  return db;
}

std::string FilePath(const std::string& dir) { return dir + "/reg.dat"; }

// The Windows directory as a host path.
std::string CurrentDir() {
  char dir[260] = "";
  GetWindowsDirectory(dir, sizeof dir);
  char host[4096] = "";
  // If the path cannot be mapped, the Windows directory is used as it stands.
  if (ToHostPath(dir, host, sizeof host) <= 0) return dir;
  return host;
}

void Load() {
  Database& db = Db();
  std::string dir = CurrentDir();
  if (db.loaded && db.dir == dir) return;
  db.keys.clear();
  // Handles opened under the former directory stop working: Resolve no longer finds them.
  db.open.clear();
  db.dir = dir;
  // Set before reading, so a missing file counts as an empty database and is not tried again on
  // each call.
  db.loaded = true;
  std::ifstream in(FilePath(dir), std::ios::binary);
  std::string line;
  std::string prefix = std::string(kRoot) + "\\";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skips the "REGEDIT" header and any line not under the root.
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    // The first " = " divides key from value, so "HKEY_CLASSES_ROOT\a\b = x = y" gives key "a\b"
    // and value "x = y". Without one, the key has no value.
    size_t eq = line.find(" = ");
    std::string key = line.substr(prefix.size(), eq == std::string::npos ? std::string::npos : eq - prefix.size());
    if (key.empty()) continue;
    KeyRecord& k = db.keys[key];
    k.name = key;
    if (eq != std::string::npos) {
      k.hasValue = true;
      k.value = line.substr(eq + 3);
    }
  }
}

bool Save() {
  Database& db = Db();
  std::string path = FilePath(db.dir);
  std::string text = "REGEDIT\r\n";
  for (const auto& [name, k] : db.keys) {
    text += std::string(kRoot) + "\\" + k.name;
    if (k.hasValue) text += " = " + k.value;
    text += "\r\n";
  }
  // The old file or the whole new one, whatever happens during the write.
  return WriteHostFileAtomically(path, text.data(), text.size());
}

// The full path of a key handle joined with a sub-key; false for a bad
// handle or name.
bool Resolve(HKEY key, LPCSTR subKey, std::string* out) {
  // Slashes at either end of the sub-key are dropped: base "a" with "\b\" gives "a\b". A null or
  // empty sub-key means the base key itself. Whether the path exists is left to the caller.
  Database& db = Db();
  std::string base;
  if (key == HKEY_CLASSES_ROOT) {
    base = "";
  } else {
    auto it = db.open.find(key);
    if (it == db.open.end()) return false;
    base = it->second;
  }
  std::string sub = subKey ? subKey : "";
  while (!sub.empty() && sub.front() == '\\') sub.erase(0, 1);
  while (!sub.empty() && sub.back() == '\\') sub.pop_back();
  // No empty parts, no line breaks (they would break the file).
  if (sub.find("\\\\") != std::string::npos || sub.find_first_of("\r\n") != std::string::npos) return false;
  if (base.empty())
    *out = sub;
  else
    *out = sub.empty() ? base : base + "\\" + sub;
  return true;
}

// Each open gets a new handle, even for the same path, so each needs its own RegCloseKey.
HKEY OpenHandle(const std::string& path) {
  Database& db = Db();
  HKEY h = db.next++;
  db.open[h] = path;
  return h;
}

// Adds the key and its missing parents: "a\b\c" tries "a", "a\b" and then "a\b\c". Existing
// records are left alone, so their spelling and values survive.
void CreatePath(const std::string& path) {
  Database& db = Db();
  size_t pos = 0;
  while (true) {
    size_t slash = path.find('\\', pos);
    std::string part = path.substr(0, slash);
    if (!db.keys.count(part)) db.keys[part].name = part;
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
}

}  // namespace

LONG RegOpenKey(HKEY key, LPCSTR subKey, HKEY* result) {
  Load();
  std::string path;
  if (!result || !Resolve(key, subKey, &path)) return ERROR_BADKEY;
  // The root has no record of its own, so an empty path is accepted without a lookup.
  if (!path.empty() && !Db().keys.count(path)) return ERROR_BADKEY;
  *result = path.empty() && key == HKEY_CLASSES_ROOT ? HKEY_CLASSES_ROOT : OpenHandle(path);
  return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, HKEY* result) {
  Load();
  std::string path;
  if (!result || !Resolve(key, subKey, &path)) return ERROR_BADKEY;
  // An existing key is simply opened, with no write to the file.
  if (!path.empty() && !Db().keys.count(path)) {
    CreatePath(path);
    if (!Save()) return ERROR_CANTWRITE;
  }
  *result = path.empty() && key == HKEY_CLASSES_ROOT ? HKEY_CLASSES_ROOT : OpenHandle(path);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  return Db().open.erase(key) ? ERROR_SUCCESS : ERROR_BADKEY;
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  Load();
  std::string path;
  // The root itself cannot be deleted.
  if (!Resolve(key, subKey, &path) || path.empty()) return ERROR_BADKEY;
  Database& db = Db();
  if (!db.keys.count(path)) return ERROR_BADKEY;
  // The trailing backslash limits the match to sub-keys: deleting "a" takes "a\b" but leaves "ab".
  std::string prefix = path + "\\";
  for (auto it = db.keys.begin(); it != db.keys.end();) {
    if (strcasecmp(it->first.c_str(), path.c_str()) == 0 ||
        strncasecmp(it->first.c_str(), prefix.c_str(), prefix.size()) == 0)
      it = db.keys.erase(it);
    else
      ++it;
  }
  return Save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR value, DWORD) {
  Load();
  if (type != REG_SZ || !value) return ERROR_INVALID_PARAMETER;
  // A line break inside a value would split its line in the file.
  if (std::strpbrk(value, "\r\n")) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (!Resolve(key, subKey, &path) || path.empty()) return ERROR_BADKEY;
  CreatePath(path);
  KeyRecord& k = Db().keys[path];
  k.hasValue = true;
  k.value = value;
  return Save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, LONG* size) {
  Load();
  std::string path;
  if (!Resolve(key, subKey, &path)) return ERROR_BADKEY;
  auto it = Db().keys.find(path);
  if (it == Db().keys.end() || !it->second.hasValue) return ERROR_BADKEY;
  const std::string& v = it->second.value;
  if (!size) return ERROR_INVALID_PARAMETER;
  if (value && *size > 0) {
    // The copy is cut to fit, but *size still reports the full need: "hello" with a size of 5
    // gives "hell" and sets *size to 6. A null buffer just asks for the size.
    size_t n = v.size() < static_cast<size_t>(*size - 1) ? v.size() : static_cast<size_t>(*size - 1);
    std::memcpy(value, v.data(), n);
    value[n] = 0;
  }
  *size = static_cast<LONG>(v.size() + 1);
  return ERROR_SUCCESS;
}

// Walks the map from the start on each call and counts direct sub-keys in sorted order. Adding or
// deleting keys between calls shifts the indexes. ERROR_BADKEY marks the end of the list as well
// as a bad handle.
LONG RegEnumKey(HKEY key, DWORD index, LPSTR buffer, DWORD size) {
  Load();
  std::string path;
  if (!Resolve(key, nullptr, &path)) return ERROR_BADKEY;
  std::string prefix = path.empty() ? "" : path + "\\";
  DWORD n = 0;
  for (const auto& [name, k] : Db().keys) {
    if (strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
    std::string rest = name.substr(prefix.size());
    // Deeper keys are passed over: under "a", "a\b" counts and "a\b\c" does not.
    if (rest.empty() || rest.find('\\') != std::string::npos) continue;
    if (n++ == index) {
      if (!buffer || size == 0) return ERROR_INVALID_PARAMETER;
      size_t c = rest.size() < size - 1 ? rest.size() : size - 1;
      std::memcpy(buffer, rest.data(), c);
      buffer[c] = 0;
      return ERROR_SUCCESS;
    }
  }
  return ERROR_BADKEY;
}

}  // namespace win
