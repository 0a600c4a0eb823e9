// Playing the OLE client in tests: what a client's requests make the
// library call on the registered server. Not for program code.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/olesvr.h"

namespace win::ole_testing {

// The registered server of a class, null when none.
OLESERVER* RegisteredServer(LPCSTR className);
bool IsServerRegistered(LPCSTR className);
// The names of the documents registered with the class's server.
std::vector<std::string> RegisteredDocuments(LPCSTR className);
int SavedNotifications(LPCSTR className);

// A client asks the server to create, edit or open a document: the server
// callback runs; on OLE_OK the document it gives is registered.
OLESTATUS ClientCreate(LPCSTR className, LPCSTR docName, OLESERVERDOC** doc);
OLESTATUS ClientEdit(LPCSTR className, LPCSTR docName, OLESERVERDOC** doc);
OLESTATUS ClientOpen(LPCSTR className, LPCSTR docName, OLESERVERDOC** doc);

}  // namespace win::ole_testing
