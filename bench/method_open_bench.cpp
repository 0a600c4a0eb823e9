// Opening, converting and saving again models of method versions 18 and
// 25 at 1k, 10k and 100k objects over 10, 100 and 500 pages, beside the
// baseline of the same run: a plain open and save of the same model at
// version 26, which runs the version check and the stamps but no
// conversion. Per-object times should stay flat (100k / 1k near 1) and the
// ratio to the baseline should not grow with the model: every step visits
// each object a fixed number of times (the port-node repair reads a page's
// claimed arrows once per page, not once per port).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "method/method_scratch.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/model_versions.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/message_box.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/document_files.h"
#include "store/hook_table.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using namespace store;
using bench::Clock;
using bench::Nanos;

// Per page: activity boxes in a row with an old-form duration each, arrows
// between neighbours and two from each box back to the first (so that its
// port node has more than one candidate), and one port node per box that
// stands for it; the first box is the page's parent node.
int BuildModel(int objects, int pages, int16_t version) {
  ResetObjectStore();
  ClearDiagram();
  const ObjectId diagram = GetPageListHeader(1);
  const uint8_t stamp[2] = {static_cast<uint8_t>(version), 0};
  SetAttributeItem(diagram, 63507, stamp, 2);
  const uint8_t settings[2] = {21, 0};
  SetAttributeItem(diagram, 63536, settings, 2);
  const int perPage = objects / pages;
  int made = 0;
  std::vector<uint8_t> duration(36, 0);
  std::memcpy(duration.data(), "2.5", 3);
  duration[32] = 2;
  for (int p = 0; p < pages; ++p) {
    const auto [page, nodes, connectors] = bench::AddNumberedPage(diagram, p + 1);
    std::vector<ObjectId> boxes;
    auto connect = [&](ObjectId from, ObjectId to) {
      bench::AddStraightConnector(connectors, from, to);
      ++made;
    };
    for (int i = 0; i < perPage / 5; ++i) {
      const ObjectId box = bench::AddChild(nodes, ObjectKind::Node);
      SetObjectField(box, ObjectField::Shape, ShapeCode::Box);
      SetObjectField(box, ObjectField::ObjectCode, 101);
      bench::Place(box, static_cast<int16_t>(i * 40), 100, 30, 20);
      SetAttributeItem(box, 63521, duration.data(), 36);
      ++made;
      if (!boxes.empty()) {
        connect(boxes.back(), box);
        connect(box, boxes.front());
        connect(box, boxes.front());
      }
      boxes.push_back(box);
      const ObjectId port = bench::AddChild(nodes, ObjectKind::Node);
      SetObjectField(port, ObjectField::Shape, ShapeCode::Box);
      SetObjectField(port, ObjectField::ObjectCode, 104);
      SetObjectField(port, ObjectField::NodeState, NodeState::Port);
      SetObjectField(port, ObjectField::RepId, static_cast<int32_t>(box));
      bench::Place(port, static_cast<int16_t>(i * 40), 200, 10, 10);
      ++made;
    }
    if (!boxes.empty()) SetObjectField(page, ObjectField::ParentCoarseNode, static_cast<int32_t>(boxes.front()));
  }
  return made;
}

// The method version the file was read with. A load made outside the open
// command finishes the open at once, conversions included, so by the time
// the load returns the settings already name today's version: the version
// read is kept by the after-load hook, before it converts.
int16_t g_versionRead = 0;

int16_t CheckAndKeepVersion(win::HFILE file, int16_t version, int16_t loadType, ObjectId page) {
  method::GetMethodVersion(GetPageListHeader(1), &g_versionRead);
  return method::CheckModelVersions(file, version, loadType, page);
}

// What an open runs of the method layer after the read, and the deferred
// timer step at once (nothing is left to run after a load that finished
// the open itself).
void RunConversions() {
  method::MethodSettings& s = method::GetMethodSettings();
  if (s.LoadedMethodVersion != method::kCurrentMethodVersion) method::ConvertModel(0);
  if (s.MasterPageFormatVersion != method::kCurrentMasterPageFormat) method::ConvertMasterPage(0);
  if (s.LoadedSettingsVersion != method::kCurrentSettingsVersion) method::ConvertDiagramAttributes();
  if (s.ConversionPending) method::RunConversionTimerStep();
}

bool Save(const std::string& dos) {
  char path[256], title[128] = "bench", directory[128] = "";
  std::snprintf(path, sizeof path, "%s", dos.c_str());
  return SaveFileAs(kSaveWholeDiagram, nullptr, path, title, directory, 0, nullptr, 0) != 0;
}

// The best of three opens, each followed by the conversions and a save:
// nanoseconds per object.
double OpenConvertSave(int objects, int pages, int16_t version, const std::string& dos, int made) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    BuildModel(objects, pages, version);
    // Written as the older release left it: without today's stamps.
    SetBeforeSaveHook(nullptr);
    if (!Save(dos)) std::exit(1);
    SetBeforeSaveHook(method::StampModelVersions);
    ClearDiagram();
    ResetObjectStore();
    method::ResetMethodSettings();
    method::ResetMethodScratch();
    g_versionRead = -1;
    const auto t0 = Clock::now();
    win::HFILE file = 0;
    if (LoadDiagramFile(dos.c_str(), &file, kLoadWholeDiagram) != 0) std::exit(1);
    if (g_versionRead != version) std::exit(2);
    RunConversions();
    if (!Save(dos)) std::exit(1);
    best = std::min(best, Nanos(t0, Clock::now()) / made);
  }
  return best;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  InitHandleLayer();
  // The conversion's pause runs on the platform clock: a stepped clock
  // lets it pass at once, so only the work is timed.
  win::UseSteppedClock(0, win::LocalTime{2026, 1, 1, 12, 0, 0, 0});
  win::AnswerMessageBox("", win::IDOK);
  SetAfterLoadHook(CheckAndKeepVersion);
  SetBeforeSaveHook(method::StampModelVersions);
  char folder[] = "/tmp/method_open_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string host = std::string(folder) + "/bench.qvd";
  const std::string dos = win::ProgramPathOf(host);
  struct Size {
    int objects, pages;
  };
  std::printf("%8s %6s %14s %14s %14s %8s %8s\n", "objects", "pages", "v26 ns/obj", "v25 ns/obj",
              "v18 ns/obj", "v25/v26", "v18/v26");
  OpenConvertSave(1000, 10, 18, dos, BuildModel(1000, 10, 18));  // warms the caches, untimed
  double first[3] = {}, last[3] = {};
  for (Size s : {Size{1000, 10}, Size{10000, 100}, Size{100000, 500}}) {
    const int made = BuildModel(s.objects, s.pages, 26);
    const double t[3] = {OpenConvertSave(s.objects, s.pages, 26, dos, made),
                         OpenConvertSave(s.objects, s.pages, 25, dos, made),
                         OpenConvertSave(s.objects, s.pages, 18, dos, made)};
    for (int i = 0; i < 3; ++i) {
      if (first[i] == 0) first[i] = t[i];
      last[i] = t[i];
    }
    std::printf("%8d %6d %14.0f %14.0f %14.0f %8.2f %8.2f\n", made, s.pages, t[0], t[1], t[2], t[1] / t[0],
                t[2] / t[0]);
  }
  std::printf("per object, 100k against 1k: v26 %.2f, v25 %.2f, v18 %.2f (aim: at most 1.3)\n",
              last[0] / first[0], last[1] / first[1], last[2] / first[2]);
  std::remove(host.c_str());
  std::remove(folder);
  return 0;
}
