// Least bodies of the engine and shell services the document files use
// before their owners build them (see native_file_seams.h).
#include "store/native_file_seams.h"

#include <cstring>

#include "engine/selection_state.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/shell_commands.h"
#include "shell/startup_seams.h"
#include "store/document_files.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

namespace {
// Subtracts through uint32_t, so a difference outside the 32-bit range wraps round instead of
// being undefined signed overflow.
int32_t Minus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// Callback for WalkSubtree, also called directly by MoveObjectsBy; data points to two FixedCoords,
// x then y. The displacement is subtracted: a centre at 100 with d[0] = -20 ends at 120.
int16_t MoveOne(store::ObjectId object, void* data) {
  const auto* d = static_cast<const store::FixedCoord*>(data);
  using store::ObjectField;
  store::ObjectRecord* r = store::GetObjectRecord(object);
  store::SetRecordField(r, ObjectField::CenterX, Minus(store::GetRecordField(r, ObjectField::CenterX), d[0]));
  store::SetRecordField(r, ObjectField::CenterY, Minus(store::GetRecordField(r, ObjectField::CenterY), d[1]));
  // The text centre is held as its own position, so it moves by the same amount or the label would
  // stay behind.
  store::SetRecordField(r, ObjectField::TextCenterX,
                        Minus(store::GetRecordField(r, ObjectField::TextCenterX), d[0]));
  store::SetRecordField(r, ObjectField::TextCenterY,
                        Minus(store::GetRecordField(r, ObjectField::TextCenterY), d[1]));
  return 1;
}
}  // namespace

// The header argument and the two trailing flags are ignored; an empty list changes nothing and
// still returns 1.
int16_t MoveObjectsBy(store::ObjectId, int32_t count, const store::ObjectId* list,
                      store::FixedCoord dx, store::FixedCoord dy, int16_t, int16_t) {
  store::FixedCoord d[2] = {dx, dy};
  for (int32_t i = 0; i < count; ++i) {
    MoveOne(list[i], d);
    store::WalkSubtree(list[i], 1, MoveOne, d);
  }
  return 1;
}

}  // namespace engine

namespace shell {

std::string GetFrameTitleText() {
  char buffer[256];
  FormatFrameTitle(buffer, store::GetDocumentFileTitle());
  return buffer;
}
void SetFrameTitleFromDocument() { SetFrameTitle(store::GetDocumentFileTitle()); }

int16_t RunSaveCommand() { return HandleSaveCommand(104); }

// The list is copied before it is freed, and its order is kept because the writer turns positions
// in it into stored window numbers.
std::vector<store::ObjectId> ListOpenPageWindows() {
  store::ObjectId* list = nullptr;
  int32_t count = 0;
  ListOpenPages(&list, &count);
  std::vector<store::ObjectId> pages(list, list + count);
  FreeOpenPageList(&list, &count);
  return pages;
}

void GetPageWindowPlacement(store::ObjectId page, store::Point* scroll, store::Rect* frame) {
  // The window's live state goes into the page first, as closing it would.
  SavePageWindowState(page, 1, nullptr);
  // The field packs two signed 16-bit values: 0x00200010 gives 16 from the low half and 32 from
  // the high half.
  const uint32_t origin =
      static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::ScrollOrigin));
  *scroll = store::Point{static_cast<int16_t>(origin & 0xFFFF), static_cast<int16_t>(origin >> 16)};
  store::GetPageWindowRect(page, frame);
}

// The result tells whether the list held a page, not whether ShowPageWindow succeeded for it.
int16_t ReopenPageWindows() {
  store::ObjectId* list = nullptr;
  int32_t count = 0;
  ListPagesToReopen(&list, &count);
  for (int32_t i = 0; i < count; ++i) ShowPageWindow(list[i]);
  const int16_t opened = count > 0 ? 1 : 0;
  store::FreeIdList(list);
  return opened;
}

void RefreshRibbon() {}
void RunZoomCommand(int16_t) {}


}  // namespace shell
