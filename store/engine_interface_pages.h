// The engine call interface: pages, creating, deleting and restructuring objects, object lists, the current object and the selection, texts, text settings and the engine defaults.
//
// Conventions of every member: results are 1 or 0 unless a member says
// otherwise; a failed call changes nothing and leaves its out-parameters as
// they were (list members empty their list first); sizes given as "points"
// are whole points, positions and lengths otherwise FixedCoord. Members that
// write a caller's buffer take its capacity, cut the text to fit and always
// terminate it. Members record undo snapshots but open no undo step:
// callers bracket their changes.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/engine_interface_types.h"

namespace api {

// ---- Pages ----
// Page sizes cross in points. A page's border is visible when its NOBOUND
// flag is clear.

// Page: name (cut to capacity), number, size and border. Id 0: size and
// border of new pages; name and number are left alone.
Result GetPageInfo(ObjectId page, char* name, size_t capacity, int16_t* number, int16_t* width,
                   int16_t* height, int16_t* borderVisible);
// size: width in points in the low word, height in the high word; each
// is kept within 1..32,767 page units. Id 0: size and border of new pages.
Result SetPageInfo(ObjectId page, const char* name, int16_t number, uint32_t size,
                   int16_t borderVisible);
Result GetPageNumber(ObjectId page, int16_t* number);
Result SetPageNumber(ObjectId page, int16_t number);
// The page's name, cut to capacity; 0 for an object that is no page.
Result GetPageName(ObjectId page, char* buffer, size_t capacity);
// Pages have no scale of their own: both 100 (per cent) for a valid page.
Result GetPageScale(ObjectId page, int16_t* horizontal, int16_t* vertical);
// The stored zoom: per cent in both halves.
int32_t GetPageZoom(ObjectId page);
// Per cent, kept within 10..400; 1 when the page took it.
Result SetPageZoom(ObjectId page, int16_t percent);
// The page's texts are laid out again when its window next opens.
Result MarkPageTextsStale(ObjectId page);
Result IsPageWindowOpen(ObjectId page, int16_t* open);
Result ClosePageWindowOf(ObjectId page);
// Whether new pages take the MASK flag, and setting it.
Result GetNewPageMaskFlag();
void SetNewPageMaskFlag(int16_t on);
// Divides by the current page's scale, which is always 100 per cent.
void UnscalePagePoint(FixedCoord* x, FixedCoord* y);

// ---- Creating, deleting and restructuring objects ----

// A node of the shape on the page with the default look; centre and size
// in FixedCoord. Shapes 1 box, 2 ellipse, 4 rounded box, 5 wedge, and 9 a
// regular polygon (stored as 3) whose corners are moved by x, y. Polygons
// and polylines take their points through CreatePolygonNode and
// CreatePolylineNode. The node, or 0.
ObjectId CreateNode(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width,
                    FixedCoord height, int16_t shape);
// A closed polygon (3) or polyline (7) through count 8-byte points; its
// size and centre are their bounds.
ObjectId CreatePolygonNode(ObjectId page, int32_t count, const store::RoutePoint* points);
ObjectId CreatePolylineNode(ObjectId page, int32_t count, const store::RoutePoint* points);
// A free-label box with the text.
ObjectId CreateNodeWithText(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width,
                            FixedCoord height, const char* text);
// A box that shows the picture of a metafile-picture block.
ObjectId CreatePictureNode(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width,
                           FixedCoord height, win::HGLOBAL picture);
// Makes the node or region show the picture of a metafile-picture block.
void SetNodePicture(ObjectId id, win::HGLOBAL picture);
// The user places a new object of the shape on the page with the mouse:
// 1, 2, 3 or 9, 4, 5, 7, and 20 to 22 a connector. The object, or 0.
ObjectId CreateObjectInteractively(ObjectId page, int16_t shape);
// A connector between two nodes or regions of the page. The connector, or 0.
ObjectId ConnectNodes(ObjectId page, ObjectId from, ObjectId to);
// Makes the object a region of the container; the region operation's result.
Result MakeIntoRegion(ObjectId object, ObjectId container);
// A region becomes a node of its own again.
Result UnmakeRegion(ObjectId region);
// Deletes a page (1), node, connector or region with its subtree, without
// asking.
Result DeleteDiagramObject(ObjectId id);
Result DeletePageObject(ObjectId page, int16_t withSubPages);
// A copy of the object with its subtree, in front of its siblings; or 0.
ObjectId DuplicateObject(ObjectId id);
// Moves the object just after the sibling after, or first (behind all
// others) when after is 0.
Result ReorderObject(ObjectId id, ObjectId after);
// A new top-level page of page type 1 or 2, current and shown; or 0.
ObjectId NewPage(int16_t pageType);
// The page and its window as the window flags say, and nothing more.
ObjectId AddDiagramPage(int16_t pageType, int16_t windowFlags);
// A new child page refining the node (0: the user places a new node
// first; a node that already has a refinement is refused), with the listed
// objects (at most the list limit) moved into it. The child page, or 0.
ObjectId DecomposeNode(ObjectId page, int16_t count, const ObjectId* list, ObjectId node);
// Merges the listed nodes that may be merged into the node, with the
// stored text options; the merge's result.
Result MergeNodesInto(const ObjectId* list, int16_t count, ObjectId node);
// Makes a plain node stand for the page: the page's port arrows at the
// listed ports are copied, hidden, onto the node's page with the target at
// the same index in the port's place, coarse arrows join the node and the
// targets, and the page counts one attachment more.
Result AttachNodeToPage(ObjectId node, ObjectId page, int16_t count, const ObjectId* targets,
                        const ObjectId* ports);
// Moves the listed nodes from the first one's page to the page.
Result MoveObjectsToPage(const ObjectId* list, int16_t count, ObjectId page);
// Spreads 3 to 199 nodes evenly between the outermost two.
Result SpreadNodes(const ObjectId* list, int16_t count, int16_t vertically, int16_t horizontally);
// Aligns the object by an Align command id (142-153, 240); the align
// operation's result, the kind (8 or 2) of a refused object or reference,
// or the command id itself for an unknown command. A second reference of 1
// for 152 and 153 lets the user pick it.
int16_t AlignObjects(ObjectId object, int16_t command, ObjectId reference, ObjectId second);
// Duplicates the listed nodes in place with the connectors among them.
Result DuplicateNodesInPlace(ObjectId page, int16_t count, const ObjectId* list);
// Callers' name: CopyNodeToPage (node, page, 0, 0, 0, 0). A copy of the
// node on the page; the copy, or 0 unless a node and a page are given.
ObjectId CopyNodeToPage(ObjectId node, ObjectId page);

// ---- Lists ----
// Every list is a new IdList the caller frees with FreeIdList; a failed
// call leaves it empty.

// Callers' name for the root: ListRootChildren.
Result ListObjectChildren(ObjectId head, IdList* list);
Result ListDiagramPages(IdList* list);
Result ListPageNodes(ObjectId page, IdList* list);
Result ListPageConnectors(ObjectId page, IdList* list);
// The regions of a node, connector or region.
Result ListSubObjects(ObjectId id, IdList* list);
// The connectors ending at a node or region or inside it.
Result ListNodeConnectors(ObjectId id, IdList* list);
// "in": heads at the node's end only; "out": heads at the far end only; no
// heads or both: in both lists.
Result ListNodeConnectorsByDirection(ObjectId node, IdList* out, IdList* in);
// The connectors of the first object's page with both owning ends in the
// list, and the INVISIBLE ones with one end in it.
Result ListConnectorsAmong(const ObjectId* list, int16_t count, IdList* result);
// Callers' name: ListPagePortNodes. The port nodes of the page whose rep id
// is set.
Result ListConnectorsWithRepId(ObjectId page, IdList* list);
// The node and every node and region reachable from it through visible
// connectors; fails past the list limit.
Result ListConnectedNodes(ObjectId node, IdList* list);
// Callers' name: ClassifySelectionArrows. The page's connectors against
// the listed set: inner (both ends in it) and crossing (one end), with per
// crossing connector its direction (1: the source end is inside), its
// outside and its inside end object. Each list holds at most the list
// limit; the call fails, freeing all five, when one would pass it. The
// three parallel arrays are far buffers the caller frees with
// FreeFarBuffer; they are null when there is no crossing connector.
Result ListSetConnectors(ObjectId page, int16_t count, const ObjectId* list, IdList* inner,
                         IdList* crossing, ObjectId** directions, ObjectId** outsideEnds,
                         ObjectId** insideEnds, int16_t skipInvisible);
// ListSetConnectors on the first object's page, without skipping, keeping
// only the inner and crossing lists.
Result ListBoundaryConnectors(int16_t count, const ObjectId* list, IdList* inner,
                              IdList* crossing);

// ---- Current object, current page and selection ----
ObjectId GetCurrentObjectId();
ObjectId GetCurrentPage();
Result MakeCurrentObject(ObjectId id);
// Current page with its window shown (opened when it has none).
Result ShowPage(ObjectId page);
// Current page without touching any window.
Result SetCurrentPage(ObjectId page);
// The engine's own selection list (not to be freed or kept) and its count;
// 1 when more than one object is selected.
Result GetSelection(int16_t* count, const ObjectId** list);
// Fails unless count is below the list limit.
Result SetSelection(int16_t count, const ObjectId* list);
Result HasMultipleSelection();

// ---- Texts ----
// A text object is a node, connector or region.

store::BlockHandle GetTextRecord(ObjectId id);
Result GetObjectTextLength(ObjectId id, int16_t* length);
// length: in, the most characters wanted (a negative one counts as 0); out,
// the number copied. The buffer takes capacity bytes and is always
// terminated, so at most capacity - 1 characters are copied.
Result CopyObjectText(ObjectId id, char* buffer, size_t capacity, int16_t* length);
// Replaces the whole text; 0 for an object that cannot hold one.
Result SetObjectText(ObjectId id, const char* text);
// 1 only when the characters were appended: the text must stay below
// 32,767 characters.
Result AppendObjectText(ObjectId id, const char* characters, int16_t count);
Result DeleteObjectText(ObjectId id, int16_t onlyIfEmpty);
Result SetTextSelection(ObjectId id, int32_t start, int32_t end);
Result GetTextSelection(ObjectId id, int16_t* start, int16_t* end);
Result FindTextInObject(ObjectId id, const char* text, int32_t* start, int32_t* end);
// Removes the tag "+<number>;" from the object's text.
void RemoveTextTag(int32_t number, ObjectId id);
int16_t GetTextLineCount(ObjectId id);
// Widest laid-out line in points (at least 15 page units before the
// division); 0 without text.
int16_t GetTextWidth(ObjectId id);
int16_t GetTextBlockLineHeight(ObjectId id);
// The point size of the object's text; 0 when it has none.
int16_t GetTextPointSize(ObjectId id);
Result GetTextWindow(ObjectId id, win::HWND* window, win::HDC* dc);
// Id 0: the maximum for new text.
Result SetTextMaxChars(ObjectId id, int32_t maximum);
int32_t GetTextMaxChars(ObjectId id);
void ScrollTextToOffset(ObjectId id, int32_t offset);
Result FitObjectToText(ObjectId id);
Result CopyTextSelectionToScrap(ObjectId id);
// Makes child a text child of owner: a reference to it goes into owner's
// text.
Result AttachTextChild(ObjectId owner, ObjectId child);
// The engine's Find: mode 0 find, 1 replace, 2 replace all (with the
// replacement text); option: match case; scope 0 document, 1 page, 2
// object and regions, 3 object, 4 along references. Start 0: the current
// object. found receives the object found.
Result FindText(const char* text, const char* replacement, int16_t option, int16_t mode,
                int16_t scope, ObjectId start, ObjectId* found);
Result FindNextText();

// ---- Text settings and fonts ----
// Style values here are the engine's style bits shifted left by one, 1
// meaning plain. Sizes are points.

void GetTextSettings(int16_t* font, int16_t* size, int16_t* style, int16_t* justification,
                     int16_t* scrollBars);
// fontAndSize: the font index in the low word, the size in points in the
// high word.
void SetTextSettings(uint32_t fontAndSize, int16_t style, int16_t justification,
                     int16_t scrollBars);
int16_t SetTextFont(int16_t font);
// The new line height in points.
int16_t SetTextSize(int16_t points);
// The engine's style bits.
int16_t SetTextStyle(int16_t style);
void SetTextJustification(int16_t justification);
// 1 with the object's text settings, 0 with the current ones when it has
// no text.
Result GetObjectTextStyle(ObjectId id, int16_t* font, int16_t* size, int16_t* style,
                          int16_t* justification, int16_t* lineHeight);
Result SetObjectTextStyle(ObjectId id, int16_t font, int16_t size, int16_t style,
                          int16_t justification);
// The font table's face names as an array of far copies and a parallel
// array of indexes, all freed by the caller with FreeFarBuffer.
Result ListFontNames(char*** names, int16_t* count, int16_t** indexes);
// A far array of the point sizes offered for the face.
Result ListFontSizesByName(const char* face, int16_t** sizes, int16_t* count);
// Bits 1 regular, 2 bold, 4 italic, 8 underline as the face offers them.
Result GetFontStyleBits(const char* face, int16_t* bits);
// Callers' name for stock 0: DefaultFontIndex. The face name (cut to
// capacity) and its font table index.
int16_t GetFontNameForStock(char* buffer, size_t capacity, int16_t stockFont);
// Callers' name: MapLoadedFont.
Result RemapFontIndex(int16_t index, int16_t* newIndex);

// ---- Engine defaults ----
// Numbers 1-10 are 32-bit values (4 bytes); 11 and 12 strings; 13 and 14
// five 12-byte slots (60 bytes), the fifth empty. The buffer takes
// capacity bytes: a number does nothing unless its value fits.
void GetEngineDefault(int16_t number, void* buffer, size_t capacity);
// value for numbers 1 to 10.
void SetEngineDefault(int16_t number, int32_t value);
// text for 11 and 12 (cut to 11 characters); bytes (60) for 13 and 14.
void SetEngineDefaultText(int16_t number, const void* bytes, size_t size);
Result GetRegularPolygonDefaults(int16_t* sides, int16_t* vertex);
Result SetRegularPolygonDefaults(int16_t sides, int16_t vertex);
int16_t GetListLimit();
// Ten 16-bit fields: PagesOverlayPalettes, ScrollBars, NoBackupFile, 1,
// AutomaticScrolling, NodesOverlay, ScrollRate, 100, PageStructureOutline,
// 0; the first in the sense it is stored in both directions.
Result GetViewSettings(int16_t* record);
Result SetViewSettings(const int16_t* record);

}  // namespace api
