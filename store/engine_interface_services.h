// The engine call interface: the engine's services: undo brackets, commands,
// messages and prompts, picks, page windows, documents and files, switches
// and small conversions.
//
// Callers' other names for a member are given beside it ("callers: ...").
// Every member that writes a caller's string buffer takes the buffer's
// capacity in bytes, cuts what does not fit and always terminates.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/document_files.h"  // SaveDataAs, re-exported below
#include "store/engine_interface_types.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"  // the memory calls, re-exported below
#include "store/undo.h"
#include "store/utility.h"

namespace api {

// ---- Undo brackets ----
// Levels not 0: sets the number of levels and whether redo is offered,
// keeping the history; whether that worked. 0: tears both rings down; 1.
Result ConfigureUndoLevels(int32_t levels, int16_t redo);
// While the rings exist: whether changes are recorded at all. 1.
Result SetUndoRecording(int16_t on);
// Opens a step for the changes that follow. With continueStep the current
// step is reopened instead when it holds entries, so that the changes join
// the previous command's (nesting when a step is open already). 1.
Result BeginUndoableChange(int16_t continueStep);
// Closes the innermost step. 1.
Result EndUndoableChange();
// callers: ClearEngineUndo. Discards the whole undo and redo history. 1.
Result ClearUndo();
// callers: RevertLastChange. Undoes the current step when there is one
// (it moves to the redo ring) and repaints what it restored. 1.
Result UndoLastStep();
Result IsUndoStepOpen();
// callers: AddUndoClosure. While a step is open: an entry that makes undo
// and redo call the callback with the data token; 0 when no step is open.
Result RecordCustomUndo(store::UndoCallback callback, uint32_t data);
// The number of levels and whether redo is offered; the redo switch.
int16_t GetUndoSettings(int32_t* levels, int16_t* redo);
// Installs hook CopyUndoExtra; the function that was installed before.
store::CopyUndoExtraHook SetCopyUndoExtraHook(store::CopyUndoExtraHook function);

// ---- Commands, tools and modes ----
// Runs a command exactly as if it had been chosen from a menu: hook
// BeforeCommand, the command table or the method dispatcher, hook
// AfterCommand. 1 once it has been routed.
Result ExecuteCommand(uint16_t command);
// callers: RunEngineCommand. The same contract; the method layer runs 171
// Hide Regions, 172 Show Regions and 208 Redraw through it.
Result ExecuteCommandAlias(uint16_t command);
// Puts the tool in force, then runs the command.
Result SelectToolAndExecute(uint16_t command, int16_t tool);
// The tool in force; the previous one.
int16_t SetActiveToolById(int16_t tool);
// The tool the user chose: a command id, 0 the pointer.
int16_t GetCurrentToolId();
// The chosen and the active tool back to the pointer, its cursor shown.
void ResetTools();
// Ends the current tool or text mode as Escape does. 1.
Result ResetToSelectionTool();
Result IsTextEditMode();
// Hides the current object's selection marks, then switches text mode when
// it differs; switching off also ends the text edit.
void SetTextEditMode(int16_t on);
// 0 the arrow, 4 the wait cursor, else the cursor of that tool; the
// previous mode.
int16_t SetCursorMode(int16_t mode);
// Only while a palette pick waits in the copy buffer for the placing tool:
// object 0 drops it and puts the tools back to the pointer; a node becomes
// what the placing tool puts down next (a copy of it, with the nodes
// connected to it, replaces the buffer's content). 0 when nothing waits or
// the object is not a node.
Result SetPendingPlacement(ObjectId object);

// ---- Strings, messages and prompts ----
// The text of a string resource in one static 128-byte buffer (127
// characters) that every call overwrites.
const char* GetStringResource(uint16_t id);
// The same text as a length-prefixed string, in a static buffer.
const char* GetCountedStringResource(uint16_t id);
// A message box over the active window with OK and the caption "Error"
// (stop icon), "Caution" (exclamation) or "Information"; the focus goes
// back to that window afterwards. The text is copied before the caption is
// loaded, so a text from GetStringResource survives.
void ShowErrorBox(const char* text);
void ShowWarningBox(const char* text);
// callers: ShowInfoBox.
void ShowInformationBox(const char* text);
// A Yes/No question captioned "Confirm" over the frame, with the normal
// cursor meanwhile; 1 for Yes.
Result ConfirmYesNo(const char* text);
// The Get String dialog under the caption, starting with the buffer's
// text: 1 after OK with the entry in the buffer (at most the dialog's 255
// characters and never more than capacity - 1), else 0 and the buffer
// untouched.
Result AskForString(const char* caption, char* buffer, int capacity);
// callers: PromptForNumber / PromptForLong. The same dialog for a number:
// empty at the start for 0, else the number; on OK the leading decimal
// number of the entry goes into the value (1), else 0 and the value stays.
Result AskForInteger(const char* caption, int16_t* value);
Result AskForLong(const char* caption, int32_t* value);
// callers: CheckIntegerRange. Accepts every value. 1.
Result ValidateRange(int32_t value, int32_t low, int32_t high, uint16_t nameId);
// A fixed text in the status line until ClearStatusMessage.
void ShowStatusMessage(const char* text);
void ClearStatusMessage();
// The docked message strip with the text in a strip of `lines` lines; its
// filter sees every message of the main loop while it is shown.
win::HWND ShowMessageStrip(const char* text, int16_t lines);
void HideMessageStrip();
// The warning beep. 1.
Result Beep(int16_t ignored);
// callers: PauseTicks. Waits, handling no messages, until `ticks` intervals
// of 16 ms of the platform clock have passed.
void DelayTicks(uint32_t ticks);

// ---- Picking with the mouse ----
// The object of the kinds the user clicks on the current page (flags: low
// word PickFlags, high word PickFlags2); 0 when cancelled or without a
// current page. The current object stays as it was.
ObjectId PickObjectOnPage(int16_t kindMask, uint32_t flags);
// Several objects picked on the current page with the filter in hook
// FilterPick for the pick's duration (the hook's earlier value is put back
// afterwards). 1 and the list (freed with FreeIdList) when something was
// picked, else 0 and the list untouched.
Result PickObjectsWithFilter(IdList* list, int16_t kindMask, uint32_t flags,
                             store::FilterPickHook filter);
// The page the user clicks in the page structure window, 0 for none.
ObjectId PickPageFromStructure();
// callers: HitTestAtPoint. The topmost selectable object of the kinds under
// the point (FixedCoord, rounded to page units) on the current page.
ObjectId FindObjectAtPagePoint(FixedCoord x, FixedCoord y, int16_t kindMask);
// The mouse in page coordinates of the active page window, not snapped; 0
// when it lies outside the window's visible page area.
Result GetCursorPoint(FixedCoord* x, FixedCoord* y);
// Moves the mouse to a page point of the active page window. 1.
Result SetCursorPoint(FixedCoord x, FixedCoord y);
// Shift, Ctrl, Alt and Caps Lock. 1.
Result GetModifierKeyState(store::ModifierRecord* record);

// ---- Redrawing and the selection marks ----
// Valid object: a page, node or region laid out again and invalidated with
// its contents, a connector invalidated; repainted at once on the current
// page.
Result RedrawObject(ObjectId object);
// Page only: laid out again and repainted.
Result RedrawPageObject(ObjectId page);
// Repaints at once what is invalid in the current page's window.
void UpdateCurrentPageWindow();
// Draws or erases the handles of the selected objects.
void ShowSelectionHandles(ObjectId object, int16_t visible);
// Draws or erases the handles only when that changes what is shown.
void SetSelectionHandlesShown(int16_t shown);
// Up to the list limit of nodes or regions: their handles drawn or erased,
// the real selection put back afterwards.
Result ShowSelectionMarksFor(int16_t count, const ObjectId* list, int16_t visible);
// Frees the cached picture under the root (hook BeforeDiscardPicture may
// veto).
Result DiscardCachedPicture();

// ---- Page windows, view and zoom ----
// Opens a window for the page from its stored appearance (shown 0: window
// flags 0x100). Nothing for a page whose window is open.
Result OpenPageWindowFor(ObjectId page, int16_t shown);
// The page's window made the active MDI child after hook
// BeforeActivatePage allowed it; 0 without a window or on a veto.
win::HWND ActivatePageWindow(ObjectId page);
// The page's window to the bottom, the next page window behind it to the
// top; 0 when there is none.
Result SendPageWindowBack(ObjectId page);
// 1 shown, 2 no window, 3 minimised, 4 maximised; 0 for a non-page or when
// the page says its window is open and it is not found.
int16_t GetPageWindowState(ObjectId page);
// 1 restores an open window or opens one, 2 closes, 3 minimises and 4
// maximises an open one; 0 when the state needs a window the page lacks.
Result SetPageWindowState(ObjectId page, int16_t state);
// MDI-client pixels of a window neither minimised nor maximised, else the
// stored placement of a page without a window.
Result GetPageWindowRectangle(ObjectId page, int16_t* x, int16_t* y, int16_t* width,
                              int16_t* height);
// Moves and sizes the window without changing the Z order, or stores the
// placement of a page without one.
Result SetPageWindowRectangle(ObjectId page, int16_t x, int16_t y, int16_t width, int16_t height);
Result SetPageWindowTitle(ObjectId page, const char* text);
// The window of the page that holds the object, 0 when none.
win::HWND FindObjectPageWindowOf(ObjectId object);
// The page a page window shows, 0 for anything else.
ObjectId GetWindowPage(win::HWND window);
// x and y in points: the point scrolled to the window's upper left corner,
// or stored as the scroll position of a page without a window.
Result ScrollPageTo(ObjectId page, int16_t x, int16_t y);
// byOwningNode: the object centred in the window of its owning node's page;
// else scrolled into view (not on a palette page).
Result ScrollObjectIntoView(ObjectId object, int16_t byOwningNode);
// callers: ZoomToRect. The area (centre and size) becomes the view of the
// page's window.
Result ZoomToArea(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width, FixedCoord height);
// The part of the page the window's client area shows (withScrollBars: the
// scroll bars' room too); all four cleared first.
Result GetPageViewArea(ObjectId page, FixedCoord* left, FixedCoord* top, FixedCoord* right,
                       FixedCoord* bottom, int16_t withScrollBars);
Result GetPageViewOrigin(ObjectId page, FixedCoord* left, FixedCoord* top);
// The MDI client area in pixels; both cleared first.
Result GetClientAreaSize(int32_t* width, int32_t* height);
Result GetClientAreaSizeShort(int16_t* width, int16_t* height);
// Pixels per inch of the MDI client's device context (0, 0 without one).
Result GetScreenResolution(int16_t* x, int16_t* y);

// ---- Documents, files and printing ----
// Whether the open diagram has at least one page.
Result IsDiagramOpen();
// The changed flag that Close asks about; the value set.
int16_t SetDiagramChanged(int16_t changed);
Result IsDiagramChanged();
// Discards the open diagram without asking; untitled afterwards.
void CloseDiagramQuietly();
// callers: LoadPageFile. Adds the pages of a diagram or page file to the
// open document; the load's result (0 success).
int16_t OpenDiagramFile(const char* path);
// -1 while a diagram with pages is open. Otherwise loads the file as the
// document; on success the path becomes the document's. The load's result;
// kFileBadName for a path the document path cannot hold.
int16_t OpenDiagramIfNone(const char* path);
// The path becomes the document path and Save As runs; the old path comes
// back when the save fails. 0 also for a path that does not fit.
Result SaveDiagramAs(const char* path);
// While a diagram with pages is open: the path (null clears path and title)
// becomes the document's and the caption follows. 0 for a path that does
// not fit, changing nothing.
Result SetDocumentName(const char* path);
// 0 when the file can be opened, else the file layer's error code.
int16_t FileExists(const char* path);
// Prints through the print job: mode 2 the range of the first two numbers
// (either order), mode 3 the list of count numbers, other modes without a
// list. Numbers come from `numbers` when given, else from the pages.
Result PrintPages(int16_t mode, const ObjectId* pages, const uint16_t* numbers, int16_t count);
// The first object the copy buffer holds, 0 when it is empty.
ObjectId GetFirstCopyBufferObject();
// While a file is read: the new id of what the file calls oldId.
ObjectId MapReadObjectId(int16_t unused1, int16_t unused2, ObjectId oldId);
// While a file of the other byte order is read: hook ConvertObjectData on
// an object with an attribute list, with the stored header's two values.
Result ConvertReadObjectData(ObjectId object, int32_t headerLong, int16_t headerWord);

// ---- Pages made through the interface ----
// Page type 1 or 2: a top-level page with the default geometry, 100 %,
// line type 1, hairline, named "unnamed", stamped, placed and opened with
// the window flags. 0 when it cannot be made.
ObjectId CreatePageWithWindow(int16_t pageType, int16_t windowFlags);
// The same; each of x, y, width and height that is not -1 replaces the
// computed placement; a window only with open; without activate the page
// that was current is activated again.
ObjectId CreatePageAt(int16_t pageType, int16_t open, int16_t activate, int32_t x, int32_t y,
                      int32_t width, int32_t height);
ObjectId CreatePageWindowAt(int32_t x, int32_t y, int32_t width, int32_t height);

// ---- Switches and small services ----
// CreatePortNodes of the Document Settings; the value set.
int16_t SetConnectorRefinementSync(int16_t on);
// CreateCrossConns of the Document Settings.
void SetConnectorPortSync(int16_t on);
// callers: SetDeleteConnectorsWithNode.
void SetDeleteAttachedConnectors(int16_t on);
// callers: SetPortNodeProtection. The value set.
int16_t SetKeepPortNodes(int16_t on);
int16_t GetKeepPortNodes();
// Whether placed objects make the page grow (off around bulk imports).
void SetAutoAdjust(int16_t on);
int16_t GetAutoAdjust();
// While not 0 a click on a handle of the single selected object starts no
// reshape; the value set.
int16_t SetSelectionHandlesLocked(int16_t value);
// The three merge options; the third.
int16_t GetMergeOptions(int16_t* mergeText, int16_t* mergeConnectorText, int16_t* third);
int16_t SetMergeOptions(int16_t mergeText, int16_t mergeConnectorText, int16_t third);
// Whole points <-> FixedCoord; FixedToInt rounds at the half.
int32_t FixedToInt(FixedCoord value);
FixedCoord IntToFixed(int32_t points);
// The text (cut to 255 characters) as a length-prefixed string in one
// static buffer.
const char* ToStaticCountedString(const char* text);
// Copies a length-prefixed string: the length byte and that many
// characters, cut to what `capacity` bytes hold.
void CopyCountedString(char* destination, int capacity, const char* source);
// White space off both ends, in place; the text.
char* TrimBlanks(char* text);
// A line from the pen position to the point on the engine's drawing
// context, or the point appended to the polygon being recorded.
void DrawLineTo(FixedCoord x, FixedCoord y);
// callers: ShapeInsideObject. Whether all four corners of the object's
// shape rectangle lie inside the container's outline.
Result ContainsObjectCorners(ObjectId container, ObjectId object);
// The present time: `value` gets the seconds plus 2,082,758,400; the
// platform clock's own count.
uint32_t GetClockSeconds(uint32_t* value);
// Today's date in date style 0 to 3; 0 for another style (buffer untouched).
Result FormatCurrentDate(int16_t style, char* buffer, int capacity);
void FormatCurrentTime(int16_t withSeconds, char* buffer, int capacity);
// Called once at start-up before the method layer is installed. 666.
int16_t StartEngineInterface();
void NoOperation();
Result AlwaysTrue();
Result AlwaysFalse();

// ---- Re-exported for the method layer, no copies ----
using store::AllocDataHandle;
using store::AllocFar;
using store::AllocFarBuffer;
using store::AllocHandle;
using store::FillBytes;
using store::FreeDataHandle;
using store::FreeFar;
using store::FreeFarBuffer;
using store::FreeHandle;
using store::GetDataHandleSize;
using store::GetHandleSize;
using store::GetLastMemError;
using store::LockDataHandle;
using store::LockHandle;
using store::MoveHugeMemory;
using store::ReallocFarBuffer;
using store::ResizeDataHandle;
using store::ResizeHandle;
using store::SaveDataAs;
using store::UnlockDataHandle;
using store::UnlockHandle;

}  // namespace api
