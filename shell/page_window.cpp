// The "Page" window procedure: messages turned into engine actions,
// activation, the hit test, mouse and key input, the shell state the page
// windows share, the class registration, and the frame's layout and window
// arrangement commands.
#include "shell/page_window.h"

#include "shell/command_router.h"
#include "engine/handle_dragging.h"
#include "engine/tools.h"
#include "engine/rendering.h"
#include "engine/text_layout.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_editing.h"
#include "engine/text_references.h"
#include "platform/gdi/gdi.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/drawing_context.h"
#include "shell/page_window_seams.h"
#include "store/document_files.h"
#include "engine/hit_testing.h"
#include "shell/scroll.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace shell {

namespace {

// Turns the messages of a page window into engine calls, steered by state that the page windows
// share. Activation records the active window and its device context, the focus messages keep the
// focus flag, and a left press reaches the engine only when both agree. Typed characters open one
// undo step per run of typing, which a later press with a tool, or the loss of activation, brings
// to an end. Palette windows take a separate path: the hit test itself starts a pick, and a
// message brings the result back.
win::HWND g_frame = 0;
win::HWND g_mdiClient = 0;
win::HWND g_activePageWindow = 0;
// One flag for the page windows together: 1 from WM_SETFOCUS, 0 from WM_KILLFOCUS, and 0 when the
// frame goes away.
int16_t g_pageFocus = 0;
// Set when a window that is not an icon is activated. It falls when the posted kPageMsgActivated
// arrives or when OnMouseActivate swallows a click, whichever comes first.
int16_t g_justActivated = 0;
int16_t g_selectionHidden = 0;
// While this is 1 an undo step is open, so a path that ends the typing has to reset it, or the
// next character would record no snapshot.
int16_t g_typingUndoMark = 0;
int16_t g_windows31 = 1;
// The packed screen point of the last palette pick, which PageHitTest compares so that repeated
// hit tests at one point do not pick again.
uint32_t g_lastPalettePickPoint = 0xFFFFFFFF;

constexpr win::WPARAM kVirtualKeyComma = 0xBC;
constexpr win::WPARAM kVirtualKeyPeriod = 0xBE;
constexpr win::WPARAM kLeftGuillemet = 0xAB;
constexpr win::WPARAM kRightGuillemet = 0xBB;
constexpr int16_t kToolLabel = 138;
constexpr int16_t kToolDrag = 158;
constexpr int16_t kToolModifyTextBox = 243;
constexpr int16_t kToolPlacePalette = 113;
constexpr int16_t kCommandClose = 103;
constexpr int16_t kCommandTurnOnText = 140;
constexpr int16_t kCommandChild = 189;

// The command router sits behind the frame's WM_COMMAND.
void DispatchFrameCommand(int16_t command) {
  // Sent rather than posted, so the command has run when this returns. PageCharInput relies on
  // that when it tests text mode straight afterwards. Without a frame the command is dropped.
  if (g_frame) win::SendMessage(g_frame, win::WM_COMMAND, static_cast<win::WPARAM>(command), 0);
}

// Both conditions are needed: callers go on to use the block and its object, so the edit flag
// alone is not enough.
bool IsTextInEdit() { return engine::IsTextInEdit() != 0 && engine::GetActiveTextBlock() != 0; }

// The caret or selection of the text in edit hidden and its scroll bar
// removed (or both brought back).
void HideTextInEdit() {
  if (!IsTextInEdit()) return;
  engine::ShowEditedTextSelection(0);
  UpdateTextScrollBar(engine::GetCurrentObject(), 0);
}
void ShowTextInEdit() {
  if (!IsTextInEdit()) return;
  // The reverse order of HideTextInEdit: the scroll bar returns first, then the selection is
  // drawn.
  UpdateTextScrollBar(engine::GetCurrentObject(), 1);
  engine::ShowEditedTextSelection(1);
}

// Converts a mouse message's client pixels to page units through the context's mapping. With a
// context of 0 the pixels are returned unconverted.
store::Point ClientPointToPage(win::HDC dc, win::LPARAM lParam) {
  // The casts to int16_t keep the sign, so a point left of or above the client area stays
  // negative: a low word of 0xFFFB gives x = -5.
  win::POINT p{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))),
               static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(lParam)))};
  if (dc) win::DPtoLP(dc, &p, 1);
  // A store Point holds v before h, so y goes first.
  return store::Point{static_cast<int16_t>(p.y), static_cast<int16_t>(p.x)};
}

// Packs v into the low word and h into the high word, so {v 3, h 5} gives 0x00050003. The inner
// uint16_t casts stop a negative v from spilling into h.
int32_t PackPoint(store::Point p) {
  return static_cast<int32_t>(static_cast<uint16_t>(p.v) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(p.h)) << 16));
}

// Page units to points: divided by 4, remainders 2 and 3 rounded up.
int16_t UnitsToPoints(int16_t v) {
  // Division truncates toward zero and the remainder takes the sign of v, hence the two mirrored
  // tests: 6 gives 2, 5 gives 1, and -7 gives -1 with remainder -3, so -2.
  int q = v / 4, r = v % 4;
  if (r >= 2) ++q;
  if (r <= -2) --q;
  return static_cast<int16_t>(q);
}

// Reaches the PageCreateRecord through two levels: the window's creation data points to the MDI
// creation data, whose lParam points to the record. The record has to stay alive only while the
// window is being created.
void OnCreate(win::HWND window, win::LPARAM lParam) {
  auto* cs = win::LParamTo<win::CREATESTRUCT>(lParam);
  auto* mcs = cs ? static_cast<win::MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
  const PageCreateRecord* record = mcs ? win::LParamTo<PageCreateRecord>(mcs->lParam) : nullptr;
  if (!record) return;
  win::HDC dc = TakePageWindowContext(window);
  // The texts are bound to this window's context before any redraw, so that RedrawPage at the end
  // works with the context they will be shown in.
  BindTextBlocks(record->page, window, dc, 0);
  SetupPageMapping(window, dc, record->page, record->zoom, record->scrollOrigin);
  // The stored origin is a Point {v, h}; the bars take x low, y high.
  uint32_t v = record->scrollOrigin & 0xFFFF, h = record->scrollOrigin >> 16;
  // Swaps the halves: v 20 and h 300 are stored as 0x012C0014 and passed on as 0x0014012C.
  InitPageScrollBars(window, dc, h | (v << 16));
  if (record->layOutTexts) engine::RedrawPage(record->page);
}

// Handles both sides of a switch between windows. A nonzero wParam means activation, with the
// activated window in the low word of lParam, and zero means this window is losing it.
void OnActivate(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
  win::HWND activated = static_cast<win::HWND>(win::LOWORD(static_cast<win::DWORD>(lParam)));
  if (wParam) {
    g_activePageWindow = activated;
    // Drawing and mouse conversion go through the active context, so it is set before the page is
    // made current below.
    SetActivePageContext(TakePageWindowContext(activated));
    if (!win::IsIconic(activated)) g_justActivated = 1;
    // Posted, not sent, so the just-activated flag outlives the activation itself and drops only
    // when the queue is read again.
    win::PostMessage(activated, kPageMsgActivated, 0, 0);
    win::SetFocus(activated);
    store::ObjectId page = GetPageWindowPage(activated);
    // A window detached by SavePageWindowState reports page 0 and makes nothing current.
    if (page) {
      engine::MakePageCurrent(page, static_cast<int16_t>(0x8000));
      engine::ClearSelection();
      // Undo history does not reach across a change of page, so it is emptied here and on
      // deactivation.
      store::ClearUndoHistory();
      store::CallOnPageActivatedHook(page);
    }
  } else {
    (void)window;
    // Text editing ends while the old window's context is still the active one, as it is cleared
    // only at the end of this branch.
    if (IsTextInEdit()) {
      engine::EndTextEdit();
      g_typingUndoMark = 0;
    }
    engine::ShowSelectionMarks(0);
    store::ClearUndoHistory();
    g_activePageWindow = 0;
    SetActivePageContext(0);
  }
}

void OnDoubleClick(win::LPARAM lParam) {
  store::Point point = ClientPointToPage(GetActivePageContext(), lParam);
  store::ObjectId current = engine::GetCurrentObject();
  store::ObjectId object = current;
  // In text mode the current object stays the target. Otherwise the object under the pointer is
  // looked up and has to be the current one for the double click to count.
  if (!engine::IsTextModeOn())
    object = engine::FindObjectAtPoint(engine::GetCurrentPage(), point, 0x1C, 0x1002, 0x100);
  if (object != current) return;
  engine::ShowSelectionMarks(0);
  // The hook can suppress the program's own reaction by returning 0.
  if (!store::CallOnDoubleClickHook(current)) return;
  // With text in edit, a double click in its view selects a word and one outside the view does
  // nothing more. If the selection starts in a reference, the object's ordinary double-click
  // action below applies instead.
  if (IsTextInEdit() && !engine::IsSelectionStartInReference()) {
    store::Rect view;
    engine::GetTextViewRect(&view);
    if (store::RectContainsPoint(&point, &view)) {
      engine::SelectTextFontAndColors();
      engine::SelectWordAtPoint(point);
    }
    return;
  }
  if (engine::GetCurrentTool() == kToolModifyTextBox)
    engine::ResetTextBox(current);
  else
    DispatchFrameCommand(kCommandChild);
}

win::LRESULT OnMouseActivate(win::HWND window, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  // Default handling is left to a window that already has the focus or is an icon, unless an
  // activation has just taken place.
  if (!g_justActivated && (g_pageFocus || win::IsIconic(window)))
    return win::DefMDIChildProc(window, message, wParam, lParam);
  g_justActivated = 0;
  if (g_activePageWindow && win::IsWindow(g_activePageWindow))
    win::SetFocus(g_activePageWindow);
  else if (g_frame)
    win::SetFocus(g_frame);
  // Activates the window but discards the click, so the press that brings a page forward does not
  // also select or move something on it.
  return win::MA_ACTIVATEANDEAT;
}

// Ends a palette pick. A nonzero value switches to the placing tool with nothing selected, and
// zero puts the tools away.
void OnPalettePicked(win::LPARAM picked) {
  if (picked) {
    shell::ClearTools(0);
    engine::ShowSelectionMarks(0);
    engine::ClearSelection();
    shell::SetCurrentTool(kToolPlacePalette);
  } else {
    shell::ClearTools(1);
  }
}

}  // namespace

// ---- The frame and shared state ----

void SetPageWindowParents(win::HWND frame, win::HWND mdiClient) {
  g_frame = frame;
  g_mdiClient = mdiClient;
  // With the frame gone, the window handle and context kept here would be stale, so they are
  // dropped along with the flags that go with them.
  if (!frame) {
    g_activePageWindow = 0;
    SetActivePageContext(0);
    g_pageFocus = 0;
    g_justActivated = 0;
  }
}
win::HWND GetPageWindowFrame() { return g_frame; }
win::HWND GetPageWindowMdiClient() { return g_mdiClient; }

int16_t RegisterPageWindowClass(win::HINSTANCE instance) {
  win::WNDCLASS wc{};
  // CS_OWNDC gives each window a context of its own that keeps its settings, so the mapping made
  // in OnCreate still holds whenever TakePageWindowContext is called. CS_DBLCLKS is what makes
  // WM_LBUTTONDBLCLK arrive.
  wc.style = win::CS_HREDRAW | win::CS_VREDRAW | win::CS_DBLCLKS | win::CS_OWNDC;
  wc.lpfnWndProc = PageWindowProc;
  // The extra bytes hold the page id and the scroll bar flags at the kPageData offsets, so size
  // and offsets must change together.
  wc.cbWndExtra = kPageWindowExtraBytes;
  wc.hInstance = instance;
  wc.hIcon = win::LoadIcon(instance, "QuorvelPage");
  wc.lpszClassName = kPageClassName;
  return win::RegisterClass(&wc) ? 1 : 0;
}

win::HWND GetActivePageWindow() { return g_activePageWindow; }
int16_t GetPageFocusFlag() { return g_pageFocus; }
int16_t GetJustActivatedFlag() { return g_justActivated; }
int16_t GetSelectionHiddenFlag() { return g_selectionHidden; }
void SetSelectionHiddenFlag(int16_t hidden) { g_selectionHidden = hidden; }
int16_t GetTypingUndoMark() { return g_typingUndoMark; }
void ClearTypingUndoMark() { g_typingUndoMark = 0; }
void SetWindows31Flag(int16_t flag) { g_windows31 = flag; }

// Returns the window's own context, which callers do not release, or 0 for a window that no longer
// exists.
win::HDC TakePageWindowContext(win::HWND window) {
  if (!window || !win::IsWindow(window)) return 0;
  return g_windows31 ? win::GetDC(window) : win::GetDCEx(window, 0, 0);
}

// ---- The window procedure ----

win::LRESULT PageWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                            win::LPARAM lParam) {
  // The table entry is tested first so that no record is built for each message when no filter is
  // installed.
  if (store::GetHookTable().FilterWindowMessage) {
    store::HookMessage record{GetPageWindowPage(window), window, message, wParam, lParam, 1};
    // A filter that returns 0 has taken the message over. With default_flag cleared, its lParam is
    // the result. Otherwise default processing runs with the values it left in the record.
    if (!store::CallFilterWindowMessageHook(&record)) {
      if (!record.default_flag) return record.lParam;
      return win::DefMDIChildProc(window, record.message, record.wParam, record.lParam);
    }
    // The filter may have rewritten the message, so the switch below works on the changed values.
    message = record.message;
    wParam = record.wParam;
    lParam = record.lParam;
  }

  switch (message) {
    case win::WM_CREATE:
      OnCreate(window, lParam);
      break;
    case win::WM_DESTROY:
      // Puts a stock font back into the window's context, so that it no longer holds the font
      // selected last.
      if (win::HDC dc = TakePageWindowContext(window))
        win::SelectObject(dc, win::GetStockObject(win::SYSTEM_FONT));
      // Has to happen here, while the window still exists: its scroll origin, placement and page
      // id are read from it.
      ReleasePageWindow(window);
      break;
    case win::WM_SIZE:
      // A minimised window has no page area to scroll, so its bars are left alone.
      if (wParam == win::SIZE_RESTORED || wParam == win::SIZE_MAXIMIZED)
        UpdatePageScrollBars(window);
      break;
    case win::WM_SETFOCUS:
      g_pageFocus = 1;
      ShowTextInEdit();
      break;
    case win::WM_KILLFOCUS:
      // Marks and text selection are taken off the page before the focus flag falls.
      engine::ShowSelectionMarks(0);
      HideTextInEdit();
      g_pageFocus = 0;
      break;
    case win::WM_PAINT:
      PaintPageWindow(window);
      return 0;
    case win::WM_MOUSEACTIVATE:
      return OnMouseActivate(window, message, wParam, lParam);
    case win::WM_NCHITTEST:
      return PageHitTest(window, message, wParam, lParam);
    case win::WM_NCLBUTTONDOWN:
    case win::WM_NCLBUTTONDBLCLK:
      // A press on the title bar or frame can start moving or sizing in the default procedure. The
      // text selection is hidden before that, and the flag records that it was.
      if (window == g_activePageWindow) {
        engine::ShowSelectionMarks(0);
        if (IsTextInEdit()) {
          HideTextInEdit();
          g_selectionHidden = 1;
        }
      }
      break;
    case win::WM_KEYDOWN:
      if (wParam == win::VK_ESCAPE) {
        engine::CancelCurrentMode();
      } else if (win::GetKeyState(win::VK_CONTROL) & 0x8000) {
        if (wParam == kVirtualKeyComma) PageCharInput(window, kLeftGuillemet, 0);
        if (wParam == kVirtualKeyPeriod) PageCharInput(window, kRightGuillemet, 0);
      }
      break;
    case win::WM_CHAR:
      PageCharInput(window, wParam, lParam);
      break;
    case win::WM_SYSCOMMAND:
      // Windows uses the low four bits of the system command itself, so they are masked off.
      // Closing the last page window becomes the frame's Close command instead of leaving the
      // document without one.
      if ((wParam & 0xFFF0) == win::SC_CLOSE && CountPageWindows() == 1) {
        DispatchFrameCommand(kCommandClose);
        return 0;
      }
      break;
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
      HandlePageScroll(window, message, static_cast<int16_t>(wParam),
                       static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(lParam))));
      break;
    case win::WM_LBUTTONDOWN:
      // A press in another window, or before the page has the focus, is ignored.
      if (window == g_activePageWindow && g_pageFocus) {
        store::Point point = ClientPointToPage(GetActivePageContext(), lParam);
        engine::ShowSelectionMarks(0);
        PageMouseDown(wParam, point);
      }
      return 0;
    case win::WM_LBUTTONDBLCLK:
      OnDoubleClick(lParam);
      return 0;
    case win::WM_RBUTTONDOWN:
      engine::CancelCurrentMode();
      return 0;
    case win::WM_MDIACTIVATE:
      OnActivate(window, wParam, lParam);
      return 0;
    case kPageMsgActivated:
      g_justActivated = 0;
      return 0;
    case kPageMsgPalettePicked:
      OnPalettePicked(lParam);
      return 0;
    default:
      break;
  }
  return win::DefMDIChildProc(window, message, wParam, lParam);
}

// ---- Mouse and keys ----

void PageMouseDown(win::WPARAM keyFlags, store::Point point) {
  // Shift held, taken from the hook's record or else from the message. The press then goes to the
  // first taker: the tool in hand, text mode, a handle of the single selected object, an object,
  // or the empty page.
  int16_t extend;
  if (store::GetHookTable().FilterMouseDown) {
    store::Point inPoints{UnitsToPoints(point.v), UnitsToPoints(point.h)};
    store::ModifierRecord modifiers;
    store::GetModifierKeys(&modifiers);
    // A nonzero answer uses up the press. Shift is read after the call, so the hook can change it.
    if (store::CallFilterMouseDownHook(PackPoint(inPoints), &modifiers)) return;
    extend = modifiers.shift ? 1 : 0;
  } else {
    extend = (keyFlags & win::MK_SHIFT) ? 1 : 0;
  }

  store::ObjectId page = engine::GetCurrentPage();
  store::Rect pageRect;
  store::GetObjectGeometryRect(page, &pageRect);
  if (!store::RectContainsPoint(&point, &pageRect)) return;

  int16_t tool = engine::GetCurrentTool();
  if (tool != 0) {
    // Typing still holds an undo step open. It is completed and closed here, before the tool
    // starts a change of its own.
    if (IsTextInEdit() && g_typingUndoMark) {
      engine::EndTextEdit();
      store::RecordUndoSnapshot(engine::GetCurrentObject(), 1);
      store::CloseUndoStep();
      g_typingUndoMark = 0;
    }
    store::Rect view;
    // With the label tool, a press inside the text being edited moves within that text rather than
    // creating another label.
    if (tool == kToolLabel && IsTextInEdit() && engine::GetTextViewRect(&view) &&
        store::RectContainsPoint(&point, &view)) {
      engine::TextClick(point, extend);
    } else {
      engine::dispatch_tool_create(tool, static_cast<int16_t>(!extend));
    }
    return;
  }

  if (engine::IsTextModeOn()) {
    store::Rect view;
    if (IsTextInEdit() && engine::GetTextViewRect(&view) && store::RectContainsPoint(&point, &view)) {
      engine::SelectTextFontAndColors();
      engine::TextClick(point, extend);
      return;
    }
    store::ObjectId found = engine::FindObjectAtPoint(page, point, 0x1C, 0x2002, 0);
    // In text mode a press outside the edited text can only move to another object. The current
    // object or empty space leaves things as they are.
    if (found && found != engine::GetCurrentObject()) {
      engine::PushRecentObject(store::GetParent(found), found);
      engine::SetCurrentObject(found, 1);
    }
    return;
  }

  // Handles are tried before the object search, so a handle wins over an object lying under it.
  // The whole drag makes one undo step.
  if (engine::GetSelectionCount() == 1 && !engine::GetHandlesLocked()) {
    int16_t handle = -1;
    if (engine::FindSelectionHandle(point, &handle, 1)) {
      store::OpenUndoStep(0);
      engine::DragObjectHandle(engine::GetCurrentObject(), handle, 0);
      store::CloseUndoStep();
      return;
    }
  }
  store::ObjectId found = engine::FindObjectAtPoint(page, point, 0x1C, 0x1002, 0);
  if (found) {
    engine::DiscardSelectionCopy();
    // Shift toggles membership: a selected object is removed and an unselected one added. Without
    // Shift, a selected object only becomes the current one, while an unselected one has to be
    // accepted by SetCurrentObject or the press ends.
    if (engine::IsObjectSelected(found)) {
      if (extend)
        engine::RemoveFromSelection(found);
      else
        engine::SetCurrentObject(found, 0x8000);
    } else if (extend) {
      engine::AddToSelection(found);
      engine::SetCurrentObject(found, 0x8000);
    } else if (!engine::SetCurrentObject(found, 2)) {
      return;
    }
    engine::PushRecentObject(store::GetParent(found), found);
    // The wait separates a click from a drag: if the button is up after 7 ticks, the press only
    // selected. Connectors are not dragged this way.
    store::WaitTicks(7);
    if (store::IsKeyOrButtonDown(win::VK_LBUTTON) && !store::IsConnector(engine::GetCurrentObject())) {
      // The drag tool is in hand only for this one drag, and ClearTools puts it away afterwards.
      shell::SetCurrentTool(kToolDrag);
      engine::dispatch_tool_create(kToolDrag, 1);
      shell::ClearTools(1);
    }
    return;
  }
  // A plain press on the empty page clears the selection but keeps a copy of it, which the next
  // press on an object discards.
  if (!extend && engine::GetSelectionCount() > 0) {
    engine::KeepSelectionCopy();
    engine::ClearSelection();
    store::WaitTicks(4);
  }
  // Rubber-band selection starts only if the button is still held. With Shift the existing
  // selection was left in place above.
  if (store::IsKeyOrButtonDown(win::VK_LBUTTON)) {
    engine::RubberBandSelect(extend);
    shell::ClearTools(1);
  }
}

void PageCharInput(win::HWND window, win::WPARAM character, win::LPARAM keyData) {
  if (store::GetHookTable().FilterKey) {
    store::ModifierRecord modifiers;
    store::GetModifierKeys(&modifiers);
    if (store::CallFilterKeyHook(&modifiers,
                                 static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(keyData))),
                                 static_cast<int16_t>(character)))
      return;
  }
  if (IsTextInEdit()) {
    // Typing that would touch a reference is refused before an undo step is opened, so nothing is
    // left to close.
    if (engine::TypingTouchesReference(engine::ActiveTextBlock(), engine::ActiveTextObject())) return;
    engine::MarkTextTyped();
    store::ObjectId object = engine::GetCurrentObject();
    // The first character of a run opens the undo step and takes the snapshot before the text
    // changes. Later characters join the same step.
    if (!g_typingUndoMark) {
      store::OpenUndoStep(0);
      store::RecordUndoSnapshot(object, 1);
      g_typingUndoMark = 1;
      engine::RequestMenuRefresh();
    }
    engine::SelectTextFontAndColors();
    store::BlockHandle text = engine::GetActiveTextBlock();
    // A label takes the character through the call that fits it to its text. Other text scrolls to
    // the caret before typing and again after it, as the caret may have left the view.
    if (engine::IsLabelObject(object)) {
      engine::FitLabelToText(object, text, static_cast<int16_t>(character));
    } else {
      engine::ScrollToCaret();
      engine::TypeCharacterIntoBlock(text, static_cast<int16_t>(character));
      engine::ScrollToCaret();
    }
    return;
  }
  // Escape (27) must not switch text mode on. Text mode without a text in edit drops the
  // character, which also stops the repost below from going round in circles.
  if (engine::IsTextModeOn() || character == 27) return;
  engine::ShowSelectionMarks(0);
  DispatchFrameCommand(kCommandTurnOnText);
  // The character that switched text mode on is posted again, so it comes back through the window
  // procedure and is typed as ordinary input. If the command did not turn the mode on, it is lost.
  if (engine::IsTextModeOn()) win::PostMessage(window, win::WM_CHAR, character, keyData);
}

win::LRESULT PageHitTest(win::HWND window, win::UINT message, win::WPARAM wParam,
                         win::LPARAM lParam) {
  const bool down = store::IsKeyOrButtonDown(win::VK_LBUTTON) != 0;
  win::LRESULT code = win::DefMDIChildProc(window, message, wParam, lParam);
  store::ObjectId page = GetPageWindowPage(window);
  store::ObjectId current = engine::GetCurrentPage();
  // A palette page that is not current serves as a source of objects. The answer is HTNOWHERE
  // whether or not a pick starts, so a click there does not reach the window as a client click.
  if (code == win::HTCLIENT && page &&
      (store::GetObjectField(page, store::ObjectField::Flags) & kPageFlagTemplate) &&
      page != current) {
    uint32_t point = static_cast<uint32_t>(lParam);
    // Hit tests repeat while the button is down, so one at the same point picks again only if no
    // picked object is left.
    if (down && (point != g_lastPalettePickPoint || !engine::HasPickedPaletteObject())) {
      win::POINT screen{static_cast<int16_t>(win::LOWORD(point)),
                        static_cast<int16_t>(win::HIWORD(point))};
      engine::PickPaletteObject(window, screen);
      g_lastPalettePickPoint = point;
    }
    return win::HTNOWHERE;
  }
  if (code == win::HTCAPTION && down && page) {
    store::ModifierRecord modifiers;
    store::GetModifierKeys(&modifiers);
    if (store::CallOnPageCaptionClickHook(page, &modifiers)) return win::HTNOWHERE;
  }
  // The hook may refuse a press that would lead to another page. HTNOWHERE then keeps the press
  // from the window.
  if (down && page && page != current && !store::CallBeforeActivatePageHook(page))
    return win::HTNOWHERE;
  return code;
}

// ---- Frame and commands ----

void LayoutFrameChildren(int16_t width, int16_t height) {
  int16_t top = GetControlRibbonHeight();
  int16_t left = GetIconBarWidth();
  if (g_mdiClient && win::IsWindow(g_mdiClient)) {
    // The MDI client gets what is left below the ribbon, right of the icon bar and above the
    // message strip.
    int h = height - top;
    if (win::HWND strip = GetMessageStripWindow()) {
      win::RECT c;
      win::GetClientRect(strip, &c);
      // The strip's client height plus its two borders: with height 600, top 30, a 20 high strip
      // and borders of 4, h is 600 - 30 - 28 = 542.
      h -= c.bottom + 2 * win::GetSystemMetrics(win::SM_CYDLGFRAME);
    }
    win::MoveWindow(g_mdiClient, left, top, width - left, h, 1);
  }
  if (win::HWND ribbon = GetControlRibbonWindow()) win::MoveWindow(ribbon, 0, 0, width, top, 1);
  if (win::HWND bar = GetIconBarWindow()) win::MoveWindow(bar, 0, top, left, height - top, 1);
}

void RedrawPageCommand(int16_t) {
  if (store::ObjectId page = engine::GetCurrentPage()) engine::RedrawPage(page);
}

namespace {
int16_t EnablePaletteWindow(win::HWND window, void* data) {
  store::ObjectId page = GetPageWindowPage(window);
  // Only palette pages are touched, and the return value 1 keeps the enumeration going.
  if (page && (store::GetObjectField(page, store::ObjectField::Flags) & kPageFlagTemplate))
    win::EnableWindow(window, *static_cast<win::BOOL*>(data));
  return 1;
}
}  // namespace

void ArrangePageWindows(int16_t command) {
  if (!g_mdiClient) return;
  if (command == 211) {
    win::SendMessage(g_mdiClient, win::WM_MDIICONARRANGE, 0, 0);
    return;
  }
  // Palette windows are disabled for the moment, because MDITILE_SKIPDISABLED leaves disabled
  // windows where they are. The arranging message is sent, so it is finished before they are
  // enabled again.
  win::BOOL enable = 0;
  EnumPageWindows(EnablePaletteWindow, &enable);
  win::SendMessage(g_mdiClient, command == 209 ? win::WM_MDITILE : win::WM_MDICASCADE,
                   win::MDITILE_SKIPDISABLED, 0);
  enable = 1;
  EnumPageWindows(EnablePaletteWindow, &enable);
}

void ChooseActivePageAfterDelete() {
  // An open window of any kind, palettes included, is enough to leave things as they are.
  if (CountPageWindows() > 0) return;
  store::ObjectId diagram = store::GetPageListHeader(1);
  store::ObjectId first = diagram ? store::GetFirstChild(diagram) : 0;
  if (first) {
    store::ObjectId page = PickPage(1, 197);
    // If PickPage returns no page, the first one in the list is shown, so a document with pages
    // does not stay without a window.
    if (!page) page = first;
    engine::MakePageCurrent(page, 0);
    ShowPageWindow(page);
  } else {
    // As Close does, without asking: the deletion was the answer.
    store::ClearDiagram();
    SetDiagramChanged(0);
  }
}

}  // namespace shell
