// What the engine builds around the text editor: the mouse selection in the
// text being edited, labels whose box follows their text, Fit Box to Text,
// text children (objects whose text another text refers to by a reference
// marker) with the operations that make, dissolve and move them, the split
// of an imported text into text boxes at delimiters, and Find.
//
// Text references are written here as the bytes 0xAB 0xAB, the referenced
// object's id in decimal, and 0xBB 0xBB; what a reference may hold when it
// is read is text_references.h's.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// ---- Services of the object and selection code ----
// The text operations create, pick and delete objects through the engine's
// object code; it fills this table when it is installed. An empty entry
// makes the operation that needs it refuse (0).
struct TextObjectServices {
  // Deletes a node quietly, with its subtree and connectors.
  void (*deleteNode)(store::ObjectId node);
  // A new box on the current page at the place chosen by its recent
  // objects (not interactive); 0 on failure (the creator reported it).
  store::ObjectId (*createBox)();
  // The user places a new box (box cursor, click, box made there); 0 when
  // cancelled.
  store::ObjectId (*placeNewBox)(store::ObjectId page);
  // Modal pick of a node or region on the current page; 0 when cancelled.
  store::ObjectId (*pickTextDestination)();
  // The selection: the count, and the ids (the selection's own list).
  int16_t (*getSelection)(const store::ObjectId** ids);
};
TextObjectServices& GetTextObjectServices();

// ---- References ----
// Writes the reference text of an object ("%s%ld%s"); its length. Reading
// references is text_references.h's.
int16_t FormatTextReference(store::ObjectId object, uint8_t* out);

// ---- Mouse selection ----
// Sets (or with extend, extends) the selection with the mouse; without
// extend, follows the mouse until the button is released.
void TrackTextSelection(store::Point point, bool extend, store::BlockHandle block);
// Inverts what changed of the highlight since the last point.
void UpdateSelectionHighlight(store::BlockHandle block, store::Point caret);
// A new anchor for the highlight.
void StartSelectionHighlight(store::Point anchor);

// ---- Labels and fitting ----
int16_t FitLabelToText(store::ObjectId label, store::BlockHandle block, uint8_t character);
void AfterLabelResize(store::ObjectId label, store::FixedCoord oldCenterX,
                      store::FixedCoord oldCenterY, store::FixedCoord oldWidth,
                      store::FixedCoord oldHeight);
void AfterTextChange(store::ObjectId object, store::BlockHandle block);
int16_t KeepCaretVisible(store::ObjectId object, store::BlockHandle block);
void ResetTextScroll(store::ObjectId object, store::BlockHandle block);
void ResetTextScrollOfList(int16_t count, const store::ObjectId* list);
int16_t FitBoxToTextCommand();
// The command table's entry for command 141.
int16_t FitBoxToTextCommand(uint16_t command);
void FitSelectionToText();
int16_t FitBoxToText(store::ObjectId object, store::BlockHandle block);

// ---- Text children ----
store::ObjectId MoveTextToChild(store::ObjectId page, store::BlockHandle ownerBlock,
                                store::ObjectId owner, store::ObjectId target);
int16_t DissolveTextReference(store::BlockHandle ownerBlock, store::ObjectId owner,
                              int16_t removeOnly);
int16_t MoveSelectedTextTo(store::BlockHandle ownerBlock, store::ObjectId owner);
int16_t SetTextParentOfReferences(store::BlockHandle block, store::ObjectId parent);
int16_t RefreshTextChildFlag(store::ObjectId object);

// ---- Splitting an imported text ----
store::ObjectId SplitTextIntoBlocks(store::BlockHandle text, int32_t start, int32_t* end,
                                    const char* beginDelimiter, const char* endDelimiter,
                                    int32_t minimum);
store::ObjectId CreateTextBox(store::BlockHandle text, int32_t from, int32_t to);
void ReplaceRangeByReference(store::BlockHandle text, int32_t from, int32_t to, int32_t* end,
                             store::ObjectId object);

// ---- Find ----
constexpr uint16_t kCommandFind = 193;
constexpr uint16_t kCommandFindNext = 194;
int16_t FindCommand();
int16_t FindNextCommand();
// The command table's entry for Find (193) and Find Next (194).
int16_t FindCommand(uint16_t command);
int16_t FindTextRequest(const char* text, const char* replace, int16_t action, int16_t scope,
                        int16_t matchCase, store::ObjectId root, store::ObjectId start,
                        int16_t* count);
int16_t FindNextRequest();
void ShowFoundText(store::ObjectId object, const char* text);
int16_t FindInObjectTexts(int16_t count, const store::ObjectId* list, const char* text,
                          int16_t forward);
int16_t SelectNextOccurrence(store::ObjectId object, store::BlockHandle block, const char* text,
                             int16_t forward);
// A search found an object that still exists, so Find Next has a target.
bool HasLastFound();
// Forgets the texts, scope and targets of the last search.
void ResetFindState();
// The match-case switch of the searches (0: letters match regardless of case).
int16_t GetFindMatchCase();
void SetFindMatchCase(int16_t on);

}  // namespace engine
