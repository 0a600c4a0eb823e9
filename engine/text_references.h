// Text references: a mark inside one text that stands for the text of
// another object, so that texts link into a hypertext.
//
// A reference is the bytes 0xAB 0xAB, any text, and 0xBB 0xBB. The object
// it names is read from what follows the last blank before the closing
// mark (the whole content when there is no blank): optional blanks or
// tabs, an optional sign and decimal digits, ended by any other character.
// That number part is at most 11 characters; a longer one, a negative
// number, one beyond 32 bits or one without digits names no object (0).
// The system writes references as the plain id ("%s%ld%s" of the marks and
// the id), so "Chapter 12" and "12" both name object 12.
//
// An object whose text holds references carries TEXTCHILD; each referenced
// object carries TEXTPARENT and names its referencing object in field 19.
// Marks can also be typed or read from damaged files, so the walks below
// never assume that references form a tree: each enters an object once.
#pragma once

#include <cstdint>
#include <functional>

#include "store/store_types.h"

namespace engine {

constexpr uint16_t kIdReferencedTextMissing = 154;  // "Unable to find referenced text."
constexpr uint16_t kIdBlockNumberMissing = 155;     // "Unable to find block number."

// The longest number part a reference may have.
constexpr int32_t kReferenceNumberChars = 11;
// How far the enclosing test looks either way from an offset: the marks,
// a sign and the ten digits of a 32-bit id.
constexpr int32_t kReferenceReach = 15;

// The first reference lying wholly in [from, to) of the text: 1 with the
// number it names, the offset of its opening mark and the offset after its
// closing mark; 0 when there is none.
int16_t FindTextReference(const uint8_t* text, int32_t from, int32_t to, store::ObjectId* number,
                          int32_t* start, int32_t* end);

// 1 + the offset of the opening mark of the reference that encloses the
// offset (the mark begins 1 to 15 characters before it and its first closing
// mark ends after it, at most 15 characters after it); 0 when none does.
int16_t ReferenceEnclosingOffset(store::BlockHandle block, int16_t offset);
// The reference that encloses the offset, read: 1 with its bounds and the
// number it names, else 0.
int16_t ReferenceAround(store::BlockHandle block, int16_t offset, int16_t* start, int16_t* end,
                        store::ObjectId* number);
// The reference to `object` in the block's text at or after `from` (the
// first whose number is the object): 1 with its bounds.
int16_t FindReferenceTo(store::BlockHandle block, store::ObjectId object, int32_t from,
                        int16_t* start, int16_t* end);

// The object named by the reference around the caret (selStart), 0 when the
// caret is in none. A reference that names nothing readable gives message
// 155 and 0.
store::ObjectId ReferenceAtCaret(store::BlockHandle block);
// The text block of the object referenced at the caret, its selection set
// to 0..0. 0 without a message when the caret is in no reference; 0 after
// message 154 when the number names no object with text.
store::BlockHandle TextBlockAtReference(store::BlockHandle block);
// The object referenced at the caret becomes current, its page's window
// shown first when it is not the current page. Nothing when the object
// does not lie on a page; message 154 when the number names no object with
// text.
void GoToReferencedObject(store::BlockHandle block);

// Appends the object and then, depth first in text order, every object
// referenced from its text and from theirs, each once, to a list of
// count entries (a scratch list of 200: appending stops when it is full).
void CollectReferencedObjects(store::ObjectId object, int16_t* count, store::ObjectId* list);
// Visits the object and, depth first in text order, every valid object its
// references lead to, each once, until the visitor answers false; false
// when the walk was stopped.
bool WalkReferenceTree(store::ObjectId object, const std::function<bool(store::ObjectId)>& visit);
// Whether `wanted` is the object or is reached from it through references.
bool ReferenceTreeContains(store::ObjectId object, store::ObjectId wanted);

// For an object with TEXTCHILD: whether typing, cutting or clearing at the
// block's selection would touch a reference (an end of the selection lies
// inside one, or a whole one lies between them). False for other objects.
bool TypingTouchesReference(store::BlockHandle block, store::ObjectId object);

// A scratch id list with all its 200 entries zero; null when the pool is
// empty. Given back with store::ReturnScratchList.
store::ObjectId* TakeClearedScratchList();

}  // namespace engine
