// The User Settings dialog and its six pages: opening and closing, the
// page buttons, the changes record, and each page's controls (shown from
// its record, stored back on OK or when another page is chosen, reset).
#include "shell/user_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/printer_setup.h"
#include "shell/settings_values.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"

namespace shell {

namespace {

// CloseDialog starts the timer under this id, MainProc checks for it on WM_TIMER, and
// FinishClosing stops it.
constexpr win::UINT kCloseTimerId = 999;
// Milliseconds, as SetTimer takes them.
constexpr win::UINT kCloseTimerDelay = 10;
constexpr uint16_t kCommandUserOptions = 181;
constexpr int32_t kSmallestSheet = 288;  // one inch: margins must leave more

// The state of the one dialog, shared by both dialog procedures and the message filter. The
// handles are 0 and changes is null outside their lifetimes, and the code below tests for that
// rather than keeping separate flags.
struct DialogState {
  win::HWND main = 0;
  win::HWND page = 0;
  // Index into kPages and RecordSlot; -1 until the first page is chosen, which makes PageProc
  // ignore messages.
  int pageIndex = -1;
  // Owned here and released by FreeChanges. Null while the main window still exists means that the
  // dialog is closing.
  UserSettingsChanges* changes = nullptr;
};
DialogState g_dialog;

// ---- Control helpers ----

void SetCheck(win::HWND dlg, int id, int16_t on) { win::CheckDlgButton(dlg, id, on ? 1 : 0); }
// Folds each nonzero button state into 1, so records hold just 0 or 1 for a check box.
int16_t GetCheck(win::HWND dlg, int id) { return win::IsDlgButtonChecked(dlg, id) ? 1 : 0; }

// A whole decimal number, blanks around it allowed.
bool ParseInteger(const char* text, int32_t* value) {
  while (*text == ' ') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && end[-1] == ' ') --end;
  // An empty or blank text is not a number, so ReadNumber leaves its field alone.
  if (text == end) return false;
  // from_chars stops at the first character that does not fit, hence the test that it reached the
  // end: "12a" is refused. A number too large for int32_t fails through the error code.
  auto r = std::from_chars(text, end, *value);
  return r.ec == std::errc() && r.ptr == end;
}

void FillCombo(win::HWND dlg, int id, std::initializer_list<int> items) {
  for (int n : items) {
    const std::string text = std::to_string(n);
    win::SendDlgItemMessage(dlg, id, win::CB_ADDSTRING, 0, win::PtrToLParam(text.c_str()));
  }
}
// Shows the number in the combo's edit, selecting it when it is an item.
void ShowComboNumber(win::HWND dlg, int id, int16_t value) {
  // The text is set first, so a value that is not among the items, such as 5 for the page windows,
  // still appears. The search must be exact, since a prefix search for "1" could stop at "12"; the
  // start index -1 searches the whole list.
  const std::string text = std::to_string(value);
  win::SetDlgItemText(dlg, id, text.c_str());
  const win::LRESULT at = win::SendDlgItemMessage(dlg, id, win::CB_FINDSTRINGEXACT, static_cast<win::WPARAM>(-1),
                                                  win::PtrToLParam(text.c_str()));
  if (at >= 0) win::SendDlgItemMessage(dlg, id, win::CB_SETCURSEL, static_cast<win::WPARAM>(at), 0);
}
// The number in a control's text when it is one within the range; the
// field keeps its value otherwise.
void ReadNumber(win::HWND dlg, int id, int32_t low, int32_t high, int16_t* field) {
  // Zeroed, so that a control which yields no text reads as empty and the field keeps its value.
  char text[32] = {};
  win::GetDlgItemText(dlg, id, text, sizeof text);
  int32_t value = 0;
  // The range test comes before the narrowing cast. The callers' ranges all lie within 0 to 300,
  // so nothing is lost in int16_t.
  if (ParseInteger(text, &value) && value >= low && value <= high) *field = static_cast<int16_t>(value);
}

void ShowMargin(win::HWND dlg, int id, int16_t value) {
  char text[32];
  FormatMarginInches(value, text, sizeof text);
  win::SetDlgItemText(dlg, id, text);
}
// Returns page units, or -1 when the text is not a usable margin; an empty control gives -1 too.
int32_t ReadMargin(win::HWND dlg, int id) {
  char text[32] = {};
  win::GetDlgItemText(dlg, id, text, sizeof text);
  return ParseMarginInches(text);
}

// ---- The pages ----

// Each page: its record's size, how the values in force fill a record, how
// the record is shown in the controls and how the controls are stored back,
// and the values Reset puts in.
struct PageType {
  // The page's bit in UserSettingsChanges::visited.
  uint16_t flag;
  // Bytes to allocate for the record. The functions and reset values of one row see it through
  // untyped pointers, so they must all agree on the same record type.
  uint32_t recordSize;
  void (*fill)(void* record);
  // Runs once for each page window, before show, because show selects items and sets a position
  // that need the list and range in place.
  void (*init)(win::HWND page);  // the combos' items, the scroll bar's range
  void (*show)(win::HWND page, const void* record);
  // Overwrites the check box fields, but leaves a number field as it was when its control holds no
  // acceptable number.
  void (*store)(win::HWND page, void* record);
  // A record of the page's own type. Reset passes it to show, so it reaches the controls first and
  // the page's record only with the next store.
  const void* reset;
};

// The initializer is positional, so its order must follow the fields of ViewPageRecord; two
// int16_t fields swapped here would still compile.
void FillViewRecord(void* p) {
  const UserSettings& u = GetUserSettings();
  *static_cast<ViewPageRecord*>(p) = {u.ShowPageBreaks, u.ShowIconBar,           u.ShowControlRibbon,
                                      u.MaxPageWindows, u.PageStructureOutline, u.ShowList,
                                      u.MaxItems};
}
void InitViewPage(win::HWND dlg) {
  // The items are a choice of common values, not the limit: StoreViewPage accepts any whole number
  // from 1 to 42.
  FillCombo(dlg, kViewMaxPageWindows, {2, 3, 4, 6, 9, 12, 15});
  FillCombo(dlg, kViewMaxItems, {1, 2, 3, 4, 5, 6, 7, 8, 9});
}
void ShowViewPage(win::HWND dlg, const void* p) {
  const auto& r = *static_cast<const ViewPageRecord*>(p);
  SetCheck(dlg, kViewPageBreaks, r.ShowPageBreaks);
  SetCheck(dlg, kViewIconBar, r.ShowIconBar);
  SetCheck(dlg, kViewControlRibbon, r.ShowControlRibbon);
  SetCheck(dlg, kViewRecentFiles, r.ShowList);
  // Checking one button of the pair clears the other, which is why StoreViewPage needs to read
  // only kViewOutline.
  win::CheckRadioButton(dlg, kViewOutline, kViewTree, r.PageStructureOutline ? kViewOutline : kViewTree);
  ShowComboNumber(dlg, kViewMaxPageWindows, r.MaxPageWindows);
  ShowComboNumber(dlg, kViewMaxItems, r.MaxItems);
}
void StoreViewPage(win::HWND dlg, void* p) {
  auto& r = *static_cast<ViewPageRecord*>(p);
  r.ShowPageBreaks = GetCheck(dlg, kViewPageBreaks);
  r.ShowIconBar = GetCheck(dlg, kViewIconBar);
  r.ShowControlRibbon = GetCheck(dlg, kViewControlRibbon);
  r.ShowList = GetCheck(dlg, kViewRecentFiles);
  r.PageStructureOutline = GetCheck(dlg, kViewOutline);
  ReadNumber(dlg, kViewMaxPageWindows, 1, 42, &r.MaxPageWindows);
  ReadNumber(dlg, kViewMaxItems, 1, 9, &r.MaxItems);
}
// In field order: page breaks, icon bar and ribbon on, 9 page windows, the tree rather than the
// outline, the recent list on with 5 items.
const ViewPageRecord kViewReset = {1, 1, 1, 9, 0, 1, 5};

void FillScrollRecord(void* p) {
  const UserSettings& u = GetUserSettings();
  *static_cast<ScrollPageRecord*>(p) = {u.ScrollBars, u.ScrollBarsText, u.AutomaticScrolling,
                                        u.ScrollRate};
}
void InitScrollPage(win::HWND dlg) {
  // The same 1 to 100 to which PageProc clamps each scroll; change both together.
  win::SetScrollRange(win::GetDlgItem(dlg, kScrollRate), win::SB_CTL, 1, 100, win::FALSE);
}
void ShowScrollPage(win::HWND dlg, const void* p) {
  const auto& r = *static_cast<const ScrollPageRecord*>(p);
  SetCheck(dlg, kScrollWindowBars, r.ScrollBars);
  SetCheck(dlg, kScrollTextBars, r.ScrollBarsText);
  SetCheck(dlg, kScrollAutomatic, r.AutomaticScrolling);
  win::SetScrollPos(win::GetDlgItem(dlg, kScrollRate), win::SB_CTL, r.ScrollRate, win::TRUE);
}
void StoreScrollPage(win::HWND dlg, void* p) {
  auto& r = *static_cast<ScrollPageRecord*>(p);
  r.ScrollBars = GetCheck(dlg, kScrollWindowBars);
  r.ScrollBarsText = GetCheck(dlg, kScrollTextBars);
  r.AutomaticScrolling = GetCheck(dlg, kScrollAutomatic);
  // While the page is open the scroll bar itself holds the rate, moved by PageProc on WM_HSCROLL,
  // so it is read from there.
  r.ScrollRate = static_cast<int16_t>(win::GetScrollPos(win::GetDlgItem(dlg, kScrollRate), win::SB_CTL));
}
const ScrollPageRecord kScrollReset = {1, 1, 0, 10};

// GridSize belongs to the document settings, while the other four fields come from the user
// settings.
void FillGridRecord(void* p) {
  const UserSettings& u = GetUserSettings();
  *static_cast<GridPageRecord*>(p) = {u.ShowGrid, u.ObjectGrid, u.ConnectorGrid,
                                      GetDocumentSettings().GridSize, u.GridMinPelThreshold};
}
void ShowGridPage(win::HWND dlg, const void* p) {
  const auto& r = *static_cast<const GridPageRecord*>(p);
  SetCheck(dlg, kGridShow, r.ShowGrid);
  SetCheck(dlg, kGridSnap, r.ObjectGrid);
  SetCheck(dlg, kGridConnectorSnap, r.ConnectorGrid);
  // The last argument asks for signed output, so a negative int16_t keeps its minus sign despite
  // the cast to UINT.
  win::SetDlgItemInt(dlg, kGridSize, static_cast<win::UINT>(r.GridSize), win::TRUE);
  win::SetDlgItemInt(dlg, kGridThreshold, static_cast<win::UINT>(r.GridMinPelThreshold), win::TRUE);
}
void StoreGridPage(win::HWND dlg, void* p) {
  auto& r = *static_cast<GridPageRecord*>(p);
  r.ShowGrid = GetCheck(dlg, kGridShow);
  r.ObjectGrid = GetCheck(dlg, kGridSnap);
  r.ConnectorGrid = GetCheck(dlg, kGridConnectorSnap);
  ReadNumber(dlg, kGridSize, 1, 288, &r.GridSize);
  ReadNumber(dlg, kGridThreshold, 1, 300, &r.GridMinPelThreshold);
}
const GridPageRecord kGridReset = {1, 1, 0, 10, 5};

void FillUndoRecord(void* p) {
  const UserSettings& u = GetUserSettings();
  *static_cast<UndoPageRecord*>(p) = {u.Undo, u.Redo, u.UndoLevels};
}
void InitUndoPage(win::HWND dlg) { FillCombo(dlg, kUndoLevels, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }
void ShowUndoPage(win::HWND dlg, const void* p) {
  const auto& r = *static_cast<const UndoPageRecord*>(p);
  SetCheck(dlg, kUndoOn, r.Undo);
  SetCheck(dlg, kUndoRedo, r.Redo);
  // Items are selected by position: InitUndoPage adds 1 to 10 in order, so level 3 is item 2. A
  // level outside that range, such as 0 or 12, selects item 4, which is level 5, and StoreUndoPage
  // then stores 5 even if the user changed nothing.
  const int item = r.UndoLevels >= 1 && r.UndoLevels <= 10 ? r.UndoLevels - 1 : 4;
  win::SendDlgItemMessage(dlg, kUndoLevels, win::CB_SETCURSEL, static_cast<win::WPARAM>(item), 0);
}
void StoreUndoPage(win::HWND dlg, void* p) {
  auto& r = *static_cast<UndoPageRecord*>(p);
  r.Undo = GetCheck(dlg, kUndoOn);
  r.Redo = GetCheck(dlg, kUndoRedo);
  ReadNumber(dlg, kUndoLevels, 1, 10, &r.UndoLevels);
}
const UndoPageRecord kUndoReset = {1, 1, 3};

// NoBackupFile is a user setting, while the rest of the page, margins included, is taken from the
// document settings.
void FillFileRecord(void* p) {
  const DocumentSettings& d = GetDocumentSettings();
  *static_cast<FilePageRecord*>(p) = {d.ShowMasterPage, GetUserSettings().NoBackupFile,
                                      d.CreatePortNodes, d.NodesOverlay,  d.MarginLeft,
                                      d.MarginRight,     d.MarginTop,     d.MarginBottom};
}
void ShowFilePage(win::HWND dlg, const void* p) {
  const auto& r = *static_cast<const FilePageRecord*>(p);
  SetCheck(dlg, kFileMasterPage, r.ShowMasterPage);
  SetCheck(dlg, kFileNoBackup, r.NoBackupFile);
  SetCheck(dlg, kFilePortNodes, r.CreatePortNodes);
  SetCheck(dlg, kFileNodesOverlay, r.NodesOverlay);
  ShowMargin(dlg, kFileMarginLeft, r.MarginLeft);
  ShowMargin(dlg, kFileMarginRight, r.MarginRight);
  ShowMargin(dlg, kFileMarginTop, r.MarginTop);
  ShowMargin(dlg, kFileMarginBottom, r.MarginBottom);
}
// Two opposite margins as typed, unless one is not a number or together
// they leave a sheet of an inch or less of the paper: such margins would
// leave nothing to draw or print on, and the pair keeps its values.
void ReadMarginPair(win::HWND dlg, int firstId, int secondId, int32_t paper, int16_t* first,
                    int16_t* second) {
  // Both are read before either field is written, because the pair is judged by its sum.
  int32_t a = ReadMargin(dlg, firstId), b = ReadMargin(dlg, secondId);
  // An unreadable margin falls back to its recorded value on its own, so the other one can still
  // change.
  if (a < 0) a = *first;
  if (b < 0) b = *second;
  // With paper 2448, margins of 1080 and 1080 leave 288 and are refused, while 1079 and 1080 leave
  // 289 and are kept. The casts below fit, as ParseMarginInches returns at most 32767.
  if (paper - a - b <= kSmallestSheet) return;
  *first = static_cast<int16_t>(a);
  *second = static_cast<int16_t>(b);
}
void StoreFilePage(win::HWND dlg, void* p) {
  auto& r = *static_cast<FilePageRecord*>(p);
  r.ShowMasterPage = GetCheck(dlg, kFileMasterPage);
  r.NoBackupFile = GetCheck(dlg, kFileNoBackup);
  r.CreatePortNodes = GetCheck(dlg, kFilePortNodes);
  r.NodesOverlay = GetCheck(dlg, kFileNodesOverlay);
  // The paper is the printer's sheet with the margins in force; a letter
  // sheet before any printer was measured.
  int32_t paperWidth = 2448, paperHeight = 3168;
  if (const PrinterPageRecord* sheet = GetPrinterPageRecord()) {
    // The record's sheet size excludes the margins, so both are added back to get the full width;
    // the height below is built the same way.
    paperWidth = sheet->sheetWidth + sheet->leftMargin + sheet->rightMargin;
    paperHeight = sheet->sheetHeight + sheet->topMargin + sheet->bottomMargin;
  }
  // Each direction is checked separately: a refused left and right pair does not stop the top and
  // bottom from being stored.
  ReadMarginPair(dlg, kFileMarginLeft, kFileMarginRight, paperWidth, &r.MarginLeft, &r.MarginRight);
  ReadMarginPair(dlg, kFileMarginTop, kFileMarginBottom, paperHeight, &r.MarginTop, &r.MarginBottom);
}
// The margins are 144 page units, half an inch at 288 to the inch.
const FilePageRecord kFileReset = {1, 0, 0, 1, 144, 144, 144, 144};

void FillImportExportRecord(void* p) {
  const UserSettings& u = GetUserSettings();
  *static_cast<ImportExportPageRecord*>(p) = {u.ConvertTabs, u.SpacesPerTab, u.RenderBitmaps,
                                              u.PrinterBitmaps};
}
void InitImportExportPage(win::HWND dlg) { FillCombo(dlg, kImportSpacesPerTab, {0, 1, 2, 3, 4, 6, 8}); }
void ShowImportExportPage(win::HWND dlg, const void* p) {
  const auto& r = *static_cast<const ImportExportPageRecord*>(p);
  SetCheck(dlg, kImportConvertTabs, r.ConvertTabs);
  ShowComboNumber(dlg, kImportSpacesPerTab, r.SpacesPerTab);
  SetCheck(dlg, kImportRenderBitmaps, r.RenderBitmaps);
  SetCheck(dlg, kImportPrinterBitmaps, r.PrinterBitmaps);
}
void StoreImportExportPage(win::HWND dlg, void* p) {
  auto& r = *static_cast<ImportExportPageRecord*>(p);
  r.ConvertTabs = GetCheck(dlg, kImportConvertTabs);
  // The range is wider than the listed items, so a typed 5 or 12 is stored as well.
  ReadNumber(dlg, kImportSpacesPerTab, 0, 100, &r.SpacesPerTab);
  r.RenderBitmaps = GetCheck(dlg, kImportRenderBitmaps);
  r.PrinterBitmaps = GetCheck(dlg, kImportPrinterBitmaps);
}
const ImportExportPageRecord kImportExportReset = {1, 4, 0, 0};

// Fills the init entry of pages with nothing to prepare, since PageProc calls it without a null
// test.
void NoInit(win::HWND) {}

// The row order is a contract: a row's index is also its button's offset from
// kUserSettingsFirstPageButton, its template's offset from kFirstUserSettingsPage and its place in
// RecordSlot.
const PageType kPages[kUserSettingsPageCount] = {
    {kPageView, sizeof(ViewPageRecord), FillViewRecord, InitViewPage, ShowViewPage, StoreViewPage, &kViewReset},
    {kPageScroll, sizeof(ScrollPageRecord), FillScrollRecord, InitScrollPage, ShowScrollPage, StoreScrollPage,
     &kScrollReset},
    {kPageGrid, sizeof(GridPageRecord), FillGridRecord, NoInit, ShowGridPage, StoreGridPage, &kGridReset},
    {kPageUndo, sizeof(UndoPageRecord), FillUndoRecord, InitUndoPage, ShowUndoPage, StoreUndoPage, &kUndoReset},
    {kPageFile, sizeof(FilePageRecord), FillFileRecord, NoInit, ShowFilePage, StoreFilePage, &kFileReset},
    {kPageImportExport, sizeof(ImportExportPageRecord), FillImportExportRecord, InitImportExportPage,
     ShowImportExportPage, StoreImportExportPage, &kImportExportReset},
};

// Returns the record pointer itself by reference, so callers can both read and replace it. The
// order must match kPages, and the index is not checked.
void*& RecordSlot(UserSettingsChanges& c, int index) {
  void** slots[kUserSettingsPageCount] = {
      reinterpret_cast<void**>(&c.view), reinterpret_cast<void**>(&c.scroll),
      reinterpret_cast<void**>(&c.grid), reinterpret_cast<void**>(&c.undo),
      reinterpret_cast<void**>(&c.file), reinterpret_cast<void**>(&c.importExport)};
  return *slots[index];
}

// ---- The dialog's life ----

void StoreOpenPage() {
  // Nothing to store before a page is open or once the records are freed.
  if (!g_dialog.page || !g_dialog.changes) return;
  // Null when the record could not be allocated; the edits then have nowhere to go and are
  // dropped.
  if (void* record = RecordSlot(*g_dialog.changes, g_dialog.pageIndex))
    kPages[g_dialog.pageIndex].store(g_dialog.page, record);
}

void FreeChanges() {
  // A second call does nothing, because the pointer is cleared at the end.
  if (!g_dialog.changes) return;
  for (int i = 0; i < kUserSettingsPageCount; ++i) {
    // Bound by reference, so that the null below lands in the changes record. The page records go
    // first, as their pointers live in the block freed last.
    void*& record = RecordSlot(*g_dialog.changes, i);
    if (record) store::FreeFar(record);
    record = nullptr;
  }
  store::FreeFar(g_dialog.changes);
  g_dialog.changes = nullptr;
}

// The last step of closing, reached from the timer, or directly from CloseDialog when no timer
// could be set.
void FinishClosing(win::HWND main) {
  win::KillTimer(main, kCloseTimerId);
  win::DestroyWindow(main);
  // Clearing the state and the filter lets OpenUserSettingsDialog open the dialog again; it
  // refuses while a filter is installed.
  g_dialog = DialogState{};
  store::SetFilterLoopMessageHook(nullptr);
  store::CallAfterCommandHook(0, static_cast<int16_t>(kCommandUserOptions));
}

// Cancel, and the end of OK: the records go, the page goes, the frame is
// enabled; the dialog itself goes on a short timer, outside the message
// that closed it.
void CloseDialog(win::HWND main) {
  // Done first: from here on MainProc sees null changes and ignores commands. On OK the settings
  // must therefore have been applied already.
  FreeChanges();
  if (g_dialog.page) {
    // The handle is cleared before the window goes, so that messages arriving during DestroyWindow
    // do not find a dying page in g_dialog.
    win::HWND page = g_dialog.page;
    g_dialog.page = 0;
    win::DestroyWindow(page);
  }
  // Enabled while the dialog still exists, so that Windows can activate the frame when the dialog
  // is destroyed.
  win::HWND frame = GetFrameWindow();
  if (frame && win::IsWindow(frame)) win::EnableWindow(frame, win::TRUE);
  if (!win::SetTimer(main, kCloseTimerId, kCloseTimerDelay, nullptr)) FinishClosing(main);
}

win::BOOL PageProc(win::HWND dlg, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Replaces the open page with the given one. The changes record must exist, which MainProc checks
// before calling. Choosing the page already open stores it and builds it anew from its record.
void ShowPage(win::HWND main, int index) {
  if (g_dialog.page) {
    // Its edits go into its record before it goes.
    win::SendMessage(g_dialog.page, win::WM_COMMAND, win::IDOK, 0);
    // pageIndex still names the old page here, so messages sent while it is destroyed are handled
    // with the right row of kPages.
    win::HWND old = g_dialog.page;
    g_dialog.page = 0;
    win::DestroyWindow(old);
  }
  UserSettingsChanges& c = *g_dialog.changes;
  const PageType& type = kPages[index];
  // A page seen for the first time shows the values in force, which are
  // what its new record starts from.
  g_dialog.pageIndex = index;
  // WM_INITDIALOG arrives inside this call, so pageIndex had to be set before it, while
  // g_dialog.page is still 0. Index 0 loads template 681 and index 5 loads 686.
  g_dialog.page = win::CreateDialog(GetProgramInstance(),
                                    win::MAKEINTRESOURCE(kFirstUserSettingsPage + index), main, PageProc);
  // Above the empty area it covers, so that the mouse reaches its controls.
  if (g_dialog.page)
    win::SetWindowPos(g_dialog.page, win::HWND_TOP, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  // Runs after the window has been created: on a first visit PageProc found no record and showed
  // the values in force, and the new record is now filled from the same source. Later visits find
  // the record and show the stored edits.
  if (!(c.visited & type.flag)) {
    // Set even if the allocation below fails, so it is not tried again until the dialog is
    // reopened.
    c.visited |= type.flag;
    // A record that cannot be had leaves the page without values: its OK
    // then stores nothing and Save Settings writes the values in force.
    if (void* record = store::AllocFar(type.recordSize)) {
      type.fill(record);
      RecordSlot(c, index) = record;
    }
  }
}

win::BOOL PageProc(win::HWND dlg, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const int index = g_dialog.pageIndex;
  // No page has been chosen yet, so there is no row of kPages to use.
  if (index < 0) return win::FALSE;
  const PageType& type = kPages[index];
  switch (message) {
    case win::WM_INITDIALOG: {
      type.init(dlg);
      const void* record = g_dialog.changes ? RecordSlot(*g_dialog.changes, index) : nullptr;
      if (record) {
        type.show(dlg, record);
      } else {
        // Without a record the page shows what is in force.
        alignas(8) unsigned char inForce[64];
        // The buffer must hold the largest record. FilePageRecord, with eight int16_t fields,
        // takes 16 of its 64 bytes; fill does no size check.
        type.fill(inForce);
        type.show(dlg, inForce);
      }
      return win::TRUE;
    }
    case win::WM_HSCROLL: {
      win::HWND bar = win::GetDlgItem(dlg, kScrollRate);
      // The message parameters are in the 16-bit layout: the bar's handle in the high word of
      // lParam, the position in the low word and the scroll code in wParam. Pages without the rate
      // bar leave here.
      if (!bar || static_cast<win::HWND>(win::HIWORD(static_cast<win::DWORD>(lParam))) != bar) return win::FALSE;
      int pos = win::GetScrollPos(bar, win::SB_CTL);
      switch (static_cast<int>(wParam)) {
        case win::SB_LINEUP: pos -= 1; break;
        case win::SB_LINEDOWN: pos += 1; break;
        case win::SB_PAGEUP: pos -= 10; break;
        case win::SB_PAGEDOWN: pos += 10; break;
        case win::SB_THUMBTRACK:
        case win::SB_THUMBPOSITION: pos = static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))); break;
        case win::SB_TOP: pos = 1; break;
        case win::SB_BOTTOM: pos = 100; break;
        // Other codes, such as the end of scrolling, carry no new position.
        default: return win::TRUE;
      }
      // The steps above may overshoot: a page down from 95 gives 105, which becomes 100.
      win::SetScrollPos(bar, win::SB_CTL, std::clamp(pos, 1, 100), win::TRUE);
      return win::TRUE;
    }
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      // The low word of lParam is the sending control's handle. ShowPage sends IDOK with 0, which
      // stores the page without closing the dialog.
      const bool fromControl = win::LOWORD(static_cast<win::DWORD>(lParam)) != 0;
      win::HWND main = g_dialog.main;
      if (id == win::IDOK) {
        // Must come before the main dialog hears of OK, because that applies the records and then
        // frees them.
        StoreOpenPage();
        // The main dialog's own request to store passes nothing on.
        if (fromControl && main) win::SendMessage(main, win::WM_COMMAND, win::IDOK, 0);
        // If OK was passed on, CloseDialog has destroyed this page by now, so dlg must not be used
        // after the send.
        return win::TRUE;
      }
      if (id == win::IDCANCEL) {
        // Nothing is stored first, as the records are about to be discarded. This send destroys
        // the page too.
        if (main) win::SendMessage(main, win::WM_COMMAND, win::IDCANCEL, 0);
        return win::TRUE;
      }
      if (id == kUserSettingsResetButton) {
        // Changes just the controls. The record follows when the page is stored, so Cancel still
        // drops the reset values.
        type.show(dlg, type.reset);
        return win::TRUE;
      }
      return win::FALSE;
    }
    default:
      return win::FALSE;
  }
}

win::BOOL MainProc(win::HWND dlg, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      CenterOnFrame(dlg);
      return win::TRUE;
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      // The window outlives its records until the timer fires, and a click in that time would
      // otherwise reach a null pointer.
      if (!g_dialog.changes) return win::TRUE;  // closing
      // The six button ids run without gaps, so the offset is the page index: 1058 opens page 2,
      // the grid page.
      if (id >= kUserSettingsFirstPageButton && id < kUserSettingsFirstPageButton + kUserSettingsPageCount) {
        win::CheckRadioButton(dlg, kUserSettingsFirstPageButton,
                              kUserSettingsFirstPageButton + kUserSettingsPageCount - 1, id);
        ShowPage(dlg, id - kUserSettingsFirstPageButton);
      } else if (id == kUserSettingsSaveButton) {
        win::HCURSOR old = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
        WriteUserSettings(*g_dialog.changes);
        win::SetCursor(old);
      } else if (id == win::IDOK) {
        // Must precede CloseDialog, which frees the records read here.
        ApplyUserSettings(*g_dialog.changes);
        CloseDialog(dlg);
      } else if (id == win::IDCANCEL) {
        CloseDialog(dlg);
      }
      return win::TRUE;
    }
    case win::WM_TIMER:
      if (wParam == kCloseTimerId) FinishClosing(dlg);
      return win::TRUE;
    default:
      return win::FALSE;
  }
}

// The main loop's filter while the dialog is open: the page's keys first,
// then the main dialog's.
int16_t FilterDialogMessages(void* message) {
  auto* msg = static_cast<win::MSG*>(message);
  // IsDialogMessage has already processed a message for which it returns true, so 1 reports it as
  // handled. The page handle is 0 between two pages.
  if (g_dialog.page && win::IsWindow(g_dialog.page) && win::IsDialogMessage(g_dialog.page, msg)) return 1;
  if (g_dialog.main && win::IsWindow(g_dialog.main) && win::IsDialogMessage(g_dialog.main, msg)) return 1;
  return 0;
}

}  // namespace

int16_t OpenUserSettingsDialog() {
  // Already open, or waiting for its closing timer: no second dialog is made.
  if (g_dialog.main && win::IsWindow(g_dialog.main)) return 1;
  // The main loop's filter serves one modeless dialog at a time.
  if (store::GetFilterLoopMessageHook()) return 0;
  // Puts pageIndex back to -1 and clears the handles before any window procedure can run.
  g_dialog = DialogState{};
  g_dialog.changes = static_cast<UserSettingsChanges*>(store::AllocFar(sizeof(UserSettingsChanges)));
  if (!g_dialog.changes) return 0;
  *g_dialog.changes = UserSettingsChanges{};
  win::HWND frame = GetFrameWindow();
  win::HWND main = win::CreateDialog(GetProgramInstance(), win::MAKEINTRESOURCE(kUserSettingsDialog), frame,
                                     MainProc);
  // Neither the filter nor the frame has been touched yet, so releasing the changes record is all
  // the cleanup needed.
  if (!main) {
    FreeChanges();
    return 0;
  }
  g_dialog.main = main;
  store::SetFilterLoopMessageHook(FilterDialogMessages);
  // Left until the dialog exists, so that a failed creation cannot leave the frame disabled.
  // CloseDialog enables it again.
  if (frame && win::IsWindow(frame)) win::EnableWindow(frame, win::FALSE);
  win::CheckRadioButton(main, kUserSettingsFirstPageButton,
                        kUserSettingsFirstPageButton + kUserSettingsPageCount - 1, kUserSettingsFirstPageButton);
  // Opens the View page through the same path as a click. It is posted, so the page appears once
  // the message loop runs, after this function has returned 1.
  win::PostMessage(main, win::WM_COMMAND, kUserSettingsFirstPageButton,
                   win::MAKELONG(static_cast<win::WORD>(win::GetDlgItem(main, kUserSettingsFirstPageButton)),
                                 win::BN_CLICKED));
  return 1;
}

// The record must be at least as large as the page's record type. A page out of range or a null
// record does nothing.
void FillUserSettingsRecord(int page, void* record) {
  if (page >= 0 && page < kUserSettingsPageCount && record) kPages[page].fill(record);
}

// Stays nonzero during the closing delay, until FinishClosing clears the state.
win::HWND GetUserSettingsDialog() { return g_dialog.main; }
// Also 0 while one page is being replaced by another, and as soon as CloseDialog starts to remove
// the page.
win::HWND GetUserSettingsPage() { return g_dialog.page; }

void FormatMarginInches(int16_t pageUnits, char* out, int size) {
  // A hundredth of an inch is 2.88 units, so neighbouring values can share a text: 144 and 145
  // both give 0.50. 100 units are 34.72 hundredths and show as 0.35.
  const long long hundredths = std::llround(pageUnits * 100.0 / 288.0);
  const long long whole = hundredths / 100, part = std::llabs(hundredths % 100);
  // The minus is added by hand when the whole part is 0, which cannot carry it: -36 units round to
  // -13 hundredths and give -0.13. For -432 the whole part -1 prints its own sign.
  std::snprintf(out, static_cast<size_t>(size), "%s%lld.%02lld\"", hundredths < 0 && whole == 0 ? "-" : "",
                whole, part);
}

int32_t ParseMarginInches(const char* text) {
  while (*text == ' ') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && end[-1] == ' ') --end;
  // One inch sign is dropped, and the blanks before it after that, so a number followed by a blank
  // and the sign is still read.
  if (end > text && end[-1] == '"') --end;
  while (end > text && end[-1] == ' ') --end;
  // Signs are refused outright, which keeps -1 free to mean failure.
  if (text == end || *text == '-' || *text == '+') return -1;
  double inches = 0;
  // The fixed format takes no exponent: "1e2" stops at the e and fails the test for the end below.
  auto r = std::from_chars(text, end, inches, std::chars_format::fixed);
  // The negated comparison also catches a parsed "nan". The upper limit, about 113.77 inches,
  // keeps the result within int16_t for the callers' casts.
  if (r.ec != std::errc() || r.ptr != end || !(inches >= 0) || inches * 288.0 > 32767.0) return -1;
  // Truncates: 0.35 inches are 100.8 units and give 100.
  return static_cast<int32_t>(inches * 288.0);
}

}  // namespace shell
