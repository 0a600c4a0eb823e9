// Searching texts: a string in one text block, the bracket that closes the
// one at the caret, a string through an object and its subtree, along the
// text references of a hypertext, and find and replace over those scopes.
//
// Letters compare without regard to case unless the match-case switch
// (GetFindMatchCase) is on; only A-Z and a-z pair up, every other byte
// matches itself alone. The block search (and so the tree search) and the
// bracket search turn the switch off before they search; the hypertext
// search uses it as it stands.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// Find and replace scopes and actions.
constexpr int16_t kFindScopeObject = 1;
constexpr int16_t kFindScopeObjectAndRegions = 2;
constexpr int16_t kFindScopePage = 3;
constexpr int16_t kFindScopeDocument = 4;
constexpr int16_t kFindScopeHypertext = 5;
constexpr int16_t kFindActionFind = 1;
constexpr int16_t kFindActionReplace = 2;
constexpr int16_t kFindActionReplaceAll = 3;

// The first match of the pattern lying wholly in [from, to) and inside the
// text's length, compared as the match-case switch says; -1 when none or
// when the pattern is empty.
int32_t SearchTextForward(const uint8_t* text, int32_t length, int32_t from, int32_t to,
                          const uint8_t* pattern, int32_t patternLength);
// The last exact match that starts at or after `low` and ends by `high`
// (and inside the text); -1 when none or when the pattern is empty.
int32_t SearchTextBackward(const uint8_t* text, int32_t length, int32_t low, int32_t high,
                           const uint8_t* pattern, int32_t patternLength);

// Searches the block from selStart to its end; on a match the selection
// becomes (keepStart ? selStart : match start) .. match end and the result
// is 1. 0, selection unchanged, when nothing matches or selStart is at the
// end.
int16_t FindTextInBlock(store::BlockHandle block, const char* text, int16_t keepStart);

// The bracket pair (the [Brackets] rows) whose begin string stands at
// selStart, exactly: its matching end string, nested pairs passed over, is
// found and the selection extended to its end (1). 0, selection unchanged,
// when no row begins there or no end matches.
int16_t SelectToMatchingBracket(store::BlockHandle block);

// Searches the object's text from the offset, then (descend) its subtree,
// then the objects after it in the tree up to the end of stop's subtree;
// the object whose text holds the match (selected) or 0. The hooks
// FilterFindText and FilterFindDescend may leave objects and subtrees out.
// A start outside stop's subtree searches only its own subtree.
store::ObjectId FindInTree(store::ObjectId stop, store::ObjectId object, const char* text,
                           int16_t offset, int16_t descend);

// Searches the object's text from the offset and, at each reference, the
// referenced text (unless FilterFindLink refuses), then climbs to the text
// parent and goes on after the reference to the object, up to the stop
// object. Every object is entered once, so reference cycles end.
store::ObjectId FindAlongReferences(store::ObjectId stop, store::ObjectId object, const char* text,
                                    int16_t offset);

// Find (1), Replace (2) or Replace All (3) of the find text in the scope
// (table above), from the end of the start object's selection. A match
// whose ends lie inside a reference is left as it is (and counts as
// handled); ConfirmReplace may refuse a match, and a replacement that does
// not fit the text's maximum leaves it (neither counted). The object of
// the final match, or 0 (always 0 for Replace All, which runs to the end);
// count holds the matches handled, show whether the caller shows the
// object. An empty find text finds nothing. With beep set, a search that
// ends without a match beeps.
store::ObjectId FindAndReplace(int16_t scope, const char* text, store::ObjectId stop,
                               store::ObjectId start, int16_t action, const char* replace,
                               int16_t* show, int16_t beep, int16_t* count);

}  // namespace engine
