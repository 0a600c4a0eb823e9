/*
 * Moves the selected objects to centres worked out from the boxes of one or two reference objects.
 * AlignCommand copies the usable part of the selection into its own list, opens one undo step,
 * gets the picked references or the angle where the command needs them, and hands each object to
 * one of the four Align functions. Those read the boxes afresh on each call and finish in
 * MoveNodeTo, so a reference that moved during the loop would change the result for the objects
 * after it. The last confirmed radial angle is the state kept between commands.
 */
#include "engine/align.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/connector_attributes.h"
#include "engine/connector_editing.h"
#include "engine/connector_geometry.h"
#include "engine/object_geometry.h"
#include "engine/picking.h"
#include "engine/selection_state.h"
#include "shell/engine_dialogs.h"
#include "shell/status_line.h"
#include "store/object_table.h"
#include "store/undo.h"

namespace engine {

using store::FixedCoord;
using store::ObjectId;

namespace {

constexpr uint16_t kFilterNoConnectors = 0x2;
constexpr uint16_t kFilterNoConnectorsNorCurrent = 0x202;
// Nodes and regions, as the references of Between and Projection are.
constexpr int16_t kReferenceKinds = 22;
// The pick mask belongs in the high half of the word; the low half stays zero.
constexpr uint32_t kReferencePickMasks = static_cast<uint32_t>(kPick2No200000) << 16;
constexpr uint16_t kPromptFirstReference = 185;
constexpr uint16_t kPromptSecondReference = 184;
// Whole page units back to FixedCoord in the radial step.
constexpr double kRadialUnitFactor = 8191.0;

// The angle Radial Align offers next time.
int16_t g_radialAngle = 0;

// x and y are the centre, not a corner, while width and height are full extents, so a side lies
// half an extent away from x or y.
struct Box {
  FixedCoord x = 0, y = 0, width = 0, height = 0;
};

Box BoxOf(ObjectId object) {
  Box b;
  GetObjectCenterPoint(object, &b.x, &b.y);
  GetObjectDimensions(object, &b.width, &b.height);
  return b;
}

// Side arithmetic in 64 bits: a damaged record's coordinates cannot
// overflow, they are held at the coordinate range.
FixedCoord Sum(int64_t a, int64_t b, int64_t c) { return SaturateFixed(a + b + c); }

// Leaves the prompt showing; AlignCommand clears the status line once at its end. A result of 0 is
// taken there as a cancelled pick.
ObjectId PickReference(ObjectId page, uint16_t prompt) {
  shell::ShowStatusText(prompt);
  return PickObject(kReferenceKinds, page, kReferencePickMasks);
}

}  // namespace

// Keeps one of the object's own coordinates and takes the other from the reference. Any command
// but 142 is treated as vertical.
void AlignCentreLine(ObjectId object, ObjectId reference, uint16_t command) {
  const Box own = BoxOf(object), ref = BoxOf(reference);
  if (command == kAlignHorizontal)
    MoveNodeTo(object, own.x, ref.y);
  else
    MoveNodeTo(object, ref.x, own.y);
}

namespace {

// The centre coordinate at which a side of the object meets a side of the
// reference, for the four commands from the first of a row (143 or 147):
// own near side to reference near side, near to far, far to near, far to
// far (near: left or top).
FixedCoord MeetSide(FixedCoord refCentre, FixedCoord refExtent, FixedCoord ownExtent, int step) {
  // With a reference centred at 100 and 40 wide, and an object 20 wide, steps 0 to 3 give centres
  // 90, 130, 70 and 110. At step 0 the object's left side is at 90 - 10 = 80, which is the
  // reference's left side, 100 - 20.
  const int64_t refHalf = refExtent / 2, ownHalf = ownExtent / 2;
  return Sum(refCentre, step % 2 == 0 ? -refHalf : refHalf, step < 2 ? ownHalf : -ownHalf);
}

}  // namespace

void AlignHorizontalSides(ObjectId object, ObjectId reference, uint16_t command) {
  // Tested before the subtraction below, because MeetSide expects a step from 0 to 3 and would
  // turn any other value into some position as well.
  if (command < kAlignLeftToLeft || command > kAlignRightToRight) return;
  const Box own = BoxOf(object), ref = BoxOf(reference);
  MoveNodeTo(object, MeetSide(ref.x, ref.width, own.width, command - kAlignLeftToLeft), own.y);
}

void AlignVerticalSides(ObjectId object, ObjectId reference, uint16_t command) {
  if (command < kAlignTopToTop || command > kAlignBottomToBottom) return;
  const Box own = BoxOf(object), ref = BoxOf(reference);
  MoveNodeTo(object, own.x, MeetSide(ref.y, ref.height, own.height, command - kAlignTopToTop));
}

void AlignCentre(ObjectId object, ObjectId reference, ObjectId second, uint16_t command) {
  const Box ref = BoxOf(reference);
  switch (command) {
    case kAlignCenter:
      MoveNodeTo(object, ref.x, ref.y);
      break;
    case kAlignBetween: {
      const Box other = BoxOf(second);
      // The sum is made in 64 bits because two coordinates near the limit would overflow 32; their
      // mean lies between them, so it needs no saturation.
      MoveNodeTo(object, static_cast<FixedCoord>((int64_t{ref.x} + other.x) >> 1),
                 static_cast<FixedCoord>((int64_t{ref.y} + other.y) >> 1));
      break;
    }
    case kAlignProjection: {
      const Box other = BoxOf(second);
      // References at 10 and 30 give 2 * 30 - 10 = 50, as far beyond the second as the second is
      // from the first.
      MoveNodeTo(object, Sum(2 * int64_t{other.x}, -int64_t{ref.x}, 0),
                 Sum(2 * int64_t{other.y}, -int64_t{ref.y}, 0));
      break;
    }
    case kAlignRadial: {
      const Box own = BoxOf(object);
      const double distance = GetDistance(own.x, own.y, ref.x, ref.y);
      // Going back through int32_t restores the sign, so an angle of -90 arrives as -90 and not as
      // a huge unsigned number.
      const double degrees = static_cast<int32_t>(second);
      const double a = degrees * (1.0 / 180.0) * std::numbers::pi;
      // The products are truncated as whole FixedCoord steps; far points are
      // held at the coordinate range rather than wrapped.
      const auto dx = static_cast<int64_t>(std::cos(a) * distance * kRadialUnitFactor);
      const auto dy = static_cast<int64_t>(std::sin(a) * distance * kRadialUnitFactor);
      // The sine part is subtracted because page y grows downward: 0 degrees puts the object to
      // the right of the reference, 90 degrees above it.
      MoveNodeTo(object, Sum(ref.x, dx, 0), Sum(ref.y, -dy, 0));
      break;
    }
    default:
      break;
  }
}

int16_t AlignCommand(uint16_t command) {
  const bool picks = command == kAlignBetween || command == kAlignProjection;
  const int16_t count = GetSelectionCount();
  const ObjectId reference = GetCurrentObject();
  if (count < (picks ? 1 : 2) || store::IsConnector(reference)) return 0;
  // Between and Projection skip this test because they take their references from picks, not from
  // the current object.
  if (!picks && !store::IsValidObject(reference)) return 0;
  std::vector<ObjectId> objects;
  FilterObjectList(&objects, GetSelectionList(), count,
                   picks ? kFilterNoConnectors : kFilterNoConnectorsNorCurrent);
  if (objects.empty()) return 0;

  // From here on there is no early return: a cancelled pick or prompt leaves done at 0 but still
  // reaches CloseUndoStep.
  store::OpenUndoStep(0);
  int16_t done = 0;
  if (picks) {
    const ObjectId page = GetCurrentPage();
    ObjectId first = PickReference(page, kPromptFirstReference);
    ObjectId second = first ? PickReference(page, kPromptSecondReference) : 0;
    if (first && second) {
      for (ObjectId object : objects) {
        if (command == kAlignBetween) {
          // A selected reference stays put, since moving it would shift the midpoint for the
          // objects still to come.
          if (object == first || object == second) continue;
          AlignCentre(object, first, second, kAlignBetween);
        } else {
          AlignCentre(object, first, second, kAlignProjection);
          // The pair slides along, so the objects continue the row in list order: references at 10
          // and 30 send the first object to 50, and then 30 and 50 send the next to 70.
          first = second;
          second = object;
        }
      }
      done = 1;
    }
  } else if (command == kAlignRadial) {
    int16_t angle = g_radialAngle;
    if (shell::PromptRadialAngle(&angle)) {
      g_radialAngle = angle;
      for (ObjectId object : objects)
        if (object != reference)
          AlignCentre(object, reference, static_cast<ObjectId>(static_cast<int32_t>(angle)),
                      kAlignRadial);
      done = 1;
    }
  } else {
    for (ObjectId object : objects) {
      // Aligned against itself, the reference would move: left to right would shift it by its own
      // width.
      if (object == reference) continue;
      switch (command) {
        case kAlignHorizontal:
        case kAlignVertical: AlignCentreLine(object, reference, command); break;
        case kAlignLeftToLeft:
        case kAlignLeftToRight:
        case kAlignRightToLeft:
        case kAlignRightToRight: AlignHorizontalSides(object, reference, command); break;
        case kAlignTopToTop:
        case kAlignTopToBottom:
        case kAlignBottomToTop:
        case kAlignBottomToBottom: AlignVerticalSides(object, reference, command); break;
        case kAlignCenter: AlignCentre(object, reference, 0, kAlignCenter); break;
        default: break;
      }
    }
    done = 1;
  }
  store::CloseUndoStep();
  shell::ClearStatusText();
  return done;
}

}  // namespace engine
