/*
 * Runs two modal dialogs, one for the attributes of a page or the whole document and one that
 * saves chosen settings as defaults. The page dialog works on a record that RunSetPageAttributes
 * fills and shares through g_record; the controls are read back into it on OK. ApplyRecord then
 * compares it with a snapshot taken before the dialog and writes to the page, the document or
 * future pages as the scope bits say. The form texts pass between the fixed buffers of
 * PageFormFields and the stored page attributes, and four of them are also kept as setting
 * strings.
 */
#include "method/page_attributes_dialogs.h"

#include <cstring>

#include "engine/selection_state.h"
#include "engine/text_variables.h"
#include "idef0/frame_variables.h"
#include "idef0/page_attributes.h"
#include "method/grid_box.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "method/style_record.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/apply_to.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "shell/method_services.h"
#include "shell/page_attributes.h"
#include "shell/page_window.h"
#include "shell/settings.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace method {

namespace {

constexpr int kName = 11, kNameLabel = 1006, kNumber = 1008, kNumberLabel = 1011;
constexpr int kStatus = 17, kChartPlace = 1077, kChartFrame = 1078, kBorder = 1042, kApplyTo = 1072;
constexpr int kMasterList = 1009, kMasterLabel = 1012, kReset = 3;
constexpr int16_t kNumberLimit = 11000;  // numbers from here up are refused

// The eight form texts by control.
constexpr struct {
  int id;
  size_t offset;
} kFormTexts[] = {
    {14, offsetof(PageFormFields, author)},   {18, offsetof(PageFormFields, initials)},
    {15, offsetof(PageFormFields, project)},  {16, offsetof(PageFormFields, usedAt)},
    {19, offsetof(PageFormFields, revision)}, {20, offsetof(PageFormFields, reader1)},
    {21, offsetof(PageFormFields, reader2)},  {22, offsetof(PageFormFields, reader3)},
};
// Turns a table offset into the text buffer, so one loop can fill, read, clear or compare all
// eight texts. Each listed field must be a character array with room for the 256 bytes ReadDialog
// allows.
char* FormText(PageFormFields& f, size_t offset) { return reinterpret_cast<char*>(&f) + offset; }

// Points at a local of RunSetPageAttributes and is valid only while DialogBox runs, so just one
// such dialog can be open at a time.
PageAttributesDialogRecord* g_record = nullptr;
win::HWND g_grid = 0;
// Holds off NumberTyped while InitDialog fills the controls, since setting the number text itself
// sends a notification.
bool g_ready = false;

void UpdateMasterList(win::HWND dialog) {
  // A page numbered as a master cannot have a master of its own, so the list is greyed. Below that
  // range the list is filled again with the record's master selected.
  if (g_record->number >= kFirstMasterPageNumber) {
    win::EnableWindow(win::GetDlgItem(dialog, kMasterLabel), 0);
    win::EnableWindow(win::GetDlgItem(dialog, kMasterList), 0);
  } else {
    win::EnableWindow(win::GetDlgItem(dialog, kMasterLabel), 1);
    shell::FillMasterPageCombo(dialog, kMasterList, g_record->master);
  }
}

void CreateChartGrid(win::HWND dialog) {
  // The grid counts cells from 0 and the record counts pages from 1: a chart 3 across and 2 down
  // selects cell 2, 1.
  g_grid = CreateEmbeddedGridBox(dialog, kChartFrame, kChartPlace, g_record->limitAcross, g_record->limitDown,
                                 g_record->across - 1, g_record->down - 1);
}

void InitDialog(win::HWND dialog) {
  PageAttributesDialogRecord& r = *g_record;
  shell::CreateApplyToControl(dialog, kApplyTo, r.scope);
  UpdateMasterList(dialog);
  win::SetDlgItemText(dialog, kName, r.name);
  win::SetDlgItemInt(dialog, kNumber, static_cast<win::UINT>(r.number), 1);
  win::EnableWindow(win::GetDlgItem(dialog, kName), r.nameEditable);
  win::EnableWindow(win::GetDlgItem(dialog, kNameLabel), r.nameEditable);
  win::EnableWindow(win::GetDlgItem(dialog, kNumber), r.numberEditable);
  win::EnableWindow(win::GetDlgItem(dialog, kNumberLabel), r.numberEditable);
  CreateChartGrid(dialog);
  win::CheckDlgButton(dialog, kBorder, r.border ? 1 : 0);
  for (const auto& t : kFormTexts) win::SetDlgItemText(dialog, t.id, FormText(r.form, t.offset));
  // The list position is stored as the status value, from 0 for Working to 3 for Publication, so
  // changing this order would change the meaning of saved statuses.
  for (const char* s : {"Working", "Draft", "Recommended", "Publication"})
    win::SendDlgItemMessage(dialog, kStatus, win::CB_ADDSTRING, 0, win::PtrToLParam(s));
  win::SendDlgItemMessage(dialog, kStatus, win::CB_SETCURSEL, static_cast<win::WPARAM>(r.form.status), 0);
  shell::CenterOnFrame(dialog);
  // Must come last, when the controls hold the record's values.
  g_ready = true;
}

// Accepts 1 to 10999. The field is read as signed, so -5 arrives as a negative number and is
// refused by the range test. On failure *out keeps its earlier value, which both callers rely on.
bool ReadNumber(win::HWND dialog, int16_t* out) {
  win::BOOL ok = 0;
  const int n = static_cast<int>(win::GetDlgItemInt(dialog, kNumber, &ok, 1));
  if (!ok || n < 1 || n >= kNumberLimit) return false;
  *out = static_cast<int16_t>(n);
  return true;
}

void NumberTyped(win::HWND dialog) {
  // While the field is empty or out of range during typing, the last good number, the kind and the
  // list stay as they are.
  if (!ReadNumber(dialog, &g_record->number)) return;
  // The kind follows the number across the master limit in both directions; a kind that is neither
  // master nor turned into one is kept.
  if (g_record->number >= kFirstMasterPageNumber) g_record->kind = shell::kPageTypeMaster;
  else if (g_record->kind == shell::kPageTypeMaster) g_record->kind = shell::kPageTypeNormal;
  UpdateMasterList(dialog);
}

void ReadDialog(win::HWND dialog) {
  PageAttributesDialogRecord& r = *g_record;
  r.scope = shell::GetApplyToScope(dialog, kApplyTo);
  // The result is ignored on purpose of the rule above: a bad number on OK leaves the last
  // accepted one in the record.
  ReadNumber(dialog, &r.number);
  r.master = 0;
  const int sel = static_cast<int>(win::SendDlgItemMessage(dialog, kMasterList, win::CB_GETCURSEL, 0, 0));
  // Entry 0 and the -1 for no selection both mean no master, so r.master stays 0.
  if (r.number < kFirstMasterPageNumber && sel > 0) {
    char label[300] = {};
    win::SendDlgItemMessage(dialog, kMasterList, win::CB_GETLBTEXT, static_cast<win::WPARAM>(sel),
                            win::PtrToLParam(label));
    r.master = shell::FindPageByNumber(shell::ParsePageLabelNumber(label));
  }
  if (g_grid) {
    // The selection comes back packed, column in the low word and row in the high word. 0x00010002
    // gives across 3 and down 2.
    const auto cell = static_cast<win::DWORD>(win::SendMessage(g_grid, kGridBoxGetSelection, 0, 0));
    r.across = static_cast<int16_t>(win::LOWORD(cell) + 1);
    r.down = static_cast<int16_t>(win::HIWORD(cell) + 1);
  }
  r.border = win::IsDlgButtonChecked(dialog, kBorder) ? 1 : 0;
  win::GetDlgItemText(dialog, kName, r.name, 256);
  for (const auto& t : kFormTexts) win::GetDlgItemText(dialog, t.id, FormText(r.form, t.offset), 256);
  const int status = static_cast<int>(win::SendDlgItemMessage(dialog, kStatus, win::CB_GETCURSEL, 0, 0));
  // With nothing selected the list answers -1, and the earlier status is kept.
  if (status >= 0) r.form.status = static_cast<int16_t>(status);
}

// Changes only the controls; the record takes the values on OK, and Cancel still drops them. Cell
// 0 is a chart of one page. Name, number, master and scope are not reset.
void ResetDialog(win::HWND dialog) {
  if (g_grid) win::SendMessage(g_grid, kGridBoxSetSelection, 0, 0);
  win::CheckDlgButton(dialog, kBorder, 1);
  for (const auto& t : kFormTexts) win::SetDlgItemText(dialog, t.id, "");
  win::SendDlgItemMessage(dialog, kStatus, win::CB_SETCURSEL, 0, 0);
}

void EndDialog(win::HWND dialog, int result) {
  // ReadDialog needs g_grid, so on OK it has to run before this.
  g_grid = 0;
  g_ready = false;
  win::EndDialog(dialog, result);
}

bool FormChanged(const PageFormFields& a, const PageFormFields& b) {
  if (a.status != b.status) return true;
  for (const auto& t : kFormTexts)
    if (std::strcmp(FormText(const_cast<PageFormFields&>(a), t.offset),
                    FormText(const_cast<PageFormFields&>(b), t.offset)) != 0)
      return true;
  return false;
}

// Adapter with the signature ForEachPage calls; master is the address of the chosen page's id, not
// the id itself.
int16_t AssignChosenMaster(store::ObjectId page, void* master) {
  return shell::ApplyMasterPage(page, master);
}

// Applies only what the scope asks for. When both the page and the document bit are set, the page
// wins. Without a current page nothing but the future defaults can be written.
void ApplyRecord(store::ObjectId page, const PageAttributesDialogRecord& r, const PageAttributesDialogRecord& old) {
  const bool current = (r.scope & shell::kApplySetCurrent) != 0;
  const bool toPage = current && (r.scope & shell::kApplyPage) && page;
  const bool toDocument = current && (r.scope & shell::kApplyDocument) && page;
  const bool future = (r.scope & shell::kApplySetFuture) != 0;
  // Unchanged texts are not written to existing pages, so a document-wide OK does not overwrite
  // texts that differ from page to page. The future defaults are written either way.
  if (FormChanged(r.form, old.form)) {
    if (toPage) ApplyPageFormFields(static_cast<int32_t>(page), r.form);
    else if (toDocument) ApplyPageFormFields(idef0::kEveryPage, r.form);
  }
  if (future) ApplyPageFormFields(0, r.form);
  if (toPage || toDocument) {
    const bool renamed = r.nameEditable && std::strcmp(r.name, old.name) != 0;
    const bool renumbered = r.numberEditable && r.number != old.number;
    if (renamed || renumbered) {
      // The call sets both values, so the one that was not changed is passed with its old value.
      shell::SetPageNameAndNumber(page, renamed ? r.name : old.name, renumbered ? r.number : old.number);
      if (renamed) idef0::UpdatePageVariableFields(page, idef0::kVariableTitle);
      if (renumbered) {
        shell::RenumberPages(page, old.number, r.number);
        shell::RefreshMasterPageTexts();
      }
    }
    // Here 0 means the whole document and -1 future pages, while ApplyPageFormFields uses
    // kEveryPage for the document and 0 for the future. The two target codes must not be mixed.
    const int32_t target = toPage ? static_cast<int32_t>(page) : 0;
    shell::SetPageBorderVisible(target, r.border);
    shell::SetPageChartSize(target, static_cast<uint16_t>(r.across), static_cast<uint16_t>(r.down));
    store::ObjectId master = r.master;
    // The kind is asked from the page again after the renumbering rather than taken from the
    // record. Only a normal page may have a master.
    const int16_t kindNow = shell::GetPageBasicType(page);
    if (kindNow != shell::kPageTypeNormal) master = 0;
    // The page has stopped being a master, so every page is visited to drop its link to it.
    if (old.kind == shell::kPageTypeMaster && kindNow != shell::kPageTypeMaster) {
      store::ObjectId former = page;
      store::ForEachPage(engine::DetachFromMasterPage, &former);
    }
    // A page scope, or a page that is not normal, touches this page alone. Across the document the
    // master is assigned only if the choice changed, so an untouched list leaves each page's own
    // master in place.
    if (toPage || kindNow != shell::kPageTypeNormal) shell::ApplyMasterPage(page, &master);
    else if (master != old.master) store::ForEachPage(AssignChosenMaster, &master);
  }
  if (future) {
    shell::SetPageBorderVisible(-1, r.border);
    shell::SetPageChartSize(-1, static_cast<uint16_t>(r.across), static_cast<uint16_t>(r.down));
  }
}

// Dialog 851's handler: the seven check boxes into the caller's choice on OK.
int16_t SaveSettingsHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t, uint16_t) {
  if (code != shell::kDialogItemUsed) return 1;
  if (item == win::IDOK) {
    auto* c = win::LParamTo<SaveSettingsChoice>(static_cast<win::LPARAM>(shell::GetDialogData()));
    if (c) {
      // The order must match ids below, since the loop pairs them by position.
      int16_t* states[] = {&c->idefAttributes, &c->idefOptions,  &c->pageAttributes, &c->colorPalette,
                           &c->printSettings,  &c->userOptions, &c->saveAll};
      const int ids[] = {4, 5, 7, 1045, 1046, 1047, 1048};
      for (int i = 0; i < 7; ++i) *states[i] = win::IsDlgButtonChecked(dialog, ids[i]) ? 1 : 0;
    }
    shell::EndCurrentDialog(1);
  } else if (item == win::IDCANCEL) {
    shell::EndCurrentDialog(0);
  }
  return 1;
}

// Paired by index with the texts in DefaultText: author, initials, project, used at. Both lists
// must change together.
constexpr uint16_t kDefaultKeys[] = {kKeyDiagInfoAuthor, kKeyDiagInfoInitials, kKeyDiagInfoProject,
                                     kKeyDiagInfoUsedAt};
char* DefaultText(PageFormFields& f, int i) {
  char* texts[] = {f.author, f.initials, f.project, f.usedAt};
  return texts[i];
}

}  // namespace

// Leaves an empty form with status 0 when the object has no readable attributes. Otherwise the
// texts are copied out before the record is freed, so the result does not depend on it.
void ReadPageFormFields(store::ObjectId object, PageFormFields* out) {
  *out = PageFormFields{};
  idef0::PageAttributes record{};
  if (!idef0::ReadPageAttributes(object, &record)) return;
  const char* texts[] = {record.author,  record.project, record.cNumberPrefix, record.usedAt,
                         record.revision, record.reader1, record.reader2,       record.reader3};
  char* fields[] = {out->author, out->project, out->initials, out->usedAt,
                    out->revision, out->reader1, out->reader2, out->reader3};
  for (int i = 0; i < 8; ++i) {
    // Longer texts are cut to leave room for the ending zero. The size of author serves for all
    // eight fields, so none of them may be smaller.
    const size_t n = strnlen(texts[i], sizeof out->author - 1);
    std::memcpy(fields[i], texts[i], n);
    fields[i][n] = 0;
  }
  out->status = record.status;
  idef0::FreePageAttributes(&record);
}

void ApplyPageFormFields(int32_t target, const PageFormFields& form) {
  // The record holds pointers into this local copy, which last only until the function returns.
  // Its initialiser goes by position, with the status between used at and revision.
  PageFormFields f = form;
  const idef0::PageAttributes record{f.author, f.project, f.initials, f.usedAt, f.status,
                                     f.revision, f.reader1, f.reader2, f.reader3};
  idef0::ApplyPageAttributes(target, &record);
}

win::BOOL PageAttributesDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      InitDialog(dialog);
      return 0;
    case win::WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      switch (id) {
        case kNumber:
          if (g_ready) NumberTyped(dialog);
          return 1;
        case kReset:
          ResetDialog(dialog);
          return 1;
        case win::IDOK:
          ReadDialog(dialog);
          EndDialog(dialog, 1);
          return 1;
        case win::IDCANCEL:
          EndDialog(dialog, 0);
          return 1;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

int16_t RunSetPageAttributes() {
  PageAttributesDialogRecord record{};
  store::ObjectId page = engine::GetCurrentPage();
  // A current page that is no longer a valid page object counts as none, and the dialog then works
  // with the document's values.
  if (page && !(store::IsValidObject(page) && store::IsPage(page))) page = 0;
  const int16_t type = page ? GetPageType(page) : int16_t{-1};
  if (page) {
    shell::GetPageNameAndNumber(page, record.name, &record.number);
    // The stored flag means no border, so it is turned round for the check box.
    record.border =
        (static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags)) & shell::kPageFlagNoBorder) ? 0
                                                                                                                   : 1;
    record.kind = shell::GetPageBasicType(page);
    record.master = shell::GetMasterPageOf(page);
    record.nameEditable = 1;
    // Option 3 can lock the numbers of ordinary pages, but a master's number stays editable.
    record.numberEditable = GetOption(3) == 0 || type == kPageMaster;
    // A decomposition's name comes from the box it refines.
    if ((type == kPagePlain || type == kPageDotted) &&
        store::GetObjectField(page, store::ObjectField::RefineId) != 0)
      record.nameEditable = 0;
    record.scope = type == kPageMaster ? 0x2441 : 0xC1;
  } else {
    record.scope = 0x2044;
  }
  // Master pages and the case without a page show the form texts of the diagram object instead of
  // their own.
  ReadPageFormFields(page && type != kPageMaster ? page : api::GetDiagramObject(), &record.form);
  shell::GetPageChartSize(page, &record.across, &record.down);
  shell::GetMaxChartSize(&record.limitAcross, &record.limitDown);
  // Taken after the record is complete and before the dialog can change it; ApplyRecord finds the
  // edits by comparing with it.
  const PageAttributesDialogRecord old = record;
  g_record = &record;
  g_grid = 0;
  g_ready = false;
  const int result = win::DialogBox(shell::GetProgramInstance(), win::MAKEINTRESOURCE(kPageAttributesTemplate),
                                    shell::GetFrameWindow(), PageAttributesDialogProc);
  g_record = nullptr;
  // Only 1 is OK, so Cancel and a dialog that failed to open both leave everything unchanged. The
  // function returns 1 in each case.
  if (result == 1) ApplyRecord(page, record, old);
  return 1;
}

int16_t RunSaveSettings() {
  SaveSettingsChoice choice{};
  // The address of choice travels as the dialog data and SaveSettingsHandler writes through it,
  // which works because the modal call returns before choice goes away.
  const int16_t ran = shell::RunModalDialog(kSaveSettingsTemplate, SaveSettingsHandler,
                                            static_cast<uint32_t>(win::PtrToLParam(&choice)));
  if (!ran) return 0;
  uint16_t flags = 0;
  // 0xF0 is the sum of the four bits below: 0x10, 0x20, 0x40 and 0x80.
  if (choice.saveAll) flags = 0xF0;
  else {
    if (choice.pageAttributes) flags |= 0x10;
    if (choice.colorPalette) flags |= 0x20;
    if (choice.printSettings) flags |= 0x40;
    if (choice.userOptions) flags |= 0x80;
  }
  if (flags) {
    // The current state is captured first, so that the write finds the present values.
    shell::CaptureDocumentSettings();
    shell::WriteDocumentSettings(flags);
    if (flags & 0x10) SavePageAttributeDefaults();
  }
  // The style settings and option defaults have no bit in flags, so saveAll has to be tested again
  // for each.
  if (choice.idefAttributes || choice.saveAll) WriteStyleSettings();
  if (choice.idefOptions || choice.saveAll) SaveOptionDefaults();
  return 1;
}

int16_t SavePageAttributeDefaults() {
  const store::ObjectId diagram = api::GetDiagramObject();
  if (!diagram) return 1;
  PageFormFields form{};
  ReadPageFormFields(diagram, &form);
  for (int i = 0; i < 4; ++i) {
    const char* text = DefaultText(form, i);
    // An empty text is passed as null rather than as an empty string.
    shell::StoreSettingString(text[0] ? text : nullptr, kSectionPageAttributes, kDefaultKeys[i]);
  }
  return 1;
}

int16_t LoadPageAttributeDefaults() {
  const store::ObjectId diagram = api::GetDiagramObject();
  if (!diagram) return 1;
  PageFormFields form{};
  // Only four texts are fetched; the revision, the readers and the status stay empty or 0 in the
  // form and are applied to the future defaults that way too.
  for (int i = 0; i < 4; ++i) shell::FetchSettingString(DefaultText(form, i), kSectionPageAttributes, kDefaultKeys[i], 0);
  ApplyPageFormFields(0, form);
  return 1;
}

}  // namespace method
