/*
 * Keeps an object's text in two memory blocks, a packed record and a character buffer whose handle
 * the record stores, and places that text on its shape. Fields are reached through a table of
 * offsets and widths and checked against the block's real size. Creating, copying and freeing
 * handle the two blocks as a pair, with the record owning its buffer. Placement starts from the
 * text geometry stored on the object, turns it into a rectangle, insets that to the view and
 * shifts the frame by the object's text offset. Wrapping comes last, because it works from the
 * rectangles already stored in the block.
 */
#include "engine/text_block.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/connector_settings.h"
#include "engine/text_attributes.h"
#include "engine/text_layout.h"
#include "shell/drawing_context.h"
#include "shell/page_window.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace engine {

namespace {

// A row is found by the numeric value of its TextBlockField, so a new field needs its row at the
// same position as in the enum. Style takes one byte, which puts the fields after it at odd
// offsets; that is why values are moved byte by byte.
struct FieldPlace {
  int16_t offset;
  int16_t width;
};

// Offsets of the 16-bit and 8-bit fields, in TextBlockField order.
constexpr FieldPlace kFieldPlaces[] = {
    {16, 2},  // LineHeight
    {18, 2},  // CharHeight
    {20, 2},  // SelStart
    {22, 2},  // SelEnd
    {24, 2},  // Active
    {26, 2},  // Justification
    {28, 2},  // Length
    {30, 2},  // MaxLength
    {36, 2},  // LineCapacity
    {38, 2},  // WrapMode
    {40, 2},  // Font
    {42, 1},  // Style
    {43, 2},  // Colour
    {45, 2},  // FontLineHeight
    {47, 2},  // Dc
    {49, 2},  // Window
    {51, 2},  // LineCount
};

// The record's bytes when the block holds at least `end` bytes, else null.
uint8_t* RecordBytes(store::BlockHandle block, uint32_t end) {
  // `end` is the offset just past the last byte wanted, so null stands for a missing block as well
  // as for a record too short to hold the field.
  if (block == 0) return nullptr;
  // One look at the descriptor answers both the size and the address.
  const store::BlockDescriptor* d = store::ExamineHandle(block);
  return d != nullptr && d->size >= end ? static_cast<uint8_t*>(d->data) : nullptr;
}

int16_t ReadI16(const uint8_t* p) {
  // The cast restores the sign: the bytes FE FF read as -2.
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}
void WriteI16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
uint32_t ReadU32(const uint8_t* p) {
  // The bytes are widened to unsigned before shifting; a high byte of 0x80 or more shifted by 24
  // as an int would run into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void WriteU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// Writes a field into a record of `size` bytes when the record holds it.
void WriteField(uint8_t* p, uint32_t size, TextBlockField field, int16_t value) {
  const FieldPlace& place = kFieldPlaces[static_cast<int>(field)];
  // A field beyond the end of a shorter record is dropped without a report; GetTextBlockField
  // gives 0 for the same field.
  if (static_cast<uint32_t>(place.offset + place.width) > size) return;
  if (place.width == 1) {
    p[place.offset] = static_cast<uint8_t>(value & 0xFF);
  } else {
    WriteI16(p + place.offset, value);
  }
}

void WriteRect(uint8_t* p, const store::Rect& r) {
  // Rectangles are stored as top, left, bottom, right, the order ReadTextBlockRect has to match.
  WriteI16(p, r.top);
  WriteI16(p + 2, r.left);
  WriteI16(p + 4, r.bottom);
  WriteI16(p + 6, r.right);
}

// FontMaxChars is a 32-bit setting; the record keeps a 16-bit maximum.
int16_t CurrentMaxChars() {
  // Clamping keeps a large setting from wrapping to a negative maximum: 40000 becomes 32767, and a
  // negative setting 0.
  int32_t max_chars = shell::GetDocumentSettings().FontMaxChars;
  return static_cast<int16_t>(std::clamp<int32_t>(max_chars, 0, INT16_MAX));
}

// The block and its buffer of textBytes, the record written from values in
// one pass.
store::BlockHandle MakeTextBlock(const store::Rect& frame, const store::Rect& view,
                                 const TextBlockValues& values, uint32_t textBytes,
                                 uint8_t** chars) {
  *chars = nullptr;
  store::BlockHandle block = store::AllocUnclearedHandle(kNewTextBlockSize);
  if (block == 0) return 0;
  // With a length above 0 the buffer's bytes are undefined until the caller fills them through
  // `chars`; a text without characters starts with a zeroed buffer.
  store::BlockHandle text = values.length > 0 ? store::AllocUnclearedHandle(textBytes) : store::AllocHandle(textBytes);
  if (text == 0) {
    // The record must not outlive the failed buffer; the caller gets 0 with `chars` still null and
    // has nothing to release.
    store::FreeHandle(block);
    return 0;
  }
  // The record's address is taken after both allocations, so none of them comes between fetching
  // the pointer and using it.
  uint8_t* p = static_cast<uint8_t*>(store::GetHandleData(block));
  std::memset(p, 0, kNewTextBlockSize);
  WriteRect(p + kTextBlockFrameOffset, frame);
  WriteRect(p + kTextBlockViewOffset, view);
  WriteU32(p + kTextBlockTextOffset, text);
  // The record was just cleared: what stays zero needs no write.
  const TextBlockFieldValue fields[] = {
      {TextBlockField::LineHeight, values.lineHeight},
      {TextBlockField::CharHeight, values.charHeight},
      {TextBlockField::SelStart, values.selStart},
      {TextBlockField::SelEnd, values.selEnd},
      {TextBlockField::Justification, values.justification},
      {TextBlockField::Length, values.length},
      {TextBlockField::MaxLength, values.maxLength},
      {TextBlockField::LineCapacity, kNewLineCapacity},
      {TextBlockField::WrapMode, values.wrapMode},
      {TextBlockField::Font, values.font},
      {TextBlockField::Style, values.style},
      {TextBlockField::Colour, values.colour},
      {TextBlockField::FontLineHeight, values.fontLineHeight},
  };
  // Active, Dc, Window and LineCount are not in the list and so start at 0.
  for (const TextBlockFieldValue& v : fields) WriteField(p, kNewTextBlockSize, v.field, v.value);
  *chars = static_cast<uint8_t*>(store::GetHandleData(text));
  return block;
}

}  // namespace

store::BlockHandle NewFilledTextBlock(const store::Rect& frame, const store::Rect& view,
                                      const TextBlockValues& values, uint8_t** chars) {
  // A negative length is no size: such a block gets an empty buffer.
  const uint32_t textBytes = values.length > 0 ? static_cast<uint32_t>(values.length) : 0;
  // The buffer is exactly as long as the text, with no room for a terminator. The caller has to
  // write values.length characters through `chars`, which is null when the result is 0.
  return MakeTextBlock(frame, view, values, textBytes, chars);
}

store::BlockHandle NewTextBlock(const store::Rect& frame, const store::Rect& view,
                                uint32_t textBytes) {
  TextBlockValues values;
  // The maximum comes from the document settings as they are at this moment.
  values.maxLength = CurrentMaxChars();
  uint8_t* chars;
  return MakeTextBlock(frame, view, values, textBytes, &chars);
}

void DisposeTextBlock(store::BlockHandle block) {
  if (block == 0) return;
  // The buffer's handle is stored in the record, so it has to be read before the record is freed.
  store::BlockHandle text = GetTextBuffer(block);
  if (text != 0) store::FreeHandle(text);
  store::FreeHandle(block);
}

store::BlockHandle CopyTextBlock(store::BlockHandle block) {
  if (block == 0) return 0;
  store::BlockHandle copy = block;
  // CopyHandle puts the new handle in place of the one passed in, hence the local variable;
  // `block` must keep naming the original for the buffer lookup below.
  if (store::CopyHandle(&copy) != 0) return 0;
  store::BlockHandle text = GetTextBuffer(block);
  if (text != 0) {
    if (store::CopyHandle(&text) != 0) {
      // The copied record still names the original's buffer at this point, so it is freed on its
      // own; DisposeTextBlock would free the original's characters with it.
      store::FreeHandle(copy);
      return 0;
    }
  }
  // Without this both records would name one buffer, and disposing of one would take the text from
  // the other.
  SetTextBuffer(copy, text);
  return copy;
}

store::BlockHandle GetTextBuffer(store::BlockHandle block) {
  const uint8_t* p = RecordBytes(block, kTextBlockTextOffset + 4);
  return p ? ReadU32(p + kTextBlockTextOffset) : 0;
}

void SetTextBuffer(store::BlockHandle block, store::BlockHandle text) {
  if (uint8_t* p = RecordBytes(block, kTextBlockTextOffset + 4))
    WriteU32(p + kTextBlockTextOffset, text);
}

int16_t GetTextBlockField(store::BlockHandle block, TextBlockField field) {
  const FieldPlace& place = kFieldPlaces[static_cast<int>(field)];
  const uint8_t* p = RecordBytes(block, place.offset + place.width);
  if (!p) return 0;
  // A one-byte field comes back unsigned, so the style bit 0x80 reads as 128; two-byte fields keep
  // their sign.
  return place.width == 1 ? p[place.offset] : ReadI16(p + place.offset);
}

void SetTextBlockField(store::BlockHandle block, TextBlockField field, int16_t value) {
  SetTextBlockFields(block, {{field, value}});
}

void SetTextBlockFields(store::BlockHandle block, std::initializer_list<TextBlockFieldValue> values) {
  if (block == 0) return;
  // One lookup serves the whole list, which is cheaper than setting the fields one at a time.
  // Values are written in list order, so a field given twice keeps the last one.
  const store::BlockDescriptor* d = store::ExamineHandle(block);
  if (d == nullptr) return;
  auto* p = static_cast<uint8_t*>(d->data);
  for (const TextBlockFieldValue& v : values) WriteField(p, d->size, v.field, v.value);
}

store::Rect GetTextBlockFrame(store::BlockHandle block) {
  const uint8_t* p = RecordBytes(block, kTextBlockFrameOffset + 8);
  return p ? ReadTextBlockRect(p + kTextBlockFrameOffset) : store::Rect{0, 0, 0, 0};
}
void SetTextBlockFrame(store::BlockHandle block, const store::Rect& frame) {
  if (uint8_t* p = RecordBytes(block, kTextBlockFrameOffset + 8))
    WriteRect(p + kTextBlockFrameOffset, frame);
}
store::Rect GetTextBlockView(store::BlockHandle block) {
  return TextBlockViewAt(RecordBytes(block, kTextBlockViewEnd));
}
void SetTextBlockView(store::BlockHandle block, const store::Rect& view) {
  if (uint8_t* p = RecordBytes(block, kTextBlockViewEnd))
    WriteRect(p + kTextBlockViewOffset, view);
}

// The line-start table runs to the end of the block; an index is valid while
// it lies within both the capacity and the block.
int16_t GetTextLineStart(store::BlockHandle block, int16_t index) {
  // An index equal to the capacity is accepted, so the table has one entry more than LineCapacity
  // says.
  if (index < 0 || index > GetTextBlockField(block, TextBlockField::LineCapacity))
    return 0;
  // Entries are two bytes wide: index 3 begins 6 bytes into the table and needs a block that
  // reaches 8 bytes into it.
  uint32_t at = kTextBlockLineStartsOffset + 2u * static_cast<uint32_t>(index);
  const uint8_t* p = RecordBytes(block, at + 2);
  return p ? ReadI16(p + at) : 0;
}

void SetTextLineStart(store::BlockHandle block, int16_t index, int16_t offset) {
  // The same limits as for reading; a write outside them is dropped, and the caller is not told.
  if (index < 0 || index > GetTextBlockField(block, TextBlockField::LineCapacity))
    return;
  uint32_t at = kTextBlockLineStartsOffset + 2u * static_cast<uint32_t>(index);
  if (uint8_t* p = RecordBytes(block, at + 2)) WriteI16(p + at, offset);
}

// ---- The characters ----

uint8_t* TextChars(store::BlockHandle block) {
  // Gives callers a readable zero byte when there is no buffer, so they need no null test for that
  // case. It is shared by all blocks and cleared on each such call, so characters written there do
  // not become part of a text; ResizeTextBuffer has to provide a buffer first.
  static uint8_t empty[2] = {0, 0};
  store::BlockHandle text = GetTextBuffer(block);
  if (text == 0 || store::GetHandleSize(text) == 0) {
    empty[0] = 0;
    return empty;
  }
  return static_cast<uint8_t*>(store::GetHandleData(text));
}

bool ResizeTextBuffer(store::BlockHandle block, int32_t n) {
  // Lengths and offsets are 16-bit fields in the record, which limits a text to 32767 characters.
  if (block == 0 || n < 0 || n > INT16_MAX) return false;
  store::BlockHandle text = GetTextBuffer(block);
  // An empty text keeps a buffer of 1 byte, so its handle remains usable.
  uint32_t size = static_cast<uint32_t>(std::max<int32_t>(n, 1));
  if (text == 0) {
    text = store::AllocHandle(size);
    if (text == 0) return false;
    SetTextBuffer(block, text);
    return true;
  }
  if (store::GetHandleSize(text) == size) return true;
  store::ResizeHandle(text, size);
  // Success is read from the resulting size. The Length field is not changed here; that is left to
  // the caller, as in SetTextBlockText.
  return store::GetHandleSize(text) == size;
}

bool SetTextBlockText(store::BlockHandle block, const uint8_t* text, int32_t n) {
  if (!ResizeTextBuffer(block, n)) return false;
  if (n > 0) std::memmove(TextChars(block), text, static_cast<size_t>(n));
  SetTextBlockField(block, TextBlockField::Length, static_cast<int16_t>(n));
  // The old selection offsets could lie beyond the new text, so both return to the start. The line
  // starts are not touched; wrapping is a separate step.
  SetTextBlockField(block, TextBlockField::SelStart, 0);
  SetTextBlockField(block, TextBlockField::SelEnd, 0);
  return true;
}

uint8_t LastTextChar(store::BlockHandle block) {
  int16_t length = GetTextBlockField(block, TextBlockField::Length);
  // The length test keeps the index from becoming -1; an empty text answers 0.
  return length > 0 ? TextChars(block)[length - 1] : 0;
}

// ---- The block of an object ----

namespace {

constexpr int32_t kKindNode = 4;
constexpr int32_t kKindConnector = 8;
constexpr int32_t kKindRegion = 16;

// The three kinds that may own a text. GetOrCreateTextBlock makes no block for others, and
// PlaceTextBlock returns an empty rectangle for them.
bool CanCarryText(store::ObjectId object) {
  int32_t kind = store::GetObjectKind(object);
  return kind == kKindNode || kind == kKindConnector || kind == kKindRegion;
}

// Half the owner's line thickness in whole units; a connector counts 0.
int16_t HalfThickness(store::ObjectId object) {
  if (store::GetObjectKind(object) == kKindConnector) return 0;
  int32_t thickness = store::GetObjectField(object, store::ObjectField::Thickness);
  // Converted to whole units first and halved afterwards, so a thickness of 3 units counts as 1.
  return static_cast<int16_t>(store::FixedCoordToInt(thickness) / 2);
}

store::Rect Inset(const store::Rect& r, int16_t by) {
  return store::Rect{static_cast<int16_t>(r.top + by), static_cast<int16_t>(r.left + by),
                     static_cast<int16_t>(r.bottom - by), static_cast<int16_t>(r.right - by)};
}

}  // namespace

store::BlockHandle GetTextBlock(store::ObjectId object) {
  if (object == 0) return 0;
  return static_cast<store::BlockHandle>(store::GetObjectField(object, store::ObjectField::Text));
}

store::BlockHandle GetTextBlockForEdit(store::ObjectId object) {
  if (object == 0) return 0;
  return static_cast<store::BlockHandle>(
      store::GetObjectFieldForEdit(object, store::ObjectField::Text, 1));
}

store::BlockHandle GetOrCreateTextBlock(store::ObjectId object) {
  if (object == 0) return 0;
  // For an existing text the handle returned is the one the edit call gives, not the one this test
  // read.
  if (GetTextBlock(object) != 0) return GetTextBlockForEdit(object);
  if (!CanCarryText(object)) return 0;
  // The same margin as in PlaceTextBlock, so placing the new block in the same rectangle gives the
  // same view unless a hook changes it. A thickness of 4 units insets each side by 2 + 8 = 10.
  store::Rect area = Inset(TextRectFromGeometry(object), static_cast<int16_t>(HalfThickness(object) + 8));
  store::BlockHandle block = NewTextBlock(area, area);
  if (block == 0) return 0;
  // Called for its effect, with the result ignored; SetTextChild and ResetTextPlacement also make
  // this call before they write their field.
  store::GetObjectFieldForEdit(object, store::ObjectField::Text, 1);
  store::SetObjectField(object, store::ObjectField::Text, static_cast<int32_t>(block));
  // The block gets its attributes before it is returned, so text put into it starts with the
  // current defaults.
  CopyTextAttributesToBlock(block, DefaultTextAttributes());
  SetTextBlockField(block, TextBlockField::Window,
                    static_cast<int16_t>(shell::FindObjectPageWindow(object)));
  SetTextBlockField(block, TextBlockField::Dc, static_cast<int16_t>(shell::GetDrawingContext()));
  return block;
}

bool IsLabelObject(store::ObjectId object) {
  store::BlockHandle block = GetTextBlock(object);
  // The block is tested first, so an object without text is not a label whatever its flags are.
  if (block == 0 || GetTextBlockField(block, TextBlockField::WrapMode) >= 0) return false;
  uint32_t flags = static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::Flags));
  // Both bits are required: flags of 0x88 qualify, 0x80 alone does not.
  return (flags & 0x8) != 0 && (flags & 0x80) != 0;
}

namespace {

struct WindowAndDc {
  win::HWND window;
  win::HDC dc;
};

int16_t BindBlock(store::ObjectId object, void* data) {
  auto* wd = static_cast<WindowAndDc*>(data);
  store::BlockHandle block = GetTextBlock(object);
  // Objects without a text are passed over and give the same result, 1.
  if (block != 0) {
    SetTextBlockField(block, TextBlockField::Window, static_cast<int16_t>(wd->window));
    SetTextBlockField(block, TextBlockField::Dc, static_cast<int16_t>(wd->dc));
  }
  return 1;
}

}  // namespace

void SetTextWindowForSubtree(store::ObjectId object, win::HWND window, win::HDC dc) {
  WindowAndDc wd{window, dc};
  // The object itself is bound before the walk over its subtree. Binding writes the same two
  // values each time, so an object met twice ends up no different.
  BindBlock(object, &wd);
  store::WalkSubtree(object, 1, BindBlock, &wd);
}

// ---- Text relations ----

void MarkTextParent(store::ObjectId object) { store::SetObjectFlags(object, kTextChildFlag, 1); }

void SetTextChild(store::ObjectId object, store::ObjectId parent) {
  // The flag and the link change together: a parent of 0 clears the flag and stores 0 as the link.
  store::SetObjectFlags(object, kTextParentFlag, parent != 0 ? 1 : 0);
  store::GetObjectFieldForEdit(object, store::ObjectField::TextParent, 1);
  store::SetObjectField(object, store::ObjectField::TextParent, static_cast<int32_t>(parent));
}

// ---- Placement ----

store::Rect TextRectFromGeometry(store::ObjectId object) {
  store::ObjectGeometry g{};
  store::GetTextGeometry(object, &g);
  store::Rect r{};
  store::GeometryToRect(&g, &r);
  return r;
}

void SetTextGeometryFromRect(store::ObjectId object, const store::Rect& rect) {
  store::ObjectGeometry g{};
  store::RectToGeometry(&g, &rect);
  store::SetTextGeometry(object, &g);
}

store::Rect PlaceTextBlock(store::ObjectId object, const store::Rect& area, int16_t rewrap) {
  store::BlockHandle block = GetTextBlock(object);
  if (block == 0 || !CanCarryText(object)) return store::Rect{0, 0, 0, 0};
  store::Rect view = Inset(area, static_cast<int16_t>(HalfThickness(object) + 8));
  // The conversion to fixed-point and back is made only when a hook is installed. The hook edits
  // the four values in place, in the order top, left, bottom, right.
  if (store::GetHookTable().AdjustTextPlacement != nullptr) {
    store::FixedCoord r[4] = {store::IntToFixedCoord(view.top), store::IntToFixedCoord(view.left),
                              store::IntToFixedCoord(view.bottom),
                              store::IntToFixedCoord(view.right)};
    store::CallAdjustTextPlacementHook(object, r);
    view = store::Rect{store::FixedCoordToInt(r[0]), store::FixedCoordToInt(r[1]),
                       store::FixedCoordToInt(r[2]), store::FixedCoordToInt(r[3])};
  }
  uint32_t offset =
      static_cast<uint32_t>(store::GetObjectField(object, store::ObjectField::TextOffset));
  // The offset packs two signed 16-bit values, horizontal in the high half and vertical in the
  // low: 0x0005FFFE means 5 to the right and 2 up.
  auto dh = static_cast<int16_t>(offset >> 16);
  auto dv = static_cast<int16_t>(offset & 0xFFFF);
  store::Rect frame = GetTextBlockFrame(block);
  // The frame keeps its laid-out height; it moves with the view.
  int32_t height = frame.bottom - frame.top;
  frame = store::Rect{static_cast<int16_t>(view.top + dv), static_cast<int16_t>(view.left + dh),
                      static_cast<int16_t>(view.bottom + dv), static_cast<int16_t>(view.right + dh)};
  // With a view from 10 to 50, a vertical offset of 5 and a laid-out height of 60, the frame runs
  // from 15 to 75 and may overhang the view. A frame without a height takes the view's. The sum is
  // capped so that the 16-bit bottom cannot wrap.
  if (height > 0)
    frame.bottom = static_cast<int16_t>(std::min<int32_t>(frame.top + height, INT16_MAX));
  SetTextBlockView(block, view);
  SetTextBlockFrame(block, frame);
  // Wrapping is given nothing but the block, so the view and the frame have to be stored before
  // it. The caller gets the view back, not the shifted frame.
  if (rewrap) RewrapTextBlock(block);
  return view;
}

namespace {

store::ObjectGeometry ShapeGeometry(store::ObjectId object) {
  store::ObjectGeometry g{};
  store::ReadShapeGeometry(object, &g);
  return g;
}

std::vector<store::RoutePoint> ObjectPoints(store::ObjectId object) {
  std::vector<store::RoutePoint> points;
  store::DataHandle h = store::GetPointListHandle(object);
  if (h == 0) return points;
  // Eight bytes make a point. Larger lists are refused because the count that comes back is 16
  // bits wide.
  uint32_t n = store::GetDataHandleSize(h) / 8;
  if (n == 0 || n > 32767) return points;
  points.resize(n);
  int16_t count = 0;
  store::GetObjectPoints(object, &count, points.data());
  // The list is cut to the count actually delivered, held between 0 and the room that was
  // allocated.
  points.resize(static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(n))));
  return points;
}


void InvalidateObjectArea(store::ObjectId object) {
  win::HWND window = shell::FindObjectPageWindow(object);
  if (window == 0) return;
  store::Rect r{};
  store::GetObjectGeometryRect(object, &r);
  store::Rect t = TextRectFromGeometry(object);
  // The text can reach outside its shape, so the area is the union of both rectangles.
  r = store::Rect{std::min(r.top, t.top), std::min(r.left, t.left), std::max(r.bottom, t.bottom),
                  std::max(r.right, t.right)};
  shell::InvalidatePageWindow(window, &r);
}

}  // namespace

store::ObjectGeometry TextAreaOfShape(store::ObjectId object, int16_t shape) {
  store::ObjectGeometry g = ShapeGeometry(object);
  switch (shape) {
    case 2:
    case 5:
      // Four fifths of the size around an unchanged centre: a width of 1000 becomes 800. The
      // product is taken in 64 bits because four times a large coordinate may not fit in 32.
      g.width = static_cast<store::FixedCoord>(static_cast<int64_t>(g.width) * 4 / 5);
      g.height = static_cast<store::FixedCoord>(static_cast<int64_t>(g.height) * 4 / 5);
      break;
    case 3: {
      std::vector<store::RoutePoint> p = ObjectPoints(object);
      // Without at least one side there are no midpoints, and the shape's own geometry is used.
      if (p.size() < 2) break;
      int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
      // The area is the box around the midpoints of the sides. A diamond through (50, 0), (100,
      // 50), (50, 100) and (0, 50) has midpoints at 25 and 75, so its text gets the middle half in
      // both directions. Neighbours in the list are paired; the last point is not joined to the
      // first.
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        int64_t mx = (static_cast<int64_t>(p[i].x) + p[i + 1].x) / 2;
        int64_t my = (static_cast<int64_t>(p[i].y) + p[i + 1].y) / 2;
        minX = std::min(minX, mx), maxX = std::max(maxX, mx);
        minY = std::min(minY, my), maxY = std::max(maxY, my);
      }
      g.centerX = static_cast<store::FixedCoord>((minX + maxX) / 2);
      g.centerY = static_cast<store::FixedCoord>((minY + maxY) / 2);
      g.width = static_cast<store::FixedCoord>(maxX - minX);
      g.height = static_cast<store::FixedCoord>(maxY - minY);
      break;
    }
    case 7: {
      std::vector<store::RoutePoint> p = ObjectPoints(object);
      // An object without points keeps the shape geometry read above.
      if (!p.empty()) {
        int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
        for (const store::RoutePoint& q : p) {
          minX = std::min<int64_t>(minX, q.x), maxX = std::max<int64_t>(maxX, q.x);
          minY = std::min<int64_t>(minY, q.y), maxY = std::max<int64_t>(maxY, q.y);
        }
        g.centerX = static_cast<store::FixedCoord>((minX + maxX) / 2);
        g.centerY = static_cast<store::FixedCoord>((minY + maxY) / 2);
        g.width = static_cast<store::FixedCoord>(maxX - minX);
        g.height = static_cast<store::FixedCoord>(maxY - minY);
      }
      // Neither side may be less than half the other: 30 by 100 becomes 50 by 100.
      // ScaleTextPlacement applies the same rule after a resize.
      if (g.width < g.height / 2) g.width = g.height / 2;
      if (g.height < g.width / 2) g.height = g.width / 2;
      break;
    }
    default:
      break;
  }
  return g;
}

void ResetTextPlacement(store::ObjectId object, int16_t shape) {
  store::ObjectGeometry g = TextAreaOfShape(object, shape);
  store::SetTextGeometry(object, &g);
  store::GetObjectFieldForEdit(object, store::ObjectField::TextOffset, 1);
  // The offset is cleared before the block is placed, because PlaceTextBlock reads it from the
  // object and would shift the frame by the old value.
  store::SetObjectField(object, store::ObjectField::TextOffset, 0);
  PlaceTextBlock(object, TextRectFromGeometry(object), 1);
}

void ResetTextPlacementCommand(store::ObjectId object) {
  if (object == 0) return;
  store::OpenUndoStep(0);
  // The snapshot has to be taken before the geometry changes, or undo would bring back the new
  // placement.
  store::RecordUndoSnapshot(object, 0);
  // Marks the area the text occupies now; the second call below marks the new one. Without the
  // first, the old text could remain on the screen.
  InvalidateObjectArea(object);
  auto shape = static_cast<int16_t>(store::GetObjectField(object, store::ObjectField::Shape));
  // For these shapes the size comes from the current connector settings and just the centre from
  // the shape; other shapes derive their area in TextAreaOfShape.
  if (shape >= 20 && shape <= 22) {
    ConnectorSettings settings{};
    GetCurrentConnectorSettings(&settings);
    store::ObjectGeometry g = ShapeGeometry(object);
    g.width = store::IntToFixedCoord(settings.labelWidth);
    g.height = store::IntToFixedCoord(settings.labelHeight);
    store::SetTextGeometry(object, &g);
    store::SetObjectField(object, store::ObjectField::TextOffset, 0);
    PlaceTextBlock(object, TextRectFromGeometry(object), 1);
  } else {
    ResetTextPlacement(object, shape);
  }
  InvalidateObjectArea(object);
  // No path returns between opening the step and this line, so the two calls stay paired.
  store::CloseUndoStep();
}

void MoveTextPlacement(store::ObjectId object, int16_t dh, int16_t dv) {
  store::ObjectGeometry g{};
  store::GetTextGeometry(object, &g);
  // The distance is subtracted: a centre at 100 units with dh 10 moves to 90, so positive values
  // move the text left and up.
  g.centerX -= store::IntToFixedCoord(dh);
  g.centerY -= store::IntToFixedCoord(dv);
  store::SetTextGeometry(object, &g);
  // The size is unchanged, so the line breaks still hold and no wrapping is needed.
  PlaceTextBlock(object, TextRectFromGeometry(object), 0);
}

void PlaceTextAtOffset(store::ObjectId object, const store::ObjectGeometry& geometry) {
  store::ObjectGeometry shape = ShapeGeometry(object);
  // The given centre is relative to the shape's: a shape at (300, 200) and an offset of (0, 50)
  // put the text at (300, 250). Width and height are taken as they are.
  store::ObjectGeometry g{shape.centerX + geometry.centerX, shape.centerY + geometry.centerY,
                          geometry.height, geometry.width};
  store::SetTextGeometry(object, &g);
  PlaceTextBlock(object, TextRectFromGeometry(object), 1);
}

void ScaleTextPlacement(store::ObjectId object, const store::ObjectGeometry& oldG,
                        const store::ObjectGeometry& newG) {
  store::ObjectGeometry t{};
  store::GetTextGeometry(object, &t);
  auto scale = [](int64_t v, int64_t num, int64_t den) -> store::FixedCoord {
    // A flat old shape has no ratio to scale by, so the value is kept as it is.
    if (den == 0) return static_cast<store::FixedCoord>(v);
    return static_cast<store::FixedCoord>(v * num / den);
  };
  store::ObjectGeometry g{};
  // The text keeps its relative place: an old centre of 100 and width of 200, a new centre of 300
  // and width of 400, and a text centre of 150 give 300 + 50 x 400 / 200 = 400.
  g.centerX = newG.centerX + scale(t.centerX - oldG.centerX, newG.width, oldG.width);
  g.centerY = newG.centerY + scale(t.centerY - oldG.centerY, newG.height, oldG.height);
  g.width = scale(t.width, newG.width, oldG.width);
  g.height = scale(t.height, newG.height, oldG.height);
  // Stretching in one direction can break the 2 to 1 limit that TextAreaOfShape sets for this
  // shape, so it is restored before the geometry is stored.
  if (store::GetObjectField(object, store::ObjectField::Shape) == 7) {
    if (g.width < g.height / 2) g.width = g.height / 2;
    if (g.height < g.width / 2) g.height = g.width / 2;
  }
  store::SetTextGeometry(object, &g);
  PlaceTextBlock(object, TextRectFromGeometry(object), 1);
}

}  // namespace engine
