// libFuzzer target of the native file reader: the bytes are read as a
// whole diagram, as a page file inserted into a small document, and as the
// pages of a diagram file. Every malformed input must be refused (with its
// message box, answered here) without a sanitizer report, and a refused
// read must leave nothing of itself in the store. Every page read is also
// painted into a memory context, so that hostile routes, heads and
// curvatures reach the connector walks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_bitmap.h"
#include "shell/drawing_context.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/document_files.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

// A document of one page with its four list heads.
store::ObjectId FreshDocument() {
  store::ResetObjectStore();
  store::ClearDiagram();  // builds the root's four children
  store::ObjectId diagram = store::GetPageListHeader(1);
  store::ObjectId page = store::CreateChildObject(diagram, store::kInsertLast);
  store::SetObjectField(page, store::ObjectField::Kind, store::ObjectKind::Page);
  for (int i = 0; i < 4; ++i) {
    store::ObjectId head = store::CreateChildObject(page, store::kInsertLast);
    if (i == 3) store::SetObjectField(head, store::ObjectField::Kind, store::ObjectKind::RegionHead);
  }
  engine::MakePageCurrent(page, -1);
  return page;
}

// Paints every page of the diagram into a small memory bitmap with the
// widest update rectangle.
void PaintPages() {
  win::HDC memory = win::CreateCompatibleDC(0);
  win::HBITMAP bitmap = win::CreateBitmap(64, 64, 1, 24, nullptr);
  win::HGDIOBJ old = win::SelectObject(memory, bitmap);
  shell::SetDrawingContext(memory);
  shell::SetUpdateRect(store::Rect{-32768, -32768, 32767, 32767});
  uint32_t steps = store::GetObjectTableCapacity();
  for (store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
       page != 0 && steps-- > 0; page = store::GetNextSibling(page))
    if (store::IsPage(page)) engine::PaintObject(page);
  shell::SetDrawingContext(0);
  win::SelectObject(memory, old);
  win::DeleteObject(bitmap);
  win::DeleteDC(memory);
}

void ReadAs(const uint8_t* data, size_t size, int16_t loadType) {
  store::NativeReader reader;
  reader.data = data;
  reader.size = size;
  int16_t expected = loadType == store::kLoadPageFile ? store::kExpectPageFile
                                                      : store::kExpectDiagram;
  int16_t version = 0;
  if (store::CheckFileHeader(&reader, &version, &expected) != 0) return;
  if (expected == store::kExpectDiagramPages) loadType = store::kLoadDiagramPages;
  int32_t highest = -1;
  store::DocumentFontTable fonts;
  int16_t printer = 0;
  if (store::ReadDocumentBlocks(&reader, version, loadType, &highest, &fonts, &printer) != 0)
    return;
  std::vector<store::ObjectId> pages;
  uint32_t freeBefore = store::CountFreeObjectIds();
  int16_t ok = store::ReadObjectStream(&reader, version, loadType, highest, 0, &pages);
  if (!ok && loadType != store::kLoadWholeDiagram && store::CountFreeObjectIds() < freeBefore)
    __builtin_trap();  // a refused insertion left objects behind
  if (ok) PaintPages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    win::AnswerMessageBox("", win::IDOK);
    return true;
  }();
  (void)started;
  for (int16_t type : {store::kLoadWholeDiagram, store::kLoadPageFile, store::kLoadDiagramPages}) {
    FreshDocument();
    ReadAs(data, size, type);
    store::ClearDiagram();
    win::ClearMessageBoxLog();
  }
  return 0;
}
