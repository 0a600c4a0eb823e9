#include "engine/frame_picture.h"

#include <cstdint>
#include <vector>

#include "engine/connector_classes.h"
#include "engine/connector_drawing.h"
#include "engine/drawing_resources.h"
#include "engine/node_creation.h"
#include "engine/object_deletion.h"
#include "engine/objects_within.h"
#include "engine/rendering.h"
#include "shell/drawing_context.h"
#include "shell/settings_values.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/pictures.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;

namespace {

constexpr uint16_t kIdNoObjectsInFrame = 52;
constexpr uint16_t kIdCannotClassifyArrows = 121;
constexpr uint16_t kIdPictureTooBig = 252;
constexpr int16_t kPictureLineType = 0;
constexpr int16_t kPictureFill = 2;
constexpr int32_t kPictureThickness = 0x8000;

// Paints into the picture being recorded for as long as it lives, then puts
// the paint context back as it was.
class RecordingTarget {
 public:
  explicit RecordingTarget(const store::Rect& frame)
      : dc_(shell::GetDrawingContext()), window_(shell::GetDrawingWindow()), paint_(shell::GetUpdateRect()) {
    shell::SetDrawingContext(store::GetPictureRecordingContext());
    shell::SetDrawingWindow(0);
    shell::SetUpdateRect(frame);
    ForgetPenAndBrush();
  }
  ~RecordingTarget() {
    FreeCrossingTable();
    store::ClosePictureMetafile();
    ForgetPenAndBrush();
    shell::SetDrawingContext(dc_);
    shell::SetDrawingWindow(window_);
    shell::SetUpdateRect(paint_);
  }
  RecordingTarget(const RecordingTarget&) = delete;
  RecordingTarget& operator=(const RecordingTarget&) = delete;

 private:
  win::HDC dc_;
  win::HWND window_;
  store::Rect paint_;
};

// The frame goes again when no picture is made of it.
ObjectId Discard(ObjectId box, uint16_t message) {
  store::ShowErrorMessage(message);
  InvalidateObject(box);
  DeleteNode(box, kDeleteQuiet);
  return 0;
}

}  // namespace

void SetObjectPicture(ObjectId node, store::BlockHandle picture) {
  const auto old = static_cast<store::BlockHandle>(store::GetObjectField(node, ObjectField::Picture));
  const bool wasPicture = store::GetObjectField(node, ObjectField::Shape) == store::ShapeCode::Picture;
  if (!wasPicture) {
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Picture);
    store::SetObjectField(node, ObjectField::LineType, kPictureLineType);
    store::SetObjectField(node, ObjectField::Fill, kPictureFill);
    store::SetObjectField(node, ObjectField::Thickness, kPictureThickness);
  }
  // Written first, so that the undo snapshot keeps its own copy of the
  // old picture before it is freed here.
  store::SetObjectField(node, ObjectField::Picture, static_cast<int32_t>(picture));
  if (wasPicture && old != 0 && old != picture) store::DeletePictureMetafile(old);
}

ObjectId CreatePictureOfFrame(ObjectId page) {
  const ObjectId box = CreateBox(page, 1);
  if (box == 0) return 0;
  store::Rect frame{};
  store::GetShapeRect(box, &frame);

  // What lies within the frame among its siblings, port nodes too: a group
  // is one sibling, drawn whole with its members.
  std::vector<ObjectId> inside(static_cast<size_t>(INT16_MAX));
  int16_t count = 0;
  ListObjectsWithin(box, 1, 0, inside.data(), INT16_MAX, &count);
  if (count == 0) return Discard(box, kIdNoObjectsInFrame);

  ConnectorClasses classes;
  if (!classes.Classify(store::GetConnectorHeader(page), count, inside.data(), 0))
    return Discard(box, kIdCannotClassifyArrows);
  const store::BlockHandle picture = store::OpenPictureMetafile(&frame);
  if (picture == 0) return Discard(box, kIdPictureTooBig);
  {
    RecordingTarget target(frame);
    // In the page's own order: connectors under the nodes while nodes
    // overlay them, else over them.
    const bool overlay = shell::GetDocumentSettings().NodesOverlay != 0;
    auto drawConnectors = [&] {
      for (int16_t i = 0; i < classes.innerCount; ++i) DrawObjectTree(classes.inner[i]);
    };
    if (overlay) drawConnectors();
    for (int16_t i = 0; i < count; ++i) DrawObjectTree(inside[static_cast<size_t>(i)]);
    if (!overlay) drawConnectors();
  }
  store::PictureRecord record{};
  if (!store::ReadPictureRecord(picture, &record) || record.metafile == 0) {
    store::DeletePictureMetafile(picture);
    return Discard(box, kIdPictureTooBig);
  }
  SetObjectPicture(box, picture);
  InvalidateObject(box);
  return box;
}

}  // namespace engine
