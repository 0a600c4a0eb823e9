// Clipboard figures that grow with the selection: copying and pasting 100,
// 1,000 and 10,000 nodes with a text each and connectors between
// neighbours (one for every 60 nodes: placing classifies the connectors of
// a paste in a list of at most 200), in three steps (the block written from the selection, the
// block read into the copy buffer, the buffer placed on another page),
// printed per object beside the plainest way to move the same records in
// the same run (each record copied with memcpy into a buffer and back into
// the object table, no checks). The work is linear when the per-object
// times stay flat; the ratios of the 10,000 figures to the 100 ones say so
// (the ids are mapped through tables, never searched).
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_text.h"
#include "engine/copy_buffer_placement.h"
#include "engine/palette_pick.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "store/id_lists.h"
#include "store/native_clipboard.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace {

using store::ObjectField;
using store::ObjectId;

struct Document {
  ObjectId source = 0, target = 0;
  std::vector<ObjectId> selection;  // nodes and connectors
};

void SetText(ObjectId object, const char* text) {
  store::Rect r{0, 0, 20, 100};
  const auto n = static_cast<uint32_t>(std::strlen(text));
  store::BlockHandle block = engine::NewTextBlock(r, r, n);
  std::memcpy(store::GetHandleData(engine::GetTextBuffer(block)), text, n);
  engine::SetTextBlockField(block, engine::TextBlockField::Length, static_cast<int16_t>(n));
  engine::SetTextBlockField(block, engine::TextBlockField::MaxLength, 200);
  store::SetObjectField(object, ObjectField::Text, static_cast<int32_t>(block));
}

Document Build(int nodes) {
  Document d;
  d.source = bench::NewDocumentPage();
  store::SetObjectField(d.source, ObjectField::PageNumber, 1);
  const ObjectId diagram = store::GetPageListHeader(1);
  d.target = bench::AddChild(diagram, store::ObjectKind::Page);
  store::SetObjectField(d.target, ObjectField::PageNumber, 2);
  for (int i = 0; i < 3; ++i) bench::AddChild(d.target, 0);
  bench::AddChild(d.target, store::ObjectKind::RegionHead);
  engine::MakePageCurrent(d.target, -1);
  ObjectId previous = 0;
  for (int i = 0; i < nodes; ++i) {
    ObjectId node = bench::AddChild(store::GetNodeHeader(d.source), store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    store::SetObjectField(node, ObjectField::CenterX, ((i % 100) * 40 + 20) << 13);
    store::SetObjectField(node, ObjectField::CenterY, ((i / 100) * 40 + 20) << 13);
    store::SetObjectField(node, ObjectField::Width, 30 << 13);
    store::SetObjectField(node, ObjectField::Height, 20 << 13);
    SetText(node, "A node of the clipboard benchmark");
    d.selection.push_back(node);
    if (previous && i % 60 == 1) {
      ObjectId c = bench::AddChild(store::GetConnectorHeader(d.source), store::ObjectKind::Connector);
      store::SetObjectField(c, ObjectField::Shape, store::ShapeCode::StraightConnector);
      store::SetObjectField(c, ObjectField::SourceEnd, static_cast<int32_t>(previous));
      store::SetObjectField(c, ObjectField::DestinationEnd, static_cast<int32_t>(node));
      store::BlockHandle route = store::AllocHandle(16);
      std::memset(store::GetHandleData(route), 0, 16);
      store::SetObjectField(c, ObjectField::ConnectorPoints, static_cast<int32_t>(route));
      d.selection.push_back(c);
    }
    previous = node;
  }
  return d;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "clipboard bench: %s\n", what);
  std::exit(1);
}

struct Figures {
  double write = 0, read = 0, place = 0, baseline = 0;  // ns per object
};

Figures Measure(int nodes) {
  Figures f;
  const int reps = nodes >= 10000 ? 3 : 10;
  Document d = Build(nodes);
  const double objects = static_cast<double>(d.selection.size());
  std::vector<uint8_t> block;
  f.write = bench::BestNanos(reps, [&] {
    block.clear();
    if (!store::WriteClipboardBlock(d.source, d.selection.data(),
                                    static_cast<int32_t>(d.selection.size()), &block))
      Fail("the block could not be written");
  }) / objects;
  // Reading and placing change the document: each run starts from a new one.
  double read = 1e300, place = 1e300;
  for (int r = 0; r < reps; ++r) {
    d = Build(nodes);
    store::EmptyClipboardCopyBuffer();
    read = std::min(read, bench::BestNanos(1, [&] {
      if (!store::ReadNativeBlock(block.data(), block.size())) Fail("the block was refused");
    }));
    place = std::min(place, bench::BestNanos(1, [&] {
      if (!engine::PlaceCopyBuffer(d.target, 0)) Fail("the copy buffer was not placed");
    }));
  }
  f.read = read / objects;
  f.place = place / objects;
  // The baseline: the same records out and back by memcpy.
  std::vector<uint8_t> buffer(d.selection.size() * store::kStoredRecordSize);
  f.baseline = bench::BestNanos(reps, [&] {
    size_t at = 0;
    for (ObjectId id : d.selection) {
      std::memcpy(&buffer[at], store::GetObjectRecord(id)->bytes, store::kStoredRecordSize);
      at += store::kStoredRecordSize;
    }
    at = 0;
    for (ObjectId id : d.selection) {
      std::memcpy(store::GetObjectRecord(id)->bytes, &buffer[at], store::kStoredRecordSize);
      at += store::kStoredRecordSize;
    }
  }) / objects;
  return f;
}

}  // namespace

int main() {
  bench::StartTextEngine("clipboard-bench");
  store::InitScratchListPool();
  std::printf("%8s %12s %12s %12s %12s  (ns per object)\n", "nodes", "write", "read", "place",
              "memcpy");
  Figures small{}, large{};
  for (int n : {100, 1000, 10000}) {
    Figures f = Measure(n);
    std::printf("%8d %12.0f %12.0f %12.0f %12.1f\n", n, f.write, f.read, f.place, f.baseline);
    if (n == 100) small = f;
    if (n == 10000) large = f;
  }
  std::printf("10,000 to 100, per object: write %.2f, read %.2f, place %.2f, memcpy %.2f\n",
              large.write / small.write, large.read / small.read, large.place / small.place,
              large.baseline / small.baseline);
  std::printf("10,000 nodes against memcpy: write %.0fx, read %.0fx, place %.0fx\n",
              large.write / large.baseline, large.read / large.baseline,
              large.place / large.baseline);
  bench::FinishTextEngine();
  return 0;
}
