#include "method/method_labels_seams.h"

#include <cstdio>
#include <cstdlib>

#include "engine/object_utilities.h"
#include "engine/text_variables.h"
#include "method/method_codes.h"
#include "method/node_labels.h"
#include "method/page_modes.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/service_entry_points.h"

namespace method {

// ---- box numbers and reference labels ----

store::ObjectId GetBoxNumberText(store::ObjectId box, std::string* out) {
  out->clear();
  for (ObjectId head = store::GetFirstChild(box), region = store::GetFirstChild(head); region;
       region = store::GetNextSibling(region)) {
    uint32_t code = 0;
    if (!api::GetRegionId(region, &code) || code != kRegionBoxNumber) continue;
    if (char* text = engine::GetTextCopy(region)) {
      *out = text;
      store::FreeFar(text);
    }
    return region;
  }
  return 0;
}

int16_t GetBoxNumber(store::ObjectId box) {
  std::string text;
  GetBoxNumberText(box, &text);
  if (text.empty() || (text.size() == 3 && text[1] == '-') || (text.size() == 2 && text[0] == '-'))
    return 0;
  if (text.size() == 1 || text[0] == 'A' || GetOption(2) != 2)
    return static_cast<int16_t>(text.back() - '0');
  const std::string last(LastLabelComponent(text));
  return static_cast<int16_t>(std::strtol(last.c_str(), nullptr, 10));
}

void RefreshBoxReferenceLabel(store::ObjectId /*box*/) {}

// ---- text variables ----

void UpdatePageVariableFields(store::ObjectId page, int16_t /*variable*/) {
  if (store::IsPage(page)) engine::RefreshPageTextVariables(page);
}

// ---- bridges, relationships, menu state, deferred work ----

int16_t GetCurrentBridge() { return 0; }
void InitBridgeTable() {}
void RefreshBridgePopup(int16_t) {}
void RefreshRelationshipEndDefaults(int16_t) {}

// ---- arrow names, entities, styles ----

std::string FindArrowNameText(store::ObjectId, store::ObjectId, store::ObjectId) { return {}; }
int16_t GetEntityAttributes(store::ObjectId, EntityAttribute*, int16_t) { return 0; }

}  // namespace method
