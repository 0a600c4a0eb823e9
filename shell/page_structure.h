// The page structure window, which draws the hierarchy of a document's
// pages (a page refining a node is the child of the page holding that
// node) as a tree or an indented outline and serves as the page picker;
// the same layout printed after a print job; and the page overview window
// of Show Page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"
#include "store/geometry.h"
#include "store/store_types.h"

namespace shell {

// One page of the layout; entries are addressed by index, -1 for none.
struct PageTreeEntry {
  uint32_t page;
  int16_t parent, nextSibling, firstChild, level, ordinal;
  int32_t x, y;
};

constexpr int16_t kPageTreeLevels = 100;
// Indexes are 16-bit: a table holds at most this many entries.
constexpr int32_t kMaxPageTreeEntries = 32767;

// How a layout is made and where it stands.
struct PageLayoutContext {
  int16_t outline;         // 1 an indented outline, 0 a tree
  int16_t printing;        // the outline restarts on every sheet
  int32_t lineHeight;
  uint32_t linesPerSheet;
  int32_t rootIndex;       // out: the first top-level page's entry, -1 when none
};

// The layout messages.
constexpr uint16_t kStringCannotGenerateStructure = 136;
constexpr uint16_t kStringTooManyPages = 138;
constexpr uint16_t kStringParentMissing = 139;
constexpr uint16_t kStringTooManyLevels = 140;
constexpr uint16_t kStringNoLevels = 141;
constexpr uint16_t kStringNoHorizontalPosition = 142;
constexpr uint16_t kStringNoWidthHeight = 143;
constexpr uint16_t kStringNoCoordinates = 144;

// show 1: lays the pages out in the page structure window shown over the
// MDI client, the prompt on the status line, and answers the page the
// user clicks (0 when cancelled). show 0: lays out on the printer sheet and
// draws onto the drawing context (printing). Orders the page list by
// number either way.
store::ObjectId PickPage(int16_t show, uint16_t prompt);
// The picker with a prompt, as the document files ask for a page.
store::ObjectId PickPageInStructure(uint16_t prompt);

// Lays out `*count` entries (the pages' number becomes the count): links,
// levels, ordinals, spacings (index 0 vertical, n the horizontal spacing of
// level n) and positions over an area at least width x height. 1, or 0
// after showing the failing step's message.
int16_t LayoutPageTree(store::ObjectId root, int32_t* count, PageTreeEntry* table, int16_t levels,
                       int16_t* levelCounts, store::ScaleFactor* spacings, int32_t width, int32_t height,
                       PageLayoutContext* context);
// Depth first from `start`: the entry, its children's chain, then its next
// sibling's chain; 0 as soon as the callback answers 0.
using PageTreeCallback = int16_t (*)(PageTreeEntry* table, int32_t index, void* data);
int16_t WalkPageTree(PageTreeEntry* table, int32_t start, PageTreeCallback callback, void* data);
// The longest label an entry shows: 32 in an outline; in a tree what fits
// four fifths of the level spacing, 4 to 32 characters.
int16_t MaxEntryLabelChars(const PageTreeEntry* table, int32_t index, const store::ScaleFactor* spacings,
                           int16_t outline, int32_t charWidth);
// The label of an entry cut to fit: its first max - 2 characters and "..".
std::string FitEntryLabel(const char* name, int16_t maxChars);
// Orders the page list by page number (equal numbers keep their order).
void SortPagesByNumber(store::ObjectId root);
// Where the page's entry stands in the last layout; (0, 0) for none.
void FindTreeEntryPosition(int32_t count, const PageTreeEntry* table, store::ObjectId page, int32_t* x,
                           int32_t* y);

// The page structure window's procedure (class "PageStructure").
win::LRESULT PageStructureWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                     win::LPARAM lParam);
win::HWND GetPageStructureWindow();

// ---- The page overview (Show Page, command 207) ----
int16_t ShowPageCommand(uint16_t command);
// The current page shrunk into the MDI client (sheet mode: at the printer
// sheet's aspect), until a key or a mouse button.
void OpenShowPageWindow(int16_t sheetMode);
// The largest a : b rectangle in the MDI client less a fiftieth each side,
// at its top left (frame coordinates). 1.
int16_t FitAspectInMdiClient(win::RECT* rect, int32_t a, int32_t b);
void GetMdiClientRectInFrame(win::RECT* rect);
win::HWND GetPageOverviewWindow();
// The overview window's procedure forgets it when it closes.
void ForgetPageOverviewWindow();

}  // namespace shell
