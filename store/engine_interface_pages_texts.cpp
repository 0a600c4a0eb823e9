// The engine call interface: texts of objects, the current text settings
// and fonts, and the engine's numbered defaults and view settings.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/attribute_application.h"
#include "engine/connector_settings.h"
#include "engine/font_table.h"
#include "engine/object_deletion.h"
#include "engine/object_utilities.h"
#include "engine/rendering.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_clipboard.h"
#include "engine/text_editing.h"
#include "engine/text_layout.h"
#include "engine/text_objects.h"
#include "engine/text_search.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "shell/page_window.h"
#include "shell/printer_context.h"
#include "shell/scroll.h"
#include "shell/settings_values.h"
#include "shell/text_attribute_controls.h"
#include "store/engine_interface_pages.h"
#include "store/engine_interface_pages_internal.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace api {

namespace {

using engine::TextBlockField;
using store::ObjectField;

// The longest text a text block holds.
constexpr int32_t kTextLengthBound = 32767;
// Room for a face name with its terminating zero, also passed to GetTextFace as the most it may
// write.
constexpr size_t kStockFaceSize = 32;
constexpr size_t kBracketSlots = 5;

using pages_internal::IsTextObject;

// Stricter than BlockOf, which tests the kind alone.
bool IsValidTextObject(ObjectId id) { return IsTextObject(id) && store::IsValidObject(id); }

// The object's text block, 0 for objects that cannot carry text.
store::BlockHandle BlockOf(ObjectId id) { return IsTextObject(id) ? engine::GetTextBlock(id) : 0; }

// The fields are signed 16-bit values, which is why lengths are raised to 0 before they serve as a
// size or an upper bound.
int16_t Field(store::BlockHandle block, TextBlockField field) {
  return engine::GetTextBlockField(block, field);
}

// Interface style values are the engine's bits shifted left by one, with 1
// for plain text.
int16_t StyleToEngine(int16_t style) { return static_cast<int16_t>((style >> 1) & 0xFF); }
// The inverse of StyleToEngine: engine bits 3 become 6 and come back as 3, while 0 becomes 1,
// which the shift turns into 0 again.
int16_t StyleFromEngine(int16_t bits) { return bits == 0 ? 1 : static_cast<int16_t>(bits << 1); }

int16_t Points(int16_t units) { return store::QuarterUnitsToInt(units); }

// The characters of text counted by the caller, as the text editor takes
// them.
const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Characters per text block of a text-file import; the Import Text dialog
// starts from it.
int32_t g_importBlockSize = 10000;

}  // namespace

// ---- Texts ----

store::BlockHandle GetTextRecord(ObjectId id) {
  // The editable block is asked for only when the object already has text, so a mere query on a
  // textless object returns 0 early.
  if (BlockOf(id) == 0) return 0;
  return engine::GetTextBlockForEdit(id);
}

Result GetObjectTextLength(ObjectId id, int16_t* length) {
  *length = 0;
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) return 0;
  *length = Field(block, TextBlockField::Length);
  return 1;
}

// The length works both ways: on entry the most characters wanted, on success the number copied,
// without the terminating zero. When the call fails, it and the buffer are left as they were.
Result CopyObjectText(ObjectId id, char* buffer, size_t capacity, int16_t* length) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0 || buffer == nullptr || capacity == 0) return 0;
  // A negative count would copy nothing sensible: it counts as none.
  const int32_t wanted = std::max<int32_t>(*length, 0);
  const int32_t textLength = std::max<int32_t>(Field(block, TextBlockField::Length), 0);
  // The smallest limit wins, with one byte kept back for the terminator. With 10 characters
  // wanted, 25 in the text and a capacity of 8, 7 are copied and the zero goes to buffer[7]. The
  // length bound also makes the count fit the 16-bit result.
  const int32_t n = std::min<int32_t>({wanted, textLength, static_cast<int32_t>(std::min<size_t>(capacity - 1, kTextLengthBound))});
  if (n > 0) std::memcpy(buffer, engine::TextChars(block), static_cast<size_t>(n));
  buffer[n] = '\0';
  *length = static_cast<int16_t>(n);
  return 1;
}

Result SetObjectText(ObjectId id, const char* text) {
  if (!IsTextObject(id)) return 0;
  // A null text is taken as an empty one, so it clears the object's text.
  if (!engine::ReplaceObjectText(id, text ? text : "")) return 0;
  engine::InvalidateObject(id);
  return 1;
}

Result AppendObjectText(ObjectId id, const char* characters, int16_t count) {
  if (id == 0 || !IsTextObject(id) || count < 0 || (count > 0 && characters == nullptr)) return 0;
  // The block is created before the length test, so appending zero characters to a textless object
  // succeeds and leaves it with a block.
  const store::BlockHandle block = engine::GetOrCreateTextBlock(id);
  if (block == 0) return 0;
  const int32_t length = Field(block, TextBlockField::Length);
  // The sum is formed in 32 bits and cannot wrap. It must stay below the bound: onto 32760
  // characters 6 more are accepted, but 7 would reach 32767 and are refused.
  if (length + count >= kTextLengthBound) return 0;
  if (count == 0) return 1;
  const int16_t start = Field(block, TextBlockField::SelStart);
  const int16_t end = Field(block, TextBlockField::SelEnd);
  // With the selection collapsed at the end of the text, replacing it inserts there and removes
  // nothing.
  engine::SetTextBlockFields(block, {{TextBlockField::SelStart, static_cast<int16_t>(length)},
                                     {TextBlockField::SelEnd, static_cast<int16_t>(length)}});
  const bool done = engine::ReplaceTextSelection(block, Bytes(characters), count);
  // The old selection is put back whether or not the insertion worked. Its offsets still fit,
  // since the new characters come after them.
  engine::SetTextBlockFields(block, {{TextBlockField::SelStart, start}, {TextBlockField::SelEnd, end}});
  if (!done) return 0;
  engine::InvalidateObject(id);
  return 1;
}

Result DeleteObjectText(ObjectId id, int16_t onlyIfEmpty) {
  const store::BlockHandle block = BlockOf(id);
  // Nothing to delete counts as done, unlike the refusal below for a block that still has
  // characters.
  if (block == 0) return 1;
  if (onlyIfEmpty && Field(block, TextBlockField::Length) != 0) return 0;
  // An edit running in this block has to end before the block is disposed of, or the editor would
  // go on with a block that no longer exists.
  if (engine::ActiveTextBlock() == block) engine::CancelTextEdit();
  engine::InvalidateObject(id);
  // The undo snapshot keeps a copy of the block, so the block itself can go.
  engine::GetTextBlockForEdit(id);
  // The object lets go of the block before it is disposed of, so it never refers to a dead one.
  store::SetObjectField(id, ObjectField::Text, 0);
  engine::DisposeTextBlock(block);
  return 1;
}

Result SetTextSelection(ObjectId id, int32_t start, int32_t end) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) return 0;
  const int32_t length = std::max<int32_t>(Field(block, TextBlockField::Length), 0);
  // Each end is clamped by itself: for a text of 10 characters, -5 to 40 selects 0 to 10. A start
  // beyond the end is passed on in that order.
  engine::SetTextBlockSelection(static_cast<int16_t>(std::clamp<int32_t>(start, 0, length)),
                                static_cast<int16_t>(std::clamp<int32_t>(end, 0, length)), block);
  return 1;
}

Result GetTextSelection(ObjectId id, int16_t* start, int16_t* end) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) return 0;
  *start = Field(block, TextBlockField::SelStart);
  *end = Field(block, TextBlockField::SelEnd);
  return 1;
}

// On success the match stays selected in the block. On failure the earlier selection is restored
// and the two results are not written.
Result FindTextInObject(ObjectId id, const char* text, int32_t* start, int32_t* end) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0 || text == nullptr) return 0;
  const int16_t oldStart = Field(block, TextBlockField::SelStart);
  const int16_t oldEnd = Field(block, TextBlockField::SelEnd);
  // The selection set here is the search's input and, after a hit, its output: the match is read
  // back from the same two fields below.
  engine::SetTextBlockFields(block, {{TextBlockField::SelStart, 0},
                                     {TextBlockField::SelEnd, Field(block, TextBlockField::Length)}});
  if (!engine::FindTextInBlock(block, text, 0)) {
    engine::SetTextBlockFields(block, {{TextBlockField::SelStart, oldStart}, {TextBlockField::SelEnd, oldEnd}});
    return 0;
  }
  *start = Field(block, TextBlockField::SelStart);
  *end = Field(block, TextBlockField::SelEnd);
  return 1;
}

void RemoveTextTag(int32_t number, ObjectId id) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) return;
  char tag[16];
  // Number 42 gives the tag "+42;". The plus sign and the semicolon keep 4 from matching inside
  // it. Even the longest 32-bit number with its minus sign takes 14 bytes with the zero, so 16 are
  // enough.
  std::snprintf(tag, sizeof tag, "+%ld;", static_cast<long>(number));
  const int16_t oldStart = Field(block, TextBlockField::SelStart);
  const int16_t oldEnd = Field(block, TextBlockField::SelEnd);
  // The search starts from an empty selection at the beginning of the text, wherever the user's
  // selection was.
  engine::SetTextBlockFields(block, {{TextBlockField::SelStart, 0}, {TextBlockField::SelEnd, 0}});
  if (!engine::FindTextInBlock(block, tag, 0)) {
    engine::SetTextBlockFields(block, {{TextBlockField::SelStart, oldStart}, {TextBlockField::SelEnd, oldEnd}});
    return;
  }
  // The block is requested for editing only once the tag is found, so a text without it is left
  // unedited.
  const store::BlockHandle editable = engine::GetTextBlockForEdit(id);
  // The search has selected the tag, so replacing the selection with no characters deletes it.
  // Only this first match is removed, and the old selection is not put back, as its offsets may
  // have shifted.
  engine::ReplaceTextSelection(editable, Bytes(""), 0);
  engine::InvalidateObject(id);
}

int16_t GetTextLineCount(ObjectId id) {
  const store::BlockHandle block = BlockOf(id);
  return block ? Field(block, TextBlockField::LineCount) : 0;
}

int16_t GetTextWidth(ObjectId id) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) return 0;
  // Widths are divided by 4 and rounded down, with a floor of 15 first: an empty text gives 15 / 4
  // = 3 and a widest line of 100 gives 25. Only an object without a block yields 0.
  return static_cast<int16_t>(std::max<int16_t>(engine::GetWidestLineWidth(block, 0), 15) / 4);
}

int16_t GetTextBlockLineHeight(ObjectId id) {
  const store::BlockHandle block = BlockOf(id);
  return block ? Points(Field(block, TextBlockField::LineHeight)) : 0;
}

int16_t GetTextPointSize(ObjectId id) {
  const store::BlockHandle block = BlockOf(id);
  return block ? Points(Field(block, TextBlockField::CharHeight)) : 0;
}

// The block keeps both handles in signed 16-bit fields. They go through an unsigned type before
// widening, or a handle such as 0x8001 would be sign-extended into a different value.
Result GetTextWindow(ObjectId id, win::HWND* window, win::HDC* dc) {
  if (!IsValidTextObject(id)) return 0;
  const store::BlockHandle block = engine::GetTextBlock(id);
  if (block == 0) return 0;
  *window = static_cast<win::HWND>(static_cast<uint16_t>(Field(block, TextBlockField::Window)));
  *dc = static_cast<win::HDC>(static_cast<uint16_t>(Field(block, TextBlockField::Dc)));
  return 1;
}

Result SetTextMaxChars(ObjectId id, int32_t maximum) {
  if (id == 0) {
    // Id 0 stands for the document's default, which is stored as given; the limit of a single text
    // is clamped below.
    shell::GetDocumentSettings().FontMaxChars = maximum;
    return 1;
  }
  if (!IsValidTextObject(id)) return 0;
  // An object without text has no place for a limit. The call succeeds and creates no block for
  // it.
  if (engine::GetTextBlock(id) == 0) return 1;
  const store::BlockHandle block = engine::GetTextBlockForEdit(id);
  // The field has 16 bits, so 40000 is stored as 32767 and a negative maximum as 0.
  engine::SetTextBlockField(block, TextBlockField::MaxLength,
                            static_cast<int16_t>(std::clamp<int32_t>(maximum, 0, kTextLengthBound)));
  return 1;
}

// An invalid object gives -1 and a valid one without a text block 0, so a caller can tell the two
// apart.
int32_t GetTextMaxChars(ObjectId id) {
  if (id == 0) return shell::GetDocumentSettings().FontMaxChars;
  if (!IsValidTextObject(id)) return -1;
  const store::BlockHandle block = engine::GetTextBlock(id);
  return block ? Field(block, TextBlockField::MaxLength) : 0;
}

void ScrollTextToOffset(ObjectId id, int32_t offset) {
  if (!IsValidTextObject(id) || engine::GetTextBlock(id) == 0) return;
  const store::BlockHandle block = engine::GetTextBlockForEdit(id);
  // The clamp only keeps the value within 16 bits; it does not compare it with the length of this
  // text.
  engine::ScrollTextToLine(id, static_cast<int16_t>(std::clamp<int32_t>(offset, 0, kTextLengthBound)), block);
}

Result FitObjectToText(ObjectId id) {
  // The object must already have a text block; none is created just to fit the box.
  if (!IsValidTextObject(id) || engine::GetTextBlock(id) == 0) return 0;
  return engine::FitBoxToText(id, engine::GetTextBlockForEdit(id));
}

Result CopyTextSelectionToScrap(ObjectId id) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) return 0;
  engine::CopyToTextScrap(block);
  return 1;
}

Result AttachTextChild(ObjectId owner, ObjectId child) {
  if (owner == 0 || child == 0 || owner == child) return 0;
  if (!IsTextObject(owner) || !IsTextObject(child)) return 0;
  // A child that carries the text-parent flag itself is refused.
  if (static_cast<uint32_t>(store::GetObjectField(child, ObjectField::Flags)) & engine::kTextParentFlag)
    return 0;
  // The owner may have no text yet; it then gets a block here, which the move needs.
  const store::BlockHandle block = engine::GetOrCreateTextBlock(owner);
  if (block == 0) return 0;
  return engine::MoveTextToChild(engine::GetCurrentPage(), block, owner, child) != 0 ? 1 : 0;
}

Result FindText(const char* text, const char* replacement, int16_t option, int16_t mode,
                int16_t scope, ObjectId start, ObjectId* found) {
  if (text == nullptr) return 0;
  static constexpr int16_t kScopes[] = {engine::kFindScopeDocument, engine::kFindScopePage,
                                        engine::kFindScopeObjectAndRegions, engine::kFindScopeObject,
                                        engine::kFindScopeHypertext};
  // Modes 0 to 2 become actions 1 to 3, and any other mode becomes action 0. An unknown scope
  // likewise becomes 0 and never indexes the table.
  const int16_t action = mode >= 0 && mode <= 2 ? static_cast<int16_t>(mode + 1) : 0;
  const int16_t engineScope = scope >= 0 && scope <= 4 ? kScopes[scope] : 0;
  // The search starts where its scope does: the whole document at the
  // diagram object, a page at the start object or the current page.
  ObjectId root = start != 0 ? start : engine::GetCurrentObject();
  // The document scope overrides a start object given by the caller, while the page scope uses the
  // current page only when none was given.
  if (scope == 0) root = store::GetPageListHeader(1);
  if (scope == 1 && start == 0) root = engine::GetCurrentPage();
  int16_t count = 0;
  const int16_t result = engine::FindTextRequest(text, replacement ? replacement : "", action,
                                                 engineScope, option, root, root, &count);
  // The search reports its hit by making that object current, so the id has to be read after it.
  // Without a hit, found is not written.
  if (result && found) *found = engine::GetCurrentObject();
  return result;
}

Result FindNextText() { return engine::FindNextRequest() ? 1 : 0; }

// ---- Text settings and fonts ----

void GetTextSettings(int16_t* font, int16_t* size, int16_t* style, int16_t* justification,
                     int16_t* scrollBars) {
  const engine::TextAttributes& a = engine::DefaultTextAttributes();
  *font = a.font;
  *size = Points(a.pointSize);
  *style = StyleFromEngine(a.clearStyle);
  *justification = a.justification;
  *scrollBars = shell::GetUserSettings().ScrollBarsText;
}

namespace {

// Line height of the current font, style and size, measured as new text
// will be.
void RecomputeDefaultLineHeight() {
  // Needs the font, style and size in place first, as it measures all three together.
  engine::TextAttributes& a = engine::DefaultTextAttributes();
  a.lineHeight = shell::GetFontLineHeight(a.font, a.clearStyle, a.pointSize);
}

// The defaults hold the same bits in both style fields, so GetTextSettings can read either. When
// attributes are merged into a block, the two fields serve as separate masks, as in
// SetObjectTextStyle.
void SetDefaultStyle(int16_t engineStyle) {
  engine::TextAttributes& a = engine::DefaultTextAttributes();
  a.clearStyle = static_cast<uint8_t>(engineStyle);
  a.setStyle = static_cast<uint8_t>(engineStyle);
}

}  // namespace

void SetTextSettings(uint32_t fontAndSize, int16_t style, int16_t justification,
                     int16_t scrollBars) {
  engine::TextAttributes& a = engine::DefaultTextAttributes();
  // The font index is in the low 16 bits and the size in points in the high 16: 0x000C0003 means
  // font 3 at 12 points.
  a.font = static_cast<int16_t>(fontAndSize & 0xFFFF);
  a.pointSize = store::IntToQuarterUnits(static_cast<int16_t>(fontAndSize >> 16));
  SetDefaultStyle(StyleToEngine(style));
  a.justification = justification;
  shell::GetUserSettings().ScrollBarsText = scrollBars;
  // Comes after the font, size and style are stored, since the measurement reads them from the
  // defaults.
  RecomputeDefaultLineHeight();
  engine::RequestMenuRefresh();
}

int16_t SetTextFont(int16_t font) {
  engine::DefaultTextAttributes().font = font;
  return font;
}

int16_t SetTextSize(int16_t points) {
  engine::DefaultTextAttributes().pointSize = store::IntToQuarterUnits(points);
  RecomputeDefaultLineHeight();
  // What comes back is the new line height in points, not the size that was set.
  return Points(engine::DefaultTextAttributes().lineHeight);
}

// Takes an interface style but returns the engine's bits: a style of 6 is stored and returned as
// 3.
int16_t SetTextStyle(int16_t style) {
  const int16_t bits = StyleToEngine(style);
  SetDefaultStyle(bits);
  return bits;
}

void SetTextJustification(int16_t justification) {
  engine::DefaultTextAttributes().justification = justification;
}

Result GetObjectTextStyle(ObjectId id, int16_t* font, int16_t* size, int16_t* style,
                          int16_t* justification, int16_t* lineHeight) {
  const store::BlockHandle block = BlockOf(id);
  if (block == 0) {
    // The results are filled even when 0 is returned: an object without text reports the defaults,
    // and the return value tells where they came from.
    const engine::TextAttributes& a = engine::DefaultTextAttributes();
    *font = a.font;
    *size = Points(a.pointSize);
    *style = StyleFromEngine(a.clearStyle);
    *justification = a.justification;
    *lineHeight = Points(a.lineHeight);
    return 0;
  }
  *font = Field(block, TextBlockField::Font);
  *size = Points(Field(block, TextBlockField::CharHeight));
  *style = StyleFromEngine(Field(block, TextBlockField::Style));
  *justification = Field(block, TextBlockField::Justification);
  *lineHeight = Points(Field(block, TextBlockField::LineHeight));
  return 1;
}

Result SetObjectTextStyle(ObjectId id, int16_t font, int16_t size, int16_t style,
                          int16_t justification) {
  // The font must be an index into the current font table, and a size of 0 is refused.
  if (!IsTextObject(id) || size == 0 || font < 0 || font >= engine::CurrentFontTable().count)
    return 0;
  if (engine::GetOrCreateTextBlock(id) == 0) return 0;
  const ObjectId page = store::GetPageOfObject(id);
  const ObjectId previous = engine::GetCurrentPage();
  const bool switchPage = page != 0 && page != previous;
  // The attributes are merged while the object's own page is current, and the previous page is
  // restored right after. An object on no page leaves the current page alone.
  if (switchPage) engine::MakePageCurrent(page, -1);
  // Starts from a record that changes nothing, so attributes not named below keep their values in
  // the text.
  engine::TextAttributes changes = engine::UnchangedTextAttributes();
  changes.font = font;
  changes.setStyle = static_cast<uint8_t>(StyleToEngine(style));
  // The two masks are complements, so each of the eight style bits is either set or cleared and
  // none keeps its old state. Style 6 gives 3 to set and 0xFC to clear.
  changes.clearStyle = static_cast<uint8_t>(~changes.setStyle);
  changes.justification = justification;
  changes.pointSize = store::IntToQuarterUnits(size);
  engine::MergeTextBlockAttributes(id, changes);
  if (switchPage) engine::MakePageCurrent(previous, -1);
  // The menus need a refresh only when the changed object is the current one.
  if (id == engine::GetCurrentObject()) engine::RequestMenuRefresh();
  return 1;
}

// Hands over an array of names, each name in its own buffer, and an array of indexes, all
// allocated here and all the caller's to free. The results are set only once every allocation has
// worked.
Result ListFontNames(char*** names, int16_t* count, int16_t** indexes) {
  const int16_t n = engine::CurrentFontTable().count;
  if (n <= 0) {
    *count = 0;
    return 0;
  }
  auto** copies = static_cast<char**>(store::AllocFarBuffer(static_cast<uint32_t>(n) * sizeof(char*)));
  auto* numbers = static_cast<int16_t*>(store::AllocFarBuffer(static_cast<uint32_t>(n) * sizeof(int16_t)));
  bool ok = copies != nullptr && numbers != nullptr;
  for (int16_t i = 0; ok && i < n; ++i) {
    // Zeroed and one byte longer than a face name, so the name ends in a zero even at full length.
    char face[engine::kFontFaceSize + 1] = {};
    engine::GetFontTableFaceName(i, face);
    copies[i] = static_cast<char*>(store::AllocFarBuffer(static_cast<uint32_t>(std::strlen(face) + 1)));
    if (copies[i] == nullptr) {
      ok = false;
      break;
    }
    std::strcpy(copies[i], face);
    // The table is listed whole and in order, so each name's index equals its position.
    numbers[i] = i;
  }
  if (!ok) {
    for (int16_t i = 0; copies && i < n; ++i) store::FreeFarBuffer(copies[i]);
    store::FreeFarBuffer(copies);
    store::FreeFarBuffer(numbers);
    return 0;
  }
  *names = copies;
  *indexes = numbers;
  *count = n;
  return 1;
}

Result ListFontSizesByName(const char* face, int16_t** sizes, int16_t* count) {
  if (face == nullptr) return 0;
  const int16_t font = engine::FindFont(face);
  if (font < 0) return 0;
  int16_t offered[shell::kMaxFontSizes] = {};
  int16_t n = 0;
  shell::ListFontSizes(font, offered, &n);
  // The count is forced into the bounds of the local array before it sizes the copy.
  n = std::clamp<int16_t>(n, 0, shell::kMaxFontSizes);
  int16_t* copy = nullptr;
  // A font that offers no sizes is still a success, with a null array and a count of 0.
  if (n > 0) {
    copy = static_cast<int16_t*>(store::AllocFarBuffer(static_cast<uint32_t>(n) * sizeof(int16_t)));
    if (copy == nullptr) return 0;
    std::memcpy(copy, offered, static_cast<size_t>(n) * sizeof(int16_t));
  }
  *sizes = copy;
  *count = n;
  return 1;
}

Result GetFontStyleBits(const char* face, int16_t* bits) {
  if (face == nullptr) return 0;
  const int16_t font = engine::FindFont(face);
  engine::FontEntry entry{};
  if (font < 0 || !engine::GetFontEntry(font, &entry)) return 0;
  // Puts both flag bytes into one word, with flags2 in the upper half, so masks from 0x100 upwards
  // test flags2.
  const uint16_t word = static_cast<uint16_t>(entry.flags | (entry.flags2 << 8));
  int16_t b = 0;
  if (word & 0x2000) b |= 1;
  // Either of two bits, one from each byte, sets a result bit. Flags 0x20 with flags2 0x02 make
  // the word 0x0220, which gives 2 and 4, together 6.
  if (word & (0x20 | 0x100)) b |= 2;
  if (word & (0x40 | 0x200)) b |= 4;
  if (word & (0x80 | 0x400)) b |= 8;
  *bits = b;
  return 1;
}

// Number 0 names the default of the engine's font table instead of a stock object. The result is a
// table index, or -1 if that default is asked for while the table is empty.
int16_t GetFontNameForStock(char* buffer, size_t capacity, int16_t stockFont) {
  char face[kStockFaceSize] = {};
  if (stockFont == 0) {
    const engine::FontTable& table = engine::CurrentFontTable();
    if (table.count <= 0) return -1;
    engine::GetFontTableFaceName(table.defaultIndex, face);
    CopyToCallerBuffer(buffer, capacity, face);
    return table.defaultIndex;
  }
  const win::HDC dc = shell::GetPrinterIC();
  // Without a printer context the result is 0 and the caller's buffer is not written.
  if (dc == 0) return 0;
  // The font selected there belongs to the engine's font cache: it is put
  // back, not deleted, or the cache would hold a dead font.
  const win::HGDIOBJ previous = win::SelectObject(dc, win::GetStockObject(stockFont));
  win::GetTextFace(dc, static_cast<int>(sizeof face), face);
  if (previous) win::SelectObject(dc, previous);
  CopyToCallerBuffer(buffer, capacity, face);
  const int16_t index = engine::FindFont(face);
  // A face the table does not know also gives 0, though its name has already been copied to the
  // caller.
  return index < 0 ? 0 : index;
}

Result RemapFontIndex(int16_t index, int16_t* newIndex) {
  const engine::FontMap& map = engine::CurrentFontMap();
  // Without a map, or with an index outside it, nothing is written and the caller keeps its old
  // index.
  if (map.entries == nullptr || index < 0 || index >= map.count) return 0;
  *newIndex = map.entries[index];
  return 1;
}

// ---- Engine defaults ----

namespace {

// The 60-byte form of four bracket texts: five 12-byte slots, the last
// empty.
void BracketBytes(const char (*texts)[shell::kBracketFieldSize], uint8_t* out) {
  // Clears all five slots at once; the loop fills four, so the fifth goes out as zeros.
  std::memset(out, 0, kBracketSlots * shell::kBracketFieldSize);
  for (int i = 0; i < 4; ++i) std::memcpy(out + i * shell::kBracketFieldSize, texts[i], shell::kBracketFieldSize);
}

void TakeBracketBytes(const uint8_t* bytes, char (*texts)[shell::kBracketFieldSize]) {
  for (int i = 0; i < 4; ++i) {
    std::memcpy(texts[i], bytes + i * shell::kBracketFieldSize, shell::kBracketFieldSize);
    // A slot from the caller may use all 12 bytes for characters. The last one is given up for the
    // terminator that later reads rely on.
    texts[i][shell::kBracketFieldSize - 1] = '\0';
  }
}

void StoreBracketText(char* field, const void* bytes, size_t size) {
  const char* text = static_cast<const char*>(bytes);
  // The bytes need not end in a zero: the scan stops at the given size or at 11 characters,
  // whichever comes first. Null bytes count as an empty text.
  const size_t n = text ? strnlen(text, std::min<size_t>(size, shell::kBracketFieldSize - 1)) : 0;
  // The whole field is cleared first, which supplies the terminator and removes the rest of a
  // longer earlier text.
  std::memset(field, 0, shell::kBracketFieldSize);
  if (n) std::memcpy(field, text, n);
}

// Head sizes in FixedCoord reach the current connector settings in points.
int16_t FixedToPoints(int32_t value) { return store::QuarterUnitsToInt(store::FixedCoordToInt(value)); }

}  // namespace

// Numbers 1 to 10 deliver a 32-bit integer, 11 and 12 a text, and 13 and 14 the 60-byte bracket
// form. For an unknown number, or a buffer too small for an integer or the bracket form, nothing
// is written.
void GetEngineDefault(int16_t number, void* buffer, size_t capacity) {
  if (buffer == nullptr) return;
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  shell::BracketSettings& b = shell::GetBracketSettings();
  int32_t value = 0;
  switch (number) {
    case 1: value = d.RectH; break;
    case 2: value = d.RectW; break;
    case 3: value = d.EllipH; break;
    case 4: value = d.EllipW; break;
    // Widened without its sign, so a stored -1 is delivered as 65535.
    case 5: value = static_cast<uint16_t>(d.ConnOrient); break;
    // The font size is kept in quarter units but passes through the interface in points;
    // SetEngineDefault converts it back.
    case 6: value = Points(d.FontSize); break;
    case 7: value = d.ConnW; break;
    case 8: value = d.ConnL; break;
    case 9: value = g_importBlockSize; break;
    case 10: value = d.OvalW; break;
    case 11:
      CopyToCallerBuffer(static_cast<char*>(buffer), capacity, b.DelimBegin);
      return;
    case 12:
      CopyToCallerBuffer(static_cast<char*>(buffer), capacity, b.DelimEnd);
      return;
    case 13:
    case 14: {
      uint8_t bytes[kBracketSlots * shell::kBracketFieldSize];
      BracketBytes(number == 13 ? b.BracketBegin : b.BracketEnd, bytes);
      // The form is copied whole or not at all, so a short buffer never receives half a set of
      // brackets.
      if (capacity >= sizeof bytes) std::memcpy(buffer, bytes, sizeof bytes);
      return;
    }
    default:
      return;
  }
  if (capacity >= sizeof value) std::memcpy(buffer, &value, sizeof value);
}

// Numbers 5, 7 and 8 change two places, the document's default and the current connector settings,
// which must stay in step. The texts 11 to 14 go through SetEngineDefaultText instead.
void SetEngineDefault(int16_t number, int32_t value) {
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  engine::ConnectorSettings* current = nullptr;
  switch (number) {
    case 1: d.RectH = value; break;
    case 2: d.RectW = value; break;
    case 3: d.EllipH = value; break;
    case 4: d.EllipW = value; break;
    case 5:
      d.ConnOrient = static_cast<int16_t>(value);
      current = engine::EditCurrentConnectorSettings();
      current->orientation = static_cast<int16_t>(value);
      break;
    case 6: d.FontSize = store::IntToQuarterUnits(static_cast<int16_t>(value)); break;
    case 7:
      // The default keeps the full FixedCoord value; only the copy in the current connector
      // settings is reduced to points.
      d.ConnW = value;
      engine::EditCurrentConnectorSettings()->headWidth = FixedToPoints(value);
      break;
    case 8:
      d.ConnL = value;
      engine::EditCurrentConnectorSettings()->headLength = FixedToPoints(value);
      break;
    // Held in this module's own variable and not in the document settings, so it is shared by
    // whatever document is open.
    case 9: g_importBlockSize = value; break;
    case 10: d.OvalW = value; break;
    default: break;
  }
}

void SetEngineDefaultText(int16_t number, const void* bytes, size_t size) {
  if (bytes == nullptr) return;
  shell::BracketSettings& b = shell::GetBracketSettings();
  switch (number) {
    case 11: StoreBracketText(b.DelimBegin, bytes, size); break;
    case 12: StoreBracketText(b.DelimEnd, bytes, size); break;
    case 13:
    case 14:
      // All five slots are required, although only four are read, because TakeBracketBytes takes
      // no size and could not stop early.
      if (size < kBracketSlots * shell::kBracketFieldSize) return;
      TakeBracketBytes(static_cast<const uint8_t*>(bytes), number == 13 ? b.BracketBegin : b.BracketEnd);
      break;
    default: break;
  }
}

Result GetRegularPolygonDefaults(int16_t* sides, int16_t* vertex) {
  const shell::DocumentSettings& d = shell::GetDocumentSettings();
  *sides = d.RegPolySides;
  *vertex = d.RegPolyVertex;
  return 1;
}

Result SetRegularPolygonDefaults(int16_t sides, int16_t vertex) {
  shell::DocumentSettings& d = shell::GetDocumentSettings();
  d.RegPolySides = sides;
  d.RegPolyVertex = vertex;
  return 1;
}

Result GetViewSettings(int16_t* record) {
  const shell::UserSettings& u = shell::GetUserSettings();
  // The record has ten 16-bit entries, so the caller must provide 20 bytes. Entries 3, 7 and 9 are
  // the constants 1, 100 and 0 and reflect no setting.
  const int16_t values[10] = {u.PagesOverlayPalettes, u.ScrollBars, u.NoBackupFile, 1,
                              u.AutomaticScrolling, shell::GetDocumentSettings().NodesOverlay,
                              u.ScrollRate, 100, u.PageStructureOutline, 0};
  std::memcpy(record, values, sizeof values);
  return 1;
}

// Reads the layout that GetViewSettings writes and skips the constant entries 3, 7 and 9, so a
// record can be fetched, changed in one place and passed back.
Result SetViewSettings(const int16_t* record) {
  shell::UserSettings& u = shell::GetUserSettings();
  u.PagesOverlayPalettes = record[0];
  u.NoBackupFile = record[2];
  u.AutomaticScrolling = record[4];
  shell::GetDocumentSettings().NodesOverlay = record[5];
  u.ScrollRate = record[6];
  // The cached picture is dropped only when the outline setting really changes, so that other view
  // changes do not cost a rebuild.
  if (u.PageStructureOutline != record[8]) {
    u.PageStructureOutline = record[8];
    engine::FreeCachedPicture(1);
  }
  // Stored before the windows are visited, because the callback captures nothing and reads the new
  // value from the settings.
  u.ScrollBars = record[1];
  // The scroll bars are switched on every window visited, even if the setting did not change.
  shell::EnumPageWindows(
      [](win::HWND window, void*) -> int16_t {
        if (shell::GetUserSettings().ScrollBars)
          shell::EnablePageScrollBars(window);
        else
          shell::DisablePageScrollBars(window);
        return 1;
      },
      nullptr);
  return 1;
}

}  // namespace api
