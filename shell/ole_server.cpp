// The OLE 1 server (see ole_server.h): the registration database entries,
// the server, document and object records the library points into, and the
// callbacks. The served object always stands for the diagram's first page;
// its data comes from the clipboard's builders and goes back through the
// clipboard's reader.
#include "shell/ole_server.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/copy_buffer_placement.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shellapi.h"
#include "platform/user/user.h"
#include "shell/clipboard_access.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/menu_bar.h"
#include "shell/shell_commands.h"
#include "shell/string_loader.h"
#include "store/document_files.h"
#include "store/memory_blocks.h"
#include "store/native_clipboard.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr uint16_t kStrDocumentType = 302;
constexpr uint16_t kStrClassName = 303;
constexpr uint16_t kStrDiagramExtension = 304;
constexpr uint16_t kStrPageExtension = 305;
constexpr uint16_t kCommandSave = 104;
constexpr uint16_t kCommandExit = 108;
constexpr uint16_t kCommandClose = 103;
constexpr int kHostNameSize = 128;
constexpr int kRegistryValueSize = 128;
constexpr int kCaptionSize = 256;
const char kEditingProtocol[] = "StdFileEditing";

}  // namespace

// What the library sees of an object: its table first, then our fields.
struct ServerObjectRecord {
  // Must stay the first member: RecordOf casts the library's object pointer straight back to this
  // record.
  win::OLEOBJECT object;
  // Set when the object is handed out and nulled by ObjectRelease, after which NotifyOleClient
  // sends nothing for this object.
  win::OLECLIENT* client;
  int16_t released;
  ServerObjectRecord* next;
};

// The one document of this server, held inside OleServerRecord and not allocated, so the pointer
// given to the library stays valid as long as the program runs. Its object records are allocated
// one by one and belong to it until DocumentRelease frees them.
struct OleDocumentRecord {
  win::OLESERVERDOC doc;
  win::LHSERVERDOC handle;
  // Set by DocumentRelease. It is separate from the server's flag, so that revoking the document
  // alone can wait for its own end.
  int16_t released;
  char clientDocument[kHostNameSize];
  char clientName[kHostNameSize];
  ServerObjectRecord* objects;
};

struct OleServerRecord {
  win::OLESERVER server;
  win::LHSERVER handle;
  OleDocumentRecord document;
  int16_t released;
  // 1 when the document was made for a client (create, template, edit), 0 for a file opened by
  // name or a document the program registered itself.
  int16_t embedded;
};

namespace {

// The library keeps pointers into this record and its three tables, so they have static storage.
// The tables are empty until MakeOleCallbacks fills them, which has to happen before the server is
// registered.
OleServerRecord g_server{};
win::OLESERVERVTBL g_serverTable{};
win::OLESERVERDOCVTBL g_documentTable{};
win::OLEOBJECTVTBL g_objectTable{};
// How many waits for the server's own release are under way.
int g_exitWaits = 0;

// The diagram's first page, 0 when it has none.
store::ObjectId FirstPage() {
  store::ObjectId diagram = store::GetPageListHeader(1);
  return diagram ? store::GetFirstChild(diagram) : 0;
}

// Copies at most size - 1 characters and a terminator.
void CopyCut(char* to, const char* from, size_t size) {
  std::snprintf(to, size, "%s", from ? from : "");
}

// ---- Registration database ----

struct ServerRegistration {
  std::string description;
  std::string className;
  std::string executable;
  std::string handler;  // none
  std::string firstExtension;
  std::string secondExtension;
  const char* const* verbs;
  int verbCount;
  std::string setDataFormats;
  std::string requestDataFormats;
  int16_t executeProtocol;
};

// Writes the unnamed value of the key prefix + subKey. A key whose value cannot be written is
// deleted again, so that no entry without a value stays behind; the caller is not told of a
// failure.
void SetRegistryValue(const std::string& prefix, const char* subKey, const std::string& value) {
  const std::string key = prefix + subKey;
  win::HKEY opened = 0;
  if (win::RegCreateKey(win::HKEY_CLASSES_ROOT, key.c_str(), &opened) != win::ERROR_SUCCESS) return;
  if (win::RegSetValue(opened, nullptr, win::REG_SZ, value.c_str(),
                       static_cast<win::DWORD>(value.size() + 1)) != win::ERROR_SUCCESS)
    win::RegDeleteKey(win::HKEY_CLASSES_ROOT, key.c_str());
  win::RegCloseKey(opened);
}

int16_t WriteServerRegistration(const ServerRegistration& r) {
  char existing[kRegistryValueSize] = {};
  win::LONG size = sizeof existing;
  // Registered before: the entries stay as they are, even when the program
  // has moved since.
  if (win::RegQueryValue(win::HKEY_CLASSES_ROOT, r.className.c_str(), existing, &size) ==
      win::ERROR_SUCCESS)
    return 1;
  // Checked before the first write, so an incomplete description leaves no partial set of entries.
  // The handler and the second extension are optional and are skipped when empty.
  if (r.description.empty() || r.className.empty() || r.executable.empty() ||
      r.firstExtension.empty() || !r.verbs || r.verbCount <= 0)
    return 0;
  const std::string& name = r.className;
  SetRegistryValue("", name.c_str(), r.description);
  SetRegistryValue("", r.firstExtension.c_str(), name);
  if (!r.secondExtension.empty()) SetRegistryValue("", r.secondExtension.c_str(), name);
  SetRegistryValue(name + "\\shell\\print\\", "command", r.executable + " /p %1");
  SetRegistryValue(name + "\\shell\\open\\", "command", r.executable + " %1");
  const std::string editing = name + "\\protocol\\StdFileEditing\\";
  SetRegistryValue(editing, "server", r.executable);
  if (!r.handler.empty()) SetRegistryValue(editing, "handler", r.handler);
  for (int i = 0; i < r.verbCount; ++i) {
    char verb[16];
    // The index becomes part of the key and is the number a client later passes to ObjectDoVerb:
    // the single verb Edit is written under verb\0.
    std::snprintf(verb, sizeof verb, "verb\\%d", i);
    SetRegistryValue(editing, verb, r.verbs[i]);
  }
  SetRegistryValue(editing, "SetDataFormats", r.setDataFormats);
  SetRegistryValue(editing, "RequestDataFormats", r.requestDataFormats);
  if (r.executeProtocol) SetRegistryValue(name + "\\protocol\\StdExecute\\", "server", r.executable);
  return 1;
}

// ---- Loading a named file as the served document ----

// Opens the file as the document: the file must exist before the user's
// diagram is closed. OLE_OK or OLE_ERROR_OPEN.
win::OLESTATUS OpenServedFile(const char* name) {
  char path[store::kPathBufferSize] = {};
  char title[store::kPathBufferSize] = {};
  char directory[store::kPathBufferSize] = {};
  // A name too long for the document name buffers is refused, not cut, since a shortened path
  // could name a different file.
  if (!name || std::strlen(name) >= static_cast<size_t>(kDocumentNameSize)) return win::OLE_ERROR_OPEN;
  std::strcpy(path, name);
  if (!store::SplitFilePath(title, directory, path)) return win::OLE_ERROR_OPEN;
  const int attributes = win::GetFileAttributes(path);
  if (attributes == -1 || (attributes & win::FA_DIRECTORY)) return win::OLE_ERROR_OPEN;
  // The last step that can fail with the document names still unchanged; from here on they
  // describe the new file.
  if (!store::CloseDiagram(kCommandClose)) return win::OLE_ERROR_OPEN;
  SetDocumentPath(path);
  CopyCut(DocumentTitle(), title, kDocumentNameSize);
  CopyCut(DocumentDirectory(), directory, kDocumentNameSize);
  win::HFILE file = win::HFILE_ERROR;
  if (store::LoadDiagramFile(path, &file, 0) != 0) {
    // The earlier diagram is closed by now, so there is no name to return to: path, title and
    // caption are all emptied.
    ClearDocumentPathAndTitle();
    SetFrameTitle("");
    return win::OLE_ERROR_OPEN;
  }
  SetFrameTitle(DocumentTitle());
  return win::OLE_OK;
}

// ---- Server callbacks ----

// The loaded or new document is the one served under the client's handle.
win::OLESTATUS ServeDocument(win::LHSERVERDOC handle, win::OLESERVERDOC** doc, int16_t embedded) {
  // There is a single document record, so serving another document overwrites the handle and the
  // embedded flag of the one before.
  g_server.embedded = embedded;
  g_server.document.handle = handle;
  *doc = &g_server.document.doc;
  return win::OLE_OK;
}

win::OLESTATUS ServerOpen(win::OLESERVER*, win::LHSERVERDOC handle, win::OLE_LPCSTR name,
                          win::OLESERVERDOC** doc) {
  if (OpenServedFile(name) != win::OLE_OK) return win::OLE_ERROR_OPEN;
  // A file opened for a client is an ordinary file: Save writes it.
  return ServeDocument(handle, doc, 0);
}

win::OLESTATUS ServerCreate(win::OLESERVER*, win::LHSERVERDOC handle, win::OLE_LPCSTR,
                            win::OLE_LPCSTR, win::OLESERVERDOC** doc) {
  if (!NewCommand(101)) return win::OLE_ERROR_NEW;
  return ServeDocument(handle, doc, 1);
}

win::OLESTATUS ServerCreateFromTemplate(win::OLESERVER*, win::LHSERVERDOC handle, win::OLE_LPCSTR,
                                        win::OLE_LPCSTR, win::OLE_LPCSTR templateName,
                                        win::OLESERVERDOC** doc) {
  // Any failure to open is reported as the template's. Unlike the same file through ServerOpen, a
  // template is served as embedded, because its content belongs to the client's document and not
  // to the file.
  if (OpenServedFile(templateName) != win::OLE_OK) return win::OLE_ERROR_TEMPLATE;
  return ServeDocument(handle, doc, 1);
}

// Edit makes a new diagram as Create does; its failure is reported as the
// template's.
win::OLESTATUS ServerEdit(win::OLESERVER*, win::LHSERVERDOC handle, win::OLE_LPCSTR,
                          win::OLE_LPCSTR, win::OLESERVERDOC** doc) {
  if (!NewCommand(101)) return win::OLE_ERROR_TEMPLATE;
  return ServeDocument(handle, doc, 1);
}

// Ends the program's part from the library's side: the frame is hidden, the server revoked and the
// frame destroyed, in this order. The revoke may call ServerRelease, which sends Exit while the
// frame is hidden, so the frame is tested again before it is destroyed.
win::OLESTATUS ServerExit(win::OLESERVER*) {
  win::HWND frame = GetFrameWindow();
  if (frame && win::IsWindow(frame)) win::ShowWindow(frame, win::SW_HIDE);
  g_server.released = 0;
  // Taken first, so that nothing revokes the server a second time.
  win::LHSERVER server = TakeOleServerHandle();
  if (server) win::OleRevokeServer(server);
  if (frame && win::IsWindow(frame)) win::DestroyWindow(frame);
  return win::OLE_OK;
}

win::OLESTATUS ServerRelease(win::OLESERVER*) {
  // Set before anything else, as this is the flag that ends a WaitForRelease on the server.
  g_server.released = 1;
  win::HWND frame = GetFrameWindow();
  // Running only for the client: the client is gone, so is the program.
  // An Exit that waits for this release is already ending it; running Exit
  // again would close and call the exit hook twice.
  if (g_exitWaits == 0 && frame && win::IsWindow(frame) && !win::IsWindowVisible(frame))
    DispatchCommand(kCommandExit, 0, 0);
  return win::OLE_OK;
}

win::OLESTATUS ServerExecute(win::OLESERVER*, win::HGLOBAL) { return win::OLE_ERROR_COMMAND; }

// ---- Document callbacks ----

win::OLESTATUS DocumentSave(win::OLESERVERDOC*) {
  DispatchCommand(kCommandSave, 0, 0);
  return win::OLE_OK;
}

win::OLESTATUS DocumentClose(win::OLESERVERDOC*) {
  // Only starts the end of the document: its object records are freed when the library calls
  // DocumentRelease. The result is passed on as it is and may be OLE_WAIT_FOR_RELEASE.
  return win::OleRevokeServerDoc(g_server.document.handle);
}

win::OLESTATUS DocumentSetHostNames(win::OLESERVERDOC*, win::OLE_LPCSTR client,
                                    win::OLE_LPCSTR clientDocument) {
  OleDocumentRecord& d = g_server.document;
  // Names longer than their fields are cut, and so is the caption.
  CopyCut(d.clientName, client, sizeof d.clientName);
  CopyCut(d.clientDocument, clientDocument, sizeof d.clientDocument);
  // Two names at their limit of 127 characters give 127 + 4 + 127 = 258, which is cut to 255 to
  // leave room for the terminator.
  std::string title = std::string(d.clientDocument) + " in " + d.clientName;
  if (title.size() >= static_cast<size_t>(kCaptionSize)) title.resize(kCaptionSize - 1);
  SetFrameTitle(title.c_str());
  // Stays in force until RevokeOleDocument switches the File menu back.
  SetFileMenuForEmbedding(d.clientName, 1);
  return win::OLE_OK;
}

win::OLESTATUS DocumentSetDimensions(win::OLESERVERDOC*, const win::RECT*) { return win::OLE_OK; }

// The item name is ignored, since whatever is asked for stands for the first page. Each call makes
// a new record with its own client and puts it at the head of the list, so the head is the object
// handed out last.
win::OLESTATUS DocumentGetObject(win::OLESERVERDOC*, win::OLE_LPCSTR, win::OLEOBJECT** object,
                                 win::OLECLIENT* client) {
  auto* record = static_cast<ServerObjectRecord*>(store::AllocFar(sizeof(ServerObjectRecord)));
  if (!record) return win::OLE_ERROR_MEMORY;
  std::memset(record, 0, sizeof *record);
  record->object.lpvtbl = &g_objectTable;
  record->client = client;
  record->next = g_server.document.objects;
  g_server.document.objects = record;
  *object = &record->object;
  return win::OLE_OK;
}

// The place where object records are freed, including those already released one by one. Setting
// the flag at the end lets a RevokeOleDocument that waits for this call go on.
win::OLESTATUS DocumentRelease(win::OLESERVERDOC*) {
  OleDocumentRecord& d = g_server.document;
  for (ServerObjectRecord* o = d.objects; o != nullptr;) {
    ServerObjectRecord* next = o->next;
    store::FreeFar(o);
    o = next;
  }
  d.objects = nullptr;
  d.released = 1;
  return win::OLE_OK;
}

win::OLESTATUS DocumentSetColorScheme(win::OLESERVERDOC*, const win::LOGPALETTE*) {
  return win::OLE_ERROR_PALETTE;
}

win::OLESTATUS DocumentExecute(win::OLESERVERDOC*, win::HGLOBAL) { return win::OLE_ERROR_COMMAND; }

// ---- Object callbacks: the object stands for the first page ----

ServerObjectRecord* RecordOf(win::OLEOBJECT* object) {
  return reinterpret_cast<ServerObjectRecord*>(object);
}

// The match is exact, case included. The object itself serves the editing protocol; any other
// name, StdExecute among them, gives null.
void* ObjectQueryProtocol(win::OLEOBJECT* object, win::OLE_LPCSTR protocol) {
  return protocol && std::strcmp(protocol, kEditingProtocol) == 0 ? object : nullptr;
}

// Marks the record and drops the client but leaves it in the document's list. Freeing it here
// would leave a dangling link there.
win::OLESTATUS ObjectRelease(win::OLEOBJECT* object) {
  ServerObjectRecord* record = RecordOf(object);
  record->released = 1;
  record->client = nullptr;
  return win::OLE_OK;
}

win::OLESTATUS ObjectShow(win::OLEOBJECT*, win::BOOL takeFocus) {
  win::HWND frame = GetFrameWindow();
  if (!frame || !win::IsWindow(frame)) return win::OLE_OK;
  win::ShowWindow(frame, win::SW_SHOWMAXIMIZED);
  if (takeFocus) {
    // A disabled window cannot take the focus, so the frame is enabled first. Without an active
    // page window the frame itself gets the focus.
    win::EnableWindow(frame, win::TRUE);
    win::HWND active = GetLiveActivePageWindow();
    win::SetFocus(active ? active : frame);
  }
  return win::OLE_OK;
}

win::OLESTATUS ObjectDoVerb(win::OLEOBJECT* object, win::UINT verb, win::BOOL show, win::BOOL) {
  // Verb 0 is Edit, the only one RegisterServerEntries writes. A client that asks for it without
  // showing gets OLE_OK and nothing happens.
  if (verb != 0) return win::OLE_ERROR_DOVERB;
  if (!show) return win::OLE_OK;
  // Shown for editing, the document always takes the focus.
  return ObjectShow(object, show);
}

// The metafile picture block and the metafile it holds.
void FreeMetafilePict(win::HGLOBAL block) {
  // The metafile is a handle of its own that GlobalFree on the block would not release, so it is
  // read and deleted while the block is still locked.
  if (auto* pict = static_cast<win::METAFILEPICT*>(win::GlobalLock(block))) {
    if (pict->hMF) win::DeleteMetaFile(pict->hMF);
    win::GlobalUnlock(block);
  }
  win::GlobalFree(block);
}

// Builds the data anew on each call, and the handle passes to the caller. A diagram without pages,
// a format outside the four and a failed build all end in OLE_ERROR_MEMORY with *data left
// untouched.
win::OLESTATUS ObjectGetData(win::OLEOBJECT*, win::OLECLIPFORMAT format, win::HANDLE* data) {
  const store::ObjectId page = FirstPage();
  if (page == 0) return win::OLE_ERROR_MEMORY;
  win::HANDLE made = 0;
  if (format == GetClipboardFormatId(kFormatNative)) {
    made = store::MakeNativeData(page, nullptr, 0);
  } else if (format == win::CF_METAFILEPICT) {
    made = MakePageMetafilePict(page, nullptr, 0);
  } else if (format == win::CF_BITMAP) {
    win::HBITMAP bitmap = 0;
    // The bitmap comes as a by-product of building the picture, so the picture is made, thrown
    // away at once and only the bitmap kept.
    if (win::HGLOBAL pict = MakePageMetafilePict(page, &bitmap, 1)) FreeMetafilePict(pict);
    made = bitmap;
  } else if (format == GetClipboardFormatId(kFormatOwnerLink)) {
    made = MakeOwnerLinkData();
  }
  if (made == 0) return win::OLE_ERROR_MEMORY;
  *data = made;
  return win::OLE_OK;
}

// Takes native data only and puts it on the first page by way of the copy buffer. On success the
// block is freed here, so the caller must not use it afterwards. Without a page the data is
// dropped and the call still succeeds.
win::OLESTATUS ObjectSetData(win::OLEOBJECT*, win::OLECLIPFORMAT format, win::HANDLE data) {
  if (format != GetClipboardFormatId(kFormatNative)) return win::OLE_ERROR_FORMAT;
  if (!win::GlobalLock(data)) return win::OLE_ERROR_MEMORY;
  const store::ObjectId page = FirstPage();
  if (page != 0) {
    const int16_t read = store::ReadNativeIntoCopyBuffer(data);
    // The reader has taken what it needs; the lock is ours to give back.
    win::GlobalUnlock(data);
    if (!read) return win::OLE_ERROR_MEMORY;
    engine::PlaceReceivedPage(page);
  } else {
    win::GlobalUnlock(data);
  }
  // Cleared after the placement, so that content the client has just sent does not count as an
  // edit.
  SetDiagramChanged(0);
  win::GlobalFree(data);
  return win::OLE_OK;
}

// The device block belongs to the server once passed in, so it is freed even though its content is
// not used.
win::OLESTATUS ObjectSetTargetDevice(win::OLEOBJECT*, win::HGLOBAL device) {
  if (device) win::GlobalFree(device);
  return win::OLE_OK;
}

win::OLESTATUS ObjectSetBounds(win::OLEOBJECT*, const win::RECT*) { return win::OLE_OK; }

// A chain driven by the last answer: 0 gives Native, then OwnerLink, metafile picture, bitmap and
// 0 for the end. An unknown format also ends it. The four are those ObjectGetData can build, so a
// format added in one place belongs in the other.
win::OLECLIPFORMAT ObjectEnumFormats(win::OLEOBJECT*, win::OLECLIPFORMAT previous) {
  const win::OLECLIPFORMAT native = GetClipboardFormatId(kFormatNative);
  const win::OLECLIPFORMAT ownerLink = GetClipboardFormatId(kFormatOwnerLink);
  if (previous == 0) return native;
  if (previous == native) return ownerLink;
  if (previous == ownerLink) return win::CF_METAFILEPICT;
  if (previous == win::CF_METAFILEPICT) return win::CF_BITMAP;
  return 0;
}

win::OLESTATUS ObjectSetColorScheme(win::OLEOBJECT*, const win::LOGPALETTE*) {
  return win::OLE_ERROR_PALETTE;
}

}  // namespace

OleServerRecord* GetOleServerRecord() { return &g_server; }

int16_t RegisterServerEntries() {
  static const char* const kVerbs[] = {"Edit"};
  char executable[kRegistryValueSize] = {};
  win::GetModuleFileName(GetProgramInstance(), executable, sizeof executable);
  ServerRegistration r;
  r.description = LoadResString(kStrDocumentType);
  r.className = LoadResString(kStrClassName);
  r.executable = executable;
  r.firstExtension = LoadResString(kStrDiagramExtension);
  r.secondExtension = LoadResString(kStrPageExtension);
  r.verbs = kVerbs;
  r.verbCount = 1;
  // Has to agree with ObjectSetData, which refuses other formats, as the next list has to name
  // only what ObjectGetData builds.
  r.setDataFormats = "Native";
  r.requestDataFormats = "Native, CF_METAFILEPICT, CF_BITMAP";
  // Keeps StdExecute out of the database, in line with the two Execute callbacks, which refuse
  // every command.
  r.executeProtocol = 0;
  WriteServerRegistration(r);
  return 1;
}

// Needs MakeOleCallbacks to have run, as the library calls back through the table in g_server. The
// class name is the same string the registration entries use. OLE_SERVER_MULTI has a separate
// instance started for each document, which fits the single document record.
int16_t RegisterOleServer() {
  std::string name = LoadResString(kStrClassName);
  return win::OleRegisterServer(name.c_str(), &g_server.server, &g_server.handle,
                                GetProgramInstance(), win::OLE_SERVER_MULTI) == win::OLE_OK
             ? 1
             : 0;
}

void MakeOleCallbacks() {
  // The entries are matched by position. Several share one signature, such as ServerCreate and
  // ServerEdit or DocumentSave and DocumentClose, so a swapped pair would compile and answer the
  // wrong call.
  g_serverTable = {ServerOpen,    ServerCreate,  ServerCreateFromTemplate, ServerEdit,
                   ServerExit,    ServerRelease, ServerExecute};
  g_documentTable = {DocumentSave,      DocumentClose,   DocumentSetHostNames,
                     DocumentSetDimensions, DocumentGetObject, DocumentRelease,
                     DocumentSetColorScheme, DocumentExecute};
  g_objectTable = {ObjectQueryProtocol, ObjectRelease,   ObjectShow,
                   ObjectDoVerb,        ObjectGetData,   ObjectSetData,
                   ObjectSetTargetDevice, ObjectSetBounds, ObjectEnumFormats,
                   ObjectSetColorScheme};
  g_server.server.lpvtbl = &g_serverTable;
  g_server.document.doc.lpvtbl = &g_documentTable;
}

int16_t RegisterOleDocument(OleServerRecord* server, const char* name) {
  if (!server) return 0;
  if (win::OleRegisterServerDoc(server->handle, name, &server->document.doc,
                                &server->document.handle) != win::OLE_OK) {
    // Without a document the server is of no use; it is revoked and
    // forgotten, so that Exit does not revoke it again.
    win::LHSERVER revoked = server->handle;
    // Both handles are cleared before the revoke, not after, because the revoke may call
    // ServerRelease and, with a hidden frame, reach Exit from there.
    server->handle = 0;
    server->document.handle = 0;
    if (revoked) win::OleRevokeServer(revoked);
    return 0;
  }
  server->embedded = 0;
  return 1;
}

// Waits only when the library says the release is still to come; after any other result nothing
// would end the wait. The handle is kept until then and cleared last. The File menu is reset even
// when there was no document.
void RevokeOleDocument() {
  OleDocumentRecord& d = g_server.document;
  if (d.handle != 0) {
    // The document's own Release ends the wait: the server's flag only
    // moves when the whole server goes.
    if (win::OleRevokeServerDoc(d.handle) == win::OLE_WAIT_FOR_RELEASE)
      WaitForRelease(&d.released, g_server.handle);
    d.handle = 0;
  }
  SetFileMenuForEmbedding(nullptr, 0);
}

// The container name is the one from the last DocumentSetHostNames, empty before the first, and is
// filled in whatever the result is.
int16_t IsOleEmbedded(std::string* container) {
  if (container) *container = g_server.document.clientName;
  return g_server.embedded;
}

win::LHSERVERDOC GetOleDocumentHandle() { return g_server.document.handle; }

// Hands the handle over and forgets it, so a second caller gets 0 and has nothing to revoke.
win::LHSERVER TakeOleServerHandle() {
  win::LHSERVER h = g_server.handle;
  g_server.handle = 0;
  return h;
}

int16_t* OleReleasedFlag() { return &g_server.released; }

// Runs a message loop until a release callback sets the flag, since the library delivers that
// callback through messages. The flag is zeroed first, so an earlier release does not count. Gives
// 1 once released and 0 when a quit ended the wait.
int16_t WaitForRelease(int16_t* released, win::LHSERVER) {
  *released = 0;
  const bool server = released == &g_server.released;
  // Only waits on the server's flag are counted, as they are what keeps ServerRelease from sending
  // Exit again. A count, not a flag, stays right when waits nest.
  if (server) ++g_exitWaits;
  win::MSG msg;
  while (*released == 0) {
    if (!win::GetMessage(&msg, 0, 0, 0)) {
      // The quit belongs to the main loop, which must still see it.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessage(&msg);
  }
  if (server) --g_exitWaits;
  return *released;
}

// Gives 0 without a call for a null object, for one already released and for a client without a
// callback; otherwise the client's own answer.
int NotifyOleClient(win::OLEOBJECT* object, win::OLE_NOTIFICATION notification) {
  if (!object) return 0;
  win::OLECLIENT* client = RecordOf(object)->client;
  if (!client || !client->lpvtbl || !client->lpvtbl->CallBack) return 0;
  return client->lpvtbl->CallBack(client, notification, object);
}

// Tells the client of the object handed out last, the head of the list; without objects nothing is
// sent.
void NotifyOleClosed() {
  if (ServerObjectRecord* first = g_server.document.objects)
    NotifyOleClient(&first->object, win::OLE_CLOSED);
}

}  // namespace shell
