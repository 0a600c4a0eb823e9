// The diagram style: the fonts, sizes, lines and fills new method objects
// take, kept in the "IDEF Attributes" settings and stored with each model.
//
// There is one current record for the program; the IDEF Attributes dialog
// edits a private copy in the display form and hands it back confirmed.
// The record's bytes are a stored format (the diagram's item 63576), so the
// structs below are packed to the stored offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/store_types.h"

namespace method {

#pragma pack(push, 2)
// Every group and sub-group starts with a change mask: which of its fields
// an apply of changed items writes.
struct StyleText {
  uint16_t mask;  // 1 font, 2 size, 4 style, 8 justification, 16 colour
  int16_t font;
  int16_t size;   // points
  int16_t style;  // 1 regular, 2 bold, 4 italic, 6 bold italic
  int16_t justification;  // 0 left, 1 centre, -1 right
  int16_t color;
};
struct StyleLines {
  uint16_t mask;  // 1 line type and thickness, 2 line colour, 4 fill, 8 fill colour
  uint32_t lineType;
  uint32_t thickness;  // whole points, 0 the thinnest line
  int16_t lineColor;
  uint32_t fillPattern;
  int16_t fillColor;
};
struct StyleBoxGroup {
  uint16_t mask;  // 1 width, 2 height
  StyleText boxText;
  StyleText boxNumber;
  StyleLines decomposed;
  StyleLines leaf;
  int16_t width;   // points
  int16_t height;  // points
};
struct StyleIcomRole {
  uint16_t mask;  // 1 position, 2 head width, 4 head length, 8 standard heads
  StyleText code;
  int16_t position;  // of the code at its arrow end: 0 left, 1 above, 2 right, 3 below
  StyleText label;
  StyleLines lines;
  int16_t headWidth;   // points
  int16_t headLength;  // points
  int16_t standardHeads;  // 1 on, 0 off, -1 mixed
  int16_t mixedAllowed;   // 0 after every read of the settings
};
struct StyleArrowOptions {
  uint16_t mask;  // 1 autospace, 2 bridges, 4 squiggles, 8 bullets, 16 curvature
  int16_t autospace;
  int16_t bridges;  // 0 none, 1 spaces, 2 arcs
  int16_t squiggles;
  int16_t bullets;
  int16_t curvature;  // points
};
struct StyleRelationOptions {
  uint16_t mask;  // 1 autospace, 2 bridges, 16 curvature
  int16_t autospace;
  int16_t bridges;
  int16_t curvature;
};
// The roles in record order.
enum StyleRole : int { kRoleInput = 0, kRoleControl = 1, kRoleOutput = 2, kRoleMechanism = 3 };
struct StyleRecord {
  uint32_t applyToScope;  // the dialog's Apply To bits (its copy only)
  uint16_t groups;        // StyleGroupBits an apply covers
  uint16_t applyMode;     // 1 whole groups, 0 changed items only
  StyleBoxGroup box;
  StyleIcomRole roles[4];  // Input, Control, Output, Mechanism
  StyleArrowOptions arrows;
  StyleText entityName;
  StyleText attributeText;
  StyleLines entityLines;
  StyleText relationshipName;
  StyleLines relationshipLines;
  StyleRelationOptions relationshipOptions;
  StyleText label;
  StyleText simulation;  // CPN and ZRA texts
  StyleText display;     // cost and reference labels
  StyleText nodeTree;
};
#pragma pack(pop)

constexpr uint32_t kStyleRecordSize = 430;
static_assert(sizeof(StyleText) == 12 && sizeof(StyleLines) == 18 && sizeof(StyleBoxGroup) == 66 &&
                  sizeof(StyleIcomRole) == 54 && sizeof(StyleArrowOptions) == 12 &&
                  sizeof(StyleRelationOptions) == 8,
              "the style groups keep their stored sizes");
static_assert(sizeof(StyleRecord) == kStyleRecordSize, "the style record is 430 stored bytes");
static_assert(offsetof(StyleRecord, roles) == 74 && offsetof(StyleRecord, arrows) == 290 &&
                  offsetof(StyleRecord, entityName) == 302 && offsetof(StyleRecord, relationshipName) == 344 &&
                  offsetof(StyleRecord, relationshipOptions) == 374 && offsetof(StyleRecord, label) == 382 &&
                  offsetof(StyleRecord, nodeTree) == 418,
              "the style groups lie at their stored offsets");

// The groups an apply covers.
namespace StyleGroup {
constexpr uint16_t Box = 0x001;
constexpr uint16_t Input = 0x002;
constexpr uint16_t Control = 0x004;
constexpr uint16_t Output = 0x008;
constexpr uint16_t Mechanism = 0x010;
constexpr uint16_t AnyRole = 0x01E;
constexpr uint16_t Entity = 0x020;
constexpr uint16_t Relationship = 0x040;
constexpr uint16_t Texts = 0x080;
constexpr uint16_t ArrowOptions = 0x100;
}  // namespace StyleGroup

// The Apply To bits of a confirmed dialog.
constexpr uint32_t kScopeSetCurrent = 0x0001;
constexpr uint32_t kScopeSelectionBit = 0x0010;
constexpr uint32_t kScopePageBit = 0x0080;
constexpr uint32_t kScopeSetFuture = 0x2000;

constexpr store::AttributeTag kItemStyleRecord = 63576;
constexpr uint16_t kSectionIdefAttributes = 61441;
constexpr uint16_t kFirstStyleKey = 61442;
constexpr uint16_t kLastStyleKey = 61593;
constexpr int kStyleKeyCount = 151;
constexpr int16_t kStyleAttributeCount = 147;

// The current record (zero-filled until the settings are first read), and
// the font-table indexes of "Arial" and "Times New Roman" (0 when absent or
// before SetDefaultStyleFonts).
StyleRecord& CurrentStyle();
extern int16_t SansFaceIndex;
extern int16_t SerifFaceIndex;
// The record zero-filled and both face indexes 0, as at program load.
void ResetStyleRecord();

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
// The font through the font map of the load when one is active, else the
// engine's default face.
int16_t MapStyleFont(int16_t font);
// Builds the record from the document settings of a model written before
// the record existed.
void StyleFromDocumentSettings();
// One field by attribute index; 0 (and no change) for an index not covered.
int32_t GetStyleAttribute(int16_t index);
void SetStyleAttribute(int16_t index, int32_t value);
// Makes one text group of the record the text settings for new text.
void SelectStyleTextFont(int16_t group);
// All 32 change masks to 0.
void ClearStyleChangeFlags(StyleRecord* record);
// The dialog's copy: to the display form when it opens, back when it is
// confirmed (text styles as list positions, box text justification as its
// list position, thicknesses as 15-bit fixed point).
void StyleToDisplayForm(StyleRecord* record);
void StyleToRecordForm(StyleRecord* record);

// ---- applying the style to objects ----

// The groups that concern the object.
uint16_t StyleGroupsForObject(store::ObjectId object);
// The role of a connector: 1-4 the box side of an ICOM arrow, 5 a
// relationship line, 6 a label squiggle, 0 none.
int16_t ArrowStyleRole(store::ObjectId connector);
// Applies the record's groups to one object, whole or changed items only
// as its apply mode says.
void ApplyStyleGroups(store::ObjectId object, StyleRecord* record);
// Applies the record to a new object; parts of it to a box.
void ApplyDefaultStyle(store::ObjectId object);
void ApplyBoxLineStyle(store::ObjectId box);
void ApplyBoxTextStyle(store::ObjectId box);
// A confirmed IDEF Attributes dialog: the record applied to the objects of
// its scope and/or made current.
void ApplyStyleToScope(StyleRecord* record);
void MakeStyleCurrent(const StyleRecord* record);
// Raised while a style apply reshapes a label squiggle, so that the
// squiggle shaper takes the squiggle and bullet look from the record.
int16_t IsStyleReshapeActive();

}  // namespace method
