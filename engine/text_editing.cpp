/*
 * Runs the editing of a text, one active block at a time. ActivateTextBlock gives the block a
 * window and device context; typing, replacing and scrolling then work on it, and EndTextEdit
 * repaints it, removes an emptied text and calls the hook. A typed character hides the caret or
 * highlight, changes the buffer through ReplaceRange, brings selection and line starts up to date,
 * and shows the selection again. The highlight is an inversion of the screen, so it must be hidden
 * before the selection, text or frame changes. Many functions near the end apply the same
 * operations to the active block.
 */
#include "engine/text_editing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "engine/text_objects.h"
#include "engine/text_references.h"
#include "engine/text_variables.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "store/hook_table.h"
#include "store/object_table.h"

namespace engine {

namespace {

using F = TextBlockField;

// The block in edit, 0 when there is none. DeactivateTextBlock clears this but not g_activeObject,
// which EndTextEdit and CancelTextEdit clear themselves.
store::BlockHandle g_active = 0;
store::ObjectId g_activeObject = 0;
bool g_typed = false;
bool g_modified = false;
// The line height the caret was created for. It also tells whether a caret exists, so it must be
// reset wherever the caret is destroyed.
int16_t g_caretHeight = -32767;  // no caret

int16_t Field(store::BlockHandle b, F f) { return GetTextBlockField(b, f); }
void SetField(store::BlockHandle b, F f, int16_t v) { SetTextBlockField(b, f, v); }

win::HWND BlockWindow(store::BlockHandle block) {
  return static_cast<win::HWND>(static_cast<uint16_t>(Field(block, F::Window)));
}
win::HDC BlockDc(store::BlockHandle block) {
  return static_cast<win::HDC>(static_cast<uint16_t>(Field(block, F::Dc)));
}

void MarkModified() {
  g_modified = true;
  shell::SetDiagramChanged(1);
}

// Asks for a repaint of the part of the band inside the view, over the view's full width. A block
// without a window has nothing to repaint.
void InvalidateBand(store::BlockHandle block, int32_t top, int32_t bottom) {
  win::HWND window = BlockWindow(block);
  if (window == 0) return;
  store::Rect view = GetTextBlockView(block);
  store::Rect band{static_cast<int16_t>(std::max<int32_t>(top, view.top)), view.left,
                   static_cast<int16_t>(std::min<int32_t>(bottom, view.bottom)), view.right};
  if (band.bottom <= band.top) return;
  shell::InvalidatePageWindow(window, &band);
}

// Width of the frame, 0 when it has none.
int16_t FrameWidth(store::BlockHandle block) {
  store::Rect f = GetTextBlockFrame(block);
  return static_cast<int16_t>(std::max(0, f.right - f.left));
}

// Replaces [from, to) of the buffer by n characters; false when memory ran
// short (the text is then unchanged).
bool ReplaceRange(store::BlockHandle block, int32_t from, int32_t to, const uint8_t* text,
                  int32_t n) {
  int32_t length = Field(block, F::Length);
  // Both ends are forced into the text and into order, so an offset past the end becomes an
  // insertion at the end.
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  int32_t newLength = length - (to - from) + n;
  // The length is kept in a 16-bit field, so a text cannot pass 32767 characters.
  if (newLength > INT16_MAX) return false;
  std::vector<uint8_t> copy(text, text + n);  // the source may lie in the buffer
  if (newLength > length && !ResizeTextBuffer(block, newLength)) return false;
  // The pointer is taken after the growth, which may have moved the buffer. Growing comes before
  // the move and shrinking after it, so the tail has room throughout. Replacing 2 to 4 of "abcdef"
  // by "X" moves "ef" to 3 and gives "abXef".
  uint8_t* chars = TextChars(block);
  std::memmove(chars + from + n, chars + to, static_cast<size_t>(length - to));
  if (n > 0) std::memcpy(chars + from, copy.data(), static_cast<size_t>(n));
  if (newLength < length) ResizeTextBuffer(block, newLength);
  // Only the length is brought up to date here; selection and line starts still describe the old
  // text and are the caller's to correct.
  SetField(block, F::Length, static_cast<int16_t>(newLength));
  return true;
}

}  // namespace

// ---- The edit ----

store::BlockHandle ActiveTextBlock() { return g_active; }
store::ObjectId ActiveTextObject() { return g_activeObject; }
bool TextWasTyped() { return g_typed; }
void SetTextTyped(bool typed) { g_typed = typed; }
bool TextDocumentModified() { return g_modified; }
void ClearTextDocumentModified() { g_modified = false; }

void ActivateTextBlock(store::BlockHandle block, store::ObjectId object) {
  if (block == 0) return;
  // The window is looked for in order: the active page window, one that shows the object, and last
  // the one the block already names.
  win::HWND window = shell::GetActivePageWindow();
  if (window == 0) window = shell::FindObjectPageWindow(object);
  if (window == 0) window = BlockWindow(block);
  win::HDC dc = window != 0 ? shell::GetPageWindowContext(window) : 0;
  if (dc == 0) dc = shell::GetActivePageContext();
  if (dc == 0) dc = BlockDc(block);
  // Window and context are stored before the selection is shown, because caret and highlight read
  // them from the block.
  SetField(block, F::Window, static_cast<int16_t>(window));
  SetField(block, F::Dc, static_cast<int16_t>(dc));
  SelectBlockFont(block);
  g_active = block;
  g_activeObject = object;
  SetField(block, F::Active, 1);
  ShowTextSelection(block);
  // While a master variable is edited its copies would show a stale value.
  if (IsVariableText(object)) RemoveMasterObjectCopies(object);
}

void DeactivateTextBlock(store::BlockHandle block) {
  if (block != 0) {
    // The highlight is taken off while the block still has its selection and context. The caret
    // test below also covers a call without a block.
    HideTextSelection(block);
    SetField(block, F::Active, 0);
  }
  if (g_caretHeight != -32767) {
    win::DestroyCaret();
    g_caretHeight = -32767;
  }
  g_active = 0;
}

// Gives up the edit without the closing work of EndTextEdit: no hook call, no repaint and no
// removal of an empty text.
void CancelTextEdit() {
  if (g_active != 0) DeactivateTextBlock(g_active);
  g_activeObject = 0;
}

int16_t EndTextEdit() {
  store::BlockHandle block = g_active;
  if (block == 0) return 0;
  // The edited object is noted here because the current object may be another one, and the globals
  // are cleared before the last step.
  store::ObjectId object = g_activeObject;
  DeactivateTextBlock(block);
  store::ObjectId current = GetCurrentObject();
  if (current == 0) current = object;
  shell::UpdateTextScrollBar(current, 0);
  InvalidateTextBlock(block);
  store::ObjectId hookObject = current;
  // An empty text is removed only when the current object still owns this very block; otherwise
  // nothing is deleted.
  if (current != 0 && store::IsValidObject(current) && GetTextBlock(current) == block &&
      Field(block, F::Length) == 0) {
    GetTextBlockForEdit(current);
    void (*deleteNode)(store::ObjectId) = GetTextObjectServices().deleteNode;
    if (IsLabelObject(current) && deleteNode != nullptr) {
      deleteNode(current);
      if (GetCurrentObject() == current) SetCurrentObject(0, 0);
      // The label no longer exists: the hook must not be handed its id.
      hookObject = 0;
    } else {
      // Any other object outlives its text: the block is freed and the field set to 0, so that no
      // handle to a freed block stays behind.
      DisposeTextBlock(block);
      store::SetObjectField(current, store::ObjectField::Text, 0);
    }
  }
  // The hook runs after the removal and before g_typed is reset, so it learns whether anything was
  // typed.
  store::CallAfterTextEditHook(hookObject, g_typed ? 1 : 0);
  g_active = 0;
  g_activeObject = 0;
  g_typed = false;
  // The counterpart of the removal in ActivateTextBlock. It goes by the edited object, since that
  // is the one whose copies were taken away.
  if (IsVariableText(object)) RecreateMasterObjectCopies(object);
  return 0;
}

// ---- Caret and highlight ----

void InvalidateTextBlock(store::BlockHandle block) {
  win::HWND window = BlockWindow(block);
  if (window == 0) return;
  store::Rect view = GetTextBlockView(block);
  shell::InvalidatePageWindow(window, &view);
}

// Inverts the screen between two line positions; a second call with the same points restores it.
// From (v 100, h 30) to (v 160, h 50) with line height 20, it inverts the line at 100 from 30 to
// the view's right edge, the lines at 120 and 140 in full, and the line at 160 from the view's
// left edge to 50.
void InvertTextRange(store::BlockHandle block, store::Point from, store::Point to) {
  win::HDC dc = BlockDc(block);
  if (dc == 0) return;
  store::Rect view = GetTextBlockView(block);
  int16_t lh = Field(block, F::LineHeight);
  auto band = [&](int16_t top, int16_t left, int16_t right) {
    if (right <= left) return;
    win::RECT r{left, top, right, static_cast<int16_t>(top + lh - 1)};
    win::InvertRect(dc, &r);
  };
  // On one line the points may come in either order; across lines the upper one must come first
  // and is swapped if needed.
  if (from.v == to.v) {
    band(from.v, std::min(from.h, to.h), std::max(from.h, to.h));
    return;
  }
  if (to.v < from.v) std::swap(from, to);
  band(from.v, from.h, view.right);
  for (int32_t v = from.v + lh; v < to.v; v += lh) band(static_cast<int16_t>(v), view.left, view.right);
  band(to.v, view.left, to.h);
}

namespace {

// Toggles the highlight and does not know whether it is on, so calls that show and hide must
// alternate.
void InvertSelection(store::BlockHandle block) {
  int16_t start = Field(block, F::SelStart);
  int16_t end = Field(block, F::SelEnd);
  if (start >= end) return;
  store::Point a{}, b{};
  bool va = CaretPointOfOffset(block, start, &a);
  bool vb = CaretPointOfOffset(block, end, &b);
  if (!va && !vb) return;  // neither end visible
  InvertTextRange(block, a, b);
}

// Moves the caret to a page point, recreating it for a new line height.
void ShowCaretAt(store::Point point, store::BlockHandle block) {
  if (IsPeekWindowPainting()) return;
  win::HWND window = BlockWindow(block);
  win::HDC dc = BlockDc(block);
  if (window == 0 || dc == 0) return;
  int16_t lh = Field(block, F::LineHeight);
  // The three points are converted together: the caret's place, the origin, and a size of 6 by one
  // line. The size is the third less the second, which cancels the mapping's offset; at small
  // scales it is kept to at least one pixel.
  win::POINT p[3] = {{point.h, point.v}, {0, 0}, {6, lh}};
  win::LPtoDP(dc, p, 3);
  if (g_caretHeight != lh) {
    if (g_caretHeight != -32767) win::DestroyCaret();
    win::CreateCaret(window, 0, std::max(1, p[2].x - p[1].x), std::max(1, p[2].y - p[1].y));
    g_caretHeight = lh;
  }
  win::SetCaretPos(p[0].x, p[0].y);
  win::ShowCaret(window);
}

}  // namespace

// Must run while selection, text and frame are still those that were shown. For a selected range
// it inverts again, so calling it with no highlight on the screen would paint one.
void HideTextSelection(store::BlockHandle block) {
  if (block == 0) return;
  if (g_caretHeight != -32767) {
    win::DestroyCaret();
    g_caretHeight = -32767;
  }
  InvertSelection(block);
}

void ShowTextSelection(store::BlockHandle block) {
  if (block == 0) return;
  int16_t start = Field(block, F::SelStart);
  int16_t end = Field(block, F::SelEnd);
  // An empty selection is shown as a caret and a range as an inversion; a start beyond the end
  // shows nothing.
  if (start == end) {
    store::Point p{};
    if (CaretPointOfOffset(block, end, &p)) ShowCaretAt(p, block);
  } else {
    InvertSelection(block);
  }
}

void SetTextBlockSelection(int16_t start, int16_t end, store::BlockHandle block) {
  if (block == 0) return;
  bool active = Field(block, F::Active) != 0;
  // The old highlight is removed with the old offsets before the new ones are stored. For a text
  // of 10 characters, -3 and 50 are stored as 0 and 10.
  if (active) HideTextSelection(block);
  int16_t length = Field(block, F::Length);
  SetField(block, F::SelStart, std::clamp<int16_t>(start, 0, length));
  SetField(block, F::SelEnd, std::clamp<int16_t>(end, 0, length));
  if (active) ShowTextSelection(block);
}

namespace {
// Punctuation is no break, so a comma behind a word is selected with it.
bool IsWordBreak(uint8_t c) { return c == ' ' || c == 13 || c == 9; }
}  // namespace

void SelectWordAtPoint(store::BlockHandle block, store::Point point) {
  if (block == 0) return;
  HideTextSelection(block);
  int16_t offset = 0;
  OffsetAtPoint(block, point, &offset, nullptr);
  int16_t length = Field(block, F::Length);
  const uint8_t* text = TextChars(block);
  // A point past the text or on a break selects nothing new; the old selection is shown again.
  if (offset >= length || IsWordBreak(text[offset])) {
    ShowTextSelection(block);
    return;
  }
  int16_t start = offset;
  while (start > 0 && !IsWordBreak(text[start - 1])) --start;
  int16_t end = offset;
  while (end < length && !IsWordBreak(text[end])) ++end;
  // The end is exclusive: offset 5 in "one two" gives start 4 and end 7.
  SetField(block, F::SelStart, start);
  SetField(block, F::SelEnd, end);
  InvertSelection(block);
}

// ---- Typing ----

bool CanAddText(store::BlockHandle block, int32_t count, bool replaceSelection) {
  int32_t length = Field(block, F::Length);
  int32_t selection = 0;
  if (replaceSelection)
    selection = std::max(0, Field(block, F::SelEnd) - Field(block, F::SelStart));
  // The result must stay below the limit, not reach it: with a limit of 100, a text of 98 takes
  // one more character and one of 99 does not.
  return length - selection + count < Field(block, F::MaxLength);
}

// Expects SelEnd to be still the caret from before the change. With the caret at 8, a backspace is
// passed on as one character removed at 7.
void RelayoutAfterTyping(store::BlockHandle block, int16_t delta) {
  int16_t caret = Field(block, F::SelEnd);
  if (delta >= 0)
    RelayoutAfterEdit(block, caret, 0, delta);
  else
    RelayoutAfterEdit(block, static_cast<int16_t>(caret + delta), static_cast<int16_t>(-delta), 0);
}

// Repairs selection and line starts after the buffer has changed, measuring only as many lines as
// the change reaches. Old starts are first shifted by the change; lines are then broken anew until
// one ends where the shifted table says, and from there on the table is right already.
void RelayoutAfterEdit(store::BlockHandle block, int16_t editStart, int16_t removed,
                       int16_t inserted) {
  int16_t length = Field(block, F::Length);  // already the new length
  int16_t delta = static_cast<int16_t>(inserted - removed);
  int16_t caret = std::clamp<int16_t>(static_cast<int16_t>(editStart + inserted), 0, length);
  SetField(block, F::SelEnd, caret);
  SetField(block, F::SelStart, caret);
  int16_t lineCount = Field(block, F::LineCount);
  // A block without lines is treated as one line over the old text; length less delta is the old
  // length, so the shift below makes it the new one.
  if (lineCount <= 0) {
    lineCount = 1;
    SetField(block, F::LineCount, 1);
    SetTextLineStart(block, 0, 0);
    SetTextLineStart(block, 1, static_cast<int16_t>(length - delta));
  }
  // The caret line: the first whose next start lies after the edit; at the
  // end of the text the last line takes the change.
  int16_t k = static_cast<int16_t>(lineCount - 1);
  for (int16_t i = 0; i < lineCount; ++i) {
    if (GetTextLineStart(block, i + 1) > editStart) {
      k = i;
      break;
    }
  }
  // Later starts move by the change; a start inside the removed range no
  // longer exists and is marked -1, so that the walk never settles on it.
  for (int16_t j = static_cast<int16_t>(k + 1); j <= lineCount; ++j) {
    int16_t start = GetTextLineStart(block, j);
    bool removedStart = start > editStart && start < editStart + removed;
    // With 5 characters removed at 10 and 1 inserted, the change is -4: a start at 12 becomes -1,
    // and one at 15 becomes 11.
    SetTextLineStart(block, j, removedStart ? static_cast<int16_t>(-1) : static_cast<int16_t>(start + delta));
  }
  int16_t width = FrameWidth(block);
  // Without a width nothing can be broken into lines, so only the end of the last line is set.
  if (width <= 0) {
    SetTextLineStart(block, lineCount, length);
    return;
  }
  SelectBlockFont(block);
  int16_t lh = Field(block, F::LineHeight);
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  // The top of the last line that fits whole in the view. With frame top 0, view bottom 110 and
  // line height 20, the remainder is 10 and the result 80. The second modulo keeps the remainder
  // positive when the frame starts below the view.
  int32_t lastWhole = view.bottom - (((view.bottom - frame.top) % std::max<int16_t>(lh, 1)) +
                                     std::max<int16_t>(lh, 1)) % std::max<int16_t>(lh, 1) - lh;
  bool wraps = Field(block, F::WrapMode) >= 0;
  int32_t oldEndTop = frame.top + static_cast<int32_t>(lineCount) * lh;
  // Lines are measured again from two lines above the caret line: the line
  // before it may take a word that now fits, and the one before that may
  // reach the caret when the line between was cut inside a word (its walk
  // runs to the first character of the caret line). The walk may stop only
  // from the caret line on.
  int16_t first = static_cast<int16_t>(std::max(0, k - 2));
  int16_t j = first;
  int16_t start = GetTextLineStart(block, j);
  bool reachedEnd = false;
  while (true) {
    if (start >= length && j > 0) {
      reachedEnd = true;
      break;
    }
    int16_t end = static_cast<int16_t>(std::min<int32_t>(start + BreakTextLine(block, start, length, width), length));
    int32_t top = frame.top + static_cast<int32_t>(j) * lh;
    if (j < k || top <= lastWhole || !wraps) InvalidateBand(block, top, top + lh);
    // If one character was inserted and the next line began at 30, the table now says 31; a new
    // break at 31 means all later lines are unchanged. The last line is excluded because the entry
    // after it is the text's end, not a start.
    bool settled = j >= k && j + 1 < lineCount &&
                   end == GetTextLineStart(block, static_cast<int16_t>(j + 1));
    if (settled) break;
    ++j;
    if (!EnsureLineCapacity(block, j)) {
      // Out of memory: the last line that fits takes the rest.
      --j;
      SetTextLineStart(block, static_cast<int16_t>(j + 1), length);
      reachedEnd = true;
      ++j;
      break;
    }
    SetTextLineStart(block, j, end);
    start = end;
    if (end >= length) {
      reachedEnd = true;
      break;
    }
  }
  if (reachedEnd) {
    if (j == 0) j = 1;
    int32_t newEndTop = frame.top + static_cast<int32_t>(j) * lh;
    // Clears what lines that are gone left behind: going from 5 lines to 4 at height 20 with frame
    // top 0 repaints from 80 to 120.
    if (newEndTop < oldEndTop + lh) InvalidateBand(block, newEndTop, oldEndTop + lh);
    SetField(block, F::LineCount, j);
    lineCount = j;
  }
  SetTextLineStart(block, lineCount, length);
  int32_t bottom = frame.top + static_cast<int32_t>(lineCount) * lh;
  frame = GetTextBlockFrame(block);
  // The frame's bottom follows the number of lines, held to what 16 bits can store.
  frame.bottom = static_cast<int16_t>(std::min<int32_t>(bottom, INT16_MAX));
  SetTextBlockFrame(block, frame);
}

bool IsTypableCharacter(uint8_t character) {
  // Of the control characters only backspace, tab and CR mean something in
  // a text; Escape, Ctrl with a letter and Delete would land in it as box
  // characters.
  if (character == 8 || character == 9 || character == 13) return true;
  return character >= 32 && character != 127;
}

void TypeCharacter(uint8_t character, store::BlockHandle block, store::ObjectId object) {
  (void)object;
  if (block == 0 || !IsTypableCharacter(character)) return;
  bool backspace = character == 8;
  if (!CanAddText(block, backspace ? 0 : 1, true)) return;
  MarkModified();
  // The old selection is needed to find what is on the screen, so it is hidden before the text
  // changes.
  HideTextSelection(block);
  DropCachedLine(block);
  int16_t start = Field(block, F::SelStart);
  int16_t end = Field(block, F::SelEnd);
  bool hasSelection = start < end;
  if (backspace) {
    if (hasSelection) {
      ClearTextSelection(block);
      InvalidateTextBlock(block);
    } else if (start > 0 && end > 0) {
      if (ReplaceRange(block, end - 1, end, nullptr, 0)) RelayoutAfterTyping(block, -1);
    }
  } else if (!hasSelection) {
    if (ReplaceRange(block, end, end, &character, 1)) {
      // A CR starts a new paragraph and takes the full rewrap, which needs the caret set by hand;
      // other characters take the shorter repair, which sets it itself.
      if (character == 13) {
        SetField(block, F::SelStart, static_cast<int16_t>(end + 1));
        SetField(block, F::SelEnd, static_cast<int16_t>(end + 1));
        RewrapTextBlock(block);
        InvalidateTextBlock(block);
      } else {
        RelayoutAfterTyping(block, 1);
      }
    }
  } else if (start <= end && ReplaceRange(block, start, end, &character, 1)) {
    if (character == 13) {
      SetField(block, F::SelStart, static_cast<int16_t>(start + 1));
      SetField(block, F::SelEnd, static_cast<int16_t>(start + 1));
      RewrapTextBlock(block);
      InvalidateTextBlock(block);
    } else {
      // Typing over 4 to 9 passes start 4, 5 removed and 1 inserted, which leaves the caret at 5.
      RelayoutAfterEdit(block, start, static_cast<int16_t>(end - start), 1);
    }
  }
  if (Field(block, F::Active) != 0) ShowTextSelection(block);
}

// ---- Editing primitives ----

void ClearTextSelection(store::BlockHandle block) {
  // With an empty selection the text stays as it is, but the block is still rewrapped and
  // repainted. The modified flags are not set here; DeleteTextSelection does that.
  if (block == 0) return;
  int16_t start = Field(block, F::SelStart);
  int16_t end = Field(block, F::SelEnd);
  if (start > end) return;
  ReplaceRange(block, start, end, nullptr, 0);
  SetField(block, F::SelStart, start);
  SetField(block, F::SelEnd, start);
  InvalidateTextBlock(block);
  RewrapTextBlock(block);
}

void DeleteTextSelection(store::BlockHandle block) {
  ClearTextSelection(block);
  MarkModified();
}

bool ReplaceTextSelection(store::BlockHandle block, const uint8_t* text, int32_t count) {
  int16_t start = Field(block, F::SelStart);
  int16_t end = Field(block, F::SelEnd);
  if (block == 0 || start > end || count < 0) return false;
  // On failure the selection and the lines are left alone, since the text has not changed either.
  // Hiding the highlight and setting the modified flags are left to the caller.
  if (!ReplaceRange(block, start, end, text, count)) return false;
  auto caret = static_cast<int16_t>(start + count);
  SetField(block, F::SelStart, caret);
  SetField(block, F::SelEnd, caret);
  InvalidateTextBlock(block);
  RewrapTextBlock(block);
  InvalidateTextBlock(block);
  return true;
}

void InsertTextAtSelection(const uint8_t* text, int32_t count, store::BlockHandle block) {
  // The selection is not counted as freed space: the count must fit on top of the whole text, or
  // nothing is inserted.
  if (block == 0 || !CanAddText(block, count, false)) return;
  ReplaceTextSelection(block, text, count);
}

// Without a replacement it only searches and returns the place found. Otherwise it returns the
// offset behind the replacement, so a repeated call does not search it again: "-" by "++" in
// "a-b-c" gives "a++b-c" and 3. With no pattern, m characters at the offset itself are replaced.
// It returns -1 when nothing matches or memory runs short. Selection and line starts are not
// adjusted.
int32_t ReplaceInBuffer(store::BlockHandle block, int32_t offset, const uint8_t* pattern,
                        int32_t m, const uint8_t* replacement, int32_t n) {
  if (block == 0 || m < 0) return -1;
  int32_t length = Field(block, F::Length);
  if (offset < 0) offset = 0;
  for (int32_t pos = offset; pos <= length; ++pos) {
    const uint8_t* chars = TextChars(block);
    if (pattern != nullptr && m > 0) {
      if (pos + m > length) return -1;
      if (chars[pos] != pattern[0] || std::memcmp(chars + pos, pattern, static_cast<size_t>(m)) != 0)
        continue;
    }
    // Without a pattern the offset itself qualifies.
    if (replacement == nullptr) return pos;
    int32_t remove = std::min(m, length - pos);
    if (!ReplaceRange(block, pos, pos + remove, replacement, n)) return -1;
    return pos + n;
  }
  return -1;
}

// ---- Scrolling ----

void ScrollTextBlock(int16_t dh, int16_t dv, store::BlockHandle block) {
  if (block == 0 || (dh == 0 && dv == 0)) return;
  // Scrolling moves the frame under a fixed view. The highlight is placed by the frame, so it goes
  // first; DrawTextBlock shows it again on repainting an active block.
  HideTextSelection(block);
  store::Rect f = GetTextBlockFrame(block);
  f.top = static_cast<int16_t>(f.top + dv);
  f.bottom = static_cast<int16_t>(f.bottom + dv);
  f.left = static_cast<int16_t>(f.left + dh);
  f.right = static_cast<int16_t>(f.right + dh);
  SetTextBlockFrame(block, f);
  InvalidateTextBlock(block);
}

void ScrollTextToLine(store::ObjectId object, int16_t offset, store::BlockHandle block) {
  if (block == 0) return;
  int16_t line = std::max<int16_t>(LineAtOffset(block, offset), 0);
  store::Rect f = GetTextBlockFrame(block);
  store::Rect v = GetTextBlockView(block);
  int32_t top = f.top + static_cast<int32_t>(line) * Field(block, F::LineHeight);
  ScrollTextBlock(0, static_cast<int16_t>(v.top - top), block);
  if (object != 0) {
    f = GetTextBlockFrame(block);
    uint32_t word = static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::TextOffset));
    // The low word holds the vertical offset, here -60 as 0xFFC4 in the example above; the high
    // word is kept.
    word = (word & 0xFFFF0000u) | static_cast<uint16_t>(f.top - v.top);
    store::SetObjectField(object, store::ObjectField::TextOffset, static_cast<int32_t>(word));
  }
}

void ScrollToCaret(store::ObjectId object, store::BlockHandle block) {
  if (block == 0) return;
  if (!shell::TextScrollBarExists()) shell::UpdateTextScrollBar(object, 1);
  int16_t lh = std::max<int16_t>(Field(block, F::LineHeight), 1);
  store::Rect f = GetTextBlockFrame(block);
  store::Rect v = GetTextBlockView(block);
  int32_t first = f.top;
  // The first line that starts inside the view: frame top 0, view top 30 and height 20 give 40.
  if (f.top < v.top) first = f.top + ((v.top - f.top + lh - 1) / lh) * lh;
  int32_t rem = ((v.bottom - f.top) % lh + lh) % lh;
  // The number of whole lines in view, at least 1. With view bottom 110 the remainder is 10, and
  // 60 units from 40 on hold 3 lines.
  int32_t k = std::max<int32_t>((v.bottom - rem - first) / lh, 1);
  int16_t line = std::max<int16_t>(LineAtOffset(block, Field(block, F::SelStart)), 0);
  int32_t t = f.top + static_cast<int32_t>(line) * lh;
  if (t < v.top) {
    ScrollTextToLine(object, GetTextLineStart(block, line), block);
  } else if (t + lh <= v.bottom) {
    return;
  } else {
    auto target = static_cast<int16_t>(std::max<int32_t>(line + 1 - k, 0));
    ScrollTextToLine(object, GetTextLineStart(block, target), block);
  }
}

// ---- What the page window asks of the text in edit ----

int16_t IsTextInEdit() { return g_active != 0 ? 1 : 0; }

void ShowEditedTextSelection(int16_t show) {
  if (g_active == 0) return;
  if (show)
    ShowTextSelection(g_active);
  else
    HideTextSelection(g_active);
}

int16_t GetTextViewRect(store::Rect* view) {
  if (view == nullptr) return 0;
  if (g_active == 0) {
    *view = store::Rect{0, 0, 0, 0};
    return 0;
  }
  *view = GetTextBlockView(g_active);
  return 1;
}

// Makes the edited block's font the current one for measuring; no colour is set here.
void SelectTextFontAndColors() {
  if (g_active == 0) return;
  SelectBlockFont(g_active);
}

void TextClick(store::Point point, int16_t extend) {
  if (g_active != 0) TrackTextSelection(point, extend != 0, g_active);
}

int16_t IsSelectionStartInReference() {
  if (g_active == 0) return 0;
  // Only the start of the selection is tested, not its end.
  return ReferenceEnclosingOffset(g_active, Field(g_active, F::SelStart)) != 0 ? 1 : 0;
}

void MarkTextTyped() { g_typed = true; }

void ScrollToCaret() {
  if (g_active != 0) ScrollToCaret(g_activeObject, g_active);
}

void TypeCharacterIntoBlock(store::BlockHandle text, int16_t character) {
  // Only the low byte counts, so 0x0141 is typed as 0x41.
  TypeCharacter(static_cast<uint8_t>(character & 0xFF), text, g_activeObject);
}

void SelectWordAtPoint(store::Point point) {
  if (g_active != 0) SelectWordAtPoint(g_active, point);
}

void ResetTextBox(store::ObjectId object) { ResetTextPlacementCommand(object); }

void RewrapText(store::ObjectId object) { RewrapTextBlock(GetTextBlock(object)); }

void ScrollTextBlock(int16_t dh, int16_t dv) {
  if (g_active != 0) ScrollTextBlock(dh, dv, g_active);
}

// ---- What the frame and the shell commands ask ----

int16_t IsTextEditing() { return IsTextInEdit(); }

void EndTextEditing() { EndTextEdit(); }

// Starts an edit on the current object's text. It answers 0 when there is no such object or text,
// or when an edit is already running, which is then left alone.
int16_t ResumeTextEditing() {
  store::ObjectId current = GetCurrentObject();
  store::BlockHandle block = GetTextBlock(current);
  if (current == 0 || block == 0 || g_active != 0) return 0;
  ActivateTextBlock(block, current);
  return 1;
}

void HideTextCaret() {
  if (g_active == 0) return;
  // Another font may have been selected meanwhile; the block's own is made current before the
  // selection's ends are located.
  SelectBlockFont(g_active);
  HideTextSelection(g_active);
}

void ShowTextCaret() {
  if (g_active != 0) ShowTextSelection(g_active);
}

void ScrollTextBy(int16_t amount) {
  if (g_active == 0 || amount == 0) return;
  // A positive amount moves the text up, hence the sign change.
  ScrollTextBlock(0, static_cast<int16_t>(-amount), g_active);
  if (g_activeObject != 0) {
    store::Rect f = GetTextBlockFrame(g_active);
    store::Rect v = GetTextBlockView(g_active);
    // Horizontal offset in the high word, vertical in the low: -5 and -40 give 0xFFFBFFD8. The
    // cast to uint16_t keeps a negative vertical offset from spilling into the high word.
    uint32_t word = (static_cast<uint32_t>(static_cast<uint16_t>(f.left - v.left)) << 16) |
                    static_cast<uint16_t>(f.top - v.top);
    store::SetObjectField(g_activeObject, store::ObjectField::TextOffset, static_cast<int32_t>(word));
  }
}

}  // namespace engine
