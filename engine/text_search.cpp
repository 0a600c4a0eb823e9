/*
 * Searches texts and leaves a match as the selection of the block that holds it, which is how the
 * replace loop learns where the match lies. Two walks choose the order of the texts: one goes
 * through the object tree in pre-order, the other follows references down and then climbs through
 * the text parents. FindAndReplace calls one of them repeatedly, resuming each time after the last
 * selection. The match-case switch is shared state: the block and bracket searches turn it off,
 * while the hypertext walk only reads it.
 */
#include "engine/text_search.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "engine/text_editing.h"
#include "engine/text_objects.h"
#include "engine/text_references.h"
#include "platform/user/message_box.h"
#include "shell/settings_values.h"
#include "store/hook_table.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace engine {

namespace {

using F = TextBlockField;
using store::ObjectId;

int32_t LengthOf(store::BlockHandle block) { return std::max<int32_t>(GetTextBlockField(block, F::Length), 0); }

uint8_t FoldLetter(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

// The caller must ensure that m bytes from `at` lie inside the text; the loops in Forward and
// SearchTextBackward do so through their bounds.
bool MatchesAt(const uint8_t* text, int32_t at, const uint8_t* pattern, int32_t m, bool exact) {
  if (exact) return std::memcmp(text + at, pattern, static_cast<size_t>(m)) == 0;
  for (int32_t k = 0; k < m; ++k)
    if (FoldLetter(text[at + k]) != FoldLetter(pattern[k])) return false;
  return true;
}

int32_t Forward(const uint8_t* text, int32_t length, int32_t from, int32_t to, const uint8_t* pattern,
                int32_t m, bool exact) {
  if (text == nullptr || pattern == nullptr || m <= 0) return -1;
  to = std::min(to, length);
  // The last start tried is to - m, so no match crosses the limit. Searching "abcabc" for "bc"
  // from 2 gives 4.
  for (int32_t i = std::max(from, 0); i + m <= to; ++i)
    if (MatchesAt(text, i, pattern, m, exact)) return i;
  return -1;
}

const uint8_t* Bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }
int32_t Length(const char* s) { return s ? static_cast<int32_t>(std::strlen(s)) : 0; }

// Both offsets are narrowed to the block's 16-bit fields, so they must fit there.
void Select(store::BlockHandle block, int32_t start, int32_t end) {
  SetTextBlockFields(block, {{F::SelStart, static_cast<int16_t>(start)}, {F::SelEnd, static_cast<int16_t>(end)}});
}

// The object's own text searched from the offset (FindTextInBlock from an
// insertion point there), unless FilterFindText leaves the object out.
bool SearchOwnText(ObjectId object, const char* text, int32_t offset) {
  // The filter is asked before the selection is touched, so an object it leaves out keeps its
  // selection. One that is searched without a match is left with an empty selection at the offset.
  if (!store::CallFilterFindTextHook(object, text)) return false;
  store::BlockHandle block = GetTextBlock(object);
  if (block == 0) return false;
  Select(block, offset, offset);
  return FindTextInBlock(block, text, 0) != 0;
}

bool MayDescend(ObjectId object, const char* text) { return store::CallFilterFindDescendHook(object, text) != 0; }

// The object from the offset, then with descend its subtree in pre-order
// from offset 0, each subtree only when FilterFindDescend agrees.
ObjectId SearchSubtree(ObjectId root, const char* text, int32_t offset, bool descend) {
  if (SearchOwnText(root, text, offset)) return root;
  if (!descend || !MayDescend(root, text)) return 0;
  ObjectId node = store::GetFirstChild(root);
  // For a root R with children A and B, where A holds A1, the order is R, A, A1, B. When descent
  // is refused or there is no child, the walk climbs until a node has a next sibling.
  while (node != 0) {
    if (SearchOwnText(node, text, 0)) return node;
    ObjectId child = store::GetFirstChild(node);
    if (child != 0 && MayDescend(node, text)) {
      node = child;
      continue;
    }
    while (node != 0 && node != root && store::GetNextSibling(node) == 0) node = store::GetParent(node);
    // Reaching the root again means its subtree is done; stepping to its sibling would leave the
    // requested range.
    if (node == root || node == 0) break;
    node = store::GetNextSibling(node);
  }
  return 0;
}

// An object counts as lying in its own subtree. A root of 0 contains nothing, because the climb
// ends before comparing with 0.
bool LiesInSubtree(ObjectId object, ObjectId root) {
  // The guard only matters for a damaged tree whose parents form a ring.
  int guard = 0;
  for (ObjectId o = object; o != 0 && guard < (1 << 20); o = store::GetParent(o), ++guard)
    if (o == root) return true;
  return false;
}

ObjectId TextParentOf(ObjectId object) {
  return static_cast<ObjectId>(store::GetObjectField(object, store::ObjectField::TextParent));
}

// The object's text from the offset and, depth first at each reference,
// the referenced texts not entered before; every object entered is added
// to `entered`.
ObjectId SearchAlongDown(ObjectId object, const char* text, int32_t offset,
                         std::unordered_set<ObjectId>& entered) {
  const uint8_t* pattern = Bytes(text);
  const int32_t m = Length(text);
  const bool exact = GetFindMatchCase() != 0;
  struct Frame {
    ObjectId object;
    int32_t at;
  };
  entered.insert(object);
  std::vector<Frame> stack{{object, offset}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    store::BlockHandle block = GetTextBlock(top.object);
    if (block == 0) {
      stack.pop_back();
      continue;
    }
    const uint8_t* chars = TextChars(block);
    const int32_t length = LengthOf(block);
    ObjectId next = 0;
    int32_t s = 0, e = 0;
    const bool reference = FindTextReference(chars, top.at, length, &next, &s, &e) != 0;
    // The search stops at the next reference, so a match cannot include its marks and text order
    // is kept. In "see ", a four-byte number reference to 12 marked AB AB and BB BB, then " end",
    // the pieces are 0..4, object 12's text, and everything from 10 on.
    const int32_t hit = Forward(chars, length, top.at, reference ? s : length, pattern, m, exact);
    if (hit >= 0) {
      Select(block, hit, hit + m);
      return top.object;
    }
    if (!reference) {
      stack.pop_back();
      continue;
    }
    const ObjectId from = top.object;
    // `top` must not be used after the push below, which may move the frames, so the resume offset
    // goes in now.
    top.at = e;
    // The object is marked as entered only after the hook agrees, so a link refused here does not
    // bar another link to the same object.
    if (store::CallFilterFindLinkHook(from, text) && store::IsValidObject(next) &&
        entered.insert(next).second)
      stack.push_back(Frame{next, 0});
  }
  return 0;
}

// FindAlongReferences with the objects entered so far in this run: a
// referenced object is entered once per run, while the climb back to the
// text parents may pass an object again, once per call.
ObjectId SearchAlongReferences(ObjectId stop, ObjectId object, const char* text, int32_t offset,
                               std::unordered_set<ObjectId>& entered) {
  if (object == 0) return 0;
  // This set ends a climb through text parents that form a ring, which `entered` cannot do because
  // it does not stop the climb.
  std::unordered_set<ObjectId> climbed{object};
  ObjectId current = object;
  int32_t at = offset;
  while (true) {
    if (ObjectId found = SearchAlongDown(current, text, at, entered)) return found;
    // The stop object is tested after its search, so its own text is still covered, including what
    // follows the reference climbed from.
    if (current == stop) return 0;
    const ObjectId parent = TextParentOf(current);
    if (!store::IsValidObject(parent) || !climbed.insert(parent).second) return 0;
    store::BlockHandle block = GetTextBlock(parent);
    int16_t s = 0, e = 0;
    if (block == 0) return 0;
    Select(block, 0, 0);
    // A parent whose text no longer refers to this object gives no place to resume, so the search
    // ends.
    if (!FindReferenceTo(block, current, 0, &s, &e)) return 0;
    Select(block, s, e);
    current = parent;
    // Searching resumes behind the reference, since the text before it precedes the child in
    // reading order.
    at = e;
  }
}

}  // namespace

int32_t SearchTextForward(const uint8_t* text, int32_t length, int32_t from, int32_t to,
                          const uint8_t* pattern, int32_t patternLength) {
  return Forward(text, length, from, to, pattern, patternLength, GetFindMatchCase() != 0);
}

int32_t SearchTextBackward(const uint8_t* text, int32_t length, int32_t low, int32_t high,
                           const uint8_t* pattern, int32_t m) {
  if (text == nullptr || pattern == nullptr || m <= 0) return -1;
  // Starts run downward from the last that fits: in "abab" with high 4, "ab" is found at 2, and
  // with high 3 at 0.
  for (int32_t i = std::min(high, length) - m; i >= std::max(low, 0); --i)
    if (MatchesAt(text, i, pattern, m, true)) return i;
  return -1;
}

int16_t FindTextInBlock(store::BlockHandle block, const char* text, int16_t keepStart) {
  // The switch is turned off even when the block is 0 or nothing matches, so a caller that wants
  // case respected cannot set it beforehand.
  SetFindMatchCase(0);
  if (block == 0) return 0;
  const int32_t start = GetTextBlockField(block, F::SelStart);
  const int32_t length = LengthOf(block);
  if (start >= length) return 0;
  const int32_t m = Length(text);
  const int32_t hit = SearchTextForward(TextChars(block), length, start, length, Bytes(text), m);
  if (hit < 0) return 0;
  // With selStart 2 and a three-byte match at 5, keepStart selects 2..8 and otherwise the
  // selection is 5..8.
  Select(block, keepStart ? start : hit, hit + m);
  return 1;
}

int16_t SelectToMatchingBracket(store::BlockHandle block) {
  SetFindMatchCase(0);
  if (block == 0) return 0;
  const shell::BracketSettings& rows = shell::GetBracketSettings();
  const uint8_t* chars = TextChars(block);
  const int32_t length = LengthOf(block);
  const int32_t start = GetTextBlockField(block, F::SelStart);
  if (start < 0 || start >= length) return 0;
  for (int row = 0; row < 4; ++row) {
    const char* begin = rows.BracketBegin[row];
    const char* end = rows.BracketEnd[row];
    const int32_t bl = static_cast<int32_t>(strnlen(begin, shell::kBracketFieldSize - 1));
    const int32_t el = static_cast<int32_t>(strnlen(end, shell::kBracketFieldSize - 1));
    // The first empty begin string ends the table; rows after it are not tried.
    if (bl == 0) break;
    // An empty end string would match at every position.
    if (el == 0) continue;
    if (start + bl > length || std::memcmp(chars + start, begin, static_cast<size_t>(bl)) != 0) continue;
    int32_t endFrom = start + bl, beginFrom = start + bl;
    while (true) {
      const int32_t close = SearchTextForward(chars, length, endFrom, length, Bytes(end), el);
      // The first row whose begin string stands at the caret decides; without its end, later rows
      // are not tried.
      if (close < 0) return 0;
      // A begin nests only when it starts before the end found.
      const int32_t open = SearchTextForward(chars, length, beginFrom, length, Bytes(begin), bl);
      // In "((a)b)" from 0, the first end is at 3 but a begin at 1 precedes it, so both positions
      // move past that pair. The next end is at 5 with no begin left, which selects 0..6. Equal
      // begin and end strings give open == close and so never nest.
      if (open < 0 || open >= close) {
        Select(block, start, close + el);
        return 1;
      }
      endFrom = close + el;
      beginFrom = open + bl;
    }
  }
  return 0;
}

ObjectId FindInTree(ObjectId stop, ObjectId object, const char* text, int16_t offset, int16_t descend) {
  if (object == 0) return 0;
  // Worked out once for the start: the later steps go only to siblings and parents below stop, so
  // the answer holds for the whole walk.
  const bool inside = LiesInSubtree(object, stop);
  ObjectId current = object;
  int32_t at = offset;
  while (true) {
    if (ObjectId found = SearchSubtree(current, text, at, descend != 0)) return found;
    // The walk ends at the stop object and never leaves its subtree.
    if (current == stop || !inside) return 0;
    // Ancestors are climbed through without being searched, because they come before the start in
    // pre-order.
    while (store::GetNextSibling(current) == 0) {
      current = store::GetParent(current);
      if (current == 0 || current == stop) return 0;
    }
    current = store::GetNextSibling(current);
    // The offset applies to the first object alone; later ones are searched from their beginning.
    at = 0;
  }
}

ObjectId FindAlongReferences(ObjectId stop, ObjectId object, const char* text, int16_t offset) {
  // A fresh set makes each call independent, whereas FindAndReplace keeps one set through all its
  // searches.
  std::unordered_set<ObjectId> entered;
  return SearchAlongReferences(stop, object, text, offset, entered);
}

ObjectId FindAndReplace(int16_t scope, const char* text, ObjectId stop, ObjectId start, int16_t action,
                        const char* replace, int16_t* show, int16_t beep, int16_t* count) {
  if (show) *show = 1;
  if (count) *count = 0;
  const int32_t n = Length(replace);
  const bool hypertext = scope == kFindScopeHypertext;
  const bool descend = scope != kFindScopeObject;
  std::unordered_set<ObjectId> entered;
  ObjectId object = start;
  // Starting at the end of the selection keeps a match found by the previous call from being found
  // again.
  int32_t at = GetTextBlockField(GetTextBlock(start), F::SelEnd);
  // Without a find text nothing can match, and Replace All would never end.
  ObjectId found = Length(text) == 0 ? 0 : object;
  while (found != 0) {
    found = hypertext ? SearchAlongReferences(stop, object, text, at, entered)
                      : FindInTree(stop, object, text, static_cast<int16_t>(at), descend ? 1 : 0);
    if (found == 0) break;
    if (action == kFindActionFind) return found;
    store::BlockHandle block = GetTextBlock(found);
    // The search returns only the object, so the bounds of the match are read back from the
    // selection it left.
    const int16_t matchStart = GetTextBlockField(block, F::SelStart);
    const int16_t matchEnd = GetTextBlockField(block, F::SelEnd);
    bool handled = false;
    if (ReferenceEnclosingOffset(block, matchStart) || ReferenceEnclosingOffset(block, matchEnd)) {
      handled = true;  // left as it is
    } else {
      bool confirmed = true;
      if (store::GetHookTable().ConfirmReplace) {
        const uint8_t* chars = TextChars(block);
        // The hook receives the text from the match to the end, copied so that it is terminated by
        // a zero byte.
        std::string rest(reinterpret_cast<const char*>(chars) + matchStart,
                         static_cast<size_t>(LengthOf(block) - matchStart));
        confirmed = store::CallConfirmReplaceHook(found, text, matchStart, rest.c_str()) != 0;
      }
      // The room is checked before the match goes, so a replacement that
      // does not fit loses nothing.
      if (confirmed && CanAddText(block, n, true)) {
        // The handle is taken again for editing, and the steps from here on use this one.
        block = GetTextBlockForEdit(found);
        DeleteTextSelection(block);
        InsertTextAtSelection(Bytes(replace), n, block);
        // Selecting the inserted text puts the next start behind it. Replacing "a" at 4 with "aa"
        // gives 4..6 and resumes at 6, so Replace All does not match its own output.
        Select(block, matchStart, matchStart + n);
        if (found == GetCurrentObject()) SetTextTyped(true);
        store::CallAfterReplaceHook(found, matchStart);
        handled = true;
      }
    }
    if (handled) {
      if (count) ++*count;
      // Replace ends at the first match handled; one refused by the hook or lacking room is passed
      // over and the search goes on.
      if (action == kFindActionReplace) return found;
    }
    object = found;
    at = GetTextBlockField(block, F::SelEnd);
  }
  // Reached when the search runs out, so Replace All beeps too even after replacing matches.
  if (beep) win::MessageBeep(0);
  return 0;
}

}  // namespace engine
