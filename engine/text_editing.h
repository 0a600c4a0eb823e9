// In-place text editing: one text block at a time is active in its page
// window, with a caret or an inverted selection. Activation and the end of
// an edit, the caret and the highlight, word selection, typing with its
// incremental re-layout, scrolling the text to the caret, and the editing
// primitives (clear, insert, replace).
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace engine {

// ---- The edit ----
// The block being edited, 0 while none, and the object it belongs to.
store::BlockHandle ActiveTextBlock();
store::ObjectId ActiveTextObject();
// Whether the user changed the text during this edit; set by the page window
// when the first change opens its undo step.
bool TextWasTyped();
void SetTextTyped(bool typed);

// Window and dc of the block := the active page window and its dc; font
// selected; selection shown; active = 1.
void ActivateTextBlock(store::BlockHandle block, store::ObjectId object);
// No active block; active = 0; caret destroyed.
void DeactivateTextBlock(store::BlockHandle block);
// Deactivates the active block, if any, and nothing else.
void CancelTextEdit();
// Ends the edit: an empty text removes the object's block, or deletes a free
// label (through the object code's deleteNode service; without it the label
// only loses its block); the AfterTextEdit hook gets the object (0 when it was deleted) and
// the typed flag. Returns 0.
int16_t EndTextEdit();

// ---- Caret and highlight ----
void InvalidateTextBlock(store::BlockHandle block);
// Inverts the band between two caret points (drawing twice removes it).
void InvertTextRange(store::BlockHandle block, store::Point from, store::Point to);
void HideTextSelection(store::BlockHandle block);
void ShowTextSelection(store::BlockHandle block);
void SetTextBlockSelection(int16_t start, int16_t end, store::BlockHandle block);
void SelectWordAtPoint(store::BlockHandle block, store::Point point);

// ---- Typing and editing ----
// Whether a typed character goes into a text: every printable one, and of
// the control characters backspace, tab and CR only.
bool IsTypableCharacter(uint8_t character);
// Types one character (see IsTypableCharacter) at the block's selection.
void TypeCharacter(uint8_t character, store::BlockHandle block, store::ObjectId object);
// The line table brought up to date after `delta` characters were inserted
// (+1) or removed (-1) just before the new caret (selEnd + delta), without a
// full layout.
void RelayoutAfterTyping(store::BlockHandle block, int16_t delta);
// The same after `removed` characters at editStart were replaced by
// `inserted` ones; the caret goes after the inserted text.
void RelayoutAfterEdit(store::BlockHandle block, int16_t editStart, int16_t removed,
                       int16_t inserted);
bool CanAddText(store::BlockHandle block, int32_t count, bool replaceSelection);
void ClearTextSelection(store::BlockHandle block);
void DeleteTextSelection(store::BlockHandle block);
void InsertTextAtSelection(const uint8_t* text, int32_t count, store::BlockHandle block);
// Replaces the selection by `count` characters (no room check); the caret
// goes after them and the block is re-laid out. False when memory ran short.
bool ReplaceTextSelection(store::BlockHandle block, const uint8_t* text, int32_t count);
// Search, insert or replace in a text block's buffer (see the .cpp).
int32_t ReplaceInBuffer(store::BlockHandle block, int32_t offset, const uint8_t* pattern,
                        int32_t patternLength, const uint8_t* replacement,
                        int32_t replacementLength);

// ---- Scrolling ----
void ScrollTextBlock(int16_t dh, int16_t dv, store::BlockHandle block);
void ScrollTextToLine(store::ObjectId object, int16_t offset, store::BlockHandle block);
void ScrollToCaret(store::ObjectId object, store::BlockHandle block);

// ---- What the page window asks of the text in edit ----
// 1 while a text is edited in place.
int16_t IsTextInEdit();
// Hides (0) or shows (1) the caret or highlight of the text in edit.
void ShowEditedTextSelection(int16_t show);
// The view of the text in edit; 0 (and an empty rect) when none.
int16_t GetTextViewRect(store::Rect* view);
// The edited block's font selected into its device context.
void SelectTextFontAndColors();
// A click into the text in edit: the mouse selection.
void TextClick(store::Point point, int16_t extend);
// 1 when the caret (the selection's start) lies inside a text reference.
int16_t IsSelectionStartInReference();
// The user changed the text during this edit.
void MarkTextTyped();
void ScrollToCaret();
void TypeCharacterIntoBlock(store::BlockHandle text, int16_t character);
void SelectWordAtPoint(store::Point point);
// The text area of an object put back to its shape's (an undo step).
void ResetTextBox(store::ObjectId object);
void RewrapText(store::ObjectId object);
void ScrollTextBlock(int16_t dh, int16_t dv);

// ---- What the frame and the shell commands ask ----
// 1 while a text is edited.
int16_t IsTextEditing();
// Ends the edit in progress (before saving), and starts editing the current
// object's text again afterwards (1 when it did).
void EndTextEditing();
int16_t ResumeTextEditing();
// The edited text's font selected and its caret or highlight removed; shown
// again.
void HideTextCaret();
void ShowTextCaret();
// Scrolls the edited text by page units (positive toward its end) and
// stores its scroll offset in the object.
void ScrollTextBy(int16_t amount);

// The document-modified flag that typing and deleting set.
bool TextDocumentModified();
void ClearTextDocumentModified();

}  // namespace engine
