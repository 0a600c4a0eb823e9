/*
 * Finds reference marks in a block's text, reads the object number between them and follows the
 * links they form. FindTextReference is the forward scanner; the caret functions first locate the
 * nearest opening mark before an offset and then let that scanner read the number from there.
 * WalkReferenceTree repeats the scan text by text and serves both the containment test and the
 * collected list. Offsets are byte positions, the end of a range is exclusive, and object 0 stands
 * for a reference that names nothing.
 */
#include "engine/text_references.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/object_paths.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "store/id_lists.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/utility.h"

namespace engine {

namespace {

constexpr uint8_t kOpen = 0xAB;
constexpr uint8_t kClose = 0xBB;

int32_t LengthOf(store::BlockHandle block) {
  return std::max<int32_t>(GetTextBlockField(block, TextBlockField::Length), 0);
}

// The number a reference's content names (the bytes between its marks).
store::ObjectId ParseReferenceNumber(const uint8_t* content, int32_t n) {
  // "Chapter 12" has its last blank at index 7, so reading starts at 8 and gives 12. A trailing
  // blank leaves nothing to read and gives 0.
  int32_t from = 0;
  for (int32_t i = n - 1; i >= 0; --i) {
    if (content[i] == ' ') {
      from = i + 1;
      break;
    }
  }
  // The limit also bounds the sum below: eleven digits stay far inside 64 bits, so the comparison
  // with UINT32_MAX sees the true value.
  if (n - from > kReferenceNumberChars) return 0;
  int32_t i = from;
  while (i < n && (content[i] == ' ' || content[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (content[i] == '+' || content[i] == '-')) negative = content[i++] == '-';
  uint64_t value = 0;
  for (; i < n && content[i] >= '0' && content[i] <= '9'; ++i) value = value * 10 + (content[i] - '0');
  if (negative || value > UINT32_MAX) return 0;
  return static_cast<store::ObjectId>(value);
}

// The offset of the first closing mark at or after `from` that ends by
// `to`; -1 when none.
int32_t FindClose(const uint8_t* text, int32_t from, int32_t to) {
  for (int32_t j = from; j + 1 < to; ++j)
    if (text[j] == kClose && text[j + 1] == kClose) return j;
  return -1;
}

}  // namespace

int16_t FindTextReference(const uint8_t* text, int32_t from, int32_t to, store::ObjectId* number,
                          int32_t* start, int32_t* end) {
  if (text == nullptr) return 0;
  // Four bytes are the least a reference takes, two marks with nothing between. In the bytes a AB
  // AB 1 2 BB BB b the opening mark is found at 1 and the closing one at 5, so start is 1 and end
  // is 7.
  for (int32_t i = std::max(from, 0); i + 3 < to; ++i) {
    if (text[i] != kOpen || text[i + 1] != kOpen) continue;
    int32_t close = FindClose(text, i + 2, to);
    // No closing mark after this opening one: none after a later one either.
    if (close < 0) return 0;
    if (number) *number = ParseReferenceNumber(text + i + 2, close - i - 2);
    if (start) *start = i;
    if (end) *end = close + 2;
    return 1;
  }
  return 0;
}

int16_t ReferenceEnclosingOffset(store::BlockHandle block, int16_t offset) {
  if (block == 0 || offset <= 0) return 0;
  const uint8_t* text = TextChars(block);
  const int32_t length = LengthOf(block);
  const int32_t a = offset;
  // With the eight bytes traced in FindTextReference, offsets 2 to 6 return 2, while 1 and 7
  // return 0: a caret that touches a mark from outside is not enclosed.
  for (int32_t s = a - 1; s >= std::max(a - kReferenceReach, 0); --s) {
    if (s + 1 >= length || text[s] != kOpen || text[s + 1] != kOpen) continue;
    // The nearest opening mark decides: an earlier one's first closing mark
    // can lie no later than this one's.
    const int32_t limit = std::min(a + kReferenceReach, length);
    const int32_t close = FindClose(text, s + 2, limit);
    // One is added so that a mark at offset 0 still differs from the 0 that means none.
    return close >= 0 && close + 2 > a ? static_cast<int16_t>(s + 1) : 0;
  }
  return 0;
}

int16_t ReferenceAround(store::BlockHandle block, int16_t offset, int16_t* start, int16_t* end,
                        store::ObjectId* number) {
  const int16_t at = ReferenceEnclosingOffset(block, offset);
  if (at == 0) return 0;
  int32_t s = 0, e = 0;
  store::ObjectId n = 0;
  // Reading must start at the mark already chosen. In AB AB AB AB 1 2 BB BB with the caret at 5
  // that is the mark at 2, which gives 12; a scan from 0 would take the first mark and read no
  // number.
  if (!FindTextReference(TextChars(block), at - 1, LengthOf(block), &n, &s, &e) || s != at - 1)
    return 0;
  if (start) *start = static_cast<int16_t>(s);
  if (end) *end = static_cast<int16_t>(e);
  if (number) *number = n;
  return 1;
}

int16_t FindReferenceTo(store::BlockHandle block, store::ObjectId object, int32_t from,
                        int16_t* start, int16_t* end) {
  // Object 0 is refused because an unreadable reference also parses as 0 and would match it.
  if (block == 0 || object == 0) return 0;
  const uint8_t* text = TextChars(block);
  const int32_t length = LengthOf(block);
  int32_t s = 0, e = 0;
  store::ObjectId n = 0;
  for (int32_t at = from; FindTextReference(text, at, length, &n, &s, &e); at = e) {
    if (n != object) continue;
    if (start) *start = static_cast<int16_t>(s);
    if (end) *end = static_cast<int16_t>(e);
    return 1;
  }
  return 0;
}

store::ObjectId ReferenceAtCaret(store::BlockHandle block) {
  const int16_t caret = GetTextBlockField(block, TextBlockField::SelStart);
  if (ReferenceEnclosingOffset(block, caret) == 0) return 0;
  store::ObjectId number = 0;
  // A caret outside references has already left quietly, so the message appears only when a
  // reference is there but names nothing.
  if (!ReferenceAround(block, caret, nullptr, nullptr, &number) || number == 0) {
    store::ShowErrorMessage(kIdBlockNumberMissing);
    return 0;
  }
  return number;
}

namespace {

// The text block of a referenced object, or message 154 and 0.
store::BlockHandle ReferencedBlock(store::ObjectId object) {
  store::BlockHandle block = store::IsValidObject(object) ? GetTextBlock(object) : 0;
  if (block == 0) store::ShowErrorMessage(kIdReferencedTextMissing);
  return block;
}

}  // namespace

store::BlockHandle TextBlockAtReference(store::BlockHandle block) {
  const store::ObjectId object = ReferenceAtCaret(block);
  if (object == 0) return 0;
  store::BlockHandle target = ReferencedBlock(object);
  if (target == 0) return 0;
  SetTextBlockField(target, TextBlockField::SelStart, 0);
  SetTextBlockField(target, TextBlockField::SelEnd, 0);
  return target;
}

void GoToReferencedObject(store::BlockHandle block) {
  const store::ObjectId object = ReferenceAtCaret(block);
  if (object == 0 || ReferencedBlock(object) == 0) return;
  // Node or connector, its list head, then its page.
  const store::ObjectId page = store::GetParent(store::GetParent(GetEnclosingNode(object)));
  if (!store::IsPage(page)) return;
  // The page comes first, so the object is made current on the page that shows it.
  if (page != GetCurrentPage()) MakePageCurrent(page, 1);
  SetCurrentObject(object, 0);
}

bool WalkReferenceTree(store::ObjectId object, const std::function<bool(store::ObjectId)>& visit) {
  if (!store::IsValidObject(object)) return true;
  // Objects are marked on entry, before their text is read. If A refers to B and C, and B back to
  // A, the visits are A, B, C and the second A is passed over.
  std::unordered_set<store::ObjectId> entered{object};
  if (!visit(object)) return false;
  // Each frame: an object whose text is being read, and where reading goes on.
  struct Frame {
    store::ObjectId object;
    int32_t at;
  };
  std::vector<Frame> stack{{object, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    store::BlockHandle block = GetTextBlock(top.object);
    store::ObjectId next = 0;
    int32_t s = 0, e = 0;
    if (block == 0 || !FindTextReference(TextChars(block), top.at, LengthOf(block), &next, &s, &e)) {
      stack.pop_back();
      continue;
    }
    // The resume offset is stored before push_back, which may move the frames and leave `top`
    // dangling.
    top.at = e;
    if (!store::IsValidObject(next) || !entered.insert(next).second) continue;
    if (!visit(next)) return false;
    stack.push_back(Frame{next, 0});
  }
  return true;
}

bool ReferenceTreeContains(store::ObjectId object, store::ObjectId wanted) {
  // The visitor stops the walk at the wanted object, so a stopped walk means it was found.
  return !WalkReferenceTree(object, [wanted](store::ObjectId o) { return o != wanted; });
}

void CollectReferencedObjects(store::ObjectId object, int16_t* count, store::ObjectId* list) {
  if (count == nullptr || list == nullptr) return;
  const int16_t capacity = store::kScratchListCapacity;
  WalkReferenceTree(object, [&](store::ObjectId o) {
    // The list may already hold entries from earlier calls. An object found there is not added
    // again, but the walk still goes on through its references.
    if (std::find(list, list + *count, o) != list + *count) return true;
    if (*count >= capacity) return false;
    list[(*count)++] = o;
    return true;
  });
}

bool TypingTouchesReference(store::BlockHandle block, store::ObjectId object) {
  if (block == 0 || !store::HasAnyObjectFlag(object, 0, kTextChildFlag)) return false;
  const int16_t start = GetTextBlockField(block, TextBlockField::SelStart);
  const int16_t end = GetTextBlockField(block, TextBlockField::SelEnd);
  if (ReferenceEnclosingOffset(block, start) || ReferenceEnclosingOffset(block, end)) return true;
  // Both ends can lie outside while a whole reference lies between them, as with the selection
  // 1..7 in the bytes traced above.
  return start < end && FindTextReference(TextChars(block), start, end, nullptr, nullptr, nullptr);
}

store::ObjectId* TakeClearedScratchList() {
  store::ObjectId* list = store::GetScratchList();
  if (list) std::fill(list, list + store::kScratchListCapacity, 0u);
  return list;
}

}  // namespace engine
