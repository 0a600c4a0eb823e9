// The delimited-field reader over glossary-like files of 1k, 10k and 100k
// lines (a quoted name, a quoted definition, a quoted alias text and a
// number), every field converted as the glossary import converts it, and
// in the same run a baseline that reads the whole file with one read call
// and splits it into the same fields by hand, trusting every byte. The
// reader takes one byte per call of the file layer so that the file's
// position stays exactly past what it read; the ratio shows what that
// costs. Linear when the per-byte time stays flat from 1k to 100k lines.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "exchange/delimited_reader.h"
#include "platform/kernel/kernel.h"
#include "store/memory_blocks.h"

namespace {

std::string GlossaryText(int lines) {
  std::string text;
  char line[256];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line,
                  "\"Entry %d\",\"The definition of entry %d, with a \\\"quoted\\\" word\",\"alias %d\",%d\r\n", i,
                  i, i % 97, i % 3);
    text += line;
  }
  return text;
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// The reader: every record of the file; the number of fields converted.
long ReadWithReader(const std::string& path) {
  win::HFILE file = win::_lopen(path.c_str(), win::READ);
  if (file == win::HFILE_ERROR || !exchange::BeginDelimitedRead(file, ',')) std::exit(1);
  char* name = nullptr;
  char* definition = nullptr;
  char* alias = nullptr;
  int32_t type = 0;
  exchange::FieldDescriptor fields[] = {{exchange::kFieldQuoted, exchange::kConvertText, &name, nullptr},
                                        {exchange::kFieldQuoted, exchange::kConvertText, &definition, nullptr},
                                        {exchange::kFieldQuoted, exchange::kConvertText, &alias, nullptr},
                                        {exchange::kFieldPlain, exchange::kConvertDecimal, &type, nullptr}};
  long converted = 0;
  for (;;) {
    exchange::FieldDescriptorList list{4, fields};
    const int32_t result = exchange::ReadDelimitedRecord(&list);
    converted += list.count;
    for (char** text : {&name, &definition, &alias}) {
      store::FreeFarBuffer(*text);
      *text = nullptr;
    }
    if (result != exchange::kFieldRead) break;
  }
  exchange::EndDelimitedRead();
  win::_lclose(file);
  return converted;
}

// The baseline: one read of the whole file, then the same fields split off
// by hand into new strings.
long ReadPlainly(const std::string& path) {
  win::HFILE file = win::_lopen(path.c_str(), win::READ);
  if (file == win::HFILE_ERROR) std::exit(1);
  const win::LONG size = win::_llseek(file, 0, 2);
  win::_llseek(file, 0, 0);
  std::vector<char> bytes(static_cast<size_t>(size));
  if (win::_hread(file, bytes.data(), size) != size) std::exit(1);
  win::_lclose(file);
  long converted = 0;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c == '\\' && i + 1 < bytes.size()) field += bytes[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',' || c == '\n') {
      volatile long number = std::strtol(field.c_str(), nullptr, 10);
      (void)number;
      ++converted;
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  return converted;
}

}  // namespace

int main() {
  store::InitHandleLayer();
  char folder[] = "/tmp/delimited_reader_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/glossary.gls";
  std::printf("%8s %10s %14s %14s %10s\n", "lines", "bytes", "reader ns/B", "plain ns/B", "ratio");
  double first = 0;
  double last = 0;
  for (int lines : {1000, 10000, 100000}) {
    const std::string text = GlossaryText(lines);
    if (!WriteFile(path, text)) return 1;
    long readerFields = 0;
    long plainFields = 0;
    const int repetitions = lines >= 100000 ? 1 : 3;
    const double reader = bench::BestNanos(repetitions, [&] { readerFields = ReadWithReader(path); });
    const double plain = bench::BestNanos(3, [&] { plainFields = ReadPlainly(path); });
    if (readerFields != 4L * lines || plainFields != 4L * lines) {
      std::fprintf(stderr, "fields read: %ld by the reader, %ld plainly, %d lines\n", readerFields, plainFields, lines);
      return 1;
    }
    const double perByte = reader / static_cast<double>(text.size());
    if (first == 0) first = perByte;
    last = perByte;
    std::printf("%8d %10zu %14.1f %14.2f %10.1f\n", lines, text.size(), perByte,
                plain / static_cast<double>(text.size()), reader / plain);
  }
  std::printf("reader per byte, 100k lines against 1k: %.2f (linear: near 1)\n", last / first);
  std::remove(path.c_str());
  std::remove(folder);
  return 0;
}
