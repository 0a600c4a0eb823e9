#include "store/object_tree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/object_paths.h"
#include "engine/text_block.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"

namespace store {
namespace {

ObjectId Field(ObjectId id, ObjectField f) { return static_cast<ObjectId>(GetObjectField(id, f)); }

// Chains are followed at most as many steps as the table has records, so a
// damaged tree with a cycle cannot hang a walk.
uint32_t StepLimit() { return GetObjectTableCapacity(); }

// A private copy of a child chain.
std::vector<ObjectId> ChildChain(ObjectId parent) {
  std::vector<ObjectId> chain;
  uint32_t limit = StepLimit();
  for (ObjectId c = Field(parent, ObjectField::Child); c != 0 && chain.size() < limit;
       c = Field(c, ObjectField::Next))
    chain.push_back(c);
  return chain;
}

// Copies a chain into a new id list for the caller.
int16_t HandOut(const std::vector<ObjectId>& chain, int32_t* count, ObjectId** list) {
  *count = 0;
  *list = nullptr;
  if (chain.empty()) return 1;
  ObjectId* out = AllocIdList(static_cast<int32_t>(chain.size()));
  if (!out) return 0;
  std::copy(chain.begin(), chain.end(), out);
  *list = out;
  *count = static_cast<int32_t>(chain.size());
  return 1;
}

bool IsEmptyRect(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

int16_t WalkList(const std::vector<ObjectId>& members, int16_t withHeads, ObjectWalkFn fn,
                 void* data, uint32_t depth);

int16_t WalkSubtreeAt(ObjectId object, int16_t withHeads, ObjectWalkFn fn, void* data,
                      uint32_t depth) {
  if (depth > StepLimit()) return 1;
  ObjectId head = Field(object, ObjectField::Child);
  if (head == 0) return 1;
  std::vector<ObjectId> members = ChildChain(head);
  if (members.empty()) return 1;
  if (withHeads && !fn(head, data)) return 0;
  return WalkList(members, withHeads, fn, data, depth);
}

int16_t WalkList(const std::vector<ObjectId>& members, int16_t withHeads, ObjectWalkFn fn,
                 void* data, uint32_t depth) {
  for (ObjectId m : members) {
    if (!fn(m, data)) return 0;
    if (!WalkSubtreeAt(m, withHeads, fn, data, depth + 1)) return 0;
  }
  return 1;
}

int16_t CountOne(ObjectId, void* data) {
  ++*static_cast<int32_t*>(data);
  return 1;
}

// Calls the caller's function and goes on whatever it answers.
struct WalkCall {
  ObjectWalkFn fn;
  void* data;
};
int16_t IgnoreResult(ObjectId object, void* data) {
  auto* call = static_cast<WalkCall*>(data);
  call->fn(object, call->data);
  return 1;
}

int16_t ListPageList(ObjectId page, ObjectId (*header)(ObjectId), int32_t* count,
                     ObjectId** list) {
  *count = 0;
  *list = nullptr;
  if (!IsPage(page)) return 0;
  return HandOut(ChildChain(header(page)), count, list);
}

}  // namespace

// ---- Navigation ----

ObjectId GetFirstChild(ObjectId id) { return Field(id, ObjectField::Child); }
ObjectId GetNextSibling(ObjectId id) { return Field(id, ObjectField::Next); }
ObjectId GetParent(ObjectId id) { return Field(id, ObjectField::Parent); }

int32_t CountChildren(ObjectId id) { return static_cast<int32_t>(ChildChain(id).size()); }

ObjectId GetPreviousSibling(ObjectId id) {
  ObjectId parent = GetParent(id);
  if (parent == 0) return 0;
  ObjectId previous = 0;
  uint32_t limit = StepLimit();
  for (ObjectId c = GetFirstChild(parent); c != 0 && limit-- > 0; c = GetNextSibling(c)) {
    if (c == id) return previous;
    previous = c;
  }
  // Not in the chain: there is no previous sibling to relink.
  return 0;
}

bool IsChildOf(ObjectId parent, ObjectId id) {
  if (id == 0) return false;
  uint32_t limit = StepLimit();
  for (ObjectId c = GetFirstChild(parent); c != 0 && limit-- > 0; c = GetNextSibling(c))
    if (c == id) return true;
  return false;
}

ObjectId GetNodeHeader(ObjectId page) { return engine::GetChildByPath(page, 1, 1, 8); }
ObjectId GetConnectorHeader(ObjectId page) { return engine::GetChildByPath(page, 2, 1, 8); }
ObjectId GetRegionHeader(ObjectId page) { return engine::GetChildByPath(page, 3, 1, 8); }
ObjectId GetPageListHeader(ObjectId object) { return engine::GetChildByPath(object, 1, 1, 8); }

// ---- Linking ----

int16_t InsertObject(ObjectId object, ObjectId parent, int32_t position) {
  if (parent < 1 || parent >= GetObjectTableCapacity()) return 0;
  if (object == 0 || object >= GetObjectTableCapacity()) return 0;
  // An object that still names a next one may be in some chain, which its
  // new links change.
  const bool mayBeLinked = GetNextSibling(object) != 0;
  bool becomesTail = false;
  ObjectId tail = object;
  if (position == kInsertFirst) {
    const ObjectId head = GetFirstChild(parent);
    // The list's tail stays; it is noted again with the new first child.
    if (head != 0) tail = KnownListTail(parent);
    SetObjectLinkField(object, ObjectField::Next, static_cast<int32_t>(head));
    SetObjectLinkField(object, ObjectField::Parent, static_cast<int32_t>(parent));
    SetObjectLinkField(parent, ObjectField::Child, static_cast<int32_t>(object));
    becomesTail = head == 0 || tail != 0;
  } else {
    ObjectId after = 0;
    if (position == kInsertLast) {
      after = KnownListTail(parent);
      if (after == 0) {
        uint32_t limit = StepLimit();
        ObjectId c = GetFirstChild(parent);
        for (; c != 0 && limit > 0; --limit, c = GetNextSibling(c)) after = c;
        becomesTail = c == 0;  // a chain that runs on past the limit has no known end
      } else {
        becomesTail = true;
      }
    } else {
      auto wanted = static_cast<ObjectId>(position);
      if (!IsChildOf(parent, wanted)) return 0;
      after = wanted;
      becomesTail = GetNextSibling(wanted) == 0;
    }
    SetObjectLinkField(object, ObjectField::Parent, static_cast<int32_t>(parent));
    if (after == 0) {
      SetObjectLinkField(object, ObjectField::Next, 0);
      SetObjectLinkField(parent, ObjectField::Child, static_cast<int32_t>(object));
    } else {
      SetObjectLinkField(object, ObjectField::Next, GetObjectField(after, ObjectField::Next));
      SetObjectLinkField(after, ObjectField::Next, static_cast<int32_t>(object));
    }
  }
  if (mayBeLinked) NoteLinksChanged();
  if (becomesTail) NoteListTail(parent, tail);
  return 1;
}

ObjectId CreateChildObject(ObjectId parent, int32_t position) {
  ObjectId id = NewObjectId();
  if (id == 0) return 0;
  SetObjectField(id, ObjectField::Child, 0);
  return InsertObject(id, parent, position) ? id : 0;
}

// ---- Flag word ----

int16_t SetObjectFlags(ObjectId object, uint32_t mask, int16_t set) {
  auto flags = static_cast<uint32_t>(GetObjectField(object, ObjectField::Flags));
  if (set) {
    flags |= mask;
    if (flags & ObjectFlag::INVISIBLE) flags &= ~(ObjectFlag::GROUPMEMBER_HIT | ObjectFlag::DOMAIN_400000);
  } else {
    flags &= ~mask;
  }
  SetObjectField(object, ObjectField::Flags, static_cast<int32_t>(flags));
  return 1;
}

void SetRecordFlags(ObjectRecord* record, int16_t mask, int16_t set) {
  auto flags = static_cast<uint32_t>(GetRecordField(record, ObjectField::Flags));
  auto m = static_cast<uint32_t>(static_cast<int32_t>(mask));
  flags = set ? (flags | m) : (flags & ~m);
  SetRecordField(record, ObjectField::Flags, static_cast<int32_t>(flags));
}

int16_t HasAnyObjectFlag(ObjectId object, uint16_t highMask, uint16_t lowMask) {
  auto flags = static_cast<uint32_t>(GetObjectField(object, ObjectField::Flags));
  uint32_t mask = (static_cast<uint32_t>(highMask) << 16) | lowMask;
  return (flags & mask) != 0 ? 1 : 0;
}

// ---- Walks ----

int16_t ListChildren(ObjectId parent, int32_t* count, ObjectId** list) {
  return HandOut(ChildChain(parent), count, list);
}

int16_t WalkSubtree(ObjectId object, int16_t withHeads, ObjectWalkFn fn, void* data) {
  return WalkSubtreeAt(object, withHeads, fn, data, 0);
}

int16_t ForEachPageObject(ObjectId page, uint16_t flags, ObjectWalkFn fn, void* data) {
  struct ListPass {
    ObjectId head;
    uint16_t self;
    uint16_t subtree;
  };
  const ListPass passes[] = {
      {GetNodeHeader(page), kWalkNodes, kWalkNodeSubtrees},
      {GetConnectorHeader(page), kWalkConnectors, kWalkConnectorSubtrees},
  };
  for (const ListPass& pass : passes) {
    if (!(flags & (pass.self | pass.subtree)) || pass.head == 0) continue;
    for (ObjectId o : ChildChain(pass.head)) {
      if ((flags & pass.self) && !fn(o, data)) return 0;
      if ((flags & pass.subtree) && !WalkSubtree(o, 0, fn, data)) return 0;
    }
  }
  if (flags & kWalkRegionList) {
    ObjectId head = GetRegionHeader(page);
    if (head != 0) {
      for (ObjectId o : ChildChain(head))
        if (!fn(o, data)) return 0;
    }
  }
  return 1;
}

int16_t ForEachPage(ObjectWalkFn fn, void* data) {
  int16_t result = 1;
  for (ObjectId page : ChildChain(GetPageListHeader(1))) {
    result = fn(page, data);
    if (!result) break;
  }
  return result;
}

int16_t ForEachDocumentObject(int16_t objectsOnly, ObjectId firstPage, ObjectWalkFn fn,
                              void* data) {
  std::vector<ObjectId> pages;
  if (firstPage == 0) {
    pages = ChildChain(GetPageListHeader(1));
    if (!objectsOnly) {
      fn(1, data);
      fn(GetPageListHeader(1), data);
    }
  } else {
    if (!IsValidObject(firstPage) || !IsPage(firstPage)) return 0;
    uint32_t limit = StepLimit();
    for (ObjectId p = firstPage; p != 0 && limit-- > 0; p = GetNextSibling(p)) pages.push_back(p);
  }
  const int16_t withHeads = objectsOnly ? 0 : 1;
  WalkCall call{fn, data};
  for (ObjectId page : pages) {
    ObjectId nodes = GetNodeHeader(page);
    ObjectId connectors = GetConnectorHeader(page);
    if (!objectsOnly) {
      fn(page, data);
      fn(nodes, data);
      fn(connectors, data);
    }
    for (ObjectId head : {nodes, connectors}) {
      if (head == 0) continue;
      for (ObjectId o : ChildChain(head)) {
        fn(o, data);
        // The results are ignored: this walk always runs to the end.
        WalkSubtreeAt(o, withHeads, IgnoreResult, &call, 0);
      }
    }
  }
  return 1;
}

int16_t ListAllPages(int32_t* count, ObjectId** list) {
  return HandOut(ChildChain(GetPageListHeader(1)), count, list);
}

int16_t ListPagesFrom(ObjectId page, int32_t* count, ObjectId** list) {
  *count = 0;
  *list = nullptr;
  if (!IsValidObject(page) || !IsPage(page)) return 0;
  std::vector<ObjectId> pages;
  uint32_t limit = StepLimit();
  for (ObjectId p = page; p != 0 && limit-- > 0; p = GetNextSibling(p)) pages.push_back(p);
  return HandOut(pages, count, list);
}

int16_t ListPageNodes(ObjectId page, int32_t* count, ObjectId** list) {
  return ListPageList(page, GetNodeHeader, count, list);
}
int16_t ListPageConnectors(ObjectId page, int32_t* count, ObjectId** list) {
  return ListPageList(page, GetConnectorHeader, count, list);
}
int16_t ListPageRegions(ObjectId page, int32_t* count, ObjectId** list) {
  return ListPageList(page, GetRegionHeader, count, list);
}

int32_t CountPageObjects(ObjectId page) {
  if (!IsValidObject(page)) return 0;
  int32_t n = 5;
  for (ObjectId head : {GetNodeHeader(page), GetConnectorHeader(page)}) {
    if (head == 0) continue;
    for (ObjectId o : ChildChain(head)) {
      ++n;
      WalkSubtree(o, 1, CountOne, &n);
    }
  }
  return n;
}

// ---- Bounds ----

int16_t GetShapeRect(ObjectId object, Rect* out) {
  return GetRecordShapeRect(ReadableRecord(object), out);
}

namespace {

bool IsDrawnShape(uint16_t shape) {
  return (shape >= ShapeCode::Box && shape <= ShapeCode::Polyline) ||
         (shape >= ShapeCode::StraightConnector && shape <= ShapeCode::CurvedSideConnector);
}

// A shape's extent from its rectangle: the closed shapes' outline is drawn
// centred on the edge, so half the line thickness lies outside it.
void GrowByHalfLine(const ObjectRecord* record, uint16_t shape, Rect* out) {
  if (shape == ShapeCode::Box || shape == ShapeCode::Ellipse || shape == ShapeCode::RoundedBox ||
      shape == ShapeCode::Wedge) {
    int16_t half = static_cast<int16_t>(
        FixedCoordToInt(GetRecordField(record, ObjectField::Thickness)) >> 1);
    out->top = static_cast<int16_t>(out->top - half);
    out->left = static_cast<int16_t>(out->left - half);
    out->bottom = static_cast<int16_t>(out->bottom + half);
    out->right = static_cast<int16_t>(out->right + half);
  }
}

}  // namespace

int16_t GetRecordShapeRect(const ObjectRecord* record, Rect* out) {
  if (!IsDrawnShape(static_cast<uint16_t>(GetRecordField(record, ObjectField::Shape))) ||
      GetRecordField(record, ObjectField::Kind) == 0)
    return 0;
  GetRecordGeometryRect(record, out);
  return 1;
}

namespace {

int16_t GetRecordExtent(const ObjectRecord* record, Rect* out) {
  if (!GetRecordShapeRect(record, out)) return 0;
  GrowByHalfLine(record, static_cast<uint16_t>(GetRecordField(record, ObjectField::Shape)), out);
  return 1;
}

// The walk only reads, so each record's fields are read from its image
// once, its geometry rectangle serves both the all-zero test and the
// extent, and the chains are followed in place: the open chains are kept
// on a stack of their own, reused from walk to walk. The order is that of
// a recursive walk (an object, then each child with its subtree in chain
// order): an empty rectangle is replaced, not united, so the order can
// matter. `limit` is the table's capacity, read once: no chain is followed
// further, no subtree deeper.
struct OpenChain {
  const ObjectRecord* at;  // the member to visit next
  ObjectId id;             // its id
  uint32_t left;           // members still to visit
};

// The fields the walk reads lie in a record's first 64 bytes, which span
// at most two cache lines.
void Prefetch(const ObjectRecord* r) {
  __builtin_prefetch(r->bytes);
  __builtin_prefetch(r->bytes + 63);
}

// In a large document each text costs the walk two waits on memory, one
// after the other: its handle's descriptor, then the block's data. Ids
// mostly follow the walk's order (objects are made, saved and read in tree
// order), so the fetches are asked for ahead by id, in three stages: far
// ahead the record; nearer, where the record has come in, the descriptor
// its text names; nearer still, where that has come in, the text's view.
// Each stage keeps the next id it has not yet reached, so that a walk that
// turns back over ids it has passed (a page's connectors after its nodes)
// asks for nothing twice, and the places are kept from walk to walk, the
// next page's ids following the last. Every read goes through the checked
// lookups, so an id beyond the table, a freed or made-up handle reads as
// nothing to fetch; a wrong guess costs a fetch, never a result.
class FetchAhead {
 public:
  // The stages are written out as plain loops in one function that also
  // moves the stages on: a fetch is an instruction without effect to the
  // compiler, which may drop a call to a helper holding nothing else.
  void At(ObjectId id) {
    ObjectId from = 0, to = 0;
    if (Span(&views_, id, kViewsAhead, &from, &to)) {
      for (ObjectId i = from; i <= to; ++i) {
        const void* data = PeekHandleData(TextOf(ReadableRecord(i)), engine::kTextBlockViewEnd);
        if (data != nullptr) __builtin_prefetch(static_cast<const uint8_t*>(data) + engine::kTextBlockViewOffset);
      }
    }
    if (Span(&descriptors_, id, kDescriptorsAhead, &from, &to)) {
      for (ObjectId i = from; i <= to; ++i) {
        if (const void* d = DescriptorSlot(TextOf(ReadableRecord(i)))) __builtin_prefetch(d);
      }
    }
    if (Span(&records_, id, kRecordsAhead, &from, &to)) {
      for (ObjectId i = from; i <= to; ++i) {
        const ObjectRecord* r = ReadableRecord(i);
        __builtin_prefetch(r->bytes);
        __builtin_prefetch(r->bytes + 63);
      }
    }
  }

  // A new walk goes on from the last only where it starts at the ids the
  // last one reached (the next page after a page); anywhere else what the
  // stages fetched is no guide to what is in the cache, and they start
  // again from the walk.
  void Begin(ObjectId root) {
    const ObjectId aheads[] = {kViewsAhead, kDescriptorsAhead, kRecordsAhead};
    ObjectId* stages[] = {&views_, &descriptors_, &records_};
    for (int i = 0; i < 3; ++i)
      if (*stages[i] > root + aheads[i] + 1 || root >= std::numeric_limits<ObjectId>::max() - aheads[i] - 1)
        *stages[i] = 0;
  }

 private:
  // How far ahead of the walk each stage runs, in ids: far enough that
  // what it asks for has come in by the time the next stage, or the walk,
  // reads it.
  static constexpr ObjectId kViewsAhead = 24;
  static constexpr ObjectId kDescriptorsAhead = 56;
  static constexpr ObjectId kRecordsAhead = 96;
  // Ids one visit may move a stage on: after a jump forward the stage
  // starts this far short of its place rather than at the walk.
  static constexpr ObjectId kMostSteps = 8;
  // Within a walk, one this far behind a stage has gone back to ids it met
  // a moment ago, which are still in the cache; further back, the stage
  // starts again from the walk.
  static constexpr ObjectId kReach = 1024;

  static BlockHandle TextOf(const ObjectRecord* r) {
    return static_cast<BlockHandle>(GetRecordField(r, ObjectField::Text));
  }

  // The ids a stage `ahead` of the walk at `at` has still to reach, at
  // most kMostSteps + 1 of them; false when it has reached them all.
  static bool Span(ObjectId* next, ObjectId at, ObjectId ahead, ObjectId* from, ObjectId* to) {
    if (at >= std::numeric_limits<ObjectId>::max() - ahead) return false;
    *to = at + ahead;
    *from = *next;
    if (*from > *to) {
      if (*from - *to <= kReach) return false;  // reached already
      *from = *to - kMostSteps;
    } else if (*to - *from > kMostSteps) {
      *from = *to - kMostSteps;
    }
    *next = *to + 1;
    return true;
  }

  ObjectId views_ = 0, descriptors_ = 0, records_ = 0;
};

// A table of fewer records than this (about 4 MB of them), with the
// blocks its objects own, mostly stays in the processor's caches from
// walk to walk, where the hardware's own fetching keeps up and fetching
// ahead only costs the time it takes.
constexpr uint32_t kFetchAheadFrom = 32768;

class BoundsWalk {
 public:
  // `ahead` null: nothing is fetched ahead.
  BoundsWalk(const Rect& start, int16_t includePages, uint32_t limit, std::vector<OpenChain>* stack,
             FetchAhead* ahead)
      : bounds_(start), includePages_(includePages), limit_(limit), open_(*stack), ahead_(ahead) {
    open_.clear();
  }

  Rect Walk(ObjectId root) {
    if (ahead_) ahead_->Begin(root);
    Visit(ReadableRecord(root), root);
    while (!open_.empty()) {
      OpenChain& chain = open_.back();
      if (chain.left == 0) {
        open_.pop_back();
        continue;
      }
      --chain.left;
      const ObjectRecord* c = chain.at;
      const ObjectId id = chain.id;
      const auto next = static_cast<ObjectId>(GetRecordField(c, ObjectField::Next));
      if (next != 0) {
        chain.at = ReadableRecord(next);
        chain.id = next;
        // The next member is read after this one's subtree, where the ids
        // may not have led the fetches ahead: its own fetch is asked for now.
        Prefetch(chain.at);
      } else {
        chain.left = 0;
      }
      // Visiting may open a chain and move the stack: `chain` is not used after.
      if (GetRecordField(c, ObjectField::Kind) != ObjectKind::RegionHead && open_.size() <= limit_) Visit(c, id);
    }
    // The views are read without touching the last memory error; it ends
    // as reading each through its accessor would leave it: as the lookup of
    // the last block read leaves it.
    if (lastText_ != 0) ExamineHandle(lastText_);
    return bounds_;
  }

 private:
  void Unite(const Rect& r) {
    if (IsEmptyRect(bounds_)) {
      bounds_ = r;
      return;
    }
    bounds_.top = std::min(bounds_.top, r.top);
    bounds_.left = std::min(bounds_.left, r.left);
    bounds_.bottom = std::max(bounds_.bottom, r.bottom);
    bounds_.right = std::max(bounds_.right, r.right);
  }

  // An object's own part, then its child chain opened.
  void Visit(const ObjectRecord* r, ObjectId id) {
    if (ahead_) ahead_->At(id);
    auto flags = static_cast<uint32_t>(GetRecordField(r, ObjectField::Flags));
    if (flags & ObjectFlag::OMIT) return;
    int32_t kind = GetRecordField(r, ObjectField::Kind);
    Rect geometry{};
    GetRecordGeometryRect(r, &geometry);
    bool allZero = geometry.top == 0 && geometry.left == 0 && geometry.bottom == 0 && geometry.right == 0;
    bool skipOwn = kind == 0 || (flags & ObjectFlag::HIDE) ||
                   (kind == ObjectKind::Page && !includePages_) || allZero;
    if (!skipOwn) {
      bool noBound = (flags & ObjectFlag::NOBOUND) && kind != ObjectKind::Page;
      const auto shape = static_cast<uint16_t>(GetRecordField(r, ObjectField::Shape));
      if (!noBound && IsDrawnShape(shape)) {
        GrowByHalfLine(r, shape, &geometry);
        Unite(geometry);
      }
      auto text = static_cast<BlockHandle>(GetRecordField(r, ObjectField::Text));
      if (text != 0) {
        Unite(engine::TextBlockViewAt(PeekHandleData(text, engine::kTextBlockViewEnd)));
        lastText_ = text;
      }
    }
    const auto child = static_cast<ObjectId>(GetRecordField(r, ObjectField::Child));
    if (child != 0 && limit_ > 0) open_.push_back(OpenChain{ReadableRecord(child), child, limit_});
  }

  Rect bounds_;
  BlockHandle lastText_ = 0;
  const int16_t includePages_;
  const uint32_t limit_;
  std::vector<OpenChain>& open_;
  FetchAhead* const ahead_;
};

}  // namespace

int16_t GetObjectExtent(ObjectId object, Rect* out) { return GetRecordExtent(ReadableRecord(object), out); }

void AccumulateObjectBounds(ObjectId object, Rect* bounds, int16_t includePages) {
  if (object == 0) return;
  // The stack is taken for the walk, so a walk within a walk gets one of
  // its own.
  thread_local std::vector<OpenChain> kept;
  // The fetches' places are only guesses: one shared by a walk within a
  // walk costs fetches, nothing else.
  thread_local FetchAhead ahead;
  std::vector<OpenChain> stack = std::move(kept);
  const uint32_t capacity = GetObjectTableCapacity();
  *bounds = BoundsWalk(*bounds, includePages, capacity, &stack, capacity >= kFetchAheadFrom ? &ahead : nullptr)
                .Walk(object);
  kept = std::move(stack);
}

void GetObjectListBounds(const ObjectId* ids, int32_t count, Rect* out) {
  *out = Rect{0, 0, 0, 0};
  bool first = true;
  for (int32_t i = 0; ids && i < count; ++i) {
    Rect r;
    if (!GetObjectExtent(ids[i], &r)) continue;
    if (first) {
      *out = r;
      first = false;
    } else {
      out->top = std::min(out->top, r.top);
      out->left = std::min(out->left, r.left);
      out->bottom = std::max(out->bottom, r.bottom);
      out->right = std::max(out->right, r.right);
    }
  }
}

}  // namespace store
