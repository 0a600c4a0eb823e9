// Attribute application on pages that grow in connectors: ApplyVisualAttributes
// of 200 listed boxes on pages of 1,000, 10,000 and 50,000 connectors, 100
// of them ending on one listed box and 100 between two, the rest between
// boxes that are not listed. The connectors of the page are classified
// once per call, so the work is one walk of the connector list plus the
// listed objects' own. Printed per connector of the page, beside a baseline
// measured in the same run: the same visual blocks read, merged and written
// by a plain loop and the same connector list walked once against the
// listed ids sorted in an array. Linear work keeps the ratio to the
// baseline flat as the page grows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/attribute_application.h"
#include "engine/connector_drawing.h"
#include "resources/program_resources.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/id_lists.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "bench/bench_support.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using store::VisualAttributes;
using Clock = std::chrono::steady_clock;

constexpr int kListed = 200;
constexpr int kOthers = 1000;  // boxes the unlisted connectors run between
constexpr int kSpacing = 100;
constexpr int kRepetitions = 5;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "edit_attributes_bench: %s\n", what);
    std::exit(1);
  }
}

store::RoutePoint CentreOf(ObjectId node) {
  return {store::GetObjectField(node, ObjectField::CenterX), store::GetObjectField(node, ObjectField::CenterY)};
}

struct Page {
  ObjectId page;
  std::vector<ObjectId> listed;
};

Page BuildPage(int connectors) {
  store::InitHandleLayer();
  store::ResetObjectStore();
  Check(store::InitScratchListPool() != 0, "no scratch lists");
  bench::AddChild(1, 0);
  ObjectId diagram = bench::AddChild(1, store::ObjectKind::Diagram);
  bench::AddChild(1, 0);
  bench::AddChild(1, 0);
  ObjectId page = bench::AddChild(diagram, store::ObjectKind::Page);
  for (int i = 0; i < 3; ++i) bench::AddChild(page, 0);
  bench::AddChild(page, store::ObjectKind::RegionHead);
  const int boxes = kListed + kOthers;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
  std::vector<ObjectId> nodes;
  for (int i = 0; i < boxes; ++i) {
    ObjectId node = bench::AddChild(store::GetNodeHeader(page), store::ObjectKind::Node);
    const auto cx = static_cast<int16_t>(50 + (i % side) * kSpacing);
    const auto cy = static_cast<int16_t>(50 + (i / side) * kSpacing);
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    store::SetObjectField(node, ObjectField::CenterX, store::IntToFixedCoord(cx));
    store::SetObjectField(node, ObjectField::CenterY, store::IntToFixedCoord(cy));
    store::SetObjectField(node, ObjectField::Width, store::IntToFixedCoord(60));
    store::SetObjectField(node, ObjectField::Height, store::IntToFixedCoord(40));
    store::SetObjectField(node, ObjectField::LineType, 1);
    store::SetObjectField(node, ObjectField::Thickness, 0x4000);
    nodes.push_back(node);
  }
  Page out{page, std::vector<ObjectId>(nodes.begin(), nodes.begin() + kListed)};
  const ObjectId header = store::GetConnectorHeader(page);
  for (int i = 0; i < connectors; ++i) {
    ObjectId from, to;
    if (i < 100) {  // one end listed
      from = nodes[static_cast<size_t>(i)];
      to = nodes[static_cast<size_t>(kListed + i)];
    } else if (i < 200) {  // both ends listed
      from = nodes[static_cast<size_t>(100 + (i - 100) / 2 * 2 % 100)];
      to = nodes[static_cast<size_t>(101 + (i - 100) / 2 * 2 % 99)];
    } else {
      from = nodes[static_cast<size_t>(kListed + i % kOthers)];
      to = nodes[static_cast<size_t>(kListed + (i * 7 + 1) % kOthers)];
    }
    ObjectId c = bench::AddChild(header, store::ObjectKind::Connector);
    store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
    store::SetObjectField(c, ObjectField::LineType, 1);
    store::SetObjectField(c, ObjectField::Thickness, 0x4000);
    store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(from));
    store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(to));
    const store::RoutePoint route[2] = {CentreOf(from), CentreOf(to)};
    store::DataHandle h = store::AllocDataBlock(sizeof route);
    Check(h != 0, "no route block");
    std::memcpy(store::LockDataBlock(h), route, sizeof route);
    store::UnlockDataBlock(h);
    store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(h));
    engine::UpdateConnectorBounds(c);
  }
  const auto extent = static_cast<int16_t>(side * kSpacing + kSpacing);
  store::SetObjectField(page, ObjectField::Width, store::IntToFixedCoord(extent));
  store::SetObjectField(page, ObjectField::Height, store::IntToFixedCoord(extent));
  return out;
}

// A fill and line colour change, a different one on every repetition so
// that each call writes.
VisualAttributes Change(int repetition) {
  VisualAttributes v{};
  engine::InitVisualAttributeChanges(&v, -1);
  v.fill = static_cast<uint16_t>(1 + repetition % 2);
  v.color = 0x00FFFFFFu | (static_cast<uint32_t>(repetition % 14 + 1) << 24);
  return v;
}

struct Figures {
  double applyNs, baselineNs;  // per connector of the page
};

Figures Measure(int connectors) {
  Page p = BuildPage(connectors);
  const double apply = bench::BestNanos(kRepetitions, [&](int r) {
    Check(engine::ApplyVisualAttributes(p.listed.data(), kListed, Change(r)) == 1,
          "the connectors could not be classified");
  });
  // The baseline: the listed visual blocks merged by hand, and one walk of
  // the connector list testing both ends against the sorted listed ids.
  long touching = 0;
  const double baseline = bench::BestNanos(kRepetitions, [&](int r) {
    const VisualAttributes change = Change(r);
    for (ObjectId id : p.listed) {
      VisualAttributes v{};
      store::ReadObjectVisuals(id, &v);
      v.fill = change.fill;
      v.color = (v.color & 0x00FFFFFFu) | (change.color & 0xFF000000u);
      store::WriteObjectVisuals(id, &v);
    }
    std::vector<ObjectId> sorted(p.listed);
    std::sort(sorted.begin(), sorted.end());
    touching = 0;
    for (ObjectId c = store::GetFirstChild(store::GetConnectorHeader(p.page)); c; c = store::GetNextSibling(c)) {
      const auto s = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::SourceEnd));
      const auto d = static_cast<ObjectId>(store::GetObjectField(c, ObjectField::DestinationEnd));
      if (std::binary_search(sorted.begin(), sorted.end(), s) ||
          std::binary_search(sorted.begin(), sorted.end(), d))
        ++touching;
    }
  });
  Check(touching == std::min(connectors, 200), "the baseline counted the wrong connectors");
  Figures f{apply / connectors, baseline / connectors};
  std::printf("%6d connectors: ApplyVisualAttributes %8.1f ns/connector (%7.2f ms), plain loop %6.1f"
              " ns/connector, ratio %5.2f\n",
              connectors, f.applyNs, f.applyNs * connectors / 1e6, f.baselineNs, f.applyNs / f.baselineNs);
  return f;
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char dir[] = "/tmp/quorvel-attributes-bench-XXXXXX";
  if (mkdtemp(dir)) setenv("QUORVEL_WINDIR", dir, 0);
  resources::InstallProgramResources();
  shell::ResetSettingsToDefaults();
  const Figures small = Measure(1000);
  const Figures middle = Measure(10000);
  const Figures large = Measure(50000);
  // What each connector beyond the first thousand adds: flat when the walk
  // is linear.
  auto added = [](const Figures& a, int na, const Figures& b, int nb, bool base) {
    const double ta = (base ? a.baselineNs : a.applyNs) * na, tb = (base ? b.baselineNs : b.applyNs) * nb;
    return (tb - ta) / (nb - na);
  };
  std::printf("each added connector: 1,000 to 10,000 %.1f ns, 10,000 to 50,000 %.1f ns (plain loop %.1f,"
              " %.1f)\n",
              added(small, 1000, middle, 10000, false), added(middle, 10000, large, 50000, false),
              added(small, 1000, middle, 10000, true), added(middle, 10000, large, 50000, true));
  std::printf("per-connector growth: 10,000 / 1,000 %.2f, 50,000 / 1,000 %.2f (at most 1 when linear:"
              " the listed objects' share is spread thinner; 10 and 50 if quadratic); ratio to the"
              " plain loop at 50,000: %.2f\n",
              middle.applyNs / small.applyNs, large.applyNs / small.applyNs,
              large.applyNs / large.baselineNs);
  return 0;
}
