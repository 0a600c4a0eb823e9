/*
 * Carries the program from its entry point through a start-up in stages to the end of its message
 * loop. StartQuorvel registers the window classes, then InitInstance parses the command line and
 * creates the frame; OnFrameCreate checks memory, registers the OLE server and posts the message
 * for the last stage. FinishStartup then builds the MDI client, object store, printer fonts, bars
 * and first diagram, and loads the file named at start. The stages share the command line, its
 * parsed result and the show-at-end flag, which InitInstance must set before FinishStartup reads
 * them.
 */
#include "shell/startup.h"

#include <cstring>
#include <string>

#include "engine/object_deletion.h"
#include "engine/attribute_defaults.h"
#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/selection.h"
#include "engine/drawing_resources.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "method/method_dispatch.h"
#include "shell/bar_buttons.h"
#include "shell/bars.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/ole_server.h"
#include "shell/printer_context.h"
#include "shell/printer_setup.h"
#include "shell/setting_ids.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/splash.h"
#include "shell/startup_seams.h"
#include "shell/string_loader.h"
#include "shell/text_attribute_controls.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr uint16_t kStrProductName = 300;
constexpr uint16_t kStrInsufficientMemory = 149;
constexpr uint16_t kWindowPopupId = 607;
constexpr uint16_t kMethodMenuBar = 10000;
constexpr uint16_t kExamineCommand = 245;
constexpr int kMessageQueueSize = 42;

std::string g_commandLine;
CommandLineResult g_commandLineResult;
// Set by InitInstance and read at the end of FinishStartup. With 0 the frame is left hidden and
// disabled there, because the splash enables it later or an OLE client started the program.
int16_t g_showAtEnd = 0;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Comparing lengths first means an abbreviation never matches: "Embed" has 5 characters against 9
// in "Embedding".
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    // The casts matter because tolower is undefined for negative values, which a plain char above
    // 127 can have.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Drops a message 1029 already queued for the task: a file is about to be
// opened, so the empty diagram needs no first page window.
void RemoveQueuedFirstPageMessage() {
  win::MSG msg;
  // The filter range holds one message number and window 0 covers the whole task, so other queued
  // messages keep their place. Each pass removes one message, and the loop ends when none is left.
  while (win::PeekMessage(&msg, 0, kMsgFirstPageWindow, kMsgFirstPageWindow, win::PM_REMOVE)) {
  }
}

// Does nothing once ok is false, so a run of calls stops at the first class that fails and the
// caller tests ok once at the end.
void RegisterClass(win::UINT style, win::WNDPROC proc, int extra, win::HINSTANCE instance,
                   win::LPCSTR icon, int background, win::LPCSTR menu, win::LPCSTR name,
                   bool* ok) {
  if (!*ok) return;
  win::WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hInstance = instance;
  wc.hIcon = icon ? win::LoadIcon(instance, icon) : 0;
  wc.hCursor = 0;  // every window sets its own cursor
  // Windows accepts a system colour index plus one in place of a brush. The one keeps colour index
  // 0 apart from 0, which means no background.
  wc.hbrBackground = background ? static_cast<win::HBRUSH>(background) : 0;
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  *ok = win::RegisterClass(&wc) != 0;
}

// Keeps the instance, the settings file, the command line, the splash, the
// cursors, formats and OLE tables, the document directory, and makes the
// frame window, whose creation runs the second stage.
int16_t InitInstance(win::HINSTANCE instance, const char* commandLine) {
  SetProgramInstance(instance);
  EnsureSettingsFile();  // a missing file only means built-in defaults
  g_commandLine = commandLine ? commandLine : "";
  ParseCommandLine(g_commandLine.c_str(), &g_commandLineResult);
  // Embedding shows neither splash nor frame. Otherwise the flag is the reverse of what ShowSplash
  // reports, so when no splash can be shown the frame still appears at the end of the start-up.
  if (g_commandLineResult.embedding)
    g_showAtEnd = 0;
  else if (g_commandLineResult.noSplash)
    g_showAtEnd = 1;
  else
    g_showAtEnd = ShowSplash(0) ? 0 : 1;
  SetAcceleratorTable(win::LoadAccelerators(instance, "quorvelAccs"));
  LoadProgramCursors(instance);
  RegisterClipboardFormats();
  MakeOleCallbacks();
  char current[kDocumentNameSize] = {};
  int got = win::GetCurrentDirectory(current, kDocumentNameSize - 1);
  // A result of 0 is a failure, and one at or over the limit means the path did not fit. The
  // longest accepted path has kDocumentNameSize - 2 characters, so the added separator and the
  // terminator exactly fill the buffer.
  if (got > 0 && got < kDocumentNameSize - 1) {
    std::strcat(current, "\\");
    std::strcpy(DocumentDirectory(), current);
    SetDialogInitialDirectory(current);
  }
  std::string caption = LoadResString(kStrProductName);
  // WM_CREATE is sent inside this call, so the creation stage runs before the handle is stored
  // below. The frame starts disabled and without WS_VISIBLE, and must later be both shown and
  // enabled.
  win::HWND frame = win::CreateWindowEx(
      win::WS_EX_ACCEPTFILES, "Quorvel", caption.c_str(),
      win::WS_OVERLAPPEDWINDOW | win::WS_MAXIMIZE | win::WS_CLIPCHILDREN | win::WS_DISABLED,
      win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, 0, 0,
      instance, nullptr);
  if (frame) SetFrameWindow(frame);
  return frame != 0 ? 1 : 0;
}

}  // namespace

// The pointer refers to g_commandLine's own storage and holds only until that string is assigned
// again.
const char* GetCommandLineCopy() { return g_commandLine.c_str(); }
const CommandLineResult& GetCommandLineResult() { return g_commandLineResult; }
int16_t GetShowAtEndFlag() { return g_showAtEnd; }

// Returns 1 only when an existing file was found; options are reported through result alone. For
// "/NOSPLASH" the return is 0 with noSplash set to 1. At most one option word is read, and a
// second one would be taken as the file name.
int16_t ParseCommandLine(const char* commandLine, CommandLineResult* result) {
  *result = CommandLineResult{};
  const char* p = commandLine ? commandLine : "";
  if (*p == '\0') return 0;
  while (IsBlank(*p)) ++p;
  if (*p == '-' || *p == '/') {
    const char* start = ++p;
    while (*p && !IsBlank(*p)) ++p;
    // A word that matches neither option is dropped without an error, and parsing goes on to the
    // file name.
    std::string word(start, p);
    if (EqualsIgnoringCase(word, "Embedding"))
      result->embedding = 1;
    else if (EqualsIgnoringCase(word, "nosplash"))
      result->noSplash = 1;
  }
  while (IsBlank(*p)) ++p;
  // With no file name the current document path and title stay as they are, whereas a name that
  // cannot be found clears them below.
  if (*p == '\0') return 0;
  // The file name: up to the next blank, or, for a name that holds blanks,
  // between double quotes (the start-up passes such names quoted).
  std::string name;
  // A missing closing quote is tolerated: the name then runs to the end of the line. Text after
  // the name is ignored in both forms.
  if (*p == '"') {
    const char* start = ++p;
    while (*p && *p != '"') ++p;
    name.assign(start, p);
  } else {
    const char* start = p;
    while (*p && !IsBlank(*p)) ++p;
    name.assign(start, p);
  }
  char path[store::kPathBufferSize] = {};
  char title[store::kPathBufferSize] = {};
  char directory[store::kPathBufferSize] = {};
  bool exists = false;
  // The name must fit together with its terminator. An empty or overlong one leaves exists false
  // and is handled like a missing file.
  if (!name.empty() && name.size() < sizeof path) {
    std::memcpy(path, name.c_str(), name.size() + 1);
    if (store::SplitFilePath(title, directory, path)) {
      int attributes = win::GetFileAttributes(path);
      // GetFileAttributes gives -1 for a path it cannot find. A directory has attributes too, so
      // it has to be excluded separately.
      exists = attributes != -1 && (attributes & win::FA_DIRECTORY) == 0;
    }
  }
  if (!exists) {
    ClearDocumentPathAndTitle();
    return 0;
  }
  SetDocumentPath(path);
  std::strncpy(DocumentTitle(), title, kDocumentNameSize - 1);
  DocumentTitle()[kDocumentNameSize - 1] = '\0';
  // The directory is the completed path up to its last separator.
  const char* last = std::strrchr(path, '\\');
  const char* lastSlash = std::strrchr(path, '/');
  // A path may mix both separators, so the one further right wins.
  if (!last || (lastSlash && lastSlash > last)) last = lastSlash;
  if (last && last - path + 1 < kDocumentNameSize) {
    // The count includes the separator: in "C:\work\a.x" it is at index 7, so 8 characters,
    // "C:\work\", are copied. The test above leaves room for the terminator; a longer directory
    // leaves the earlier one in place.
    size_t n = static_cast<size_t>(last - path + 1);
    std::memcpy(DocumentDirectory(), path, n);
    DocumentDirectory()[n] = '\0';
  }
  result->fileGiven = 1;
  RemoveQueuedFirstPageMessage();
  return 1;
}

// Must succeed before InitInstance runs, since the splash and the frame are created from these
// classes. The first failure ends the sequence with 0.
int16_t RegisterWindowClasses() {
  win::HINSTANCE instance = GetProgramInstance();
  bool ok = true;
  const win::UINT redraw = win::CS_HREDRAW | win::CS_VREDRAW;
  RegisterClass(redraw, QUORVELWNDPROC, 0, instance, "Quorvel", win::COLOR_WINDOW + 1,
                win::MAKEINTRESOURCE(256), "Quorvel", &ok);
  // CS_DBLCLKS is needed for the window to receive double-click messages at all.
  RegisterClass(redraw | win::CS_DBLCLKS, SplashWindowProc, 0, instance, "Quorvel",
                win::COLOR_WINDOW + 1, nullptr, "QuorvelIntro", &ok);
  if (ok) ok = RegisterPageWindowClass(instance) != 0;
  // CS_OWNDC gives each window a private device context, whose settings last from one use to the
  // next.
  RegisterClass(win::CS_OWNDC | redraw, PageOverviewWindowProc, 0, instance, "Quorvel",
                win::COLOR_WINDOW + 1, nullptr, "ShowPage", &ok);
  RegisterClass(win::CS_OWNDC | redraw, PageStructureWindowProc, 0, instance, "Quorvel",
                win::COLOR_WINDOW + 1, nullptr, "PageStructure", &ok);
  RegisterClass(redraw, IconBarWindowProc, 0, instance, nullptr, win::COLOR_BTNFACE + 1,
                nullptr, "QuorvelIconBar", &ok);
  if (!ok) return 0;
  if (!RegisterBarButtonClasses(instance)) return 0;
  if (!method::RegisterGridBoxClass(instance)) return 0;
  if (!RegisterApplyToClass(instance)) return 0;
  // On 16-bit Windows this replaces the queue and discards its contents, so it comes before the
  // frame exists and OnFrameCreate posts its message.
  win::SetMessageQueue(kMessageQueueSize);
  return 1;
}

int16_t StartQuorvel(win::HINSTANCE instance, win::HINSTANCE previousInstance,
                     const char* commandLine) {
  win::DWORD version = win::GetVersion();
  int major = version & 0xFF;
  int minor = (version >> 8) & 0xFF;
  // The major version is in the low byte and the minor in the next one. Windows 3.1 reports
  // 0x0A03, which gives 3 and 10 and sets the flag; 0x5F03 gives 3 and 95 and clears it.
  SetWindows31Flag(major == 3 && minor <= 10 ? 1 : 0);
  // A second copy ends at once, silently, without activating the first.
  if (previousInstance != 0) return 0;
  SetProgramInstance(instance);
  if (!RegisterWindowClasses()) return 0;
  return InitInstance(instance, commandLine);
}

void RunLoopMessage(win::MSG* msg) {
  // Each stage that takes the message ends its handling, so the order sets the priority: hook, MDI
  // system keys, accelerators, then normal dispatch.
  if (store::FilterLoopMessageHook filter = store::GetFilterLoopMessageHook()) {
    if (filter(msg)) return;
  }
  win::HWND frame = GetFrameWindow();
  win::HWND client = GetMDIClientWindow();
  // Messages can still arrive before the windows exist or after they are destroyed; those skip
  // both key translations and are just dispatched.
  if (frame && client && win::IsWindow(frame) && win::IsWindow(client)) {
    if (win::TranslateMDISysAccel(client, msg)) return;
    // Keys typed into dialogs, bars and the text scroll bar are not
    // commands: only the active page window's keys, or any while no page
    // window exists, go through the accelerators.
    win::HWND active = GetLiveActivePageWindow();
    if (active == 0 || win::GetFocus() == active) {
      if (win::TranslateAccelerator(frame, GetAcceleratorTable(), msg)) return;
    }
  }
  win::TranslateMessage(msg);
  win::DispatchMessage(msg);
}

int QuorvelMain(win::HINSTANCE instance, win::HINSTANCE previousInstance,
                const char* commandLine, int /*showCommand*/) {
  if (!StartQuorvel(instance, previousInstance, commandLine)) return 0;
  win::MSG msg{};
  while (win::GetMessage(&msg, 0, 0, 0)) RunLoopMessage(&msg);
  // GetMessage returns 0 for WM_QUIT, whose wParam carries the exit code.
  return static_cast<int>(msg.wParam);
}

int16_t OnFrameCreate(win::HWND frame) {
  uint32_t required = GetRequiredMemory();
  if (win::GetFreeSpace(0) < required) {
    store::ShowErrorMessage(kStrInsufficientMemory);
    return 0;
  }
  if (!RegisterServerEntries()) return 0;
  if (!RegisterOleServer()) return 0;
  // Posted rather than called, so the last stage waits until the queue is read instead of running
  // inside the frame's creation.
  win::PostMessage(frame, kMsgFinishStartup, 0, 0);
  ForceMenuStateRebuild();
  return 1;
}

// The flags combine: 7 resets the table, rereads the settings and returns a new page. Without
// kNewPageWindow the result is 0 even on success, so callers cannot use it to detect a failed
// reset.
store::ObjectId NewDiagram(uint16_t flags) {
  if (flags & kNewResetTable) {
    store::ResetObjectStore();
    if (store::GetObjectTableCapacity() == 0) return 0;
    // The root's four children in their order: the picture holder, the
    // diagram object, the copy buffer and the undo buffer.
    store::ObjectId holder = store::CreateChildObject(1, store::kInsertLast);
    store::ObjectId diagram = store::CreateChildObject(1, store::kInsertLast);
    store::ObjectId copyBuffer = store::CreateChildObject(1, store::kInsertLast);
    store::ObjectId undoBuffer = store::CreateChildObject(1, store::kInsertLast);
    if (!holder || !diagram || !copyBuffer || !undoBuffer) return 0;
    // Kind 1 marks the diagram object; OpenPageWindow gives its pages kind 2.
    store::SetObjectField(diagram, store::ObjectField::Kind, 1);
    store::SetObjectField(diagram, store::ObjectField::RecentObject0, 0);
    store::SetObjectField(diagram, store::ObjectField::RecentObject1, 0);
    store::SetObjectField(diagram, store::ObjectField::RecentObject2, 0);
    store::SetObjectField(diagram, store::ObjectField::RecentObject3, 0);
    if (flags & kNewReadSettings) {
      ReadDocumentSettings();
      DeletePrinterIC();
      // Without a printer the current font table is kept and the reset goes on, whereas
      // FinishStartup gives up in that case.
      if (OpenDefaultPrinter()) {
        engine::FontTable& table = engine::CurrentFontTable();
        engine::BuildFontTable(GetPrinterIC(), &table.rows, &table.count, &table.defaultIndex);
      }
      ComputePrinterPageMetrics();
      engine::ResetDefaultTextAttributes();
      ResetPrintRange();
      engine::ResetLineCache();
      engine::FreeDrawingResources();
      engine::FreeFonts();
      FillFontCombo(GetControlRibbonWindow(), 1);
      engine::ForgetNewPageMaster();
    }
  }
  if (flags & kNewPageWindow) return OpenPageWindow(nullptr, nullptr, 0, 0);
  return 0;
}

int16_t FinishStartup(win::HWND frame) {
  win::HINSTANCE instance = GetProgramInstance();
  LoadCommandStateTable();
  LoadPopupLayoutTable();

  // The MDI client, with the Window popup as its window menu.
  win::CLIENTCREATESTRUCT ccs{};
  int16_t position = 0;
  win::HMENU bar = win::GetMenu(frame);
  // If the popup is not found, hWindowMenu stays 0 and the MDI client has no menu in which to list
  // its children.
  if (bar && GetPopupPosition(kWindowPopupId, &position)) ccs.hWindowMenu = win::GetSubMenu(bar, position);
  // Windows numbers the MDI children upward from this value, so these ids must not collide with
  // the frame's command ids.
  ccs.idFirstChild = 1;
  win::RECT rc{};
  win::GetClientRect(frame, &rc);
  win::HWND client = win::CreateWindow(
      "MDICLIENT", nullptr,
      win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN | win::WS_VISIBLE, 0, 0,
      rc.right - rc.left, rc.bottom - rc.top, frame, 0, instance, &ccs);
  SetMDIClientWindow(client);
  // Has to precede any OpenPageWindow call, which without a client creates the page but no window.
  SetPageWindowParents(frame, client);

  if (!store::InitHandleLayer()) return 0;
  if (!store::CreateObjectTable()) return 0;
  // The pool must exist before InitSelectionList, which takes its list from it.
  store::InitScratchListPool();
  engine::InitSelectionList();
  engine::AllocTextScrap();
  ReadDocumentSettings();
  ReadUserSettings();
  LoadRecentFiles();

  // The font table is built from the printer's information context, so the start-up cannot go on
  // without one.
  if (!OpenDefaultPrinter()) return 0;
  engine::FontTable& table = engine::CurrentFontTable();
  if (!engine::BuildFontTable(GetPrinterIC(), &table.rows, &table.count, &table.defaultIndex))
    return 0;
  ComputePrinterPageMetrics();

  engine::ResetDefaultTextAttributes();
  const UserSettings& user = GetUserSettings();
  if (user.Undo) store::ConfigureUndo(user.UndoLevels, user.Redo ? 1 : 0);

  CreateFrameResources();
  SetFrameDrawingObjects(GetBarFont(), GetGridPen(), GetWindowBrush(), GetWorkspaceBrush());
  InitBars();
  // Read again for the layout, which resizes the MDI client now that the bars have been
  // initialised.
  win::GetClientRect(frame, &rc);
  LayoutFrameChildren(static_cast<int16_t>(rc.right - rc.left),
                      static_cast<int16_t>(rc.bottom - rc.top));

  engine::InstallObjectTextServices();
  // Only the reset flag is passed, because settings, printer and fonts were read above. The result
  // is 0 here in any case and is not tested.
  NewDiagram(kNewResetTable);

  KeepFrameMenu(frame);
  win::SetTimer(frame, kFrameTimerId, kFrameTimerPeriod, nullptr);

  if (ReadSettingInt(kSectionDebug, kKeyExamine, 0) != 0) {
    win::HMENU menu = win::GetMenu(frame);
    win::HMENU first = menu ? win::GetSubMenu(menu, 0) : 0;
    if (first) win::AppendMenu(first, win::MF_STRING, kExamineCommand, "Examine");
  }

  SetMethodLayerFlag(1);
  method::DispatchMethodRequest(method::kRequestLoadMenuBar, kMethodMenuBar, 0);
  // The hook receives the whole command line, option word included, after the menu bar is loaded
  // and before it is installed.
  store::CallOnStartupHook(const_cast<char*>(g_commandLine.c_str()));
  method::DispatchMethodRequest(method::kRequestInstall, kMethodMenuBar, 0);

  engine::DefaultVisualAttributesFromSettings(&engine::DefaultVisualAttributes());
  win::ShowWindow(frame, win::SW_HIDE);

  if (g_commandLineResult.fileGiven) {
    char path[kDocumentNameSize];
    std::strcpy(path, DocumentPathText());
    win::HFILE file = win::HFILE_ERROR;
    int16_t loaded = store::LoadDiagramFile(path, &file, 0);
    // Zero means loaded. After a failure a normal start continues with an empty, untitled
    // document, but an embedding start has nothing to serve, so it revokes the OLE server and
    // stops.
    if (loaded == 0) {
      RegisterOleDocument(GetOleServerRecord(), DocumentTitle());
    } else {
      ClearDocumentPathAndTitle();
      if (g_commandLineResult.embedding) {
        win::LHSERVER server = TakeOleServerHandle();
        if (server) win::OleRevokeServer(server);
        return 0;
      }
    }
  }

  // Follows the load so that the caption shows the file's title, or none after a failed load.
  SetFrameTitle(DocumentTitle());

  if (g_showAtEnd) {
    win::ShowWindow(frame, win::SW_SHOWMAXIMIZED);
    // Undoes the WS_DISABLED given at creation, and comes before SetFocus because a window under a
    // disabled parent should not take the keyboard.
    win::EnableWindow(frame, win::TRUE);
    if (win::HWND active = GetLiveActivePageWindow()) win::SetFocus(active);
  }
  return 1;
}

}  // namespace shell
