// The Page Attributes dialog (template 657, command 180): name, number,
// type, chart size on a grid of sheets, border and master page, for the
// current page, all pages or the pages made from now on.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/object_deletion.h"
#include "engine/text_variables.h"
#include "engine/selection_state.h"
#include "method/grid_box.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

// Edits one record of page settings in a modal dialog and, after OK, writes it to the store.
// PageAttributesCommand fills the record from the current page, keeps a copy as the old state and
// runs the dialog, whose helpers reach the record through g_record. ApplyPageAttributes then
// compares both copies, so an unchanged type, name or number is not written again. Numbers from
// 10000 up belong to master pages, so choosing a type may change the number and typing a number
// may change the type. Controls that depend on the number are refreshed after it has been read
// into the record.
constexpr int kDialogId = 657;
constexpr int kEditName = 1152;
constexpr int kEditNumber = 1153;
constexpr int kListType = 1136;
constexpr int kButtonReset = 1033;
constexpr int kCheckExisting = 1040;
constexpr int kRadioCurrent = 1056;
constexpr int kRadioAll = 1057;
constexpr int kCheckFuture = 1041;
constexpr int kChartFrame = 1076;
constexpr int kChartPlace = 1077;
constexpr int kCheckBorder = 1042;
constexpr int kListMaster = 1003;
constexpr int kLabelMaster = 1092;
const char* const kTypeNames[] = {"Normal", "Palette", "Master"};

// Points at a local of PageAttributesCommand and is null except while DialogBox runs; the helpers
// dereference it without a check.
PageAttributesRecord* g_record = nullptr;
win::HWND g_grid = 0;
// Filling the number field during setup raises EN_CHANGE before the type list has entries; the
// procedure ignores that notification until this is true.
bool g_ready = false;

// Disabled radio buttons keep their check marks and are still read, so ApplyPageAttributes tests
// existingPages before it looks at allPages.
void UpdateScopeButtons(win::HWND dialog) {
  const bool existing = win::IsDlgButtonChecked(dialog, kCheckExisting) != 0;
  win::EnableWindow(win::GetDlgItem(dialog, kRadioCurrent), existing);
  win::EnableWindow(win::GetDlgItem(dialog, kRadioAll), existing);
}

// Decides by the number in the record, not the one on screen, so the number field must be read
// before this is called.
void UpdateMasterPageControls(win::HWND dialog) {
  if (g_record->number > 9999) {
    win::EnableWindow(win::GetDlgItem(dialog, kLabelMaster), 0);
    win::EnableWindow(win::GetDlgItem(dialog, kListMaster), 0);
  } else {
    win::EnableWindow(win::GetDlgItem(dialog, kLabelMaster), 1);
    FillMasterPageCombo(dialog, kListMaster, g_record->masterPage);
  }
}

// The number typed, taken only when it is one a page can have.
void ReadPageNumberField(win::HWND dialog) {
  win::BOOL ok = 0;
  const win::UINT n = win::GetDlgItemInt(dialog, kEditNumber, &ok, 0);
  // Empty, non-numeric or out-of-range input leaves the previous number in the record: 0 and 11000
  // are ignored, 10999 is taken.
  if (ok && n >= 1 && n <= kLastMasterPageNumber) g_record->number = static_cast<uint16_t>(n);
}

int16_t SelectedType(win::HWND dialog) {
  const auto sel = static_cast<int>(win::SendDlgItemMessage(dialog, kListType, win::CB_GETCURSEL, 0, 0));
  return sel >= 0 && sel <= 2 ? static_cast<int16_t>(sel) : -1;
}

void ShowType(win::HWND dialog, int16_t type) {
  win::SendDlgItemMessage(dialog, kListType, win::CB_SETCURSEL, static_cast<win::WPARAM>(type), 0);
}

void ReadPageAttributesDialog(win::HWND dialog) {
  PageAttributesRecord& r = *g_record;
  r.existingPages = win::IsDlgButtonChecked(dialog, kCheckExisting) ? 1 : 0;
  r.currentPage = win::IsDlgButtonChecked(dialog, kRadioCurrent) ? 1 : 0;
  r.allPages = win::IsDlgButtonChecked(dialog, kRadioAll) ? 1 : 0;
  r.futurePages = win::IsDlgButtonChecked(dialog, kCheckFuture) ? 1 : 0;
  win::GetDlgItemText(dialog, kEditName, r.name, 256);
  ReadPageNumberField(dialog);
  if (SelectedType(dialog) >= 0) r.type = SelectedType(dialog);
  // Cleared first, so "None" at position 0, no selection and a number from 10000 up all end
  // without a master page.
  r.masterPage = 0;
  const auto sel = static_cast<int>(win::SendDlgItemMessage(dialog, kListMaster, win::CB_GETCURSEL, 0, 0));
  if (r.number < 10000 && sel > 0) {
    char label[300] = {};
    win::SendDlgItemMessage(dialog, kListMaster, win::CB_GETLBTEXT, static_cast<win::WPARAM>(sel),
                            win::PtrToLParam(label));
    r.masterPage = FindPageByNumber(ParsePageLabelNumber(label));
  }
  if (g_grid) {
    // The grid reports a zero-based cell, column in the low word and row in the high word, so cell
    // (2, 1) becomes a chart 3 across and 2 down. CreateChartGrid subtracts the same 1.
    const auto cell = static_cast<win::DWORD>(win::SendMessage(g_grid, method::kGridBoxGetSelection, 0, 0));
    r.across = static_cast<uint16_t>(win::LOWORD(cell) + 1);
    r.down = static_cast<uint16_t>(win::HIWORD(cell) + 1);
  }
  r.borderVisible = win::IsDlgButtonChecked(dialog, kCheckBorder) ? 1 : 0;
}

void CreateChartGrid(win::HWND dialog) {
  g_grid = method::CreateEmbeddedGridBox(dialog, kChartFrame, kChartPlace, g_record->mostAcross, g_record->mostDown,
                                         g_record->across - 1, g_record->down - 1);
}

void InitPageAttributesDialog(win::HWND dialog) {
  const PageAttributesRecord& r = *g_record;
  win::CheckDlgButton(dialog, kCheckExisting, r.existingPages);
  win::CheckDlgButton(dialog, kRadioCurrent, r.currentPage);
  win::CheckDlgButton(dialog, kRadioAll, r.allPages);
  win::CheckDlgButton(dialog, kCheckFuture, r.futurePages);
  UpdateScopeButtons(dialog);
  win::SetDlgItemText(dialog, kEditName, r.name);
  win::SetDlgItemInt(dialog, kEditNumber, r.number, 0);
  for (const char* name : kTypeNames)
    win::SendDlgItemMessage(dialog, kListType, win::CB_ADDSTRING, 0, win::PtrToLParam(name));
  ShowType(dialog, r.type);
  UpdateMasterPageControls(dialog);
  if (!g_grid) CreateChartGrid(dialog);
  win::CheckDlgButton(dialog, kCheckBorder, r.borderVisible);
  CenterOnFrame(dialog);
  g_ready = true;
}

void TypeChosen(win::HWND dialog) {
  const int16_t type = SelectedType(dialog);
  const store::ObjectId page = engine::GetCurrentPage();
  // Starts from the stored number, not the typed one. A page numbered 3 gets a free master number
  // when Master is chosen and shows 3 again when Normal is chosen back.
  int32_t n = static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
  if (type == kPageTypeMaster && n < 10000) n = LowestFreeMasterNumber();
  else if (type != kPageTypeMaster && type >= 0 && n >= 10000) n = LowestFreePageNumber();
  // The edit control answers with EN_CHANGE, so NumberEdited runs inside this call; the number
  // must already suit the chosen type or the type would be switched.
  win::SetDlgItemInt(dialog, kEditNumber, static_cast<win::UINT>(n), 0);
  ShowType(dialog, type);
  ReadPageAttributesDialog(dialog);
  UpdateMasterPageControls(dialog);
}

// Here the number decides the type: 10005 turns Normal into Master, and 12 turns Master into
// Normal but leaves Palette alone. While the field is empty the last valid number still counts.
void NumberEdited(win::HWND dialog) {
  ReadPageNumberField(dialog);
  int16_t type = SelectedType(dialog);
  if (g_record->number > 9999) type = kPageTypeMaster;
  else if (type == kPageTypeMaster) type = kPageTypeNormal;
  ShowType(dialog, type);
  if (type >= 0) g_record->type = type;
  UpdateMasterPageControls(dialog);
}

void ResetPageAttributesDialog(win::HWND dialog) {
  ShowType(dialog, kPageTypeNormal);
  if (g_grid) win::SendMessage(g_grid, method::kGridBoxSetSelection, 0, win::MAKELONG(0, 0));
  win::CheckDlgButton(dialog, kCheckBorder, 1);
  // Setting controls from code sends no CBN_SELCHANGE, so the record has to be read back here.
  // Cell (0, 0) reads as a chart of one sheet.
  ReadPageAttributesDialog(dialog);
  UpdateMasterPageControls(dialog);
}

void EndPageAttributesDialog(win::HWND dialog, int result) {
  // The grid is a child of the dialog and dies with it, so its handle is dropped before the dialog
  // ends.
  g_grid = 0;
  g_ready = false;
  win::EndDialog(dialog, result);
}

void ApplyPageAttributes(store::ObjectId page, const PageAttributesRecord& r, const PageAttributesRecord& old) {
  // A working copy, because turning the page into a palette clears its master page below.
  PageAttributesRecord rec = r;
  if (rec.existingPages) {
    // 1. The type.
    if (rec.type != old.type &&
        !(static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags)) & kPageFlagFixedType)) {
      // The page may have no window; the style is then worked out but not written, while the
      // stored flag still changes.
      win::HWND window = FindPageWindow(page);
      win::DWORD style = window ? static_cast<win::DWORD>(win::GetWindowLong(window, win::GWL_STYLE)) : 0;
      style &= ~kPageStyleGrid;
      store::SetObjectFlags(page, kPageFlagTemplate, rec.type == kPageTypePalette ? 1 : 0);
      if (rec.type != kPageTypePalette) {
        if (GetUserSettings().ShowGrid) style |= kPageStyleGrid;
      } else {
        rec.masterPage = 0;
      }
      if (window) win::SetWindowLong(window, win::GWL_STYLE, static_cast<win::LONG>(style));
    }
    // 2. Name and number.
    if (rec.number != old.number || std::strcmp(rec.name, old.name) != 0) {
      // The new number is stored before RenumberPages runs, which expects the page to carry it
      // already and may put the old one back.
      SetPageNameAndNumber(page, rec.name, static_cast<int16_t>(rec.number));
      if (rec.number != old.number) {
        RenumberPages(page, old.number, rec.number);
        RefreshMasterPageTexts();
      }
    }
    // 3, 4. Border and chart.
    SetPageBorderVisible(rec.allPages ? 0 : static_cast<int32_t>(page), rec.borderVisible);
    SetPageChartSize(rec.allPages ? 0 : static_cast<int32_t>(page), rec.across, rec.down);
    // 5. A master page no more: its pages lose it.
    if (old.type == kPageTypeMaster && !IsMasterPage(page)) {
      // This has to follow the renumbering, since the page's final number decides whether it still
      // is a master.
      store::ObjectId formerMaster = page;
      store::ForEachPage(engine::DetachFromMasterPage, &formerMaster);
    }
    // 6. The master page.
    if (rec.allPages) store::ForEachPage(ApplyMasterPage, &rec.masterPage);
    else ApplyMasterPage(page, &rec.masterPage);
  }
  // Independent of the block above: with only this box checked no existing page changes, and just
  // chart and border become defaults.
  if (rec.futurePages) {
    SetPageChartSize(-1, rec.across, rec.down);
    SetPageBorderVisible(-1, rec.borderVisible);
  }
  engine::FreeCachedPicture(1);
}

}  // namespace

win::BOOL PageAttributesDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      InitPageAttributesDialog(dialog);
      return 0;
    case win::WM_COMMAND: {
      // The message comes in its 16-bit layout: the control id fills wParam and the notification
      // code is the high word of lParam.
      const int id = static_cast<int>(wParam);
      const int code = win::HIWORD(static_cast<win::DWORD>(lParam));
      switch (id) {
        case kListType:
          if (code == win::CBN_SELCHANGE) TypeChosen(dialog);
          return 1;
        case kEditNumber:
          if (code == win::EN_CHANGE && g_ready) NumberEdited(dialog);
          return 1;
        case kCheckExisting:
          UpdateScopeButtons(dialog);
          return 1;
        case kButtonReset:
          ResetPageAttributesDialog(dialog);
          return 1;
        case win::IDOK:
          ReadPageAttributesDialog(dialog);
          EndPageAttributesDialog(dialog, 1);
          return 1;
        case win::IDCANCEL:
          EndPageAttributesDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

int16_t PageAttributesCommand(uint16_t) {
  const store::ObjectId page = engine::GetCurrentPage();
  if (!page || !store::IsValidObject(page) || !store::IsPage(page)) return 1;
  PageAttributesRecord record{};
  record.existingPages = 1;
  record.currentPage = 1;
  int16_t number = 0;
  GetPageNameAndNumber(page, record.name, &number);
  record.number = static_cast<uint16_t>(number);
  record.type = GetPageBasicType(page);
  int16_t across = 1, down = 1;
  GetPageChartSize(page, &across, &down);
  record.across = static_cast<uint16_t>(across);
  record.down = static_cast<uint16_t>(down);
  GetMaxChartSize(&record.mostAcross, &record.mostDown);
  record.borderVisible =
      (static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags)) & kPageFlagNoBorder) ? 0 : 1;
  record.masterPage = static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
  // Copied before the dialog opens, because its handlers edit the record in place.
  const PageAttributesRecord old = record;
  g_record = &record;
  g_grid = 0;
  g_ready = false;
  const int result = win::DialogBox(GetProgramInstance(), win::MAKEINTRESOURCE(kDialogId), GetFrameWindow(),
                                    PageAttributesDlgProc);
  g_record = nullptr;
  // Cancel gives 0 and a dialog that could not be created gives -1; either way the edited record
  // is dropped.
  if (result == 1) ApplyPageAttributes(page, record, old);
  return 1;
}

}  // namespace shell
