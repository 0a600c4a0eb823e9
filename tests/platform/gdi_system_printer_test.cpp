// The machine's printers: a private print system (its own cupsd, a queue
// on the cups-pdf backend writing into a temporary folder) is started for
// the test, and a page printed through the platform's printing calls to
// that queue arrives as a PDF with the page's text. The printing runs in
// a child run of this program, which sees only the private print system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/commdlg/print_dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

extern char** environ;

using namespace win;

namespace {

namespace fs = std::filesystem;

const char* ChildQueue() { return std::getenv("QUORVEL_PRINT_QUEUE"); }

std::string Profile(const char* section, const char* key) {
  char value[256] = {};
  GetProfileString(section, key, "", value, sizeof value);
  return value;
}

// The child: the queue is one of the platform's printers and prints.
TEST(SystemPrinterChild, PrintsAPageThroughTheQueue) {
  const char* queue = ChildQueue();
  if (!queue) GTEST_SKIP() << "run by SystemPrinter.PrintsThroughAPrivateCupsQueue";
  bool listed = false;
  for (const PrinterDevice& d : EnumPrinterDevices()) {
    if (d.device == queue) {
      listed = true;
      EXPECT_EQ(d.driver, kSystemPrinterDriver);
    }
  }
  EXPECT_TRUE(listed) << queue;
  EXPECT_EQ(EnumPrinterDevices().front().device, kPdfPrinterDevice) << "the built-in printer first";

  // The print dialog lists it in WIN.INI as a program reads its devices;
  // the built-in printer stays the default.
  PRINTDLG def{};
  def.lStructSize = sizeof def;
  def.Flags = PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlg(&def));
  GlobalFree(def.hDevMode);
  GlobalFree(def.hDevNames);
  EXPECT_EQ(Profile("devices", queue), std::string(kSystemPrinterDriver) + "," + kSystemPrinterPort);
  EXPECT_EQ(Profile("devices", kPdfPrinterDevice), std::string(kPdfPrinterDriver) + "," + kPdfPrinterPort);
  EXPECT_EQ(Profile("windows", "device"),
            std::string(kPdfPrinterDevice) + "," + kPdfPrinterDriver + "," + kPdfPrinterPort);

  // Its driver, loaded by the name its [devices] line gives.
  HINSTANCE driver = LoadLibrary((std::string(kSystemPrinterDriver) + ".DRV").c_str());
  ASSERT_GE(driver, 32);
  auto entry = reinterpret_cast<LPFNDEVMODE>(GetProcAddress(driver, "ExtDeviceMode"));
  ASSERT_NE(entry, nullptr);
  DEVMODE current{};
  EXPECT_EQ(entry(0, driver, &current, queue, kSystemPrinterPort, nullptr, nullptr, DM_OUT_BUFFER), 1);
  EXPECT_STREQ(current.dmDeviceName, std::string(queue).substr(0, CCHDEVICENAME - 1).c_str());
  EXPECT_EQ(entry(0, driver, &current, "No Such Printer Here", kSystemPrinterPort, nullptr, nullptr,
                  DM_OUT_BUFFER),
            -1);
  FreeLibrary(driver);

  // Chosen in the dialog, it brings its own device mode and DC.
  std::string name = queue;
  AnswerPrintDlg([name](PRINTDLG* pd) {
    GlobalFree(pd->hDevNames);
    pd->hDevNames = MakeDevNamesBlock(kSystemPrinterDriver, name.c_str(), kSystemPrinterPort, 0);
    return TRUE;
  });
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_NE(pd.hDC, 0);
  DEVMODE mode;
  std::memcpy(&mode, GlobalLock(pd.hDevMode), sizeof mode);
  GlobalUnlock(pd.hDevMode);
  EXPECT_EQ(std::string(mode.dmDeviceName), name.substr(0, CCHDEVICENAME - 1));
  HDC dc = pd.hDC;
  int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  EXPECT_EQ(dpi, mode.dmPrintQuality);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), dpi);
  // The page in pixels is the paper at the device's resolution.
  EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), mode.dmPaperWidth * dpi / 254, 1);
  EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), mode.dmPaperLength * dpi / 254, 1);
  EXPECT_NEAR(GetDeviceCaps(dc, HORZSIZE), mode.dmPaperWidth / 10, 1);
  POINT size{};
  EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
  EXPECT_EQ(size.x, GetDeviceCaps(dc, HORZRES));

  // Landscape through its device mode: the page turns.
  DEVMODE turned = mode;
  turned.dmFields = DM_ORIENTATION;
  turned.dmOrientation = DMORIENT_LANDSCAPE;
  HDC ic = CreateIC(kSystemPrinterDriver, queue, kSystemPrinterPort, &turned);
  ASSERT_NE(ic, 0);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), GetDeviceCaps(dc, VERTRES));
  DeleteDC(ic);
  // A printer that is not there has no DC.
  EXPECT_EQ(CreateDC(kSystemPrinterDriver, "No Such Printer Here", kSystemPrinterPort, nullptr), 0);
  EXPECT_EQ(PrinterExtDeviceMode(0, nullptr, "No Such Printer Here", nullptr, nullptr, 0), -1);

  DOCINFO info{sizeof(DOCINFO), "Quorvel", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_GT(StartPage(dc), 0);
  HFONT font = CreateFont(-dpi / 3, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  Rectangle(dc, dpi / 2, dpi / 2, dpi * 4, dpi * 2);
  TextOut(dc, dpi, dpi, "Quorvel prints on paper", 23);
  SelectObject(dc, old);
  DeleteObject(font);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);

  // A job given up is never sent; one made with the old escapes is.
  DOCINFO dropped{sizeof(DOCINFO), "Dropped", nullptr};
  ASSERT_GT(StartDoc(dc, &dropped), 0);
  ASSERT_GT(StartPage(dc), 0);
  TextOut(dc, dpi, dpi, "Never printed", 13);
  EXPECT_GT(AbortDoc(dc), 0);
  ASSERT_GT(Escape(dc, STARTDOC, 7, "Escaped", nullptr), 0);
  TextOut(dc, dpi, dpi, "Printed by escapes", 18);
  ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  DeleteDC(dc);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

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

TEST(SystemPrinter, PrintsThroughAPrivateCupsQueue) {
  if (ChildQueue()) GTEST_SKIP();
  std::string queue = "quorvel-test-" + std::to_string(getpid());
  PrivateCups cups;
  std::string why = cups.Start(queue);
  if (!why.empty()) GTEST_SKIP() << "no private print system for this test: " << why;

  char self[4096] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  fs::path log = fs::path(std::getenv("QUORVEL_WINDIR")) / "printer-child.log";
  std::string command = "CUPS_SERVER='" + cups.Socket() + "' QUORVEL_PRINT_QUEUE='" + queue +
                        "' timeout 120 '" + std::string(self) +
                        "' --gtest_filter=SystemPrinterChild.* > '" + log.string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream in(log);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << output;
  ASSERT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;

  // The backend writes each PDF a moment after its job is sent, in the
  // order sent: the escapes' job is the last.
  auto textOf = [](const fs::path& pdf) {
    fs::path text = pdf;
    text.replace_extension(".txt");
    if (std::system(("pdftotext '" + pdf.string() + "' '" + text.string() + "'").c_str()) != 0) return std::string();
    std::ifstream words(text);
    return std::string((std::istreambuf_iterator<char>(words)), std::istreambuf_iterator<char>());
  };
  std::vector<std::string> printed;
  for (int i = 0; i < 300; ++i) {
    printed.clear();
    bool last = false;
    for (const auto& entry : fs::directory_iterator(cups.Out())) {
      if (entry.path().extension() != ".pdf" || entry.file_size() == 0) continue;
      std::string words = textOf(entry.path());
      last = last || words.find("Printed by escapes") != std::string::npos;
      printed.push_back(words);
    }
    if (last) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(printed.size(), 2u) << "the page and the escapes' page, nothing of the job given up: " << cups.Log()
                                << output;
  std::string all = printed[0] + printed[1];
  EXPECT_NE(all.find("Quorvel prints on paper"), std::string::npos) << all << output;
  EXPECT_NE(all.find("Printed by escapes"), std::string::npos) << all;
  EXPECT_EQ(all.find("Never printed"), std::string::npos) << all;
}

}  // namespace
