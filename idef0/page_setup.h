// The IDEF0 page set-up: a new page's method identity (its node label by
// page type, the context page's box, the default form fields, C-number and
// page settings), a decomposed box's child page, the page's name composed
// of its node label in the numbering style and its title, the diagram's
// master page with the drawing area inside its form, and the frame-field
// leftovers of older models.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/store_types.h"

namespace idef0 {

using store::ObjectId;

// The 18 slots of an older model's page title data: slot i names the
// page's frame-field object of method code 256 + i.
constexpr store::AttributeTag kItemPageTitleData = 63491;
constexpr int16_t kPageTitleSlots = 18;
constexpr int32_t kFirstFrameFieldCode = 256;
constexpr int32_t kLastFrameFieldCode = 299;
// The text node of an older model's form that went with the frame fields.
constexpr int32_t kOldFormTextCode = 200;

// Picks the master page of a new child page.
constexpr uint16_t kDialogDecompositionMaster = 502;
constexpr uint16_t kDecompositionMasterList = 5;
constexpr uint16_t kDecompositionMasterBrowse = 6;

// The page flag that keeps the master page from being drawn behind a page.
constexpr uint32_t kNoMasterBehindFlag = 0x4000;

// The page-type codes the page set-up knows (the New Page Type dialog's
// formats and those of the page producers).
constexpr int16_t kSetUpContext = 3;
constexpr int16_t kSetUpLeaf = 4;
constexpr int16_t kSetUpFeo = 5;
constexpr int16_t kSetUpText = 6;
constexpr int16_t kSetUpMaster = 7;
constexpr int16_t kSetUpIdef1x = 8;
constexpr int16_t kSetUpPalette = 9;
constexpr int16_t kSetUpCpnSyntax = 14;
constexpr int16_t kSetUpNodeTree = 15;
constexpr int16_t kSetUpZraSyntax = 16;

// Sets up the current page as a page of the type: its node label, the
// context page's one activity box at the centre of the drawing area, the
// default form fields and C-number, the view, the page flag and arrow
// curvature. Without a current page only the deferred task is scheduled. 1.
int16_t SetUpNewPage(int16_t pageType);
// After Decompose: labels the current box's child page, gives it the form
// fields, C-number, master page, port looks, page flag and curvature, and
// refreshes the box's reference label and line look; then the deferred
// task is scheduled. 1.
int16_t SetUpChildPage();
// The document's default form fields (those of the diagram object) onto
// the page.
void CopyDefaultPageAttributes(ObjectId page);

// The model's top page: the first page without a parent box whose node
// label begins with 'A' or 'B'; 0 when the model has none.
ObjectId FindTopDiagramPage();

// The page's name (1), or 0 with out empty for an object that is no page.
int16_t GetPageName(ObjectId page, std::string* out);
// Replaces the name, keeping number, size and border. 1, 0 for no page.
int16_t SetPageName(ObjectId page, const char* name);
// The name a page takes for the title: "label: title" with the label in
// the numbering style, the title alone when the label is empty or a blank.
void ComposePageName(ObjectId page, std::string_view title, std::string* out);
// The node label as the numbering style shows it (A123 as 1.2.3 in the
// dotted style, B1.2.3 as A123 in the others).
void GetDisplayNodeLabel(ObjectId page, std::string* out);
// Names the page for the title and, with page-number references shown,
// refreshes the reference label of the box the page refines.
void RetitlePage(ObjectId page, const char* title);
// The title: the name after its first ':' and the blanks that follow, the
// whole name when it holds no ':'.
void GetPageTitle(ObjectId page, std::string* out);

// After an open and at start-up: finds the diagram's master page (the one
// numbered 10000), fits the drawing area to it, keeps the master page from
// being drawn behind master pages and drops the master page record of the
// diagram object. Schedules the deferred task; 1.
int16_t ReloadMasterPage();
// The drawing area inside the form drawn on the page: the page less the
// fields drawn along its edges.
void FitDrawingAreaToMasterPage(ObjectId page);
// With more than one master page, asks which one the current box's child
// page gets. The dialog's end code (1 OK, 2 Cancel), 0 when not asked or
// when the dialog cannot be shown.
int16_t ChooseDecompositionMasterPage();
// The format version of the master-page data of the object into the
// method settings: that of its 6-byte record, 20 without one.
void ReadMasterPageFormatVersion(ObjectId object);
// The number a page newly made a master page gets: one above the highest
// master number, 10000 when there is none.
int16_t NextMasterPageNumber();

// Removes the frame-field objects of older models, and their title data,
// from every page but master and node-tree pages.
void RemoveOldFrameObjects();
// 1 for a node of a frame-field method code (256 to 299).
int16_t IsFrameFieldObject(ObjectId node);
// The node's slot in its page's title data (code - 256).
int16_t FrameFieldSlot(ObjectId node);
// The page's title data, zero-filled first (a short item read as far as it
// goes); 1 when the page has the item.
int16_t ReadPageTitleData(ObjectId page, ObjectId slots[kPageTitleSlots]);
void WritePageTitleData(ObjectId page, const ObjectId slots[kPageTitleSlots]);
void DeletePageTitleData(ObjectId page);

// 1 when the page's node label is "NodeTree".
int16_t IsNodeTreePage(ObjectId page);

}  // namespace idef0
