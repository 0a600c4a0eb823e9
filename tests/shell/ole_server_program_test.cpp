// The OLE 1 server in the running program, played by a client through the
// in-process library: registration, the document's and the object's
// callbacks, and what the user sees of a served document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/file_paths.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_metafile.h"
#include "platform/kernel/kernel.h"
#include "platform/ole/ole_testing.h"
#include "platform/shell/shellapi.h"
#include "platform/user/message_box.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/ole_server.h"
#include "shell/recent_files.h"
#include "shell/shell_commands.h"
#include "store/object_tree.h"
#include "tests/engine/page_program_fixture.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::ReadFile;
using startup_test::WindowsDirectory;
namespace ole = win::ole_testing;

// Drives the program as an OLE 1 client would: each test starts it with StartAndRun, reaches the
// server through the library's test calls or the callback tables, and checks the outcome in the
// object tree, the menus, the registry and the message box log. Calls that only queue work are
// followed by PumpUntilIdle before the result is read. The fixture holds the client's view, a
// document and one object of it, and Embed has to fill both before SetData or EmptyTheDiagram is
// used. What the server sends to the client lands in one list shared by the tests and cleared in
// SetUp.
constexpr const char* kClass = "TellwynQuorvel3.5";

// The callback is a plain function with no test object to write to, so the list is a static that
// outlives the single test.
std::vector<int>& Notifications() {
  static std::vector<int> n;
  return n;
}
int ClientCallBack(win::OLECLIENT*, win::OLE_NOTIFICATION n, win::OLEOBJECT*) {
  Notifications().push_back(n);
  return 1;
}
// The server is handed a pointer to the client, and the client points to its table. Both are
// globals, so they are still there when a notification comes late, such as the one sent on
// closing.
win::OLECLIENTVTBL g_clientTable{ClientCallBack};
win::OLECLIENT g_client{&g_clientTable};

// Counts the direct children of the page's node header by following the sibling chain until 0. An
// empty page gives 0, and anything nested below a child is not counted.
int CountNodes(store::ObjectId page) {
  int n = 0;
  for (store::ObjectId o = store::GetFirstChild(store::GetNodeHeader(page)); o != 0;
       o = store::GetNextSibling(o))
    ++n;
  return n;
}

// Gives 0 when the diagram has no pages, the same end mark on which CountPages stops.
store::ObjectId FirstPage() { return store::GetFirstChild(store::GetPageListHeader(1)); }

int CountPages() {
  int n = 0;
  for (store::ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p != 0;
       p = store::GetNextSibling(p))
    ++n;
  return n;
}

// doc_ and object_ belong to the library and the server, and the fixture frees neither. Closing
// the document releases object_, so a test that closes and goes on must fetch a new object, as
// EmptyTheDiagram does.
class OleServerTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Both logs live as long as the process, so entries of an earlier test would otherwise be
    // counted in this one.
    Notifications().clear();
    win::ClearMessageBoxLog();
  }
  // A client embeds a new diagram and asks for its object.
  void Embed() {
    ASSERT_EQ(ole::ClientCreate(kClass, "Report.doc", &doc_), win::OLE_OK);
    ASSERT_NE(doc_, nullptr);
    harness::PumpUntilIdle();
    object_ = GetObject();
    ASSERT_NE(object_, nullptr);
  }
  // The check is an EXPECT because the ASSERT forms can only be used in functions returning void.
  // On failure the caller gets null, which Embed tests for.
  win::OLEOBJECT* GetObject() {
    win::OLEOBJECT* object = nullptr;
    EXPECT_EQ(doc_->lpvtbl->GetObject(doc_, "", &object, &g_client), win::OLE_OK);
    return object;
  }
  // The served document emptied: Close takes its page (and the library
  // releases the objects given out), and the client asks for a new object.
  void EmptyTheDiagram() {
    // The changed mark is cleared first because closing a changed embedded diagram asks whether to
    // update the client, and no answer has been prepared here.
    shell::SetDiagramChanged(0);
    shell::DispatchCommand(103, 0, 0);
    harness::PumpUntilIdle();
    ASSERT_EQ(CountPages(), 0);
    // The document stays open without a page, and an object can still be had from it. The tests
    // use this to see how an object with nothing behind it answers.
    object_ = GetObject();
  }
  win::OLESTATUS SetData(win::OLECLIPFORMAT format, win::HANDLE data) {
    return object_->lpvtbl->SetData(object_, format, data);
  }
  std::string Registry(const std::string& key) {
    char value[256] = {};
    win::LONG size = sizeof value;
    // Size goes in as the room in the buffer. A key that is not there reads as "(none)", so the
    // table of expected entries can also state which keys must be absent.
    if (win::RegQueryValue(win::HKEY_CLASSES_ROOT, key.c_str(), value, &size) != win::ERROR_SUCCESS)
      return "(none)";
    return value;
  }

  win::OLESERVERDOC* doc_ = nullptr;
  win::OLEOBJECT* object_ = nullptr;
};

TEST_F(OleServerTest, RegistrationEntriesAreWrittenOnceAndKeptOnALaterStart) {
  StartAndRun("-nosplash");
  char program[128] = {};
  // The commands are expected to hold the path of the running program, so it is asked for here
  // rather than written out.
  win::GetModuleFileName(shell::GetProgramInstance(), program, sizeof program);
  const std::string exe = program;
  ASSERT_FALSE(exe.empty());
  const std::string editing = std::string(kClass) + "\\protocol\\StdFileEditing\\";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {kClass, "Quorvel Diagram"},
      {".QVD", kClass},
      {".QVP", kClass},
      {std::string(kClass) + "\\shell\\print\\command", exe + " /p %1"},
      {std::string(kClass) + "\\shell\\open\\command", exe + " %1"},
      {editing + "server", exe},
      {editing + "verb\\0", "Edit"},
      {editing + "SetDataFormats", "Native"},
      {editing + "RequestDataFormats", "Native, CF_METAFILEPICT, CF_BITMAP"},
      {editing + "handler", "(none)"},
      {std::string(kClass) + "\\protocol\\StdExecute\\server", "(none)"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(Registry(key), value) << key;
  // The queries above may be answered from memory. Reading reg.dat shows that the entries also
  // reached the file, where a later start finds them.
  EXPECT_NE(ReadFile(WindowsDirectory() + "/reg.dat").find("HKEY_CLASSES_ROOT\\.QVD = " + std::string(kClass)),
            std::string::npos);

  // The program moved: a second start leaves the entries as they were.
  ASSERT_EQ(win::RegSetValue(win::HKEY_CLASSES_ROOT, (editing + "server").c_str(), win::REG_SZ,
                             "C:\\OLD\\QUORVEL.EXE", 19),
            win::ERROR_SUCCESS);
  Restart();
  StartAndRun("-nosplash");
  EXPECT_EQ(Registry(editing + "server"), "C:\\OLD\\QUORVEL.EXE");
  // Keeping the old entries does not stop the second start from registering its running server
  // with the library.
  EXPECT_TRUE(ole::IsServerRegistered(kClass));
}

TEST_F(OleServerTest, AnEmbeddedStartStaysHiddenUntilTheClientShowsTheDocument) {
  StartAndRun("-Embedding");
  EXPECT_TRUE(ole::IsServerRegistered(kClass));
  Embed();
  EXPECT_EQ(CountPages(), 1);
  EXPECT_EQ(shell::IsOleEmbedded(), 1);
  win::HWND frame = Frame();
  EXPECT_FALSE(harness::Visible(frame));

  // The last three arguments are the verb, whether to show and whether to take the focus. Verb 0,
  // Edit, is the only one in the registry, so verb 1 is refused even with both flags set.
  EXPECT_EQ(object_->lpvtbl->DoVerb(object_, 1, 1, 1), win::OLE_ERROR_DOVERB);
  EXPECT_EQ(object_->lpvtbl->DoVerb(object_, 0, 0, 1), win::OLE_OK);
  // A request for the focus alone does not bring up the frame; the show flag decides.
  EXPECT_FALSE(harness::Visible(frame));

  // Shown for editing, the document takes the focus even when not asked to.
  EXPECT_EQ(object_->lpvtbl->DoVerb(object_, 0, 1, 0), win::OLE_OK);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::Visible(frame));
  EXPECT_TRUE(win::IsZoomed(frame));
  EXPECT_TRUE(win::IsWindowEnabled(frame));
  ASSERT_NE(shell::GetLiveActivePageWindow(), 0);
  EXPECT_EQ(win::GetFocus(), shell::GetLiveActivePageWindow());
}

TEST_F(OleServerTest, TheObjectSpeaksOnlyTheEditingProtocolAndOffersItsFormatsInOrder) {
  StartAndRun("-Embedding");
  Embed();
  auto* t = object_->lpvtbl;
  // The answer to a known protocol is the object itself, not a new one. The name is compared with
  // regard to case, which the lower-case spelling below shows.
  EXPECT_EQ(t->QueryProtocol(object_, "StdFileEditing"), static_cast<void*>(object_));
  EXPECT_EQ(t->QueryProtocol(object_, "StdExecute"), nullptr);
  EXPECT_EQ(t->QueryProtocol(object_, "stdfileediting"), nullptr);

  const win::OLECLIPFORMAT native = shell::GetClipboardFormatId(shell::kFormatNative);
  const win::OLECLIPFORMAT ownerLink = shell::GetClipboardFormatId(shell::kFormatOwnerLink);
  std::vector<win::OLECLIPFORMAT> walked;
  // Passing 0 asks for the first format, passing a format asks for the one after it, and 0 comes
  // back at the end. The limit of 10 keeps a chain that runs in a circle from hanging the test.
  for (win::OLECLIPFORMAT f = t->EnumFormats(object_, 0); f != 0 && walked.size() < 10;
       f = t->EnumFormats(object_, f))
    walked.push_back(f);
  EXPECT_EQ(walked, (std::vector<win::OLECLIPFORMAT>{native, ownerLink, win::CF_METAFILEPICT,
                                                     win::CF_BITMAP}));
  // A format that is not in the chain has no successor, so the walk ends instead of starting over.
  EXPECT_EQ(t->EnumFormats(object_, 999), 0u);

  // What the server does not do it says so.
  EXPECT_EQ(t->SetColorScheme(object_, nullptr), win::OLE_ERROR_PALETTE);
  EXPECT_EQ(doc_->lpvtbl->SetColorScheme(doc_, nullptr), win::OLE_ERROR_PALETTE);
  EXPECT_EQ(doc_->lpvtbl->Execute(doc_, 0), win::OLE_ERROR_COMMAND);
  win::OLESERVER* server = ole::RegisteredServer(kClass);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->lpvtbl->Execute(server, 0), win::OLE_ERROR_COMMAND);
}

TEST_F(OleServerTest, DataOfTheFirstPageAndNoneOfAnEmptyDiagram) {
  StartAndRun("-Embedding");
  Embed();
  auto* t = object_->lpvtbl;
  const win::OLECLIPFORMAT native = shell::GetClipboardFormatId(shell::kFormatNative);
  const win::OLECLIPFORMAT ownerLink = shell::GetClipboardFormatId(shell::kFormatOwnerLink);

  win::HANDLE data = 0;
  // Each successful GetData hands over a handle that the caller must free, so every block below
  // ends by unlocking and freeing it.
  ASSERT_EQ(t->GetData(object_, native, &data), win::OLE_OK);
  {
    const auto* bytes = static_cast<const uint8_t*>(win::GlobalLock(data));
    ASSERT_NE(bytes, nullptr);
    ASSERT_GT(win::GlobalSize(data), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 10), "RLPCPG35  ");
    // The version is a 16-bit word with the low byte first: byte 10 is 35 and byte 11 is 0, giving
    // 35 | 0 << 8 = 35.
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 35);
    win::GlobalUnlock(data);
    win::GlobalFree(data);
  }
  ASSERT_EQ(t->GetData(object_, ownerLink, &data), win::OLE_OK);
  {
    const char* p = static_cast<const char*>(win::GlobalLock(data));
    // The link is the class, the document and the item, each ended by a zero, with one more zero
    // to close the list. The zeros are added as characters because a literal would stop at them.
    // With an empty path this makes 17 + 1 + 0 + 1 + 16 + 2 = 37 bytes, and the block must have
    // exactly that size.
    const std::string expected = std::string(kClass) + '\0' + shell::DocumentPathText() + '\0' +
                                 "Embedded Objects" + '\0' + '\0';
    ASSERT_EQ(win::GlobalSize(data), expected.size());
    EXPECT_EQ(std::string(p, expected.size()), expected);
    win::GlobalUnlock(data);
    win::GlobalFree(data);
  }
  // GetData answers an unknown format with the memory error, while SetData has a format error for
  // the same case.
  EXPECT_EQ(t->GetData(object_, 999, &data), win::OLE_ERROR_MEMORY);

  // The picture in 0.01 mm, and a bitmap made from it.
  engine::testing::AddBoxToPage(FirstPage(), 200, 200, 144, 72);
  ASSERT_EQ(t->GetData(object_, win::CF_METAFILEPICT, &data), win::OLE_OK);
  {
    const auto* pict = static_cast<const win::METAFILEPICT*>(win::GlobalLock(data));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, 8);
    // The bound is 144 * 2540 / 288 - 1 = 1269, so the picture has to be at least 1270 units of
    // 0.01 mm wide, which is 12.7 mm.
    EXPECT_GT(pict->xExt, 144 * 2540 / 288 - 1);
    EXPECT_NE(pict->hMF, 0u);
    // The metafile is an object of its own and is not freed with the block. It is deleted while
    // the block is still locked, since its handle is read from there.
    win::DeleteMetaFile(pict->hMF);
    win::GlobalUnlock(data);
    win::GlobalFree(data);
  }
  ASSERT_EQ(t->GetData(object_, win::CF_BITMAP, &data), win::OLE_OK);
  EXPECT_NE(data, 0u);
  // For CF_BITMAP the handle is a GDI object rather than a memory block, so it goes to
  // DeleteObject and not to GlobalFree.
  win::DeleteObject(data);

  EmptyTheDiagram();
  for (win::OLECLIPFORMAT f : {native, ownerLink, win::CF_METAFILEPICT, win::CF_BITMAP}) {
    data = 0;
    // The table is read through object_ again because t came from the object that closing
    // released. The handle is set to 0 before each call to show that a refusal leaves nothing
    // behind to free.
    EXPECT_EQ(object_->lpvtbl->GetData(object_, f, &data), win::OLE_ERROR_MEMORY) << f;
    EXPECT_EQ(data, 0u);
  }
}

TEST_F(OleServerTest, SetDataTakesNativeDataOnlyAndFreesWhatItTook) {
  StartAndRun("-Embedding");
  Embed();
  EmptyTheDiagram();
  const win::OLECLIPFORMAT native = shell::GetClipboardFormatId(shell::kFormatNative);
  const win::OLECLIPFORMAT ownerLink = shell::GetClipboardFormatId(shell::kFormatOwnerLink);
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE, 64);
  ASSERT_NE(block, 0u);

  // Other formats are refused and the block stays the caller's.
  for (win::OLECLIPFORMAT f : {ownerLink, win::CF_METAFILEPICT, win::CF_BITMAP}) {
    EXPECT_EQ(SetData(f, block), win::OLE_ERROR_FORMAT) << f;
    // The size tells who owns the block: 64 while it is still the caller's, 0 once the server has
    // freed it.
    EXPECT_EQ(win::GlobalSize(block), 64u);
  }
  EXPECT_EQ(SetData(native, 0), win::OLE_ERROR_MEMORY);

  // Nothing to place it on: the data is taken and the diagram is as saved.
  shell::SetDiagramChanged(1);
  EXPECT_EQ(SetData(native, block), win::OLE_OK);
  // The 64 bytes were never filled in, yet they are accepted, because without a page there is
  // nothing to place them on. The block is freed all the same, so the caller must not free it
  // again.
  EXPECT_EQ(win::GlobalSize(block), 0u);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
  EXPECT_EQ(CountPages(), 0);
}

TEST_F(OleServerTest, NativeDataSentBackIsPlacedOnTheFirstPage) {
  StartAndRun("-Embedding");
  Embed();
  const store::ObjectId page = FirstPage();
  engine::testing::AddBoxToPage(page, 200, 200, 144, 72);
  engine::testing::AddBoxToPage(page, 500, 200, 144, 72);
  const win::OLECLIPFORMAT native = shell::GetClipboardFormatId(shell::kFormatNative);
  win::HANDLE data = 0;
  ASSERT_EQ(object_->lpvtbl->GetData(object_, native, &data), win::OLE_OK);

  // The client's copy comes back: its page's objects join the first page.
  shell::SetDiagramChanged(1);
  ASSERT_EQ(SetData(native, data), win::OLE_OK);
  harness::PumpUntilIdle();
  EXPECT_EQ(CountPages(), 1);
  // Two boxes of its own and the two that came back make 4. The page count stays 1 because the
  // objects are merged into the page instead of bringing their own.
  EXPECT_EQ(CountNodes(page), 4);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
  EXPECT_EQ(win::GlobalSize(data), 0u) << "taken and freed";

  // A block the reader refuses is not placed, and the client keeps it.
  win::HGLOBAL junk = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, 40);
  EXPECT_EQ(SetData(native, junk), win::OLE_ERROR_MEMORY);
  EXPECT_EQ(CountNodes(page), 4);
  // The server locks the block to read it, so the refusing path has to unlock it too. The low bits
  // of the flags hold the lock count. The block is still the client's and is freed here.
  EXPECT_EQ(win::GlobalFlags(junk) & win::GMEM_LOCKCOUNT, 0u) << "unlocked";
  win::GlobalFree(junk);
}

TEST_F(OleServerTest, HostNamesGiveTheCaptionAndTheFileMenuAndAreCutToTheirFields) {
  StartAndRun("-Embedding");
  Embed();
  win::HWND frame = Frame();
  ASSERT_EQ(doc_->lpvtbl->SetHostNames(doc_, "Write", "Report.doc"), win::OLE_OK);
  EXPECT_EQ(harness::Text(frame), "Quorvel - Report.doc in Write");
  win::HMENU file = shell::GetFilePopup();
  // Only the start of each text is compared, so whatever follows it in the item is left open. The
  // doubled ampersand in the Exit text is how a menu shows a single one.
  EXPECT_EQ(harness::MenuText(file, 104).substr(0, 13), "&Update Write");
  EXPECT_EQ(harness::MenuText(file, 105).substr(0, 16), "Save Copy &As...");
  EXPECT_EQ(harness::MenuText(file, 108).substr(0, 24), "E&xit && Return to Write");
  std::string container;
  EXPECT_EQ(shell::IsOleEmbedded(&container), 1);
  EXPECT_EQ(container, "Write");

  const std::string longClient(300, 'c'), longDocument(300, 'd');
  ASSERT_EQ(doc_->lpvtbl->SetHostNames(doc_, longClient.c_str(), longDocument.c_str()), win::OLE_OK);
  shell::IsOleEmbedded(&container);
  // 300 characters go in and 127 are kept. The caption has its own limit of 255, and its first 20
  // characters are the 10 of "Quorvel - " and ten of the document's name.
  EXPECT_EQ(container, std::string(127, 'c'));
  const std::string caption = harness::Text(frame);
  EXPECT_LE(caption.size(), 255u);
  EXPECT_EQ(caption.substr(0, 20), "Quorvel - dddddddddd");

  // Closed, the document's File menu is the ordinary one again.
  shell::DispatchCommand(103, 0, 0);
  harness::PumpUntilIdle();
  // The handle fetched before closing is still good: the texts are changed in the same menu, which
  // is not built anew.
  EXPECT_EQ(harness::MenuText(file, 104).substr(0, 5), "&Save");
  EXPECT_EQ(harness::MenuText(file, 108).substr(0, 5), "E&xit");
}

TEST_F(OleServerTest, SavingAnEmbeddedDiagramTellsTheClientAndClosingOffersToUpdateIt) {
  StartAndRun("-Embedding");
  Embed();
  ASSERT_EQ(doc_->lpvtbl->SetHostNames(doc_, "Write", "Report.doc"), win::OLE_OK);
  shell::SetDiagramChanged(1);
  EXPECT_EQ(doc_->lpvtbl->Save(doc_), win::OLE_OK);
  // Save reaches the client as a notification through the library and clears the changed mark, so
  // closing right after it would have nothing to ask.
  EXPECT_EQ(ole::SavedNotifications(kClass), 1);
  EXPECT_EQ(shell::GetDiagramChanged(), 0);
  EXPECT_STREQ(shell::DocumentPathText(), "") << "no file is written for an embedded object";

  shell::SetDiagramChanged(1);
  // The answer has to be in place before the command runs, because the question comes up while the
  // close is being handled.
  win::AnswerMessageBox("Update Write before procedding?", win::IDYES, 1);
  shell::DispatchCommand(103, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_EQ(ole::SavedNotifications(kClass), 2);
  // The count of 2 is one for Save and one for the Yes. Saves are counted by the library and do
  // not arrive at the object's client, which hears only of the closing.
  EXPECT_EQ(Notifications(), std::vector<int>{win::OLE_CLOSED});
  EXPECT_EQ(CountPages(), 0);
}

TEST_F(OleServerTest, OpenOfAMissingFileKeepsTheUsersDiagramAndOpenOfAFileServesIt) {
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);
  harness::PumpUntilIdle();
  ASSERT_EQ(CountPages(), 1);
  shell::SetDiagramChanged(1);
  win::OLESERVERDOC* doc = nullptr;
  // The diagram is marked as changed, so a request that got as far as replacing it would ask
  // first. The missing file is found out before that point, which is why the message log stays
  // empty.
  EXPECT_EQ(ole::ClientOpen(kClass, "C:\\NOWHERE\\MISSING.QVD", &doc), win::OLE_ERROR_OPEN);
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(CountPages(), 1);
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
  EXPECT_TRUE(win::MessageBoxLog().empty()) << "nothing asked, nothing reported";

  const std::string path = win::ProgramPathOf(WindowsDirectory() + "/served.qvd");
  win::AnswerFileDialog(path);
  ASSERT_EQ(shell::HandleSaveCommand(105), 1);
  shell::DispatchCommand(101, 0, 0);
  harness::PumpUntilIdle();
  ASSERT_EQ(ole::ClientOpen(kClass, path.c_str(), &doc), win::OLE_OK);
  harness::PumpUntilIdle();
  ASSERT_NE(doc, nullptr);
  // Still one page: the opened file takes the place of what was there and is not added to it.
  EXPECT_EQ(CountPages(), 1);
  EXPECT_STRCASEEQ(shell::DocumentTitle(), "served.qvd");
  // A document opened from a file is served without being embedded, so the caption carries the
  // plain title and no client name.
  EXPECT_EQ(shell::IsOleEmbedded(), 0);
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - " + std::string(shell::DocumentTitle()));

  // A template is opened the same way and becomes the client's object.
  win::OLESERVER* server = ole::RegisteredServer(kClass);
  ASSERT_NE(server, nullptr);
  // 0x7777 is an arbitrary document handle. It is found again below through GetOleDocumentHandle,
  // which shows that the server keeps the one it was given.
  auto fromTemplate = [&](const char* name) {
    return server->lpvtbl->CreateFromTemplate(server, 0x7777, kClass, "Report.doc", name, &doc);
  };
  EXPECT_EQ(fromTemplate("C:\\NOWHERE\\MISSING.QVD"), win::OLE_ERROR_TEMPLATE);
  // A template that cannot be opened must leave the state alone; the embedded mark is set only
  // after a successful load.
  EXPECT_EQ(shell::IsOleEmbedded(), 0);
  ASSERT_EQ(fromTemplate(path.c_str()), win::OLE_OK);
  harness::PumpUntilIdle();
  EXPECT_EQ(shell::IsOleEmbedded(), 1);
  EXPECT_EQ(shell::GetOleDocumentHandle(), 0x7777);
  EXPECT_EQ(CountPages(), 1);
}

TEST_F(OleServerTest, AUserWhoKeepsTheOpenDiagramRefusesTheClientsNewDocument) {
  StartAndRun("-nosplash");
  shell::DispatchCommand(101, 0, 0);
  harness::PumpUntilIdle();
  shell::SetDiagramChanged(1);
  win::AnswerMessageBox("Do you want to save your changes?", win::IDCANCEL);
  win::OLESERVERDOC* doc = nullptr;
  // All three requests are turned down by the same Cancel, but each reports its own error: new for
  // create, template for edit and open for open.
  EXPECT_EQ(ole::ClientCreate(kClass, "Report.doc", &doc), win::OLE_ERROR_NEW);
  EXPECT_EQ(ole::ClientEdit(kClass, "Report.doc", &doc), win::OLE_ERROR_TEMPLATE);
  // A file that exists: the user is asked, and keeps the diagram.
  const std::string existing = win::ProgramPathOf(WindowsDirectory() + "/quorvel.ini");
  // The ini file is no diagram. It only has to exist, so that the request gets past the
  // missing-file check and on to the question.
  EXPECT_EQ(ole::ClientOpen(kClass, existing.c_str(), &doc), win::OLE_ERROR_OPEN);
  EXPECT_EQ(doc, nullptr);
  // One question for each request: a Cancel is not remembered for the next one.
  EXPECT_EQ(win::MessageBoxLog().size(), 3u);
  EXPECT_EQ(shell::IsOleEmbedded(), 0);
  EXPECT_EQ(CountPages(), 1);
  EXPECT_EQ(shell::GetDiagramChanged(), 1);
}

TEST_F(OleServerTest, AFailedDocumentRegistrationRevokesTheServerOnce) {
  StartAndRun("-nosplash");
  ASSERT_TRUE(ole::IsServerRegistered(kClass));
  // With no document to register, the call returns 0 and also takes the whole server out of the
  // library, not just the document.
  EXPECT_EQ(shell::RegisterOleDocument(shell::GetOleServerRecord(), nullptr), 0);
  EXPECT_FALSE(ole::IsServerRegistered(kClass));
  harness::PumpUntilIdle();
  // Nothing is left for Exit to revoke; the program still ends.
  EXPECT_EQ(shell::TakeOleServerHandle(), 0);
  shell::DispatchCommand(108, 0, 0);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen());
}

TEST_F(OleServerTest, TheLibrarysExitAndAReleaseOfAHiddenServerEndTheProgram) {
  StartAndRun("-Embedding");
  win::OLESERVER* server = ole::RegisteredServer(kClass);
  ASSERT_NE(server, nullptr);
  // No window was ever shown and no document is open, so the library's release is the only thing
  // that can end this program.
  EXPECT_EQ(server->lpvtbl->Release(server), win::OLE_OK);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen());
  EXPECT_FALSE(ole::IsServerRegistered(kClass));

  Restart();
  StartAndRun("-nosplash");
  // The pointer from the first run belongs to a server that is gone, so it is looked up again
  // after the restart.
  server = ole::RegisteredServer(kClass);
  ASSERT_NE(server, nullptr);
  win::HWND frame = Frame();
  EXPECT_EQ(server->lpvtbl->Exit(server), win::OLE_OK);
  // Checked before the pump: Exit destroys the frame and revokes the server within the call, and
  // only the quit is seen after the messages have run.
  EXPECT_FALSE(win::IsWindow(frame));
  EXPECT_FALSE(ole::IsServerRegistered(kClass));
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen());
}

}  // namespace
