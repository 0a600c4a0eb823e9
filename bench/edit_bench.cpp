// Editing figures that grow with the model. Find and replace: Replace All
// over pages of 1,000, 10,000 and 100,000 text objects with one match each,
// and a Find that matches nothing, printed per object beside the plainest
// way to do the same work in the same run (memmem over the same text bytes;
// for Replace All, memmem and a replace into a copy of each text). The
// work is linear when the per-object times stay flat from the smallest page
// to the largest; the ratios of the 100,000 figures to the 1,000 ones say so.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_text.h"
#include "engine/default_text_font.h"
#include "engine/font_table.h"
#include "engine/text_attributes.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"
#include "engine/text_layout.h"
#include "engine/text_search.h"
#include "resources/program_resources.h"
#include "shell/printer_context.h"
#include "shell/settings_values.h"
#include "store/geometry.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "store/undo.h"

namespace {

using store::ObjectField;
using store::ObjectId;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "edit_bench: %s\n", what);
    std::exit(1);
  }
}

// ---- Find and replace ----

struct TextPage {
  ObjectId page = 0;
  std::vector<ObjectId> objects;
};

// A page of n boxes, each with a text of its own that holds `word` once.
TextPage BuildTextPage(int n, const char* word) {
  store::ConfigureUndo(0, 0);
  store::ClearHookTable();
  TextPage built;
  built.page = bench::NewDocumentPage();
  const ObjectId nodes = store::GetNodeHeader(built.page);
  for (int i = 0; i < n; ++i) {
    ObjectId node = bench::AddChild(nodes, store::ObjectKind::Node);
    store::SetObjectField(node, ObjectField::Shape, store::ShapeCode::Box);
    store::ObjectGeometry g{store::IntToFixedCoord(static_cast<int16_t>(100 + (i % 50) * 200)),
                            store::IntToFixedCoord(static_cast<int16_t>(100 + (i / 50 % 50) * 200)),
                            store::IntToFixedCoord(120), store::IntToFixedCoord(600)};
    store::WriteShapeGeometry(node, &g);
    store::SetTextGeometry(node, &g);
    store::BlockHandle block = engine::GetOrCreateTextBlock(node);
    Check(block != 0, "no text block");
    const std::string text = "Activity " + std::to_string(i) + " keeps its " + word + " in place";
    Check(engine::SetTextBlockText(block, reinterpret_cast<const uint8_t*>(text.data()),
                                   static_cast<int32_t>(text.size())),
          "no text buffer");
    engine::RewrapTextBlock(block);
    built.objects.push_back(node);
  }
  return built;
}

// The texts of the page's objects as plain strings.
std::vector<std::string> TextsOf(const TextPage& p) {
  std::vector<std::string> texts;
  texts.reserve(p.objects.size());
  for (ObjectId o : p.objects) {
    store::BlockHandle b = engine::GetTextBlock(o);
    texts.emplace_back(reinterpret_cast<const char*>(engine::TextChars(b)),
                       static_cast<size_t>(engine::GetTextBlockField(b, engine::TextBlockField::Length)));
  }
  return texts;
}

// The plain way to look for a word in every text.
size_t MemmemAll(const std::vector<std::string>& texts, const char* word) {
  const size_t m = std::strlen(word);
  size_t found = 0;
  for (const std::string& t : texts)
    if (memmem(t.data(), t.size(), word, m) != nullptr) ++found;
  return found;
}

// The plain way to replace it: find it and write each text anew.
size_t ReplaceAllPlainly(std::vector<std::string>& texts, const char* from, const char* to) {
  const size_t m = std::strlen(from);
  size_t replaced = 0;
  for (std::string& t : texts) {
    for (size_t at = 0;;) {
      const void* hit = memmem(t.data() + at, t.size() - at, from, m);
      if (hit == nullptr) break;
      const size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - t.data());
      t.replace(pos, m, to);
      at = pos + std::strlen(to);
      ++replaced;
    }
  }
  return replaced;
}

struct FindFigures {
  double replaceUs, replacePlainUs, findUs, findPlainUs;
};

FindFigures MeasureFindAndReplace(int n) {
  TextPage p = BuildTextPage(n, "needle");
  std::vector<std::string> texts = TextsOf(p);
  double replace = 1e300, replacePlain = 1e300, find = 1e300, findPlain = 1e300;
  const char* words[2] = {"needle", "pin"};
  for (int r = 0; r < kRounds; ++r) {
    // Back and forth, so that every round has one match in each text.
    const char* from = words[r % 2];
    const char* to = words[(r + 1) % 2];
    int16_t count = 0, show = 0;
    replace = std::min(replace, bench::Seconds([&] {
      engine::FindAndReplace(engine::kFindScopePage, from, p.page, p.page, engine::kFindActionReplaceAll, to,
                             &show, 0, &count);
    }));
    Check(count == static_cast<int16_t>(n) || n > INT16_MAX, "Replace All missed a match");
    size_t plain = 0;
    replacePlain = std::min(replacePlain, bench::Seconds([&] { plain = ReplaceAllPlainly(texts, from, to); }));
    Check(plain == static_cast<size_t>(n), "the plain replace missed a match");
    ObjectId found = 1;
    find = std::min(find, bench::Seconds([&] {
      found = engine::FindAndReplace(engine::kFindScopePage, "absent", p.page, p.page, engine::kFindActionFind, "",
                                     &show, 0, &count);
    }));
    Check(found == 0, "Find matched");
    size_t hits = 1;
    findPlain = std::min(findPlain, bench::Seconds([&] { hits = MemmemAll(texts, "absent"); }));
    Check(hits == 0, "memmem matched");
  }
  const double per = 1e6 / n;
  return FindFigures{replace * per, replacePlain * per, find * per, findPlain * per};
}

void ReportFindAndReplace() {
  std::printf("Find and replace on a page of text objects, one match each (us per object)\n");
  std::printf("%8s %12s %12s %8s %12s %12s %8s\n", "objects", "replace all", "plain", "ratio", "find none",
              "memmem", "ratio");
  FindFigures first{}, last{};
  for (int n : {1000, 10000, 100000}) {
    const FindFigures f = MeasureFindAndReplace(n);
    std::printf("%8d %12.3f %12.3f %8.1f %12.3f %12.3f %8.1f\n", n, f.replaceUs, f.replacePlainUs,
                f.replaceUs / f.replacePlainUs, f.findUs, f.findPlainUs, f.findUs / f.findPlainUs);
    if (n == 1000) first = f;
    last = f;
  }
  std::printf("per object, 100,000 / 1,000: replace all %.2f, find %.2f (linear: about 1)\n",
              last.replaceUs / first.replaceUs, last.findUs / first.findUs);
}

}  // namespace

int main() {
  bench::StartTextEngine("edit-bench");
  ReportFindAndReplace();
  bench::FinishTextEngine();
  return 0;
}
