// The small operations the method layer and the modelling code share:
// visitors over pages, nodes, arrows, sub-objects and the selection; id
// lists in far buffers; arrow ends; page flags and version stamps; string
// and attribute helpers.
#pragma once

#include <cstdint>
#include <string>

#include "method/growable_array.h"
#include "platform/user/user.h"
#include "store/store_types.h"

namespace method {

using store::FixedCoord;
using store::ObjectId;

// ---- Visitors ----
// A callback gets the object and the caller's context; the visitors pass
// its answer on only where they say so.
using ObjectVisitor = int16_t (*)(ObjectId object, void* context);

// Every node (connector) of the page in list order; 0 for an id that is no
// page, else 1.
int16_t ForEachPageNode(ObjectId page, ObjectVisitor callback, void* context);
int16_t ForEachPageArrow(ObjectId page, ObjectVisitor callback, void* context);
// Every page of the diagram in list order.
int16_t ForEachDiagramPage(ObjectVisitor callback, void* context);
// The page and its descendant pages in ListPageSubtree order.
int16_t ForEachPageInSubtree(ObjectId page, ObjectVisitor callback, void* context);
// On an IDEF1X page every entity node.
int16_t ForEachPageEntity(ObjectId page, ObjectVisitor callback, void* context);
// Each attribute of the entity that is not a foreign key.
int16_t ForEachEntityOwnAttribute(ObjectId entity, ObjectVisitor callback, void* context);
// Every selected object, or the current one alone when nothing is
// selected; the last callback answer, 0 when there is neither.
int16_t ForEachSelected(ObjectVisitor callback, void* context);
// The object's parts, depth first, each before its own parts.
void VisitSubObjects(ObjectId object, ObjectVisitor callback, void* context);
void ForEachInList(const ObjectId* ids, int32_t count, int16_t callEach, int16_t descend,
                   ObjectVisitor callback, void* context);
// Scopes and kind bits of ForEachObjectInScope.
constexpr int16_t kScopeSelection = 0;  // the selection, or the current object alone
constexpr int16_t kScopePage = 1;       // the current page
constexpr int16_t kScopeModel = 2;      // every page but master and palette pages
constexpr int16_t kVisitPages = 2;
constexpr int16_t kVisitNodes = 4;
constexpr int16_t kVisitConnectors = 8;
constexpr int16_t kVisitRegions = 16;
constexpr int16_t kVisitAll = 15;
// Scope 0 the selection, 1 the current page, 2 every page (master and
// palette pages skipped); kind mask 15 everything (nodes of the code when
// it is not 0) with the parts of all but pages, else bits 2 pages, 4 nodes,
// 8 connectors, 16 regions (and with 4 or 8 their parts).
int16_t ForEachObjectInScope(int16_t scope, int16_t kindMask, int32_t code, ObjectVisitor callback,
                             void* context);

// ---- Id lists: far buffers the caller frees with store::FreeFarBuffer;
// count 0 and no buffer when nothing is found ----

int16_t ListPageObjectsByKind(ObjectId page, int32_t code, int32_t* count, ObjectId** ids);
int16_t ListAllActivityBoxes(int32_t* count, ObjectId** ids);
// The page's nodes with a refinement that are not port nodes.
int16_t ListDecomposedObjects(ObjectId page, int32_t* count, ObjectId** ids);
// Their child pages.
int16_t ListChildPages(ObjectId page, int32_t* count, ObjectId** ids);
// The page, then its descendant pages depth first, each page once however
// the refinements of a file loop.
int16_t ListPageSubtree(ObjectId page, int32_t* count, ObjectId** pages);
ObjectId* ListPageNodesWithItem(ObjectId page, store::AttributeTag tag, int32_t* count);
// A new far array of the pages' numbers.
int16_t ListPageNumbers(const ObjectId* pages, int32_t count, int16_t** out);
// The ports of the page's nodes (network roots only when asked), in a
// growable array left locked; when there are none it is freed and count 0.
int16_t CollectPagePorts(ObjectId page, int32_t* count, GrowableArray* set, int16_t networkedOnly);
int16_t FindIdInList(const ObjectId* ids, int32_t count, ObjectId id, int32_t* index);
int16_t AppendToLockedArray(GrowableArray array, int32_t n, const void* items);
int16_t RemoveFromLockedArray(GrowableArray array, int32_t index);
int16_t RemoveIdFromLockedArray(GrowableArray array, ObjectId id);
// Boxes in the order of their numbers; repeated numbers and numbers past
// the limit follow in their old order, so every box stays listed once.
void SortBoxesByNumber(ObjectId* ids, int32_t count);

// ---- Arrows and ends ----

ObjectId GetArrowSource(ObjectId arrow);
ObjectId GetArrowTarget(ObjectId arrow);
ObjectId GetFirstArrow(ObjectId node);
int16_t CountAttachedArrows(ObjectId node);
ObjectId GetOtherEndPort(ObjectId arrow, ObjectId endNode);
ObjectId GetEndPortAt(ObjectId arrow, ObjectId endNode);
// The object at the represented end of the arrow the port node owns: the
// destination end when the arrow leaves the coarse box (owned end 1), else
// the source end.
ObjectId GetPortArrowFarEnd(ObjectId portNode);
ObjectId ReadRepId(ObjectId object);
ObjectId GetChildPage(ObjectId object);
ObjectId FindArrowToDecomposedNode(ObjectId node);
ObjectId GetRepresentedArrow(ObjectId arrow);
// Follows rep ids to an activity box; 0 when the chain ends or loops.
ObjectId FindRepresentedBox(ObjectId object);
int16_t GetArrowName(ObjectId arrow, std::string* out);
int16_t IsHiddenArrow(ObjectId object);
int16_t IsUnboundedArrowLabel(ObjectId node);
void RevertPortNode(ObjectId portNode);

// ---- Pages and documents ----

constexpr store::AttributeTag kItemPageFlag = 63504;
constexpr store::AttributeTag kItemMethodVersion = 63507;
constexpr store::AttributeTag kItemIcomMark = 63496;
constexpr store::AttributeTag kItemDictionaryLink = 0xFC00;
constexpr int16_t kCurrentMethodVersion = 26;

void SetPageFlag(ObjectId page, int16_t value);
int16_t GetPageFlag(ObjectId page);
void SetMethodVersion(ObjectId object);
int16_t GetMethodVersion(ObjectId object, int16_t* version);
int16_t ReadPageNumber(ObjectId page);
ObjectId GetObjectPage(ObjectId object);
int32_t PageLength(ObjectId page, int32_t length);
void GetWorkArea(ObjectId page, FixedCoord* x, FixedCoord* y, FixedCoord* width, FixedCoord* height);
void DeleteExtraRootChildren();
int16_t DocumentHasDictionaryLink();
int32_t GoToObject(ObjectId object);
void MoveObjectIfMoved(ObjectId object, FixedCoord x, FixedCoord y);
double Hypotenuse(double a, double b);
void ClampToRange(int32_t* value, int32_t low, int32_t high);

// ---- Text and attributes ----

char* DuplicateString(const char* text);
char* NewEmptyString();
int16_t GetAttributeCopy(ObjectId object, store::AttributeTag tag, void** copy);
void SetStringAttribute(ObjectId object, store::AttributeTag tag, const char* text);
char* GetControlTextCopy(win::HWND control);
// At most 63 characters of the object's text, line breaks as blanks.
int16_t GetObjectTextLine(ObjectId object, std::string* out);
// The text with line breaks as blanks, cut to 52 characters and "...".
void GetShortObjectText(ObjectId object, std::string* out);
int16_t FindCharInString(const char* text, char character, int32_t* index);
void EstimateTextSize(const char* text, FixedCoord* width, FixedCoord* height);
void SetTextNoWrap(ObjectId object, int16_t on);
FixedCoord GetTextLineHeight(ObjectId object);
FixedCoord GetTextLeading(ObjectId object);
void ApplyArrowStyle(ObjectId arrow);
int16_t PrepareListControl(win::HWND control, int16_t flag);

}  // namespace method
