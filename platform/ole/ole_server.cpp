// The OLE 1 server library kept in process (see olesvr.h).
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/ole/ole_testing.h"
#include "platform/ole/olesvr.h"
#include "platform/user/user.h"

namespace win {

namespace {

// Keeps tables of OLE servers and documents keyed by handle, and finishes each revocation later
// from a posted message. Registering adds an entry; revoking only marks it and posts its handle to
// a hidden window, whose procedure erases the entry and calls the Release callback. Both tables,
// the handle counter and the window live in one state object reached through O(). The test calls
// near the end find a server by class name, run its callbacks directly and register the document
// it gives. Release depends on messages being dispatched, so the program must keep its message
// loop running after OLE_WAIT_FOR_RELEASE.
constexpr UINT kReleaseServer = WM_USER + 1;
constexpr UINT kReleaseDoc = WM_USER + 2;

// The server pointer belongs to the program; erasing the entry does not free it.
struct ServerEntry {
  std::string className;
  OLESERVER* server = nullptr;
  HINSTANCE instance = 0;
  // True from the revoke call until the release message. FindServer skips such an entry, so the
  // same class can be registered again in between.
  bool revoking = false;
  // Counted by OleSavedServerDoc over all documents of this server.
  int saved = 0;
};

struct DocEntry {
  LHSERVER server = 0;
  std::string name;
  OLESERVERDOC* doc = nullptr;
  bool revoking = false;
};

struct OleState {
  std::map<LHSERVER, ServerEntry> servers;
  std::map<LHSERVERDOC, DocEntry> docs;
  // Servers and documents draw from the same counter, so their handles do not coincide. It starts
  // above 0 because FindServer returns 0 for "none".
  LONG next = 0x10;
  HWND link = 0;  // the hidden window whose messages finish revocations
};

OleState& O() {
  static OleState s;
  return s;
}

// The handle to release travels in lParam. A handle no longer in its table is ignored.
LRESULT LinkProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  OleState& s = O();
  if (m == kReleaseServer) {
    auto it = s.servers.find(lp);
    if (it != s.servers.end()) {
      OLESERVER* server = it->second.server;
      // The pointer is copied and the entry erased before Release runs, so the callback may
      // register or revoke again without disturbing an iterator in use here.
      s.servers.erase(it);
      if (server && server->lpvtbl && server->lpvtbl->Release) server->lpvtbl->Release(server);
    }
    return 0;
  }
  if (m == kReleaseDoc) {
    auto it = s.docs.find(lp);
    if (it != s.docs.end()) {
      OLESERVERDOC* doc = it->second.doc;
      s.docs.erase(it);
      if (doc && doc->lpvtbl && doc->lpvtbl->Release) doc->lpvtbl->Release(doc);
    }
    return 0;
  }
  (void)wp;
  return DefWindowProc(hwnd, m, wp, lp);
}

// Creates the window on first use, and again if the earlier one has been destroyed.
HWND Link() {
  OleState& s = O();
  if (s.link && IsWindow(s.link)) return s.link;
  WNDCLASS wc{};
  wc.lpfnWndProc = LinkProc;
  wc.lpszClassName = "#OleLink";
  RegisterClass(&wc);
  s.link = CreateWindow("#OleLink", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return s.link;
}

// Ignores case; a null class name matches nothing.
LHSERVER FindServer(LPCSTR className) {
  for (auto& [h, e] : O().servers)
    if (className && strcasecmp(e.className.c_str(), className) == 0 && !e.revoking) return h;
  return 0;
}

OLESTATUS RegisterDocFor(LHSERVER server, LHSERVERDOC handle, LPCSTR name, OLESERVERDOC* doc) {
  DocEntry d;
  d.server = server;
  d.name = name ? name : "";
  d.doc = doc;
  O().docs[handle] = d;
  return OLE_OK;
}

}  // namespace

OLESTATUS OleRegisterServer(LPCSTR className, OLESERVER* server, LHSERVER* handle, HINSTANCE instance,
                            OLE_SERVER_USE) {
  if (!className || !*className || !server || !handle) return OLE_ERROR_ADDRESS;
  if (!server->lpvtbl) return OLE_ERROR_ADDRESS;
  // A class can have one live server at a time.
  if (FindServer(className)) return OLE_ERROR_CLASS;
  // Made before anything is recorded, so a failure leaves no entry that could not be released.
  if (!Link()) return OLE_ERROR_MEMORY;
  LHSERVER h = O().next++;
  ServerEntry e;
  e.className = className;
  e.server = server;
  e.instance = instance;
  O().servers[h] = e;
  *handle = h;
  return OLE_OK;
}

OLESTATUS OleRevokeServer(LHSERVER server) {
  OleState& s = O();
  auto it = s.servers.find(server);
  // A second revoke is refused, which keeps Release to one call per registration.
  if (it == s.servers.end() || it->second.revoking) return OLE_ERROR_HANDLE;
  it->second.revoking = true;
  // Its documents go first.
  std::vector<LHSERVERDOC> docs;
  // Documents already being revoked have their message posted and are left out.
  for (auto& [h, d] : s.docs)
    if (d.server == server && !d.revoking) docs.push_back(h);
  for (LHSERVERDOC d : docs) OleRevokeServerDoc(d);
  // Posted after the documents' messages, so their Release callbacks come before the server's.
  PostMessage(Link(), kReleaseServer, 0, server);
  return OLE_WAIT_FOR_RELEASE;
}

OLESTATUS OleBlockServer(LHSERVER server) { return O().servers.count(server) ? OLE_OK : OLE_ERROR_HANDLE; }

OLESTATUS OleUnblockServer(LHSERVER server, BOOL* pending) {
  // Requests are not queued here, so none can be pending.
  if (pending) *pending = FALSE;
  return O().servers.count(server) ? OLE_OK : OLE_ERROR_HANDLE;
}

OLESTATUS OleRegisterServerDoc(LHSERVER server, LPCSTR docName, OLESERVERDOC* doc, LHSERVERDOC* handle) {
  OleState& s = O();
  auto it = s.servers.find(server);
  // A server on its way out takes no new documents.
  if (it == s.servers.end() || it->second.revoking) return OLE_ERROR_HANDLE;
  if (!doc || !doc->lpvtbl || !handle || !docName) return OLE_ERROR_ADDRESS;
  LHSERVERDOC h = s.next++;
  RegisterDocFor(server, h, docName, doc);
  *handle = h;
  return OLE_OK;
}

OLESTATUS OleRevokeServerDoc(LHSERVERDOC doc) {
  OleState& s = O();
  auto it = s.docs.find(doc);
  if (it == s.docs.end() || it->second.revoking) return OLE_ERROR_HANDLE;
  it->second.revoking = true;
  PostMessage(Link(), kReleaseDoc, 0, doc);
  return OLE_WAIT_FOR_RELEASE;
}

OLESTATUS OleRenameServerDoc(LHSERVERDOC doc, LPCSTR newName) {
  auto it = O().docs.find(doc);
  if (it == O().docs.end()) return OLE_ERROR_HANDLE;
  it->second.name = newName ? newName : "";
  return OLE_OK;
}

OLESTATUS OleRevertServerDoc(LHSERVERDOC doc) { return O().docs.count(doc) ? OLE_OK : OLE_ERROR_HANDLE; }

// The count goes to the owning server. If that entry is already gone, the call still succeeds.
OLESTATUS OleSavedServerDoc(LHSERVERDOC doc) {
  auto it = O().docs.find(doc);
  if (it == O().docs.end()) return OLE_ERROR_HANDLE;
  auto s = O().servers.find(it->second.server);
  if (s != O().servers.end()) ++s->second.saved;
  return OLE_OK;
}

namespace ole_testing {

OLESERVER* RegisteredServer(LPCSTR className) {
  LHSERVER h = FindServer(className);
  return h ? O().servers[h].server : nullptr;
}

bool IsServerRegistered(LPCSTR className) { return FindServer(className) != 0; }

std::vector<std::string> RegisteredDocuments(LPCSTR className) {
  std::vector<std::string> out;
  LHSERVER h = FindServer(className);
  for (auto& [dh, d] : O().docs)
    if (d.server == h && h && !d.revoking) out.push_back(d.name);
  return out;
}

int SavedNotifications(LPCSTR className) {
  LHSERVER h = FindServer(className);
  return h ? O().servers[h].saved : 0;
}

// Kind 0 creates, 1 edits, anything else opens. The handle is drawn first because the callback
// receives it, but the document enters the table only after OLE_OK and a non-null pointer. A
// failed request just uses up the number.
static OLESTATUS ClientRequest(int kind, LPCSTR className, LPCSTR docName, OLESERVERDOC** out) {
  LHSERVER h = FindServer(className);
  if (!h) return OLE_ERROR_CLASS;
  OLESERVER* server = O().servers[h].server;
  LHSERVERDOC dh = O().next++;
  OLESERVERDOC* doc = nullptr;
  OLESTATUS st;
  switch (kind) {
    case 0: st = server->lpvtbl->Create(server, dh, className, docName, &doc); break;
    case 1: st = server->lpvtbl->Edit(server, dh, className, docName, &doc); break;
    default: st = server->lpvtbl->Open(server, dh, docName, &doc); break;
  }
  if (st == OLE_OK && doc) RegisterDocFor(h, dh, docName, doc);
  if (out) *out = doc;
  return st;
}

OLESTATUS ClientCreate(LPCSTR c, LPCSTR d, OLESERVERDOC** doc) { return ClientRequest(0, c, d, doc); }
OLESTATUS ClientEdit(LPCSTR c, LPCSTR d, OLESERVERDOC** doc) { return ClientRequest(1, c, d, doc); }
OLESTATUS ClientOpen(LPCSTR c, LPCSTR d, OLESERVERDOC** doc) { return ClientRequest(2, c, d, doc); }

}  // namespace ole_testing

namespace detail {
// Entries vanish without Release callbacks, and handles start again at 0x10.
void ResetOle() { O() = OleState{}; }
}  // namespace detail

}  // namespace win
