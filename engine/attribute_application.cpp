/*
 * Merges partial change records into objects and into the defaults for new text; a sentinel in a
 * field leaves that field alone. The visual path filters the list, classifies the page's
 * connectors, rewrites each object's record and re-routes the affected connectors last, when the
 * listed nodes and regions have been laid out. The text path goes by the selection: a single
 * object that is not a group takes the record whole, while several objects or a group's members
 * have it merged. Both text routes end in RelayoutText, which also brings a master page's change
 * to its copies and views.
 */
#include "engine/attribute_application.h"

#include <vector>

#include "engine/connector_classes.h"
#include "engine/connector_editing.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_variables.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "engine/text_objects.h"
#include "shell/page_window.h"
#include "shell/text_attribute_controls.h"
#include "store/object_fields.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

using store::ObjectField;
using store::ObjectId;
using store::VisualAttributes;

namespace {

constexpr uint16_t kMessageCannotClassifyArrows = 121;
constexpr uint16_t kUnchangedFill = 0xFFFF;
constexpr int32_t kUnchangedLine = -1;
constexpr uint32_t kUnchangedByte = 0xFF;

uint32_t Flags(ObjectId object) {
  return static_cast<uint32_t>(store::GetObjectField(object, ObjectField::Flags));
}
bool KeepsAttributes(ObjectId object) { return (Flags(object) & kKeepAttributesFlag) != 0; }
bool IsGroupNode(ObjectId object) { return (Flags(object) & store::ObjectFlag::GROUP) != 0; }

// Fills that draw without a fill colour of their own (none, solid in the
// text colour and the plain patterns), and 20, which keeps the colour it
// has.
bool FillKeepsColour(uint16_t fill) {
  return fill == 0 || fill == 1 || fill == 2 || fill == 4 || fill == 8 || fill == 20;
}

// Byte `index` of the colour word taken from the changes unless it holds
// 255.
void MergeColourByte(uint32_t changes, uint32_t* colour, int index) {
  // With index 2 the shift is 16: changes 0xFF05FFFF and colour 0x01020304 give the value 0x05 and
  // the result 0x01050304. The other three bytes of the colour stay.
  const int shift = 8 * index;
  const uint32_t value = (changes >> shift) & 0xFF;
  if (value == kUnchangedByte) return;
  *colour = (*colour & ~(0xFFu << shift)) | (value << shift);
}

// Invalidated on both sides of the reshape, so that the area of the old route is redrawn as well
// as that of the new one.
void Reroute(ObjectId connector) {
  InvalidateObject(connector);
  ReshapeConnector(connector);
  InvalidateObject(connector);
}

bool Listed(const ObjectId* list, int32_t count, ObjectId id) {
  for (int32_t i = 0; i < count; ++i)
    if (list[i] == id) return true;
  return false;
}

int16_t Pick(int16_t change, int16_t present) { return change != kTextUnchanged ? change : present; }

}  // namespace

// ---- Visual attributes ----

void InitVisualAttributeChanges(VisualAttributes* record, int32_t value) {
  *record = VisualAttributes{};
  // With -1 the unsigned conversions wrap to 0xFFFFFFFF and 0xFFFF, which are exactly the values
  // the merge takes as unchanged. Geometry and shape stay zero; the merge does not read them from
  // a change record.
  record->lineType = value;
  record->thickness = value;
  record->color = static_cast<uint32_t>(value);
  record->fill = static_cast<uint16_t>(value);
}

void MergeVisualAttributes(const VisualAttributes& changes, VisualAttributes* record,
                           int16_t isPicture, int16_t isGroup) {
  if (!isPicture && !isGroup) {
    if (changes.lineType != kUnchangedLine) record->lineType = changes.lineType;
    if (changes.thickness != kUnchangedLine) record->thickness = changes.thickness;
  }
  if (!isPicture && changes.fill != kUnchangedFill) {
    // Tests the old fill, so it must come before the new one is stored. Fill 0 changed to 3 with
    // colour 0x01050008 clears byte 2 and gives 0x01000008; a fill colour in the changes is merged
    // further down and so survives the clearing.
    if (record->fill == 0 && !FillKeepsColour(changes.fill)) record->color &= ~0x00FF0000u;
    record->fill = changes.fill;
  }
  // Byte 0 is the drawing mode, 1 the text colour, 2 the fill colour and 3 the line colour. A
  // group takes bytes 0 and 2; a picture takes all four although its styles are kept.
  MergeColourByte(changes.color, &record->color, 0);
  if (!isGroup) {
    MergeColourByte(changes.color, &record->color, 3);
    MergeColourByte(changes.color, &record->color, 1);
  }
  MergeColourByte(changes.color, &record->color, 2);
}

int16_t ApplyVisualAttributes(const ObjectId* list, int32_t count, const VisualAttributes& changes) {
  std::vector<ObjectId> objects;
  objects.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i)
    if (store::IsValidObject(list[i]) && !KeepsAttributes(list[i])) objects.push_back(list[i]);
  // Nothing left to change counts as success. The test also guards objects[0] below.
  if (objects.empty()) return 1;
  const auto n = static_cast<int32_t>(objects.size());

  // Classified before anything changes, so a failure leaves every object
  // as it was.
  ConnectorClasses classes;
  // The connectors come from the first object's page alone, so callers should pass objects of one
  // page.
  const ObjectId header = store::GetConnectorHeader(store::GetPageOfObject(objects[0]));
  if (!classes.Classify(header, n, objects.data(), 0)) {
    store::ShowErrorMessage(kMessageCannotClassifyArrows);
    return 0;
  }

  for (ObjectId object : objects) {
    InvalidateObject(object);
    VisualAttributes visuals{};
    store::ReadObjectVisuals(object, &visuals);
    // Merging starts from the object's own record, so geometry, shape and each unchanged field are
    // written back as they were read.
    MergeVisualAttributes(changes, &visuals, visuals.shape == store::ShapeCode::Picture ? 1 : 0,
                          IsGroupNode(object) ? 1 : 0);
    store::WriteObjectVisuals(object, &visuals);
    // A connector classed as inner or boundary is left for the loops below: an object at one of
    // its ends may come later in this list and still have its old layout. Other listed connectors
    // are reshaped right here.
    if (store::IsNode(object) || store::IsRegion(object)) {
      RelayoutObject(object, 0);
    } else if (store::IsConnector(object) &&
               !Listed(classes.inner, classes.innerCount, object) &&
               !Listed(classes.boundary, classes.boundaryCount, object)) {
      ReshapeConnector(object);
    }
    InvalidateObject(object);
  }
  for (int16_t i = 0; i < classes.innerCount; ++i) Reroute(classes.inner[i]);
  for (int16_t i = 0; i < classes.boundaryCount; ++i) Reroute(classes.boundary[i]);
  return 1;
}

// ---- Text attributes ----

TextAttributes UnchangedTextAttributes() {
  // The two zeros are the style masks: with no bits to set or clear, a merge leaves the style
  // alone, so they need no sentinel.
  return TextAttributes{kTextUnchanged, 0, 0, kTextUnchanged, kTextUnchanged, kTextUnchanged,
                        kTextUnchanged};
}

// The text is wrapped again before a label is fitted, since the fit depends on the wrapped text.
// Objects on ordinary pages are finished after that; page numbers from kFirstMasterPageNumber up
// go on to the copies or views.
void RelayoutText(ObjectId object, store::BlockHandle block) {
  if (block == 0) return;
  RewrapTextBlock(block);
  InvalidateTextBlock(block);
  if (IsLabelObject(object)) {
    InvalidateObject(object);
    FitLabelToText(object, block, 0);
  }
  const ObjectId page = store::GetPageOfObject(object);
  if (!store::IsPage(page) ||
      static_cast<int16_t>(store::GetObjectField(page, ObjectField::PageNumber)) <
          shell::kFirstMasterPageNumber)
    return;
  if (IsVariableText(object)) {
    RebuildCopiesOfMasterObject(object);
  } else {
    const store::Rect view = GetTextBlockView(block);
    shell::InvalidateMasterPageViews(&view);
  }
}

void SetTextBlockAttributes(ObjectId object, store::BlockHandle block, const TextAttributes& record) {
  if (block == 0) return;
  // Both style bytes get the set byte, so the block takes that style and a clear mask in the
  // caller's record has no effect here.
  TextAttributes whole = record;
  whole.clearStyle = record.setStyle;
  CopyTextAttributesToBlock(block, whole);
  RelayoutText(object, block);
}

int16_t MergeTextBlockAttributes(ObjectId object, const TextAttributes& changes) {
  // Asked before the block is fetched for editing, so an object without text is turned away
  // untouched.
  if (GetTextBlock(object) == 0) return 0;
  const store::BlockHandle block = GetTextBlockForEdit(object);
  using F = TextBlockField;
  const int16_t font = Pick(changes.font, GetTextBlockField(block, F::Font));
  // Clearing comes after setting, so a bit in both masks ends up off. Style 0x01 with set 0x02 and
  // clear 0x01 gives 0x02.
  const auto style = static_cast<int16_t>(
      ((GetTextBlockField(block, F::Style) | changes.setStyle) & ~changes.clearStyle) & 0xFF);
  SetTextBlockFields(block, {{F::Font, font},
                             {F::Style, style},
                             {F::Colour, Pick(changes.colour, GetTextBlockField(block, F::Colour))},
                             {F::Justification, Pick(changes.justification,
                                                     GetTextBlockField(block, F::Justification))}});
  if (changes.pointSize != kTextUnchanged) {
    // Measured with the merged font and style, not with those of the change record, which may hold
    // -2. Without a new point size all three heights stay.
    const int16_t lineHeight = shell::GetFontLineHeight(font, style, changes.pointSize);
    SetTextBlockFields(block, {{F::CharHeight, changes.pointSize},
                               {F::FontLineHeight, lineHeight},
                               {F::LineHeight, lineHeight}});
  }
  RelayoutText(object, block);
  return 1;
}

namespace {

// The defaults take the changes: a font, a line height (with the point
// size) and a justification given. The style is merged into the one new
// text takes (the first byte) and both bytes keep it, so a style read from
// the settings survives a merge.
void MergeIntoDefaults(const TextAttributes& changes) {
  TextAttributes& d = DefaultTextAttributes();
  d.font = Pick(changes.font, d.font);
  const auto style = static_cast<uint8_t>((d.clearStyle | changes.setStyle) & ~changes.clearStyle);
  d.clearStyle = d.setStyle = style;
  // The point size is taken only together with a line height, which keeps the two a matching pair;
  // a record giving a point size alone changes neither.
  if (changes.lineHeight != kTextUnchanged) {
    d.lineHeight = changes.lineHeight;
    d.pointSize = Pick(changes.pointSize, d.pointSize);
  }
  d.justification = Pick(changes.justification, d.justification);
}

// The record becomes the defaults, its set byte the style; a field left
// unchanged keeps the default it had.
void ReplaceDefaults(const TextAttributes& record) {
  TextAttributes& d = DefaultTextAttributes();
  d.font = Pick(record.font, d.font);
  // The style has no unchanged value: a record with no set bits makes the default style plain.
  d.clearStyle = d.setStyle = record.setStyle;
  d.lineHeight = Pick(record.lineHeight, d.lineHeight);
  d.justification = Pick(record.justification, d.justification);
  d.colour = Pick(record.colour, d.colour);
  d.pointSize = Pick(record.pointSize, d.pointSize);
}

struct MemberStep {
  const TextAttributes* changes;
};

int16_t MergeMemberText(ObjectId member, void* data) {
  const uint32_t flags = Flags(member);
  // One mask tests both flags: members that keep their attributes are passed over, and so is the
  // text of a nested group node itself.
  if ((flags & (kKeepAttributesFlag | store::ObjectFlag::GROUP)) == 0)
    MergeTextBlockAttributes(member, *static_cast<MemberStep*>(data)->changes);
  return 1;
}

}  // namespace

int16_t ApplyTextAttributes(const TextAttributes& changes, int16_t toSelection, int16_t asDefault) {
  const int16_t count = GetSelectionCount();
  const ObjectId* selection = GetSelectionList();
  // The count is tested first, so an empty selection list is not read.
  const bool singleObject = count == 1 && !IsGroupNode(selection[0]);
  // The defaults are handled before the selection is looked at, so they change even when nothing
  // is selected or the one selected object keeps its attributes.
  if (asDefault) {
    if (count == 0 || singleObject)
      ReplaceDefaults(changes);
    else
      MergeIntoDefaults(changes);
  }
  if (!toSelection || count == 0) return 1;
  if (singleObject) {
    // The flag is tested before GetOrCreateTextBlock, so no text is made for an object that will
    // not take the record.
    if (!KeepsAttributes(selection[0]))
      SetTextBlockAttributes(selection[0], GetOrCreateTextBlock(selection[0]), changes);
    return 1;
  }
  // The selection is copied: laying texts out may refresh what is selected.
  const std::vector<ObjectId> objects(selection, selection + count);
  MemberStep step{&changes};
  for (ObjectId object : objects) {
    if (!store::IsValidObject(object) || KeepsAttributes(object)) continue;
    if (IsGroupNode(object))
      store::WalkSubtree(object, 0, MergeMemberText, &step);
    else
      MergeTextBlockAttributes(object, changes);
  }
  return 1;
}

}  // namespace engine
