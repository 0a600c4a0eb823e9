// The OLE 1 server: the program's entries in the registration database, the
// server and the one document it registers with the OLE library, and the
// 25 callbacks through which a client creates, edits or opens a diagram and
// takes its first page as native data, a metafile picture or a bitmap.
//
// The OLE library of this platform lives in the program's own process: no
// other program can link to the server, and tests play the client through
// platform/ole/ole_testing.h. Every callback answers with an OLE status and
// shows no message of its own; the document operations it runs (close,
// load, New) show theirs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ole/olesvr.h"

namespace shell {

// The server record the OLE library knows the program by (static storage:
// the library keeps pointers into it).
struct OleServerRecord;
OleServerRecord* GetOleServerRecord();

// Writes the program's entries into the registration database unless the
// class is already registered there (a moved program keeps the old
// entries): 1, or 0 when a required name is missing.
int16_t RegisterServerEntries();
// Registers the server with the OLE library: 1 registered, 0 failed.
int16_t RegisterOleServer();
// Fills the server, document and object callback tables.
void MakeOleCallbacks();

// Registers the open document under a name: 1, and the document is no
// longer an embedded object. 0 when the library refuses: the whole server
// is then revoked and forgotten, and the program goes on without OLE.
int16_t RegisterOleDocument(OleServerRecord* server, const char* name);
// Revokes the registered document (waiting for the library to release it
// when it asks to), forgets it and gives the File menu its normal texts.
void RevokeOleDocument();
// 1 while the open document is a client's embedded object; the client
// application's name (from SetHostNames) in *container when given.
int16_t IsOleEmbedded(std::string* container = nullptr);
// The served document's handle, 0 when none.
win::LHSERVERDOC GetOleDocumentHandle();
// Hands over the server handle and forgets it (Exit revokes it).
win::LHSERVER TakeOleServerHandle();
// The flag the server's Release callback sets; Exit waits on it.
int16_t* OleReleasedFlag();
// Sets the flag to 0, then gets, translates and dispatches messages until
// it is nonzero (or the program quits). The flag.
int16_t WaitForRelease(int16_t* released, win::LHSERVER server);

// Calls the client's callback with the notification when the object, its
// client and the client's table are all there: the client's answer, 0 when
// there is nobody to tell.
int NotifyOleClient(win::OLEOBJECT* object, win::OLE_NOTIFICATION notification);
// Tells the client of the newest object that the document closed.
void NotifyOleClosed();

}  // namespace shell
