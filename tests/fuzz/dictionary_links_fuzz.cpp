// libFuzzer target of the dictionary link items a document file brings:
// the input's bytes become the link item of the diagram object (the
// document's link) and of a page and a node (object links), as the reader
// leaves an item's bytes. Reading them must never overrun: a link either
// reads with names of at most 63 characters, and then writes back to the
// same values, or is no link at all. Detaching afterwards removes every
// link item.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_records.h"
#include "engine/selection_state.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

// A document of one page with its four list heads and one node.
store::ObjectId FreshDocument(store::ObjectId* node) {
  store::ResetObjectStore();
  store::ClearDiagram();
  store::ObjectId diagram = store::GetPageListHeader(1);
  store::ObjectId page = store::CreateChildObject(diagram, store::kInsertLast);
  store::SetObjectField(page, store::ObjectField::Kind, store::ObjectKind::Page);
  store::ObjectId heads[4] = {};
  for (int i = 0; i < 4; ++i) {
    heads[i] = store::CreateChildObject(page, store::kInsertLast);
    if (i == 3) store::SetObjectField(heads[i], store::ObjectField::Kind, store::ObjectKind::RegionHead);
  }
  *node = store::CreateChildObject(store::GetNodeHeader(page), store::kInsertLast);
  store::SetObjectField(*node, store::ObjectField::Kind, store::ObjectKind::Node);
  engine::MakePageCurrent(page, -1);
  return page;
}

void CheckObjectLink(store::ObjectId object) {
  int16_t type = 0;
  int32_t counter = 0;
  char name[dictionary::kDictionaryNameSize];
  if (!dictionary::ReadObjectLink(object, &type, name, &counter)) {
    if (dictionary::HasDictionaryLink(object)) __builtin_trap();
    return;
  }
  if (std::strlen(name) > 63) __builtin_trap();
  dictionary::WriteObjectLink(object, type, name, counter);
  int16_t againType = 0;
  int32_t againCounter = 0;
  char again[dictionary::kDictionaryNameSize];
  if (!dictionary::ReadObjectLink(object, &againType, again, &againCounter) || againType != type ||
      againCounter != counter || std::strcmp(again, name) != 0) {
    __builtin_trap();
  }
}

void CheckDocumentLink() {
  dictionary::DocumentDictionaryLink link;
  if (!dictionary::GetDocumentDictionaryLink(&link)) return;
  if (std::strlen(link.documentName) > 63 || std::strlen(link.dictionaryPath) > 63) {
    __builtin_trap();
  }
  dictionary::WriteDocumentLink(link);
  dictionary::DocumentDictionaryLink again;
  if (!dictionary::GetDocumentDictionaryLink(&again) ||
      again.documentNumber != link.documentNumber || again.counter != link.counter ||
      std::strcmp(again.documentName, link.documentName) != 0 ||
      std::strcmp(again.dictionaryPath, link.dictionaryPath) != 0) {
    __builtin_trap();
  }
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
  store::ObjectId node = 0;
  const store::ObjectId page = FreshDocument(&node);
  const store::ObjectId diagram = api::GetDiagramObject();
  // The first byte splits the rest among the three items, so every size
  // (the right ones among them) is reached.
  const size_t rest = size > 0 ? size - 1 : 0;
  const size_t first = size > 0 ? (static_cast<size_t>(data[0]) * rest) / 255 : 0;
  const uint8_t* bytes = size > 0 ? data + 1 : data;
  const store::ObjectId objects[3] = {diagram, page, node};
  const size_t starts[4] = {0, first, first + (rest - first) / 2, rest};
  for (int i = 0; i < 3; ++i) {
    const auto length = static_cast<uint32_t>(starts[i + 1] - starts[i]);
    if (length) store::SetAttributeItem(objects[i], dictionary::kDictionaryLinkTag,
                                        bytes + starts[i], length);
  }
  CheckDocumentLink();
  for (store::ObjectId object : objects) CheckObjectLink(object);
  dictionary::DetachDocumentObjects("", 0);
  for (store::ObjectId object : objects) {
    uint32_t length = 0;
    if (store::GetAttributeItemSize(object, dictionary::kDictionaryLinkTag, &length)) {
      __builtin_trap();
    }
  }
  store::ClearDiagram();
  win::ClearMessageBoxLog();
  return 0;
}
