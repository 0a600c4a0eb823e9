/*
 * Runs the method menu commands from one table of id ranges, where each row names a handler and
 * flags for undo handling and selection. RunMethodCommand takes the current object, looks up the
 * row, checks the selection, runs the handler with the undo steps its flags ask for, and ends by
 * invalidating the menu state. Small templates and lambdas fit functions of other modules to the
 * one handler signature. The box and text variable tools finish later: their handlers start an
 * engine tool and leave a note in the shared settings or scratch data. The table is static and
 * writable, so a replaced handler stays in force for later commands.
 */
#include "method/method_commands.h"


#include "dictionary/reference_list.h"
#include "dictionary/dictionary_browse.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/record_editor.h"
#include "dictionary/type_definition.h"
#include "exchange/exchange_dispatch.h"
#include "exchange/exchange_seams.h"
#include "exchange/report_engine.h"
#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/method_dispatch.h"
#include "method/idef_attributes_dialog.h"
#include "method/menu_state.h"
#include "method/method_layer_seams.h"
#include "method/method_scratch.h"
#include "method/page_attributes_dialogs.h"
#include "method/set_options_dialog.h"
#include "method/method_settings.h"
#include "method/undo_groups.h"
#include "shell/spell_check.h"
#include "store/engine_interface.h"
#include "store/service_entry_points.h"

namespace method {

namespace {

// The engine's commands the method commands hand on to.
constexpr uint16_t kEngineConnectorTool = 128;
constexpr uint16_t kEngineBoxTool = 131;
constexpr uint16_t kEngineLabelTool = 138;
constexpr uint16_t kPlaceBoxesButtonBase = 11100;

constexpr uint16_t kMaximumBoxesExceededId = 64004;
constexpr uint16_t kNextEntityNumberPromptId = 64279;

constexpr uint8_t G = kRowGroup;
constexpr uint8_t D = kRowDrop;

// The id goes along because the inscription rows, 10601 to 10614, share this one handler.
int16_t CpnInscription(uint16_t commandId, ObjectId) { return exports::EditCpnInscription(commandId); }

int16_t PlaceBoxesMore(uint16_t, ObjectId) { return idef0::PromptPlaceBoxes(); }
// Keeps 10010, 10210, 10307 and 10405 known to the table without doing work. Their rows still open
// and close an undo group, and the menu state is still invalidated.
int16_t Nothing(uint16_t, ObjectId) { return 1; }

// The dictionary commands that need the dictionary open first.
template <int16_t (*Run)()>
int16_t WithDictionary(uint16_t, ObjectId) {
  // When the dictionary does not open, Run is skipped and the answer is 0. The dispatcher ignores
  // that answer, so a row with the drop flag loses its undo history in this case too.
  return dictionary::EnsureDictionaryOpen() ? Run() : 0;
}
// Delete...: the detach of Maintenance on its own, which deletes no file.
int16_t DetachDictionary() { return dictionary::RunMaintenanceAction(dictionary::kDetachDocument); }
// Define Schema: the record types, with New and Change.
int16_t DefineSchema() {
  int16_t type = 0, fixed = 0;
  // The two locals only give the call somewhere to write. Nothing reads the selected type
  // afterwards, and the command answers 1 whatever was picked.
  dictionary::SelectRecordType(0, &type, 0, &fixed, 0);
  return 1;
}
// The current object's record, edited from an empty start.
int16_t EditDictionaryRecord(uint16_t, ObjectId current) {
  // The check is repeated here because WithDictionary accepts only functions without arguments,
  // and this one needs the current object.
  if (!dictionary::EnsureDictionaryOpen()) return 0;
  char recordType[256] = {};
  char recordName[256] = {};
  return dictionary::EditRecord(current, recordType, recordName, 0);
}

// A handler that takes no arguments, or the current object.
template <int16_t (*Run)()>
int16_t Call(uint16_t, ObjectId) {
  return Run();
}
// The function to run is a template argument, so each instance is an ordinary function without
// state whose address fits a row. A lambda that captures something would not convert to the
// handler pointer.
template <int16_t (*Run)(ObjectId)>
int16_t OnCurrent(uint16_t, ObjectId current) {
  return Run(current);
}
template <int16_t (*Run)(uint16_t, uint16_t)>
int16_t Toggle(uint16_t commandId, ObjectId) {
  // The menu id is passed as 0, since handlers do not receive one. The command id is what lets one
  // toggle function mark the right item: lock arrives as 10006, 10206, 10303 or 10401, depending
  // on the menu.
  return Run(0, commandId);
}

constexpr uint8_t GM = kRowGroup | kRowOnlyMultiple;
constexpr uint8_t GN = kRowGroup | kRowNotMultiple;
constexpr uint8_t N = kRowNotMultiple;

// The rows, by id. Ids that share a handler under several method menus
// (IDEF0, IDEF1X, IDEF1, E-R) have a row each.
std::span<MethodCommandRow> Rows() {
  // Being static keeps the returned span valid and lets a replaced handler persist. Ranges must
  // not overlap, because the search stops at the first match and a later row for the same id would
  // never run. An id in a gap, such as 10005, has no row; the dispatcher then runs no handler and
  // only invalidates the menu state.
  static MethodCommandRow rows[] = {
      {10001, 10001, G, PlaceBoxesMore},
      {10002, 10002, 0, ArmBoxTool},
      {10003, 10003, GN, OnCurrent<idef0::RenumberBox>},
      {10004, 10004, G, Call<idef0::CreateParent>},
      {10006, 10006, 0, Toggle<ToggleLockOption>},
      {10007, 10007, 0, Toggle<ToggleRoutingOption>},
      {10008, 10008, 0, Toggle<ToggleSpreadOption>},
      {10009, 10009, G, Call<idef0::RunArrowCurvatureDialog>},
      {10010, 10010, G, Nothing},
      {10012, 10012, G, OnCurrent<idef0::BranchCommand>},
      {10013, 10013, G, OnCurrent<idef0::JoinCommand>},
      {10014, 10014, G, OnCurrent<idef0::LinkArrowsCommand>},
      {10015, 10015, 0, OnCurrent<idef0::TunnelCommand>},
      {10016, 10016, G, OnCurrent<idef0::AttachLabelCommand>},
      {10017, 10017, G, Call<idef0::RaiseLabel>},
      {10019, 10019, D, Call<idef0::BuildNodeTree>},
      {10101, 10101, N, OnCurrent<idef0::EditGlossaryEntry>},
      {10102, 10102, 0, Call<idef0::RunGlossaryBrowser>},
      {10104, 10104, 0, OnCurrent<idef0::RunCostInformation>},
      {10105, 10105, 0, Call<idef0::RunActivityCenters>},
      {10106, 10106, 0, Call<idef0::ComputeCostRollUps>},
      {10107, 10107, 0, Call<idef1x::RunIntegrationDialog>},
      {10109, 10109, D, Call<dictionary::SelectDictionary>},
      {10110, 10110, D, WithDictionary<DefineSchema>},
      {10111, 10111, D, EditDictionaryRecord},
      {10112, 10112, D, WithDictionary<dictionary::RunBrowseDialog>},
      {10113, 10113, D, WithDictionary<dictionary::RunMaintenanceDialog>},
      {10114, 10114, D, Call<dictionary::ChangeDictionaryFile>},
      {10116, 10116, 0, Call<dictionary::GoToNextReference>},
      {10117, 10117, 0, Call<dictionary::GoToPreviousReference>},
      {10119, 10119, 0, Call<exchange::RunReportCommand>},
      {10120, 10120, 0, Call<exchange::RunValidateCommand>},
      {10121, 10121, 0, [](uint16_t, ObjectId) { return exchange::RunExchangeCommand(1); }},
      {10122, 10122, 0, [](uint16_t, ObjectId) { return exchange::RunExchangeCommand(0); }},
      {10123, 10123, D, Call<dictionary::CreateDictionary>},
      {10124, 10124, D, WithDictionary<DetachDictionary>},
      {10201, 10201, 0, ArmBoxTool},
      {10202, 10202, 0, TakeConnectorTool},
      {10203, 10203, G, OnCurrent<idef1x::ToggleRelationship>},
      {10204, 10204, G, OnCurrent<idef1x::ToggleDiscriminator>},
      {10206, 10206, 0, Toggle<ToggleLockOption>},
      {10207, 10207, 0, Toggle<ToggleRoutingOption>},
      {10208, 10208, 0, Toggle<ToggleSpreadOption>},
      {10209, 10209, G, Call<idef0::RunArrowCurvatureDialog>},
      {10210, 10210, G, Nothing},
      {10212, 10212, G, OnCurrent<idef0::AttachLabelCommand>},
      {10214, 10214, 0, AskNextEntityNumber},
      {10301, 10301, 0, ArmBoxTool},
      {10303, 10303, 0, Toggle<ToggleLockOption>},
      {10304, 10304, 0, Toggle<ToggleRoutingOption>},
      {10305, 10305, 0, Toggle<ToggleSpreadOption>},
      {10306, 10306, G, Call<idef0::RunArrowCurvatureDialog>},
      {10307, 10307, G, Nothing},
      {10309, 10309, G, OnCurrent<idef0::BranchCommand>},
      {10310, 10310, G, OnCurrent<idef0::JoinCommand>},
      {10311, 10311, G, OnCurrent<idef0::AttachLabelCommand>},
      {10312, 10312, 0, OnCurrent<idef1x::RunLegacyRelationshipCommand>},
      {10314, 10314, 0, AskNextEntityNumber},
      {10401, 10401, 0, Toggle<ToggleLockOption>},
      {10402, 10402, 0, Toggle<ToggleRoutingOption>},
      {10403, 10403, 0, Toggle<ToggleSpreadOption>},
      {10404, 10404, G, Call<idef0::RunArrowCurvatureDialog>},
      {10405, 10405, G, Nothing},
      {10407, 10407, G, OnCurrent<idef0::BranchCommand>},
      {10408, 10408, G, OnCurrent<idef0::JoinCommand>},
      {10409, 10409, G, OnCurrent<idef0::AttachLabelCommand>},
      {10410, 10410, 0, OnCurrent<idef1x::RunLegacyRelationshipCommand>},
      {10601, 10603, 0, CpnInscription},
      {10605, 10608, 0, CpnInscription},
      {10610, 10610, 0, CpnInscription},
      {10612, 10614, 0, CpnInscription},
      {10616, 10616, D, [](uint16_t, ObjectId) { return exports::CheckSyntax(1); }},
      {10617, 10617, D, Call<exports::OutputModel>},
      {10619, 10619, G, [](uint16_t, ObjectId) { return exports::SetDetailHidden(1); }},
      {10620, 10620, G, [](uint16_t, ObjectId) { return exports::SetDetailHidden(0); }},
      {10621, 10621, D, Call<exports::DiscardPlaces>},
      {10700, 10700, GM, Call<idef0::PushDown>},
      {10750, 10750, D, Call<RunIdefAttributesDialog>},
      {10751, 10751, D, Call<RunSetOptionsDialog>},
      {10752, 10754, G, RunSpellCheck},
      {10755, 10755, G, [](uint16_t, ObjectId) { return idef0::UpdateCNumber(api::GetCurrentPage()); }},
      {10756, 10756, D, Call<RunSetPageAttributes>},
      {10757, 10757, D, Call<RunSaveSettings>},
      {10758, 10758, G, RunSpellCheck},
      {10759, 10759, 0, Call<CycleMethodology>},
      {10760, 10760, 0, Call<NextBridgeCommand>},
      {10761, 10761, 0, Call<ToggleBars>},
      {10762, 10762, 0, Call<FitWorkArea>},
      {10763, 10763, 0, Call<ToggleSpreadStyle>},
      {10801, 10801, G, [](uint16_t, ObjectId current) { return exports::EditExpression(current); }},
      {10803, 10803, D, Call<exports::EditZraData>},
      {10804, 10804, D, Call<exports::ShowBranchJoinInfo>},
      {10806, 10806, D, [](uint16_t, ObjectId) { return exports::CheckSyntax(1); }},
      {10807, 10807, D, Call<exports::OutputModel>},
      {10808, 10808, 0, Call<exports::ToggleAbcDurations>},
      {10810, 10810, G, [](uint16_t, ObjectId) { return exports::SetDetailHidden(1); }},
      {10811, 10811, G, [](uint16_t, ObjectId) { return exports::SetDetailHidden(0); }},
      {10812, 10812, D, Call<exports::DiscardPlaces>},
      {10813, 10813, 0, Call<exports::RunFlatModelOptions>},
      {10814, 10814, G, Call<exports::RunHideDetail>},
      {11001, 11023, 0, ArmTextVariable},
      {11101, 11106, G, PlaceBoxesFromButton},
      {11107, 11107, G, PlaceBoxesMore},
      {11214, 11216, 0, [](uint16_t id, ObjectId) { return exports::RunServiceModelDialog(id); }},
      {11217, 11217, 0, [](uint16_t, ObjectId) { return exports::RunSimObjectDialog(59964, 53538); }},
      {11218, 11218, 0, [](uint16_t, ObjectId) { return exports::RunSimObjectDialog(59965, 53539); }},
      {11314, 11314, 0, Call<exports::EditWorkObject>},
      {11315, 11315, 0, Call<exports::EditWorkPerformers>},
  };
  return rows;
}

MethodCommandRow* FindRow(uint16_t commandId) {
  // Both bounds are inclusive, so 10602 is found in the row 10601 to 10603, and a row for a single
  // id has the same number twice.
  for (MethodCommandRow& row : Rows())
    if (commandId >= row.first && commandId <= row.last) return &row;
  return nullptr;
}

}  // namespace

// This is a read-only view of the live table, not a copy, so a handler put in by
// ReplaceMethodCommandHandler shows up here as well.
std::span<const MethodCommandRow> MethodCommandRows() { return Rows(); }

const MethodCommandRow* FindMethodCommandRow(uint16_t commandId) { return FindRow(commandId); }

MethodCommandHandler ReplaceMethodCommandHandler(uint16_t commandId, MethodCommandHandler handler) {
  MethodCommandRow* row = FindRow(commandId);
  if (!row) return nullptr;
  // The table keeps no copy of the old handler, so the caller has to hold on to the returned one
  // and put it back with a second call. The new handler must not be null, because the dispatcher
  // calls it without a check. Replacing it for 11102 changes 11101 to 11106 together.
  MethodCommandHandler was = row->handler;
  row->handler = handler;
  return was;
}

int16_t RunMethodCommand(uint16_t, uint16_t commandId) {
  const ObjectId current = api::GetCurrentObjectId();
  if (const MethodCommandRow* row = FindRow(commandId)) {
    const bool multiple = api::HasMultipleSelection() != 0;
    // The multiple-only flag is tested first and would win if a row carried both. Rows with
    // neither flag run for any selection. The not-multiple case includes an empty selection, so a
    // handler such as the one for 10003 can be given object 0.
    const bool runs = (row->flags & kRowOnlyMultiple) ? multiple
                      : (row->flags & kRowNotMultiple) ? !multiple
                                                       : true;
    if (runs) {
      // The group has to be open before the handler makes its changes, and closed whatever the
      // handler answers; a return added in between would leave it open. Dropping the history comes
      // last so that it also covers what the handler itself recorded. No row sets both flags at
      // present. A command blocked by its selection rule touches neither the group nor the
      // history.
      if (row->flags & kRowGroup) BeginUndoGroup();
      row->handler(commandId, current);
      if (row->flags & kRowGroup) EndUndoGroup();
      if (row->flags & kRowDrop) DropUndoHistory();
    }
  }
  // Every method command, also one that did nothing, leaves the menus and
  // ribbon to be enabled again at the next state check.
  return store::InvalidateMenuState();
}

int16_t ArmBoxTool(uint16_t, ObjectId) {
  api::ExecuteCommand(kEngineBoxTool);
  // The engine command alone picks the plain box tool. This flag marks that the method menu asked
  // for it, so the next box can become an activity box or entity.
  GetMethodSettings().BoxToolArmed = 1;
  return 1;
}

// Unlike the box and text variable tools, this one leaves no note for later; the engine command is
// the whole action.
int16_t TakeConnectorTool(uint16_t, ObjectId) { return api::ExecuteCommand(kEngineConnectorTool); }

int16_t ArmTextVariable(uint16_t commandId, ObjectId) {
  api::ExecuteCommand(kEngineLabelTool);
  // The command id itself is the note that tells which variable to place at the next click. Ids
  // 11001 to 11023 fit a signed 16-bit field, so the cast keeps their value; an id above 32767
  // would turn negative.
  GetMethodScratch().PendingVariableCommand = static_cast<int16_t>(commandId);
  return 1;
}

int16_t AskNextEntityNumber(uint16_t, ObjectId) {
  // The prompt gets the address of the setting itself, so there is no separate step here that
  // stores the answer.
  return api::AskForLong(api::GetStringResource(kNextEntityNumberPromptId),
                         &GetMethodSettings().NextEntityNumber);
}

int16_t RunSpellCheck(uint16_t commandId, ObjectId) { return shell::SpellCheckCommand(commandId); }

int16_t PlaceBoxesFromButton(uint16_t commandId, ObjectId) {
  // The count is read off the id: 11104 - 11100 places 4 boxes. The button ids must therefore stay
  // consecutive and in step with the base. Id 11107 has its own row and asks for the number
  // instead.
  return PlaceBoxesOrWarn(static_cast<int16_t>(commandId - kPlaceBoxesButtonBase), idef0::PlaceBoxes);
}

int16_t PlaceBoxesOrWarn(int16_t count, int16_t (*place)(int16_t count)) {
  // Any nonzero answer from the placer counts as success and comes back as 1. For the buttons, the
  // error box appears while the row's undo group is still open, since the group ends only after
  // the handler returns.
  if (place(count)) return 1;
  api::ShowErrorBox(api::GetStringResource(kMaximumBoxesExceededId));
  return 0;
}

}  // namespace method
