// Node labels: where a page stands in the IDEF0 hierarchy ("A-0", "A0",
// A123, dotted B1.12.3) or what kind of page it is (a page-type word), kept
// with its terminator in item 63490 of the page; the page type each label
// gives, and the labels of child and parent pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/store_types.h"

namespace method {

using store::ObjectId;

constexpr store::AttributeTag kItemNodeLabel = 63490;
// The room callers give a label read from a page, terminator included.
constexpr size_t kNodeLabelCapacity = 128;
// Master pages are numbered from 10000 up, the diagram's own master first.
constexpr int16_t kFirstMasterPageNumber = 10000;

enum PageType : int16_t {
  kPagePlain = 0,
  kPageDotted = 1,
  kPageFeo = 2,
  kPageText = 3,
  kPageIdef1 = 4,
  kPageIdef1x = 5,
  kPageEntityRelationship = 6,
  kPageMaster = 7,
  kPageCpnSyntax = 8,
  kPageNodeTree = 9,
  kPageZraSyntax = 10,
  kPagePalette = 11,
  kPageDrawing = 12,
};

// The page-type words of types 2 to 11, by string id.
extern const uint16_t kPageTypeNames[10];

// 1 with the page's label in out (at most capacity - 1 characters, always
// terminated, cut at the label's own terminator); 0 with out empty when the
// page has none.
int16_t GetPageNodeLabel(ObjectId page, char* out, size_t capacity);
std::string GetPageNodeLabel(ObjectId page);
// Stores the label, then refreshes the page's node-label fields and the
// reference label of the box the page refines.
void SetPageNodeLabel(ObjectId page, const char* text);

int16_t PageTypeFromLabel(std::string_view label);
int16_t GetPageType(ObjectId page);
int16_t IsIdef0Page(ObjectId page);
int16_t IsMasterLabelPage(ObjectId page);

// The label a new child page takes from the box it refines; stored on it.
void DeriveChildPageLabel(ObjectId child);
std::string AppendBoxNumberToLabel(std::string_view label, int32_t number);
std::string MakeDottedLabel(std::string_view label);
std::string DottedLabelToPlain(std::string_view label);
int16_t IsPlainLabel(std::string_view label);
int16_t IsDottedLabel(std::string_view label);
std::string_view LastLabelComponent(std::string_view label);
// 1 with the parent page's label, 0 (out untouched) when the label does not
// begin with 'A' or is dotted.
int16_t ParentLabelOf(std::string_view label, std::string* out);
int16_t GetParentPageLabel(ObjectId page, std::string* out);
// 1 with n the number after "A-" of the page's label.
int16_t GetContextNumber(ObjectId page, int32_t* n);
// 1 when the text is a node number in the current numbering style, with
// out its plain "A" form.
int16_t ParseNodeNumber(std::string_view text, std::string* out);
int16_t ParseNodeNumberInStyle(std::string_view text, int16_t style, std::string* out);
// The activity box with that node number, 0 when there is none.
ObjectId FindBoxByNodeNumber(std::string_view text);
// The page's name becomes its label and the title; a master page below
// 10000 takes the next master number.
void SetPageTitle(ObjectId page, const char* title);

}  // namespace method
