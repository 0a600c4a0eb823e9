// The dictionary's whole-dictionary work for 1k, 10k and 100k records of
// a type with a structure field (each referring to a record of a second
// type) and as many diagram nodes linked to them: the reconciliation of a
// document whose counter is apart from its dictionary (relink and prune),
// Cleanup, the DDX export and import, and the detach of the document. Each
// figure is nanoseconds per record, with its ratio to the baseline measured
// in the same run: one plain pass that reads every record of both types
// from the store. A ratio that stays level from 1k to 100k is linear work.
//
// Usage: dictionary_bench [largest N, default 100000]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dictionary/back_references.h"
#include "dictionary/ddx_exchange.h"
#include "dictionary/dictionary_links.h"
#include "dictionary/dictionary_open.h"
#include "dictionary/dictionary_records.h"
#include "dictionary/record_commit.h"
#include "dictionary/record_store.h"
#include "dictionary/record_store_testing.h"
#include "method/method_settings.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"

namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RemoveStore(const std::string& base) {
  for (const char* suffix : {".idx", ".dat", ".inf", ".err", ".trl"}) std::remove((base + suffix).c_str());
}

struct Types {
  int16_t part = 0, holder = 0;
};

Types DefineTypes() {
  dictionary::CreateRecordTypeTable();
  Types t;
  t.part = dictionary::AddRecordType();
  dictionary::SetRecordTypeName(t.part, "Part");
  dictionary::SetRecordTypeFields(t.part, "3Label\r");
  dictionary::SetRecordTypeFieldCount(t.part, 1);
  t.holder = dictionary::AddRecordType();
  dictionary::SetRecordTypeName(t.holder, "Holder");
  dictionary::SetRecordTypeFields(t.holder, "4Piece/Part\r3Note\r");
  dictionary::SetRecordTypeFieldCount(t.holder, 2);
  dictionary::WriteTypeDefinition(t.part, 0, 1);
  dictionary::WriteTypeDefinition(t.holder, 0, 1);
  return t;
}

// N parts, N holders each referring to one part, and N nodes each linked
// to its holder with a line of an older counter (the document is apart).
void Build(const Types& t, int n, store::ObjectId page) {
  const store::ObjectId nodes = store::GetNodeHeader(page);
  dictionary::FieldList list = dictionary::NewFieldList(2);
  char name[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "P%07d", i);
    dictionary::SetFieldText(dictionary::GetField(list, 0), "label");
    dictionary::WriteDictionaryRecord(t.part, name, list);
    const std::string part = name;
    std::snprintf(name, sizeof name, "H%07d", i);
    dictionary::SetFieldText(dictionary::GetField(list, 0), part.c_str());
    dictionary::SetFieldText(dictionary::GetField(list, 1), "note");
    dictionary::WriteDictionaryRecord(t.holder, name, list);
    dictionary::AddStructureBackReference(t.holder, name, t.part, part.c_str());
    const store::ObjectId node = bench::AddChild(nodes, store::ObjectKind::Node);
    dictionary::WriteObjectLink(node, t.holder, name, 1);
    dictionary::AddDocumentBackReference(t.holder, name, 1, static_cast<int32_t>(node), 1);
  }
  dictionary::FreeFieldList(list);
}

int16_t ReadOne(intptr_t list, intptr_t, int16_t type, const char* name, int32_t) {
  dictionary::ReadDictionaryRecord(type, name, static_cast<dictionary::FieldList>(list));
  return 1;
}

double Baseline(const Types& t) {
  dictionary::FieldList list = dictionary::NewFieldList(2);
  const double s = Seconds([&] {
    dictionary::ForEachRecordOfType(t.part, ReadOne, static_cast<intptr_t>(list), 0);
    dictionary::ForEachRecordOfType(t.holder, ReadOne, static_cast<intptr_t>(list), 0);
  });
  dictionary::FreeFieldList(list);
  return s;
}

void Run(int n, const std::string& folder) {
  const std::string base = folder + "/dict";
  const std::string copy = folder + "/copy";
  const std::string ddx = folder + "/dict.ddx";
  RemoveStore(base);
  RemoveStore(copy);
  const store::ObjectId page = bench::NewDocumentPage();
  dictionary::DocumentDictionaryLink link;
  std::snprintf(link.documentName, sizeof link.documentName, "Document1");
  std::snprintf(link.dictionaryPath, sizeof link.dictionaryPath, "%s", base.c_str());
  link.documentNumber = 1;
  link.counter = 1;
  dictionary::RecordStoreOpen(1, base.c_str(), 0);
  dictionary::EmptyBackReferenceCache();
  dictionary::SetActiveDocumentLink(1, 1);
  const Types t = DefineTypes();
  Build(t, n, page);
  dictionary::WriteDocumentRecord(link);
  dictionary::RecordStoreSave();
  dictionary::FreeRecordTypeTable();
  dictionary::RecordStoreClose();
  // The document was saved once more than its dictionary: counters apart.
  link.counter = 2;
  dictionary::WriteDocumentLink(link);
  dictionary::SetDictionaryOpenedMarker();

  const double reconcile = Seconds([] { dictionary::EnsureDictionaryOpen(); });
  if (!dictionary::IsDictionaryOpen()) {
    std::fprintf(stderr, "bench: the dictionary did not open\n");
    std::exit(1);
  }
  const double baseline = Baseline(t);
  const double cleanup = Seconds([] { dictionary::CleanupDictionary(); });
  const double exported = Seconds([&] {
    win::OFSTRUCT info{};
    const win::HFILE file = win::OpenFile(ddx.c_str(), &info, win::OF_CREATE | win::OF_WRITE);
    dictionary::WriteDictionaryExchange(file);
    win::_lclose(file);
  });
  const double detach = Seconds([] { dictionary::DetachDocumentObjects("Document1", 1); });
  dictionary::NotifyDictionaryOfCommand(103);

  dictionary::RecordStoreOpen(1, copy.c_str(), 0);
  dictionary::EmptyBackReferenceCache();
  dictionary::CreateRecordTypeTable();
  const double imported = Seconds([&] {
    win::OFSTRUCT info{};
    const win::HFILE file = win::OpenFile(ddx.c_str(), &info, win::OF_READ);
    dictionary::ReadDictionaryExchange(file);
    win::_lclose(file);
  });
  dictionary::FreeRecordTypeTable();
  dictionary::RecordStoreClose();

  const double records = 2.0 * n;
  const struct {
    const char* what;
    double seconds;
  } rows[] = {{"baseline read", baseline}, {"open+reconcile", reconcile}, {"cleanup", cleanup},
              {"DDX export", exported},    {"DDX import", imported}, {"detach", detach}};
  for (const auto& row : rows) {
    std::printf("N=%7d  %-14s %10.0f ns/record  x%6.2f of baseline\n", n, row.what,
                row.seconds * 1e9 / records, row.seconds / baseline);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 100000;
  resources::InstallProgramResources();
  store::InitHandleLayer();
  // Reconciling is answered Yes; every other box OK.
  win::AnswerMessageBox("", win::IDOK);
  win::AnswerMessageBox("Reconcile", win::IDYES);
  dictionary::SetStoreDurability(false);
  // The default layout: comma, quoted, no brackets, every type and record.
  method::SetOption(34, 1);
  method::SetOption(35, 1);
  method::SetOption(36, 1);
  method::SetOption(37, 4);
  method::SetOption(38, 1);
  method::SetOption(39, 0);
  char pattern[] = "/tmp/dictionary-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (!folder) return 1;
  for (int n = 1000; n <= largest; n *= 10) Run(n, folder);
  return 0;
}
