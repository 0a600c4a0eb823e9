// OLESVR: the OLE 1 server library's calls, structures and status codes.
//
// On this platform no other program can talk to ours through OLE, so the
// library is kept in this process: registration succeeds and is recorded,
// revoking is finished asynchronously through the message queue (the
// library answers OLE_WAIT_FOR_RELEASE and calls the Release callback from
// a later message, as a real conversation's end would), and a test can play
// the client through the calls in platform/ole/ole_testing.h.
#pragma once

#include "platform/user/user_types.h"

namespace win {

using OLESTATUS = int16_t;
constexpr OLESTATUS OLE_OK = 0;
// Not a failure: the revocation was accepted, and the entry stays until its release message is
// handled. Callers that test only for OLE_OK would take it for an error.
constexpr OLESTATUS OLE_WAIT_FOR_RELEASE = 1;
constexpr OLESTATUS OLE_BUSY = 2;
constexpr OLESTATUS OLE_ERROR_PROTECT_ONLY = 3;
// OleRegisterServer returns this when the hidden window cannot be created.
constexpr OLESTATUS OLE_ERROR_MEMORY = 4;
constexpr OLESTATUS OLE_ERROR_STREAM = 5;
constexpr OLESTATUS OLE_ERROR_STATIC = 6;
constexpr OLESTATUS OLE_ERROR_BLANK = 7;
constexpr OLESTATUS OLE_ERROR_DRAW = 8;
constexpr OLESTATUS OLE_ERROR_METAFILE = 9;
constexpr OLESTATUS OLE_ERROR_ABORT = 10;
constexpr OLESTATUS OLE_ERROR_CLIPBOARD = 11;
constexpr OLESTATUS OLE_ERROR_FORMAT = 12;
constexpr OLESTATUS OLE_ERROR_OBJECT = 13;
constexpr OLESTATUS OLE_ERROR_OPTION = 14;
constexpr OLESTATUS OLE_ERROR_PROTOCOL = 15;
// Given at registration for a null pointer, an object without its function table, or an empty
// class name.
constexpr OLESTATUS OLE_ERROR_ADDRESS = 16;
constexpr OLESTATUS OLE_ERROR_NOT_EQUAL = 17;
// Given for a handle that is not in the table. Revoking also gives it when the entry is already
// being revoked, as does registering a document with such a server.
constexpr OLESTATUS OLE_ERROR_HANDLE = 18;
constexpr OLESTATUS OLE_ERROR_GENERIC = 19;
// Two cases: registering a class that already has a live server, and a test client naming a class
// that has none.
constexpr OLESTATUS OLE_ERROR_CLASS = 20;
constexpr OLESTATUS OLE_ERROR_SYNTAX = 21;
constexpr OLESTATUS OLE_ERROR_DATATYPE = 22;
constexpr OLESTATUS OLE_ERROR_PALETTE = 23;
constexpr OLESTATUS OLE_ERROR_NOT_LINK = 24;
constexpr OLESTATUS OLE_ERROR_NOT_EMPTY = 25;
constexpr OLESTATUS OLE_ERROR_SIZE = 26;
constexpr OLESTATUS OLE_ERROR_DRIVE = 27;
constexpr OLESTATUS OLE_ERROR_NETWORK = 28;
constexpr OLESTATUS OLE_ERROR_NAME = 29;
constexpr OLESTATUS OLE_ERROR_TEMPLATE = 30;
constexpr OLESTATUS OLE_ERROR_NEW = 31;
constexpr OLESTATUS OLE_ERROR_EDIT = 32;
constexpr OLESTATUS OLE_ERROR_OPEN = 33;
constexpr OLESTATUS OLE_ERROR_NOT_OPEN = 34;
constexpr OLESTATUS OLE_ERROR_LAUNCH = 35;
constexpr OLESTATUS OLE_ERROR_COMM = 36;
constexpr OLESTATUS OLE_ERROR_TERMINATE = 37;
constexpr OLESTATUS OLE_ERROR_COMMAND = 38;
constexpr OLESTATUS OLE_ERROR_SHOW = 39;
constexpr OLESTATUS OLE_ERROR_DOVERB = 40;

using OLE_NOTIFICATION = int16_t;
// These are the values a server passes as the second argument of the client's CallBack.
constexpr OLE_NOTIFICATION OLE_CHANGED = 0;
constexpr OLE_NOTIFICATION OLE_SAVED = 1;
constexpr OLE_NOTIFICATION OLE_CLOSED = 2;
constexpr OLE_NOTIFICATION OLE_RENAMED = 3;
constexpr OLE_NOTIFICATION OLE_QUERY_PAINT = 4;
constexpr OLE_NOTIFICATION OLE_RELEASE = 5;
constexpr OLE_NOTIFICATION OLE_QUERY_RETRY = 6;

using OLE_SERVER_USE = int16_t;
// OleRegisterServer accepts either value and does not use it.
constexpr OLE_SERVER_USE OLE_SERVER_SINGLE = 0;
constexpr OLE_SERVER_USE OLE_SERVER_MULTI = 1;

using LHSERVER = LONG;
using LHSERVERDOC = LONG;
using OLECLIPFORMAT = UINT;
using OLE_LPCSTR = LPCSTR;

// Declared ahead because the function tables and the objects refer to each other. LOGPALETTE is
// used only through pointers, so its layout is not needed here.
struct OLESERVER;
struct OLESERVERDOC;
struct OLEOBJECT;
struct OLECLIENT;
struct LOGPALETTE;

// Each callback gets the object itself first. Those that produce a document also get the handle
// chosen for it, and return the document through the last pointer; it is registered only if they
// return OLE_OK and set a non-null document.
struct OLESERVERVTBL {
  OLESTATUS (*Open)(OLESERVER*, LHSERVERDOC, OLE_LPCSTR docName, OLESERVERDOC** doc);
  OLESTATUS (*Create)(OLESERVER*, LHSERVERDOC, OLE_LPCSTR className, OLE_LPCSTR docName,
                      OLESERVERDOC** doc);
  OLESTATUS (*CreateFromTemplate)(OLESERVER*, LHSERVERDOC, OLE_LPCSTR className,
                                  OLE_LPCSTR docName, OLE_LPCSTR templateName, OLESERVERDOC** doc);
  OLESTATUS (*Edit)(OLESERVER*, LHSERVERDOC, OLE_LPCSTR className, OLE_LPCSTR docName,
                    OLESERVERDOC** doc);
  OLESTATUS (*Exit)(OLESERVER*);
  // Called from the release message, after the server's entry has left the table. A null slot is
  // skipped.
  OLESTATUS (*Release)(OLESERVER*);
  OLESTATUS (*Execute)(OLESERVER*, HGLOBAL commands);
};
// A program can put this at the start of a larger struct of its own and cast the pointer back
// inside a callback. The table must be set before registration, which refuses a null one.
struct OLESERVER {
  OLESERVERVTBL* lpvtbl;
};

// The library itself calls only Release from this table; a program must still supply the table to
// register a document.
struct OLESERVERDOCVTBL {
  OLESTATUS (*Save)(OLESERVERDOC*);
  OLESTATUS (*Close)(OLESERVERDOC*);
  OLESTATUS (*SetHostNames)(OLESERVERDOC*, OLE_LPCSTR client, OLE_LPCSTR clientDoc);
  OLESTATUS (*SetDocDimensions)(OLESERVERDOC*, const RECT*);
  OLESTATUS (*GetObject)(OLESERVERDOC*, OLE_LPCSTR item, OLEOBJECT** object, OLECLIENT* client);
  // Runs once the document's entry has been erased, so its handle is already unknown to the other
  // calls.
  OLESTATUS (*Release)(OLESERVERDOC*);
  OLESTATUS (*SetColorScheme)(OLESERVERDOC*, const LOGPALETTE*);
  OLESTATUS (*Execute)(OLESERVERDOC*, HGLOBAL commands);
};
struct OLESERVERDOC {
  OLESERVERDOCVTBL* lpvtbl;
};

// The server side of an object's table, in OLE 1's slot order.
struct OLEOBJECTVTBL {
  void* (*QueryProtocol)(OLEOBJECT*, OLE_LPCSTR protocol);
  OLESTATUS (*Release)(OLEOBJECT*);
  OLESTATUS (*Show)(OLEOBJECT*, BOOL takeFocus);
  OLESTATUS (*DoVerb)(OLEOBJECT*, UINT verb, BOOL show, BOOL takeFocus);
  OLESTATUS (*GetData)(OLEOBJECT*, OLECLIPFORMAT format, HANDLE* data);
  OLESTATUS (*SetData)(OLEOBJECT*, OLECLIPFORMAT format, HANDLE data);
  OLESTATUS (*SetTargetDevice)(OLEOBJECT*, HGLOBAL device);
  OLESTATUS (*SetBounds)(OLEOBJECT*, const RECT*);
  // Walks a list like EnumClipboardFormats: 0 asks for the first format, each answer is passed
  // back to get the next, and 0 ends the list.
  OLECLIPFORMAT (*EnumFormats)(OLEOBJECT*, OLECLIPFORMAT format);
  OLESTATUS (*SetColorScheme)(OLEOBJECT*, const LOGPALETTE*);
};
struct OLEOBJECT {
  OLEOBJECTVTBL* lpvtbl;
};

struct OLECLIENTVTBL {
  // The object passes itself along, so one client can tell which object a notification is about.
  int (*CallBack)(OLECLIENT*, OLE_NOTIFICATION, OLEOBJECT*);
};
struct OLECLIENT {
  OLECLIENTVTBL* lpvtbl;
};

// The server object is kept by pointer, not copied, so it must stay valid until its Release
// callback runs.
OLESTATUS OleRegisterServer(LPCSTR className, OLESERVER* server, LHSERVER* handle,
                            HINSTANCE instance, OLE_SERVER_USE use);
// Also revokes the server's documents, so the program need not do so first.
OLESTATUS OleRevokeServer(LHSERVER server);
OLESTATUS OleBlockServer(LHSERVER server);
OLESTATUS OleUnblockServer(LHSERVER server, BOOL* requestsPending);
// The name is copied; the document is kept by pointer and must live until its Release.
OLESTATUS OleRegisterServerDoc(LHSERVER server, LPCSTR docName, OLESERVERDOC* doc,
                               LHSERVERDOC* handle);
OLESTATUS OleRevokeServerDoc(LHSERVERDOC doc);
// Changes the recorded name only; no callback runs. A null name is stored as empty.
OLESTATUS OleRenameServerDoc(LHSERVERDOC doc, LPCSTR newName);
// Only checks the handle; nothing recorded changes.
OLESTATUS OleRevertServerDoc(LHSERVERDOC doc);
OLESTATUS OleSavedServerDoc(LHSERVERDOC doc);

}  // namespace win
