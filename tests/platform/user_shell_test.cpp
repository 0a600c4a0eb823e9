// Dropped files, the registration database, the clipboard, the OLE 1
// server library, the program's start and libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/ole/ole_testing.h"
#include "platform/ole/olesvr.h"
#include "platform/shell/shellapi.h"
#include "tests/harness/harness.h"

using namespace win;

namespace {

// Exercises the services around the windows: dropped files, the registration database, the
// clipboard, OLE server registration, and program start and end. DropProc and the OLE callback
// tables record what reaches them in globals, which each test clears before use. The database and
// program tests also look at the files left in the directory named by QUORVEL_WINDIR, so that
// variable has to be set.
std::vector<std::string> g_dropped;
POINT g_dropPoint;

LRESULT DropProc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DROPFILES) {
    HDROP drop = wp;
    // Index 0xFFFF asks for the number of files instead of a name.
    UINT n = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      char name[256];
      DragQueryFile(drop, i, name, sizeof name);
      g_dropped.push_back(name);
    }
    DragQueryPoint(drop, &g_dropPoint);
    // Comes last, because it releases the drop handle that the queries above still use.
    DragFinish(drop);
    return 0;
  }
  return DefWindowProc(hwnd, m, wp, lp);
}

TEST(Shell, DroppedFilesReachTheWindowThatAcceptsThem) {
  harness::Session session;
  g_dropped.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = DropProc;
  wc.lpszClassName = "Drop";
  RegisterClass(&wc);
  // Only the frame accepts files. A drop on the child therefore goes to its parent, with the point
  // converted to the frame: 50 + 5 is 55 and 40 + 6 is 46.
  HWND frame = CreateWindowEx(WS_EX_ACCEPTFILES, "Drop", "f", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  HWND child = CreateWindow("Drop", "c", WS_CHILD | WS_VISIBLE, 50, 40, 100, 100, frame, 0, 0, nullptr);
  EXPECT_TRUE(DropFilesOnWindow(child, {"C:\\A B\\one.qvd", "two.qvp"}, POINT{5, 6}));
  harness::PumpUntilIdle();
  EXPECT_EQ(g_dropped, (std::vector<std::string>{"C:\\A B\\one.qvd", "two.qvp"}));
  EXPECT_EQ(g_dropPoint.x, 55);
  EXPECT_EQ(g_dropPoint.y, 46);
  // With the frame no longer accepting, no window up the chain takes the drop and the call fails.
  DragAcceptFiles(frame, FALSE);
  EXPECT_FALSE(DropFilesOnWindow(child, {"x"}, POINT{0, 0}));
}

TEST(Shell, RegistrationDatabaseKeepsKeysInTheWindowsDirectory) {
  HKEY key;
  // Creates the keys along the path as well; they exist without values, which the first query
  // below relies on.
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "Quorvel\\shell\\open\\command", &key), ERROR_SUCCESS);
  // The length counts the terminating null: 14 characters and one more. The query below reports
  // the same 15.
  EXPECT_EQ(RegSetValue(key, nullptr, REG_SZ, "quorvel.exe %1", 15), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".qvd", REG_SZ, "Quorvel", 8), ERROR_SUCCESS);
  char value[128];
  LONG size = sizeof value;
  // A key made on the way has no value: the query fails.
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "QUORVEL", value, &size), ERROR_BADKEY);
  // The size is both input and output, so it is set back to the full buffer before each query.
  size = sizeof value;
  // Key names ignore case; the value comes back as it was stored.
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "quorvel\\Shell\\Open\\Command", value, &size), ERROR_SUCCESS);
  EXPECT_STREQ(value, "quorvel.exe %1");
  EXPECT_EQ(size, 15);
  // On disk, as REGEDIT text.
  std::ifstream in(std::string(std::getenv("QUORVEL_WINDIR")) + "/reg.dat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("HKEY_CLASSES_ROOT\\.qvd = Quorvel"), std::string::npos);
  // Deleting a key takes its subkeys along, so the full path can no longer be read.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Quorvel"), ERROR_SUCCESS);
  size = sizeof value;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Quorvel\\shell\\open\\command", value, &size), ERROR_BADKEY);
  // The database is kept as lines of text, where a newline would split an entry. A bad name is
  // reported as a bad key, a bad value as an invalid parameter.
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "bad\nkey", REG_SZ, "x", 2), ERROR_BADKEY);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "k", REG_SZ, "two\nlines", 10), ERROR_INVALID_PARAMETER);
}

TEST(Shell, ClipboardHoldsFormatsWhileOpenRules) {
  harness::Session session;
  UINT own = RegisterClipboardFormat("Dravelin Objects");
  // Format names ignore case, so the second registration finds the first one's number.
  EXPECT_EQ(RegisterClipboardFormat("dravelin objects"), own);
  EXPECT_GE(own, 0xC000);
  EXPECT_EQ(SetClipboardData(CF_TEXT, 0), 0);  // not open
  ASSERT_TRUE(OpenClipboard(0));
  // The clipboard can be opened by one holder at a time, and a second open fails even from the
  // same program.
  EXPECT_FALSE(OpenClipboard(0));
  EmptyClipboard();
  // Six bytes hold the five letters and the null.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 6);
  std::memcpy(GlobalLock(h), "hello", 6);
  GlobalUnlock(h);
  // From here on the clipboard owns the memory, which is why the test does not free the handle.
  SetClipboardData(CF_TEXT, h);
  SetClipboardData(own, GlobalAlloc(GMEM_MOVEABLE, 4));
  // Passing 0 starts the enumeration and each format leads to the next, in the order they were
  // set, until 0 ends it.
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), own);
  EXPECT_EQ(EnumClipboardFormats(own), 0);
  CloseClipboard();
  // This question may be asked without opening the clipboard.
  EXPECT_TRUE(IsClipboardFormatAvailable(own));
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello");
  GlobalUnlock(GetClipboardData(CF_TEXT));
  CloseClipboard();
}

// A minimal server whose Release callbacks record that they ran.
int g_serverReleased = 0, g_docReleased = 0, g_created = 0;
// The entries are matched by position, so their order must follow the structure. Only the sixth,
// the document's release, records anything.
OLESERVERDOCVTBL g_docVtbl = {
    [](OLESERVERDOC*) -> OLESTATUS { return OLE_OK; },
    [](OLESERVERDOC*) -> OLESTATUS { return OLE_OK; },
    [](OLESERVERDOC*, OLE_LPCSTR, OLE_LPCSTR) -> OLESTATUS { return OLE_OK; },
    [](OLESERVERDOC*, const RECT*) -> OLESTATUS { return OLE_OK; },
    [](OLESERVERDOC*, OLE_LPCSTR, OLEOBJECT**, OLECLIENT*) -> OLESTATUS { return OLE_ERROR_MEMORY; },
    [](OLESERVERDOC*) -> OLESTATUS {
      ++g_docReleased;
      return OLE_OK;
    },
    [](OLESERVERDOC*, const LOGPALETTE*) -> OLESTATUS { return OLE_ERROR_PALETTE; },
    [](OLESERVERDOC*, HGLOBAL) -> OLESTATUS { return OLE_ERROR_COMMAND; },
};
OLESERVERDOC g_doc{&g_docVtbl};
// Also matched by position. Creating hands out the shared g_doc, while opening fails with a code
// of its own that the test expects to see on the client's side.
OLESERVERVTBL g_serverVtbl = {
    [](OLESERVER*, LHSERVERDOC, OLE_LPCSTR, OLESERVERDOC**) -> OLESTATUS { return OLE_ERROR_OPEN; },
    [](OLESERVER*, LHSERVERDOC, OLE_LPCSTR, OLE_LPCSTR, OLESERVERDOC** doc) -> OLESTATUS {
      ++g_created;
      *doc = &g_doc;
      return OLE_OK;
    },
    [](OLESERVER*, LHSERVERDOC, OLE_LPCSTR, OLE_LPCSTR, OLE_LPCSTR, OLESERVERDOC**) -> OLESTATUS {
      return OLE_ERROR_TEMPLATE;
    },
    [](OLESERVER*, LHSERVERDOC, OLE_LPCSTR, OLE_LPCSTR, OLESERVERDOC**) -> OLESTATUS { return OLE_ERROR_TEMPLATE; },
    [](OLESERVER*) -> OLESTATUS { return OLE_OK; },
    [](OLESERVER*) -> OLESTATUS {
      ++g_serverReleased;
      return OLE_OK;
    },
    [](OLESERVER*, HGLOBAL) -> OLESTATUS { return OLE_ERROR_COMMAND; },
};
OLESERVER g_server{&g_serverVtbl};

TEST(Ole, RegisterRevokeWaitsForReleaseThroughTheQueue) {
  harness::Session session;
  g_serverReleased = g_docReleased = g_created = 0;
  LHSERVER server = 0;
  ASSERT_EQ(OleRegisterServer("Quorvel", &g_server, &server, 0, OLE_SERVER_MULTI), OLE_OK);
  LHSERVER again = 0;
  // Class names ignore case, so this counts as the same server registered twice.
  EXPECT_EQ(OleRegisterServer("QUORVEL", &g_server, &again, 0, OLE_SERVER_MULTI), OLE_ERROR_CLASS);
  LHSERVERDOC doc = 0;
  ASSERT_EQ(OleRegisterServerDoc(server, "(Untitled)", &g_doc, &doc), OLE_OK);
  EXPECT_EQ(ole_testing::RegisteredDocuments("Quorvel"), std::vector<std::string>{"(Untitled)"});
  EXPECT_EQ(OleSavedServerDoc(doc), OLE_OK);
  EXPECT_EQ(ole_testing::SavedNotifications("Quorvel"), 1);
  EXPECT_EQ(ole_testing::ClientCreate("Quorvel", "Embedded", nullptr), OLE_OK);
  EXPECT_EQ(g_created, 1);
  // The client receives the very error that the server's open callback returned.
  EXPECT_EQ(ole_testing::ClientOpen("Quorvel", "x.qvd", nullptr), OLE_ERROR_OPEN);
  // Revoking finishes later: Release arrives from the message loop.
  EXPECT_EQ(OleRevokeServer(server), OLE_WAIT_FOR_RELEASE);
  // Still zero, which proves that the callback does not run inside the revoke call.
  EXPECT_EQ(g_serverReleased, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(g_serverReleased, 1);
  // Two documents are released, "(Untitled)" registered by the server and "Embedded" created for
  // the client. Both use g_doc, so they share one counter.
  EXPECT_EQ(g_docReleased, 2);
  EXPECT_FALSE(ole_testing::IsServerRegistered("Quorvel"));
  // The handle went out of use with the release, so a second revoke is refused.
  EXPECT_EQ(OleRevokeServer(server), OLE_ERROR_HANDLE);
}

TEST(ProgramEntry, SecondInstanceSeesThePreviousOneAndCommandLineQuotes) {
  const char* argv[] = {"quorvel", "-nosplash", "My Model.qvd"};
  // The program's own name is left out, and the argument containing a space is put in quotes.
  EXPECT_EQ(JoinCommandLine(3, argv), "-nosplash \"My Model.qvd\"");
  ProgramStart first = StartProgram("QUORVELTEST", "quorveltest", 3, argv);
  EXPECT_NE(first.instance, 0);
  EXPECT_EQ(first.previousInstance, 0);
  // Another process with the same Windows directory finds the lock taken.
  std::string lock = std::string(std::getenv("QUORVEL_WINDIR")) + "/quorveltest.lck";
  // With -n flock fails at once instead of waiting for the lock, so the exit status tells whether
  // it is held.
  std::string cmd = "flock -n " + lock + " true";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EndProgram();
  // Ending the program gives up the lock, and the same command now succeeds.
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(ProgramEntry, LibrariesHelpAndProcedureInstances) {
  // A result below 32 is an error code rather than a library handle; a path that climbs out of its
  // directory is refused likewise.
  EXPECT_LT(LoadLibrary("NOSUCH.DLL"), 32);
  EXPECT_LT(LoadLibrary("..\\..\\etc\\passwd"), 32);
  EXPECT_FALSE(WinHelp(0, "quorvel.hlp", HELP_CONTENTS, 0));
  auto proc = MakeProcInstance(&DefWindowProc, 0);
  // The procedure comes back unchanged, so the instance can be used wherever the plain function
  // can.
  EXPECT_EQ(proc, &DefWindowProc);
  FreeProcInstance(proc);
}

}  // namespace
