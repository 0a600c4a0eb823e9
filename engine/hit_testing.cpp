#include "engine/hit_testing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/drawing_resources.h"
#include "engine/connector_drawing.h"
#include "engine/line_hit.h"
#include "engine/object_utilities.h"
#include "engine/selection_state.h"
#include "engine/shape_primitives.h"
#include "platform/gdi/gdi.h"
#include "shell/drawing_context.h"
#include "shell/page_window_seams.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/polygons.h"
#include "store/utility.h"

namespace engine {

using store::FixedCoord;
using store::ObjectField;
namespace ObjectFlag = store::ObjectFlag;
using store::ObjectId;
using store::Point;
using store::Rect;
namespace ShapeCode = store::ShapeCode;

namespace {

constexpr int16_t kModifyPolygonTool = 161;
constexpr FixedCoord kStandardThickness = 0x4000;

Point g_handles[kMaxHandles] = {};
int16_t g_handleCount = 0;

uint32_t FlagsOf(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}
uint16_t ShapeOf(ObjectId object) {
  return static_cast<uint16_t>(store::GetObjectField(object, ObjectField::Shape));
}
bool IsZero(const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }
bool Inside(const Point& p, const Rect& r) {
  return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}
Rect GeometryRect(ObjectId object) {
  Rect r{};
  store::GetObjectGeometryRect(object, &r);
  return r;
}
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// The bounding box of a connector's route points.
Rect RouteBounds(ObjectId connector) {
  win::POINT points[kMaxHandlePoints];
  int32_t n = GetRoutePoints(connector, points, kMaxHandlePoints);
  if (n == 0) return Rect{};
  Rect r{points[0].y, points[0].x, points[0].y, points[0].x};
  for (int32_t i = 1; i < n; ++i) {
    r.top = std::min<int16_t>(r.top, points[i].y);
    r.bottom = std::max<int16_t>(r.bottom, points[i].y);
    r.left = std::min<int16_t>(r.left, points[i].x);
    r.right = std::max<int16_t>(r.right, points[i].x);
  }
  return r;
}

bool IsConnectorShape(uint16_t shape) {
  return shape == ShapeCode::StraightConnector || shape == ShapeCode::CurvedTopConnector ||
         shape == ShapeCode::CurvedSideConnector;
}

// The selection as it stands when a hit test first asks, kept for the rest
// of that test: the list is copied once, not once per object tested.
struct SelectionSnapshot {
  // The ids are written when first needed, not cleared for every test.
  SelectionSnapshot() {}
  bool taken = false;
  int16_t count = 0;
  ObjectId current = 0;
  ObjectId ids[200];
  bool Contains(ObjectId object) {
    if (!taken) {
      count = CopySelectionList(ids, 200);
      current = GetCurrentObject();
      taken = true;
    }
    if (object == current && object != 0) return true;
    return std::find(ids, ids + count, object) != ids + count;
  }
};

// The extent (GetObjectExtent) from the shape rectangle: boxes, ellipses,
// rounded boxes and wedges grown by half their line thickness.
[[gnu::always_inline]] inline Rect ExtentOf(const store::ObjectRecord* r, uint16_t shape, const Rect& shapeRect) {
  Rect out = shapeRect;
  if (shape == ShapeCode::Box || shape == ShapeCode::Ellipse || shape == ShapeCode::RoundedBox ||
      shape == ShapeCode::Wedge) {
    const auto half = static_cast<int16_t>(
        store::FixedCoordToInt(store::GetRecordField(r, ObjectField::Thickness)) >> 1);
    out.top = static_cast<int16_t>(out.top - half);
    out.left = static_cast<int16_t>(out.left - half);
    out.bottom = static_cast<int16_t>(out.bottom + half);
    out.right = static_cast<int16_t>(out.right + half);
  }
  return out;
}

int16_t ThicknessUnitsOf(FixedCoord t) {
  return t == kStandardThickness ? 0 : static_cast<int16_t>(std::abs(store::FixedCoordToInt(t)));
}

// The exact test of a record's shape; `object` is its id, for the path and
// polygon tests that read the owned point data.
int16_t ContainsPoint(Point point, ObjectId object, const store::ObjectRecord* r) {
  const auto shape = static_cast<uint16_t>(store::GetRecordField(r, ObjectField::Shape));
  switch (shape) {
    case ShapeCode::Box:
    case ShapeCode::RoundedBox: {
      Rect g{};
      store::GetRecordGeometryRect(r, &g);
      return Inside(point, g) ? 1 : 0;
    }
    case ShapeCode::Ellipse:
    case ShapeCode::Wedge: {
      FixedCoord thickness =
          store::IntToFixedCoord(ThicknessUnitsOf(store::GetRecordField(r, ObjectField::Thickness)));
      return PointInEllipse(store::GetRecordField(r, ObjectField::CenterX),
                            store::GetRecordField(r, ObjectField::CenterY),
                            store::GetRecordField(r, ObjectField::Height) + thickness,
                            store::GetRecordField(r, ObjectField::Width) + thickness,
                            store::IntToFixedCoord(point.h), store::IntToFixedCoord(point.v));
    }
    case ShapeCode::Polygon: {
      if (PointOnPath(object, point.h, point.v)) return 1;
      auto outline =
          static_cast<store::BlockHandle>(store::GetRecordField(r, ObjectField::OutlinePoints));
      int32_t n = store::GetPolygonPointCount(outline);
      if (n < 3) return 0;
      std::vector<win::POINT> points(static_cast<size_t>(n));
      n = store::GetPolygonPoints(outline, points.data(), n);
      // The far end of the test segment lies outside the polygon: the
      // centre moved by the whole width and height.
      int32_t farX = store::FixedCoordToInt(store::GetRecordField(r, ObjectField::CenterX)) +
                     store::FixedCoordToInt(store::GetRecordField(r, ObjectField::Width));
      int32_t farY = store::FixedCoordToInt(store::GetRecordField(r, ObjectField::CenterY)) +
                     store::FixedCoordToInt(store::GetRecordField(r, ObjectField::Height));
      return PointInPolygon(points.data(), n, point.h, point.v, farX, farY);
    }
    case ShapeCode::Picture: {
      FixedCoord cx = store::GetRecordField(r, ObjectField::CenterX);
      FixedCoord cy = store::GetRecordField(r, ObjectField::CenterY);
      FixedCoord hw = store::GetRecordField(r, ObjectField::Width) / 2;
      FixedCoord hh = store::GetRecordField(r, ObjectField::Height) / 2;
      FixedCoord x = store::IntToFixedCoord(point.h), y = store::IntToFixedCoord(point.v);
      return x >= cx - hw && x <= cx + hw && y >= cy - hh && y <= cy + hh ? 1 : 0;
    }
    case ShapeCode::Polyline:
    case ShapeCode::StraightConnector:
    case ShapeCode::CurvedTopConnector:
    case ShapeCode::CurvedSideConnector:
      return PointOnPath(object, point.h, point.v);
    default:
      return 0;
  }
}

}  // namespace

int16_t ObjectContainsPoint(Point point, ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  return ContainsPoint(point, object, store::ReadableRecord(object));
}

namespace {

struct CollectState {
  // Member by member, so that the selection's id buffer is not cleared for
  // every test (an aggregate's braces would clear the whole state).
  CollectState(int32_t mask, Point at, store::DataHandle* toList, int32_t* toCount,
               int32_t* toCapacity, uint32_t steps)
      : kindMask(mask), point(at), list(toList), count(toCount), capacity(toCapacity),
        stepsLeft(steps) {}
  int32_t kindMask;
  Point point;
  store::DataHandle* list;
  int32_t* count;
  int32_t* capacity;
  store::ModifierRecord modifiers{};
  bool modifiersRead = false;
  SelectionSnapshot selection;
  // Objects still to visit: a damaged tree with a cycle ends the walk
  // instead of looping.
  uint32_t stepsLeft;
  bool failed = false;
};

// What testing one object came to.
enum class Outcome : uint8_t {
  kPassed,  // no hit, or a hit listed without running any hook
  kHooked,  // the FilterHitObject hook ran: it may have changed the object
            // table, so record addresses taken before are no longer good
  kFailed,  // the list could not grow
};

// Whether the point hits an object that is no box nor rounded box, given
// its record, shape and shape rectangle (not all zero). Out of line, so
// that the walk over boxes keeps a small frame.
[[gnu::noinline]] bool TestOtherShape(ObjectId object, const store::ObjectRecord* r,
                                      uint16_t shape, const Rect& shapeRect, CollectState* state) {
  const Point& p = state->point;
  switch (shape) {
    case ShapeCode::StraightConnector:
    case ShapeCode::CurvedTopConnector:
    case ShapeCode::CurvedSideConnector:
    case ShapeCode::Polygon:
    case ShapeCode::Polyline: {
      // A cheap rejection by the bounds grown by the tolerance first.
      const Rect bounds = IsConnectorShape(shape) ? RouteBounds(object) : shapeRect;
      int16_t tolerance = HitWidthForThickness(store::GetRecordField(r, ObjectField::Thickness));
      Rect grown{Clamp16(bounds.top - tolerance), Clamp16(bounds.left - tolerance),
                 Clamp16(bounds.bottom + tolerance + 1), Clamp16(bounds.right + tolerance + 1)};
      if (!Inside(p, grown)) return false;
      if (!IsConnectorShape(shape) && state->selection.Contains(object) &&
          Inside(p, ExtentOf(r, shape, shapeRect)))
        return true;
      return ContainsPoint(p, object, r) != 0;
    }
    default:
      if (state->selection.Contains(object) && Inside(p, ExtentOf(r, shape, shapeRect)))
        return true;
      return ContainsPoint(p, object, r) != 0;
  }
}

// Offers a hit to the FilterHitObject hook and lists it when accepted.
[[gnu::noinline]] Outcome ReportHit(ObjectId object, CollectState* state) {
  // Without a hook every hit is listed: the keys are not read and no
  // record address goes stale.
  Outcome passed = Outcome::kPassed;
  if (store::FilterHitObjectHook hook = store::GetHookTable().FilterHitObject) {
    if (!state->modifiersRead) {
      store::GetModifierKeys(&state->modifiers);
      state->modifiersRead = true;
    }
    Point hit = state->point;
    passed = Outcome::kHooked;
    if (hook(object, &hit, &state->modifiers) == 0) return passed;
  }
  return AppendToIdArray(object, state->list, state->count, state->capacity) != 0 ? passed
                                                                                  : Outcome::kFailed;
}

// The 32-bit image of a field at a place the field table gives, read
// straight from the record the walk holds (never the null record). Not for
// the kind, which GetRecordField reads filtered to its seven values.
template <ObjectField F>
[[gnu::always_inline]] inline uint32_t Word(const store::ObjectRecord* r) {
  constexpr store::FieldSlot slot = store::GetFieldSlot(F);
  static_assert(slot.width == 4 && F != ObjectField::Kind);
  return store::detail::LoadU32(r->bytes + slot.offset);
}

// FixedCoordToInt of a value in wrapping 32-bit arithmetic, with half a
// unit (0x1000) already added: bits 13 to 28 of the sum are the rounded
// whole units, whether or not the sum carried out of 32 bits.
[[gnu::always_inline]] inline int16_t WholeOfRounded(uint32_t sum) {
  return static_cast<int16_t>(sum >> 13);
}

// One side pair of the geometry rectangle (GeometryToRect): the centre less
// and plus half the size, in 32-bit wrapping arithmetic as the record's
// rectangle is computed everywhere.
[[gnu::always_inline]] inline void Span(uint32_t centre, uint32_t size, int16_t* low,
                                        int16_t* high) {
  const auto half = static_cast<uint32_t>(static_cast<FixedCoord>(size) / 2);
  const uint32_t rounded = centre + 0x1000;
  *low = WholeOfRounded(rounded - half);
  *high = WholeOfRounded(rounded + half);
}

// A box's (or rounded box's) extent is its shape rectangle grown by half
// the line thickness; a box whose rectangle is all zero is not tested. The
// test comes in two halves, the vertical sides first, so that most boxes of
// a page are rejected after half the work.
struct BoxSides {
  int16_t half;  // half the line thickness
  int16_t top;
  int16_t bottom;
};

// False when the point lies above or below the extent, which rules out a
// hit whatever the rest of the box.
[[gnu::always_inline]] inline bool WithinBoxVertically(const store::ObjectRecord* r, Point p,
                                                       BoxSides* sides) {
  sides->half = static_cast<int16_t>(WholeOfRounded(Word<ObjectField::Thickness>(r) + 0x1000) >> 1);
  Span(Word<ObjectField::CenterY>(r), Word<ObjectField::Height>(r), &sides->top, &sides->bottom);
  return p.v >= static_cast<int16_t>(sides->top - sides->half) &&
         p.v < static_cast<int16_t>(sides->bottom + sides->half);
}

// The rest of the test, for a point WithinBoxVertically let through.
[[gnu::always_inline]] inline bool BoxHitAcross(const store::ObjectRecord* r, Point p,
                                                const BoxSides& sides) {
  int16_t left, right;
  Span(Word<ObjectField::CenterX>(r), Word<ObjectField::Width>(r), &left, &right);
  if (sides.top == 0 && sides.bottom == 0 && left == 0 && right == 0) return false;
  return p.h >= static_cast<int16_t>(left - sides.half) &&
         p.h < static_cast<int16_t>(right + sides.half);
}

// Whether the kind and flags let an object be tested at all.
[[gnu::always_inline]] inline bool MayBeHit(const store::ObjectRecord* r, uint32_t flags,
                                            const CollectState* state) {
  const int32_t kind = store::GetRecordField(r, ObjectField::Kind);
  // Kind 0 has no shape rectangle: never tested.
  if (kind == 0 || (state->kindMask > 0 && (kind & state->kindMask) == 0)) return false;
  return (flags & ObjectFlag::HIDE) == 0;
}

// Tests one object (not its children) against the point, the state's own
// held where the walk keeps it.
[[gnu::always_inline]] inline Outcome CollectOne(ObjectId object, const store::ObjectRecord* r,
                                                 uint32_t flags, Point point, CollectState* state) {
  const auto shape = static_cast<uint16_t>(store::GetRecordField(r, ObjectField::Shape));
  bool hit;
  if (shape == ShapeCode::Box || shape == ShapeCode::RoundedBox) [[likely]] {
    // The common case, hit in its extent. A box's geometry rejects most
    // points at once, so it is asked first; the kind and flag tests have no
    // effects, so asking them after changes nothing of what is hit.
    BoxSides sides;
    if (!WithinBoxVertically(r, point, &sides)) [[likely]]
      return Outcome::kPassed;
    if (!MayBeHit(r, flags, state)) return Outcome::kPassed;
    hit = BoxHitAcross(r, point, sides);
  } else {
    if (!MayBeHit(r, flags, state)) return Outcome::kPassed;
    Rect shapeRect{};
    store::GetRecordShapeRect(r, &shapeRect);
    if (IsZero(shapeRect)) return Outcome::kPassed;
    hit = TestOtherShape(object, r, shape, shapeRect, state);
  }
  return hit ? ReportHit(object, state) : Outcome::kPassed;
}

// The first id past the run of records that lie side by side from `id`'s
// on (the rest of its chunk, within the table), or id + 1 for an id
// without a record of its own.
uint32_t RunEnd(ObjectId id, const store::ObjectRecord* r) {
  if (r == &store::detail::kZeroRecord) return id + 1;
  const uint32_t chunkEnd = (id / store::kObjectTableChunk + 1) * store::kObjectTableChunk;
  return std::min(chunkEnd, store::detail::g_recordIndex.capacity);
}

#if defined(__SSE2__)
// Four records side by side tested at once, on the way most records of a
// page go: each is either OMIT or a box or rounded box without children
// that lies wholly above or below the point, and each but the last links
// to the record after. Then none of them needs anything done, and the walk
// steps over all four. Whatever else (a hit, another shape, children, a
// link elsewhere) leaves the four to the test of one object at a time, so
// this answers nothing that test would not: it only finds sooner that
// there is nothing to do. The arithmetic is WithinBoxVertically's, lane by
// lane in 32 bits, each 16-bit value taken from bits 13 to 28 and
// sign-extended with a shift pair.
// The places come from the field table; what the loads take together must
// lie together there.
constexpr int OffsetOf(ObjectField f) { return store::GetFieldSlot(f).offset; }
constexpr int kGeometry = OffsetOf(ObjectField::CenterY);
static_assert(OffsetOf(ObjectField::Child) == 0 && OffsetOf(ObjectField::Next) == 4 &&
              store::GetFieldSlot(ObjectField::Child).width == 4 &&
              store::GetFieldSlot(ObjectField::Next).width == 4);
static_assert(OffsetOf(ObjectField::Height) == kGeometry + 4 &&
              OffsetOf(ObjectField::Shape) == kGeometry + 12 &&
              store::GetFieldSlot(ObjectField::CenterY).width == 4 &&
              store::GetFieldSlot(ObjectField::Height).width == 4 &&
              store::GetFieldSlot(ObjectField::Shape).width == 2);
static_assert(store::GetFieldSlot(ObjectField::Flags).width == 4 &&
              store::GetFieldSlot(ObjectField::Thickness).width == 4);

class FourAtOnce {
 public:
  explicit FourAtOnce(Point p) : point_(_mm_set1_epi32(p.v)) {}

  // Whether the walk may step over records r[0] to r[3] (ids id to id + 3)
  // within a run that ends before `end`. After four that needed more, the
  // next four go one at a time, so that a row the point lies in is not
  // tried twice over.
  [[gnu::always_inline]] bool Skip(const store::ObjectRecord* r, ObjectId id, ObjectId end) {
    if (oneAtATime_ > 0) {
      --oneAtATime_;
      return false;
    }
    if (end - id >= 4 && NothingToDo(r, id)) return true;
    oneAtATime_ = 3;
    return false;
  }

 private:
  // Whether records r[0] to r[3], ids id to id + 3, need nothing done.
  [[gnu::always_inline]] bool NothingToDo(const store::ObjectRecord* r, ObjectId id) const {
    // Children and links, in the first 8 bytes of each record: no child
    // anywhere, and the next of each of the first three the id after it.
    const uint64_t link = uint64_t{1} << 32;
    const uint64_t first = static_cast<uint64_t>(id + 1) << 32;
    const uint64_t links = (Pair(r[0]) ^ first) | (Pair(r[1]) ^ (first + link)) |
                           (Pair(r[2]) ^ (first + 2 * link)) | static_cast<uint32_t>(Pair(r[3]));
    if (links != 0) return false;
    // Centre, height and shape, from one 16-byte load per record, as
    // four columns.
    const __m128i g0 = Load(r[0]), g1 = Load(r[1]), g2 = Load(r[2]), g3 = Load(r[3]);
    const __m128i g01 = _mm_unpacklo_epi32(g0, g1), g23 = _mm_unpacklo_epi32(g2, g3);
    const __m128i centre = _mm_unpacklo_epi64(g01, g23);
    const __m128i height = _mm_unpackhi_epi64(g01, g23);
    const __m128i shape = _mm_and_si128(
        _mm_unpackhi_epi64(_mm_unpackhi_epi32(g0, g1), _mm_unpackhi_epi32(g2, g3)),
        _mm_set1_epi32(0xFFFF));
    const __m128i flags = Column(r, OffsetOf(ObjectField::Flags));
    const __m128i thickness = Column(r, OffsetOf(ObjectField::Thickness));

    const __m128i half = _mm_srai_epi32(_mm_add_epi32(height, _mm_srli_epi32(height, 31)), 1);
    const __m128i rounded = _mm_add_epi32(centre, _mm_set1_epi32(0x1000));
    const __m128i top = Whole(_mm_sub_epi32(rounded, half));
    const __m128i bottom = Whole(_mm_add_epi32(rounded, half));
    const __m128i line = _mm_srai_epi32(
        _mm_slli_epi32(_mm_add_epi32(thickness, _mm_set1_epi32(0x1000)), 3), 17);
    const __m128i above = _mm_cmpgt_epi32(Wrap(_mm_sub_epi32(top, line)), point_);
    const __m128i below = _mm_cmpgt_epi32(Wrap(_mm_add_epi32(bottom, line)), point_);
    const __m128i within = _mm_andnot_si128(above, below);
    const __m128i box = _mm_or_si128(_mm_cmpeq_epi32(shape, _mm_set1_epi32(ShapeCode::Box)),
                                     _mm_cmpeq_epi32(shape, _mm_set1_epi32(ShapeCode::RoundedBox)));
    const __m128i omit = _mm_srai_epi32(_mm_slli_epi32(flags, 31 - 2), 31);
    static_assert(ObjectFlag::OMIT == 1u << 2);
    // A lane needs the one-at-a-time test unless it is OMIT, or a box the
    // point misses vertically.
    const __m128i needed =
        _mm_andnot_si128(omit, _mm_or_si128(within, _mm_cmpeq_epi32(box, _mm_setzero_si128())));
    return _mm_movemask_epi8(needed) == 0;
  }

  // Child (low half) and next (high half).
  static uint64_t Pair(const store::ObjectRecord& r) {
    uint64_t v;
    std::memcpy(&v, r.bytes, 8);
    return v;
  }
  static __m128i Load(const store::ObjectRecord& r) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.bytes + kGeometry));
  }
  static __m128i Column(const store::ObjectRecord* r, int offset) {
    const __m128i a = _mm_unpacklo_epi32(Word32(r[0], offset), Word32(r[1], offset));
    const __m128i b = _mm_unpacklo_epi32(Word32(r[2], offset), Word32(r[3], offset));
    return _mm_unpacklo_epi64(a, b);
  }
  static __m128i Word32(const store::ObjectRecord& r, int offset) {
    int32_t v;
    std::memcpy(&v, r.bytes + offset, 4);
    return _mm_cvtsi32_si128(v);
  }
  // Bits 13 to 28, sign-extended: the rounded whole units of a sum that
  // already holds half a unit.
  static __m128i Whole(__m128i sum) { return _mm_srai_epi32(_mm_slli_epi32(sum, 3), 16); }
  // Cut to 16 bits and sign-extended, as a 16-bit difference wraps.
  static __m128i Wrap(__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }

  __m128i point_;
  int oneAtATime_ = 0;
};
#else
// Without the vector unit every record is tested on its own.
class FourAtOnce {
 public:
  explicit FourAtOnce(Point) {}
  bool Skip(const store::ObjectRecord*, ObjectId, ObjectId) { return false; }
};
#endif

// Where the processor has AVX the walk is also built for it: the four-at-
// once test then runs in VEX-encoded instructions, which do not stall when
// code run before left the upper halves of the vector registers in use, as
// the older encoding does on some processors (measured: the walk ran at
// half speed after a page had been painted).
#if defined(__SSE2__) && defined(__x86_64__) && defined(__linux__)
#define QUORVEL_HIT_WALK_CLONES [[gnu::target_clones("avx", "default")]]
#else
#define QUORVEL_HIT_WALK_CLONES
#endif

QUORVEL_HIT_WALK_CLONES void CollectFrom(ObjectId object, CollectState* state) {
  // The step budget: each object visited takes one.
  uint32_t steps = state->stepsLeft;
  const Point point = state->point;
  FourAtOnce four(point);
  while (object != 0 && steps > 0) {
    // One lookup of a record serves every field read of it, and of the
    // siblings made one after another that follow it in the table: within
    // such a run the next sibling is the record after, reached without a
    // load from the index, so the walk does not wait for each address
    // before it reads the next record. The run is cut short where the step
    // budget ends, which spares the loop a count of its own.
    ObjectId id = object;
    const store::ObjectRecord* r = store::ReadableRecord(id);
    const ObjectId end = id + std::min(RunEnd(id, r) - id, steps);
    for (;;) {
      ObjectId next;
      if (four.Skip(r, id, end)) {
        r += 3;
        id += 3;
        next = static_cast<ObjectId>(Word<ObjectField::Next>(r));
      } else {
        next = static_cast<ObjectId>(Word<ObjectField::Next>(r));
        const uint32_t flags = Word<ObjectField::Flags>(r);
        if (!(flags & ObjectFlag::OMIT)) {
          const Outcome outcome = CollectOne(id, r, flags, point, state);
          bool lookUpAgain = false;
          if (outcome != Outcome::kPassed) [[unlikely]] {
            if (outcome == Outcome::kFailed) {
              state->failed = true;
              return;
            }
            r = store::ReadableRecord(id);
            lookUpAgain = true;
          }
          const auto child = static_cast<ObjectId>(Word<ObjectField::Child>(r));
          if (child != 0) {
            state->stepsLeft = steps - (id + 1 - object);
            CollectFrom(child, state);
            if (state->failed) return;
            // The children's walk may have run hooks: the next sibling is
            // looked up afresh.
            steps = state->stepsLeft;
            object = next;
            break;
          }
          if (lookUpAgain) {
            steps -= id + 1 - object;
            object = next;
            break;
          }
        }
      }
      if (next != id + 1 || next >= end) {
        steps -= id + 1 - object;
        object = next;
        break;
      }
      ++r;
      id = next;
    }
  }
  state->stepsLeft = steps;
}

}  // namespace

int16_t CollectHitCandidates(ObjectId container, int32_t kindMask, Point point,
                             store::DataHandle* list, int32_t* count, int32_t* capacity) {
  if (container == 0 || list == nullptr || count == nullptr || capacity == nullptr) return 1;
  CollectState state(kindMask, point, list, count, capacity, store::GetObjectTableCapacity());
  // The container itself comes first, then its subtree; its siblings are
  // not part of the walk.
  const store::ObjectRecord* r = store::ReadableRecord(container);
  const uint32_t flags = static_cast<uint32_t>(store::GetRecordField(r, ObjectField::Flags));
  if (flags & ObjectFlag::OMIT) return 1;
  const Outcome outcome = CollectOne(container, r, flags, point, &state);
  if (outcome == Outcome::kFailed) return 0;
  if (outcome == Outcome::kHooked) r = store::ReadableRecord(container);
  CollectFrom(static_cast<ObjectId>(store::GetRecordField(r, ObjectField::Child)), &state);
  return state.failed ? 0 : 1;
}

int16_t IsInUnselectableRegion(ObjectId object, uint32_t flags, uint32_t flags2) {
  uint32_t steps = store::GetObjectTableCapacity();
  while (object != 0 && store::GetObjectKind(object) == store::ObjectKind::Region && steps-- > 0) {
    ObjectId owner = store::GetParent(store::GetParent(object));
    if (owner == 0) return 0;
    const uint32_t ownerFlags = FlagsOf(owner);
    if ((flags2 & 0x100) && (ownerFlags & (1u << 25))) return 1;
    if ((flags & 0x2) && (ownerFlags & (1u << 20))) return 1;
    object = owner;
  }
  return 0;
}

void RectHandlePoints(Point* out, int16_t* count, const Rect* rect) {
  const int16_t mv = static_cast<int16_t>((rect->top + rect->bottom) / 2);
  const int16_t mh = static_cast<int16_t>((rect->left + rect->right) / 2);
  out[0] = {rect->top, rect->left};
  out[1] = {rect->top, mh};
  out[2] = {rect->top, rect->right};
  out[3] = {mv, rect->right};
  out[4] = {rect->bottom, rect->right};
  out[5] = {rect->bottom, mh};
  out[6] = {rect->bottom, rect->left};
  out[7] = {mv, rect->left};
  *count = 8;
}

namespace {

// Up to 61 points of a list of 8-byte FixedCoord points, rounded.
int32_t ReadPointList(store::DataHandle list, Point* out) {
  if (list == 0) return 0;
  uint32_t n = std::min<uint32_t>(store::GetDataBlockSize(list) / 8, kMaxHandlePoints);
  const auto* bytes = static_cast<const uint8_t*>(store::LockDataBlock(list));
  if (bytes == nullptr) return 0;
  for (uint32_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const store::RoutePoint*>(bytes + 8 * i);
    out[i] = {store::FixedCoordToInt(p->y), store::FixedCoordToInt(p->x)};
  }
  store::UnlockDataBlock(list);
  return static_cast<int32_t>(n);
}

Point Midpoint(const Point& a, const Point& b) {
  return {static_cast<int16_t>((a.v + b.v) / 2), static_cast<int16_t>((a.h + b.h) / 2)};
}

// Alternating vertex and edge midpoint over n points: 2n - 1 handles.
int16_t Alternate(const Point* points, int32_t n, Point* out) {
  if (n <= 0) return 0;
  int16_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    out[k++] = points[i];
    if (i + 1 < n) out[k++] = Midpoint(points[i], points[i + 1]);
  }
  return k;
}

}  // namespace

void GetRouteHandlePoints(ObjectId connector, Point* out, int16_t* count) {
  Point points[kMaxHandlePoints];
  int32_t n = ReadPointList(
      static_cast<store::DataHandle>(store::GetObjectField(connector, ObjectField::ConnectorPoints)),
      points);
  *count = Alternate(points, n, out);
}

void GetVertexHandlePoints(ObjectId object, Point* out, int16_t* count, int16_t open) {
  Point points[kMaxHandlePoints];
  int32_t n = ReadPointList(
      static_cast<store::DataHandle>(store::GetObjectField(object, ObjectField::PointList)), points);
  int16_t k = Alternate(points, n, out);
  // A closed list repeats its first point last: that vertex is already the
  // first handle, and the closing edge's midpoint ends the list.
  if (!open && k >= 3) --k;
  *count = k;
}

void GetArcHandlePoints(Point* out, int16_t* count, ObjectId connector) {
  win::POINT route[kMaxHandlePoints];
  int32_t n = GetRoutePoints(connector, route, kMaxHandlePoints);
  Rect ellipse{};
  int16_t start = 0, sweep = 0;
  if (n < 3 || !GetConnectorArcGeometry(connector, &ellipse, &start, &sweep)) {
    *count = 0;
    return;
  }
  // The 45-degree point of the drawn quarter: its middle angle picks one of
  // four points of a reference square, mapped into the ellipse's rectangle.
  const int32_t middle = ((sweep / 2 + start + 360) % 360 + 360) % 360;
  const int32_t index = std::clamp<int32_t>((middle - 45) / 90, 0, 3);
  static const Point kReference[4] = {{29, 171}, {171, 171}, {171, 29}, {29, 29}};
  Point mid = kReference[index];
  const Rect square{0, 0, 200, 200};
  MapPointBetweenRects(&mid, &square, &ellipse);
  out[0] = {route[0].y, route[0].x};
  out[1] = mid;
  out[2] = {route[n - 1].y, route[n - 1].x};
  *count = 3;
}

void GetObjectHandlePoints(ObjectId object, Point* out, int16_t* count) {
  *count = 0;
  if (!store::IsValidObject(object)) return;
  Rect r{};
  switch (ShapeOf(object)) {
    case ShapeCode::Box:
    case ShapeCode::Ellipse:
    case ShapeCode::RoundedBox:
    case ShapeCode::Wedge:
      r = GeometryRect(object);
      RectHandlePoints(out, count, &r);
      break;
    case ShapeCode::Polygon:
      if (GetActiveTool() == kModifyPolygonTool ||
          store::GetObjectKind(object) == store::ObjectKind::Connector) {
        GetVertexHandlePoints(object, out, count, 0);
      } else {
        store::GetShapeRect(object, &r);
        RectHandlePoints(out, count, &r);
      }
      break;
    case ShapeCode::Picture:
    case 8:
      store::GetShapeRect(object, &r);
      RectHandlePoints(out, count, &r);
      break;
    case ShapeCode::Polyline:
      GetVertexHandlePoints(object, out, count, 1);
      break;
    case ShapeCode::StraightConnector:
      GetRouteHandlePoints(object, out, count);
      break;
    case ShapeCode::CurvedTopConnector:
    case ShapeCode::CurvedSideConnector:
      GetArcHandlePoints(out, count, object);
      break;
    default:
      break;
  }
}

void SetHandleList(const Point* points, int16_t count) {
  g_handleCount = static_cast<int16_t>(std::clamp<int>(count, 0, kMaxHandles));
  std::copy(points, points + g_handleCount, g_handles);
}

int16_t GetHandleList(Point* out, int16_t capacity) {
  int16_t n = std::min(capacity, g_handleCount);
  std::copy(g_handles, g_handles + n, out);
  return n;
}

void ClearHandleList() { g_handleCount = 0; }

int16_t FindSelectionHandle(Point point, int16_t* index, int16_t askHook) {
  if (index) *index = -1;
  ObjectId current = GetCurrentObject();
  if (current == 0 && GetSelectionCount() == 0) return 0;
  int16_t tolerance = std::abs(QuarterPointsToLogical(shell::GetActivePageContext(), 12));
  for (int16_t i = 0; i < g_handleCount; ++i) {
    const Point& h = g_handles[i];
    if (point.v >= h.v - tolerance && point.v <= h.v + tolerance && point.h >= h.h - tolerance &&
        point.h <= h.h + tolerance) {
      if (index) *index = i;
      if (askHook) {
        int16_t kind = 0, kindIndex = 0;
        GetHandleKind(current, i, g_handleCount, &kind, &kindIndex);
        // The hook's answer replaces the hit; without a hook the hit stands,
        // whatever its kind (a connector end's kind is 0).
        if (store::GetHookTable().FilterHandleHit == nullptr) return 1;
        return store::CallFilterHandleHitHook(current, kind);
      }
      return 1;
    }
  }
  return 0;
}

int16_t GetHandleKind(ObjectId object, int16_t index, int16_t handleCount, int16_t* kind,
                      int16_t* kindIndex) {
  static const int16_t kRectKinds[8] = {7, 6, 5, 12, 11, 10, 9, 8};
  const uint16_t shape = ShapeOf(object);
  const bool last = index == handleCount - 1;
  *kind = 0;
  *kindIndex = 0;
  switch (shape) {
    case ShapeCode::Polygon:
      if (GetActiveTool() == kModifyPolygonTool) {
        *kindIndex = static_cast<int16_t>(index / 2);
        *kind = (index % 2 == 0) ? 3 : 4;
        return 1;
      }
      [[fallthrough]];
    case ShapeCode::Box:
    case ShapeCode::Ellipse:
    case ShapeCode::RoundedBox:
    case ShapeCode::Wedge:
    case ShapeCode::Picture:
      *kind = (index >= 0 && index < 8) ? kRectKinds[index] : 0;
      return 1;
    case ShapeCode::Polyline:
      *kindIndex = static_cast<int16_t>(index / 2);
      *kind = (index == 0 || last) ? 13 : (index % 2 == 0 ? 15 : 14);
      return 1;
    case ShapeCode::StraightConnector:
    case ShapeCode::CurvedTopConnector:
    case ShapeCode::CurvedSideConnector:
      *kindIndex = static_cast<int16_t>(index / 2);
      *kind = (index == 0 || last) ? 0 : (index % 2 == 0 ? 1 : 2);
      return 1;
    default:
      return 0;
  }
}

void DrawHandleMarks(const Point* points, int16_t count, int16_t solid) {
  win::HDC dc = shell::GetActivePageContext();
  if (dc == 0 || points == nullptr) return;
  const int sizeX = std::max(2, win::GetDeviceCaps(dc, win::LOGPIXELSX) / 10);
  const int sizeY = std::max(2, win::GetDeviceCaps(dc, win::LOGPIXELSY) / 10);
  for (int16_t i = 0; i < count; ++i) {
    win::POINT centre{points[i].h, points[i].v};
    win::LPtoDP(dc, &centre, 1);
    // The square in device pixels, taken back to logical units for the
    // inversion.
    win::POINT corners[4] = {
        {static_cast<int16_t>(centre.x - sizeX / 2), static_cast<int16_t>(centre.y - sizeY / 2)},
        {static_cast<int16_t>(centre.x - sizeX / 2 + sizeX), static_cast<int16_t>(centre.y - sizeY / 2 + sizeY)},
        {static_cast<int16_t>(centre.x - sizeX / 2 + 1), static_cast<int16_t>(centre.y - sizeY / 2 + 1)},
        {static_cast<int16_t>(centre.x - sizeX / 2 + sizeX - 1), static_cast<int16_t>(centre.y - sizeY / 2 + sizeY - 1)}};
    win::DPtoLP(dc, corners, 4);
    win::RECT outer{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    win::InvertRect(dc, &outer);
    if (!solid) {
      win::RECT inner{corners[2].x, corners[2].y, corners[3].x, corners[3].y};
      win::InvertRect(dc, &inner);
    }
  }
}

}  // namespace engine
