/*
 * Handles the messages of the program's main window and keeps the handles and flags that the shell
 * reads and sets through small accessors, all in one FrameState behind S(). A message first passes
 * the store's filter hook, which may change or consume it; the window procedure then acts on it or
 * hands it to the MDI default procedure. Start-up goes by messages: WM_CREATE builds the frame,
 * kMsgFinishStartup completes it and kMsgFirstPageWindow makes a first page if there is none. A
 * failure in the first two posts WM_DESTROY, whose handler frees the resources and ends the
 * message loop.
 */
#include "shell/frame_window.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/drawing_resources.h"
#include "engine/tools.h"
#include "engine/font_table.h"
#include "engine/text_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/shellapi.h"
#include "shell/command_router.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "engine/rendering.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/zoom.h"
#include "shell/settings.h"
#include "shell/shell_commands.h"
#include "shell/setting_ids.h"
#include "shell/startup.h"
#include "shell/startup_seams.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "shell/system_colors.h"
#include "store/document_files.h"
#include "store/file_layer.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr uint16_t kStrProductName = 300;
const char kUntitled[] = "(Untitled)";
constexpr uint16_t kStrDefaultBarFont = 4504;
constexpr int16_t kIncorrectFileType = 97;
constexpr uint16_t kCommandExit = 108;

struct FrameState {
  win::HINSTANCE instance = 0;
  win::HWND frame = 0;
  win::HWND client = 0;
  win::HACCEL accel = 0;
  int16_t methodLayer = 0;
  int16_t shutdownAnswer = 0;
  win::HWND startupNotice = 0;
  win::COLORREF gridColor = 0;
  win::HPEN gridPen = 0;
  win::HBRUSH windowBrush = 0;
  win::HBRUSH workspaceBrush = 0;
  win::HFONT barFont = 0;
  win::HCURSOR systemCursors[kSystemCursorCount] = {};
  win::HCURSOR namedCursors[kNamedCursorCount] = {};
  win::HCURSOR defaultDrawingCursor = 0;
  win::UINT formats[kClipboardFormatCount] = {};
};

// The state is built on the first call, so it is ready whichever file asks for it first.
FrameState& S() {
  static FrameState s;
  return s;
}

// The order must match the NamedCursor enumeration, because LoadProgramCursors stores each cursor
// under its index here.
const char* const kNamedCursorNames[kNamedCursorCount] = {
    "xhair_cur",      "connector_cur", "box_cur",         "rounded_box_cur", "elipse_cur",
    "polygon_cur",    "line_cur",      "reg_polygon_cur", "wedge_cur",       "picture_cur",
    "label_cur",      "fingers_cur",   "dotpick_cur",     "drag_cur",        "formgrp_cur",
    "group_cur",      "palette_cur",   "text_cur",        "polyedit_cur",    "textboxedit_cur",
    "zoomregion_cur",
};

// Indexed by ClipboardFormatKind, so the two orders must stay the same.
const char* const kFormatNames[kClipboardFormatCount] = {"Dravelin Objects", "Native",
                                                         "OwnerLink", "ObjectLink"};

// The frame's own handling of a message the hook let through.
win::LRESULT DefaultFrame(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                          win::LPARAM lParam) {
  return win::DefFrameProc(hwnd, S().client, message, wParam, lParam);
}

// One tick does several separate jobs: it restores the marks and the caret of the active page,
// refreshes the menu state and status line, runs the store's timer hook and sends the start-up
// notice once.
void OnFrameTimer(win::HWND hwnd) {
  FrameState& s = S();
  win::HWND active = GetLiveActivePageWindow();
  // The page is touched only while the MDI client is the frame's topmost child, that is, while no
  // sibling window lies above it.
  if (active && s.client && win::GetTopWindow(hwnd) == s.client) {
    int16_t tool = GetActiveTool();
    // The marks are erased at every command, menu click, paint and focus
    // loss; they come back here while the page is worked on with a tool
    // that shows them, and stay off otherwise.
    if (!win::IsIconic(active) && GetPageFocusFlag() && !engine::IsTextEditing() &&
        (tool == 0 || tool == 161 || tool == 243)) {
      // Enabling is done only on a change, but showing is repeated at each tick, since other
      // handlers take the marks off without disabling them.
      if (!engine::AreSelectionMarksEnabled()) engine::EnableSelectionMarks(1);
      engine::ShowSelectionMarks(1);
    } else if (engine::AreSelectionMarksEnabled()) {
      engine::EnableSelectionMarks(0);
    }
    // The flag is cleared even when no text is being edited, so one hiding leads to at most one
    // restoration.
    if (GetSelectionHiddenFlag()) {
      if (engine::IsTextEditing()) {
        ShowEditedTextScrollBar();
        engine::ShowTextCaret();
      }
      SetSelectionHiddenFlag(0);
    }
  }
  if (CheckMenuState()) {
    UpdateStatusLine(kStatusRefresh, nullptr);
    RecomputeMenuState();
  }
  if (store::GetHookTable().OnTimer) {
    // A long task may pump messages; a tick arriving inside it must not
    // run the task a second time.
    win::KillTimer(hwnd, kFrameTimerId);
    store::CallOnTimerHook();
    // The full period starts again after the hook returns, so a slow task delays the next tick
    // instead of having ticks wait behind it.
    win::SetTimer(hwnd, kFrameTimerId, kFrameTimerPeriod, nullptr);
  }
  if (s.startupNotice) {
    // The target is forgotten after the post, so the splash window gets the message once.
    win::PostMessage(s.startupNotice, kMsgStartupDone, 0, 0);
    s.startupNotice = 0;
  }
}

// The clean-up when the frame is destroyed; each step tolerates a start-up
// that ended before its piece was made.
void OnFrameDestroy(win::HWND hwnd) {
  SaveAndRemoveRecentFiles();
  engine::FreeFonts();
  engine::FreeFontTable();
  store::FreeScratchListPool();
  store::DestroyObjectTable();
  engine::FreeDrawingResources();
  win::KillTimer(hwnd, kFrameTimerId);
  DeleteFrameResources();
  FreeCommandStateTable();
  FreePopupLayoutTable();
  // The pen and brushes were deleted just above; passing zeros keeps their dead handles from being
  // used for drawing.
  SetFrameDrawingObjects(0, 0, 0, 0);
  SetPageWindowParents(0, 0);
  // This only leaves a quit request in the queue, so the remaining steps still run before the
  // message loop ends.
  win::PostQuitMessage(0);
  char help[260] = {};
  GetHelpFilePath(help, sizeof help);
  win::WinHelp(hwnd, help, win::HELP_QUIT, 0);
  // Messages that come after WM_DESTROY, such as WM_NCDESTROY, now reach the default procedure
  // without a client window.
  S().client = 0;
}

void OnFirstPageWindow() {
  // A diagram that already has pages, for example one opened during start-up, is left alone.
  if (DiagramHasPages()) return;
  win::UpdateWindow(S().frame);
  NewDiagram(kNewPageWindow);
  // The automatic first page is not the user's work, so the diagram starts out as unchanged.
  SetDiagramChanged(0);
}

}  // namespace

// ---- State ----

win::HINSTANCE GetProgramInstance() { return S().instance; }
void SetProgramInstance(win::HINSTANCE instance) { S().instance = instance; }
win::HWND GetFrameWindow() { return S().frame; }
void SetFrameWindow(win::HWND frame) { S().frame = frame; }
win::HWND GetMDIClientWindow() { return S().client; }
void SetMDIClientWindow(win::HWND client) { S().client = client; }
win::HWND GetLiveActivePageWindow() {
  win::HWND w = GetActivePageWindow();
  return (w && win::IsWindow(w)) ? w : 0;
}
win::HACCEL GetAcceleratorTable() { return S().accel; }
void SetAcceleratorTable(win::HACCEL accel) { S().accel = accel; }
int16_t GetMethodLayerFlag() { return S().methodLayer; }
void SetMethodLayerFlag(int16_t flag) { S().methodLayer = flag; }
int16_t GetShutdownAnswer() { return S().shutdownAnswer; }
void SetShutdownAnswer(int16_t answer) { S().shutdownAnswer = answer; }
win::HWND GetStartupNoticeTarget() { return S().startupNotice; }
void SetStartupNoticeTarget(win::HWND window) { S().startupNotice = window; }

// ---- Cursors and formats ----

const char* NamedCursorName(int16_t index) {
  // The count itself is out of range: valid indexes end one below it.
  return (index >= 0 && index < kNamedCursorCount) ? kNamedCursorNames[index] : nullptr;
}
win::HCURSOR GetSystemCursor(int16_t which) {
  return (which >= 0 && which < kSystemCursorCount) ? S().systemCursors[which] : 0;
}
win::HCURSOR GetNamedCursor(int16_t which) {
  return (which >= 0 && which < kNamedCursorCount) ? S().namedCursors[which] : 0;
}
win::HCURSOR GetDefaultDrawingCursor() { return S().defaultDrawingCursor; }
void SetDefaultDrawingCursor(win::HCURSOR cursor) { S().defaultDrawingCursor = cursor; }

void LoadProgramCursors(win::HINSTANCE instance) {
  // The stock cursors come from the system (instance 0), the named ones from the given instance.
  // Until this has run, the getters give 0.
  FrameState& s = S();
  s.systemCursors[kCursorArrow] = win::LoadCursor(0, win::IDC_ARROW);
  s.systemCursors[kCursorIBeam] = win::LoadCursor(0, win::IDC_IBEAM);
  s.systemCursors[kCursorWait] = win::LoadCursor(0, win::IDC_WAIT);
  for (int i = 0; i < kNamedCursorCount; ++i)
    s.namedCursors[i] = win::LoadCursor(instance, kNamedCursorNames[i]);
  s.defaultDrawingCursor = s.namedCursors[kCursorCrosshair];
}

win::UINT GetClipboardFormatId(int16_t kind) {
  return (kind >= 0 && kind < kClipboardFormatCount) ? S().formats[kind] : 0;
}
void RegisterClipboardFormats() {
  // Windows gives the same id to every program that registers the same name, which is what lets
  // formats such as "Native" be exchanged. Until this has run, GetClipboardFormatId gives 0.
  for (int i = 0; i < kClipboardFormatCount; ++i)
    S().formats[i] = win::RegisterClipboardFormat(kFormatNames[i]);
}

// ---- Drawing resources ----

void CreateFrameResources() {
  FrameState& s = S();
  // Freeing the earlier set first lets this be called again, say after a colour change, without
  // leaking GDI objects.
  DeleteFrameResources();
  s.gridColor = ReadSettingLong(kSectionGrid, kKeyGridDotColor,
                                win::GetSysColor(win::COLOR_WINDOWTEXT));
  s.windowBrush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOW));
  s.workspaceBrush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_APPWORKSPACE));
  // Width 0 gives a line one pixel wide under any mapping mode.
  s.gridPen = win::CreatePen(win::PS_SOLID, 0, s.gridColor);
  char face[kSettingStringSize] = {};
  ReadSettingString(face, kSectionIconBarPreferences, kKeyBarFont, kStrDefaultBarFont);
  // An underscore in the setting stands for a space: "Courier_New" becomes "Courier New".
  for (char* p = face; *p; ++p)
    if (*p == '_') *p = ' ';
  int16_t size = ReadSettingInt(kSectionIconBarPreferences, kKeyBarFontSize, 12);
  // A negative height asks for the character height rather than the cell height, so the default
  // size 12 is passed as -12.
  s.barFont = win::CreateFont(-size, 0, 0, 0, 0, 0, 0, 0, win::DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

void DeleteFrameResources() {
  FrameState& s = S();
  if (s.gridPen) win::DeleteObject(s.gridPen);
  if (s.windowBrush) win::DeleteObject(s.windowBrush);
  if (s.workspaceBrush) win::DeleteObject(s.workspaceBrush);
  if (s.barFont) win::DeleteObject(s.barFont);
  // Zeroed handles make a second call harmless; CreateFrameResources relies on this when nothing
  // has been made yet. The grid colour keeps its value.
  s.gridPen = 0;
  s.windowBrush = 0;
  s.workspaceBrush = 0;
  s.barFont = 0;
}

win::COLORREF GetFrameGridColor() { return S().gridColor; }
win::HPEN GetGridPen() { return S().gridPen; }
win::HBRUSH GetWindowBrush() { return S().windowBrush; }
win::HBRUSH GetWorkspaceBrush() { return S().workspaceBrush; }
win::HFONT GetBarFont() { return S().barFont; }

// ---- Title ----

void FormatFrameTitle(char* buffer, const char* title) {
  std::string text = LoadResString(kStrProductName);
  // A null title gives the product name alone, while an empty one gives the "(Untitled)" form.
  if (title) {
    text += " - ";
    text += *title ? std::string(title) : std::string(kUntitled);
  }
  // 255 characters and the terminating zero just fill the caller's 256 bytes.
  if (text.size() > 255) text.resize(255);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void SetFrameTitle(const char* title) {
  char buffer[256];
  // Null is turned into an empty title here, so the window caption always has a title part, if
  // only "(Untitled)".
  FormatFrameTitle(buffer, title ? title : "");
  if (S().frame && win::IsWindow(S().frame)) win::SetWindowText(S().frame, buffer);
}

// ---- Dropped files ----

int16_t OpenDroppedFile(const char* dropped) {
  char path[store::kPathBufferSize] = {};
  char title[store::kPathBufferSize] = {};
  char directory[store::kPathBufferSize] = {};
  // Checking the length first lets the path and its terminating zero fit the buffer in the copy
  // below.
  if (!dropped || std::strlen(dropped) >= sizeof path) return 0;
  std::strcpy(path, dropped);
  if (!store::SplitFilePath(title, directory, path)) return 0;
  int attributes = win::GetFileAttributes(path);
  if (attributes == -1 || (attributes & win::FA_DIRECTORY)) return 0;
  char header[10] = {};
  win::HFILE file = win::_lopen(path, win::OF_READ);
  if (file == win::HFILE_ERROR) return 0;
  // The kind is told from the content, not the extension: "RL" in bytes 0 and 1, then "PG" for
  // pages or "DG" for a diagram in bytes 4 and 5. A file shorter than ten bytes counts as the
  // wrong type.
  win::UINT got = win::_lread(file, header, sizeof header);
  win::_lclose(file);
  bool native = got == sizeof header && header[0] == 'R' && header[1] == 'L';
  bool pageFile = native && header[4] == 'P' && header[5] == 'G';
  bool diagramFile = native && header[4] == 'D' && header[5] == 'G';
  if (!pageFile && !diagramFile) {
    store::ShowFileReadError(kIncorrectFileType);
    return 0;
  }
  if (pageFile) {
    // Pages are added to the open diagram, so its name, directory and title stay as they are.
    store::InsertPagesFromFile(path, 1);
    return 1;
  }
  // When the open diagram is not closed it stays with its names untouched, and the drop still
  // counts as handled.
  if (!store::CloseDiagram(103)) return 1;
  SetDocumentPath(path);
  std::strcpy(DocumentTitle(), title);
  // The last separator of either kind ends the directory, and it is kept: "C:\dir\x" has it at
  // index 6, so seven characters, "C:\dir\", are copied.
  char* slash = std::strrchr(path, '\\');
  char* forward = std::strrchr(path, '/');
  if (!slash || (forward && forward > slash)) slash = forward;
  if (slash) {
    size_t n = static_cast<size_t>(slash - path + 1);
    std::memcpy(DocumentDirectory(), path, n);
    DocumentDirectory()[n] = '\0';
  }
  win::HFILE loadFile = win::HFILE_ERROR;
  if (store::LoadDiagramFile(path, &loadFile, 0) != 0) {
    // The former diagram is already closed here, so the names set above are withdrawn and the
    // directory falls back to the current one.
    ClearDocumentPathAndTitle();
    char current[kDocumentNameSize] = {};
    int n = win::GetCurrentDirectory(current, kDocumentNameSize - 1);
    // The limit leaves room for the added backslash and the terminating zero; a larger answer
    // means that the directory did not fit.
    if (n > 0 && n < kDocumentNameSize - 1) {
      std::strcat(current, "\\");
      std::strcpy(DocumentDirectory(), current);
    }
  } else {
    SetFrameTitle(DocumentTitle());
    AddRecentFile(path);
  }
  return 1;
}

// ---- The window procedure ----

win::LRESULT QUORVELWNDPROC(win::HWND hwnd, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  if (store::GetHookTable().FilterWindowMessage) {
    store::HookMessage record{0, hwnd, message, wParam, lParam, 1};
    // A hook result of 0 ends the handling here: with a zero default_flag the record's lParam is
    // the answer, otherwise the default procedure gets the record's message. Any other result goes
    // on below with the values in the record, which the hook may have changed.
    if (store::CallFilterWindowMessageHook(&record) == 0) {
      if (record.default_flag == 0) return record.lParam;
      return DefaultFrame(hwnd, record.message, record.wParam, record.lParam);
    }
    hwnd = record.window;
    message = record.message;
    wParam = record.wParam;
    lParam = record.lParam;
  }
  FrameState& s = S();
  switch (message) {
    case win::WM_CREATE:
      // Recorded before OnFrameCreate runs, so that code called from there already finds the frame
      // through GetFrameWindow.
      s.frame = hwnd;
      if (!OnFrameCreate(hwnd)) win::PostMessage(hwnd, win::WM_DESTROY, 0, 0);
      return 0;
    case win::WM_DESTROY:
      OnFrameDestroy(hwnd);
      return 0;
    case win::WM_SIZE:
      // The default procedure is left out after the layout because it would stretch the MDI client
      // over the whole client area, bars included. Minimising needs no layout.
      if (wParam == win::SIZE_RESTORED || wParam == win::SIZE_MAXIMIZED) {
        LayoutFrameChildren(static_cast<int16_t>(lParam & 0xFFFF),
                            static_cast<int16_t>((lParam >> 16) & 0xFFFF));
        PlaceMessageStrip();
        return 0;
      }
      return DefaultFrame(hwnd, message, wParam, lParam);
    case win::WM_QUERYENDSESSION:
      // Set before the Exit command runs, since a cancel in that command clears it; a 0 returned
      // here stops the shut-down.
      s.shutdownAnswer = 1;
      DispatchCommand(kCommandExit, 0, 0);
      return s.shutdownAnswer;
    case win::WM_SETCURSOR:
      UpdateHoverCursor(static_cast<win::HWND>(wParam), static_cast<int16_t>(lParam & 0xFFFF),
                        static_cast<win::UINT>((lParam >> 16) & 0xFFFF));
      return DefaultFrame(hwnd, message, wParam, lParam);
    case win::WM_MOUSEACTIVATE:
      // A click on the frame gives the keyboard back to the page being worked on.
      if (win::HWND active = GetLiveActivePageWindow())
        win::SetFocus(active);
      else
        win::SetFocus(hwnd);
      return DefaultFrame(hwnd, message, wParam, lParam);
    case win::WM_NCLBUTTONDOWN:
      // A press on a border or the caption may start moving or sizing, so the marks go first; the
      // frame timer brings them back.
      if (wParam != win::HTCLIENT && wParam != win::HTSYSMENU && wParam != win::HTMENU)
        engine::ShowSelectionMarks(0);
      return DefaultFrame(hwnd, message, wParam, lParam);
    case win::WM_COMMAND: {
      engine::ShowSelectionMarks(0);
      uint16_t id = static_cast<uint16_t>(wParam);
      if (id < 501 || id > 512) engine::PrepareForCommand();
      // wParam carries the id alone, and the two words of lParam go along separately. The command
      // may destroy the frame, hence the window test after it.
      DispatchCommand(id, static_cast<uint16_t>(lParam & 0xFFFF),
                      static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
      // The default procedure activates a page window chosen in the Window
      // menu.
      if (win::IsWindow(hwnd)) DefaultFrame(hwnd, message, wParam, lParam);
      return 0;
    }
    case win::WM_SYSCOMMAND:
      // The system uses the low four bits itself, so they are masked off before comparing. Closing
      // takes the same path as the Exit command.
      if ((wParam & 0xFFF0) == win::SC_CLOSE) {
        DispatchCommand(kCommandExit, 0, 0);
        return 0;
      }
      return DefaultFrame(hwnd, message, wParam, lParam);
    case win::WM_TIMER:
      if (wParam == kFrameTimerId) OnFrameTimer(hwnd);
      return 0;
    case win::WM_VSCROLL:
      if (engine::IsTextEditing())
        ScrollTextByBar(message, static_cast<int16_t>(wParam),
                        static_cast<int16_t>(lParam & 0xFFFF));
      return 0;
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps;
      // Nothing is drawn, but the pair must be called to validate the area; otherwise WM_PAINT
      // would keep coming.
      win::BeginPaint(hwnd, &ps);
      win::EndPaint(hwnd, &ps);
      return 0;
    }
    case win::WM_INITMENUPOPUP: {
      if (((lParam >> 16) & 0xFFFF) != 0) return 0;  // the system menu
      int16_t index = static_cast<int16_t>(lParam & 0xFFFF);
      win::HWND active = GetLiveActivePageWindow();
      // A maximised page puts its system menu at place 0, so real place 3 is the bar's own popup
      // 2. InitMenuPopup expects the latter number.
      if (active && win::IsZoomed(active)) --index;
      InitMenuPopup(static_cast<win::HMENU>(wParam), index);
      return 0;
    }
    case win::WM_DROPFILES: {
      win::HDROP drop = static_cast<win::HDROP>(wParam);
      // Index 0xFFFF asks for the number of files; a drop of several files opens none of them.
      if (win::DragQueryFile(drop, 0xFFFF, nullptr, 0) == 1) {
        char name[256] = {};
        win::DragQueryFile(drop, 0, name, sizeof name);
        OpenDroppedFile(name);
      }
      // Frees the drop's memory, whether or not a file was opened.
      win::DragFinish(drop);
      return 0;
    }
    case kMsgFinishStartup:
      if (!FinishStartup(hwnd)) {
        win::MSG msg;
        // Waiting first-page messages are thrown away, so that no page is made in a frame that is
        // about to go.
        while (win::PeekMessage(&msg, 0, kMsgFirstPageWindow, kMsgFirstPageWindow,
                                win::PM_REMOVE)) {
        }
        win::PostMessage(hwnd, win::WM_DESTROY, 0, 0);
      }
      return 0;
    case kMsgFirstPageWindow:
      OnFirstPageWindow();
      return 0;
    default:
      return DefaultFrame(hwnd, message, wParam, lParam);
  }
}

}  // namespace shell
