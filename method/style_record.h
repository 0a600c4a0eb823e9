// The diagram style: the fonts, sizes, lines and fills new method objects
// take, kept in the "IDEF Attributes" settings and stored with each model.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace method {

// Fills the record from the "IDEF Attributes" settings (absent keys give
// their defaults); WriteStyleSettings writes every key back.
void ReadStyleSettings();
void WriteStyleSettings();
// Makes the engine's sans and serif faces the record's default faces.
void SetDefaultStyleFonts();
// The record as the diagram object's style item, and back (the item is
// removed once read).
void SaveStyleToDocument(store::ObjectId diagram);
void LoadStyleFromDocument(store::ObjectId diagram);
// Passes every font of the record through the font map of the load.
void RemapStyleFonts();
// Builds the record from the document settings of a model written before
// the record existed.
void StyleFromDocumentSettings();
// One field by attribute index; 0 (and no change) for an index not covered.
int32_t GetStyleAttribute(int16_t index);
void SetStyleAttribute(int16_t index, int32_t value);
// Makes one text group of the record the text settings for new text.
void SelectStyleTextFont(int16_t group);
// Applies the record to a new object; parts of it to a box.
void ApplyDefaultStyle(store::ObjectId object);
void ApplyBoxLineStyle(store::ObjectId box);
void ApplyBoxTextStyle(store::ObjectId box);

}  // namespace method
