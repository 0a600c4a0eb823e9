// Least bodies of the clipboard's data forms for the OLE server (see
// ole_server_clipboard_seams.h). The native block and the owner-link data
// are made whole from what exists; the page picture and the reader answer
// 0 until the clipboard exchange brings them, so a client asking for a
// picture, or sending data back, is told the server lacks the memory.
#include "shell/ole_server_clipboard_seams.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/text_variables.h"
#include "platform/kernel/kernel.h"
#include "shell/document_names.h"
#include "shell/ole_server.h"
#include "store/native_file_format.h"

namespace {

// A new moveable, shareable block holding a copy of the bytes; 0 when it
// cannot be made.
win::HGLOBAL SharedBlockOf(const void* bytes, size_t size) {
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE | win::GMEM_ZEROINIT,
                                        static_cast<win::DWORD>(size));
  if (block == 0) return 0;
  void* p = win::GlobalLock(block);
  if (!p) {
    win::GlobalFree(block);
    return 0;
  }
  std::memcpy(p, bytes, size);
  win::GlobalUnlock(block);
  return block;
}

}  // namespace

namespace store {

win::HGLOBAL MakeNativeData(ObjectId page, const ObjectId* list, int32_t count) {
  std::vector<ObjectId> tops;
  if (list) {
    tops.assign(list, list + count);
  } else {
    tops.push_back(page);
    if (ObjectId master = engine::GetMasterPage(page)) tops.push_back(master);
  }
  std::vector<uint8_t> bytes;
  if (!WriteClipboardBlock(tops.data(), static_cast<int32_t>(tops.size()), &bytes)) return 0;
  return SharedBlockOf(bytes.data(), bytes.size());
}

int16_t ReadNativeIntoCopyBuffer(win::HGLOBAL) { return 0; }

}  // namespace store

namespace shell {

win::HGLOBAL MakePageMetafilePict(store::ObjectId, win::HBITMAP* bitmap, int16_t) {
  if (bitmap) *bitmap = 0;
  return 0;
}

win::HGLOBAL MakeOwnerLinkData() {
  std::string data = kOleClassName;
  data += '\0';
  data += DocumentPathText();
  data += '\0';
  data += "Embedded Objects";
  data += '\0';
  data += '\0';
  return SharedBlockOf(data.data(), data.size());
}

}  // namespace shell
