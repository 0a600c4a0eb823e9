// The New Page Type dialog and the template history of "Startup".
#include "method/new_page_type.h"

#include <cctype>
#include <cstring>
#include <string>

#include "idef0/idef0.h"
#include "idef0/page_setup.h"
#include "method/method_options.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/node_labels.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/dialog_controls.h"
#include "shell/dialog_runner.h"
#include "shell/method_services.h"
#include "shell/page_attributes.h"
#include "store/engine_interface.h"
#include "store/file_types.h"
#include "store/memory_blocks.h"

namespace method {

// Runs the dialog that picks a page type and a master, and keeps a short history of template paths
// in the startup settings. Initialization fills the lists and g_dialog, item events adjust the
// leaf field, and OK turns the selected list index into NewPageFormat before the dialog closes. A
// new model then saves its template and type as settings, while an existing model gets the chosen
// master assigned to its current page. Combo fillers, history functions and label functions are
// also offered to other callers; they work on the same settings keys and on the pending leaf
// number.
int16_t NewPageFormat = 0;

namespace {

constexpr uint16_t kNoneTextId = 274;
constexpr uint16_t kIdef0TextId = 62253;
constexpr uint16_t kIdef0LeafTextId = 62254;
constexpr int kTemplateKeyCount = 4;  // master, master1, master2, master3
constexpr int kSettingCapacity = 128;

// The page types of the list in order; a model with a top page offers them
// without the first two.
constexpr uint16_t kPageTypeTexts[] = {kIdef0TextId, kIdef0LeafTextId, 64010, 64011,
                                       64012,        64014,            64046};
// Index 0 gives format 3 and the last index, 6, gives 9.
constexpr int16_t kLongListOffset = 3;   // list index + 3 is the format
// The short list starts at the third text, so its index 0 gives 5, the same format that index 2
// gives in the long list.
constexpr int16_t kShortListOffset = 5;  // in the list without IDEF0 and Leaf

// What the running dialog found at its start.
struct DialogState {
  // Decides which of the two lists was filled, so index-to-format arithmetic and the leaf test
  // both depend on it.
  int16_t hasTopPage = 0;
  // Set when the leaf field becomes enabled and cleared by the handler once it has moved the focus
  // there.
  int16_t focusLeafPending = 0;
};
// Shared by the handler and its helpers, so it describes one running dialog at a time; each
// initialization resets it.
DialogState g_dialog;

// ---- the combo boxes of a given dialog ----

void AddEntry(win::HWND dialog, uint16_t list, const char* text) {
  win::SendDlgItemMessage(dialog, list, win::CB_ADDSTRING, 0, win::PtrToLParam(text));
}
void InsertEntry(win::HWND dialog, uint16_t list, int16_t at, const char* text) {
  win::SendDlgItemMessage(dialog, list, win::CB_INSERTSTRING, static_cast<win::WPARAM>(at),
                          win::PtrToLParam(text));
}
void SelectEntry(win::HWND dialog, uint16_t list, int16_t index) {
  win::SendDlgItemMessage(dialog, list, win::CB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
}
// Gives -1 (CB_ERR) when nothing is selected; callers must handle that before using it as an
// index.
int16_t SelectedEntry(win::HWND dialog, uint16_t list) {
  return static_cast<int16_t>(win::SendDlgItemMessage(dialog, list, win::CB_GETCURSEL, 0, 0));
}
int16_t EntryCount(win::HWND dialog, uint16_t list) {
  return static_cast<int16_t>(win::SendDlgItemMessage(dialog, list, win::CB_GETCOUNT, 0, 0));
}
std::string EntryText(win::HWND dialog, uint16_t list, int16_t index) {
  const auto length = win::SendDlgItemMessage(dialog, list, win::CB_GETLBTEXTLEN,
                                              static_cast<win::WPARAM>(index), 0);
  // A bad index yields CB_ERR, which is negative, and ends as an empty string instead of a huge
  // allocation.
  if (length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  win::SendDlgItemMessage(dialog, list, win::CB_GETLBTEXT, static_cast<win::WPARAM>(index),
                          win::PtrToLParam(text.data()));
  // The reported length leaves out the terminator, for which one extra char was reserved. Cutting
  // at the terminator keeps comparisons with other strings from failing on a trailing zero.
  text.resize(std::strlen(text.c_str()));
  return text;
}

std::string ReadStartup(uint16_t key, uint16_t defaultId) {
  char buffer[kSettingCapacity] = {};
  shell::FetchSettingString(buffer, kSectionStartup, key, defaultId);
  return buffer;
}
void WriteStartup(uint16_t key, const char* text) {
  shell::StoreSettingString(text, kSectionStartup, key);
}
void WriteStartupInt(uint16_t key, int16_t value) {
  shell::StoreSettingInt(value, kSectionStartup, key);
}
// Relies on the four template keys having consecutive ids from kKeyMaster: index 0 is master,
// index 3 is master3.
uint16_t TemplateKey(int index) { return static_cast<uint16_t>(kKeyMaster + index); }

// Both forms of the template list: "None", then master at position 1 and
// the older templates; a key read as empty adds nothing.
void FillTemplates(win::HWND dialog, uint16_t list, uint16_t missingDefault) {
  win::SendDlgItemMessage(dialog, list, win::CB_RESETCONTENT, 0, 0);
  AddEntry(dialog, list, api::GetStringResource(kNoneTextId));
  for (int i = 1; i < kTemplateKeyCount; ++i) {
    const std::string value = ReadStartup(TemplateKey(i), missingDefault);
    if (!value.empty()) AddEntry(dialog, list, value.c_str());
  }
  const std::string master = ReadStartup(kKeyMaster, missingDefault);
  // Inserted after the others are appended, which puts it directly below "None". With no older
  // templates position 1 is simply the end of the list.
  if (!master.empty()) InsertEntry(dialog, list, 1, master.c_str());
  // A missing key shifts the positions, so the entry is found by the
  // template the selection names rather than by its number.
  int16_t selected = 0;
  // The stored selection counts from 1, so 1 means master and 4 means master3; 0 or a cleared
  // use-master setting leaves "None" selected.
  const int16_t chosen = shell::FetchSettingInt(kSectionStartup, kKeyLastTemplateSelection, 1);
  if (shell::FetchSettingInt(kSectionStartup, kKeyUseMaster, 1) != 0 && chosen >= 1 &&
      chosen <= kTemplateKeyCount) {
    // For example, with selection 3 and an empty master1, the wanted text is master2, which stands
    // at position 2, not 3. Equal texts resolve to the first one.
    const std::string wanted = ReadStartup(TemplateKey(chosen - 1), missingDefault);
    for (int16_t i = 1; !wanted.empty() && i < EntryCount(dialog, list); ++i) {
      if (EntryText(dialog, list, i) == wanted) {
        selected = i;
        break;
      }
    }
  }
  SelectEntry(dialog, list, selected);
}

// The template choice s of a list: s 0 means no template.
void StoreTemplateChoice(win::HWND dialog, uint16_t list) {
  const int16_t s = SelectedEntry(dialog, list);
  // No selection (-1) is stored as 0, like "None". For a real template this number is provisional:
  // the code below overwrites it with the history position.
  WriteStartupInt(kKeyLastTemplateSelection, s < 0 ? 0 : s);
  if (s > 0) {
    const std::string text = EntryText(dialog, list, s);
    // A template already in the history keeps its place and only its position is recorded. A new
    // one becomes master with selection 1, and the former master3 drops out.
    if (!RememberTemplateSelection(text.c_str())) {
      WriteStartup(kKeyLastTemplateSelection, "1");
      // Must come before the new master is written; otherwise the new text would be copied into
      // master1 and the old master lost.
      ShiftTemplateHistory();
      WriteStartup(kKeyMaster, text.c_str());
    }
    GetMethodScratch().UseStartupTemplate = 1;
    WriteStartup(kKeyUseMaster, "1");
  } else {
    GetMethodScratch().UseStartupTemplate = 0;
    WriteStartup(kKeyUseMaster, "0");
  }
}

// The leaf number field serves only the IDEF0 Leaf entry of a model
// without a top page.
void UpdateLeafField(win::HWND dialog) {
  // Index 1 is the leaf entry only in the long list; in the short list the same index is another
  // type, hence the top page test.
  const bool leaf = !g_dialog.hasTopPage && SelectedEntry(dialog, kNewPageTypeList) == 1;
  win::EnableWindow(win::GetDlgItem(dialog, kNewPageLeafField), leaf);
  win::EnableWindow(win::GetDlgItem(dialog, kNewPageLeafLabel), leaf);
  g_dialog.focusLeafPending = leaf ? 1 : 0;
}

void InitNewPageTypeDialog(win::HWND dialog) {
  const bool newModel = shell::GetDialogData() != 0;
  g_dialog = DialogState{};
  // Must be known before the list is filled, the preset read and the leaf field updated, since all
  // three depend on it.
  g_dialog.hasTopPage = idef0::FindTopDiagramPage() ? 1 : 0;
  const int first = g_dialog.hasTopPage ? 2 : 0;
  for (int i = first; i < static_cast<int>(std::size(kPageTypeTexts)); ++i)
    AddEntry(dialog, kNewPageTypeList, api::GetStringResource(kPageTypeTexts[i]));
  int16_t preset = shell::FetchSettingInt(kSectionStartup,
                                          g_dialog.hasTopPage ? kKeyPageFormat : kKeyMethod, 0);
  // The check needs the filled list. A stored 6 fits the seven entries of the long list but not
  // the five of the short one, and falls back to the first entry.
  if (preset < 0 || preset >= EntryCount(dialog, kNewPageTypeList)) preset = 0;
  SelectEntry(dialog, kNewPageTypeList, preset);
  if (newModel) {
    FillStartupTemplateCombo(dialog, kNewPageMasterList);
  } else {
    // Here the list holds the model's own master pages instead of template paths, so browsing for
    // a file is hidden.
    shell::FillMasterPageCombo(dialog, kNewPageMasterList, shell::FindPageByNumber(kFirstMasterPageNumber));
    win::ShowWindow(win::GetDlgItem(dialog, kNewPageBrowse), win::SW_HIDE);
  }
  UpdateLeafField(dialog);
}

// The path is only added to the list and selected; it enters the template history when OK stores
// the choice.
void BrowseForTemplate(win::HWND dialog) {
  char path[shell::kDocumentPathCapacity] = {};
  char title[shell::kDocumentPathCapacity] = {};
  char directory[shell::kDocumentPathCapacity] = {};
  int16_t cancelled = 0;
  if (!shell::ChooseDocumentFile(0, store::kFileTypeMasterPage, shell::kDocumentPathCapacity, 1,
                                 nullptr, path, title, directory, nullptr, &cancelled))
    return;
  AddEntry(dialog, kNewPageMasterList, path);
  SelectEntry(dialog, kNewPageMasterList, static_cast<int16_t>(EntryCount(dialog, kNewPageMasterList) - 1));
}

// The master page of the entry chosen in list 5: the page whose number the
// label "name p.number" ends with; none for "None" or another label.
store::ObjectId ChosenMasterPage(win::HWND dialog) {
  const int16_t chosen = SelectedEntry(dialog, kNewPageMasterList);
  if (chosen <= 0) return 0;
  const std::string label = EntryText(dialog, kNewPageMasterList, chosen);
  const store::ObjectId found = shell::FindPageByNumber(shell::ParsePageLabelNumber(label.c_str()));
  // The number parsed from the label may belong to an ordinary page, so the page found must also
  // be a master page.
  return shell::IsMasterPageId(found) ? found : 0;
}

}  // namespace

// Returns 1 only for OK. Cancel ends the dialog with 2 because 0 is taken as a failure to start
// and brings up the error box.
int16_t RunNewPageTypeDialog(int16_t startup) {
  const int16_t result = shell::RunModalDialog(startup ? kDialogNewModel : kDialogNewPage,
                                               NewPageTypeDialogHandler, startup ? 1 : 0);
  if (result == 0) {
    api::ShowErrorBox(api::GetStringResource(kDialogStartFailedId));
    return 0;
  }
  return result == 1 ? 1 : 0;
}

int16_t NewPageTypeDialogHandler(win::HWND dialog, uint16_t code, uint16_t item, uint16_t,
                                 uint16_t) {
  switch (code) {
    case shell::kDialogInit:
      InitNewPageTypeDialog(dialog);
      return 1;
    case shell::kDialogDoubleClick:
    case shell::kDialogCommand:
      // The flag is cleared first, so the focus moves once per selection of the leaf type and
      // later events don't pull the user back into the field.
      if (g_dialog.focusLeafPending) {
        g_dialog.focusLeafPending = 0;
        win::SetFocus(win::GetDlgItem(dialog, kNewPageLeafField));
      }
      return 0;
    case shell::kDialogItemUsed:
      switch (item) {
        case kNewPageTypeList:
          UpdateLeafField(dialog);
          return 1;
        case kNewPageBrowse:
          BrowseForTemplate(dialog);
          return 1;
        case win::IDOK:
          // The choice is read from the controls, so it must be applied before the dialog is
          // ended.
          ApplyNewPageTypeChoice(dialog);
          shell::EndCurrentDialog(1);
          return 1;
        case win::IDCANCEL:
          shell::EndCurrentDialog(2);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void ApplyNewPageTypeChoice(win::HWND dialog) {
  const bool newModel = GetOption(43) == 0;
  int16_t type = SelectedEntry(dialog, kNewPageTypeList);
  if (type < 0) type = 0;
  // With a top page in an existing model, index 1 gives 1 + 5 = 6; otherwise it gives 1 + 3 = 4.
  NewPageFormat = static_cast<int16_t>(
      type + (g_dialog.hasTopPage && !newModel ? kShortListOffset : kLongListOffset));
  MethodSettings& settings = GetMethodSettings();
  if (NewPageFormat == kFormatIdef0Leaf) {
    const int length = win::GetWindowTextLength(win::GetDlgItem(dialog, kNewPageLeafField));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    win::GetDlgItemText(dialog, kNewPageLeafField, text.data(), length + 1);
    // The new copy replaces the old one, which is freed.
    char* copy = static_cast<char*>(api::AllocFar(static_cast<uint32_t>(std::strlen(text.c_str()) + 1)));
    if (copy) {
      std::memcpy(copy, text.c_str(), std::strlen(text.c_str()) + 1);
      if (settings.PendingLeafNumber) api::FreeFar(settings.PendingLeafNumber);
      settings.PendingLeafNumber = copy;
    }
  }
  if (newModel) {
    StoreTemplateChoice(dialog, kNewPageMasterList);
    // Stores the long-list index, not the format: format 4 is saved as 1, which initialization
    // reads back as the preset when there is no top page.
    WriteStartupInt(kKeyMethod, static_cast<int16_t>(NewPageFormat - kLongListOffset));
    return;
  }
  const store::ObjectId page = api::GetCurrentPage();
  // Master and palette pages and formats 14 to 16 take no master themselves, so they are assigned
  // 0 whatever the list shows.
  const bool takesMaster = NewPageFormat != kFormatMaster && NewPageFormat != kFormatPalette &&
                           (NewPageFormat < 14 || NewPageFormat > 16);
  shell::AssignMasterPage(page, takesMaster ? ChosenMasterPage(dialog) : 0);
}

// Only the first character is raised, so "a12" becomes "A12"; a number never typed gives an empty
// string.
std::string TypedLeafNumber() {
  const char* typed = GetMethodSettings().PendingLeafNumber;
  std::string text = typed ? typed : "";
  if (!text.empty() && std::islower(static_cast<unsigned char>(text[0])))
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string NewPageFormatLabel(int16_t format) {
  switch (format) {
    case kFormatIdef0:
      return "A-0";
    case kFormatIdef0Leaf: {
      const std::string text = TypedLeafNumber();
      std::string plain;
      // A leaf number that doesn't parse is shown just as typed, apart from its raised first
      // letter.
      return ParseNodeNumber(text, &plain) ? plain : text;
    }
    case 5: return api::GetStringResource(64010);
    case 6: return api::GetStringResource(64011);
    case kFormatMaster: return api::GetStringResource(64012);
    case 8: return api::GetStringResource(64014);
    case kFormatPalette: return api::GetStringResource(64046);
    case 14: return api::GetStringResource(64033);
    case 15: return api::GetStringResource(64034);
    case 16: return api::GetStringResource(64037);
    default: return {};
  }
}

// Differs from the startup form only in the default id handed on for missing keys: kKeyMaster
// here, 0 there.
void FillTemplateCombo(win::HWND dialog, uint16_t list) { FillTemplates(dialog, list, kKeyMaster); }

void FillStartupTemplateCombo(win::HWND dialog, uint16_t list) { FillTemplates(dialog, list, 0); }

void SaveMasterTemplateChoice(win::HWND dialog, uint16_t list) { StoreTemplateChoice(dialog, list); }

int16_t RememberTemplateSelection(const char* text) {
  for (int i = 0; i < kTemplateKeyCount; ++i) {
    // The match is exact, including case, and a null text is compared as an empty one.
    if (ReadStartup(TemplateKey(i), kKeyMaster) == (text ? text : "")) {
      // Written as a digit counting from 1, so master gives "1" and master3 gives "4", matching
      // how the selection is read back.
      const char position[2] = {static_cast<char>('1' + i), '\0'};
      WriteStartup(kKeyLastTemplateSelection, position);
      return 1;
    }
  }
  return 0;
}

void ShiftTemplateHistory() {
  // Runs from the oldest down so each value is copied before it is overwritten; going upwards
  // would spread master over all the keys. Master itself stays unchanged for the caller to
  // replace.
  for (int i = kTemplateKeyCount - 1; i >= 1; --i)
    WriteStartup(TemplateKey(i), ReadStartup(TemplateKey(i - 1), kKeyMaster).c_str());
}

void ReadStartupTemplatePath(char* path) {
  const int16_t selection = shell::FetchSettingInt(kSectionStartup, kKeyLastTemplateSelection, 1);
  // Selection 3 reads master2. Anything outside 1 to 4, including the 0 stored for "None", falls
  // back to master, and the use-master setting isn't consulted here.
  const int index = selection >= 1 && selection <= kTemplateKeyCount ? selection - 1 : 0;
  shell::FetchSettingString(path, kSectionStartup, TemplateKey(index), kKeyMaster);
}

void FillDecompositionMasterCombo(win::HWND dialog) {
  shell::FillMasterPageCombo(dialog, kNewPageMasterList, shell::FindPageByNumber(kFirstMasterPageNumber));
}

void ApplyDecompositionMaster(win::HWND dialog) {
  // The master goes to the page that refines the current object, not to the current page; without
  // such a page nothing is changed.
  const store::ObjectId child = api::GetObjectRefineId(api::GetCurrentObjectId());
  if (!child) return;
  // The page listed at the chosen position: a master page's own name may
  // hold a '.' or " p.", so the entry's text cannot be trusted to name it.
  shell::AssignMasterPage(child, shell::MasterPageAtComboPosition(SelectedEntry(dialog, kNewPageMasterList)));
}

}  // namespace method
