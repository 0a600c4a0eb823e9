// Applying partial changes of visual attributes (line, fill, colours,
// drawing mode) and of text attributes (font, style, size, justification,
// colour) to many objects at once, and to the defaults for new objects and
// new text. The attribute dialogs and the control ribbon build the change
// records.
#pragma once

#include <cstdint>

#include "engine/text_attributes.h"
#include "store/object_table.h"
#include "store/store_types.h"

namespace engine {

// Object flag 0x40000: the attribute operations leave the object alone.
constexpr uint32_t kKeepAttributesFlag = 0x40000;

// ---- Visual attributes ----
// A change record: zero-filled, then line style, thickness and colour word
// set to the value and the fill style to its low 16 bits (-1: every field
// unchanged, the colour bytes 255 and the fill style 0xFFFF).
void InitVisualAttributeChanges(store::VisualAttributes* record, int32_t value);

// Merges the changes into an object's visual record. A picture keeps its
// line and fill styles, a group its line style, thickness and line and text
// colours. A fill that needs a colour, given to an object without fill,
// starts from colour index 0.
void MergeVisualAttributes(const store::VisualAttributes& changes, store::VisualAttributes* record,
                           int16_t isPicture, int16_t isGroup);

// Applies the changes to every listed object that does not keep its
// attributes, lays nodes and regions out again and re-routes the connectors
// whose ends those objects hold (and listed connectors). 0 with message 121
// "Cannot classify arrows." and nothing changed when the connectors of the
// page cannot be classified; 1 otherwise.
int16_t ApplyVisualAttributes(const store::ObjectId* list, int32_t count,
                              const store::VisualAttributes& changes);

// ---- Text attributes ----
// A change record with every field unchanged (-2) and no style bits.
TextAttributes UnchangedTextAttributes();

// Applies a change record to the selection and/or the defaults for new text:
// as default, with no selection or one object that is not a group, the
// record becomes the defaults (its set byte the style); otherwise the
// changes are merged into them. To the selection, one object that is not a
// group takes the whole record into its text (made when missing); otherwise
// each selected object's text, and each text of a selected group's members,
// takes the changes. Objects that keep their attributes are left alone. 1.
int16_t ApplyTextAttributes(const TextAttributes& changes, int16_t toSelection, int16_t asDefault);

// Copies every field of the record into the object's text block (the style
// from the set byte), then lays the text out again. Fields holding -2 keep
// the block's value.
void SetTextBlockAttributes(store::ObjectId object, store::BlockHandle block,
                            const TextAttributes& record);

// Merges the changes into the object's text: a font, colour and
// justification given are taken, the set bits or-ed into the style and the
// clear bits removed; a point size given is taken and the line height
// measured again for the new font, style and size. 0 when the object has no
// text.
int16_t MergeTextBlockAttributes(store::ObjectId object, const TextAttributes& changes);

// Lays the object's text out again and redraws it: a free label is fitted to
// its text; on a master page a text variable's copies are rebuilt, any other
// text redrawn on the pages that show the master page.
void RelayoutText(store::ObjectId object, store::BlockHandle block);

}  // namespace engine
