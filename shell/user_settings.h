// The User Settings dialog (Set User Options, command 181): a modeless
// dialog whose six pages, chosen by radio buttons, edit the user settings.
// Edits collect in a changes record and take effect only on OK; Save
// Settings writes them, or the values in force for pages not visited, to
// the settings file without applying them. The frame is disabled while the
// dialog is open.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace shell {

// The templates: the main dialog and its pages in button order.
constexpr uint16_t kUserSettingsDialog = 680;
constexpr uint16_t kFirstUserSettingsPage = 681;
constexpr int kUserSettingsPageCount = 6;

// The main dialog's controls.
constexpr int kUserSettingsFirstPageButton = 1056;  // View .. Import/Export: 1056 .. 1061
constexpr int kUserSettingsSaveButton = 1027;
constexpr int kUserSettingsPageArea = 1080;
// Every page's Reset button (OK and Cancel are IDOK and IDCANCEL).
constexpr int kUserSettingsResetButton = 1028;

// The pages' controls.
enum UserSettingsControl : int {
  kViewPageBreaks = 1101, kViewIconBar, kViewControlRibbon, kViewRecentFiles, kViewOutline,
  kViewTree, kViewMaxPageWindows, kViewMaxItems,
  kScrollWindowBars = 1111, kScrollTextBars, kScrollAutomatic, kScrollRate,
  kGridShow = 1121, kGridSnap, kGridConnectorSnap, kGridSize, kGridThreshold,
  kUndoOn = 1131, kUndoRedo, kUndoLevels,
  kFileMasterPage = 1141, kFileNoBackup, kFilePortNodes, kFileNodesOverlay, kFileMarginLeft,
  kFileMarginRight, kFileMarginTop, kFileMarginBottom,
  kImportConvertTabs = 1151, kImportSpacesPerTab, kImportRenderBitmaps, kImportPrinterBitmaps,
};

// The page flags of the changes record, one bit per page visited.
enum UserSettingsPage : uint16_t {
  kPageView = 0x01, kPageScroll = 0x02, kPageGrid = 0x04,
  kPageUndo = 0x08, kPageFile = 0x10, kPageImportExport = 0x20,
};

// The page records, fields in their order.
struct ViewPageRecord {
  int16_t ShowPageBreaks, ShowIconBar, ShowControlRibbon, MaxPageWindows, PageStructureOutline,
      ShowList, MaxItems;
};
struct ScrollPageRecord {
  int16_t ScrollBars, ScrollBarsText, AutomaticScrolling, ScrollRate;
};
struct GridPageRecord {
  int16_t ShowGrid, ObjectGrid, ConnectorGrid, GridSize, GridMinPelThreshold;
};
struct UndoPageRecord {
  int16_t Undo, Redo, UndoLevels;
};
struct FilePageRecord {
  int16_t ShowMasterPage, NoBackupFile, CreatePortNodes, NodesOverlay, MarginLeft, MarginRight,
      MarginTop, MarginBottom;
};
struct ImportExportPageRecord {
  int16_t ConvertTabs, SpacesPerTab, RenderBitmaps, PrinterBitmaps;
};

// The pages visited since the dialog opened and their records (null for a
// page not visited, or whose record could not be allocated).
struct UserSettingsChanges {
  uint16_t visited;
  ViewPageRecord* view;
  ScrollPageRecord* scroll;
  GridPageRecord* grid;
  UndoPageRecord* undo;
  FilePageRecord* file;
  ImportExportPageRecord* importExport;
};

// Command 181: opens the dialog with its View page. 1 when it is open.
int16_t OpenUserSettingsDialog();
// The main dialog and the open page (0 when closed).
win::HWND GetUserSettingsDialog();
win::HWND GetUserSettingsPage();

// Fills a page's record (page 0 View .. 5 Import/Export) with the values
// in force.
void FillUserSettingsRecord(int page, void* record);

// Applies the pages visited (a page without a record is skipped).
void ApplyUserSettings(const UserSettingsChanges& changes);
// Writes every page's settings: the record's values for a page visited,
// the values in force otherwise.
void WriteUserSettings(const UserSettingsChanges& changes);

// The margins as the File page shows them ("0.50\"") and reads them: a
// decimal number of inches, an inch sign allowed after it, in page units
// (truncated); -1 for text that is no such number.
void FormatMarginInches(int16_t pageUnits, char* out, int size);
int32_t ParseMarginInches(const char* text);

}  // namespace shell
