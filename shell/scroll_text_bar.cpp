// The scroll bar of a text in edit that is longer than its box: a vertical
// system scroll bar, child of the frame, placed just right of the text's
// view and scrolling the text inside it.
#include <algorithm>

#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "resources/program_resources.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "store/object_table.h"
#include "store/utility.h"

namespace shell {

namespace {

// The handle can outlive its window, since destroying the frame destroys its children too.
// TextScrollBarExists therefore asks IsWindow as well as testing for 0.
win::HWND g_textBar = 0;

store::BlockHandle TextOf(store::ObjectId object) {
  return static_cast<store::BlockHandle>(store::GetObjectField(object, store::ObjectField::Text));
}

int16_t LineHeight(store::BlockHandle text) {
  return engine::GetTextBlockField(text, engine::TextBlockField::LineHeight);
}

// The maximum brings the last line to the top of the view: 10 lines of height 12 give 108. A text
// with no lines or one line gives 0.
void GetTextScrollRange(store::BlockHandle text, int16_t* minimum, int16_t* maximum) {
  *minimum = 0;
  const int16_t lines = engine::GetTextBlockField(text, engine::TextBlockField::LineCount);
  *maximum = static_cast<int16_t>(std::max(0, lines - 1) * LineHeight(text));
}

// How far the text's frame has moved up past the view: a view top of 200 and a frame top of 140
// give 60.
int16_t GetTextScrollPos(store::BlockHandle text) {
  return static_cast<int16_t>(engine::GetTextBlockView(text).top - engine::GetTextBlockFrame(text).top);
}

// Packs the scroll state into one field, vertical in the low word and horizontal in the high word.
// The sign is the reverse of GetTextScrollPos: a text scrolled down by 60 stores -60, which is
// 0xFFC4 in the low word.
void StoreTextScrollOffset(store::ObjectId object) {
  store::BlockHandle text = TextOf(object);
  if (!text) {
    store::SetObjectField(object, store::ObjectField::TextOffset, 0);
    return;
  }
  const store::Rect frame = engine::GetTextBlockFrame(text), view = engine::GetTextBlockView(text);
  const uint16_t low = static_cast<uint16_t>(frame.top - view.top);
  const uint16_t high = static_cast<uint16_t>(frame.left - view.left);
  store::SetObjectField(object, store::ObjectField::TextOffset, static_cast<int32_t>(low | (high << 16)));
}

bool BarWanted(store::ObjectId object) {
  return GetUserSettings().ScrollBarsText && object && !engine::IsLabelObject(object);
}

}  // namespace

win::HWND GetTextScrollBar() { return g_textBar; }
int16_t TextScrollBarExists() { return g_textBar && win::IsWindow(g_textBar) ? 1 : 0; }

// Returns 1 when the bar was removed or shown and 0 when the call did nothing. Showing reuses an
// existing bar, so a repeated call only updates its range and place.
int16_t UpdateTextScrollBar(store::ObjectId object, int16_t show) {
  if (!BarWanted(object)) return 0;
  if (!show) {
    if (TextScrollBarExists()) win::DestroyWindow(g_textBar);
    g_textBar = 0;
    return 1;
  }
  if (!engine::IsTextInEdit()) return 0;
  store::BlockHandle text = TextOf(object);
  if (!text) return 0;
  const store::Rect view = engine::GetTextBlockView(text);
  const int32_t lines = engine::GetTextBlockField(text, engine::TextBlockField::LineCount);
  // A text exactly as high as its view still gets a bar; only a shorter one does not. The product
  // is taken in 32 bits, as many tall lines could exceed 16.
  if (static_cast<int32_t>(LineHeight(text)) * lines < view.bottom - view.top) return 0;
  win::HWND page = GetActivePageWindow();
  win::HWND frame = GetPageWindowFrame();
  if (!page || !frame) return 0;
  win::POINT corners[2] = {{view.right, view.top}, {view.right, view.bottom}};
  // The view is in page units but the bar is a child of the frame, so its corners become
  // page-window pixels first and frame coordinates second.
  win::LPtoDP(GetActivePageContext(), corners, 2);
  win::MapWindowPoints(page, frame, corners, 2);
  if (!TextScrollBarExists()) {
    // Created hidden and without size, so it appears only after its range, position and place are
    // set.
    g_textBar = win::CreateWindow("ScrollBar", nullptr, win::WS_CHILD | win::SBS_VERT, 0, 0, 0, 0, frame,
                                  static_cast<win::HMENU>(kTextScrollBarId), resources::ProgramInstance(),
                                  nullptr);
    if (!g_textBar) return 0;
  }
  int16_t minimum = 0, maximum = 0;
  GetTextScrollRange(text, &minimum, &maximum);
  win::SetScrollRange(g_textBar, win::SB_CTL, minimum, maximum, 0);
  win::SetScrollPos(g_textBar, win::SB_CTL, GetTextScrollPos(text), 1);
  // The bar stands 8 pixels right of the view, as high as the view and as wide as a system scroll
  // bar.
  win::RECT bar{static_cast<int16_t>(corners[0].x + 8), static_cast<int16_t>(corners[0].y),
                static_cast<int16_t>(corners[0].x + 8 + win::GetSystemMetrics(win::SM_CXVSCROLL)),
                static_cast<int16_t>(corners[1].y)};
  win::RECT visible;
  store::GetVisiblePageRect(page, &visible);
  win::POINT v[2] = {{visible.left, visible.top}, {visible.right, visible.bottom}};
  win::MapWindowPoints(page, frame, v, 2);
  win::RECT visibleInFrame{static_cast<int16_t>(v[0].x), static_cast<int16_t>(v[0].y),
                           static_cast<int16_t>(v[1].x), static_cast<int16_t>(v[1].y)};
  win::RECT meet;
  // The bar is cut to the visible part of the page: one from 100 to 300 in a page visible down to
  // 250 becomes 150 high. If nothing is visible it is not moved, and a new one keeps its zero
  // size.
  if (win::IntersectRect(&meet, &bar, &visibleInFrame))
    win::MoveWindow(g_textBar, meet.left, meet.top, meet.right - meet.left, meet.bottom - meet.top, 1);
  win::ShowWindow(g_textBar, win::SW_SHOW);
  // With moving and sizing switched off, this call only raises the bar above its sibling windows
  // in the frame.
  win::SetWindowPos(g_textBar, 0, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
  return 1;
}

// Brings range and position up to date without moving or creating the bar. The range is computed
// again because it depends on the line count.
void RefreshTextScrollBar(store::ObjectId object) {
  if (!BarWanted(object) || !TextScrollBarExists()) return;
  store::BlockHandle text = TextOf(object);
  if (!text) return;
  int16_t minimum = 0, maximum = 0;
  GetTextScrollRange(text, &minimum, &maximum);
  win::SetScrollRange(g_textBar, win::SB_CTL, minimum, maximum, 0);
  win::SetScrollPos(g_textBar, win::SB_CTL, GetTextScrollPos(text), 1);
  win::UpdateWindow(g_textBar);
  win::SetWindowPos(g_textBar, 0, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
}

// Amounts have the same sign as in ScrollPageView: positive moves the text down, towards its
// beginning.
void ScrollTextByBar(win::UINT, int16_t code, int16_t thumbPosition) {
  if (code == kScrollThumbTrack || code == kScrollEnd) return;
  store::ObjectId object = engine::GetCurrentObject();
  store::BlockHandle text = TextOf(object);
  if (!text) return;
  const int16_t line = LineHeight(text);
  const store::Rect view = engine::GetTextBlockView(text);
  const int16_t position = GetTextScrollPos(text);
  int16_t minimum = 0, maximum = 0;
  GetTextScrollRange(text, &minimum, &maximum);
  int32_t amount = 0;
  switch (code) {
    case kScrollLineUp: case kScrollLineDown: amount = line; break;
    case kScrollPageUp: case kScrollPageDown: amount = std::max<int32_t>(view.bottom - view.top - line, line); break;
    case kScrollThumbPosition: amount = position - thumbPosition; break;
    // Code 6 goes to position 0 and code 7 to the maximum: from position 60 of 108 the amounts are
    // 60 and -48.
    case 6: amount = position; break;
    case 7: amount = position - maximum; break;
    default: return;
  }
  // Line and page steps stop at the ends. At position 5 a line of 12 moves up by only 5; at 100 of
  // 108 it moves down by only 8.
  if (code == kScrollLineUp || code == kScrollPageUp) amount = std::min<int32_t>(amount, position - minimum);
  if (code == kScrollLineDown || code == kScrollPageDown) amount = -std::min<int32_t>(amount, maximum - position);
  if (amount == 0) return;
  engine::ScrollTextBlock(0, static_cast<int16_t>(amount));
  // The offset and the bar's position are both read back from the text block, so these calls must
  // follow the scroll.
  StoreTextScrollOffset(object);
  RefreshTextScrollBar(object);
}

}  // namespace shell
