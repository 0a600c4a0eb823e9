/*
 * Turns a text block's characters into lines and converts between character offsets and points on
 * the page. The layout pass walks the text line by line, writes the line starts and line count
 * into the block and moves the frame's bottom to match. The point functions then read that table
 * together with per-character advances from a small cache. Cache entries are recognised by
 * position and buffer, not by the characters themselves, so a change to the text needs a new
 * layout or a dropped entry before widths are asked for again. The caret functions run a layout
 * themselves when the block has no lines yet.
 */
#include "engine/text_layout.h"

#include <algorithm>
#include <vector>

#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "platform/user/user.h"
#include "shell/page_window.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

namespace {

using F = TextBlockField;

// Line, start and buffer identify an entry; count and justification decide whether its widths are
// still good. The text itself is not part of the test, so an edit that keeps the line's length
// would go unnoticed without a reset.
struct CachedLine {
  bool inUse = false;
  int16_t line = 0;
  store::BlockHandle buffer = 0;
  int16_t count = 0;
  int16_t start = 0;
  int16_t justification = 0;
  std::vector<int16_t> widths;  // [0] total, [1 + k] advances
};

constexpr int kCacheEntries = 8;
CachedLine g_cache[kCacheEntries];

int16_t Field(store::BlockHandle b, F f) { return GetTextBlockField(b, f); }

// Coordinates are computed in 32 bits and stored in 16. Clamping turns 40000 into 32767, where a
// plain cast would give a negative position.
int32_t ClampToI16(int32_t v) { return std::clamp<int32_t>(v, INT16_MIN, INT16_MAX); }

// Rounds `value` down to the line grid that starts at `origin`.
int32_t FloorDiv(int32_t a, int32_t b) {
  // C++ division rounds toward zero, so a negative quotient needs one more step down: -5 / 16 is 0
  // with a remainder, and becomes -1.
  int32_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Callers divide by the result, so a height of zero or less is replaced by 1.
int16_t LineHeightOf(store::BlockHandle block) {
  int16_t lh = Field(block, F::LineHeight);
  return lh > 0 ? lh : 1;
}

}  // namespace

// ---- Line-width cache ----

void InitLineCache() {
  for (CachedLine& e : g_cache) {
    e = CachedLine{};
    // Entries are filled with count + 2 values, so lines of up to 30 characters need no further
    // allocation.
    e.widths.reserve(32);
  }
}

void ResetLineCache() {
  // The width vectors keep their storage, which the next fill reuses.
  for (CachedLine& e : g_cache) e.inUse = false;
}

void DropCachedLine(store::BlockHandle block) {
  // The line is looked up in the present line table, so call this while the table still describes
  // the line as it was cached; after the starts have moved, the key would no longer match.
  int16_t line = LineOfOffset(block, Field(block, F::SelEnd));
  int16_t start = GetTextLineStart(block, line);
  store::BlockHandle buffer = GetTextBuffer(block);
  for (CachedLine& e : g_cache) {
    if (e.inUse && e.line == line && e.start == start && e.buffer == buffer) e.inUse = false;
  }
}

// The caller selects the block's font first, because TextCharWidth is given nothing but the
// character, and provides room for count + 1 values.
void MeasureLineWidths(store::BlockHandle block, int16_t start, int16_t count, bool last,
                       int16_t* widths) {
  const uint8_t* text = TextChars(block);
  int32_t total = 0;
  for (int16_t k = 0; k < count; ++k) {
    int16_t w = TextCharWidth(text[start + k]);
    widths[1 + k] = w;
    total += w;
  }
  // widths[count] is the last character's advance. For "ab " with advances 7, 7 and 4 the total
  // becomes 14, while the blank keeps its own advance of 4 for caret placement.
  if (!last && count > 0 && text[start + count - 1] == ' ') total -= widths[count];
  widths[0] = static_cast<int16_t>(ClampToI16(total));
}

const int16_t* LineWidthsOfLine(store::BlockHandle block, int16_t line) {
  int16_t lineCount = Field(block, F::LineCount);
  if (block == 0 || line < 0 || line >= lineCount) return nullptr;
  int16_t length = Field(block, F::Length);
  // Both ends are held within the text, and the end not before the start, so a table that lags
  // behind the text cannot give a negative count or a read past Length.
  int16_t start = std::clamp<int16_t>(GetTextLineStart(block, line), 0, length);
  int16_t end = std::clamp<int16_t>(GetTextLineStart(block, line + 1), start, length);
  int16_t count = static_cast<int16_t>(end - start);
  int16_t justification = Field(block, F::Justification);
  store::BlockHandle buffer = GetTextBuffer(block);
  bool last = end >= length;
  CachedLine* entry = nullptr;
  for (CachedLine& e : g_cache) {
    if (e.inUse && e.line == line && e.start == start && e.buffer == buffer) {
      entry = &e;
      break;
    }
  }
  // When the key matches but the count or justification differs, the same entry is filled again,
  // so one line does not end up with two entries.
  if (entry != nullptr && entry->count == count && entry->justification == justification &&
      static_cast<int>(entry->widths.size()) >= count + 1) {
    return entry->widths.data();
  }
  if (entry == nullptr) {
    for (CachedLine& e : g_cache) {
      if (!e.inUse) {
        entry = &e;
        break;
      }
    }
    // With all eight entries taken, the first is overwritten. A caller must therefore finish with
    // one line's widths before asking for another's.
    if (entry == nullptr) entry = &g_cache[0];
  }
  SelectBlockFont(block);
  entry->inUse = true;
  entry->line = line;
  entry->start = start;
  entry->buffer = buffer;
  entry->count = count;
  entry->justification = justification;
  // This overwrites or reallocates the values that an earlier call may have returned for this
  // entry.
  entry->widths.assign(static_cast<size_t>(count) + 2, 0);
  MeasureLineWidths(block, start, count, last, entry->widths.data());
  return entry->widths.data();
}

// ---- Breaking lines ----

namespace {

// The width can exceed the limit: when a line without a blank is broken, it still includes the
// character that did not fit.
struct LineWalk {
  int16_t count;
  int32_t width;
  bool broken;
};

// The line rule shared by every layout. With `allWidths` the widths are
// summed in every wrap mode and the line's width reported.
LineWalk WalkLine(store::BlockHandle block, int16_t start, int16_t end, int16_t width,
                  bool allWidths) {
  const uint8_t* text = TextChars(block);
  bool wraps = Field(block, F::WrapMode) >= 0;
  int32_t sum = 0;
  int32_t lastBlank = -1;
  int32_t sumAtBlank = 0;
  int32_t i = start;
  LineWalk walk{0, 0, false};
  while (i < end) {
    uint8_t c = text[i];
    // With a negative wrap mode only a carriage return ends a line, so widths are added up just
    // for callers that want them.
    if (!wraps) {
      if (allWidths) sum += TextCharWidth(c);
      ++i;
      if (c == 13) break;
      continue;
    }
    sum += TextCharWidth(c);
    // A line that exactly reaches the width is broken too. With width 20 and advances of 10, the
    // second character brings the sum to 20 and the line keeps one character.
    if (sum >= width) {
      walk.broken = true;
      // The walk goes back to just after the last blank that fitted. "ab cd" with advances of 10
      // and width 45 overflows at "d", returns to offset 3 and reports width 30, the blank
      // included.
      if (lastBlank >= 0) {
        i = lastBlank + 1;
        sum = sumAtBlank;
      }
      // Otherwise the line ends before the character that overflowed; its
      // width still counts in the reported sum.
      break;
    }
    ++i;
    if (c == 13) break;
    if (c == ' ') {
      lastBlank = i - 1;
      sumAtBlank = sum;
    }
  }
  // At least one character is taken even if it is wider than the frame; otherwise the layout loop
  // would not advance. For an empty range this still says 1, and LayOut cuts the offset back to
  // the length.
  walk.count = static_cast<int16_t>(std::max<int32_t>(i - start, 1));
  walk.width = sum;
  return walk;
}

}  // namespace

int16_t BreakTextLine(store::BlockHandle block, int16_t start, int16_t end, int16_t width) {
  return WalkLine(block, start, end, width, false).count;
}

int16_t MeasureLineWidth(store::BlockHandle block, int16_t start, int16_t end, int16_t width,
                         int32_t* lineWidth, bool* brokenByWidth) {
  LineWalk walk = WalkLine(block, start, end, width, true);
  if (lineWidth) *lineWidth = walk.width;
  if (brokenByWidth) *brokenByWidth = walk.broken;
  return walk.count;
}

int16_t FixTextFrame(store::BlockHandle block) {
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  int16_t lh = Field(block, F::LineHeight);
  // Either missing dimension starts the repair, and the width is then taken from the view even if
  // the frame had one.
  if (frame.right - frame.left <= 0 || frame.bottom - frame.top <= 0) {
    // The new width is at least two line heights: a view 10 wide with line height 16 gives 32, and
    // the view is widened to match.
    int32_t width = std::max<int32_t>(view.right - view.left, 2 * lh);
    frame.right = static_cast<int16_t>(ClampToI16(frame.left + width));
    if (view.right - view.left < width)
      view.right = static_cast<int16_t>(ClampToI16(view.left + width));
    if (frame.bottom - frame.top <= 0) {
      int32_t height = std::max<int32_t>(lh, view.bottom - view.top);
      frame.bottom = static_cast<int16_t>(ClampToI16(frame.top + height));
    }
    if (view.bottom - view.top <= 0)
      view.bottom = static_cast<int16_t>(ClampToI16(view.top + (frame.bottom - frame.top)));
    SetTextBlockFrame(block, frame);
    SetTextBlockView(block, view);
  }
  return static_cast<int16_t>(frame.right - frame.left);
}

bool EnsureLineCapacity(store::BlockHandle block, int16_t lines) {
  int16_t capacity = Field(block, F::LineCapacity);
  if (lines <= capacity) return true;
  // Capacity grows in steps of four, so a long layout does not resize the block for each line.
  // From 8, a request for 9 lines gives 12, which takes 13 starts because the table also holds the
  // end of the last line.
  int32_t wanted = capacity;
  while (wanted < lines) wanted += 4;
  if (wanted > INT16_MAX) return false;
  uint32_t size = kTextBlockLineStartsOffset + 2u * static_cast<uint32_t>(wanted + 1);
  store::ResizeHandle(block, size);
  // The size is read back to learn whether the resize worked. The capacity field is raised after
  // that, so it does not promise room that is not there.
  if (store::GetHandleSize(block) < size) return false;
  SetTextBlockField(block, F::LineCapacity, static_cast<int16_t>(wanted));
  return true;
}

namespace {

// The shared layout loop; reports the widest line when asked.
void LayOut(store::BlockHandle block, int32_t* widest) {
  if (block == 0) return;
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  if (frame.right - frame.left <= 0 || frame.bottom - frame.top <= 0 ||
      view.bottom - view.top <= 0)
    FixTextFrame(block);
  frame = GetTextBlockFrame(block);
  SelectBlockFont(block);
  // Cached widths may describe the text or font from before this pass, and their key would not
  // show it.
  ResetLineCache();
  int16_t width = static_cast<int16_t>(frame.right - frame.left);
  int16_t length = Field(block, F::Length);
  // A length beyond the buffer (a damaged record) is cut to the buffer.
  store::BlockHandle buffer = GetTextBuffer(block);
  uint32_t have = buffer ? store::GetHandleSize(buffer) : 0;
  if (length < 0 || static_cast<uint32_t>(length) > have) {
    length = static_cast<int16_t>(std::min<uint32_t>(have, INT16_MAX));
    SetTextBlockField(block, F::Length, length);
  }
  SetTextLineStart(block, 0, 0);
  int16_t offset = 0;
  int16_t line = 0;
  if (widest) *widest = 0;
  // The body runs once even for an empty text: the walk reports 1, the offset is cut back to 0,
  // and the block gets its one empty line.
  do {
    int32_t lineWidth = 0;
    int16_t count = widest ? MeasureLineWidth(block, offset, length, width, &lineWidth, nullptr)
                           : BreakTextLine(block, offset, length, width);
    if (widest) *widest = std::max(*widest, lineWidth);
    offset = static_cast<int16_t>(std::min<int32_t>(offset + count, length));
    ++line;
    if (!EnsureLineCapacity(block, line)) {
      // Out of memory: the last line that fits takes the rest of the text.
      --line;
      offset = length;
      break;
    }
    SetTextLineStart(block, line, offset);
  } while (offset < length);
  // Reached with 0 when there was no room for even the first line; the count is still set to 1.
  if (line == 0) line = 1;
  SetTextBlockField(block, F::LineCount, line);
  // Closes the table with the text's length. After a shortage of memory this replaces the start of
  // the abandoned line, so the last kept line runs to the end of the text.
  SetTextLineStart(block, line, length);
  // 32-bit arithmetic: a long text's frame must not wrap around.
  int32_t bottom = static_cast<int32_t>(frame.top) +
                   static_cast<int32_t>(Field(block, F::LineHeight)) * line;
  frame.bottom = static_cast<int16_t>(std::min<int32_t>(bottom, INT16_MAX));
  SetTextBlockFrame(block, frame);
}

}  // namespace

void RewrapTextBlock(store::BlockHandle block) { LayOut(block, nullptr); }

void MeasureTextForFit(store::BlockHandle block, int16_t* fitWidth, int16_t* textHeight) {
  int32_t widest = 0;
  LayOut(block, &widest);
  int32_t lh = Field(block, F::LineHeight);
  store::Rect frame = GetTextBlockFrame(block);
  int32_t frameWidth = frame.right - frame.left;
  int32_t fit = 0;
  // With line height 16 and a widest line of 100, a frame 200 wide gives 108, while one 105 wide
  // gives 0. FitBoxToText takes 0 as "keep the present width".
  if (widest < frameWidth && lh / 2 + widest < frameWidth) fit = lh / 2 + widest;
  if (fitWidth) *fitWidth = static_cast<int16_t>(fit);
  if (textHeight)
    *textHeight = static_cast<int16_t>(
        std::min<int32_t>(lh * Field(block, F::LineCount), INT16_MAX));
}

// ---- Offsets and points ----

int16_t LineStartX(store::BlockHandle block, int16_t line) {
  store::Rect frame = GetTextBlockFrame(block);
  const int16_t* widths = LineWidthsOfLine(block, line);
  int32_t w = widths ? widths[0] : 0;
  switch (Field(block, F::Justification)) {
    case -1:
      return static_cast<int16_t>(ClampToI16(frame.right - w));
    case 1:
      return static_cast<int16_t>(ClampToI16(frame.left + (frame.right - w - frame.left) / 2));
    default:
      return frame.left;
  }
}

int16_t LineOfOffset(store::BlockHandle block, int16_t offset) {
  int16_t count = Field(block, F::LineCount);
  if (count <= 0) return 0;
  for (int16_t i = 0; i < count; ++i) {
    if (offset < GetTextLineStart(block, i + 1)) return i;
  }
  return static_cast<int16_t>(count - 1);
}

// Unlike LineOfOffset, this gives -1 for a negative offset or an empty table, so check the result
// before using it as an index.
int16_t LineAtOffset(store::BlockHandle block, int16_t offset) {
  int16_t count = Field(block, F::LineCount);
  int16_t found = -1;
  for (int16_t i = 0; i < count; ++i) {
    if (GetTextLineStart(block, i) <= offset) found = i;
  }
  return found;
}

namespace {

void EnsureLaidOut(store::BlockHandle block) {
  // This notices a missing table, not an outdated one; whoever changes the text must lay it out
  // again.
  if (Field(block, F::LineCount) <= 0) RewrapTextBlock(block);
}

// The top of the first whole line at or below the view top.
int32_t FirstLineTopInView(const store::Rect& frame, const store::Rect& view, int32_t lh) {
  if (view.top <= frame.top) return frame.top;
  // Rounds up to a whole line: with the frame at 0, line height 16 and the view top at 20, the
  // result is 32.
  int32_t steps = (view.top - frame.top + lh - 1) / lh;
  return frame.top + steps * lh;
}

// The top of the last whole line that fits in the view.
int32_t LastWholeLineTop(const store::Rect& frame, const store::Rect& view, int32_t lh) {
  int32_t rem = (view.bottom - frame.top) % lh;
  // The remainder is negative when the view ends above the frame's top. In the usual case, a frame
  // at 0, line height 16 and view bottom 100 give 80, a line from 80 to 96.
  if (rem < 0) rem += lh;
  return view.bottom - rem - lh;
}

}  // namespace

bool CaretPointOfOffset(store::BlockHandle block, int16_t offset, store::Point* point) {
  EnsureLaidOut(block);
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  int32_t lh = LineHeightOf(block);
  int16_t length = Field(block, F::Length);
  offset = std::clamp<int16_t>(offset, 0, length);
  int16_t line = LineOfOffset(block, offset);
  const uint8_t* text = TextChars(block);
  bool afterFinalCr = offset == length && offset > 0 && text[offset - 1] == 13;
  // The line table has no entry for the empty line after a final carriage return, so the caret
  // uses the index just past the last line.
  if (afterFinalCr) line = Field(block, F::LineCount);
  int32_t v = frame.top + static_cast<int32_t>(line) * lh;
  int32_t h;
  bool visible = true;
  int32_t lastWhole = LastWholeLineTop(frame, view, lh);
  // A caret above the view is pinned to the left of its first whole line, one below to the right
  // of its last. The returned point stays usable as one end of a highlight although the result is
  // false.
  if (v < view.top) {
    v = FirstLineTopInView(frame, view, lh);
    h = std::max(frame.left, view.left);
    visible = false;
  } else if (v > lastWhole) {
    v = lastWhole;
    h = std::min(frame.right, view.right);
    visible = false;
  } else {
    if (afterFinalCr) {
      h = LineStartX(block, line);  // the empty line below: width 0
    } else {
      h = LineStartX(block, line);
      const int16_t* widths = LineWidthsOfLine(block, line);
      int16_t start = GetTextLineStart(block, line);
      int16_t end = GetTextLineStart(block, line + 1);
      for (int16_t k = 0; widths && start + k < offset && start + k < end; ++k) h += widths[1 + k];
    }
    if (h < view.left) {
      h = view.left;
      // A caret up to 8 units past the right edge still counts as visible and keeps its real
      // position.
      visible = false;
    } else if (h > view.right + 8) {
      h = view.right;
      visible = false;
    }
  }
  if (point) *point = store::Point{static_cast<int16_t>(ClampToI16(v)),
                                   static_cast<int16_t>(ClampToI16(h))};
  return visible;
}

void OffsetAtPoint(store::BlockHandle block, store::Point point, int16_t* offset,
                   store::Point* caret) {
  EnsureLaidOut(block);
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  int32_t lh = LineHeightOf(block);
  int16_t length = Field(block, F::Length);
  int16_t lineCount = std::max<int16_t>(Field(block, F::LineCount), 1);
  int32_t line = point.v < frame.top ? 0 : FloorDiv(point.v - frame.top, lh);
  bool belowLast = line >= lineCount;
  if (belowLast) line = lineCount - 1;
  int16_t start = GetTextLineStart(block, static_cast<int16_t>(line));
  int16_t end = GetTextLineStart(block, static_cast<int16_t>(line + 1));
  int32_t x0 = LineStartX(block, static_cast<int16_t>(line));
  const int16_t* widths = LineWidthsOfLine(block, static_cast<int16_t>(line));
  int32_t total = widths ? widths[0] : 0;
  int32_t result;
  int32_t h;
  int32_t lineEndOffset = end >= length ? length : std::max<int32_t>(end - 1, start);
  if (belowLast) {
    result = lineEndOffset;
    h = x0 + total;
  } else if (point.h <= x0) {
    result = start;
    h = x0;
  } else if (point.h >= x0 + total) {
    result = lineEndOffset;
    h = x0 + total;
  } else {
    result = lineEndOffset;
    h = x0 + total;
    int32_t left = x0;
    for (int16_t k = 0; widths && start + k < end; ++k) {
      int32_t adv = widths[1 + k];
      // The half is rounded up. For a character 7 wide at 100 the middle is 104: a click at 104
      // goes before it, a click at 105 after it.
      int32_t mid = left + adv - adv / 2;
      if (mid >= point.h) {
        result = start + k;
        h = left;
        break;
      }
      left += adv;
    }
  }
  // From here on only the caret point is moved into the view. The offset keeps what was hit, so a
  // drag beyond the view can select text that is not shown.
  int32_t v = frame.top + line * lh;
  int32_t lastWhole = LastWholeLineTop(frame, view, lh);
  if (v < view.top) {
    v = FirstLineTopInView(frame, view, lh);
    h = std::max(frame.left, view.left);
  } else if (v > lastWhole) {
    v = lastWhole;
    h = std::min(frame.right, view.right);
  } else if (h < view.left) {
    h = view.left;
  } else if (h > view.right) {
    h = view.right;
  }
  if (offset) *offset = static_cast<int16_t>(result);
  if (caret) *caret = store::Point{static_cast<int16_t>(ClampToI16(v)),
                                   static_cast<int16_t>(ClampToI16(h))};
}

int16_t GetCaretLineWidth(store::BlockHandle block) {
  EnsureLaidOut(block);
  const int16_t* widths = LineWidthsOfLine(block, LineOfOffset(block, Field(block, F::SelEnd)));
  return widths ? widths[0] : 0;
}

int16_t GetWidestLineWidth(store::BlockHandle block, int16_t minimum) {
  if (block == 0) return minimum ? 15 : 0;
  EnsureLaidOut(block);
  int16_t widest = 0;
  int16_t count = Field(block, F::LineCount);
  for (int16_t i = 0; i < count; ++i) {
    const int16_t* widths = LineWidthsOfLine(block, i);
    // Only the total is copied out, because the next line's request may reuse the cache entry.
    if (widths) widest = std::max(widest, widths[0]);
  }
  // The minimum gives an empty label some width: FitLabelToText adds 24 and arrives at 39.
  if (minimum) widest = std::max<int16_t>(widest, 15);
  return widest;
}

}  // namespace engine
