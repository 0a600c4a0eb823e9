// libFuzzer target of the clipboard block reader: any program may put the
// private objects format on the clipboard. The bytes are read as a whole
// block, and once more as the object stream behind a sound header (so that
// the stream's checks are reached without the fuzzer first finding the
// magic). A refused block must leave the copy buffer empty and every id it
// took free again; a block that reads is copied again from the copy buffer
// as the program would, and that copy must read too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object_creation.h"
#include "engine/palette_pick.h"
#include "engine/selection_state.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/document_files.h"
#include "store/memory_blocks.h"
#include "store/native_clipboard.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

// A new diagram with one page, current.
void FreshDocument() {
  store::ResetObjectStore();
  store::ClearDiagram();
  engine::MakePageCurrent(engine::CreatePage(1, nullptr, nullptr), -1);
}

void Read(const uint8_t* data, size_t size) {
  uint32_t freeBefore = store::CountFreeObjectIds();
  if (!store::ReadNativeBlock(data, size)) {
    if (store::GetFirstChild(engine::GetCopyBuffer()) != 0 ||
        store::CountFreeObjectIds() != freeBefore)
      __builtin_trap();  // a refused block left objects behind
    return;
  }
  store::ObjectId pasted = engine::GetCopyBufferPage();
  if (pasted == 0) return;
  std::vector<uint8_t> again;
  if (!store::WriteClipboardBlock(pasted, nullptr, 0, &again)) return;  // memory
  if (!store::ReadNativeBlock(again.data(), again.size())) __builtin_trap();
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
  FreshDocument();
  Read(data, size);
  // The stream behind a header: page magic, version 35, the highest id
  // from the first two bytes, no font table.
  if (size >= 2) {
    std::vector<uint8_t> block = {'R', 'L', 'P', 'C', 'P', 'G', '3', '5', ' ', ' ', 35, 0,
                                  data[0], static_cast<uint8_t>(data[1] & 0x7F), 0, 0, 0, 0, 0, 0};
    block.insert(block.end(), data + 2, data + size);
    FreshDocument();
    Read(block.data(), block.size());
  }
  store::ClearDiagram();
  win::ClearMessageBoxLog();
  return 0;
}
