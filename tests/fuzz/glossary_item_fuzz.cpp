// libFuzzer target of the glossary item 63511: the input's bytes are the
// item of the diagram object, read by the load, and then the item of an
// imported page, merged into what the load left. Whatever the bytes, the
// name order the store ends with reaches every linked entry once, and a
// loaded glossary written out and read again writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "idef0/glossary_persistence.h"
#include "idef0/glossary_store.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

// A document of one page with its four list heads.
store::ObjectId FreshDocument() {
  store::ResetObjectStore();
  store::ClearDiagram();
  const store::ObjectId diagram = store::GetPageListHeader(1);
  const store::ObjectId page = store::CreateChildObject(diagram, store::kInsertLast);
  store::SetObjectField(page, store::ObjectField::Kind, store::ObjectKind::Page);
  for (int i = 0; i < 4; ++i) {
    const store::ObjectId head = store::CreateChildObject(page, store::kInsertLast);
    if (i == 3) store::SetObjectField(head, store::ObjectField::Kind, store::ObjectKind::RegionHead);
  }
  return page;
}

// Walks the order: it ends, visits each id once and only linked entries,
// and passes every linked entry of a type a mask can select.
void CheckOrder() {
  const int32_t capacity = idef0::GlossaryCapacity();
  std::vector<char> seen(static_cast<size_t>(capacity) + 1, 0);
  int32_t visited = 0;
  for (int32_t id = idef0::FirstGlossaryEntry(0xFFFFFFFFu); id; id = idef0::NextGlossaryEntry(0xFFFFFFFFu)) {
    if (id < 1 || id > capacity || seen[static_cast<size_t>(id)] || !idef0::IsGlossaryEntryLinked(id))
      __builtin_trap();
    seen[static_cast<size_t>(id)] = 1;
    ++visited;
  }
  int32_t linked = 0;
  for (int32_t id = 1; id <= capacity; ++id) {
    const int32_t type = idef0::GetGlossaryEntryType(id);
    linked += idef0::IsGlossaryEntryLinked(id) && type >= 0 && type < 32;
  }
  if (linked != visited) __builtin_trap();
}

std::vector<uint8_t> ItemOf(store::ObjectId object) {
  uint32_t length = 0;
  if (!store::GetAttributeItemSize(object, idef0::kItemGlossary, &length)) return {};
  std::vector<uint8_t> bytes(length);
  store::GetAttributeItem(object, idef0::kItemGlossary, bytes.data(), length);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    resources::InstallProgramResources();
    store::InitHandleLayer();
    win::AnswerMessageBox("", win::IDOK);
    return true;
  }();
  (void)started;
  if (size > (1u << 20)) return 0;
  const store::ObjectId page = FreshDocument();
  const store::ObjectId diagram = api::GetDiagramObject();
  idef0::FreeGlossaryStore();

  store::SetAttributeItem(diagram, idef0::kItemGlossary, data, static_cast<uint32_t>(size));
  idef0::LoadGlossaryItem(diagram);
  CheckOrder();

  // What the load kept reads back as itself. (Heads alone load as a store
  // never set up, which writes no item.)
  idef0::SaveGlossaryItem(0);
  const std::vector<uint8_t> written = ItemOf(diagram);
  if (written.size() > 104) {
    idef0::FreeGlossaryStore();
    idef0::LoadGlossaryItem(diagram);
    idef0::SaveGlossaryItem(0);
    if (ItemOf(diagram) != written) __builtin_trap();
    store::DeleteAttributeItem(diagram, idef0::kItemGlossary);
  }

  store::SetAttributeItem(page, idef0::kItemGlossary, data, static_cast<uint32_t>(size));
  idef0::MergeGlossaryItem(page);
  idef0::RemapGlossaryLinks(page);
  CheckOrder();
  idef0::FreeGlossaryStore();
  return 0;
}
