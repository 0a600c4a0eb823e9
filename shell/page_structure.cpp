// The page structure window: layout of the page hierarchy, its drawing on
// screen and on a printer sheet, the modal pick loop, and the ordering of
// the page list by number.
#include "shell/modal_loop.h"
#include "shell/page_structure.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/drawing_resources.h"
#include "engine/object_deletion.h"
#include "engine/selection_state.h"
#include "engine/text_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/drawing_context.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr uint16_t kStringPalettePrefix = 36;
constexpr uint16_t kStringPagePrefix = 37;
constexpr int kStructureWindowId = -5;
constexpr int16_t kPrintFontSize = 48;

// The layout of the running pick or print, drawn by the window's repaints.
struct LayoutState {
  // Nonzero only from the allocation to the release inside PickPage; while it is zero DrawLayout
  // draws nothing.
  store::DataHandle table = 0;
  PageLayoutContext context{};
  // Indexed by level. Levels start at 1, so slot 0 stays zero.
  int16_t levelCounts[kPageTreeLevels] = {};
  store::ScaleFactor spacings[kPageTreeLevels] = {};
  int32_t charWidth = 5;
  win::HDC printerDC = 0;   // while the structure is printed
  store::ObjectId currentPage = 0;
  // The area being repainted, in logical units, against which Meets tests each shape.
  win::RECT update{};
};
// State shared by PickPage and the drawing and hit-testing code. A repaint reaches DrawLayout
// through the window procedure with nothing but a DC, so PickPage leaves the table, context,
// spacings and character width here before anything is drawn.
LayoutState g_layout;
win::HWND g_structureWindow = 0;
win::HWND g_overviewWindow = 0;

// The low 16 bits of the field are read as signed, so a stored 65535 sorts as -1, ahead of page 0.
int32_t NumberOf(store::ObjectId page) {
  return static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
}

// Coordinates saturate at the 16-bit limits: 40000 becomes 32767 where a plain cast would wrap to
// -25536 and turn the rectangle inside out.
win::RECT MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  auto c = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
  win::RECT r{};
  r.left = c(left);
  r.top = c(top);
  r.right = c(right);
  r.bottom = c(bottom);
  return r;
}

// IntersectRect counts a rectangle of zero width or height as empty, so such a shape is never
// drawn; callers widen thin shapes first.
bool Meets(const win::RECT& r) {
  win::RECT out{};
  return win::IntersectRect(&out, &r, &g_layout.update) != 0;
}

// Measures the font selected in the DC at the time, so the font has to be selected beforehand. A
// third is added as leading: a height of 15 gives 20. The result is at least 1 because PickPage
// divides by it.
int32_t LineHeightOf(win::HDC dc) {
  win::TEXTMETRIC tm{};
  if (!dc || !win::GetTextMetrics(dc, &tm)) return 1;
  return std::max<int32_t>(1, tm.tmHeight + tm.tmHeight / 3);
}

int32_t CharWidthOf(win::HDC dc) {
  win::TEXTMETRIC tm{};
  if (!dc || !win::GetTextMetrics(dc, &tm) || tm.tmAveCharWidth <= 0) return 5;
  return tm.tmAveCharWidth;
}

// A solid brush and a one-pixel pen in the inverse of the window colour,
// copy mode, the text in that colour; on screen the stock variable-pitch
// font, on paper the font table's default font.
win::HFONT g_printFont = 0;
void SelectPageStructureTools(win::HDC dc) {
  engine::ForgetPenAndBrush();
  engine::SelectFillBrush(dc, 1, 255);
  engine::SelectPen(dc, 1, 255, 0);
  engine::SetTransferMode(dc, 8);
  engine::SetTextColors(dc, 255);
  win::SetBkMode(dc, win::TRANSPARENT);
  if (g_layout.printerDC == dc) {
    // The font is created once per printed structure and reused when DrawEntry selects the tools
    // again on a new sheet; PickPage deletes it at the end. If creation fails, the DC keeps its
    // current font.
    if (!g_printFont) {
      win::LOGFONT lf{};
      engine::BuildLogFont(&lf, -1, 0, kPrintFontSize);
      g_printFont = win::CreateFontIndirect(&lf);
    }
    if (g_printFont) win::SelectObject(dc, g_printFont);
  } else {
    win::SelectObject(dc, win::GetStockObject(win::ANSI_VAR_FONT));
  }
}

// A printer sheet in page units from the top-left margin corner.
void MapPrinterSheet(win::HDC dc) {
  // Page units are 288 to the inch. Without a printer record both margins are 144 units, half an
  // inch: at 600 dpi that is 600 * 144 / 288 = 300 pixels.
  const PrinterPageRecord* record = GetPrinterPageRecord();
  const int dpiX = win::GetDeviceCaps(dc, win::LOGPIXELSX), dpiY = win::GetDeviceCaps(dc, win::LOGPIXELSY);
  win::POINT offset{};
  // Device coordinates start at the printable area, not at the paper's edge, so the unprintable
  // strip is taken off the margin. With a 300-pixel margin and an offset of 75 the origin lands at
  // 225.
  win::Escape(dc, win::GETPRINTINGOFFSET, 0, nullptr, &offset);
  // The mode must be set before the extents, which GDI ignores in the fixed mapping modes.
  win::SetMapMode(dc, win::MM_ANISOTROPIC);
  win::SetViewportOrg(dc, dpiX * (record ? record->leftMargin : 144) / 288 - offset.x,
                      dpiY * (record ? record->topMargin : 144) / 288 - offset.y);
  win::SetViewportExt(dc, dpiX, dpiY);
  win::SetWindowOrg(dc, 0, 0);
  win::SetWindowExt(dc, 288, 288);
}

// ---- Layout steps ----

struct Counters {
  int16_t* perLevel;
};

// Numbers the entries of each level from 1 in walk order. As the walk is depth first, children of
// an earlier parent get lower ordinals than those of a later one, which keeps the connecting lines
// of the tree from crossing. A level out of range stops the walk.
int16_t CountOrdinal(PageTreeEntry* table, int32_t index, void* data) {
  auto* c = static_cast<Counters*>(data);
  PageTreeEntry& e = table[index];
  if (e.level <= 0 || e.level >= kPageTreeLevels) return 0;
  e.ordinal = ++c->perLevel[e.level];
  return 1;
}

struct Positioner {
  const store::ScaleFactor* spacings;
  PageLayoutContext* context;
  int32_t runningY;
};

// Uses the ordinals left by CountOrdinal, so that walk has to come first. A tree position is a
// multiple of the spacings; an outline position comes from a running line that advances with each
// entry visited.
int16_t PlaceEntry(PageTreeEntry* table, int32_t index, void* data) {
  auto* p = static_cast<Positioner*>(data);
  PageTreeEntry& e = table[index];
  if (e.level <= 0 || e.level >= kPageTreeLevels) return 0;
  if (!p->context->outline) {
    e.x = store::FixedMultiply(p->spacings[e.level], e.ordinal);
    e.y = store::FixedMultiply(p->spacings[0], e.level);
    return 1;
  }
  const int32_t line = p->context->lineHeight;
  // Restarts the outline at the top of a sheet once the last line is used. With a line height of
  // 10 and 40 lines per sheet, the entry at y 400 is followed by one at y 20: runningY goes back
  // to 10 and the next step adds 10.
  if (p->context->printing && line > 0 && static_cast<uint32_t>(p->runningY / line) == p->context->linesPerSheet)
    p->runningY = line;
  p->runningY += line;
  e.y = p->runningY;
  e.x = e.level * 16;
  return 1;
}

// Shows the step's own message and yields the 0 that LayoutPageTree returns. PickPage then adds
// its general message after the window has gone.
int16_t Fail(uint16_t message) {
  store::ShowErrorMessage(message);
  return 0;
}

// ---- Drawing ----

struct DrawData {
  win::HDC dc;
};

// Draws the name, the page number, the mark of the current page and, in a tree, the node's dot and
// the line to its parent. Each is tested against the update area on its own, since one may need
// repainting while the others don't.
void DrawEntry(PageTreeEntry* table, int32_t index, win::HDC dc) {
  const PageTreeEntry& e = table[index];
  const PageLayoutContext& c = g_layout.context;
  const int32_t cw = g_layout.charWidth, line = c.lineHeight;
  // PlaceEntry puts the first entry of every sheet at two line heights, so meeting that y again at
  // a later index means a new sheet. StartPage can reset the DC's attributes, hence the mapping
  // and the tools are set again before the text is measured.
  if (c.printing && c.outline && index != 0 && e.y == 2 * line) {
    win::EndPage(dc);
    win::StartPage(dc);
    MapPrinterSheet(dc);
    SelectPageStructureTools(dc);
  }
  char name[256] = {};
  int16_t number = 0;
  GetPageNameAndNumber(e.page, name, &number);
  const std::string label =
      FitEntryLabel(name, MaxEntryLabelChars(table, index, g_layout.spacings, c.outline, cw));
  const auto length = static_cast<int>(label.size());
  // GetTextExtent packs the width in the low word and the height in the high word.
  const int32_t nameWidth = win::LOWORD(win::GetTextExtent(dc, label.c_str(), length));
  if (Meets(MakeRect(e.x + cw, e.y, e.x + cw + nameWidth, e.y + line)))
    win::TextOut(dc, e.x + cw, e.y, label.c_str(), length);

  std::string numberText;
  if (static_cast<uint32_t>(store::GetObjectField(e.page, store::ObjectField::Flags)) & kPageFlagTemplate)
    numberText = LoadResString(kStringPalettePrefix);
  numberText += LoadResString(kStringPagePrefix) + std::to_string(number);
  const auto numberLength = static_cast<int>(numberText.size());
  const int32_t numberWidth = win::LOWORD(win::GetTextExtent(dc, numberText.c_str(), numberLength));
  int32_t nx = e.x + 2 * cw, ny = e.y + line;
  if (c.outline) {
    // In an outline the numbers form a column at 45 character widths, pushed right only by a long
    // name. With a character width of 6 and x 16, a name 100 wide leaves the number at 270, while
    // one 300 wide moves it to 346.
    nx = std::max(45 * cw, e.x + cw + nameWidth + 4 * cw);
    ny = e.y;
  }
  if (Meets(MakeRect(nx, ny, nx + numberWidth, ny + line)))
    win::TextOut(dc, nx, ny, numberText.c_str(), numberLength);

  // The current page gets a larger circle than the ordinary dot, on screen only. In an outline it
  // is lowered by a third of a line to sit beside the text.
  if (!c.printing && e.page == g_layout.currentPage) {
    const int32_t cy = c.outline ? e.y + line / 3 : e.y;
    if (Meets(MakeRect(e.x - 4, cy - 4, e.x + 4, cy + 4)))
      win::Ellipse(dc, e.x - 3, cy - 3, e.x + 3, cy + 3);
  }
  if (!c.outline) {
    if (Meets(MakeRect(e.x - 2, e.y - 2, e.x + 2, e.y + 2))) win::Ellipse(dc, e.x - 1, e.y - 1, e.x + 1, e.y + 1);
    if (e.parent >= 0) {
      const PageTreeEntry& p = table[e.parent];
      // The box around the connecting line is grown by one unit on each side. A child straight
      // below its parent would otherwise give a box of zero width, which Meets rejects, and the
      // line would be missing.
      if (Meets(MakeRect(std::min(e.x, p.x) - 1, std::min(e.y, p.y) - 1, std::max(e.x, p.x) + 1,
                         std::max(e.y, p.y) + 1))) {
        win::MoveTo(dc, e.x, e.y);
        win::LineTo(dc, p.x, p.y);
      }
    }
  }
}

// Adapts DrawEntry to the walk's callback; a null DC ends the walk at the first entry.
int16_t DrawPageTreeEntry(PageTreeEntry* table, int32_t index, void* data) {
  auto* d = static_cast<DrawData*>(data);
  if (!d->dc) return 0;
  DrawEntry(table, index, d->dc);
  return 1;
}

void DrawPageTree(PageTreeEntry* table, int32_t root, win::HDC dc) {
  DrawData d{dc};
  WalkPageTree(table, root, DrawPageTreeEntry, &d);
}

void DrawLayout(win::HDC dc) {
  if (!g_layout.table) return;
  // PickPage holds its own lock on this block while repaints come in, so this lock must be matched
  // by exactly one unlock.
  auto* table = static_cast<PageTreeEntry*>(store::LockDataBlock(g_layout.table));
  if (!table) return;
  DrawPageTree(table, g_layout.context.rootIndex, dc);
  store::UnlockDataBlock(g_layout.table);
}

void PaintPageStructure(win::HDC dc, const win::RECT& paint) {
  SelectPageStructureTools(dc);
  win::POINT corners[2] = {{paint.left, paint.top}, {paint.right, paint.bottom}};
  // The paint rectangle comes in device units, but entries are placed in logical ones, and the two
  // differ once the window origin has been scrolled.
  win::DPtoLP(dc, corners, 2);
  g_layout.update = MakeRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  DrawLayout(dc);
}

// ---- The window ----

int16_t CreatePageStructureWindow(int32_t* lineHeight, int32_t* width, int32_t* height) {
  win::RECT r{};
  GetMdiClientRectInFrame(&r);
  win::HWND window = win::CreateWindow(
      "PageStructure", "", win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::WS_DLGFRAME, r.left,
      r.top, r.right - r.left, r.bottom - r.top, GetFrameWindow(),
      static_cast<win::HMENU>(static_cast<uint16_t>(kStructureWindowId)), GetProgramInstance(), nullptr);
  if (!window) return 0;
  g_structureWindow = window;
  win::BringWindowToTop(window);
  // With the capture, a click elsewhere in the program still reaches the pick loop, which takes it
  // as a cancel.
  win::SetCapture(window);
  win::RECT client{};
  win::GetClientRect(window, &client);
  *width = client.right;
  *height = client.bottom;
  *lineHeight = 1;
  if (win::HDC dc = win::GetDC(window)) {
    // Must be the font SelectPageStructureTools picks for the screen; with another one the line
    // height and character width would not match the drawn text.
    win::SelectObject(dc, win::GetStockObject(win::ANSI_VAR_FONT));
    *lineHeight = LineHeightOf(dc);
    g_layout.charWidth = CharWidthOf(dc);
  } else {
    g_layout.charWidth = 5;
  }
  return 1;
}

void DestroyPageStructureWindow() {
  if (!g_structureWindow) return;
  if (win::HDC dc = win::GetDC(g_structureWindow)) {
    // Stock objects replace the drawing tools, so that none of those stays selected in the DC when
    // the window goes.
    win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
    win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
    win::SelectObject(dc, win::GetStockObject(win::SYSTEM_FONT));
    engine::ForgetPenAndBrush();
  }
  win::ReleaseCapture();
  win::HWND window = g_structureWindow;
  // Cleared before the destruction, so code running during DestroyWindow already finds no
  // structure window.
  g_structureWindow = 0;
  win::DestroyWindow(window);
}

// Brings a logical point into view by moving the DC's window origin. Painting and the pick loop
// fetch the DC again and convert through that origin, so entry positions never change with
// scrolling.
void ScrollPageStructureTo(int32_t x, int32_t y) {
  win::HWND window = g_structureWindow;
  win::HDC dc = window ? win::GetDC(window) : 0;
  if (!dc) return;
  win::POINT p{static_cast<int16_t>(std::clamp<int32_t>(x, -32768, 32767)),
               static_cast<int16_t>(std::clamp<int32_t>(y, -32768, 32767))};
  win::LPtoDP(dc, &p, 1);
  win::RECT client{};
  win::GetClientRect(window, &client);
  const int w = client.right, h = client.bottom;
  // The point may stay where it is inside a border of a tenth of the width and a twentieth of the
  // height: in an 800 x 600 client, x 80 to 719 and y 30 to 569.
  const win::RECT inner = MakeRect(w / 10, h / 20, w - w / 10, h - h / 20);
  if (!win::PtInRect(&inner, p)) {
    // Otherwise it is centred: with a height of 600 and a point at y 900, the origin moves by 600
    // and the point lands at 300. An outline moves only vertically, so its indentation stays in
    // view.
    if (g_layout.context.outline) win::OffsetWindowOrg(dc, 0, p.y - h / 2);
    else win::OffsetWindowOrg(dc, p.x - w / 2, p.y - h / 2);
  }
  win::InvalidateRect(window, nullptr, 1);
  // Paints at once, before the pick loop starts taking messages.
  win::UpdateWindow(window);
}

// Takes the point in logical units. A tree entry answers over its dot, its name and the number
// line below; an outline entry over its whole row. PtInRect leaves out the right and bottom edges,
// so neighbouring outline rows don't overlap.
bool HitsEntry(const PageTreeEntry& e, int32_t index, const PageTreeEntry* table, win::POINT p) {
  const int32_t cw = g_layout.charWidth, line = g_layout.context.lineHeight;
  win::RECT r{};
  if (g_layout.context.outline)
    r = MakeRect(e.x, e.y, e.x + 64 * cw, e.y + line);
  else
    r = MakeRect(e.x - 4, e.y - 4,
                 e.x + MaxEntryLabelChars(table, index, g_layout.spacings, 0, cw) * cw, e.y + 2 * line);
  return win::PtInRect(&r, p) != 0;
}

// A mouse message's point in the window's client coordinates: client
// messages carry it in their own window's, non-client ones on the screen.
win::POINT MessagePoint(const win::MSG& msg, win::HWND window) {
  // The words are read as signed: with the capture held, a point left of or above the window has
  // negative coordinates, which unsigned words would turn into large positive ones.
  win::POINT p{static_cast<int16_t>(win::LOWORD(static_cast<win::DWORD>(msg.lParam))),
               static_cast<int16_t>(win::HIWORD(static_cast<win::DWORD>(msg.lParam)))};
  const bool client = msg.message >= win::WM_MOUSEFIRST && msg.message <= win::WM_MOUSELAST;
  if (client && msg.hwnd) win::ClientToScreen(msg.hwnd, &p);
  win::ScreenToClient(window, &p);
  return p;
}

// Runs until a page is chosen, the user cancels or the program quits; the last two both answer 0.
// Each way out stops the auto-scroll timer first.
store::ObjectId RunPagePickLoop(int32_t count, PageTreeEntry* table) {
  win::HWND window = g_structureWindow;
  ResetAutoScroll(window);
  win::MSG msg{};
  auto cancel = [&]() -> store::ObjectId {
    StopAutoScrollTimer(window);
    win::MessageBeep(0);
    return 0;
  };
  for (;;) {
    if (!shell::TakeModalMessage(&msg)) {
      // The program's own loop must still see the quit.
      StopAutoScrollTimer(window);
      return 0;
    }
    // Only paint messages are dispatched. The others are handled here or dropped, which keeps the
    // rest of the program from reacting during the pick.
    switch (msg.message) {
      case win::WM_PAINT:
        win::DispatchMessage(&msg);
        break;
      case win::WM_SETCURSOR:
        win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));
        break;
      // Non-client messages are included because the window's own frame and everything beyond it
      // count as outside. A press inside does nothing yet; the choice is made on release.
      case win::WM_NCLBUTTONDOWN:
      case win::WM_NCRBUTTONDOWN:
      case win::WM_LBUTTONDOWN: {
        const win::POINT p = MessagePoint(msg, window);
        win::RECT client{};
        win::GetClientRect(window, &client);
        if (!win::PtInRect(&client, p)) return cancel();
        break;
      }
      case win::WM_KEYDOWN:
        if (msg.wParam == static_cast<win::WPARAM>(win::VK_ESCAPE)) return cancel();
        break;
      case win::WM_RBUTTONDOWN:
        return cancel();
      case win::WM_TIMER:
        if (msg.hwnd == window) AutoScrollStep(window, static_cast<win::UINT>(msg.wParam), 10);
        break;
      case win::WM_MOUSEMOVE: {
        TrackAutoScroll(window, MessagePoint(msg, window));
        break;
      }
      case win::WM_LBUTTONUP: {
        win::POINT p = MessagePoint(msg, window);
        // Entries are stored in logical units, so the scrolled origin has to be applied to the
        // point before the hit test.
        if (win::HDC dc = win::GetDC(window)) win::DPtoLP(dc, &p, 1);
        // Where tree entries overlap, the one earlier in the page list wins. A release over no
        // entry leaves the loop running.
        for (int32_t i = 0; i < count; ++i) {
          if (HitsEntry(table[i], i, table, p)) {
            StopAutoScrollTimer(window);
            return table[i].page;
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

// ---- Layout ----

int16_t WalkPageTree(PageTreeEntry* table, int32_t start, PageTreeCallback callback, void* data) {
  // Siblings are followed in a loop and only children recurse, so that the
  // depth stays that of the levels (capped by the layout).
  for (int32_t i = start; i >= 0; i = table[i].nextSibling) {
    // The callback sees a parent before its children. A 0 from it passes up through every
    // recursion and ends the whole walk. A start of -1 visits nothing and answers 1, which is how
    // a layout without a root draws nothing.
    if (!callback(table, i, data)) return 0;
    if (table[i].firstChild >= 0 && !WalkPageTree(table, table[i].firstChild, callback, data)) return 0;
  }
  return 1;
}

// Each step relies on the one before: links give levels, levels give counts, counts give spacings,
// and ordinals with spacings give positions. On entry *count is the table's capacity and the
// context must already hold the outline, printing and line values. Both level arrays need `levels`
// elements.
int16_t LayoutPageTree(store::ObjectId root, int32_t* count, PageTreeEntry* table, int16_t levels,
                       int16_t* levelCounts, store::ScaleFactor* spacings, int32_t width, int32_t height,
                       PageLayoutContext* context) {
  // 1. Fill.
  std::vector<store::ObjectId> pages;
  for (store::ObjectId p = store::GetFirstChild(store::GetPageListHeader(root)); p; p = store::GetNextSibling(p)) {
    pages.push_back(p);
    // Checked while collecting, before any entry is written, so the table is never overrun.
    if (static_cast<int32_t>(pages.size()) > *count) return Fail(kStringTooManyPages);
  }
  if (pages.empty()) return Fail(kStringTooManyPages);
  const auto n = static_cast<int32_t>(pages.size());
  context->rootIndex = -1;
  std::unordered_map<store::ObjectId, int32_t> indexOf;
  indexOf.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    table[i] = PageTreeEntry{pages[static_cast<size_t>(i)], -1, -1, -1, 0, 0, 0, 0};
    indexOf.emplace(table[i].page, i);  // the first entry of a page stands
    // The root is the first page whose field is 0, and the chain of top-level pages starts from
    // it.
    if (context->rootIndex < 0 && store::GetObjectField(table[i].page, store::ObjectField::ParentCoarseNode) == 0)
      context->rootIndex = i;
  }
  *count = n;
  // 2. Link, children and top-level pages in page-list order.
  std::vector<int32_t> lastChild(static_cast<size_t>(n), -1);
  int32_t lastTop = context->rootIndex;
  for (int32_t i = 0; i < n; ++i) {
    const auto node = static_cast<store::ObjectId>(store::GetObjectField(table[i].page, store::ObjectField::ParentCoarseNode));
    if (node > 1) {
      // The page holding the node is two parents up from it. A node that is no longer valid, or
      // whose page isn't in the list, fails the layout.
      const store::ObjectId parentPage =
          store::IsValidObject(node) ? store::GetParent(store::GetParent(node)) : 0;
      auto it = parentPage ? indexOf.find(parentPage) : indexOf.end();
      if (it == indexOf.end()) return Fail(kStringParentMissing);
      const int32_t j = it->second;
      table[i].parent = static_cast<int16_t>(j);
      // The first child hangs on the parent and later ones on the previous child. lastChild
      // remembers that one, so appending needs no walk along the siblings.
      if (table[j].firstChild < 0) table[j].firstChild = static_cast<int16_t>(i);
      else table[lastChild[static_cast<size_t>(j)]].nextSibling = static_cast<int16_t>(i);
      lastChild[static_cast<size_t>(j)] = i;
    } else if (i != context->rootIndex && lastTop >= 0) {
      // Top-level pages are appended after the root even when they stand before it in the page
      // list.
      table[lastTop].nextSibling = static_cast<int16_t>(i);
      lastTop = i;
    }
  }
  // 3. Levels, each once, parents first; a chain deeper than the levels
  // (or a refinement cycle, which never ends) is refused.
  std::fill(levelCounts, levelCounts + levels, int16_t{0});
  std::fill(spacings, spacings + levels, store::ScaleFactor{0});
  std::vector<int32_t> chain;
  for (int32_t i = 0; i < n; ++i) {
    chain.clear();
    int32_t k = i;
    // Level 0 means not yet assigned. The climb collects entries up to a known ancestor or the
    // top, and the levels are then given out downwards. For C under B under A, starting at C
    // collects C, B, A and assigns A 1, B 2 and C 3; when B's turn comes it is only counted.
    while (k >= 0 && table[k].level == 0) {
      chain.push_back(k);
      // Also ends the climb in a cycle, whose entries never get a level. With 100 levels the
      // deepest one allowed is 99.
      if (static_cast<int32_t>(chain.size()) >= levels) return Fail(kStringTooManyLevels);
      k = table[k].parent;
    }
    int32_t level = k >= 0 ? table[k].level : 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      ++level;
      if (level >= levels) return Fail(kStringTooManyLevels);
      table[*it].level = static_cast<int16_t>(level);
    }
    ++levelCounts[table[i].level];
  }
  // 4. Levels in use and the widest.
  int32_t levelCount = 0, widest = 0;
  // Levels in use have no gaps, since an entry's parent is exactly one level above it, so the
  // first empty count marks the end.
  while (levelCount + 1 < levels && levelCounts[levelCount + 1] != 0) {
    ++levelCount;
    widest = std::max<int32_t>(widest, levelCounts[levelCount]);
  }
  if (levelCount == 0) return Fail(kStringNoLevels);
  // 5. The area.
  const int32_t neededWidth = context->outline ? levelCount * 16 + 108 : widest * 110;
  const int32_t neededHeight = context->outline ? context->lineHeight * n : levelCount * 27;
  const int32_t areaWidth = std::max(width, neededWidth), areaHeight = std::max(height, neededHeight);
  // 6. Ordinals.
  std::vector<int16_t> perLevel(static_cast<size_t>(levels), 0);
  Counters counters{perLevel.data()};
  if (!WalkPageTree(table, context->rootIndex, CountOrdinal, &counters)) return Fail(kStringNoHorizontalPosition);
  // 7. Spacings.
  spacings[0] = store::FixedRatio(levelCount + 1, areaHeight);
  for (int32_t l = 1; l <= levelCount; ++l) spacings[l] = store::FixedRatio(levelCounts[l] + 1, areaWidth);
  // 8. Positions.
  Positioner positioner{spacings, context, context->lineHeight};
  if (!WalkPageTree(table, context->rootIndex, PlaceEntry, &positioner)) return Fail(kStringNoCoordinates);
  return 1;
}

int16_t MaxEntryLabelChars(const PageTreeEntry* table, int32_t index, const store::ScaleFactor* spacings,
                           int16_t outline, int32_t charWidth) {
  if (outline) return 32;
  const int16_t level = table[index].level;
  const int32_t s = (level > 0 && level < kPageTreeLevels) ? store::FixedMultiply(spacings[level], 1) : 0;
  // A fifth of the spacing stays free between neighbours. A spacing of 100 with characters 5 wide
  // gives 80 / 5 = 16 characters; a spacing of 20 gives 3, raised to 4.
  const int32_t chars = (s - s / 5) / std::max<int32_t>(1, charWidth);
  return static_cast<int16_t>(std::clamp<int32_t>(chars, 4, 32));
}

std::string FitEntryLabel(const char* name, int16_t maxChars) {
  std::string label(name);
  // A name exactly maxChars long is cut too: "Inventory" at 9 becomes "Invento..". Limits below 2
  // leave the name whole, as the subtraction would go negative and turn into a huge length.
  if (maxChars >= 2 && static_cast<int32_t>(label.size()) >= maxChars)
    label = label.substr(0, static_cast<size_t>(maxChars - 2)) + "..";
  return label;
}

void SortPagesByNumber(store::ObjectId root) {
  // A stable sort gives what exchanging neighbours would. The pages from
  // the first one out of place on are linked again in one pass, each link
  // written as moving a page writes it, so that long lists do not pay a
  // walk of the chain for every page moved.
  const store::ObjectId head = store::GetPageListHeader(root);
  std::vector<store::ObjectId> pages;
  for (store::ObjectId p = store::GetFirstChild(head); p; p = store::GetNextSibling(p)) pages.push_back(p);
  std::vector<store::ObjectId> sorted = pages;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](store::ObjectId a, store::ObjectId b) { return NumberOf(a) < NumberOf(b); });
  size_t first = 0;
  while (first < pages.size() && pages[first] == sorted[first]) ++first;
  if (first == pages.size()) return;
  // The link into the reordered part is written first: the head's child when even the first page
  // moves, otherwise the next link of the last page already in place.
  if (first == 0) store::SetObjectField(head, store::ObjectField::Child, static_cast<int32_t>(sorted[0]));
  else store::SetObjectField(sorted[first - 1], store::ObjectField::Next, static_cast<int32_t>(sorted[first]));
  for (size_t i = first; i < sorted.size(); ++i) {
    const store::ObjectId next = i + 1 < sorted.size() ? sorted[i + 1] : 0;
    // Links that are already right are not written. For numbers 1, 2, 4, 3 the pages 1 and 2 stay,
    // 2 then points to 3, 3 to 4, and 4 gets 0 as the new end.
    if (store::GetNextSibling(sorted[i]) != next)
      store::SetObjectField(sorted[i], store::ObjectField::Next, static_cast<int32_t>(next));
  }
}

void FindTreeEntryPosition(int32_t count, const PageTreeEntry* table, store::ObjectId page, int32_t* x,
                           int32_t* y) {
  *x = *y = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (table[i].page == page) {
      *x = table[i].x;
      *y = table[i].y;
      return;
    }
  }
}

// ---- The picker ----

store::ObjectId PickPage(int16_t show, uint16_t prompt) {
  // A hook call that returns zero settles the pick: its answer is used only if it is a valid page,
  // and anything else counts as cancelled. A nonzero return falls through to the built-in picker.
  if (store::GetHookTable().OverridePagePicker) {
    store::ObjectId answer = 0;
    if (!store::CallOverridePagePickerHook(0, &answer))
      return answer && store::IsValidObject(answer) && store::IsPage(answer) ? answer : 0;
  }
  int32_t width = 0, height = 0, lineHeight = 1;
  win::HDC printer = 0;
  if (show) {
    if (!CreatePageStructureWindow(&lineHeight, &width, &height)) return 0;
  } else {
    // Drawing without the window is for a print job's last sheet only.
    printer = engine::IsPrintingText() ? GetDrawingContext() : 0;
    const PrinterPageRecord* record = GetPrinterPageRecord();
    if (!printer || !record) return 0;
    // Set before the tools are selected, because SelectPageStructureTools compares the DC with it
    // to choose the printer font.
    g_layout.printerDC = printer;
    width = record->sheetWidth;
    height = record->sheetHeight;
    MapPrinterSheet(printer);
    SelectPageStructureTools(printer);
    // Measured after the mapping and the font are in place, so both values come out in page units.
    lineHeight = LineHeightOf(printer);
    g_layout.charWidth = CharWidthOf(printer);
    g_layout.update = MakeRect(0, 0, width, height);
  }
  PageLayoutContext& context = g_layout.context;
  context.outline = GetUserSettings().PageStructureOutline ? 1 : 0;
  context.printing = show ? 0 : 1;
  context.lineHeight = lineHeight;
  const PrinterPageRecord* record = GetPrinterPageRecord();
  // 72 units, a quarter inch, are kept free on the sheet. Without a printer record and with a line
  // height of 60 this gives (2880 - 72) / 60 = 46 lines.
  context.linesPerSheet =
      static_cast<uint32_t>((record ? record->sheetHeight : 2880) - 72) / static_cast<uint32_t>(lineHeight);

  // Has to precede the layout, which takes siblings in page-list order.
  SortPagesByNumber(1);
  // Kept until the end, so the general message appears only after the structure window is gone and
  // the capture released.
  uint16_t pending = 0;
  store::ObjectId picked = 0;
  // Starting at 1 gives the table one spare entry and avoids a request for zero bytes when the
  // list is empty.
  int32_t count = 1;
  for (store::ObjectId p = store::GetFirstChild(store::GetPageListHeader(1)); p; p = store::GetNextSibling(p)) ++count;
  PageTreeEntry* table = nullptr;
  if (count <= kMaxPageTreeEntries)
    g_layout.table = store::AllocDataBlock(static_cast<uint32_t>(count) * sizeof(PageTreeEntry));
  if (g_layout.table) table = static_cast<PageTreeEntry*>(store::LockDataBlock(g_layout.table));
  if (!table) {
    pending = kStringTooManyPages;
  } else if (!LayoutPageTree(1, &count, table, kPageTreeLevels, g_layout.levelCounts, g_layout.spacings, width,
                             height, &context)) {
    pending = kStringCannotGenerateStructure;
    // The table may be half linked at this point; without a root a repaint draws none of it.
    context.rootIndex = -1;
  } else {
    if (show) {
      store::ObjectId start = engine::GetCurrentPage();
      if (!start || !store::IsValidObject(start)) start = store::GetFirstChild(store::GetPageListHeader(1));
      g_layout.currentPage = start;
      int32_t x = 0, y = 0;
      FindTreeEntryPosition(count, table, start, &x, &y);
      // Needs the finished positions, and paints the window for the first time with the current
      // page in view.
      ScrollPageStructureTo(x, y);
      ShowStatusText(prompt);
      win::SetCursor(win::LoadCursor(0, win::IDC_ARROW));
      picked = RunPagePickLoop(count, table);
      SetToolCursor(0);
      ClearStatusText();
    } else {
      g_layout.currentPage = 0;
      // Printing draws directly from the locked table, as no repaint message is involved.
      DrawPageTree(table, context.rootIndex, printer);
    }
  }
  if (table) store::UnlockDataBlock(g_layout.table);
  if (show) DestroyPageStructureWindow();
  // Only the window's repaints draw the table again, and the window is
  // gone: a table kept longer could outlive the document's blocks.
  if (g_layout.table) store::FreeDataBlock(g_layout.table);
  g_layout.table = 0;
  if (printer) {
    // GDI won't delete a font while it is selected in a DC, so the stock font goes in first.
    win::SelectObject(printer, win::GetStockObject(win::SYSTEM_FONT));
    engine::ForgetPenAndBrush();
    if (g_printFont) win::DeleteObject(g_printFont);
    g_printFont = 0;
    g_layout.printerDC = 0;
  }
  if (pending) store::ShowErrorMessage(pending);
  return picked;
}

store::ObjectId PickPageInStructure(uint16_t prompt) { return PickPage(1, prompt); }

win::LRESULT PageStructureWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                     win::LPARAM lParam) {
  if (message == win::WM_PAINT) {
    win::PAINTSTRUCT ps{};
    win::HDC dc = win::BeginPaint(window, &ps);
    if (dc) PaintPageStructure(dc, ps.rcPaint);
    // Runs even without a DC: BeginPaint and EndPaint must pair, and they mark the area as
    // painted, without which WM_PAINT would keep coming.
    win::EndPaint(window, &ps);
    return 0;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

win::HWND GetPageStructureWindow() { return g_structureWindow; }

// ---- The page overview ----

void GetMdiClientRectInFrame(win::RECT* rect) {
  *rect = win::RECT{};
  win::HWND client = GetMDIClientWindow();
  // Without an MDI client the rectangle stays all zero.
  if (!client) return;
  win::GetClientRect(client, rect);
  win::POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  for (win::POINT& p : corners) {
    // Client coordinates go through the screen to reach the frame's, because the child windows are
    // created in the frame and need positions relative to it.
    win::ClientToScreen(client, &p);
    win::ScreenToClient(GetFrameWindow(), &p);
  }
  *rect = MakeRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

int16_t FitAspectInMdiClient(win::RECT* rect, int32_t a, int32_t b) {
  win::RECT r{};
  GetMdiClientRectInFrame(&r);
  const int32_t dx = (r.right - r.left) / 50, dy = (r.bottom - r.top) / 50;
  const int32_t left = r.left + dx, top = r.top + dy;
  const int32_t availableWidth = (r.right - dx) - left, availableHeight = (r.bottom - dy) - top;
  // A page or sheet of no extent counts as one unit.
  a = std::max<int32_t>(1, a);
  b = std::max<int32_t>(1, b);
  int32_t width = 0, height = 0;
  // The longer side is fitted first and the other derived from it; if that overflows, the roles
  // swap. A 1000 x 800 client leaves 960 x 768: a 3 : 4 page becomes 576 x 768, while a square
  // starts as 960 x 960 and is cut to 768 x 768.
  if (b > a) {
    height = availableHeight;
    width = height * a / b;
    if (width > availableWidth) {
      width = availableWidth;
      height = width * b / a;
    }
  } else {
    width = availableWidth;
    height = width * b / a;
    if (height > availableHeight) {
      height = availableHeight;
      width = height * a / b;
    }
  }
  *rect = MakeRect(left, top, left + width, top + height);
  return 1;
}

void OpenShowPageWindow(int16_t sheetMode) {
  const store::ObjectId page = engine::GetCurrentPage();
  // Only one overview is open at a time; a second request does nothing until
  // ForgetPageOverviewWindow has been called.
  if (!page || !store::IsValidObject(page) || g_overviewWindow) return;
  store::Rect extent{};
  GetPageExtent(page, &extent);
  const int32_t W = std::max<int32_t>(1, extent.right - extent.left);
  const int32_t H = std::max<int32_t>(1, extent.bottom - extent.top);
  int16_t sheetWidth = 1, sheetHeight = 1;
  GetPrinterSheetSize(&sheetWidth, &sheetHeight);
  win::RECT r{};
  if (sheetMode) FitAspectInMdiClient(&r, sheetWidth, sheetHeight);
  else FitAspectInMdiClient(&r, W, H);
  win::HWND window = win::CreateWindow(
      "ShowPage", "", win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::WS_DLGFRAME, r.left, r.top,
      r.right - r.left, r.bottom - r.top, GetFrameWindow(), static_cast<win::HMENU>(static_cast<uint16_t>(-4)),
      GetProgramInstance(), nullptr);
  if (!window) return;
  g_overviewWindow = window;
  win::BringWindowToTop(window);
  win::SetCapture(window);
  win::SetFocus(window);
  ShowStatusText(30);
  if (win::HDC dc = win::GetDC(window)) {
    win::RECT client{};
    win::GetClientRect(window, &client);
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetViewportOrg(dc, 0, 0);
    // The whole client is mapped onto the extent set below, so painting in page units is scaled to
    // fit.
    win::SetViewportExt(dc, std::max<int>(1, client.right), std::max<int>(1, client.bottom));
    int32_t left = extent.left, top = extent.top, width = W, height = H;
    if (sheetMode) {
      // Compares how much of the sheet the page fills in each direction, in percent, and widens
      // the extent evenly along the emptier one until it has the sheet's aspect. A 2000 x 1000
      // page on a 2000 x 3000 sheet gives 33 against 100, so grow is 1000: the top moves up by
      // 1000 and the height becomes 3000.
      const int32_t rv = H * 100 / sheetHeight, rh = W * 100 / sheetWidth;
      if (rv < rh) {
        const int32_t grow = (W * sheetHeight / sheetWidth - H) / 2;
        top -= grow;
        height += 2 * grow;
      } else {
        const int32_t grow = (H * sheetWidth / sheetHeight - W) / 2;
        left -= grow;
        width += 2 * grow;
      }
      win::SetWindowOrg(dc, left, top);
    } else {
      win::SetWindowOrg(dc, 0, 0);
    }
    // Extents are held between 1 and the 16-bit maximum, as a zero extent can't be mapped.
    win::SetWindowExt(dc, std::max<int32_t>(1, std::min<int32_t>(width, 32767)),
                      std::max<int32_t>(1, std::min<int32_t>(height, 32767)));
  }
  win::InvalidateRect(window, nullptr, 1);
}

int16_t ShowPageCommand(uint16_t) {
  // Only print format 2 shows the page at the sheet's aspect; other formats use the page's own.
  OpenShowPageWindow(GetDocumentSettings().PrintFormat == 2 ? 1 : 0);
  return 1;
}

win::HWND GetPageOverviewWindow() { return g_overviewWindow; }
void ForgetPageOverviewWindow() { g_overviewWindow = 0; }

}  // namespace shell
