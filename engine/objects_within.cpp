/*
 * Decides by geometry which siblings of an object count as lying inside it. A candidate first
 * passes cheap box tests on centre distance and size, then, for round outlines, an ellipse test on
 * its centre. The listing walks the parent's children, applies that test to each one except the
 * object itself, and writes the matches into the caller's array. Nothing in the tree is changed.
 */
#include "engine/objects_within.h"

#include <cstdlib>

#include "store/hook_table.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

namespace {

using store::ObjectField;
using store::ObjectId;

struct Box {
  int64_t cx, cy, w, h;
};

Box BoxOf(ObjectId object) {
  return Box{store::GetObjectField(object, ObjectField::CenterX), store::GetObjectField(object, ObjectField::CenterY),
             store::GetObjectField(object, ObjectField::Width), store::GetObjectField(object, ObjectField::Height)};
}

}  // namespace

bool IsWithinObject(ObjectId inner, ObjectId outer) {
  if (inner == 0 || outer == 0 || inner == outer) return false;
  const auto shape = static_cast<uint16_t>(store::GetObjectField(outer, ObjectField::Shape));
  if (shape < store::ShapeCode::Box || shape > store::ShapeCode::Polyline) return false;
  const Box in = BoxOf(inner), out = BoxOf(outer);
  // The 64-bit values keep the differences and their doubles from overflowing. With a width of 101
  // and a distance of 50, 100 < 101 counts as inside, where a halved width of 50 would reject it.
  const int64_t dx = std::llabs(in.cx - out.cx), dy = std::llabs(in.cy - out.cy);
  // Doubled, so that an odd size's half is not rounded away.
  if (2 * dx >= out.w || 2 * dy >= out.h) return false;
  if (in.w > out.w || in.h > out.h) return false;
  if (shape == store::ShapeCode::Ellipse || shape == store::ShapeCode::Wedge) {
    // (dx / a)^2 + (dy / b)^2 < 1 with a, b the half sizes, in doubles:
    // the squares of 32-bit coordinates pass 64 bits once multiplied.
    const double a = static_cast<double>(out.w) / 2, b = static_cast<double>(out.h) / 2;
    // Neither divisor can be zero here: an outer width or height of 0 has already failed the
    // strict distance test.
    const double x = static_cast<double>(dx) / a, y = static_cast<double>(dy) / b;
    if (x * x + y * y >= 1.0) return false;
  }
  return true;
}

int16_t ListObjectsWithin(ObjectId object, int16_t withPortNodes, int16_t askHook, ObjectId* list,
                          int16_t capacity, int16_t* count) {
  *count = 0;
  const ObjectId parent = store::GetParent(object);
  if (object == 0 || parent == 0) return 1;
  // The table's capacity bounds the walk, so a sibling chain that loops still ends.
  int32_t steps = store::GetObjectTableCapacity();
  for (ObjectId s = store::GetFirstChild(parent); s != 0 && steps-- > 0; s = store::GetNextSibling(s)) {
    if (s == object || !IsWithinObject(s, object)) continue;
    if (!withPortNodes && store::IsPortNode(s)) continue;
    // The hook comes last and is asked only about siblings that passed the other tests.
    if (askHook && !store::CallFilterSelectHook(s)) continue;
    // Checked only once another match turns up, so a list that is filled exactly still returns 1.
    if (*count >= capacity) return 0;
    list[(*count)++] = s;
  }
  return 1;
}

}  // namespace engine
