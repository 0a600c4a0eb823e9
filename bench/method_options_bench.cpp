// Apply of the Set Options dialog's Arrows page with the lock changed, over
// models of 1,000, 10,000 and 100,000 objects on 10 to 500 pages: every
// connector of the normal pages is visited and each plain arrow relocked
// (a third of them are relationship lines, which are left alone). The
// baseline in the same run relocks the same plain arrows from a list made
// beforehand, the least work the change needs. Per-object figures should
// stay flat and the 100k/1k ratio near 100.
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "method/method_options.h"
#include "method/method_settings.h"
#include "resources/program_resources.h"
#include "store/attribute_items.h"
#include "store/engine_interface.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectId;
namespace ObjectKind = store::ObjectKind;

struct Model {
  std::vector<ObjectId> plain;
  int objects = 0;
};

Model Build(int objects, int pages) {
  store::ResetObjectStore();
  bench::AddChild(1, 0);
  const ObjectId diagram = bench::AddChild(1, ObjectKind::Diagram);
  bench::AddChild(1, 0);
  bench::AddChild(1, 0);
  Model m;
  const int perPage = objects / pages;
  const int16_t code = 1;
  for (int p = 0; p < pages; ++p) {
    const ObjectId page = bench::AddChild(diagram, ObjectKind::Page);
    bench::AddChild(page, 0);
    bench::AddChild(page, 0);
    const ObjectId connectors = bench::AddChild(page, 0);
    bench::AddChild(page, ObjectKind::RegionHead);
    store::SetObjectField(page, store::ObjectField::PageNumber, p + 1);
    for (int i = 0; i < perPage; ++i) {
      const ObjectId c = bench::AddChild(connectors, ObjectKind::Connector);
      store::SetObjectField(c, store::ObjectField::Shape, store::ShapeCode::StraightConnector);
      if (i % 3 == 0) {
        store::SetAttributeItem(c, 63513, &code, sizeof code);
      } else {
        m.plain.push_back(c);
      }
      ++m.objects;
    }
  }
  return m;
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  store::InitHandleLayer();
  struct Size {
    int objects, pages;
  } sizes[] = {{1000, 10}, {10000, 100}, {100000, 500}};
  std::vector<double> totals;
  std::printf("%-8s %-6s %14s %14s %8s\n", "objects", "pages", "apply ns/obj", "plain ns/obj", "ratio");
  for (const Size& s : sizes) {
    const Model m = Build(s.objects, s.pages);
    method::ResetMethodSettings();
    method::ArrowsPageRecord arrows{0, 0, 1};
    method::OptionsDialogState state{};
    state.changes = method::OptionsChange::Arrows;
    state.arrows = &arrows;
    const double apply = bench::BestNanos(5, [&](int run) {
      arrows.lock = static_cast<int16_t>(run % 2 == 0 ? 0 : 1);
      if (arrows.lock == method::GetOption(12)) method::SetOption(12, 1 - arrows.lock);
      method::ApplyOptionChanges(&state);
    });
    const double plain = bench::BestNanos(5, [&](int run) {
      for (ObjectId c : m.plain) api::SetConnectorLocked(c, static_cast<int16_t>(run % 2));
    });
    const double perObject = apply / m.objects;
    totals.push_back(apply);
    std::printf("%-8d %-6d %14.1f %14.1f %8.2f\n", m.objects, s.pages, perObject, plain / m.objects,
                apply / plain);
  }
  std::printf("100k/1k total time ratio: %.1f (linear: 100)\n", totals.back() / totals.front());
  return 0;
}
