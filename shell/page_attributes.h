// Page attributes: a page's type, its chart of printer sheets, its border
// and master page, the defaults of new pages, the numbering that keeps page
// numbers unique and ascending, and the Page Attributes dialog (command 180).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

// Bit 0x8 of the default page flags: new pages hide their border.
constexpr uint16_t kPageFlagNoBorder = 0x0008;
// A page of this flag keeps its type whatever the dialog says.
constexpr uint32_t kPageFlagFixedType = 0x40000;
constexpr uint16_t kLastMasterPageNumber = 10999;

// Page basic types, in the order the dialog lists them.
constexpr int16_t kPageTypeNormal = 0;
constexpr int16_t kPageTypePalette = 1;
constexpr int16_t kPageTypeMaster = 2;

// The Page Attributes dialog's record.
struct PageAttributesRecord {
  int16_t existingPages, currentPage, allPages, futurePages;
  char name[256];
  uint16_t number;
  int16_t type;
  uint16_t across, down, mostAcross, mostDown;
  int16_t borderVisible;
  store::ObjectId masterPage;
};

// Command 180: the dialog over the current page, applied on OK. 1.
int16_t PageAttributesCommand(uint16_t command);
// The dialog procedure of template 657 (record given at WM_INITDIALOG).
win::BOOL PageAttributesDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

bool IsMasterPage(store::ObjectId page);
// 1 palette (TEMPLATE), else 2 master (number 10000 up), else 0 normal.
int16_t GetPageBasicType(store::ObjectId page);

// ---- Chart sizes ----
// Fits the page to a chart of sheets: never smaller than its objects (and
// its master's) need, never larger than the most the printer allows. 1.
int16_t ApplyChartSize(store::ObjectId page, uint16_t across, uint16_t down);
// page > 0: that page; -1: new pages; 0: every page, or with a master page
// current that master and the pages that use it. 1.
int16_t SetPageChartSize(int32_t page, uint16_t across, uint16_t down);
// Sheets across and down of a page's chart; page 0 the defaults of new pages.
void GetPageChartSize(store::ObjectId page, int16_t* across, int16_t* down);
int16_t GetMaxChartSize(uint16_t* across, uint16_t* down);
// The charts of all pages fitted again (after the sheet size changed).
void RecomputeChartSizes();

// ---- Borders ----
// page > 0: that page; -1: the pages made from now on; 0: every page.
int16_t SetPageBorderVisible(int32_t page, int16_t visible);
// The flags new pages take.
uint16_t GetDefaultPageFlags();
void SetDefaultPageFlags(uint16_t flags);

// ---- Master pages ----
// Gives the page a master page (none for a master page itself); a walk step
// with the master's id at `master`. 1.
int16_t ApplyMasterPage(store::ObjectId page, void* master);
store::ObjectId FindPageByNumber(int32_t number);
uint16_t LowestFreeMasterNumber();
// "%s p.%d" of a page's name and number into `out` (300 bytes).
void FormatPageLabel(char* out, store::ObjectId page);
// The number after the label's last " p."; 1 when it has none.
int32_t ParsePageLabelNumber(const char* label);
// Fills a drop-down list with "None" and the master pages' labels, the
// given master selected; the selection's index.
int16_t FillMasterPageCombo(win::HWND dialog, int comboId, store::ObjectId selectedMaster);
// The master page that list holds at the position (0 "None" and positions
// past the list give 0): the entry's label names it only loosely, as a
// page's own name may hold " p.".
store::ObjectId MasterPageAtComboPosition(int16_t position);
// After master pages changed: the default master of new pages found again
// and every page's master texts rebound. 1 when a master page exists.
int16_t RefreshMasterPageTexts(store::ObjectId* defaultMaster);
void RefreshMasterPageTexts();
// The master page new pages take (the document's current master page).
store::ObjectId GetDefaultMasterPage();
store::ObjectId GetCurrentMasterPage();
void SetCurrentMasterPage(store::ObjectId page);

// ---- Numbering ----
// After the page got its new number: moves it into place and renumbers the
// others so that numbers stay unique and ascending. 1; 0 when refused (a
// message was shown and the page has its old number back).
int16_t RenumberPages(store::ObjectId page, int32_t oldNumber, int32_t newNumber);

}  // namespace shell

namespace engine {
// Forgets the master page new pages take.
void ForgetNewPageMaster();
}  // namespace engine
