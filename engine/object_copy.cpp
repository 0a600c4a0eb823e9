/*
 * Duplicates objects with all they own, as single records, as whole trees, or as a group of nodes
 * with its connectors. CopyObjectContents writes the source's record over the copy, clears the
 * handles the two would share, then duplicates them one by one. CopyObjectTree repeats this for
 * each child in order, and DuplicateObjectGroup runs it over three lists before moving the copied
 * connectors' ends onto the copied nodes. That last step finds nested nodes by their position
 * among siblings, so copies must keep the order of their sources. A failure at any level removes
 * what was made so far.
 */
#include "engine/object_copy.h"

#include <cstring>
#include <vector>

#include "engine/object_deletion.h"
#include "engine/object_paths.h"
#include "engine/text_block.h"
#include "engine/text_layout.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/polygons.h"
#include "store/user_data_block.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
namespace Flag = store::ObjectFlag;
namespace Shape = store::ShapeCode;

namespace {

constexpr uint16_t kIdCannotDuplicateGroup = 170;
// The greatest nesting depth RemapConnectorEnd records, and the size of its path array.
constexpr int kMaxPathLevels = 49;

// Looks the record up anew on each call, so no record pointer is held while a copy is being
// allocated.
void SetOnRecord(ObjectId object, ObjectField field, int32_t value) {
  store::SetRecordField(store::GetObjectRecord(object), field, value);
}

// A range test: it holds only as long as the connector shape codes lie together between these two.
bool IsConnectorShape(uint16_t shape) {
  return shape >= Shape::StraightConnector && shape <= Shape::CurvedSideConnector;
}

// Duplicates one owned data handle of the source into the destination's
// field; false when the source had one and no copy could be made.
bool DuplicateField(ObjectId source, ObjectId destination, ObjectField field,
                    uint32_t (*copy)(uint32_t)) {
  auto h = static_cast<uint32_t>(store::GetObjectField(source, field));
  // A source without this data counts as success, and the destination's field stays 0.
  if (!h) return true;
  uint32_t c = copy(h);
  if (!c) return false;
  SetOnRecord(destination, field, static_cast<int32_t>(c));
  return true;
}

// These wrappers give the store's copy functions the one signature DuplicateField accepts.
uint32_t CopyPoints(uint32_t h) { return store::CopyPointList(h); }
uint32_t CopyOutline(uint32_t h) { return store::CopyPolygon(h); }
uint32_t CopyPictureBlock(uint32_t h) { return store::CopyPicture(h); }

bool DuplicateTextBlock(ObjectId source, ObjectId destination) {
  auto block = static_cast<store::BlockHandle>(store::GetObjectField(source, ObjectField::Text));
  if (!block) return true;
  store::BlockHandle copy = NewTextBlock(GetTextBlockFrame(block), GetTextBlockView(block));
  if (!copy) return false;
  // Length is not in this list because the copied text can be shorter than the source's;
  // CopyTextWithoutReferences sets it.
  for (TextBlockField f : {TextBlockField::LineHeight, TextBlockField::CharHeight,
                           TextBlockField::Justification, TextBlockField::Font, TextBlockField::Style,
                           TextBlockField::Colour, TextBlockField::FontLineHeight,
                           TextBlockField::WrapMode, TextBlockField::MaxLength})
    SetTextBlockField(copy, f, GetTextBlockField(block, f));
  if (!CopyTextWithoutReferences(block, copy)) {
    // The block is not yet stored in the destination at this point, so whoever frees that object
    // would not find it.
    DisposeTextBlock(copy);
    return false;
  }
  SetOnRecord(destination, ObjectField::Text, static_cast<int32_t>(copy));
  // A text with room to be laid out gets its lines now; the copy keeps no
  // window (it measures on the reference context until it is bound).
  store::Rect frame = GetTextBlockFrame(copy);
  if (frame.bottom > frame.top && frame.right > frame.left) RewrapTextBlock(copy);
  return true;
}

bool DuplicateUserData(ObjectId source, ObjectId destination) {
  // The source's flag is asked, since CopyObjectContents has already cleared the copy's.
  if (!(static_cast<uint32_t>(store::GetObjectField(source, ObjectField::Flags)) & Flag::USERDATA))
    return true;
  uint32_t size = store::GetUserDataSize(source);
  store::DataHandle block = store::CreateUserDataBlock(destination, size);
  if (!block) return false;
  const void* from = store::LockUserDataBlock(source);
  void* to = store::LockUserDataBlock(destination);
  // A block of size 0 is still created for the copy, but nothing is moved into it.
  if (from && to && size) std::memcpy(to, from, size);
  store::UnlockUserDataBlock(destination);
  store::UnlockUserDataBlock(source);
  return true;
}

}  // namespace

// Copies the text while leaving out references, which open with two 0xAB bytes and close with 0xBB
// and one more byte. The bytes 41 AB AB 31 BB BB 42 come out as 41 42. Returns 0 with the
// destination untouched when no buffer can be allocated.
int16_t CopyTextWithoutReferences(store::BlockHandle source, store::BlockHandle destination) {
  store::BlockHandle text = GetTextBuffer(source);
  const auto* in = text ? static_cast<const uint8_t*>(store::GetHandleData(text)) : nullptr;
  int32_t length = GetTextBlockField(source, TextBlockField::Length);
  auto size = text ? static_cast<int32_t>(store::GetHandleSize(text)) : 0;
  // The stored length is not relied on alone: a negative one, or a missing buffer, counts as empty
  // text, and the next line caps it at the buffer's real size.
  if (length < 0 || !in) length = 0;
  if (length > size) length = size;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length;) {
    uint8_t b = in[i];
    if (b == 0xAB && i + 1 < length && in[i + 1] == 0xAB) {
      // A reference: skipped up to its first closing byte and the byte
      // after that; a reference the text ends inside is dropped whole.
      int32_t j = i + 2;
      while (j < length && in[j] != 0xBB) ++j;
      // With the closing byte at j, copying resumes at j + 2. Where that reaches or passes the
      // end, the length is taken, which ends the loop.
      i = j + 2 < length ? j + 2 : length;
    } else if (b == 0xAB) {
      // A single 0xAB is ordinary text and is kept with the byte after it. As the last byte it is
      // kept alone, and i then passes the length by one, which the loop condition allows for.
      out.push_back(b);
      if (i + 1 < length) out.push_back(in[i + 1]);
      i += 2;
    } else {
      out.push_back(b);
      ++i;
    }
  }
  // The bytes were gathered in a vector first, so the source's data pointer is no longer needed
  // once this allocation is made. Empty text gets a handle of size 0.
  store::BlockHandle buffer = store::AllocHandle(static_cast<uint32_t>(out.size()));
  if (!buffer) return 0;
  if (!out.empty()) std::memcpy(store::GetHandleData(buffer), out.data(), out.size());
  // The old buffer is released only now that its replacement exists.
  if (store::BlockHandle old = GetTextBuffer(destination)) store::FreeHandle(old);
  SetTextBuffer(destination, buffer);
  SetTextBlockField(destination, TextBlockField::Length, static_cast<int16_t>(out.size()));
  SetTextBlockField(destination, TextBlockField::SelStart, 0);
  SetTextBlockField(destination, TextBlockField::SelEnd, 0);
  return 1;
}

// Makes the destination a full copy of the source apart from its place in the tree. On 0 the
// destination may hold some of its own duplicates and zeros for the rest, so the caller can free
// it. A copied connector's ends still name the source's objects until RemapConnectorEnd changes
// them.
int16_t CopyObjectContents(ObjectId source, ObjectId destination) {
  store::ObjectRecord record{};
  store::ReadObjectRecord(source, &record);
  // The copy keeps its own place in the tree: the source's links are not
  // the copy's.
  store::WriteObjectContents(destination, &record);
  int32_t kind = store::GetObjectKind(destination);
  // A record of kind 0 has nothing further to separate or duplicate.
  if (kind == 0) return 1;
  // First the copy stops naming anything the source owns, so that a
  // failure below can free the copy without touching the source.
  auto shape = static_cast<uint16_t>(store::GetObjectField(source, ObjectField::Shape));
  uint32_t flags = static_cast<uint32_t>(store::GetObjectField(source, ObjectField::Flags));
  SetOnRecord(destination, ObjectField::Text, 0);
  SetOnRecord(destination, ObjectField::UserData, 0);
  SetOnRecord(destination, ObjectField::Flags,
              static_cast<int32_t>(flags & ~(Flag::USERDATA | Flag::TEXTPARENT | Flag::TEXTCHILD)));
  if (kind == store::ObjectKind::Page) SetOnRecord(destination, ObjectField::PageName, 0);
  if (kind != store::ObjectKind::Page) {
    if (shape == Shape::Polygon || shape == Shape::Polyline) {
      SetOnRecord(destination, ObjectField::OutlinePoints, 0);
      SetOnRecord(destination, ObjectField::PointList, 0);
    } else if (shape == Shape::Picture) {
      SetOnRecord(destination, ObjectField::Picture, 0);
    } else if (IsConnectorShape(shape)) {
      SetOnRecord(destination, ObjectField::ConnectorPoints, 0);
    }
  }
  if (kind == store::ObjectKind::Node) {
    // The copy must not stay tied to the objects the source refers to; the source's state decides
    // which of these ids are in use and get cleared.
    switch (store::GetNodeState(source)) {
      case store::NodeState::Coarse: store::SetObjectField(destination, ObjectField::RefineId, 0); break;
      case store::NodeState::Attached: store::SetObjectField(destination, ObjectField::AttachId, 0); break;
      case store::NodeState::Port:
        store::SetObjectField(destination, ObjectField::RepId, 0);
        store::SetObjectField(destination, ObjectField::Owned, 0);
        break;
      default: break;
    }
  } else if (kind == store::ObjectKind::Connector) {
    store::SetObjectField(destination, ObjectField::CRefineId, 0);
    store::SetObjectField(destination, ObjectField::CRepId, 0);
  }
  // From here each handle is duplicated in turn, and the first failure skips the remaining ones,
  // whose fields stay 0.
  bool ok = true;
  if (kind == store::ObjectKind::Page) {
    ok = DuplicateField(source, destination, ObjectField::PageName, CopyPoints);
  } else if (shape == Shape::Polygon || shape == Shape::Polyline) {
    ok = DuplicateField(source, destination, ObjectField::OutlinePoints, CopyOutline) &&
         DuplicateField(source, destination, ObjectField::PointList, CopyPoints);
  } else if (shape == Shape::Picture) {
    ok = DuplicateField(source, destination, ObjectField::Picture, CopyPictureBlock);
  } else if (IsConnectorShape(shape)) {
    ok = DuplicateField(source, destination, ObjectField::ConnectorPoints, CopyPoints);
  }
  ok = ok && DuplicateTextBlock(source, destination) && DuplicateUserData(source, destination);
  return ok ? 1 : 0;
}

// Copies an object and its descendants below the given parent and returns the new root, or 0 with
// nothing left behind. The parent must lie outside the object's own tree, since the walk over the
// children would otherwise come upon the copy.
ObjectId CopyObjectTree(ObjectId object, ObjectId parent, int32_t position) {
  if (!object) return 0;
  ObjectId copy = store::NewObjectId();
  if (!copy) return 0;
  bool ok = CopyObjectContents(object, copy) != 0;
  // The links are cleared even after a failed copy, so that FreeObject gets an object with no
  // relatives.
  store::SetObjectField(copy, ObjectField::Child, 0);
  store::SetObjectField(copy, ObjectField::Next, 0);
  store::SetObjectField(copy, ObjectField::Parent, 0);
  if (!ok || !store::InsertObject(copy, parent, position)) {
    FreeObject(copy, 1);
    return 0;
  }
  for (ObjectId c = store::GetFirstChild(object); c; c = store::GetNextSibling(c)) {
    // Appending each child last keeps the siblings in source order, which RemapConnectorEnd counts
    // on.
    if (!CopyObjectTree(c, copy, store::kInsertLast)) {
      // Takes the children copied so far along; the child that failed has already removed its own
      // part.
      DeleteObjectTree(copy);
      return 0;
    }
  }
  return copy;
}

// Moves one end of a copied connector from an object in the source node's tree to its counterpart
// in copies[index]. It notes the position among siblings at each level on the way up, then follows
// the same positions down through the copy.
void RemapConnectorEnd(ObjectId connector, int16_t end, ObjectId sourceNode, int16_t index,
                       const ObjectId* copies) {
  ObjectField field = end ? ObjectField::DestinationEnd : ObjectField::SourceEnd;
  auto at = static_cast<ObjectId>(store::GetObjectField(connector, field));
  if (at == sourceNode) {
    store::SetObjectField(connector, field, static_cast<int32_t>(copies[index]));
    return;
  }
  int32_t path[kMaxPathLevels];
  int levels = 0;
  for (ObjectId o = at; o && o != sourceNode && levels < kMaxPathLevels;
       o = store::GetParent(store::GetParent(o))) {
    // Counts the siblings in front. An end on the third child of the source node's second child is
    // noted as 2, then 1, innermost first.
    int32_t before = 0;
    for (ObjectId p = store::GetPreviousSibling(o); p; p = store::GetPreviousSibling(p)) ++before;
    path[levels++] = before;
    if (store::GetParent(store::GetParent(o)) == sourceNode) break;
  }
  ObjectId target = copies[index];
  for (int i = levels - 1; i >= 0 && target; --i) {
    // Read backwards, from the outermost level. Nested nodes hang below the first child of their
    // node, hence two steps down here and two steps up above.
    target = store::GetFirstChild(store::GetFirstChild(target));
    for (int32_t k = 0; k < path[i] && target; ++k) target = store::GetNextSibling(target);
  }
  // If the copy has no object at that position, the end is left as it was.
  if (target) store::SetObjectField(connector, field, static_cast<int32_t>(target));
}

// Copies the listed nodes, then both connector lists, replacing each list entry by its copy. The
// further list is first reduced to its visible connectors, and its count is updated even when the
// copying fails. That list may be null, but its count pointer may not.
int16_t DuplicateObjectGroup(ObjectId nodeHeader, ObjectId connectorHeader, int16_t nodeCount,
                             ObjectId* nodes, int16_t innerCount, ObjectId* inner,
                             int16_t* furtherCount, ObjectId* further) {
  // Kept because nodes is overwritten with the copies: remapping needs both, paired by index.
  std::vector<ObjectId> sources(nodes, nodes + (nodeCount > 0 ? nodeCount : 0));
  int16_t k = 0;
  for (int16_t i = 0; further && i < *furtherCount; ++i)
    if (!(static_cast<uint32_t>(store::GetObjectField(further[i], ObjectField::Flags)) & Flag::INVISIBLE))
      further[k++] = further[i];
  *furtherCount = k;
  std::vector<ObjectId> made;
  auto copyAll = [&](ObjectId* list, int16_t n, ObjectId header) {
    for (int16_t i = 0; i < n; ++i) {
      ObjectId c = CopyObjectTree(list[i], header, store::kInsertLast);
      if (!c) return false;
      // Noted at once, so that a failure later in this or another list can still undo it.
      made.push_back(c);
      list[i] = c;
    }
    return true;
  };
  std::vector<ObjectId> innerSources(inner, inner + (innerCount > 0 ? innerCount : 0));
  std::vector<ObjectId> furtherSources(further, further + k);
  if (!copyAll(nodes, nodeCount, nodeHeader) || !copyAll(inner, innerCount, connectorHeader) ||
      !copyAll(further, k, connectorHeader)) {
    for (ObjectId c : made) DeleteObjectTree(c);
    // The caller's lists name the sources again.
    std::copy(sources.begin(), sources.end(), nodes);
    // The further list comes back in its reduced form, matching the count already written.
    std::copy(innerSources.begin(), innerSources.end(), inner);
    std::copy(furtherSources.begin(), furtherSources.end(), further);
    store::ShowErrorMessage(kIdCannotDuplicateGroup);
    return 0;
  }
  auto remap = [&](const ObjectId* list, int16_t n) {
    for (int16_t i = 0; i < n; ++i) {
      for (int16_t end = 0; end < 2; ++end) {
        auto at = static_cast<ObjectId>(store::GetObjectField(
            list[i], end ? ObjectField::DestinationEnd : ObjectField::SourceEnd));
        // The copied end still names a source object, perhaps nested, so its enclosing node is
        // what gets looked up among the sources. An end on a node outside the group finds no match
        // and stays attached to that original node.
        ObjectId node = GetEnclosingNode(at);
        for (size_t s = 0; node && s < sources.size(); ++s)
          if (sources[s] == node) {
            RemapConnectorEnd(list[i], end, node, static_cast<int16_t>(s), nodes);
            break;
          }
      }
    }
  };
  remap(inner, innerCount);
  remap(further, k);
  return 1;
}

}  // namespace engine
