// libFuzzer target of the native file reader: the bytes are read as a
// whole diagram, as a page file inserted into a small document, and as the
// pages of a diagram file, in place or through a file read in small
// pieces. Every malformed input must be refused (with its message box,
// answered here) without a sanitizer report, and a refused
// read must leave nothing of itself in the store. A diagram that loads is
// used as a person would use it: every page is laid out again (as after a
// font remap) and painted into a memory DC, and the document is saved and
// the saved bytes read again, which must succeed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/rendering.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/file_paths.h"
#include "shell/drawing_context.h"
#include "store/file_layer.h"

#include "engine/selection_state.h"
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

// Lays out and paints every page into a small memory bitmap.
void LayOutAndPaint() {
  static win::HDC dc = [] {
    win::HDC made = win::CreateCompatibleDC(0);
    win::SelectObject(made, win::CreateBitmap(64, 64, 1, 24, nullptr));
    win::SetMapMode(made, win::MM_ANISOTROPIC);
    win::SetWindowExt(made, 288, 288);
    win::SetViewportExt(made, 16, 16);
    return made;
  }();
  shell::SetActivePageContext(dc);
  shell::SetDrawingContext(dc);
  shell::SetUpdateRect(store::Rect{-32768, -32768, 32767, 32767});
  uint32_t steps = store::GetObjectTableCapacity();
  for (store::ObjectId page = store::GetFirstChild(store::GetPageListHeader(1));
       page != 0 && steps-- > 0; page = store::GetNextSibling(page)) {
    engine::RedrawPage(page);
    engine::ForgetPenAndBrush();
    engine::PaintObject(page);
  }
}

// The document saved as the program saves it, in a file in memory when the
// host has one.
std::vector<uint8_t> SavedBytes() {
  static const std::string host = [] {
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/quorvel-fuzz-" + std::to_string(getpid()) + ".qvd";
  }();
  std::string program = win::ProgramPathOf(host);
  std::string lps = std::string(1, static_cast<char>(program.size())) + program;
  std::vector<uint8_t> bytes;
  if (store::FileCreateEmpty(lps.c_str()) != 0) return bytes;
  win::HFILE file = 0;
  if (store::OpenFileReadWrite(lps.c_str(), &file) != 0) return bytes;
  int16_t written = store::save_diagram(file, 0, nullptr, 0);
  store::CloseFile(file);
  if (written == 0) {
    std::ifstream in(host, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::remove(host.c_str());
  return bytes;
}

bool ReadAs(const uint8_t* data, size_t size, int16_t loadType);

// What the program saved from a loaded diagram it must read again.
void SaveAndReadAgain() {
  std::vector<uint8_t> saved = SavedBytes();
  if (saved.empty()) return;  // a write failure is reported, not a fault
  store::ClearDiagram();
  if (!ReadAs(saved.data(), saved.size(), store::kLoadWholeDiagram)) __builtin_trap();
}

// The input as a file of the host, in memory when the host has one.
std::string InputHostPath() {
  static const std::string host = [] {
    std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/quorvel-fuzz-input-" + std::to_string(getpid()) + ".qvd";
  }();
  return host;
}

// The bytes are read in place, or through a file in small pieces, so that
// every read also crosses from one piece into the next (chosen by the
// input's length, the same way each time for one input).
bool ReadFrom(store::NativeReader* source, int16_t loadType);

bool ReadAs(const uint8_t* data, size_t size, int16_t loadType) {
  store::NativeReader inPlace(data, size);
  store::NativeReader fromFile;
  store::NativeReader* reader = &inPlace;
  win::HFILE file = 0;
  const size_t pieces[] = {0, 7, 61};
  const size_t piece = pieces[size % 3];
  if (piece != 0) {
    std::ofstream(InputHostPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string program = win::ProgramPathOf(InputHostPath());
    std::string lps = std::string(1, static_cast<char>(program.size())) + program;
    if (store::OpenFileReadWrite(lps.c_str(), &file) != 0) return false;
    fromFile.StartFile(file, size);
    store::SetNativeReadPieceForTesting(piece);
    reader = &fromFile;
  }
  bool ok = ReadFrom(reader, loadType);
  if (file) {
    store::CloseFile(file);
    store::SetNativeReadPieceForTesting(0);
    std::remove(InputHostPath().c_str());
  }
  return ok;
}

bool ReadFrom(store::NativeReader* source, int16_t loadType) {
  store::NativeReader& reader = *source;
  int16_t expected = loadType == store::kLoadPageFile ? store::kExpectPageFile
                                                      : store::kExpectDiagram;
  int16_t version = 0;
  if (store::CheckFileHeader(&reader, &version, &expected) != 0) return false;
  if (expected == store::kExpectDiagramPages) loadType = store::kLoadDiagramPages;
  int32_t highest = -1;
  store::DocumentFontTable fonts;
  int16_t printer = 0;
  if (store::ReadDocumentBlocks(&reader, version, loadType, &highest, &fonts, &printer) != 0)
    return false;
  std::vector<store::ObjectId> pages;
  uint32_t freeBefore = store::CountFreeObjectIds();
  int16_t ok = store::ReadObjectStream(&reader, version, loadType, highest, 0, &pages);
  if (!ok && loadType != store::kLoadWholeDiagram && store::CountFreeObjectIds() < freeBefore)
    __builtin_trap();  // a refused insertion left objects behind
  return ok != 0;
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
    if (ReadAs(data, size, type) && type == store::kLoadWholeDiagram) {
      LayOutAndPaint();
      SaveAndReadAgain();
    }
    store::ClearDiagram();
    win::ClearMessageBoxLog();
  }
  return 0;
}
