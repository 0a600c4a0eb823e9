#include "shell/method_services.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "platform/win_types.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/settings.h"
#include "shell/shell_commands.h"
#include "store/document_files.h"
#include "store/file_dialogs.h"
#include "store/file_types.h"
#include "store/id_lists.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/memory_blocks.h"
#include "store/utility.h"

namespace shell {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kSaveDiagramAsTitle = 5427;

// The chooser works on buffers of the full size, whatever the caller's
// capacity, so that the dialogs and the split always have their room.
struct PathBuffers {
  char path[kDocumentPathCapacity] = {};
  char title[kDocumentPathCapacity] = {};
  char directory[kDocumentPathCapacity] = {};
};

bool FitsIn(const char* text, size_t capacity) { return std::strlen(text) < capacity; }

void Empty(char* buffer) {
  if (buffer) buffer[0] = '\0';
}

// Splits b.path in place into its title and directory. The split leaves
// the directory out for a path that names its drive (it goes to the
// document's directory instead) and gives a relative path's folder without
// its closing backslash; the caller gets the completed path's folder in
// one form, the one the dialogs give.
bool Split(PathBuffers* b) {
  if (!store::SplitFilePath(b->title, b->directory, b->path)) {
    *b = PathBuffers{};
    return false;
  }
  const size_t folder = std::strlen(b->path) - std::strlen(b->title);
  std::memcpy(b->directory, b->path, folder);
  b->directory[folder] = '\0';
  return true;
}

bool IsPageId(ObjectId page) { return page != 0 && store::IsValidObject(page) && store::IsPage(page); }

// Names match with the case of A to Z ignored and nothing else folded, as
// the text variables compare them.
bool SameVariableName(const char* a, const char* b) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (; *a && *b; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  return *a == *b;
}

// The page's copies of master variables named so, in list order.
std::vector<ObjectId> CopiesNamed(ObjectId page, const char* name) {
  std::vector<ObjectId> found;
  if (!IsPageId(page) || name == nullptr) return found;
  const ObjectId head = store::GetRegionHeader(page);
  uint32_t steps = store::GetObjectTableCapacity();
  for (ObjectId c = head ? store::GetFirstChild(head) : 0; c != 0 && steps-- > 0; c = store::GetNextSibling(c)) {
    ObjectId master = 0;
    engine::GetVariableCopyInfo(c, &master, nullptr, nullptr);
    char* own = store::IsValidObject(master) ? engine::GetVariableName(master) : nullptr;
    if (own != nullptr && SameVariableName(own, name)) found.push_back(c);
    store::FreeFar(own);
  }
  return found;
}

// The page and every page below it, gathered level by level, each once.
int16_t GatherPageAndSubpages(ObjectId page, ObjectId* list) {
  list[0] = page;
  int16_t count = 1;
  for (int16_t i = 0; i < count; ++i) {
    const ObjectId at = list[i];
    std::vector<ObjectId> below(
        static_cast<size_t>(std::max<int32_t>(store::CountChildren(store::GetNodeHeader(at)), 1)));
    int16_t found = 0, hasAttached = 0;
    ListSubPages(at, &found, below.data(), &hasAttached);
    int16_t pages = 0;
    for (int16_t j = 0; j < found; ++j)
      if (IsPageId(below[static_cast<size_t>(j)])) below[static_cast<size_t>(pages++)] = below[static_cast<size_t>(j)];
    store::MergeIdLists(list, &count, below.data(), pages);
  }
  return count;
}

// Chooses a file (given or asked for) and saves the pages to it without
// touching the document's own name.
int16_t SavePagesTo(uint32_t saveType, const char* dialogTitle, const char* given, const ObjectId* pages,
                    int16_t count) {
  PathBuffers b;
  if (!ChooseDocumentFile(1, saveType, kDocumentPathCapacity, given == nullptr, given, b.path, b.title,
                          b.directory, dialogTitle, nullptr))
    return 0;
  return store::SaveFileAs(saveType, dialogTitle, b.path, b.title, b.directory, 0, pages, count) != 0 ? 1 : 0;
}

}  // namespace

// ---- Files ----

int16_t ChooseDocumentFile(int16_t save, uint32_t typeMask, int capacity, int16_t ask, const char* givenPath,
                           char* path, char* fileTitle, char* directory, const char* saveTitle,
                           int16_t* cancelled) {
  if (cancelled) *cancelled = 0;
  const size_t room = static_cast<size_t>(std::clamp(capacity, 0, kDocumentPathCapacity));
  if (room == 0 || path == nullptr) return 0;
  Empty(path);
  Empty(fileTitle);
  Empty(directory);
  PathBuffers b;
  if (givenPath != nullptr) {
    if (!FitsIn(givenPath, kDocumentPathCapacity)) return 0;
    std::strcpy(b.path, givenPath);
    const bool split = Split(&b);
    if (!ask && !split) return 0;
  } else if (!ask) {
    return 0;
  }
  if (ask) {
    // The first type of the mask in the dialog's order is the one offered
    // first, and gives a typed name without extension its extension.
    const uint32_t firstType = store::TypeFromFilterIndex(typeMask, 1);
    const uint32_t chosen =
        save ? store::ChooseSaveFile(0, typeMask, firstType, 1, saveTitle, b.path, b.title, b.directory,
                                     kDocumentPathCapacity)
             : store::ChooseOpenFile(0, typeMask, firstType, 0, nullptr, b.path, b.title, b.directory,
                                     kDocumentPathCapacity);
    if (chosen == 0) {
      if (cancelled) *cancelled = 1;
      return 0;
    }
  }
  // A name the caller's buffers cannot hold whole would name another file.
  if (!FitsIn(b.path, room) || !FitsIn(b.title, room) || !FitsIn(b.directory, room)) return 0;
  std::strcpy(path, b.path);
  if (fileTitle) std::strcpy(fileTitle, b.title);
  if (directory) std::strcpy(directory, b.directory);
  return 1;
}

int16_t OpenDiagramPages(const char* path, char* pathCopy, int32_t* count, ObjectId** pages) {
  if (count) *count = 0;
  if (pages) *pages = nullptr;
  if (!DiagramHasPages() || engine::GetCurrentPage() == 0) return 0;
  PathBuffers b;
  if (!ChooseDocumentFile(0, store::kFileTypeDiagram | store::kFileTypeQuorvelDiagram, kDocumentPathCapacity,
                          path == nullptr, path, b.path, b.title, b.directory, nullptr, nullptr))
    return 0;
  win::HFILE file = 0;
  if (store::LoadDiagramFile(b.path, &file, store::kLoadDiagramPages) != 0) return 0;
  if (pathCopy) std::strcpy(pathCopy, b.path);
  int32_t n = 0;
  ObjectId* list = nullptr;
  // The insertion made its first page current, so the pages from there on
  // are the ones the file brought.
  if (!store::ListPagesFrom(engine::GetCurrentPage(), &n, &list)) return 0;
  if (count) *count = n;
  if (pages) *pages = list;
  else store::FreeIdList(list);
  return 1;
}

int16_t SaveCurrentPageAs() {
  ObjectId page = engine::GetCurrentPage();
  if (!IsPageId(page)) return 0;
  return SavePagesTo(store::kSaveQuorvelPages, win::MAKEINTRESOURCE(kSaveDiagramAsTitle), nullptr, &page, 1);
}

int16_t SavePagesAs(const ObjectId* pages, int16_t count, const char* path, int16_t earlierFormat) {
  std::vector<ObjectId> list(static_cast<size_t>(store::kScratchListCapacity));
  int16_t n = 0;
  if (pages != nullptr && count > 0) {
    for (int16_t i = 0; i < count; ++i)
      if (IsPageId(pages[i]) && !store::IdListContains(list.data(), n, pages[i])) {
        if (static_cast<size_t>(n) == list.size()) list.resize(list.size() * 2);
        list[static_cast<size_t>(n++)] = pages[i];
      }
  } else if (IsPageId(engine::GetCurrentPage())) {
    n = GatherPageAndSubpages(engine::GetCurrentPage(), list.data());
  }
  if (n == 0) return 0;
  const uint32_t type = earlierFormat ? store::kSaveEarlierFormat : store::kSaveQuorvelPages;
  return SavePagesTo(type, win::MAKEINTRESOURCE(kSaveDiagramAsTitle), path, list.data(), n);
}

// ---- Settings ----

int StoreSettingString(const char* text, uint16_t section, uint16_t key) {
  return WriteSettingString(text, section, key);
}
int FetchSettingString(char* buffer, uint16_t section, uint16_t key, uint16_t defaultId) {
  return ReadSettingString(buffer, section, key, defaultId);
}
int StoreSettingInt(int16_t value, uint16_t section, uint16_t key) { return WriteSettingInt(value, section, key); }
int16_t FetchSettingInt(uint16_t section, uint16_t key, int16_t defaultValue) {
  return ReadSettingInt(section, key, defaultValue);
}
int StoreSettingLong(uint32_t value, uint16_t section, uint16_t key) {
  return WriteSettingLong(value, section, key);
}
uint32_t FetchSettingLong(uint16_t section, uint16_t key, uint32_t defaultValue) {
  return ReadSettingLong(section, key, defaultValue);
}

// ---- Master pages ----

ObjectId GetMasterPageOf(ObjectId page) { return engine::GetMasterPage(page); }

int16_t AssignMasterPage(ObjectId page, ObjectId master) {
  if (!IsPageId(page)) return 0;
  ObjectId given = engine::IsMasterPage(master) ? master : 0;
  return ApplyMasterPage(page, &given);
}

int16_t GiveDefaultMasterPage(ObjectId page) { return AssignMasterPage(page, GetDefaultMasterPage()); }

int16_t IsMasterPageId(ObjectId object) { return engine::IsMasterPage(object); }

// ---- Text variables ----

ObjectId FindVariableOnPage(ObjectId page, const char* name) { return engine::FindVariableText(page, name); }

ObjectId RebuildPageVariable(ObjectId page, const char* name) {
  ObjectId made = 0;
  for (ObjectId copy : CopiesNamed(page, name))
    if (ObjectId again = engine::ReplaceVariableCopy(page, copy)) made = again;
  return made;
}

void InvalidateMasterVariableCopy(ObjectId page, const char* name) {
  for (ObjectId copy : CopiesNamed(page, name)) engine::InvalidateObject(copy);
}

int16_t RefreshMasterVariables(ObjectId page) {
  if (!IsPageId(page)) return 0;
  engine::ClearMasterCopies(page);
  // A page without a window would keep copies nothing removes, and its
  // window would add a second set when it opens.
  return FindPageWindow(page) ? engine::InstantiateMasterVariables(page) : 0;
}

void ClearMasterVariableCopies(ObjectId page) {
  if (IsPageId(page)) engine::ClearMasterCopies(page);
}

// ---- Hooks ----

void SetResolveTextVariableHook(engine::ResolveTextVariableFn hook) {
  engine::SetTextVariableHooks(hook, engine::GetDrawVariablePictureHook());
}

void SetDrawVariablePictureHook(engine::DrawVariablePictureFn hook) {
  engine::SetTextVariableHooks(engine::GetResolveTextVariableHook(), hook);
}

}  // namespace shell
