// What the User Settings dialog does with its changes: OK applies the pages
// visited to the running program; Save Settings writes every page's values
// to the settings file and applies nothing.
#include <cstring>

#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/frame_window.h"
#include "shell/menu_state.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/recent_files.h"
#include "shell/scroll.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/startup_seams.h"
#include "shell/user_settings.h"
#include "shell/page_attributes.h"
#include "store/undo.h"

namespace shell {

namespace {

// A page counts as visited when its bit is set in `visited` and its record pointer is not null.
// Callers dereference the record as soon as this returns true, so both tests are needed.
bool Visited(const UserSettingsChanges& c, uint16_t flag, const void* record) {
  return (c.visited & flag) && record != nullptr;
}

// Marks the whole client area of the page windows for repainting with the background erased. The
// painting itself comes later, with WM_PAINT, so callers must have stored their new values by
// then.
void RedrawAllPageWindows() {
  EnumPageWindows(
      [](win::HWND w, void*) -> int16_t {
        win::InvalidateRect(w, nullptr, win::TRUE);
        return 1;
      },
      nullptr);
}

// Compares most values with those in force before acting, so that toggling bars, loading the file
// list or restyling windows happens just for a real change.
void ApplyView(const ViewPageRecord& v) {
  UserSettings& u = GetUserSettings();
  if (v.ShowPageBreaks != u.ShowPageBreaks) {
    u.ShowPageBreaks = v.ShowPageBreaks;
    SetPageWindowsStyleBit(kPageStylePageBreaks, u.ShowPageBreaks);
  }
  // The limit goes to SetRecentFileLimit and is not stored here. It comes ahead of the ShowList
  // step, so a list loaded below is loaded after the limit was given.
  if (v.MaxItems != u.MaxItems) SetRecentFileLimit(v.MaxItems);
  if (v.ShowList != u.ShowList) {
    u.ShowList = v.ShowList;
    if (u.ShowList)
      LoadRecentFiles();
    else
      SaveAndRemoveRecentFiles();
  }
  // Set by either bar, so that showing or hiding both leads to one new layout of the frame instead
  // of two.
  bool bars = false;
  if (v.ShowIconBar != u.ShowIconBar) {
    ShowBar(2, v.ShowIconBar, nullptr);
    u.ShowIconBar = v.ShowIconBar;
    bars = true;
  }
  if (v.ShowControlRibbon != u.ShowControlRibbon) {
    ShowBar(1, v.ShowControlRibbon, nullptr);
    u.ShowControlRibbon = v.ShowControlRibbon;
    bars = true;
  }
  if (bars) {
    win::HWND frame = GetFrameWindow();
    // Without a live frame window the layout is skipped, but the menu state is still rebuilt.
    if (frame && win::IsWindow(frame)) {
      win::RECT rc{};
      win::GetClientRect(frame, &rc);
      LayoutFrameChildren(static_cast<int16_t>(rc.right - rc.left), static_cast<int16_t>(rc.bottom - rc.top));
    }
    ForceMenuStateRebuild();
  }
  // These two need no immediate action here, so they are stored without a comparison.
  u.MaxPageWindows = v.MaxPageWindows;
  u.PageStructureOutline = v.PageStructureOutline;
}

// Applies the scroll values. Taking text scroll bars away acts at once on the object being edited;
// turning them on only stores the setting here.
void ApplyScroll(const ScrollPageRecord& s) {
  UserSettings& u = GetUserSettings();
  // The bar goes while the old setting still lets it be removed.
  if (s.ScrollBarsText != u.ScrollBarsText && !s.ScrollBarsText && engine::IsTextEditing())
    UpdateTextScrollBar(engine::GetCurrentObject(), 0);
  u.ScrollBarsText = s.ScrollBarsText;
  if (s.ScrollBars != u.ScrollBars) {
    // Stored before the enumeration, because the callback captures nothing and reads the new value
    // back through GetUserSettings().
    u.ScrollBars = s.ScrollBars;
    EnumPageWindows(
        [](win::HWND w, void*) -> int16_t {
          if (GetUserSettings().ScrollBars)
            EnablePageScrollBars(w);
          else
            DisablePageScrollBars(w);
          return 1;
        },
        nullptr);
  }
  u.AutomaticScrolling = s.AutomaticScrolling;
  u.ScrollRate = s.ScrollRate;
}

void ApplyGrid(const GridPageRecord& g) {
  UserSettings& u = GetUserSettings();
  DocumentSettings& d = GetDocumentSettings();
  // The three values are tested together and lead to one refresh of the grids. GridSize belongs to
  // the document settings, the other two to the user settings.
  if (g.ShowGrid != u.ShowGrid || g.GridSize != d.GridSize ||
      g.GridMinPelThreshold != u.GridMinPelThreshold) {
    u.ShowGrid = g.ShowGrid;
    d.GridSize = g.GridSize;
    u.GridMinPelThreshold = g.GridMinPelThreshold;
    RefreshPageGrids();
  }
  // Neither value takes part in the comparison above, so changing just these does not refresh the
  // page grids.
  u.ObjectGrid = g.ObjectGrid;
  u.ConnectorGrid = g.ConnectorGrid;
}

void ApplyUndo(const UndoPageRecord& r) {
  UserSettings& u = GetUserSettings();
  // The three values are stored even when undo is off. With Undo 0 and UndoLevels 20, the setting
  // keeps 20 while ConfigureUndo gets 0 levels, so the number is still there when undo is turned
  // on again.
  u.Undo = r.Undo;
  u.Redo = r.Redo;
  u.UndoLevels = r.UndoLevels;
  // On: the rings take the levels and redo, the history kept; off: they go.
  if (u.Undo)
    store::ConfigureUndo(u.UndoLevels, u.Redo ? 1 : 0);
  else
    store::ConfigureUndo(0, 0);
}

// Applies the File page, whose values are split between user and document settings. Changes that
// alter what the pages show are gathered in `redraw`, so the windows are invalidated at most once,
// at the end.
void ApplyFile(const FilePageRecord& f) {
  UserSettings& u = GetUserSettings();
  DocumentSettings& d = GetDocumentSettings();
  u.NoBackupFile = f.NoBackupFile;
  d.CreatePortNodes = f.CreatePortNodes;
  // One value of the page drives both document settings, so the two stay equal after each apply.
  d.CreateCrossConns = f.CreatePortNodes;
  // Called on each apply of this page, whether or not a value differs.
  SetDiagramChanged(1);
  bool redraw = false;
  if (f.ShowMasterPage != d.ShowMasterPage) {
    d.ShowMasterPage = f.ShowMasterPage;
    // The new ShowMasterPage value is already stored when the texts are refreshed.
    RefreshMasterPageTexts();
    redraw = true;
  }
  if (f.NodesOverlay != d.NodesOverlay) {
    d.NodesOverlay = f.NodesOverlay;
    redraw = true;
  }
  // One differing margin is enough to store all four and compute the page metrics again.
  if (f.MarginLeft != d.MarginLeft || f.MarginRight != d.MarginRight || f.MarginTop != d.MarginTop ||
      f.MarginBottom != d.MarginBottom) {
    d.MarginLeft = f.MarginLeft;
    d.MarginRight = f.MarginRight;
    d.MarginTop = f.MarginTop;
    d.MarginBottom = f.MarginBottom;
    // Must follow the four assignments, since the margins in force are the stored ones, and
    // precede RecomputeChartSizes. Without a printer page record the margins are kept, but the
    // chart sizes and the redraw are skipped.
    ComputePrinterPageMetrics();
    if (GetPrinterPageRecord()) {
      RecomputeChartSizes();
      redraw = true;
    }
  }
  if (redraw) RedrawAllPageWindows();
}

// Only stores the values; nothing on screen is touched.
void ApplyImportExport(const ImportExportPageRecord& r) {
  UserSettings& u = GetUserSettings();
  u.ConvertTabs = r.ConvertTabs;
  u.SpacesPerTab = r.SpacesPerTab;
  u.RenderBitmaps = r.RenderBitmaps;
  u.PrinterBitmaps = r.PrinterBitmaps;
}

// A page's values to write: its record when visited, else those in force.
template <class Record>
Record ValuesToWrite(const UserSettingsChanges& c, int page, uint16_t flag, const Record* record) {
  // Returns a copy, so the caller's record stays as it is.
  if (Visited(c, flag, record)) return *record;
  // `page` is the page's index, 0 to 5 in the calls below, and is separate from its bit in
  // `visited`. The two must name the same page, and Record must be that page's type.
  Record r{};
  FillUserSettingsRecord(page, &r);
  return r;
}

}  // namespace

// Applies the visited pages one after the other under the wait cursor and puts the previous cursor
// back at the end. A page that was not visited leaves its settings untouched.
void ApplyUserSettings(const UserSettingsChanges& c) {
  win::HCURSOR old = win::SetCursor(win::LoadCursor(0, win::IDC_WAIT));
  if (Visited(c, kPageView, c.view)) ApplyView(*c.view);
  if (Visited(c, kPageScroll, c.scroll)) ApplyScroll(*c.scroll);
  if (Visited(c, kPageGrid, c.grid)) ApplyGrid(*c.grid);
  if (Visited(c, kPageUndo, c.undo)) ApplyUndo(*c.undo);
  if (Visited(c, kPageFile, c.file)) ApplyFile(*c.file);
  if (Visited(c, kPageImportExport, c.importExport)) ApplyImportExport(*c.importExport);
  win::SetCursor(old);
}

void WriteUserSettings(const UserSettingsChanges& c) {
  // Lets the page now open handle OK first. SendMessage returns after the page has processed it,
  // so this must stay ahead of the first ValuesToWrite call, which reads the records.
  if (win::HWND page = GetUserSettingsPage()) win::SendMessage(page, win::WM_COMMAND, win::IDOK, 0);

  // If only the Grid page was visited, these values come from the settings in force and the grid
  // values further down from the record. The file thus gets a full set of values either way.
  const ViewPageRecord v = ValuesToWrite(c, 0, kPageView, c.view);
  WriteSettingInt(v.ShowPageBreaks, kSectionUserSettings, kKeyShowPageBreaks);
  WriteSettingInt(v.ShowIconBar, kSectionIconBarPreferences, kKeyShowIconBar);
  WriteSettingInt(v.ShowControlRibbon, kSectionIconBarPreferences, kKeyShowControlRibbon);
  WriteSettingInt(v.MaxPageWindows, kSectionUserSettings, kKeyMaxPageWindows);
  WriteSettingInt(v.PageStructureOutline, kSectionUserSettings, kKeyPageStructureOutline);
  WriteSettingInt(v.ShowList, kSectionMruList, kKeyShowList);
  WriteSettingInt(v.MaxItems, kSectionMruList, kKeyMaxItems);

  const ScrollPageRecord s = ValuesToWrite(c, 1, kPageScroll, c.scroll);
  WriteSettingInt(s.ScrollRate, kSectionUserSettings, kKeyScrollRate);
  WriteSettingInt(s.AutomaticScrolling, kSectionUserSettings, kKeyAutomaticScrolling);
  WriteSettingInt(s.ScrollBars, kSectionUserSettings, kKeyScrollBars);
  WriteSettingInt(s.ScrollBarsText, kSectionUserSettings, kKeyScrollBarsText);

  // GridSize is a Document Setting, written with those.
  const GridPageRecord g = ValuesToWrite(c, 2, kPageGrid, c.grid);
  WriteSettingInt(g.ShowGrid, kSectionGrid, kKeyShowGrid);
  WriteSettingInt(g.ObjectGrid, kSectionGrid, kKeyObjectGrid);
  WriteSettingInt(g.ConnectorGrid, kSectionGrid, kKeyConnectorGrid);
  WriteSettingInt(g.GridMinPelThreshold, kSectionGrid, kKeyGridMinPelThreshold);

  const UndoPageRecord u = ValuesToWrite(c, 3, kPageUndo, c.undo);
  WriteSettingInt(u.Undo, kSectionUndo, kKeyUndo);
  WriteSettingInt(u.Redo, kSectionUndo, kKeyRedo);
  WriteSettingInt(u.UndoLevels, kSectionUndo, kKeyUndoLevels);

  // The other File values are Document Settings.
  const FilePageRecord f = ValuesToWrite(c, 4, kPageFile, c.file);
  WriteSettingInt(f.NoBackupFile, kSectionUserSettings, kKeyNoBackupFile);

  const ImportExportPageRecord x = ValuesToWrite(c, 5, kPageImportExport, c.importExport);
  WriteSettingInt(x.ConvertTabs, kSectionImportExport, kKeyConvertTabs);
  WriteSettingInt(x.SpacesPerTab, kSectionImportExport, kKeySpacesPerTab);
  WriteSettingInt(x.PrinterBitmaps, kSectionImportExport, kKeyPrinterBitmaps);
  WriteSettingInt(x.RenderBitmaps, kSectionImportExport, kKeyRenderBitmaps);

  // These two are taken from the settings in force, whichever pages were visited.
  const UserSettings& now = GetUserSettings();
  WriteSettingInt(now.PagesOverlayPalettes, kSectionUserSettings, kKeyPagesOverlayPalettes);
  WriteSettingInt(now.SelDomain, kSectionUserSettings, kKeySelDomain);

  SetToolCursor(0);
}

}  // namespace shell
