// The object table: every drawing object is a 132-byte record addressed by its
// ObjectId, read and written only through its numbered fields.
//
// A record is kept as its packed little-endian image (the same bytes the
// native files store), and every field is reached through one table from
// field number to {offset, width, signedness}. Field numbers of different
// kinds share slots of the kind-specific area, so e.g. field 47 of a page and
// field 54 read the same bytes.
//
// Every field write through an id first records an undo snapshot of the
// object, which is what makes the engine's operations undoable. Ids come from
// a free-id bitmap; the table grows by 496 records when no id is free.
#pragma once

#include <cstdint>

#include "store/geometry.h"
#include "store/object_fields.h"
#include "store/store_types.h"

namespace store {

// ObjectKind values (field 3).
namespace ObjectKind {
constexpr int32_t Diagram = 1;
constexpr int32_t Page = 2;
constexpr int32_t Node = 4;
constexpr int32_t Connector = 8;
constexpr int32_t Region = 16;
constexpr int32_t Kind32 = 32;        // valid, never assigned by the engine
constexpr int32_t RegionHead = 256;   // the fourth list head of a page
}  // namespace ObjectKind

// NodeState values (field 7).
namespace NodeState {
constexpr int16_t Plain = 0;
constexpr int16_t Port = 1;
constexpr int16_t Coarse = 2;
constexpr int16_t Attached = 3;
constexpr int16_t NotANode = 6;  // what GetNodeState answers for non-nodes
}  // namespace NodeState

// ShapeCode values (field 12).
namespace ShapeCode {
constexpr uint16_t Box = 1;
constexpr uint16_t Ellipse = 2;
constexpr uint16_t Polygon = 3;
constexpr uint16_t RoundedBox = 4;
constexpr uint16_t Wedge = 5;
constexpr uint16_t Picture = 6;
constexpr uint16_t Polyline = 7;
constexpr uint16_t StraightConnector = 20;
constexpr uint16_t CurvedTopConnector = 21;
constexpr uint16_t CurvedSideConnector = 22;
}  // namespace ShapeCode

// ObjectFlag bits (field 4).
namespace ObjectFlag {
constexpr uint32_t INVISIBLE = 0x1;
constexpr uint32_t MASK = 0x2;
constexpr uint32_t OMIT = 0x4;
constexpr uint32_t NOBOUND = 0x8;
constexpr uint32_t TEXTCHILD = 0x10;
constexpr uint32_t TEXTPARENT = 0x20;
constexpr uint32_t USERDATA = 0x40;
constexpr uint32_t NOSIZING = 0x80;
constexpr uint32_t HIDE = 0x100;
constexpr uint32_t TEMPLATE = 0x200;
constexpr uint32_t NO_TEXT_WRAP = 0x400;
constexpr uint32_t GROUPMEMBER_HIT = 0x800;  // set on group members with 0x1000
constexpr uint32_t GROUPMEMBER = 0x1000;
constexpr uint32_t GROUP = 0x2000;
constexpr uint32_t DOMAIN_200000 = 0x200000;   // selection-domain filter bits
constexpr uint32_t DOMAIN_400000 = 0x400000;
constexpr uint32_t DOMAIN_1000000 = 0x1000000;
}  // namespace ObjectFlag

// The visual block: the fields CenterX through Color (32 bytes).
struct VisualAttributes {
  ObjectGeometry geometry;
  uint16_t shape;
  uint16_t fill;
  int32_t lineType;
  FixedCoord thickness;
  uint32_t color;
};

// The fields CenterX through TextCenterY.
struct ObjectAppearance {
  VisualAttributes visuals;
  int32_t text;
  FixedCoord textCenterX;
  FixedCoord textCenterY;
};

// The connector part of the kind-specific area (32 bytes).
struct ConnectorData {
  uint8_t headAtDestination;
  uint8_t headAtSource;
  uint8_t connectorFlags;
  uint8_t orientation;
  int32_t curvature;
  uint16_t headWidth;
  uint16_t headLength;
  ObjectId cRefineId;
  ObjectId cRepId;
  ObjectId sourceEnd;
  ObjectId destinationEnd;
  DataHandle connectorPoints;
};

// The node part of the kind-specific area: its six slots (20 bytes).
struct NodeData {
  int16_t nodeState;
  int32_t shapeSlotA;   // Picture / PointList / WedgeStart / CornerWidth
  int32_t shapeSlotB;   // OutlinePoints / WedgeEnd / CornerHeight
  int32_t stateLink;    // RefineId / AttachId / RepId / VariableId
  int32_t owned;        // Owned; VariableType is its low 16 bits
  int16_t ownedEnd;
};

// The page part of the kind-specific area (44 bytes).
struct PageData {
  ObjectId parentCoarseNode;
  int32_t pageName;
  uint16_t textsLaidOut;
  uint16_t attachCount;
  int32_t zoom;
  int16_t pageNumber;
  int16_t window;
  int32_t scrollOrigin;
  Rect windowRect;
  int32_t pageCreated;
  int32_t pageModified;
  ObjectId masterPage;
};

// ---- Record access ----
// GetObjectRecord, GetObjectField and GetRecordField: store/object_fields.h.
bool IsDummyObjectRecord(const ObjectRecord* record);

int32_t GetObjectFieldForEdit(ObjectId id, ObjectField field, int16_t snapshot);
void SetObjectField(ObjectId id, ObjectField field, int32_t value);
// Writing a record given by address, with no snapshot.
void SetRecordField(ObjectRecord* record, ObjectField field, int32_t value);

// ---- List tails ----
// The last child of lists appended to lately, so that appending one object
// after another to a long list does not walk it each time. A tail is
// answered only when it is proven current:
// - no record has been replaced wholesale since it was noted (undo, reading
//   a file, a copy's record, a new table: the link generation moves on);
// - the list still starts with the child it started with then, and no
//   object whose parent is the list has had its Next changed since, but by
//   InsertObject, which notes the tails it makes (the members of a list
//   name it as their parent; an unlinked object may keep a stale parent,
//   which only makes a tail forgotten more often);
// - the tail is in use, names the list as its parent and has no next.
// Otherwise the caller walks the list.
ObjectId KnownListTail(ObjectId parent);
void NoteListTail(ObjectId parent, ObjectId tail);
// Every tail noted so far is forgotten.
void NoteLinksChanged();
// SetObjectField for InsertObject's own link writes, which forget no tail.
void SetObjectLinkField(ObjectId id, ObjectField field, int32_t value);

void ReadObjectRecord(ObjectId id, ObjectRecord* out);
void WriteObjectRecord(ObjectId id, const ObjectRecord* in);
// The same, but the object keeps its own links (Child, Next, Parent).
void WriteObjectContents(ObjectId id, const ObjectRecord* in);
void ReadObjectAppearance(ObjectId id, ObjectAppearance* out);
void ReadObjectVisuals(ObjectId id, VisualAttributes* out);
void WriteObjectVisuals(ObjectId id, const VisualAttributes* in);
void ReadConnectorData(ObjectId id, ConnectorData* out);
void WriteConnectorData(ObjectId id, const ConnectorData* in);
void WriteNodeData(ObjectId id, const NodeData* in);
void WritePageData(ObjectId id, const PageData* in);
void ReadShapeGeometry(ObjectId id, ObjectGeometry* out);
void WriteShapeGeometry(ObjectId id, const ObjectGeometry* in);
void GetTextGeometry(ObjectId id, ObjectGeometry* out);
void SetTextGeometry(ObjectId id, const ObjectGeometry* in);
void GetObjectGeometryRect(ObjectId id, Rect* out);
inline void GeometryToRect(const ObjectGeometry* g, Rect* out) {
  // 64-bit sums: a damaged record must not overflow.
  int64_t halfW = static_cast<int64_t>(g->width) / 2;
  int64_t halfH = static_cast<int64_t>(g->height) / 2;
  out->left = FixedCoordToInt(static_cast<FixedCoord>(g->centerX - halfW));
  out->right = FixedCoordToInt(static_cast<FixedCoord>(g->centerX + halfW));
  out->top = FixedCoordToInt(static_cast<FixedCoord>(g->centerY - halfH));
  out->bottom = FixedCoordToInt(static_cast<FixedCoord>(g->centerY + halfH));
}
// The geometry rectangle (fields 8-11) of a record given by address.
inline void GetRecordGeometryRect(const ObjectRecord* r, Rect* out) {
  const ObjectGeometry g{GetRecordField(r, ObjectField::CenterX),
                         GetRecordField(r, ObjectField::CenterY),
                         GetRecordField(r, ObjectField::Height),
                         GetRecordField(r, ObjectField::Width)};
  GeometryToRect(&g, out);
}
void MakeGeometry(ObjectGeometry* out, FixedCoord centerX, FixedCoord centerY,
                  FixedCoord width, FixedCoord height);
void RectToGeometry(ObjectGeometry* out, const Rect* rect);
void GetPageWindowRect(ObjectId id, Rect* out);
void SetPageWindowRect(ObjectId id, const Rect* in);
void StorePageWindowRect(ObjectRecord* record, const Rect* in);
// out[0] = the number n of ids before the first empty (1) slot, out[1..n]
// the ids; out needs room for 5 entries.
void GetRecentObjects(ObjectId listHead, ObjectId* out);

// ---- Kind and state queries ----
int32_t GetObjectKind(ObjectId id);
bool IsNode(ObjectId id);
bool IsConnector(ObjectId id);
bool IsRegion(ObjectId id);
bool IsPage(ObjectId id);
int16_t GetNodeState(ObjectId id);
bool IsPortNode(ObjectId id);
bool IsCoarseNode(ObjectId id);
bool IsAttachedNode(ObjectId id);
ObjectId GetPortNodeRepId(ObjectId id);
ObjectId GetPortNodeOwnedId(ObjectId id);
uint16_t GetNodeTypeNameId(ObjectId id);
int16_t GetNetNodeType(ObjectId id, int16_t* out);
int16_t GetNodeShapeParameters(ObjectId id, int32_t* a, int32_t* b);

// ---- Owned point data ----
DataHandle GetPointListHandle(ObjectId id);
int16_t SetPointListHandle(ObjectId id, DataHandle handle);
// Copies the point list into the buffer (room for the whole list) and sets
// the count to its size / 8 (0 when there is none). Result 1.
int16_t GetObjectPoints(ObjectId id, int16_t* count, RoutePoint* buffer);
// The same, but 0 for id 0.
int16_t GetObjectPointsChecked(ObjectId id, int16_t* count, RoutePoint* buffer);

// ---- Relations ----
ObjectId GetPageOfObject(ObjectId id);
int16_t GetConnectorEnds(ObjectId connector, ObjectId* source, ObjectId* destination);
ObjectId FindPageParentNode(ObjectId page);
bool IsValidObject(ObjectId id);
bool IsCopyBufferObject(ObjectId id);

// ---- Ids and the table ----
uint32_t GetObjectTableCapacity();
ObjectId NewObjectId();
ObjectId FindFreeObjectId();
ObjectId GrowFreeIds();
void MarkObjectIdFree(ObjectId id);
void MarkObjectIdUsed(ObjectId id);
bool IsObjectIdFree(ObjectId id);
uint32_t CountFreeObjectIds();
void ClearObjectRecord(ObjectId id);
void ResetObjectStore();
void ResetFreeIdBitmap();
int16_t InitFreeIdBitmap();
// usedIdMap holds one 32-bit entry per id 0 .. count - 1; 0 marks a free id.
void BuildFreeIdBitmap(const uint32_t* usedIdMap, uint32_t count);
// The same from one bit per id (bit id % 64 of word id / 64), set for a
// used id: (count + 63) / 64 words.
void BuildFreeIdBitmapFromBits(const uint64_t* usedBits, uint32_t count);
int16_t CreateObjectTable();
int16_t object_table_create(uint32_t records);
// object_table_create, but the records are left as the memory came: for a
// load that writes the records it reads and then, before anything else
// reads the table, clears the others with ClearObjectRecordsExcept.
int16_t CreateUnclearedObjectTable(uint32_t records);
// Clears every record of the table but those of the ids below `count`
// whose bit is set (bit id % 64 of word id / 64: (count + 63) / 64 words;
// none for a count of 0).
void ClearObjectRecordsExcept(const uint64_t* keptBits, uint32_t count);
int16_t GrowObjectTable(uint32_t newCapacity);
void CheckFreeMemory();
void DestroyObjectTable();

}  // namespace store
