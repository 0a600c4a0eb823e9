// The report engine's line writer. WriteReportParagraph on paragraphs of
// 1,000, 10,000 and 100,000 characters in the Text Editor layout: one line
// buffer serves the whole paragraph, so the time per character should stay
// flat (100k/1k total near 100). Lines of 60 characters written into the
// text block, 1,000 to 100,000 of them: the block's room grows
// geometrically, so the time per line should stay flat too. The baseline in
// the same run does the same work the plainest way: the wrapped lines or
// the lines appended to a std::string.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "exchange/report_engine.h"
#include "resources/program_resources.h"
#include "store/memory_blocks.h"

namespace {

std::string Words(size_t n) {
  std::string s;
  while (s.size() < n) s += "activity ";
  s.resize(n);
  return s;
}

// The paragraph wrapped at 70 columns (69 after the first line) into a
// string, without looking for word ends: the least a wrapping writer does.
size_t PlainWrap(const std::string& text) {
  std::string out;
  size_t at = 0;
  size_t room = 70;
  while (true) {
    out += "\r\n";
    if (room == 69) out += ' ';
    const size_t n = std::min(room, text.size() - at);
    out.append(text, at, n);
    at += n;
    room = 69;
    if (at >= text.size()) break;
  }
  return out.size();
}

}  // namespace

int main() {
  resources::InstallProgramResources();
  store::InitHandleLayer();
  exchange::ResetReportSettings();
  exchange::SetReportOutput(exchange::kFormatTextEditor, exchange::kDestinationScreen);

  std::printf("WriteReportParagraph, Text Editor layout\n");
  std::printf("%-8s %14s %14s %8s\n", "chars", "ns/char", "plain ns/char", "ratio");
  std::vector<double> paragraph;
  for (size_t n : {size_t{1000}, size_t{10000}, size_t{100000}}) {
    const std::string text = Words(n);
    const double engine = bench::BestNanos(5, [&] {
      exchange::FreeReportText();
      exchange::WriteReportParagraph(text.c_str());
    });
    size_t sink = 0;
    const double plain = bench::BestNanos(5, [&] { sink += PlainWrap(text); });
    if (sink == 0) std::printf("(nothing wrapped)\n");
    paragraph.push_back(engine);
    std::printf("%-8zu %14.2f %14.2f %8.2f\n", n, engine / n, plain / n, engine / plain);
  }
  std::printf("100k/1k total time ratio: %.1f (linear: 100)\n\n", paragraph.back() / paragraph.front());

  std::printf("Lines into the text block\n");
  std::printf("%-8s %14s %14s %8s\n", "lines", "ns/line", "plain ns/line", "ratio");
  const std::string line = Words(58) + "\r\n";
  std::vector<double> lines;
  for (int n : {1000, 10000, 100000}) {
    const double engine = bench::BestNanos(5, [&] {
      exchange::FreeReportText();
      for (int i = 0; i < n; ++i) exchange::WriteReportText(line.c_str());
    });
    size_t sink = 0;
    const double plain = bench::BestNanos(5, [&] {
      std::string out;
      for (int i = 0; i < n; ++i) out += line;
      sink += out.size();
    });
    if (sink == 0) std::printf("(nothing written)\n");
    lines.push_back(engine);
    std::printf("%-8d %14.1f %14.1f %8.2f\n", n, engine / n, plain / n, engine / plain);
  }
  std::printf("100k/1k total time ratio: %.1f (linear: 100)\n", lines.back() / lines.front());
  exchange::FreeReportText();
  return 0;
}
