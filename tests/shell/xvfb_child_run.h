// Re-running the test program under xvfb-run for the tests that need a real
// X server: the child runs the tests of a filter with the xcb platform and
// an environment variable that marks it, and its output is kept in a log.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>

namespace xvfb_child {

struct ChildRun {
  int status = -1;
  std::string output;
};

// Runs this program's tests matching `filter` under xvfb-run with
// `childVariable`=1 and `shotsVariable` naming the folder for pictures.
inline ChildRun Run(const std::string& childVariable, const std::string& shotsVariable,
                    const std::filesystem::path& shots, const std::string& filter,
                    const std::filesystem::path& log) {
  ChildRun run;
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return run;
  // The X platform's session bus library keeps a buffer to the end.
  const std::filesystem::path suppressions = log.parent_path() / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1\n";
  const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' env QT_QPA_PLATFORM=xcb "
                              "LSAN_OPTIONS=suppressions='" + suppressions.string() + "' " + childVariable +
                              "=1 " + shotsVariable + "='" + shots.string() + "' '" + std::string(self) +
                              "' --gtest_filter='" + filter + "' > '" + log.string() + "' 2>&1";
  run.status = std::system(command.c_str());
  std::ifstream in(log);
  run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

// Copies the named pictures of a run's folder to the folder that
// QUORVEL_KEEP_SHOT names, when it is set, for a person to look at.
inline void KeepShots(const std::filesystem::path& folder, std::initializer_list<const char*> names) {
  const char* keep = std::getenv("QUORVEL_KEEP_SHOT");
  if (!keep) return;
  for (const char* name : names)
    if (std::filesystem::exists(folder / name))
      std::filesystem::copy_file(folder / name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
}

}  // namespace xvfb_child
