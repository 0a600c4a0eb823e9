/*
 * Asks the user for small pieces of input through modal dialogs and applies or returns the
 * answers. A public function resets and fills g_request, then RunDialog points g_parts at the
 * dialog's callbacks, and SharedProc calls them to fill the controls and to read them back on OK.
 * Only a result of OK makes the caller take values out of g_request, so Cancel leaves its
 * variables and the engine's settings as they were. ToggleSelectionDomain works without a dialog,
 * from the state of a bar button.
 */
#include "shell/engine_dialogs.h"

#include "shell/bars.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/rendering.h"
#include "engine/selection_domain.h"
#include "engine/selection_state.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/dialog_runner.h"
#include "shell/menu_state.h"
#include "shell/page_window.h"
#include "shell/startup_seams.h"
#include "shell/string_loader.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr int kEditText = 1152;
constexpr int kButtonReset = 1033;
// Two dialogs use these same item ids for different boxes: the domain kinds in one, the
// selectability settings in the other.
constexpr int kCheck1 = 1040, kCheck2 = 1041, kCheck3 = 1042, kCheck4 = 1043;
constexpr int kRadioThisPageOnly = 1056, kRadioWithSubpages = 1057;

constexpr uint16_t kIdDeletePageCaption = 229;
constexpr uint16_t kIdDeletePageQuestion = 230;
constexpr uint16_t kIdInvalidAngle = 4435;

// What the open dialog works on; the dialogs are modal and do not nest in
// each other, so one record serves them all.
struct Request {
  // Borrowed from the caller, so it has to outlive the dialog; null keeps the template's own
  // title.
  const char* caption = nullptr;
  char text[kDialogStringMax + 1] = {};
  int16_t angle = 0;
  int16_t withSubpages = 0;
  int16_t domain = 0;
  // Object Selectability.
  int16_t current = 0, future = 0, currentEnabled = 0, selectable = 0, mixedAllowed = 0;
};
Request g_request;

// What SetSelectability offers when nothing is selected; it changes only when that dialog is
// confirmed with its third box checked.
int16_t g_defaultSelectable = 1;

// One dialog's own parts: its start, its OK (false keeps the dialog open)
// and its other buttons. The shared procedure centres it and ends it on OK
// and Cancel.
struct DialogParts {
  void (*init)(win::HWND dialog);
  bool (*ok)(win::HWND dialog);
  // May be null, in which case SharedProc reports other commands as not handled. init and ok are
  // called unchecked, so both must be set.
  void (*item)(win::HWND dialog, int id);
};
const DialogParts* g_parts = nullptr;

win::BOOL SharedProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  if (message == win::WM_INITDIALOG) {
    g_parts->init(dialog);
    CenterOnFrame(dialog);
    return 1;
  }
  if (message != win::WM_COMMAND) return 0;
  // wParam is taken as the bare item id; the notification is not looked at, so item runs for each
  // notification a control sends and must tolerate repeats.
  const int id = static_cast<int>(wParam);
  if (id == win::IDOK) {
    if (g_parts->ok(dialog)) win::EndDialog(dialog, 1);
  } else if (id == win::IDCANCEL) {
    win::EndDialog(dialog, 0);
  } else if (g_parts->item) {
    g_parts->item(dialog, id);
  } else {
    return 0;
  }
  return 1;
}

// 1 after OK.
bool RunDialog(uint16_t id, const DialogParts& parts) {
  // The previous parts are put back afterwards, so a dialog started from another one's callback
  // would not leave the outer dialog with the wrong callbacks. The shared g_request has no such
  // protection.
  const DialogParts* outer = g_parts;
  g_parts = &parts;
  const int result = win::DialogBox(resources::ProgramInstance(), win::MAKEINTRESOURCE(id),
                                    GetPageWindowFrame(), SharedProc);
  g_parts = outer;
  // Cancel gives 0 and a failed creation -1, so both count as not confirmed.
  return result == 1;
}

// Copies a text into a buffer of the given capacity, cut to fit.
void CopyCut(char* out, int capacity, const char* text, int most) {
  if (capacity <= 0) return;
  // The shortest limit wins, with one byte kept for the terminator: a text of 20 characters in a
  // buffer of 10 is cut to 9.
  const int n = std::min({static_cast<int>(std::strlen(text)), most, capacity - 1});
  std::memcpy(out, text, static_cast<size_t>(n));
  out[n] = '\0';
}

// The two text dialogs: the edit starts with the text and OK takes back
// what it holds.
const DialogParts kTextParts{
    [](win::HWND dialog) {
      if (g_request.caption) win::SetWindowText(dialog, g_request.caption);
      // The limit matches the request's buffer, which has one byte more for the terminator, so OK
      // reads back everything the user could type.
      win::SendDlgItemMessage(dialog, kEditText, win::EM_LIMITTEXT, kDialogStringMax, 0);
      win::SetDlgItemText(dialog, kEditText, g_request.text);
    },
    [](win::HWND dialog) {
      win::GetDlgItemText(dialog, kEditText, g_request.text, kDialogStringMax + 1);
      return true;
    },
    nullptr};

int16_t PromptText(uint16_t id, const char* caption, char* text, int capacity) {
  if (text == nullptr || capacity <= 0) return 0;
  g_request = Request{};
  g_request.caption = caption;
  // The dialog edits a copy, so the caller's text changes only after OK, and is then cut to the
  // caller's own capacity.
  CopyCut(g_request.text, kDialogStringMax + 1, text, kDialogStringMax);
  if (!RunDialog(id, kTextParts)) return 0;
  CopyCut(text, capacity, g_request.text, kDialogStringMax);
  return 1;
}

// A decimal whole number, optionally signed, that fits 16 bits.
bool ParseAngle(const char* text, int16_t* angle) {
  const char* p = text;
  while (*p == ' ') ++p;
  const char* start = p;
  if (*p == '-' || *p == '+') ++p;
  // A digit must follow the sign directly. Without this test an empty text, for which strtol
  // returns 0, would pass as an angle of 0.
  if (*p < '0' || *p > '9') return false;
  char* end = nullptr;
  const long value = std::strtol(start, &end, 10);
  while (*end == ' ') ++end;
  // Anything left after the number and its trailing spaces is refused: " -45 " gives -45, but
  // "4.5" stops at the point and fails. "40000" fails on the range, and a number too long for
  // strtol comes back as the limit of long, which normally fails there as well.
  if (*end != '\0' || value < INT16_MIN || value > INT16_MAX) return false;
  *angle = static_cast<int16_t>(value);
  return true;
}

const DialogParts kRadialParts{
    [](win::HWND dialog) { win::SetDlgItemText(dialog, kEditText, std::to_string(g_request.angle).c_str()); },
    [](win::HWND dialog) {
      char text[32];
      win::GetDlgItemText(dialog, kEditText, text, sizeof text);
      // A bad entry reports the error, returns the focus to the edit and keeps the dialog open for
      // another try; g_request.angle is left unchanged.
      if (ParseAngle(text, &g_request.angle)) return true;
      store::ShowErrorMessage(kIdInvalidAngle);
      win::SetFocus(win::GetDlgItem(dialog, kEditText));
      return false;
    },
    nullptr};

const DialogParts kDeletePageParts{
    [](win::HWND dialog) {
      // Starts on the choice that deletes less, so pressing OK at once spares the subpages.
      win::CheckRadioButton(dialog, kRadioThisPageOnly, kRadioWithSubpages, kRadioThisPageOnly);
    },
    [](win::HWND dialog) {
      g_request.withSubpages = win::IsDlgButtonChecked(dialog, kRadioWithSubpages) == 1 ? 1 : 0;
      return true;
    },
    nullptr};

// The Selection Domain boxes and their bits.
struct DomainBox {
  int item;
  int16_t bit;
};
// The bits do not follow the order of the boxes: the second box stands for 0x4 and the third for
// 0x2, so a domain of 0x5 checks the first two. Showing and reading both go through this table,
// which keeps them in agreement.
constexpr DomainBox kDomainBoxes[] = {
    {kCheck1, 0x1}, {kCheck2, 0x4}, {kCheck3, 0x2}, {kCheck4, 0x8}};

void ShowDomain(win::HWND dialog, int16_t domain) {
  for (const DomainBox& box : kDomainBoxes)
    win::CheckDlgButton(dialog, box.item, (domain & box.bit) ? 1 : 0);
}

const DialogParts kDomainParts{
    [](win::HWND dialog) { ShowDomain(dialog, g_request.domain); },
    [](win::HWND dialog) {
      // Built up from 0, so a bit that has no box in the table is dropped on OK.
      int16_t domain = 0;
      for (const DomainBox& box : kDomainBoxes)
        if (win::IsDlgButtonChecked(dialog, box.item) == 1) domain = static_cast<int16_t>(domain | box.bit);
      g_request.domain = domain;
      return true;
    },
    [](win::HWND dialog, int id) {
      // Only the boxes change here; the domain itself waits for OK, and Cancel still discards the
      // reset.
      if (id == kButtonReset) ShowDomain(dialog, engine::kDefaultSelectionDomain);
    }};

constexpr win::UINT kIndeterminate = 2;

const DialogParts kSelectabilityParts{
    [](win::HWND dialog) {
      const Request& r = g_request;
      // The mixed state is shown when several objects are selected, and otherwise the box shows
      // the single object's state or the default.
      win::CheckDlgButton(dialog, kCheck1, r.mixedAllowed ? kIndeterminate : (r.selectable == 1 ? 1 : 0));
      win::CheckDlgButton(dialog, kCheck2, r.current ? 1 : 0);
      win::CheckDlgButton(dialog, kCheck3, r.future ? 1 : 0);
      win::EnableWindow(win::GetDlgItem(dialog, kCheck2), r.currentEnabled ? 1 : 0);
    },
    [](win::HWND dialog) {
      Request& r = g_request;
      const win::UINT state = win::IsDlgButtonChecked(dialog, kCheck1);
      // -1 stands for a box left mixed, which SetSelectability takes as no change at all.
      r.selectable = state == kIndeterminate ? -1 : static_cast<int16_t>(state == 1 ? 1 : 0);
      r.current = win::IsDlgButtonChecked(dialog, kCheck2) == 1 ? 1 : 0;
      r.future = win::IsDlgButtonChecked(dialog, kCheck3) == 1 ? 1 : 0;
      return true;
    },
    [](win::HWND dialog, int id) {
      // The box steps through three states; the mixed one only where the
      // objects are mixed.
      if (id == kCheck1 && !g_request.mixedAllowed && win::IsDlgButtonChecked(dialog, kCheck1) == kIndeterminate)
        win::CheckDlgButton(dialog, kCheck1, 0);
      if (id == kButtonReset) win::CheckDlgButton(dialog, kCheck1, 1);
    }};

}  // namespace

int16_t PromptRadialAngle(int16_t* angle) {
  if (angle == nullptr) return 0;
  g_request = Request{};
  g_request.angle = *angle;
  if (!RunDialog(kRadialAlignDialogId, kRadialParts)) return 0;
  *angle = g_request.angle;
  return 1;
}

int16_t PromptSelectTo(char* text, int capacity) {
  // With a null caption the dialog keeps the title of its template.
  return PromptText(kSelectToDialogId, nullptr, text, capacity);
}

int16_t PromptForString(const char* caption, char* text, int capacity) {
  return PromptText(kGetStringDialogId, caption ? caption : "", text, capacity);
}

int16_t ConfirmDeletePage(int16_t hasSubpages, int16_t* withSubpages) {
  if (withSubpages == nullptr) return 0;
  // A page with subpages gets the dialog with the two choices; one without gets a plain question,
  // and its answer for subpages is 0. A result of 0 means cancelled, with *withSubpages untouched.
  if (hasSubpages) {
    g_request = Request{};
    if (!RunDialog(kDeletePageDialogId, kDeletePageParts)) return 0;
    *withSubpages = g_request.withSubpages;
    return 1;
  }
  const std::string caption = LoadResString(kIdDeletePageCaption);
  const std::string text = LoadResString(kIdDeletePageQuestion);
  if (win::MessageBox(GetPageWindowFrame(), text.c_str(), caption.c_str(),
                      win::MB_OKCANCEL | win::MB_ICONQUESTION) != win::IDOK)
    return 0;
  *withSubpages = 0;
  return 1;
}

int16_t SetSelectionDomain() {
  g_request = Request{};
  g_request.domain = engine::GetSelectionDomainBits();
  // Cancel also returns 1, so the result does not tell whether the domain changed.
  if (!RunDialog(kSelectionDomainDialogId, kDomainParts)) return 1;
  engine::SetSelectionDomainBits(g_request.domain);
  SetMenuStateStale(1);
  return 1;
}

int16_t ToggleSelectionDomain(uint16_t command) {
  int16_t bits = 0;
  switch (command) {
    case 216: bits = 0x1; break;
    case 217: bits = 0x2; break;
    // One button governs two kinds, so both bits go on or off together: from a domain of 0x3,
    // state 1 gives 0xF and any other state gives 0x3.
    case 255: bits = 0xC; break;
    default: return 1;
  }
  // The button has stepped already when its command runs: its new state
  // says whether the kinds are taken.
  if (!FindBarStateButton(command)) return 1;
  const int16_t state = GetBarStateButtonState(command);
  int16_t domain = engine::GetSelectionDomainBits();
  domain = static_cast<int16_t>(state == 1 ? (domain | bits) : (domain & ~bits));
  engine::SetSelectionDomainBits(domain);
  return 1;
}

int16_t RibbonDomainCommand(uint16_t command) { return ToggleSelectionDomain(command); }

int16_t SetSelectability() {
  using store::ObjectId;
  const int16_t count = engine::GetSelectionCount();
  const ObjectId* list = engine::GetSelectionList();
  Request& r = g_request;
  r = Request{};
  // Several objects start as mixed without their flags being compared, so pressing OK at once
  // changes none of them.
  if (count > 1) {
    r.selectable = -1;
    r.mixedAllowed = 1;
  } else if (count == 1) {
    const auto flags = static_cast<uint32_t>(store::GetObjectField(list[0], store::ObjectField::Flags));
    // The flag has the opposite sense of the setting: an object with MASK set is not selectable.
    // The loop that writes the flags inverts the value in the same way.
    r.selectable = (flags & store::ObjectFlag::MASK) ? 0 : 1;
  } else {
    r.selectable = g_defaultSelectable;
  }
  // With a selection the dialog starts out aimed at the selected objects, and without one at the
  // default, since the box for current objects is disabled then.
  if (count > 0) {
    r.current = 1;
    r.currentEnabled = 1;
  } else {
    r.future = 1;
  }
  if (!RunDialog(kSelectabilityDialogId, kSelectabilityParts) || r.selectable == -1) return 1;
  // The dialog is modal, but the list is read afresh in case it moved.
  const int16_t now = engine::GetSelectionCount();
  list = engine::GetSelectionList();
  if (r.current && now > 0) {
    // One undo step encloses the whole loop, so a single undo takes back the change for all the
    // objects.
    store::OpenUndoStep(0);
    for (int16_t i = 0; i < now; ++i) {
      store::SetObjectFlags(list[i], store::ObjectFlag::MASK, r.selectable ? 0 : 1);
      engine::InvalidateObject(list[i]);
    }
    store::CloseUndoStep();
  }
  if (r.future) g_defaultSelectable = r.selectable;
  return 1;
}

int16_t GetDefaultSelectability() { return g_defaultSelectable; }

}  // namespace shell
