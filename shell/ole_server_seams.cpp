// The OLE server's least bodies until it is built: nothing is registered,
// so the start-up goes on and no client is ever served.
#include "shell/ole_server.h"

#include "platform/user/user.h"

namespace shell {

struct OleServerRecord {
  win::LHSERVER server;
  win::LHSERVERDOC document;
  int16_t released;
};

namespace {
OleServerRecord g_server = {0, 0, 1};
}

OleServerRecord* GetOleServerRecord() { return &g_server; }
int16_t RegisterServerEntries() { return 1; }
int16_t RegisterOleServer() { return 1; }
void MakeOleCallbacks() {}
int16_t RegisterOleDocument(OleServerRecord*, const char*) { return 1; }
int16_t IsServingEmbeddedObject() { return 0; }
win::LHSERVERDOC GetOleDocumentHandle() { return g_server.document; }

win::LHSERVER TakeOleServerHandle() {
  win::LHSERVER h = g_server.server;
  g_server.server = 0;
  return h;
}

int16_t* OleReleasedFlag() { return &g_server.released; }

int16_t WaitForRelease(int16_t* released, win::LHSERVER) {
  *released = 0;
  win::MSG msg;
  while (*released == 0 && win::GetMessage(&msg, 0, 0, 0)) {
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  return *released;
}

}  // namespace shell
