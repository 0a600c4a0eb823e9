/*
 * Carries out the work on texts that also affects the objects holding them: fitting boxes to their
 * text, selecting with the mouse, moving text between boxes, splitting a long text into linked
 * boxes, and finding. Most operations pass their target through the block's selection: they set
 * its start and end, then cut, paste or insert there. A link between two boxes consists of a
 * marker in the owner's text plus flags and a parent field on the objects, and the functions here
 * change both sides together. Creating, deleting and picking objects goes through a table of
 * service callbacks, each tested before use. Searches share one remembered state, which lets a
 * later command continue them.
 */
#include "engine/text_objects.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/groups.h"
#include "engine/node_resize.h"
#include "engine/page_extent.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_clipboard.h"
#include "engine/text_drawing.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "engine/text_references.h"
#include "engine/text_search.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/find_replace_dialog.h"
#include "shell/page_window.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace engine {

namespace {

using F = TextBlockField;

constexpr uint8_t kRefOpen = 0xAB;
constexpr uint8_t kRefClose = 0xBB;
constexpr int32_t kKindNode = 4;
constexpr int32_t kKindConnector = 8;
constexpr int32_t kKindRegion = 16;

TextObjectServices g_services{};

int16_t Field(store::BlockHandle b, F f) { return GetTextBlockField(b, f); }
void SetField(store::BlockHandle b, F f, int16_t v) { SetTextBlockField(b, f, v); }

// One reference found in a text: [start, end) and the id it names.
struct Reference {
  int32_t start;
  int32_t end;
  store::ObjectId object;
};

// Each search starts at the end of the previous marker, so the results are in text order and do
// not overlap. The positions are offsets into the text as it is now; an edit makes them out of
// date.
std::vector<Reference> ReferencesIn(const uint8_t* text, int32_t from, int32_t to) {
  std::vector<Reference> refs;
  Reference r{};
  for (int32_t at = std::max(from, 0); FindTextReference(text, at, to, &r.object, &r.start, &r.end);
       at = r.end)
    refs.push_back(r);
  return refs;
}

void InvalidateObject(store::ObjectId object) {
  // An object without a page window has nothing to redraw. Otherwise its rectangle is widened by 2
  // units on each side. Callers that change a geometry call this before and after, so that both
  // the old and the new area are repainted.
  win::HWND window = shell::FindObjectPageWindow(object);
  if (window == 0) return;
  store::Rect r{};
  store::GetObjectGeometryRect(object, &r);
  r = store::Rect{static_cast<int16_t>(r.top - 2), static_cast<int16_t>(r.left - 2),
                  static_cast<int16_t>(r.bottom + 2), static_cast<int16_t>(r.right + 2)};
  shell::InvalidatePageWindow(window, &r);
}

// Changes the fields without drawing anything and does not keep the former selection, which
// callers must set again themselves.
void SelectAll(store::BlockHandle block) {
  SetField(block, F::SelStart, 0);
  SetField(block, F::SelEnd, Field(block, F::Length));
}

}  // namespace

TextObjectServices& GetTextObjectServices() { return g_services; }

// ---- References ----

int16_t FormatTextReference(store::ObjectId object, uint8_t* out) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(object));
  // Object 42 becomes two 0xAB bytes, "42" and two 0xBB bytes, 6 in all. No terminating zero is
  // written, so callers must use the returned length.
  out[0] = out[1] = kRefOpen;
  std::memcpy(out + 2, digits, static_cast<size_t>(n));
  out[2 + n] = out[3 + n] = kRefClose;
  return static_cast<int16_t>(n + 4);
}

// ---- Mouse selection ----

namespace {
// State of a drag: the fixed end, the end drawn last, whether nothing has been drawn yet, and on
// which side of the anchor the last end lay. It describes what is on screen, so it must change
// together with each inversion.
store::Point g_anchor{0, 0};
store::Point g_last{0, 0};
bool g_fresh = true;
bool g_lastBefore = false;

bool Before(store::Point a, store::Point b) { return a.v < b.v || (a.v == b.v && a.h < b.h); }

store::Point PagePoint(store::BlockHandle block, win::LPARAM lParam) {
  // The low word is x and the high word y, both signed: while the mouse is captured, a position
  // left of or above the window is negative. The point is then converted from device to page
  // units, as OffsetAtPoint expects.
  win::POINT p{static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)};
  win::HDC dc = static_cast<win::HDC>(static_cast<uint16_t>(Field(block, F::Dc)));
  if (dc != 0) win::DPtoLP(dc, &p, 1);
  return store::Point{p.y, p.x};
}
}  // namespace

void StartSelectionHighlight(store::Point anchor) {
  g_anchor = anchor;
  g_last = anchor;
  g_fresh = true;
}

// Inverts only what changed since the last call, because inverting a band again removes it. The
// two points are passed in reading order each time.
void UpdateSelectionHighlight(store::BlockHandle block, store::Point caret) {
  bool before = Before(caret, g_anchor);
  if (g_fresh) {
    InvertTextRange(block, before ? caret : g_anchor, before ? g_anchor : caret);
    g_fresh = false;
  } else if (before == g_lastBefore) {
    // On one side of the anchor, only the stretch between the old and new ends changes. With the
    // anchor at 10 and the last end at 50, moving to 70 adds 50 to 70, and moving to 30 takes away
    // 30 to 50.
    if (Before(caret, g_last))
      InvertTextRange(block, caret, g_last);
    else
      InvertTextRange(block, g_last, caret);
  } else {
    // The caret has crossed the anchor: the whole old band is removed first, then the new one is
    // drawn on the other side.
    InvertTextRange(block, g_lastBefore ? g_last : g_anchor, g_lastBefore ? g_anchor : g_last);
    InvertTextRange(block, before ? caret : g_anchor, before ? g_anchor : caret);
  }
  g_last = caret;
  g_lastBefore = before;
}

void TrackTextSelection(store::Point point, bool extend, store::BlockHandle block) {
  if (block == 0) return;
  // Comes before any change to the selection fields, while they still describe the highlight on
  // screen.
  HideTextSelection(block);
  int16_t offset = 0;
  store::Point caret{};
  OffsetAtPoint(block, point, &offset, &caret);
  if (extend) {
    int16_t start = Field(block, F::SelStart);
    int16_t end = Field(block, F::SelEnd);
    // A point before the selection moves its start; any other point moves its end, even one
    // inside. From 5 to 10, offset 3 gives 3 to 10 and offset 7 gives 5 to 7.
    if (offset < start) start = offset; else end = offset;
    SetField(block, F::SelStart, start);
    SetField(block, F::SelEnd, end);
    store::Point a{}, b{};
    CaretPointOfOffset(block, start, &a);
    CaretPointOfOffset(block, end, &b);
    StartSelectionHighlight(a);
    UpdateSelectionHighlight(block, b);
    return;
  }
  int16_t anchorOffset = offset;
  int16_t current = offset;
  StartSelectionHighlight(caret);
  win::HWND window = static_cast<win::HWND>(static_cast<uint16_t>(Field(block, F::Window)));
  if (window != 0) {
    // With the capture, moves and the button's release reach this window even when the pointer is
    // outside it, so the drag can end anywhere.
    win::SetCapture(window);
    win::MSG msg{};
    bool done = false;
    while (!done) {
      // Only mouse messages are taken from the queue. When there are none, the button itself is
      // checked, so a release that brought no message cannot keep the loop running.
      if (!win::PeekMessage(&msg, window, win::WM_MOUSEFIRST, win::WM_MOUSELAST, win::PM_REMOVE)) {
        if (!store::IsKeyOrButtonDown(1)) break;  // the button went up unseen
        continue;
      }
      if (msg.message == win::WM_MOUSEMOVE) {
        OffsetAtPoint(block, PagePoint(block, msg.lParam), &current, &caret);
        UpdateSelectionHighlight(block, caret);
      } else if (msg.message == win::WM_LBUTTONUP) {
        done = true;
      }
      win::DefMDIChildProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    win::ReleaseCapture();
  }
  // The drag may have gone backward, and the block needs its start at or before its end.
  SetField(block, F::SelStart, std::min(anchorOffset, current));
  SetField(block, F::SelEnd, std::max(anchorOffset, current));
  // A dragged range is already highlighted by the updates above; drawing it again would remove it.
  // Only a plain caret still has to be shown.
  if (anchorOffset == current) ShowTextSelection(block);
}

// ---- Labels and fitting ----

namespace {

struct Box {
  store::FixedCoord cx, cy, width, height;
};

Box ReadBox(store::ObjectId object) {
  store::ObjectGeometry g{};
  store::ReadShapeGeometry(object, &g);
  return Box{g.centerX, g.centerY, g.width, g.height};
}

// Writes the box and the text area derived from it, placed and laid out.
void WriteBox(store::ObjectId object, const Box& b) {
  store::GetObjectFieldForEdit(object, store::ObjectField::CenterX, 1);
  // The height goes before the width here, unlike in Box. The same geometry is written for the
  // shape and for its text, so a label's text area is the box itself.
  store::ObjectGeometry g{b.cx, b.cy, b.height, b.width};
  store::WriteShapeGeometry(object, &g);
  store::SetTextGeometry(object, &g);
  store::Rect area{};
  store::GeometryToRect(&g, &area);
  PlaceTextBlock(object, area, 1);
}

// A new width placed by the justification: 0 keeps the left edge, 1 the
// centre, -1 the right edge.
store::FixedCoord PlacedCentre(const Box& old, store::FixedCoord width, int16_t justification) {
  // With centre 100 and width 40, a new width of 60 gives centre 110 when the left edge stays at
  // 80, and 90 when the right edge stays at 120.
  switch (justification) {
    case 0:
      return old.cx - old.width / 2 + width / 2;
    case -1:
      return old.cx + old.width / 2 - width / 2;
    default:
      return old.cx;
  }
}

}  // namespace

// Types a character into a label and resizes the label to suit; character 0 only resizes. The box
// is then written, and sub-objects and connectors follow from the old box to the new one. The
// result is 1 in every case, so it does not tell whether anything changed.
int16_t FitLabelToText(store::ObjectId label, store::BlockHandle block, uint8_t character) {
  if (label == 0 || block == 0) return 1;
  if (character != 0 && !IsTypableCharacter(character)) return 1;
  Box old = ReadBox(label);
  Box box = old;
  int16_t justification = Field(block, F::Justification);
  int32_t lh = Field(block, F::LineHeight);
  bool selection = Field(block, F::SelStart) != Field(block, F::SelEnd);
  bool changed = false;
  bool step3 = true;
  bool invalidated = false;
  if (character != 0 && character != 13 && !selection) {
    SelectBlockFont(block);
    // Measured before typing, so the new character's advance is added by hand, with the block's
    // font selected for it. A line of 90 and a character of 8 need 98, which makes a box 122 wide
    // if no other line is at least that wide.
    int32_t width = GetCaretLineWidth(block) + TextCharWidth(character);
    if (width > GetWidestLineWidth(block, 1)) {
      box.width = store::IntToFixedCoord(static_cast<int16_t>(std::min<int32_t>(width + 24, INT16_MAX)));
      box.cx = PlacedCentre(old, box.width, justification);
      changed = true;
    }
    TypeCharacter(character, block, label);
    // This path has settled the width itself and leaves the height alone, so the general fit below
    // is skipped.
    step3 = false;
  } else if (character == 13) {
    // The line table has no entry for the empty line after a final carriage return, so it is added
    // here, plus one for the line about to begin. Two lines of height 16 without a final return
    // give 3 × 16 + 24 = 72.
    int32_t lines = std::max<int16_t>(Field(block, F::LineCount), 1) + (LastTextChar(block) == 13 ? 1 : 0) + 1;
    int32_t height = lh * lines + 24;
    // The top edge is kept and the centre recomputed, so the label grows downward.
    store::FixedCoord top = old.cy - old.height / 2;
    box.height = store::IntToFixedCoord(static_cast<int16_t>(std::min<int32_t>(height, INT16_MAX)));
    box.cy = top + box.height / 2;
    // The old area must be marked for redrawing before WriteBox replaces the geometry it is read
    // from.
    InvalidateObject(label);
    invalidated = true;
    // The taller box is laid out first, so that the carriage return is typed into a text area that
    // already has room for the new line.
    WriteBox(label, box);
    TypeCharacter(character, block, label);
    changed = true;
  } else if (character != 0) {
    // A character that replaces a selection can make the text shorter or longer, so the size is
    // left to the fit below, which measures the result.
    TypeCharacter(character, block, label);
  }
  if (step3) {
    // Compares with the box as it is stored now: the one written for a carriage return, or the
    // original.
    Box current = changed ? box : old;
    int32_t width = GetWidestLineWidth(block, 1) + 24;
    int32_t lines = std::max<int16_t>(Field(block, F::LineCount), 1) + (LastTextChar(block) == 13 ? 1 : 0);
    int32_t height = lh * lines + 24;
    store::FixedCoord fw = store::IntToFixedCoord(static_cast<int16_t>(std::min<int32_t>(width, INT16_MAX)));
    store::FixedCoord fh = store::IntToFixedCoord(static_cast<int16_t>(std::min<int32_t>(height, INT16_MAX)));
    if (fw != current.width || fh != current.height) {
      store::FixedCoord top = current.cy - current.height / 2;
      box = current;
      box.cx = PlacedCentre(current, fw, justification);
      box.width = fw;
      box.height = fh;
      box.cy = top + fh / 2;
      changed = true;
      if (!invalidated) InvalidateObject(label);
    }
  }
  if (changed) {
    WriteBox(label, box);
    InvalidateObject(label);
    // Gets the box from before the call, not the one in between, so that attached objects are
    // scaled once over the whole change.
    AfterLabelResize(label, old.cx, old.cy, old.width, old.height);
  }
  return 1;
}

void AfterLabelResize(store::ObjectId label, store::FixedCoord oldCenterX, store::FixedCoord oldCenterY,
                      store::FixedCoord oldWidth, store::FixedCoord oldHeight) {
  // The label's sub-objects and the connectors at it or at its group
  // members follow the label's new box.
  const Box box = ReadBox(label);
  std::vector<store::ObjectId> list{label};
  CollectGroupMembers(&label, 1, &list);
  // Starts at 1 because the label itself comes first in the list and its old area has been marked
  // by the caller.
  for (size_t i = 1; i < list.size(); ++i) InvalidateObject(list[i]);
  ScaleRecord change;
  change.map = PointTransform{oldCenterX, oldCenterY, box.cx, box.cy, ScaleFactor(box.width, oldWidth),
                              ScaleFactor(box.height, oldHeight)};
  // Sub-objects and connectors take their new places first. Redrawing and the page's growth come
  // after that, as both depend on the final positions, and the resize hook runs last.
  ScaleSubObjects(label, change);
  FollowConnectors(store::GetPageOfObject(label), list.data(), static_cast<int32_t>(list.size()), change.map);
  for (store::ObjectId o : list) InvalidateObject(o);
  GrowPageToContain(list.data(), static_cast<int16_t>(std::min<size_t>(list.size(), INT16_MAX)));
  store::CallAfterObjectResizedHook(label, box.cx, box.cy, box.width, box.height);
}

int16_t KeepCaretVisible(store::ObjectId object, store::BlockHandle block) {
  if (block == 0) return 0;
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  int32_t textHeight = static_cast<int32_t>(Field(block, F::LineHeight)) * Field(block, F::LineCount);
  int16_t scrolled = 0;
  // True when the text ends above the top of the view, as it can after a large deletion: three
  // lines of 16 make 48, and a frame scrolled up by 60 leaves nothing to see. As long as some text
  // reaches the view, the scroll position is kept.
  if (textHeight < view.top - frame.top) {
    ScrollTextToLine(object, Field(block, F::SelEnd), block);
    scrolled = 1;
  }
  shell::UpdateTextScrollBar(object, 1);
  return scrolled;
}

// To be called after a change to an object's text: labels are resized around it, other objects
// keep their size and scroll instead.
void AfterTextChange(store::ObjectId object, store::BlockHandle block) {
  if (IsLabelObject(object))
    FitLabelToText(object, block, 0);
  else
    KeepCaretVisible(object, block);
}

void ResetTextScroll(store::ObjectId object, store::BlockHandle block) {
  if (block == 0) return;
  store::Rect frame = GetTextBlockFrame(block);
  store::Rect view = GetTextBlockView(block);
  // The distance from the frame's corner to the view's: a frame top at 60 under a view top at 100
  // gives 40. Afterwards the stored scroll offset is set to 0, so that object and block agree.
  ScrollTextBlock(static_cast<int16_t>(view.left - frame.left), static_cast<int16_t>(view.top - frame.top),
                  block);
  if (object != 0) {
    store::GetObjectFieldForEdit(object, store::ObjectField::TextOffset, 1);
    store::SetObjectField(object, store::ObjectField::TextOffset, 0);
  }
  SetField(block, F::SelStart, 0);
  SetField(block, F::SelEnd, 0);
  shell::UpdateTextScrollBar(object, 1);
}

void ResetTextScrollOfList(int16_t count, const store::ObjectId* list) {
  // An object without a text block passes 0, which ResetTextScroll ignores.
  for (int16_t i = 0; list && i < count; ++i) ResetTextScroll(list[i], GetTextBlock(list[i]));
}

int16_t FitBoxToText(store::ObjectId object, store::BlockHandle block) {
  if (block == 0 || Field(block, F::Length) == 0) return 0;
  // Scroll and selection go back to the start before measuring, so a fit also loses the user's
  // selection in this text.
  ResetTextScroll(object, block);
  int16_t w = 0, h = 0;
  MeasureTextForFit(block, &w, &h);
  int32_t kind = store::GetObjectKind(object);
  int32_t t = kind == kKindConnector
                  ? 0
                  : store::FixedCoordToInt(store::GetObjectField(object, store::ObjectField::Thickness));
  // Margins are added to the measured text: with thickness 2, a fit width of 108 needs 126 and a
  // height of 48 needs 69. A fit width of 0 means the lines fill the frame, and the width is then
  // left as it is.
  int32_t neededW = w != 0 ? w + t + 16 : 0;
  int32_t neededH = h + t + 19;
  store::Rect text = TextRectFromGeometry(object);
  int32_t textW = text.right - text.left;
  int32_t textH = text.bottom - text.top;
  // Height differences of up to 2 units are accepted, while the width must match exactly.
  bool heightDiffers = std::abs(textH - neededH) > 2;
  bool widthDiffers = w != 0 && textW != neededW;
  if (!heightDiffers && !widthDiffers) return 1;
  // For these kinds the text area follows from the shape, so the shape is scaled in the same
  // proportion: a shape 200 wide whose text area is 160 and needs 80 becomes 100 wide.
  if (kind == kKindNode || kind == kKindRegion) {
    store::ObjectGeometry oldG{};
    store::ReadShapeGeometry(object, &oldG);
    store::ObjectGeometry newG = oldG;
    // A text rectangle without width or height cannot be scaled from: the
    // box then grows by the whole difference instead.
    auto scaled = [](store::FixedCoord size, int32_t needed, int32_t have) -> store::FixedCoord {
      if (have <= 0) return size + store::IntToFixedCoord(static_cast<int16_t>(std::min<int32_t>(needed, INT16_MAX)));
      // Computed as a double, because the product of a fixed-point size and a length can exceed 32
      // bits.
      return static_cast<store::FixedCoord>(static_cast<double>(size) * needed / have);
    };
    if (w != 0) newG.width = scaled(oldG.width, neededW, textW);
    newG.height = scaled(oldG.height, neededH, textH);
    InvalidateObject(object);
    store::GetObjectFieldForEdit(object, store::ObjectField::Width, 1);
    store::WriteShapeGeometry(object, &newG);
    ScaleTextPlacement(object, oldG, newG);
    InvalidateObject(object);
  } else {
    // Other kinds keep their shape; only their text area gets the new size, and the block is
    // placed in it again.
    store::ObjectGeometry g{};
    store::GetTextGeometry(object, &g);
    if (w != 0) g.width = store::IntToFixedCoord(static_cast<int16_t>(neededW));
    g.height = store::IntToFixedCoord(static_cast<int16_t>(std::min<int32_t>(neededH, INT16_MAX)));
    InvalidateObject(object);
    store::SetTextGeometry(object, &g);
    PlaceTextBlock(object, TextRectFromGeometry(object), 1);
    InvalidateObject(object);
  }
  return 1;
}

void FitSelectionToText() {
  const store::ObjectId* ids = nullptr;
  int16_t count = g_services.getSelection ? g_services.getSelection(&ids) : 0;
  std::vector<store::ObjectId> list;
  // The ids are copied, so the loop does not depend on the service's array while objects are being
  // resized. Without a selection the current object is used.
  if (count > 0 && ids) list.assign(ids, ids + count);
  else if (GetCurrentObject() != 0) list.push_back(GetCurrentObject());
  for (store::ObjectId object : list) {
    if (GetTextBlock(object) == 0) continue;
    FitBoxToText(object, GetTextBlockForEdit(object));
  }
  shell::UpdateTextScrollBar(GetCurrentObject(), 0);
}

int16_t FitBoxToTextCommand() {
  // All the resizing lies within one undo step, so a single undo takes back the whole selection.
  store::OpenUndoStep(0);
  FitSelectionToText();
  store::CloseUndoStep();
  return 1;
}

int16_t FitBoxToTextCommand(uint16_t) { return FitBoxToTextCommand(); }

// ---- Text children ----

int16_t SetTextParentOfReferences(store::BlockHandle block, store::ObjectId parent) {
  // Only markers in the block's selection are looked at, so callers set the selection first.
  int16_t start = Field(block, F::SelStart);
  int16_t end = Field(block, F::SelEnd);
  int16_t found = 0;
  for (const Reference& r : ReferencesIn(TextChars(block), start, end)) {
    // A marker is plain text and may name an object that no longer exists; such a marker is passed
    // over.
    if (!store::IsValidObject(r.object)) continue;
    SetTextChild(r.object, parent);
    found = 1;
  }
  return found;
}

int16_t RefreshTextChildFlag(store::ObjectId object) {
  store::BlockHandle block = GetTextBlock(object);
  if (block != 0 && !ReferencesIn(TextChars(block), 0, Field(block, F::Length)).empty()) return 1;
  // The flag belongs on objects whose text holds at least one marker. It is cleared once the last
  // marker is gone, so call this after removing text from an owner.
  store::SetObjectFlags(object, kTextChildFlag, 0);
  return 0;
}

namespace {

// Marks the objects referred to in the whole text as children of `parent`;
// the parent gets TEXTCHILD when there are any.
void AdoptReferences(store::BlockHandle block, store::ObjectId parent) {
  // Leaves the whole text selected; callers that need a caret or another range set it afterwards.
  SelectAll(block);
  if (SetTextParentOfReferences(block, parent)) MarkTextParent(parent);
}

bool InsideReference(store::BlockHandle block, int16_t position) {
  return ReferenceEnclosingOffset(block, position) != 0;
}

}  // namespace

// Without a target, the selected text moves into a newly placed box and a marker takes its place.
// With a target, only a marker to it is inserted at the selection's start, and the target keeps
// its own text. Returns the child, or 0 when nothing was linked.
store::ObjectId MoveTextToChild(store::ObjectId page, store::BlockHandle ownerBlock,
                                store::ObjectId owner, store::ObjectId target) {
  if (ownerBlock == 0 || owner == 0) return 0;
  if (target != 0) {
    uint32_t flags = static_cast<uint32_t>(store::GetObjectField(target, store::ObjectField::Flags));
    // An object can have one text parent. One that already has one is refused with a message.
    if (flags & kTextParentFlag) {
      store::ShowErrorMessage(1058);
      return 0;
    }
    // If the target's own references lead back to the owner, a link would close a loop, and
    // following the references would not end.
    if ((flags & kTextChildFlag) && ReferenceTreeContains(target, owner)) return 0;
  }
  // A marker inserted inside another would split it and destroy that reference.
  if (InsideReference(ownerBlock, Field(ownerBlock, F::SelStart))) return 0;
  if (target != 0) {
    // Linking to an existing box replaces no text, so the selection shrinks to a caret.
    SetField(ownerBlock, F::SelEnd, Field(ownerBlock, F::SelStart));
  } else if (InsideReference(ownerBlock, Field(ownerBlock, F::SelEnd))) {
    return 0;
  }
  store::ObjectId child = target;
  if (child == 0) {
    if (g_services.placeNewBox == nullptr) return 0;
    // The service may return no box. This comes before the first change to the owner's text, so
    // stopping here leaves the text whole.
    child = g_services.placeNewBox(page);
    if (child == 0) return 0;
  }
  store::BlockHandle childBlock = GetOrCreateTextBlock(child);
  if (childBlock == 0) return 0;
  store::BlockHandle saved = 0;
  if (target == 0) {
    // The text travels through the shared scrap, so the present contents are set aside and put
    // back at the end.
    saved = SaveTextScrap();
    CutToTextScrap(ownerBlock);
    AfterTextChange(owner, ownerBlock);
  }
  uint8_t reference[16];
  int16_t n = FormatTextReference(child, reference);
  // After the cut the selection is a caret where the text was, so the marker lands in its place.
  ReplaceTextSelection(ownerBlock, reference, n);
  SetTextTyped(true);
  if (IsLabelObject(owner)) FitLabelToText(owner, ownerBlock, 0);
  if (target == 0) {
    PasteTextScrap(childBlock);
    InvalidateTextBlock(childBlock);
    // Markers that moved along now stand in the child's text, so the objects they name change
    // parents too.
    AdoptReferences(childBlock, child);
    SetField(childBlock, F::SelStart, 0);
    SetField(childBlock, F::SelEnd, 0);
    RestoreTextScrap(saved);
  }
  SetTextChild(child, owner);
  MarkTextParent(owner);
  return child;
}

int16_t DissolveTextReference(store::BlockHandle ownerBlock, store::ObjectId owner,
                              int16_t removeOnly) {
  if (ownerBlock == 0) return 0;
  int16_t refStart = 0, refEnd = 0;
  store::ObjectId child = 0;
  if (!ReferenceAround(ownerBlock, Field(ownerBlock, F::SelStart), &refStart, &refEnd, &child))
    return 0;
  // The marker is selected as a whole, so the cut or paste below replaces all of it and leaves no
  // stray bytes.
  SetField(ownerBlock, F::SelStart, refStart);
  SetField(ownerBlock, F::SelEnd, refEnd);
  // A marker that was typed or pasted may name any object: its text is taken
  // in (and that object deleted) only when it really is this owner's child.
  bool follow = child != owner && store::IsValidObject(child) && GetTextBlock(child) != 0 &&
                (static_cast<uint32_t>(store::GetObjectField(child, store::ObjectField::Flags)) &
                 kTextParentFlag) != 0 &&
                static_cast<store::ObjectId>(store::GetObjectField(child, store::ObjectField::TextParent)) == owner;
  // For a marker that is not a real link, only the marker goes; the object it names is left alone.
  if (!follow) removeOnly = 1;
  store::BlockHandle saved = SaveTextScrap();
  if (removeOnly) {
    CutToTextScrap(ownerBlock);
  } else {
    store::BlockHandle childBlock = GetTextBlockForEdit(child);
    int32_t childLength = Field(childBlock, F::Length);
    // Room is checked before the child's text is cut. Giving up here leaves both texts as they
    // were, with the marker selected.
    if (!CanAddText(ownerBlock, childLength, true)) {
      RestoreTextScrap(saved);
      return 0;
    }
    SelectAll(childBlock);
    // Must come before the cut, while the markers in the child's text can still be read. The
    // objects they name pass to the owner together with the text.
    SetTextParentOfReferences(childBlock, owner);
    CutToTextScrap(childBlock);
    InvalidateTextBlock(childBlock);
    PasteTextScrap(ownerBlock);
  }
  InvalidateTextBlock(ownerBlock);
  SetField(ownerBlock, F::SelStart, Field(ownerBlock, F::SelEnd));
  RestoreTextScrap(saved);
  RefreshTextChildFlag(owner);
  // The link is undone before the child is deleted, so it is no longer anyone's text child at that
  // point.
  if (follow) SetTextChild(child, 0);
  if (removeOnly) return 1;
  if (g_services.deleteNode) g_services.deleteNode(child);
  // The deleted child may have been the current object, and a dead id must not stay current.
  if (!store::IsValidObject(GetCurrentObject())) SetCurrentObject(0, 0);
  return 1;
}

int16_t MoveSelectedTextTo(store::BlockHandle ownerBlock, store::ObjectId owner) {
  if (ownerBlock == 0) return 0;
  int16_t start = Field(ownerBlock, F::SelStart);
  int16_t end = Field(ownerBlock, F::SelEnd);
  // Needs a real range with neither end inside a marker, so that markers move whole or not at all.
  if (start >= end || InsideReference(ownerBlock, start) || InsideReference(ownerBlock, end)) return 0;
  shell::ShowStatusText(183);
  store::ObjectId destination = g_services.pickTextDestination ? g_services.pickTextDestination() : 0;
  shell::ClearStatusText();
  if (destination == 0) return 0;
  uint32_t flags = static_cast<uint32_t>(store::GetObjectField(destination, store::ObjectField::Flags));
  if (flags & kTextParentFlag) {
    // A destination that has a parent may itself lie below one of the boxes whose markers are
    // being moved. Putting such a marker into it would make it its own ancestor, so the move is
    // refused with the text still in place.
    for (const Reference& r : ReferencesIn(TextChars(ownerBlock), start, end)) {
      if (!ReferenceTreeContains(r.object, destination)) continue;
      store::ShowErrorMessage(156);
      return 0;
    }
  }
  store::BlockHandle destBlock = GetOrCreateTextBlock(destination);
  if (destBlock == 0) return 0;
  CutToTextScrap(ownerBlock);
  // Read now because the scrap is emptied before the length is needed for the final selection.
  int32_t moved = GetTextScrapLength();
  AfterTextChange(owner, ownerBlock);
  RefreshTextChildFlag(owner);
  int16_t at = Field(destBlock, F::SelStart);
  int16_t refStart = 0;
  // A caret inside a marker in the destination goes to the marker's start, so the paste does not
  // split it.
  if (ReferenceAround(destBlock, at, &refStart, nullptr, nullptr)) at = refStart;
  SetField(destBlock, F::SelStart, at);
  SetField(destBlock, F::SelEnd, at);
  PasteTextScrap(destBlock);
  InvalidateTextBlock(destBlock);
  AdoptReferences(destBlock, destination);
  SetField(destBlock, F::SelStart, 0);
  SetField(destBlock, F::SelEnd, 0);
  CutToTextScrap(destBlock);  // empties the scrap
  SetField(destBlock, F::SelStart, at);
  // Leaves the moved text selected in its new place: 12 characters pasted at offset 5 give 5 to
  // 17.
  SetField(destBlock, F::SelEnd, static_cast<int16_t>(at + moved));
  if (IsLabelObject(destination)) FitLabelToText(destination, destBlock, 0);
  return 1;
}

// ---- Splitting an imported text ----

namespace {

int32_t FindBackward(const uint8_t* text, int32_t length, int32_t before, const char* pattern) {
  int32_t m = static_cast<int32_t>(std::strlen(pattern));
  if (m == 0) return -1;
  // Tries the latest possible start first and works toward 0. A pattern longer than the text gives
  // a negative start, so the loop does not run.
  for (int32_t i = std::min(before, length - m); i >= 0; --i)
    if (std::memcmp(text + i, pattern, static_cast<size_t>(m)) == 0) return i;
  return -1;
}

// The end delimiter matching the begin delimiter at `at`, nested pairs
// passed over; -1 when unmatched.
int32_t MatchingEnd(const uint8_t* text, int32_t length, int32_t at, const char* begin,
                    const char* end) {
  int32_t bm = static_cast<int32_t>(std::strlen(begin));
  int32_t em = static_cast<int32_t>(std::strlen(end));
  int32_t depth = 0;
  for (int32_t i = at + bm; i + em <= length; ++i) {
    // In "{a{b}c}" the inner "{" at 2 raises the depth, the "}" at 4 lowers it, and the one at 6
    // is returned. The begin delimiter is tested first, so the two must differ for an end to be
    // found.
    if (i + bm <= length && std::memcmp(text + i, begin, static_cast<size_t>(bm)) == 0) {
      ++depth;
      i += bm - 1;
    } else if (std::memcmp(text + i, end, static_cast<size_t>(em)) == 0) {
      if (depth == 0) return i;
      --depth;
      i += em - 1;
    }
  }
  return -1;
}

int32_t BufferLength(store::BlockHandle text, int32_t end) {
  return std::min<int32_t>(end, static_cast<int32_t>(store::GetHandleSize(text)));
}

void DeleteBoxes(const std::vector<store::ObjectId>& boxes) {
  // Newest first: SplitTextIntoBlocks creates inner boxes before the outer ones that refer to
  // them, so each outer box is deleted before its children.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
    if (g_services.deleteNode) g_services.deleteNode(*it);
}

}  // namespace

store::ObjectId CreateTextBox(store::BlockHandle text, int32_t from, int32_t to) {
  // Block offsets are 16-bit and end at 32767, so a piece must stay below that; longer ones are
  // refused with a message.
  if (to - from > 30000) {
    store::ShowErrorMessage(153);
    return 0;
  }
  if (g_services.createBox == nullptr || text == 0 || from < 0 || to < from ||
      static_cast<uint32_t>(to) > store::GetHandleSize(text))
    return 0;
  store::ObjectId box = g_services.createBox();
  if (box == 0) return 0;
  store::BlockHandle block = GetOrCreateTextBlock(box);
  // The box exists already and is returned without text.
  if (block == 0) return box;
  // The characters are copied out of the handle, so no pointer into it is held while the new block
  // grows.
  std::vector<uint8_t> chars(static_cast<const uint8_t*>(store::GetHandleData(text)) + from,
                             static_cast<const uint8_t*>(store::GetHandleData(text)) + to);
  InsertTextAtSelection(chars.data(), static_cast<int32_t>(chars.size()), block);
  AdoptReferences(block, box);
  return box;
}

void ReplaceRangeByReference(store::BlockHandle text, int32_t from, int32_t to, int32_t* end,
                             store::ObjectId object) {
  uint8_t reference[16];
  int32_t n = FormatTextReference(object, reference);
  int32_t size = static_cast<int32_t>(store::GetHandleSize(text));
  // Both ends are brought into the buffer, and the end not before the start, so the three copies
  // below have sizes of zero or more.
  from = std::clamp(from, 0, size);
  to = std::clamp(to, from, size);
  // In a text of 100 bytes, replacing 20 to 60 by a marker of 6 bytes gives 66, and the caller's
  // end moves back by 34.
  int32_t newSize = size - (to - from) + n;
  std::vector<uint8_t> out(static_cast<size_t>(std::max(newSize, 1)));
  const uint8_t* p = static_cast<const uint8_t*>(store::GetHandleData(text));
  std::memcpy(out.data(), p, static_cast<size_t>(from));
  std::memcpy(out.data() + from, reference, static_cast<size_t>(n));
  std::memcpy(out.data() + from + n, p + to, static_cast<size_t>(size - to));
  store::ResizeHandle(text, static_cast<uint32_t>(std::max(newSize, 1)));
  // If the handle did not reach the new size, nothing is copied and the caller's end stays as it
  // was.
  if (store::GetHandleSize(text) != static_cast<uint32_t>(std::max(newSize, 1))) return;
  std::memcpy(store::GetHandleData(text), out.data(), static_cast<size_t>(newSize));
  if (end) *end += n - (to - from);
}

store::ObjectId SplitTextIntoBlocks(store::BlockHandle text, int32_t start, int32_t* end,
                                    const char* beginDelimiter, const char* endDelimiter,
                                    int32_t minimum) {
  if (text == 0 || end == nullptr || beginDelimiter == nullptr || endDelimiter == nullptr) return 0;
  shell::DocumentSettings& settings = shell::GetDocumentSettings();
  int32_t savedW = settings.RectW, savedH = settings.RectH;
  // The default box size is changed while boxes are created here. Each way out from this point
  // calls restore, and a new one must do so too.
  settings.RectW = store::IntToFixedCoord(160);
  settings.RectH = store::IntToFixedCoord(160);
  auto restore = [&] {
    settings.RectW = savedW;
    settings.RectH = savedH;
  };
  std::vector<store::ObjectId> boxes;
  int32_t em = static_cast<int32_t>(std::strlen(endDelimiter));
  int32_t search = BufferLength(text, *end);
  while (true) {
    const uint8_t* chars = static_cast<const uint8_t*>(store::GetHandleData(text));
    // The data pointer and length are fetched anew in each round, because a replacement resizes
    // the handle and moves the end.
    int32_t length = BufferLength(text, *end);
    // Taking the last begin delimiter first means that inner pairs are cut out before the pairs
    // around them, so an outer box receives markers for its inner parts and adopts them.
    int32_t at = FindBackward(chars, length, std::min(search, length - 1), beginDelimiter);
    if (at < start || at < 0) break;
    int32_t close = MatchingEnd(chars, length, at, beginDelimiter, endDelimiter);
    if (close < 0) {
      // An unmatched begin delimiter cancels the whole split, and the boxes made so far are
      // deleted.
      store::ShowErrorMessage(204);
      DeleteBoxes(boxes);
      restore();
      return 0;
    }
    // Short pieces stay in the text as they are. The distance runs from the start of one delimiter
    // to the start of the other, so it includes the begin delimiter.
    if (close - at > minimum) {
      if (boxes.size() >= 200) {
        store::ShowErrorMessage(152);
        DeleteBoxes(boxes);
        restore();
        return 0;
      }
      store::ObjectId box = CreateTextBox(text, at, close + em);
      if (box == 0) {
        DeleteBoxes(boxes);
        restore();
        return 0;
      }
      boxes.push_back(box);
      ReplaceRangeByReference(text, at, close + em, end, box);
    }
    // A replacement changes only what follows this position, so the offsets still to be searched
    // remain valid.
    search = at - 1;
    if (search < start) break;
  }
  restore();
  // What is left, with markers in place of the pieces, becomes the top box, whose id is the
  // result.
  store::ObjectId index = CreateTextBox(text, start, BufferLength(text, *end));
  return index;
}

// ---- Find ----

namespace {

// What the last search was asked and what it found, kept so that the next command can repeat it.
// Each text holds up to 127 characters and its terminating zero.
struct FindState {
  char text[128] = {};
  char replace[128] = {};
  int16_t action = 0;
  int16_t scope = 0;
  store::ObjectId root = 0;
  store::ObjectId lastFound = 0;
  int16_t matchCase = 0;
};
FindState g_find;

void Store(char* slot, const char* text) {
  std::strncpy(slot, text ? text : "", 127);
  // strncpy writes no zero when the text fills all 127 places, so the last byte is set here.
  slot[127] = '\0';
}

// Runs the search, beeping when it finds nothing, and shows what it found.
// Replacing changes texts: that runs in one undo step.
store::ObjectId SearchAndShow(int16_t scope, store::ObjectId start, const char* shownText,
                              int16_t* count = nullptr) {
  const bool replacing = g_find.action == kFindActionReplace || g_find.action == kFindActionReplaceAll;
  if (replacing) store::OpenUndoStep(0);
  int16_t show = 0, handled = 0;
  store::ObjectId found = FindAndReplace(scope, g_find.text, g_find.root, start, g_find.action,
                                         g_find.replace, &show, 1, &handled);
  if (replacing) store::CloseUndoStep();
  if (count) *count = handled;
  // Stored even when nothing was found. The 0 then makes HasLastFound false, so finding the next
  // one stops until a new search begins.
  g_find.lastFound = found;
  if (found != 0 && show) ShowFoundText(found, shownText);
  return found;
}

bool HasSelectionOrCurrent() {
  const store::ObjectId* ids = nullptr;
  int16_t count = g_services.getSelection ? g_services.getSelection(&ids) : 0;
  return count > 0 || GetCurrentObject() != 0;
}

}  // namespace

int16_t GetFindMatchCase() { return g_find.matchCase; }
void SetFindMatchCase(int16_t on) { g_find.matchCase = on; }
// An object deleted, or a document closed, since the last search leaves no
// target.
bool HasLastFound() { return g_find.lastFound != 0 && store::IsValidObject(g_find.lastFound); }
void ResetFindState() { g_find = FindState{}; }

int16_t FindCommand() {
  g_find.matchCase = 0;
  if (!HasSelectionOrCurrent()) return 0;
  char text[128], replace[128];
  // The dialog works on copies, so cancelling it keeps the previous text, replacement, action and
  // scope.
  Store(text, g_find.text);
  Store(replace, g_find.replace);
  int16_t action = g_find.action, scope = g_find.scope;
  if (!shell::PromptFindReplace(text, replace, &action, &scope)) return 0;
  // Nothing to search until a scope has been chosen once.
  if (scope < kFindScopeObject || scope > kFindScopeHypertext) return 0;
  Store(g_find.text, text);
  Store(g_find.replace, replace);
  g_find.action = action;
  g_find.scope = scope;
  // Scope 4 searches from the parent of the current page, scope 3 from the page, and the others
  // from the current object.
  if (scope == 4) g_find.root = store::GetParent(GetCurrentPage());
  else if (scope == 3) g_find.root = GetCurrentPage();
  else g_find.root = GetCurrentObject();
  // With action 2 the replacement is what ShowFoundText looks for and selects, instead of the text
  // searched for.
  store::ObjectId found = SearchAndShow(scope, g_find.root, action == 2 ? g_find.replace : g_find.text);
  return found != 0 ? 1 : 0;
}

int16_t FindNextCommand() {
  // Continuing needs a scope from an earlier search and a last hit that still exists; the search
  // goes on from that hit under the same root.
  if (!HasSelectionOrCurrent() || g_find.scope == 0 || !HasLastFound()) return 0;
  store::ObjectId found = SearchAndShow(g_find.scope, g_find.lastFound,
                                        g_find.action == 2 ? g_find.replace : g_find.text);
  return found != 0 ? 1 : 0;
}

int16_t FindTextRequest(const char* text, const char* replace, int16_t action, int16_t scope,
                        int16_t matchCase, store::ObjectId root, store::ObjectId start,
                        int16_t* count) {
  // Takes the whole search from the caller without a dialog and overwrites the remembered one, so
  // FindNextRequest can continue it. The starting object may differ from the root.
  g_find.matchCase = matchCase;
  g_find.action = action;
  g_find.scope = scope;
  g_find.root = root;
  Store(g_find.text, text);
  Store(g_find.replace, replace);
  store::ObjectId found = SearchAndShow(scope, start, action == 2 ? g_find.replace : text, count);
  return found != 0 ? 1 : 0;
}

int16_t FindCommand(uint16_t command) {
  return command == kCommandFindNext ? FindNextCommand() : FindCommand();
}

int16_t FindNextRequest() {
  if (g_find.scope == 0 || !HasLastFound()) return 0;
  // Goes on with scope 4 whatever scope was stored, and unlike FindNextCommand does not ask for a
  // selection or a current object.
  store::ObjectId found = SearchAndShow(4, g_find.lastFound,
                                        g_find.action == 2 ? g_find.replace : g_find.text);
  return found != 0 ? 1 : 0;
}

void ShowFoundText(store::ObjectId object, const char* text) {
  store::ObjectId page = store::GetPageOfObject(object);
  // The page is made current before the object on it.
  if (page != 0 && page != GetCurrentPage()) MakePageCurrent(page, 0x2);
  SetCurrentObject(object, 0x2);
  store::BlockHandle block = GetTextBlock(object);
  // The selection shrinks to its start, where the forward search below begins, so an occurrence at
  // that very place is the one selected.
  if (block != 0) SetField(block, F::SelEnd, Field(block, F::SelStart));
  FindInObjectTexts(1, &object, text, 1);
}

int16_t FindInObjectTexts(int16_t count, const store::ObjectId* list, const char* text,
                          int16_t forward) {
  for (int16_t i = 0; list && i < count; ++i) {
    store::BlockHandle block = GetTextBlock(list[i]);
    if (block != 0) SelectNextOccurrence(list[i], block, text, forward);
  }
  return 1;
}

namespace {

bool MatchesAt(const uint8_t* chars, int32_t at, const char* text, int32_t m) {
  for (int32_t k = 0; k < m; ++k) {
    // Upper and lower case count as equal here, whatever the match-case setting. The caller makes
    // sure that m characters are left in the text.
    if (std::tolower(chars[at + k]) != std::tolower(static_cast<uint8_t>(text[k]))) return false;
  }
  return true;
}

}  // namespace

int16_t SelectNextOccurrence(store::ObjectId object, store::BlockHandle block, const char* text,
                             int16_t forward) {
  if (block == 0 || text == nullptr) return 0;
  int32_t m = static_cast<int32_t>(std::strlen(text));
  int32_t length = Field(block, F::Length);
  const uint8_t* chars = TextChars(block);
  if (m == 0 || m > length) return 0;
  int32_t from = Field(block, F::SelStart);
  int32_t found = -1;
  if (forward) {
    // The search includes the selection's start, so a match that is already selected is found
    // again unless the caller moves the selection on.
    for (int32_t i = std::max(from, 0); i + m <= length; ++i)
      if (MatchesAt(chars, i, text, m)) {
        found = i;
        break;
      }
  } else {
    int32_t limit = Field(block, F::SelEnd);
    int32_t selStart = Field(block, F::SelStart);
    // Going backward, a match that is already selected must be stepped over. In "abab" with 2 to 4
    // selected and "ab" wanted, the limit drops from 4 to 2 and the match at 0 is found.
    if (limit - selStart >= m && MatchesAt(chars, selStart, text, m))
      limit = std::max(limit - m, 0);
    for (int32_t i = limit - m; i >= 0; --i)
      if (MatchesAt(chars, i, text, m)) {
        found = i;
        break;
      }
  }
  // Without a match the selection and the scroll position stay as they are.
  if (found < 0) return 0;
  SetField(block, F::SelStart, static_cast<int16_t>(found));
  SetField(block, F::SelEnd, static_cast<int16_t>(found + m));
  ScrollToCaret(object, block);
  return 1;
}

}  // namespace engine
