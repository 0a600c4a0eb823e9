// Record type definition: the Select Record Type dialog that picks a type
// (and from Dict > Define Schema... makes or redefines one), the Define New
// Record Type dialog with the type's object, shape and naming style, the
// Define Fields dialog that names and types the fields, and the Data Type
// choice of one field.
#pragma once

#include <cstdint>

#include "store/store_types.h"

namespace dictionary {

constexpr uint16_t kSelectRecordTypeDialog = 400;
constexpr uint16_t kDataTypeDialog = 409;
constexpr uint16_t kDefineRecordTypeDialog = 410;
constexpr uint16_t kDefineFieldsDialogBase = 420;  // + field count: 421 .. 427
constexpr int32_t kMaxRecordTypes = 150;

// Select Record Type's controls.
constexpr int kTypeList = 6;
constexpr int kNewTypeButton = 5;
constexpr int kChangeTypeDefinitionButton = 8;
constexpr int kNoFixedTypeBox = 9;
// Define New Record Type's controls.
constexpr int kTypeNameEdit = 6;
constexpr int kFieldCountEdit = 8;
constexpr int kFirstKindButton = 11;   // node, arrow, region, none
constexpr int kFirstShapeButton = 15;  // box, rounded box, ellipse, polygon, label
constexpr int kFirstNamingButton = 21;
// Define Fields for n fields: name edits, type buttons, the type's label.
constexpr int FieldNameEdit(int field) { return 5 + field; }
constexpr int FieldTypeButton(int n, int field) { return 5 + n + field; }
constexpr int DefineFieldsLabel(int n) { return 5 + 2 * n; }

// Select Record Type. Mode 1 is the structure mode: no New or Change, and
// with *fixed 0 on entry the "No Fixed Structure Type" box, whose mark
// clears *fixed (it is set at the start). type is in/out; 1 on OK.
int16_t SelectRecordType(store::ObjectId object, int16_t* type, int16_t mode, int16_t* fixed,
                         int16_t withoutChange);
// Define New Record Type, then Define Fields, for a new type (type 0) or
// one in the table: the id of the type made or redefined, 0 when cancelled.
// A redefined type's records follow its new fields, and the records their
// structure fields referred to and refer to now keep their lines exact.
int16_t DefineRecordType(store::ObjectId object, int16_t type);
// The type's Define Fields dialog; on OK its field definitions are
// replaced. 1 on OK.
int16_t RunDefineFieldsDialog(int16_t type, int16_t newType);
// The Data Type dialog starting on the type the text names (integer for
// any other); the text (64 bytes) becomes the chosen type's. 1 when one
// was chosen, 0 when the dialog was left with Escape.
int16_t ChooseDataType(char* text);

}  // namespace dictionary
