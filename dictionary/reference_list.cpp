// The reference list (reference_list.h).
#include "dictionary/reference_list.h"

#include <vector>

#include "method/method_utilities.h"
#include "shell/status_line.h"
#include "store/engine_interface.h"

namespace dictionary {

namespace {

constexpr uint16_t kListEmptyId = 64787;
constexpr uint16_t kEndOfListId = 64788;
constexpr uint16_t kBeginningOfListId = 64789;

// One list serves the whole program. Entries stay in the order they were added, duplicates
// included, and position is the index of the entry last shown.
struct ReferenceListState {
  std::vector<ReferenceEntry> entries;
  bool allocated = false;
  int32_t position = -1;
  bool adding = false;
};

// The state is built at the first call, so it does not depend on the order in which static objects
// are initialised.
ReferenceListState& List() {
  static ReferenceListState state;
  return state;
}

// Moves the position by step (1 or -1) and shows the entry reached; at
// either end a beep and the status-line message instead.
int16_t StepReference(int32_t step) {
  ReferenceListState& list = List();
  const int32_t count = static_cast<int32_t>(list.entries.size());
  if (count == 0) {
    api::ShowErrorBox(api::GetStringResource(kListEmptyId));
    return 1;
  }
  // With 3 entries and position 2, a step of 1 gives 3, which is refused; the position stays 2, so
  // a following step back shows entry 1.
  const int32_t next = list.position + step;
  if (next < 0 || next >= count) {
    // Stepping back from -1 counts as passing the beginning.
    api::Beep(0);
    api::ShowStatusMessage(api::GetStringResource(step > 0 ? kEndOfListId : kBeginningOfListId));
    return 1;
  }
  list.position = next;
  // A copy, so that the message id read after GoToObject does not depend on the list staying
  // unchanged meanwhile.
  const ReferenceEntry entry = list.entries[static_cast<size_t>(next)];
  method::GoToObject(entry.object);
  if (entry.messageId != 0) {
    shell::UpdateStatusLine(shell::kStatusRefresh, nullptr);
    api::ShowStatusMessage(api::GetStringResource(static_cast<uint16_t>(entry.messageId)));
  }
  return 1;
}

}  // namespace

void ClearReferenceList() {
  ReferenceListState& list = List();
  if (!list.allocated) {
    // Reserved once for the full limit; clear() keeps the capacity, so adding up to kMaxReferences
    // entries does not reallocate.
    list.entries.reserve(kMaxReferences);
    list.allocated = true;
  }
  list.entries.clear();
  list.position = -1;
  list.adding = true;
}

void SetReferenceListAdding(int16_t on) { List().adding = on != 0; }

void AddReference(int32_t object, int16_t messageId) {
  ReferenceListState& list = List();
  // Before the first ClearReferenceList an entry is dropped even if adding was switched on.
  if (!list.adding || !list.allocated) return;
  if (static_cast<int32_t>(list.entries.size()) >= kMaxReferences) return;
  list.entries.push_back({object, messageId});
}

int32_t GetReferenceListCount() { return static_cast<int32_t>(List().entries.size()); }

ReferenceEntry GetReferenceEntry(int32_t index) {
  const ReferenceListState& list = List();
  if (index < 0 || index >= static_cast<int32_t>(list.entries.size())) return {0, 0};
  return list.entries[static_cast<size_t>(index)];
}

int32_t GetReferenceListPosition() { return List().position; }

int16_t GoToNextReference() { return StepReference(1); }
int16_t GoToPreviousReference() { return StepReference(-1); }

}  // namespace dictionary
