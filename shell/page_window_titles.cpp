// Page names, numbers and window titles; page geometry by size; the
// sub-pages of a page; binding a page's texts to a window and context.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/text_block.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

constexpr uint16_t kStringPagePrefix = 37;

// The text of a block holding a zero-terminated name (empty for none).
std::string BlockText(store::DataHandle block) {
  // Handle 0 means the page has no name block and gives an empty string.
  if (!block) return std::string();
  const uint32_t size = store::GetDataBlockSize(block);
  const char* data = static_cast<const char*>(store::LockDataBlock(block));
  std::string text;
  // The search for the end stops at the block's size, so a block without a terminating zero is not
  // read past its end.
  if (data) text.assign(data, strnlen(data, size));
  store::UnlockDataBlock(block);
  return text;
}

// Writes the name into the page's own block, resized, or into a new one if the page has none. The
// name must not point into that block, because the resize may move it.
void StorePageName(store::ObjectId page, const char* name) {
  const size_t length = strlen(name);
  store::DataHandle block = static_cast<store::DataHandle>(
      store::GetObjectFieldForEdit(page, store::ObjectField::PageName, 1));
  // The extra byte holds the terminating zero: a name of 4 characters asks for 5 bytes.
  store::DataHandle sized = block ? store::ResizeDataBlock(block, static_cast<uint32_t>(length + 1))
                                  : store::AllocDataBlock(static_cast<uint32_t>(length + 1));
  if (!sized) return;  // the block layer has said that memory ran short
  char* data = static_cast<char*>(store::LockDataBlock(sized));
  if (data) memcpy(data, name, length + 1);
  store::UnlockDataBlock(sized);
  // The field is written only when the handle is new, after a first allocation or a resize that
  // gave another one.
  if (sized != block) store::SetObjectField(page, store::ObjectField::PageName, static_cast<int32_t>(sized));
}

int16_t PageNumberOf(store::ObjectId page) {
  return static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
}

// Carries the question from IsPageNumberFree into the page walk and the answer back out.
struct NumberSearch {
  store::ObjectId except;
  int16_t number;
  bool taken;
};

// Gives 0 at the first clash, since one is enough to decide, and 1 otherwise.
int16_t CheckPageNumber(store::ObjectId page, void* data) {
  auto* s = static_cast<NumberSearch*>(data);
  if (page != s->except && PageNumberOf(page) == s->number) {
    s->taken = true;
    return 0;
  }
  return 1;
}

}  // namespace

// Name and number are stored before the hook, the title and the text variables are dealt with, so
// each of these finds the new values on the page.
void SetPageNameAndNumber(store::ObjectId page, const char* name, int16_t number) {
  // The name may be the page's own name block, which the resize may move.
  const std::string copy = name ? name : "";
  StorePageName(page, copy.c_str());
  store::SetObjectField(page, store::ObjectField::PageNumber, number);
  store::CallAfterPageRenamedHook(page);
  if (static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window)) > 0) {
    if (win::HWND window = FindPageWindow(page)) {
      // A nonzero answer from the hook leaves the title alone; only on 0 is the standard title
      // built.
      if (!store::CallFormatPageTitleHook(page)) {
        char title[320];
        // The name Sales and number 3 give Sales, two spaces, the loaded string, a full stop, a
        // space and 3. A longer result is cut to 319 characters.
        snprintf(title, sizeof title, "%s  %s. %d", copy.c_str(),
                 LoadResString(kStringPagePrefix).c_str(), number);
        win::SetWindowText(window, title);
      }
    }
  }
  // Done for pages without a window too, as the variables belong to the page.
  engine::RefreshPageTextVariables(page);
}

// The buffer may be null when only the number is wanted; number must point to a variable, which
// gets the same value as the result.
int16_t GetPageNameAndNumber(store::ObjectId page, char* buffer, int16_t* number) {
  // Callers pass a buffer of 256 characters, the longest name a file holds.
  std::string name = BlockText(static_cast<store::DataHandle>(
      store::GetObjectField(page, store::ObjectField::PageName)));
  if (buffer) {
    // Stopping at 255 characters leaves the last of the 256 bytes for the zero.
    const size_t n = std::min<size_t>(name.size(), 255);
    memcpy(buffer, name.data(), n);
    buffer[n] = 0;
  }
  *number = PageNumberOf(page);
  return *number;
}

// Sets the name alone: unlike SetPageNameAndNumber it leaves the number, the window title and the
// text variables as they are and calls no hook.
void SetPageNameFromString(store::ObjectId page, uint16_t stringId) {
  const std::string text = LoadResString(stringId);
  store::DataHandle block = store::AllocDataBlock(static_cast<uint32_t>(text.size() + 1));
  if (!block) return;
  char* data = static_cast<char*>(store::LockDataBlock(block));
  if (data) memcpy(data, text.c_str(), text.size() + 1);
  store::UnlockDataBlock(block);
  store::SetObjectField(page, store::ObjectField::PageName, static_cast<int32_t>(block));
}

// The given page is left out of the comparison, so a page's present number counts as free for
// itself. Passing 0 leaves out no page.
int16_t IsPageNumberFree(store::ObjectId page, int16_t number) {
  NumberSearch s{page, number, false};
  store::ForEachPage(CheckPageNumber, &s);
  return s.taken ? 0 : 1;
}

// Tries numbers upwards from 1, walking the pages for each try: with 1, 2 and 4 in use the result
// is 3. If 1 to 32766 are taken, 32767 is returned without a test.
int16_t LowestFreePageNumber() {
  for (int32_t n = 1; n < 32767; ++n)
    if (IsPageNumberFree(0, static_cast<int16_t>(n))) return static_cast<int16_t>(n);
  return 32767;
}

// Half of each size is passed ahead of the full size, halved in whole units before the conversion:
// 801 by 600 gives 400 and 300.
void MakePageGeometry(store::ObjectGeometry* geometry, int16_t width, int16_t height) {
  store::MakeGeometry(geometry, store::IntToFixedCoord(static_cast<int16_t>(width / 2)),
                      store::IntToFixedCoord(static_cast<int16_t>(height / 2)),
                      store::IntToFixedCoord(width), store::IntToFixedCoord(height));
}

void GetPageGeometrySize(const store::ObjectGeometry* geometry, int16_t* width, int16_t* height) {
  *width = store::FixedCoordToInt(geometry->width);
  *height = store::FixedCoordToInt(geometry->height);
}

// Each node adds at most one id, which is why room for one entry per node is enough. Ids come out
// in the order of the nodes.
void ListSubPages(store::ObjectId page, int16_t* count, store::ObjectId* ids, int16_t* hasAttached) {
  // ids has room for one entry per node of the page.
  *count = 0;
  *hasAttached = 0;
  int32_t n = 0;
  store::ObjectId* nodes = nullptr;
  store::ListPageNodes(page, &n, &nodes);
  for (int32_t i = 0; i < n; ++i) {
    store::ObjectId node = nodes[i];
    if (store::IsCoarseNode(node)) {
      ids[(*count)++] = static_cast<store::ObjectId>(store::GetObjectField(node, store::ObjectField::RefineId));
    } else if (store::IsAttachedNode(node)) {
      *hasAttached = 1;
      // The flag is set before this test, so the caller learns of attached nodes even when the
      // settings keep their pages out of the list.
      if (!GetUserSettings().IncludeAttachments) continue;
      store::ObjectId attached =
          static_cast<store::ObjectId>(store::GetObjectField(node, store::ObjectField::AttachId));
      bool listed = false;
      // Several nodes can name the same attached page; two nodes with one AttachId add a single
      // entry.
      for (int16_t j = 0; j < *count; ++j) listed = listed || ids[j] == attached;
      // An attached page that has a parent coarse node is not listed through its attachment.
      if (!listed && attached && store::GetObjectField(attached, store::ObjectField::ParentCoarseNode) == 0)
        ids[(*count)++] = attached;
    }
  }
  store::FreeIdList(nodes);
}

namespace {
// The values handed through the subtree walk to BindOne.
struct Binding {
  win::HWND window;
  win::HDC dc;
  int16_t rewrap;
};

// Objects without usable text are passed over, and the result is 1 either way so that the walk
// goes on.
int16_t BindOne(store::ObjectId object, void* data) {
  auto* b = static_cast<Binding*>(data);
  store::BlockHandle text =
      static_cast<store::BlockHandle>(store::GetObjectField(object, store::ObjectField::Text));
  if (text && store::IsBlockHandle(text) && store::GetHandleData(text)) {
    engine::SetTextBlockField(text, engine::TextBlockField::Dc, static_cast<int16_t>(b->dc));
    engine::SetTextBlockField(text, engine::TextBlockField::Window, static_cast<int16_t>(b->window));
    // Comes after both fields are set, so the rewrap works with the new context and window.
    if (b->rewrap) engine::RewrapText(object);
  }
  return 1;
}
}  // namespace

// The object itself is bound by a direct call, then its subtree by the walk. The context is only
// noted in the text blocks, so they must be bound again before it is deleted, as PrintDocument
// does.
void BindTextBlocks(store::ObjectId object, win::HWND window, win::HDC dc, int16_t rewrap) {
  if (!object) return;
  Binding b{window, dc, rewrap};
  BindOne(object, &b);
  store::WalkSubtree(object, 1, BindOne, &b);
}

// Replaces the whole list. A count of 0 or less just clears it and gives 1; 0 means the allocation
// failed, and the object is then left without points. The points must not lie in the old block,
// which is freed first.
int16_t SetObjectPointList(store::ObjectId object, int16_t count, const store::RoutePoint* points) {
  store::DataHandle old = static_cast<store::DataHandle>(
      store::GetObjectFieldForEdit(object, store::ObjectField::PointList, 1));
  if (old) store::FreeDataBlock(old);
  // Cleared before the allocation, so an early return cannot leave the field naming the freed
  // block.
  store::SetObjectField(object, store::ObjectField::PointList, 0);
  if (count <= 0) return 1;
  store::DataHandle block = store::AllocDataBlock(static_cast<uint32_t>(count) * 8);
  if (!block) return 0;
  auto* out = static_cast<uint8_t*>(store::LockDataBlock(block));
  for (int16_t i = 0; i < count && out; ++i) {
    for (int b = 0; b < 4; ++b) {
      // Each point takes 8 bytes, x and then y, low byte first whatever the machine's byte order:
      // an x of 258 is stored as 2, 1, 0, 0.
      out[i * 8 + b] = static_cast<uint8_t>(static_cast<uint32_t>(points[i].x) >> (8 * b));
      out[i * 8 + 4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(points[i].y) >> (8 * b));
    }
  }
  store::UnlockDataBlock(block);
  store::SetObjectField(object, store::ObjectField::PointList, static_cast<int32_t>(block));
  return 1;
}

}  // namespace shell
