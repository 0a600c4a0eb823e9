/*
 * Reads two word tables from the program's RCDATA resources and answers lookups on them: the
 * tracked command ids with their enabled states, and the popup rows of each menu set. Loading
 * discards the old table, so its states start again at 1. Lookups also work before loading, when a
 * command reads as enabled and no popup row is found.
 */
#include "shell/menu_tables.h"

#include <utility>

#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"

namespace shell {

namespace {

// Eight buckets, a command going to bucket (id AND 7); each keeps the order
// of the resource.
constexpr int kBucketCount = 8;
struct CommandStateTable {
  bool loaded = false;
  std::vector<CommandState> buckets[kBucketCount];
};
CommandStateTable g_commands;

struct PopupLayoutTable {
  bool loaded = false;
  std::vector<PopupLayoutRow> rows;
};
PopupLayoutTable g_layout;

// The low byte comes first: 0x10, 0x27 gives 10000. Reading bytewise needs no alignment.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Calls `load` with the bytes of one of the program's RCDATA resources.
template <typename Load>
int16_t WithResource(uint16_t id, Load load) {
  win::HINSTANCE instance = resources::ProgramInstance();
  if (!instance) instance = resources::InstallProgramResources();
  win::HRSRC res = win::FindResource(instance, win::MAKEINTRESOURCE(id), win::RT_RCDATA);
  if (!res) return 0;
  win::HGLOBAL mem = win::LoadResource(instance, res);
  const auto* bytes = static_cast<const uint8_t*>(win::LockResource(mem));
  int16_t result = 0;
  // The bytes are released right after this call, so the loader must copy what it keeps.
  if (bytes) result = load(bytes, win::SizeofResource(instance, res));
  win::UnlockResource(mem);
  win::FreeResource(mem);
  return result;
}

}  // namespace

int16_t LoadCommandStateTableFrom(const uint8_t* bytes, uint32_t size) {
  FreeCommandStateTable();
  g_commands.loaded = true;
  for (uint32_t at = 0; at + 2 <= size; at += 2) {
    uint16_t id = Word(bytes + at);
    if (id == 0) break;
    // Id 10003, for example, goes to bucket 3. Lookups must use the same mask to find it.
    g_commands.buckets[id & 7].push_back({id, 1});
  }
  return 1;
}

int16_t LoadPopupLayoutTableFrom(const uint8_t* bytes, uint32_t size) {
  FreePopupLayoutTable();
  g_layout.loaded = true;
  // Rows of four words up to the one whose popup id is 0; a short last row
  // ends the table as well.
  for (uint32_t at = 0; at + 8 <= size; at += 8) {
    // The last member is not in the resource; it starts at 1 for each row.
    PopupLayoutRow row{Word(bytes + at), Word(bytes + at + 2), Word(bytes + at + 4),
                       Word(bytes + at + 6), 1};
    if (row.popupId == 0) break;
    g_layout.rows.push_back(row);
  }
  return 1;
}

// The old table is freed inside the loader, so a missing resource returns 0 and leaves it as it
// was.
int16_t LoadCommandStateTable() {
  return WithResource(kTrackedCommandIdsResource, LoadCommandStateTableFrom);
}

int16_t LoadPopupLayoutTable() {
  return WithResource(kPopupLayoutResource, LoadPopupLayoutTableFrom);
}

// Rows of other sets keep their contents and order, while this set's rows are read afresh and go
// to the end. Row pointers and references obtained earlier become invalid.
int16_t ResetPopupLayoutSet(uint16_t menuSet) {
  if (!g_layout.loaded) return 0;
  return WithResource(kPopupLayoutResource, [menuSet](const uint8_t* bytes, uint32_t size) {
    std::vector<PopupLayoutRow> kept;
    for (const PopupLayoutRow& row : g_layout.rows)
      if (row.menuSet != menuSet) kept.push_back(row);
    for (uint32_t at = 0; at + 8 <= size; at += 8) {
      PopupLayoutRow row{Word(bytes + at), Word(bytes + at + 2), Word(bytes + at + 4),
                         Word(bytes + at + 6), 1};
      if (row.popupId == 0) break;
      if (row.menuSet == menuSet) kept.push_back(row);
    }
    g_layout.rows = std::move(kept);
    return static_cast<int16_t>(1);
  });
}

void FreeCommandStateTable() {
  for (auto& bucket : g_commands.buckets) bucket.clear();
  g_commands.loaded = false;
}

void FreePopupLayoutTable() {
  g_layout.rows.clear();
  g_layout.loaded = false;
}

// An untracked id returns 0 and nothing is stored, so it continues to read as enabled.
int16_t SetCommandEnabled(uint16_t commandId, int16_t enabled) {
  for (CommandState& row : g_commands.buckets[commandId & 7]) {
    if (row.commandId == commandId) {
      row.enabled = enabled ? 1 : 0;
      return 1;
    }
  }
  return 0;
}

int16_t IsCommandEnabled(uint16_t commandId) {
  for (const CommandState& row : g_commands.buckets[commandId & 7])
    if (row.commandId == commandId) return static_cast<int16_t>(row.enabled);
  return 1;
}

int CountTrackedCommands() {
  int n = 0;
  for (const auto& bucket : g_commands.buckets) n += static_cast<int>(bucket.size());
  return n;
}

// Callers edit the table itself through this reference; adding or removing rows can invalidate
// pointers from FindPopupRow.
std::vector<PopupLayoutRow>& PopupLayoutRows() { return g_layout.rows; }
bool HavePopupLayoutTable() { return g_layout.loaded; }

PopupLayoutRow* FindPopupRow(uint16_t menuSet, uint16_t popupId) {
  // Set 0 means no bar has been set yet, so it matches no row.
  if (menuSet == 0) return nullptr;
  for (PopupLayoutRow& row : g_layout.rows)
    if (row.menuSet == menuSet && row.popupId == popupId) return &row;
  return nullptr;
}

}  // namespace shell
