// Page types, charts of printer sheets, borders, master pages and the
// numbering of pages.
#include "shell/page_attributes.h"

#include "engine/text_variables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_variables.h"
#include "platform/user/lparam_pointers.h"
#include "platform/user/user.h"
#include "store/id_lists.h"
#include "shell/page_structure.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/printer_context.h"
#include "shell/printer_setup.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/string_loader.h"
#include "store/geometry.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr uint16_t kStringNone = 274;
// "Page numbers would pass ..." refusals of a renumbering.
constexpr uint16_t kStringRenumberRefused = 4770;
constexpr uint16_t kStringRenumberNoMemory = 4771;

uint16_t g_defaultPageFlags = 0;
// Holds the master page that RefreshMasterPageTexts last found or SetCurrentMasterPage last set.
// It is a bare id, so the page it names may be gone by the time it is read.
store::ObjectId g_defaultMaster = 0;

// The field is narrowed to a signed 16-bit value, so comparisons with a page number see the same
// range that SetPageNameAndNumber is given.
int32_t NumberOf(store::ObjectId page) {
  return static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::PageNumber));
}

uint32_t FlagsOf(store::ObjectId page) {
  return static_cast<uint32_t>(store::GetObjectField(page, store::ObjectField::Flags));
}

// Returns a copy of the page ids, so callers can change pages while they loop. The store's own
// list is freed here. When the listing fails the result is empty and the callers' loops do
// nothing.
std::vector<store::ObjectId> Pages() {
  std::vector<store::ObjectId> pages;
  int32_t count = 0;
  store::ObjectId* list = nullptr;
  if (store::ListAllPages(&count, &list) && list) {
    pages.assign(list, list + count);
    store::FreeIdList(list);
  }
  return pages;
}

// A link to a deleted object, or to something that is not a page, counts as no master page.
store::ObjectId StoredMaster(store::ObjectId page) {
  const auto master = static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
  return master && store::IsValidObject(master) && store::IsPage(master) ? master : 0;
}

// Both sizes are at least 1 because the chart calculations divide by them.
void SheetSize(int32_t* width, int32_t* height) {
  int16_t w = 0, h = 0;
  GetPrinterSheetSize(&w, &h);
  *width = std::max<int32_t>(1, w);
  *height = std::max<int32_t>(1, h);
}

}  // namespace

bool IsMasterPage(store::ObjectId page) { return engine::IsMasterPage(page) != 0; }

int16_t GetPageBasicType(store::ObjectId page) {
  // The template flag is tested first, so a page that has it is a palette even when it also counts
  // as a master page.
  if (FlagsOf(page) & kPageFlagTemplate) return kPageTypePalette;
  return IsMasterPage(page) ? kPageTypeMaster : kPageTypeNormal;
}

// ---- Chart sizes ----

void GetPageChartSize(store::ObjectId page, int16_t* across, int16_t* down) {
  // Page 0 asks for the sheet counts of new pages. These come back with down before across, and a
  // failure or a zero count gives one sheet by one.
  if (page == 0) {
    uint16_t d = 1, a = 1;
    if (!GetDefaultSheetCounts(&d, &a) || d == 0 || a == 0) d = a = 1;
    *across = static_cast<int16_t>(a);
    *down = static_cast<int16_t>(d);
    return;
  }
  int32_t sheetWidth = 0, sheetHeight = 0;
  SheetSize(&sheetWidth, &sheetHeight);
  // Sizes are rounded up to whole sheets: a page 2100 wide on sheets 1000 wide gives (2100 + 999)
  // / 1000 = 3 across.
  const int32_t width = store::FixedCoordToInt(store::GetObjectField(page, store::ObjectField::Width));
  const int32_t height = store::FixedCoordToInt(store::GetObjectField(page, store::ObjectField::Height));
  *across = static_cast<int16_t>(std::max<int32_t>(1, (width + sheetWidth - 1) / sheetWidth));
  *down = static_cast<int16_t>(std::max<int32_t>(1, (height + sheetHeight - 1) / sheetHeight));
}

// Without a printer page record the limit is one sheet each way.
int16_t GetMaxChartSize(uint16_t* across, uint16_t* down) {
  const PrinterPageRecord* r = GetPrinterPageRecord();
  *across = r ? r->mostAcross : 1;
  *down = r ? r->mostDown : 1;
  return 1;
}

// Sizes a page to whole sheets. The result never drops below what its contents need, so a request
// of 0 by 0 means the smallest chart that fits.
int16_t ApplyChartSize(store::ObjectId page, uint16_t across, uint16_t down) {
  int32_t sheetWidth = 0, sheetHeight = 0;
  SheetSize(&sheetWidth, &sheetHeight);
  store::Rect bounds{0, 0, 0, 0};
  store::AccumulateObjectBounds(page, &bounds, 0);
  // The master page's objects count too, so a page cannot become smaller than the part of its
  // master that holds something.
  if (store::ObjectId master = StoredMaster(page)) store::AccumulateObjectBounds(master, &bounds, 0);
  uint32_t needAcross = 1, needDown = 1;
  // Empty bounds leave the need at one sheet. Sheets are counted from the page origin and not from
  // the left edge of the contents, so only right and bottom matter.
  if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
    const int32_t right = bounds.right > 0 ? bounds.right : 1;
    const int32_t bottom = bounds.bottom > 0 ? bounds.bottom : 1;
    needAcross = static_cast<uint32_t>((right + sheetWidth - 1) / sheetWidth);
    needDown = static_cast<uint32_t>((bottom + sheetHeight - 1) / sheetHeight);
  }
  uint16_t mostAcross = 1, mostDown = 1;
  GetMaxChartSize(&mostAcross, &mostDown);
  // The need outranks the printer limit. With a need of 3 and a limit of 4, asking for 1 gives 3
  // and asking for 5 gives 4; with a need of 3 and a limit of 2, asking for 1 still gives 3.
  const uint32_t a = across < needAcross ? needAcross : std::min<uint32_t>(across, mostAcross);
  const uint32_t d = down < needDown ? needDown : std::min<uint32_t>(down, mostDown);
  // A page's extent is a rectangle of 16-bit values.
  const auto width = static_cast<int16_t>(std::min<int32_t>(static_cast<int32_t>(a) * sheetWidth, 32767));
  const auto height = static_cast<int16_t>(std::min<int32_t>(static_cast<int32_t>(d) * sheetHeight, 32767));
  // This comes before the fields change, while the page still has its old extent.
  engine::InvalidateObject(page);
  store::SetObjectField(page, store::ObjectField::Width, store::IntToFixedCoord(width));
  store::SetObjectField(page, store::ObjectField::Height, store::IntToFixedCoord(height));
  // The page's top left corner stays at the origin, so the centre has to move to half of the new
  // size whenever the size changes.
  store::SetObjectField(page, store::ObjectField::CenterX, store::IntToFixedCoord(static_cast<int16_t>(width / 2)));
  store::SetObjectField(page, store::ObjectField::CenterY, store::IntToFixedCoord(static_cast<int16_t>(height / 2)));
  engine::RelayoutObject(page, 1);
  UpdatePageScrollBarsOf(page);
  return 1;
}

// A positive page is sized alone, -1 changes only the defaults for new pages, and 0 goes through
// the existing pages.
int16_t SetPageChartSize(int32_t page, uint16_t across, uint16_t down) {
  if (page > 0) return ApplyChartSize(static_cast<store::ObjectId>(page), across, down);
  if (page == -1) {
    SetDefaultSheetCounts(std::max<uint16_t>(1, down), std::max<uint16_t>(1, across));
    SetDefaultPageGeometry(nullptr);  // new pages take the new sheets again
    return 1;
  }
  const store::ObjectId current = engine::GetCurrentPage();
  const bool master = current && store::IsValidObject(current) && IsMasterPage(current);
  for (store::ObjectId p : Pages()) {
    // While a master page is current, only that page and the pages linked to it are resized.
    if (master && p != current && StoredMaster(p) != current) continue;
    ApplyChartSize(p, across, down);
  }
  return 1;
}

// Zero counts lie below the least need of one sheet, so ApplyChartSize fits each page it is given
// to its contents. The choice of pages still depends on whether the current page is a master.
void RecomputeChartSizes() { SetPageChartSize(0, 0, 0); }

// ---- Borders ----

int16_t SetPageBorderVisible(int32_t page, int16_t visible) {
  if (page == -1) {
    if (visible)
      g_defaultPageFlags = static_cast<uint16_t>(g_defaultPageFlags & ~kPageFlagNoBorder);
    else
      g_defaultPageFlags = static_cast<uint16_t>(g_defaultPageFlags | kPageFlagNoBorder);
    return 1;
  }
  if (page > 0) {
    // The stored flag means "no border", so the visible argument is inverted here and in the
    // default flags above.
    store::SetObjectFlags(static_cast<store::ObjectId>(page), kPageFlagNoBorder, visible ? 0 : 1);
    return 1;
  }
  for (store::ObjectId p : Pages()) store::SetObjectFlags(p, kPageFlagNoBorder, visible ? 0 : 1);
  return 1;
}

uint16_t GetDefaultPageFlags() { return g_defaultPageFlags; }
void SetDefaultPageFlags(uint16_t flags) { g_defaultPageFlags = flags; }

// ---- Master pages ----

int16_t ApplyMasterPage(store::ObjectId page, void* masterData) {
  // masterData points to an object id; null means no master page.
  const store::ObjectId given = masterData ? *static_cast<const store::ObjectId*>(masterData) : 0;
  // A master page cannot have a master of its own, so whatever was given is replaced by 0.
  const store::ObjectId master = IsMasterPage(page) ? 0 : given;
  // The raw field is compared, not StoredMaster's checked value, so a link to a deleted page still
  // differs from 0 and gets cleared.
  const auto present = static_cast<store::ObjectId>(store::GetObjectField(page, store::ObjectField::MasterPage));
  if (master == present) return 1;
  // The old master's copies go before the link is replaced.
  engine::ClearMasterCopies(page);
  store::SetObjectField(page, store::ObjectField::MasterPage, static_cast<int32_t>(master));
  if (master) {
    // The page takes over the master's chart size. The link is already stored, so ApplyChartSize
    // includes the new master's objects in the need. Master variables are instantiated only for a
    // page that has a window.
    int16_t across = 1, down = 1;
    GetPageChartSize(master, &across, &down);
    ApplyChartSize(page, static_cast<uint16_t>(across), static_cast<uint16_t>(down));
    if (FindPageWindow(page)) engine::InstantiateMasterVariables(page);
  }
  return 1;
}

store::ObjectId FindPageByNumber(int32_t number) {
  for (store::ObjectId p : Pages())
    if (NumberOf(p) == number) return p;
  return 0;
}

uint16_t LowestFreeMasterNumber() {
  const std::vector<store::ObjectId> pages = Pages();
  for (int32_t n = kFirstMasterPageNumber; n < 32767; ++n) {
    if (std::none_of(pages.begin(), pages.end(), [n](store::ObjectId p) { return NumberOf(p) == n; }))
      return static_cast<uint16_t>(n);
  }
  return 32767;
}

// The buffer must hold 300 bytes; a longer label is cut off. ParsePageLabelNumber reads the number
// back from this form.
void FormatPageLabel(char* out, store::ObjectId page) {
  char name[256] = {};
  int16_t number = 0;
  GetPageNameAndNumber(page, name, &number);
  std::snprintf(out, 300, "%s p.%d", name, number);
}

int32_t ParsePageLabelNumber(const char* label) {
  // The number follows the label's last " p.", so that a dot in the page's
  // name cannot be taken for it.
  const char* found = nullptr;
  // For "Plan p.2 p.12" the search ends at the second mark, and skipping its three characters
  // leaves "12". A label without the mark gives 1.
  for (const char* p = std::strstr(label, " p."); p; p = std::strstr(p + 1, " p.")) found = p;
  if (!found) return 1;
  return std::atoi(found + 3);
}

int16_t FillMasterPageCombo(win::HWND dialog, int comboId, store::ObjectId selectedMaster) {
  win::HWND combo = win::GetDlgItem(dialog, comboId);
  win::EnableWindow(combo, 1);
  win::SendMessage(combo, win::CB_RESETCONTENT, 0, 0);
  const std::string none = LoadResString(kStringNone);
  win::SendMessage(combo, win::CB_ADDSTRING, 0, win::PtrToLParam(none.c_str()));
  // Position 0 is the "none" entry, so master pages count from 1 in page list order.
  // MasterPageAtComboPosition counts the same way, so the pages must not be added, removed or
  // reordered between the two calls.
  int16_t selection = 0, index = 0;
  for (store::ObjectId p : Pages()) {
    if (!IsMasterPage(p)) continue;
    ++index;
    char label[300];
    FormatPageLabel(label, p);
    win::SendMessage(combo, win::CB_ADDSTRING, 0, win::PtrToLParam(label));
    if (selectedMaster && p == selectedMaster && selection == 0) selection = index;
  }
  win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(selection), 0);
  return selection;
}

store::ObjectId MasterPageAtComboPosition(int16_t position) {
  if (position <= 0) return 0;
  int16_t index = 0;
  for (store::ObjectId p : Pages())
    if (IsMasterPage(p) && ++index == position) return p;
  return 0;
}

// Rebinds the text of pages without a window and rebuilds the master copies of normal pages that
// have one. Returns 1 when there is a master page, even if *defaultMaster stays 0.
int16_t RefreshMasterPageTexts(store::ObjectId* defaultMaster) {
  *defaultMaster = 0;
  const DocumentSettings& d = GetDocumentSettings();
  const std::vector<store::ObjectId> pages = Pages();
  int16_t found = 0;
  for (store::ObjectId p : pages) {
    if (!IsMasterPage(p)) continue;
    found = 1;
    if (d.ShowMasterPage && NumberOf(p) == kFirstMasterPageNumber) *defaultMaster = p;
    if (!FindPageWindow(p) && d.ShowMasterPage) {
      BindTextBlocks(p, 0, GetPrinterIC(), 0);
      engine::RedrawPage(p);
    }
    // Only the first master page in list order is considered.
    break;
  }
  for (store::ObjectId p : pages) {
    if (IsMasterPage(p)) continue;
    if (!FindPageWindow(p)) {
      BindTextBlocks(p, 0, GetPrinterIC(), 0);
    } else {
      // The old copies are removed first, or the page would carry them beside the new ones.
      engine::ClearMasterCopies(p);
      engine::InstantiateMasterVariables(p);
    }
  }
  return found;
}

void RefreshMasterPageTexts() { RefreshMasterPageTexts(&g_defaultMaster); }

// Unlike GetCurrentMasterPage, this checks that the remembered page still exists and otherwise
// gives 0.
store::ObjectId GetDefaultMasterPage() {
  return g_defaultMaster && store::IsValidObject(g_defaultMaster) ? g_defaultMaster : 0;
}
store::ObjectId GetCurrentMasterPage() { return g_defaultMaster; }
void SetCurrentMasterPage(store::ObjectId page) { g_defaultMaster = page; }

// ---- Numbering ----

int16_t RenumberPages(store::ObjectId page, int32_t oldNumber, int32_t newNumber) {
  const store::ObjectId head = store::GetParent(page);
  // Decides which side of a page with the same number the moved page lands on: behind it when
  // moving up, before it when moving down. The passes below then push that neighbour the right
  // way.
  engine::MoveObjectInTree(page, head, newNumber >= oldNumber ? store::kInsertLast : store::kInsertFirst);
  SortPagesByNumber(1);
  std::vector<store::ObjectId> pages;
  std::vector<int32_t> numbers;
  size_t m = 0;
  uint16_t refusal = 0;
  try {
    pages = Pages();
    numbers.reserve(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      numbers.push_back(NumberOf(pages[i]));
      if (pages[i] == page) m = i;
    }
  } catch (const std::bad_alloc&) {
    refusal = kStringRenumberNoMemory;
  }
  if (!refusal && !pages.empty()) {
    // Pushes later pages up until a gap absorbs the shift. Moving 5 to 2 among 1, 2, 3, 4, 6 gives
    // 1, 2, 2, 3, 4, 6, which becomes 1, 2, 3, 4, 5, 6.
    for (size_t i = m + 1; i < numbers.size() && numbers[i] <= numbers[i - 1]; ++i) numbers[i] = numbers[i - 1] + 1;
    // Pulls earlier pages down into the gap left behind. Moving 2 to 5 among 1, 3, 4, 5, 6 gives
    // 1, 3, 4, 5, 5, 6, which becomes 1, 2, 3, 4, 5, 6. The test for 2 keeps this pass from making
    // a number below 1.
    if (newNumber > oldNumber)
      for (size_t i = m; i > 0 && numbers[i - 1] >= numbers[i] && numbers[i] >= 2; --i) numbers[i - 1] = numbers[i] - 1;
    // Shifting another page over the line between normal and master
    // numbers, or past the last master number, would change what the page
    // is; such a renumbering is not made.
    for (size_t i = 0; i < pages.size(); ++i) {
      // The moved page is exempt, since its number was the caller's choice.
      if (pages[i] == page || numbers[i] == NumberOf(pages[i])) continue;
      const bool wasMaster = NumberOf(pages[i]) >= kFirstMasterPageNumber;
      if ((numbers[i] >= kFirstMasterPageNumber) != wasMaster || numbers[i] > kLastMasterPageNumber ||
          numbers[i] < 1)
        refusal = kStringRenumberRefused;
    }
  }
  char name[256];
  int16_t unused = 0;
  if (refusal) {
    // Name and number are written together, so the name is read first to keep it. The old number
    // and order are back in place before the message appears.
    GetPageNameAndNumber(page, name, &unused);
    SetPageNameAndNumber(page, name, static_cast<int16_t>(oldNumber));
    SortPagesByNumber(1);
    store::ShowErrorMessage(refusal);
    return 0;
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    if (numbers[i] == NumberOf(pages[i])) continue;
    GetPageNameAndNumber(pages[i], name, &unused);
    SetPageNameAndNumber(pages[i], name, static_cast<int16_t>(numbers[i]));
  }
  return 1;
}

}  // namespace shell

namespace engine {
// Clears the id behind GetDefaultMasterPage, which then gives 0 until a refresh or
// SetCurrentMasterPage sets it again.
void ForgetNewPageMaster() { shell::SetCurrentMasterPage(0); }
}  // namespace engine
