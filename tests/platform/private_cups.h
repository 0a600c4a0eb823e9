// A private print system for tests of the machine's printers: its own
// cupsd (configuration folder, socket), one cups-pdf queue writing into a
// temporary folder, and a child run of the test program that sees only
// that print system.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quorvel_tests {

namespace fs = std::filesystem;

// The queue's name in the child run; null in the test's own run.
inline const char* ChildQueue() { return std::getenv("QUORVEL_PRINT_QUEUE"); }

// A private print system for one test: its own configuration folder and
// socket, one cups-pdf queue writing into `out`. Stopped (its own process
// only) when the test ends.
class PrivateCups {
 public:
  ~PrivateCups() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!backendConf_.empty()) fs::remove(backendConf_);
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

  // Empty when it runs; otherwise why it cannot.
  std::string Start(const std::string& queue) {
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf",
                             "/usr/bin/pdftotext"})
      if (access(tool, X_OK) != 0) return std::string(tool) + " is not installed";
    // The backend reads its queue's settings from the system's folder.
    if (access("/etc/cups", W_OK) != 0) return "the cups-pdf settings folder /etc/cups is not writable";
    char pattern[] = "/tmp/quorvel-cups-XXXXXX";
    if (!mkdtemp(pattern)) return "no temporary folder";
    root_ = pattern;
    for (const char* d : {"spool", "cache", "state", "tmp", "log", "out"}) fs::create_directory(root_ / d);
    // The scheduler's filters and the backend run as other users.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* d : {"tmp", "out"}) fs::permissions(root_ / d, fs::perms::all | fs::perms::sticky_bit);
    std::ofstream(root_ / "cupsd.conf") << "Listen " << Socket() << "\nLogLevel warn\n"
                                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n";
    std::ofstream(root_ / "cups-files.conf")
        << "ServerRoot " << root_.string() << "\nRequestRoot " << (root_ / "spool").string()
        << "\nCacheDir " << (root_ / "cache").string() << "\nStateDir " << (root_ / "state").string()
        << "\nTempDir " << (root_ / "tmp").string() << "\nErrorLog " << (root_ / "log/error_log").string()
        << "\nAccessLog " << (root_ / "log/access_log").string()
        << "\nPageLog " << (root_ / "log/page_log").string() << "\nUser lp\nGroup lp\n";
    backendConf_ = "/etc/cups/cups-pdf-" + queue + ".conf";
    std::ofstream(backendConf_) << "Out " << (root_ / "out").string() << "\nAnonDirName "
                                << (root_ / "out").string() << "\nLog " << (root_ / "log").string() << "\n";
    std::string conf = (root_ / "cupsd.conf").string(), files = (root_ / "cups-files.conf").string();
    const char* argv[] = {"/usr/sbin/cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = 0;
      return "cupsd could not be started";
    }
    for (int i = 0; i < 100 && !fs::exists(Socket()); ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return "cupsd stopped at once: " + Log();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!fs::exists(Socket())) return "cupsd did not open its socket: " + Log();
    // The queue turns the PDF it is sent into PostScript for the backend;
    // the cairo renderer keeps the fonts' characters (the default one
    // makes glyph pictures of them, without text).
    std::string add = "CUPS_SERVER='" + Socket() + "' timeout 30 /usr/sbin/lpadmin -p '" + queue +
                      "' -E -v 'cups-pdf:/" + queue +
                      "' -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo > '" +
                      (root_ / "log/lpadmin").string() + "' 2>&1";
    if (std::system(add.c_str()) != 0) return "the queue could not be added: " + Log();
    return {};
  }

  std::string Socket() const { return (root_ / "cups.sock").string(); }
  fs::path Out() const { return root_ / "out"; }
  std::string Log() const {
    std::string text;
    for (const char* name : {"log/error_log", "log/lpadmin"}) {
      std::ifstream in(root_ / name);
      text += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
  }

 private:
  fs::path root_;
  std::string backendConf_;
  pid_t pid_ = 0;
};

// Runs this test program's tests matching `filter` against the private
// print system, with QUORVEL_PRINT_QUEUE naming the queue; its output is
// kept in `logName` in the test's Windows folder. True when it passed
// and skipped nothing.
inline bool RunChild(const PrivateCups& cups, const std::string& queue, const std::string& filter,
                     const std::string& logName, std::string* output) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
  fs::path log = fs::path(std::getenv("QUORVEL_WINDIR")) / logName;
  std::string command = "CUPS_SERVER='" + cups.Socket() + "' QUORVEL_PRINT_QUEUE='" + queue + "' timeout 120 '" +
                        std::string(self) + "' --gtest_filter='" + filter + "' > '" + log.string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream in(log);
  *output = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return status == 0 && output->find("[  SKIPPED ]") == std::string::npos;
}

}  // namespace quorvel_tests
