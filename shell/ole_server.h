// The OLE 1 server: the program registered with the registration database
// and the OLE library, the document it serves, and the callbacks.
//
// Not built yet beyond what the start-up and the File commands call: see
// ole_server_seams.cpp, which the OLE server code replaces. Until then the
// program registers nothing and serves no client.
#pragma once

#include <cstdint>

#include "platform/ole/olesvr.h"

namespace shell {

// The server record the OLE library knows the program by.
struct OleServerRecord;
OleServerRecord* GetOleServerRecord();

// Writes the program's entries into the registration database: 1.
int16_t RegisterServerEntries();
// Registers the server with the OLE library: 1 registered, 0 failed.
int16_t RegisterOleServer();
// Fills the three callback tables.
void MakeOleCallbacks();
// Registers the open document under a name: 1, or 0 (the server is then
// revoked).
int16_t RegisterOleDocument(OleServerRecord* server, const char* name);
// 1 while a client's embedded object is being served.
int16_t IsServingEmbeddedObject();
// The served document's handle, 0 when none.
win::LHSERVERDOC GetOleDocumentHandle();
// Hands over the server handle and forgets it (Exit revokes it).
win::LHSERVER TakeOleServerHandle();
// The flag the server's Release callback sets; Exit waits on it.
int16_t* OleReleasedFlag();
// Gets, translates and dispatches messages until the flag is nonzero.
int16_t WaitForRelease(int16_t* released, win::LHSERVER server);

}  // namespace shell
