// The records of a recorded metafile as text lines, for golden comparisons:
// each record's function number in hexadecimal and its parameter words (in
// the metafile's order: rectangles bottom, right, top, left; points y, x).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_metafile.h"

namespace engine::testing_support {

inline std::vector<std::string>& RecordLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline std::vector<std::string> Records(win::HMETAFILE mf) {
  RecordLines().clear();
  win::HDC screen = win::CreateCompatibleDC(0);
  win::EnumMetaFile(screen, mf,
                    [](win::HDC, win::HANDLETABLE*, win::METARECORD* r, int, win::LPARAM) {
                      char line[256];
                      int n = std::snprintf(line, sizeof line, "%04X", r->rdFunction);
                      const int params = static_cast<int>(r->rdSize) - 3;
                      for (int i = 0; i < params && i < 24 && n < 200; ++i)
                        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %d",
                                           static_cast<int16_t>(r->rdParm[i]));
                      RecordLines().emplace_back(line);
                      return 1;
                    },
                    0);
  win::DeleteDC(screen);
  return RecordLines();
}

// Records drawn by `paint` into a new metafile.
template <typename Paint>
std::vector<std::string> RecordDrawing(Paint paint) {
  win::HDC meta = win::CreateMetaFile(nullptr);
  paint(meta);
  win::HMETAFILE mf = win::CloseMetaFile(meta);
  std::vector<std::string> records = Records(mf);
  win::DeleteMetaFile(mf);
  return records;
}

// Only the records that draw (lines, arcs, polygons, ellipses, rectangles),
// without the pens and brushes that caches create and select differently
// depending on what was drawn before.
inline std::vector<std::string> DrawingRecords(const std::vector<std::string>& records) {
  static const char* const kDrawing[] = {"0213", "0214", "0817", "0324", "0325", "0418",
                                         "041B", "061C", "0538", "081A"};
  std::vector<std::string> out;
  for (const std::string& r : records)
    for (const char* d : kDrawing)
      if (r.rfind(d, 0) == 0) out.push_back(r);
  return out;
}

// Compares lines with a golden file of the fixtures; with
// QUORVEL_UPDATE_GOLDEN set the file is written instead.
inline void ExpectGoldenLines(const std::vector<std::string>& lines, const std::string& name) {
  const std::string path = std::string(QUORVEL_FIXTURES) + "/" + name;
  if (std::getenv("QUORVEL_UPDATE_GOLDEN")) {
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << "missing golden " << path;
  std::vector<std::string> golden;
  for (std::string l; std::getline(in, l);) golden.push_back(l);
  ASSERT_EQ(lines.size(), golden.size()) << name;
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], golden[i]) << name << " line " << i + 1;
}

}  // namespace engine::testing_support
