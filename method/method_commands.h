// The method command dispatcher: every menu item and accelerator of the
// method menus that the engine's command table does not know arrives here
// (request 1 of DispatchMethodRequest) and runs by its row of one table.
#pragma once

#include <cstdint>
#include <span>

#include "store/store_types.h"

namespace method {

using store::ObjectId;

// What a row's handler gets: the command id and the object that was
// current when the command came in. Its result is not used.
using MethodCommandHandler = int16_t (*)(uint16_t commandId, ObjectId current);

// Row flags: the handler runs inside one undo group; the undo and redo
// history is dropped after it; it runs only with several objects selected;
// it runs only without.
constexpr uint8_t kRowGroup = 0x01;
constexpr uint8_t kRowDrop = 0x02;
constexpr uint8_t kRowOnlyMultiple = 0x04;
constexpr uint8_t kRowNotMultiple = 0x08;

// Ids first to last run the handler with the flags.
struct MethodCommandRow {
  uint16_t first;
  uint16_t last;
  uint8_t flags;
  MethodCommandHandler handler;
};

std::span<const MethodCommandRow> MethodCommandRows();
// The row of the id, null for an id no row covers.
const MethodCommandRow* FindMethodCommandRow(uint16_t commandId);
// Puts a handler in place of the row's for that id (every id of the row);
// the one it replaced, null when no row covers the id. For tests that
// watch what the dispatcher runs.
MethodCommandHandler ReplaceMethodCommandHandler(uint16_t commandId, MethodCommandHandler handler);

// The commands whose handlers are built beside the dispatcher.
// IDEF Box and Entity: the engine's box tool, armed to make the next box an
// activity box or entity.
int16_t ArmBoxTool(uint16_t commandId, ObjectId current);
// Relationship: the engine's connector tool.
int16_t TakeConnectorTool(uint16_t commandId, ObjectId current);
// "<context>" ... "<revision>": the Label tool, to place that variable at
// the next click.
int16_t ArmTextVariable(uint16_t commandId, ObjectId current);
// Next Entity Number: asks for the number the next entity gets.
int16_t AskNextEntityNumber(uint16_t commandId, ObjectId current);
// Check Selection, Page, Model, Glossary.
int16_t RunSpellCheck(uint16_t commandId, ObjectId current);
// The Place Boxes buttons 1 to 6; an error box when the placement is refused.
int16_t PlaceBoxesFromButton(uint16_t commandId, ObjectId current);
// Places the boxes with the placer; when it refuses, "Maximum number of
// boxes exceeded." in an error box. The placer's result.
int16_t PlaceBoxesOrWarn(int16_t count, int16_t (*place)(int16_t count));

}  // namespace method
