// The engine's services for the method layer: undo brackets, commands and
// tools, messages and prompts, picks, redrawing, switches and small
// conversions. Page windows, documents and pages made through the
// interface are in engine_interface_services_windows.cpp.
#include "store/engine_interface_services.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/date_time_text.h"
#include "engine/hit_testing.h"
#include "engine/merge_nodes.h"
#include "engine/object_deletion.h"
#include "engine/palette_pick.h"
#include "engine/picking.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "engine/tools.h"
#include "engine/connector_links.h"
#include "platform/gdi/gdi.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/command_router.h"
#include "shell/drawing_context.h"
#include "shell/engine_dialogs.h"
#include "shell/frame_window.h"
#include "shell/message_strip.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"

namespace engine {

namespace {
// Api::SetSelectionHandlesLocked writes this directly, which works only because both stand in the
// same source file; other code has to go through the accessor. The value is kept as given, not
// reduced to 0 or 1, so test it against 0.
int16_t g_handlesLocked = 0;
}  // namespace

// The switch lives with the interface that sets it; the page window's
// mouse-down reads it here.
int16_t GetHandlesLocked() { return g_handlesLocked; }

}  // namespace engine

namespace api {

namespace {

// On unless a caller turns it off around a bulk import.
int16_t g_autoAdjust = 1;

// The string buffer shared by GetStringResource: 127 characters and the end
// mark, overwritten by every call.
char g_stringBuffer[128];
// The buffer of ToStaticCountedString and GetCountedStringResource: a count
// byte and up to 255 characters.
char g_countedBuffer[256];

// Null gives an empty string with count 0. No end mark is written, and bytes past the count may be
// left over from an earlier, longer text, so readers must go by the count byte. The text must not
// lie in g_countedBuffer itself, since memcpy does not allow overlap.
const char* ToCounted(const char* text) {
  size_t n = text ? std::strlen(text) : 0;
  // The cut has to come before the narrowing to one byte: a length of 300 would otherwise be
  // stored as 44.
  if (n > 255) n = 255;
  g_countedBuffer[0] = static_cast<char>(static_cast<uint8_t>(n));
  if (n) std::memcpy(g_countedBuffer + 1, text, n);
  return g_countedBuffer;
}

// One box of the three: the text is copied before the caption is loaded, so
// that a text that came from the shared string buffer survives.
void ShowBox(const char* text, uint16_t captionId, const char* fallback, win::UINT icon) {
  const std::string copy = text ? text : "";
  std::string caption = shell::LoadResString(captionId);
  if (caption.empty()) caption = fallback;
  // The active window is noted before the box opens, because the box itself becomes active while
  // it is up.
  win::HWND owner = win::GetActiveWindow();
  win::MessageBox(owner, copy.c_str(), caption.c_str(), win::MB_OK | icon);
  // The box runs its own message loop, during which the owner may be destroyed, so the handle is
  // checked again before it gets the focus.
  if (owner && win::IsWindow(owner)) win::SetFocus(owner);
}

// The Get String dialog for a number: the edit starts empty for 0. 1 and
// the leading decimal number of the entry after OK.
Result AskForNumber(const char* caption, int32_t start, int32_t* value) {
  // The value is written only after OK. An entry with no leading number, even an empty one, counts
  // as 0 and still returns 1, so callers cannot tell it from a typed 0.
  char text[shell::kDialogStringMax + 1] = {};
  if (start != 0) std::snprintf(text, sizeof text, "%ld", static_cast<long>(start));
  if (!shell::PromptForString(caption, text, sizeof text)) return 0;
  *value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
  return 1;
}

// 20 is 16 + 4, so a kind that has either of these two bits passes.
int16_t IsNodeOrRegion(ObjectId id) { return (store::GetObjectKind(id) & 20) != 0 ? 1 : 0; }

}  // namespace

// ---- Undo brackets ----

Result ConfigureUndoLevels(int32_t levels, int16_t redo) {
  // Tearing down reports success whatever ConfigureUndo returns; only the other branch passes its
  // result on.
  if (levels == 0) {
    store::ConfigureUndo(0, redo);
    return 1;
  }
  return store::ConfigureUndo(levels, redo) ? 1 : 0;
}

Result SetUndoRecording(int16_t on) {
  store::EnableUndoRecording(on);
  return 1;
}

// Pair each call with EndUndoableChange, on early exits too, or the step stays open and later
// changes join it.
Result BeginUndoableChange(int16_t continueStep) {
  if (continueStep)
    store::ContinueUndoStep(0);
  else
    store::OpenUndoStep(0);
  return 1;
}

Result EndUndoableChange() {
  store::CloseUndoStep();
  return 1;
}

Result ClearUndo() {
  store::ClearUndoHistory();
  return 1;
}

// The result is 1 even when there was nothing to undo, so it does not tell whether anything
// changed.
Result UndoLastStep() {
  if (store::Undo()) {
    // Undo can remove or bring back objects, so the selection is checked before the repaint, which
    // would otherwise work with a stale list.
    engine::ValidateSelection();
    UpdateCurrentPageWindow();
  }
  return 1;
}

Result IsUndoStepOpen() { return store::UndoStepIsOpen() ? 1 : 0; }

Result RecordCustomUndo(store::UndoCallback callback, uint32_t data) {
  // The entry belongs to the open step, so a caller brackets this with BeginUndoableChange and
  // EndUndoableChange. A null callback is refused because undo would have nothing to call.
  if (!callback || !store::UndoStepIsOpen()) return 0;
  return store::AppendUndoEntry(store::kUndoEntryCustom, data, callback) ? 1 : 0;
}

// Either pointer may be null; the redo switch comes back as the result as well, and whether
// recording is on is fetched but not handed out.
int16_t GetUndoSettings(int32_t* levels, int16_t* redo) {
  int16_t on = 0, r = 0;
  int32_t n = 0;
  store::GetUndoConfiguration(&on, &n, &r);
  if (levels) *levels = n;
  if (redo) *redo = r;
  return r;
}

store::CopyUndoExtraHook SetCopyUndoExtraHook(store::CopyUndoExtraHook function) {
  // The old function is read before it is replaced, so that the caller can put it back later or
  // call it from its own hook.
  store::CopyUndoExtraHook previous = store::GetHookTable().CopyUndoExtra;
  store::SetCopyUndoExtraHook(function);
  return previous;
}

// ---- Commands, tools and modes ----

Result ExecuteCommand(uint16_t command) {
  shell::DispatchCommand(command, 0, 0);
  return 1;
}

Result ExecuteCommandAlias(uint16_t command) { return ExecuteCommand(command); }

Result SelectToolAndExecute(uint16_t command, int16_t tool) {
  // The tool is set first so that the command already finds it in force. It is not put back
  // afterwards.
  shell::SetActiveTool(tool);
  return ExecuteCommand(command);
}

int16_t SetActiveToolById(int16_t tool) {
  const int16_t previous = shell::GetActiveTool();
  shell::SetActiveTool(tool);
  return previous;
}

// This reads the chosen tool, whereas SetActiveToolById reads and sets the active one; the two are
// separate values.
int16_t GetCurrentToolId() { return shell::GetCurrentTool(); }

void ResetTools() { shell::ClearTools(1); }

Result ResetToSelectionTool() {
  engine::CancelCurrentMode();
  return 1;
}

Result IsTextEditMode() { return engine::IsTextMode() ? 1 : 0; }

void SetTextEditMode(int16_t on) {
  // This stands before the early return, so the marks are hidden even when the mode already
  // matches.
  engine::ShowSelectionMarks(0);
  // Reduced to 0 or 1 so that the comparison with the current mode holds; an argument of 5 would
  // otherwise never equal a mode of 1.
  on = on ? 1 : 0;
  if (engine::IsTextMode() == on) return;
  engine::SetTextMode(on);
  if (!on) engine::EndTextEdit();
}

int16_t SetCursorMode(int16_t mode) {
  const int16_t previous = shell::GetCursorMode();
  shell::SetToolCursor(mode);
  return previous;
}

Result SetPendingPlacement(ObjectId object) {
  // Without a waiting pick even object 0 returns 0, and the tools are left alone.
  if (!engine::HasPickedPaletteObject()) return 0;
  if (object == 0) {
    engine::DropPalettePick();
    // With the pick dropped the placing tool has nothing to put down, so the tools go back as
    // well.
    shell::ClearTools(1);
    return 1;
  }
  if (!store::IsNode(object) || !store::IsValidObject(object)) return 0;
  return engine::CopyPaletteObjectToBuffer(object) ? 1 : 0;
}

// ---- Strings, messages and prompts ----

const char* GetStringResource(uint16_t id) {
  CopyToCallerBuffer(g_stringBuffer, sizeof g_stringBuffer, shell::LoadResString(id));
  return g_stringBuffer;
}

// The text goes straight into the counted buffer, so up to 255 characters survive here against 127
// in GetStringResource. The temporary string lives until ToCounted has returned, which keeps its
// pointer valid for the copy.
const char* GetCountedStringResource(uint16_t id) {
  return ToCounted(shell::LoadResString(id).c_str());
}

// The three boxes differ in caption resource and icon; the literal caption is used when the
// resource loads as empty.
void ShowErrorBox(const char* text) { ShowBox(text, 11, "Error", win::MB_ICONSTOP); }
void ShowWarningBox(const char* text) { ShowBox(text, 12, "Caution", win::MB_ICONEXCLAMATION); }
void ShowInformationBox(const char* text) {
  ShowBox(text, 13, "Information", win::MB_ICONINFORMATION);
}

Result ConfirmYesNo(const char* text) {
  // The cursor mode is saved because a caller may ask in the middle of long work with the wait
  // cursor showing; it is put back whatever the answer.
  const int16_t cursor = shell::GetCursorMode();
  shell::SetToolCursor(0);
  const int16_t yes = engine::ConfirmMessage(text ? text : "");
  shell::SetToolCursor(cursor);
  return yes ? 1 : 0;
}

Result AskForString(const char* caption, char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  // The dialog hands back at most its 255 characters, and never more than
  // the caller's buffer holds; the buffer changes only on OK.
  char text[shell::kDialogStringMax + 1] = {};
  // The buffer is input too: it must hold a terminated string on entry, as its text becomes the
  // start of the edit.
  CopyToCallerBuffer(text, sizeof text, buffer);
  // The smaller of the two sizes, end mark included: a capacity of 20 allows 19 characters, a
  // capacity of 1000 is held to the size of the local text.
  const int room = capacity < static_cast<int>(sizeof text) ? capacity : static_cast<int>(sizeof text);
  if (!shell::PromptForString(caption, text, room)) return 0;
  CopyToCallerBuffer(buffer, static_cast<size_t>(capacity), text);
  return 1;
}

Result AskForInteger(const char* caption, int16_t* value) {
  if (!value) return 0;
  int32_t entered = 0;
  if (!AskForNumber(caption, *value, &entered)) return 0;
  *value = static_cast<int16_t>(entered);
  return 1;
}

Result AskForLong(const char* caption, int32_t* value) {
  if (!value) return 0;
  int32_t entered = 0;
  if (!AskForNumber(caption, *value, &entered)) return 0;
  *value = entered;
  return 1;
}

Result ValidateRange(int32_t, int32_t, int32_t, uint16_t) { return 1; }

void ShowStatusMessage(const char* text) { shell::ShowStatusString(text ? text : ""); }
void ClearStatusMessage() { shell::ClearStatusString(); }

win::HWND ShowMessageStrip(const char* text, int16_t lines) {
  return shell::ShowMessageStrip(text, lines);
}
void HideMessageStrip() { shell::HideMessageStrip(); }

Result Beep(int16_t) {
  win::MessageBeep(win::MB_ICONEXCLAMATION);
  return 1;
}

void DelayTicks(uint32_t ticks) { store::WaitTicks(ticks); }

// ---- Picking with the mouse ----

ObjectId PickObjectOnPage(int16_t kindMask, uint32_t flags) {
  const ObjectId page = engine::GetCurrentPage();
  if (!page) return 0;
  return engine::PickObject(kindMask, page, flags);
}

// The engine fills a list of its own, which is copied into a fresh buffer that then belongs to the
// caller. The caller's record is changed only after every step has worked.
Result PickObjectsWithFilter(IdList* list, int16_t kindMask, uint32_t flags,
                             store::FilterPickHook filter) {
  const ObjectId page = engine::GetCurrentPage();
  if (!list || !page) return 0;
  const store::FilterPickHook previous = store::GetHookTable().FilterPick;
  store::SetFilterPickHook(filter);
  ObjectId* picked = nullptr;
  int16_t count = 0;
  const int16_t done = engine::PickObjects(&picked, &count, kindMask, page, flags);
  // Put back before the result is looked at, so that no return path leaves the caller's filter
  // installed.
  store::SetFilterPickHook(previous);
  // A cancelled pick may still have left a list, so it is freed here too. Past this test the count
  // is above 0, which the size calculation below relies on.
  if (!done || count <= 0) {
    store::FreeIdList(picked);
    return 0;
  }
  auto* ids = static_cast<ObjectId*>(store::AllocFarBuffer(static_cast<uint32_t>(count) * sizeof(ObjectId)));
  if (!ids) {
    store::FreeIdList(picked);
    return 0;
  }
  std::memcpy(ids, picked, static_cast<size_t>(count) * sizeof(ObjectId));
  store::FreeIdList(picked);
  list->ids = ids;
  list->count = count;
  return 1;
}

ObjectId PickPageFromStructure() { return shell::PickPage(1, 191); }

ObjectId FindObjectAtPagePoint(FixedCoord x, FixedCoord y, int16_t kindMask) {
  const ObjectId page = engine::GetCurrentPage();
  if (!page) return 0;
  // Starts at 0, so the result is 0 unless the search stores an object.
  ObjectId found = 0;
  engine::FindObjectAtPoint(page, kindMask, store::FixedCoordToInt(x), store::FixedCoordToInt(y),
                            &found, 0, 0);
  return found;
}

// Two tests must pass: the mouse in client pixels inside the reduced client area, then the page
// point inside the page extent. On failure x and y are not written.
Result GetCursorPoint(FixedCoord* x, FixedCoord* y) {
  win::HWND window = shell::GetLiveActivePageWindow();
  const ObjectId page = window ? shell::GetPageWindowPage(window) : 0;
  if (!page || !x || !y) return 0;
  win::POINT screen{};
  win::GetCursorPos(&screen);
  win::POINT client = screen;
  win::ScreenToClient(window, &client);
  win::RECT area{};
  shell::GetReducedClientRect(window, &area);
  // PtInRect leaves out the right and bottom edges, while the extent test below includes them:
  // with area.right 300, a client x of 300 fails, but a page point exactly on extent.right passes.
  if (!win::PtInRect(&area, client)) return 0;
  store::Point p{};
  shell::GetCursorPagePoint(&p, 0, 0);
  store::Rect extent{};
  shell::GetPageExtent(page, &extent);
  if (p.h < extent.left || p.h > extent.right || p.v < extent.top || p.v > extent.bottom) return 0;
  *x = store::IntToFixedCoord(p.h);
  *y = store::IntToFixedCoord(p.v);
  return 1;
}

Result SetCursorPoint(FixedCoord x, FixedCoord y) {
  // Point takes the vertical value first, hence y before x.
  shell::SetCursorPagePoint(store::Point{store::FixedCoordToInt(y), store::FixedCoordToInt(x)});
  return 1;
}

Result GetModifierKeyState(store::ModifierRecord* record) {
  if (!record) return 0;
  store::GetModifierKeys(record);
  return 1;
}

// ---- Redrawing and the selection marks ----

Result RedrawObject(ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  const int32_t kind = store::GetObjectKind(object);
  if (kind == store::ObjectKind::Page || kind == store::ObjectKind::Node ||
      kind == store::ObjectKind::Region) {
    // Layout comes first because it can change what has to be painted.
    engine::RelayoutObject(object, 1);
    engine::InvalidateObject(object);
  } else if (kind == store::ObjectKind::Connector) {
    engine::InvalidateObject(object);
  }
  // A page is its own page; for other kinds the owning page is looked up. An object on a page that
  // is not current is left for the ordinary paint message.
  const ObjectId page = kind == store::ObjectKind::Page ? object : store::GetPageOfObject(object);
  if (page && page == engine::GetCurrentPage()) UpdateCurrentPageWindow();
  return 1;
}

Result RedrawPageObject(ObjectId page) {
  if (!store::IsPage(page)) return 0;
  engine::RedrawPage(page);
  // UpdateWindow paints at once instead of waiting for the message loop. A page without an open
  // window has nothing to repaint and still gives 1.
  if (win::HWND window = shell::FindPageWindow(page)) win::UpdateWindow(window);
  return 1;
}

void UpdateCurrentPageWindow() {
  const ObjectId page = engine::GetCurrentPage();
  if (!page) return;
  if (win::HWND window = shell::FindPageWindow(page)) win::UpdateWindow(window);
}

// The object is ignored: the marks of the whole selection change.
void ShowSelectionHandles(ObjectId, int16_t visible) { engine::ShowSelectionMarks(visible ? 1 : 0); }

void SetSelectionHandlesShown(int16_t shown) {
  shown = shown ? 1 : 0;
  if (engine::AreSelectionMarksShown() != shown) engine::ShowSelectionMarks(shown);
}

// The marks code works on the current selection, so the list is made the selection for one call
// and the real one then returns. Count 0 with a null list is accepted.
Result ShowSelectionMarksFor(int16_t count, const ObjectId* list, int16_t visible) {
  if (count < 0 || count > store::kScratchListCapacity || (count > 0 && !list)) return 0;
  // The whole list is checked before the selection is touched, so a refused call changes nothing.
  for (int16_t i = 0; i < count; ++i)
    if (!IsNodeOrRegion(list[i])) return 0;
  // A real copy is needed, since GetSelectionList points into the engine's own list, which the
  // replacement overwrites.
  const std::vector<ObjectId> saved(engine::GetSelectionList(),
                                    engine::GetSelectionList() + engine::GetSelectionCount());
  engine::ReplaceSelection(list, count);
  engine::ShowSelectionMarks(visible ? 1 : 0);
  engine::ReplaceSelection(saved.data(), static_cast<int16_t>(saved.size()));
  return 1;
}

Result DiscardCachedPicture() { return engine::FreeCachedPicture(1) ? 1 : 0; }

// ---- Switches and small services ----

int16_t SetConnectorRefinementSync(int16_t on) {
  shell::GetDocumentSettings().CreatePortNodes = on;
  return on;
}

// Despite the names, this setter writes CreateCrossConns, while SetConnectorRefinementSync is the
// one that writes CreatePortNodes.
void SetConnectorPortSync(int16_t on) { shell::GetDocumentSettings().CreateCrossConns = on; }

// The engine:: prefix matters here and in the wrappers below: without it the name would find this
// function, which would call itself.
void SetDeleteAttachedConnectors(int16_t on) { engine::SetDeleteAttachedConnectors(on); }

int16_t SetKeepPortNodes(int16_t on) {
  engine::SetKeepPortNodes(on);
  return on;
}

int16_t GetKeepPortNodes() { return engine::GetKeepPortNodes(); }

void SetAutoAdjust(int16_t on) { g_autoAdjust = on; }
int16_t GetAutoAdjust() { return g_autoAdjust; }

int16_t SetSelectionHandlesLocked(int16_t value) {
  engine::g_handlesLocked = value;
  return value;
}

int16_t GetMergeOptions(int16_t* mergeText, int16_t* mergeConnectorText, int16_t* third) {
  int16_t a = 0, b = 0, c = 0;
  engine::GetMergeOptions(&a, &b, &c);
  if (mergeText) *mergeText = a;
  if (mergeConnectorText) *mergeConnectorText = b;
  if (third) *third = c;
  return c;
}

int16_t SetMergeOptions(int16_t mergeText, int16_t mergeConnectorText, int16_t third) {
  return engine::SetMergeOptions(mergeText, mergeConnectorText, third);
}

// The low 15 bits are the fraction, and bit 14 is worth one half. 49152 is 1.5 and gives 1 + 1 =
// 2; 49151 gives 1. Adding the bit after the shift avoids an overflow near the top of the range.
int32_t FixedToInt(FixedCoord value) { return (value >> 15) + ((value >> 14) & 1); }

FixedCoord IntToFixed(int32_t points) {
  // Shifted as unsigned because a left shift of a negative signed value is undefined before C++20.
  // 3 points give 98304.
  return static_cast<FixedCoord>(static_cast<uint32_t>(points) << 15);
}

const char* ToStaticCountedString(const char* text) { return ToCounted(text); }

void CopyCountedString(char* destination, int capacity, const char* source) {
  if (!destination || capacity <= 0) return;
  // Read as unsigned so that lengths of 128 to 255 do not turn negative.
  size_t n = source ? static_cast<uint8_t>(source[0]) : 0;
  // The count byte takes one place: with capacity 10 and a source length of 20, n becomes 9 and
  // the stored count says 9. No end mark follows.
  if (n + 1 > static_cast<size_t>(capacity)) n = static_cast<size_t>(capacity) - 1;
  destination[0] = static_cast<char>(static_cast<uint8_t>(n));
  // Memmove lets source and destination be the same buffer, for cutting a string in place.
  if (n) std::memmove(destination + 1, source + 1, n);
}

char* TrimBlanks(char* text) {
  if (!text) return text;
  // The end is exclusive. For "  ab " start stops at 2 and end at 4, so two characters move to the
  // front and the end mark goes to index 2. For all blanks start meets end and the text becomes
  // empty.
  size_t start = 0, end = std::strlen(text);
  while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (start) std::memmove(text, text + start, end - start);
  text[end - start] = '\0';
  return text;
}

void DrawLineTo(FixedCoord x, FixedCoord y) {
  const int16_t h = store::FixedCoordToInt(x), v = store::FixedCoordToInt(y);
  // A polygon being recorded takes the point and nothing is drawn. Otherwise LineTo also moves the
  // pen, so successive calls form a connected line; without a drawing context the call does
  // nothing.
  if (store::GetRecordingPolygon()) {
    store::AddPolygonPoint(h, v);
    return;
  }
  if (win::HDC dc = shell::GetDrawingContext()) win::LineTo(dc, h, v);
}

Result ContainsObjectCorners(ObjectId container, ObjectId object) {
  if (!store::IsValidObject(container) || !store::IsValidObject(object)) return 0;
  store::Rect r{};
  if (!store::GetShapeRect(object, &r)) return 0;
  // Each pair is vertical, then horizontal. Only these four points are tested, so an outline with
  // a notch can hold all of them and still cut across the rectangle.
  const store::Point corners[4] = {{r.top, r.left}, {r.top, r.right}, {r.bottom, r.left}, {r.bottom, r.right}};
  for (const store::Point& p : corners)
    if (!engine::ObjectContainsPoint(p, container)) return 0;
  return 1;
}

uint32_t GetClockSeconds(uint32_t* value) {
  uint32_t shifted = 0;
  const uint32_t seconds = engine::CurrentTimeStamp(&shifted);
  if (value) *value = shifted;
  return seconds;
}

Result FormatCurrentDate(int16_t style, char* buffer, int capacity) {
  if (style < 0 || style > 3 || !buffer || capacity <= 0) return 0;
  // The formatter is given no capacity, so it writes into a local array of the engine's size, and
  // the cut to the caller's capacity happens in the copy. FormatCurrentTime works the same way.
  char text[engine::kDateTimeTextSize] = {};
  engine::FormatTodayDate(style, text);
  CopyToCallerBuffer(buffer, static_cast<size_t>(capacity), text);
  return 1;
}

void FormatCurrentTime(int16_t withSeconds, char* buffer, int capacity) {
  // With no result to return, an unusable buffer is passed over silently.
  if (!buffer || capacity <= 0) return;
  char text[engine::kDateTimeTextSize] = {};
  engine::FormatClockTime(withSeconds, text);
  CopyToCallerBuffer(buffer, static_cast<size_t>(capacity), text);
}

int16_t StartEngineInterface() { return 666; }
void NoOperation() {}
Result AlwaysTrue() { return 1; }
Result AlwaysFalse() { return 0; }

}  // namespace api
