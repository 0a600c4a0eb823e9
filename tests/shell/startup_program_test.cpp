// The start-up in its three stages, headless: the second instance, the
// settings file, the command line and its options, the deferred finish,
// the memory check, the frame timer and shutting down.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shell/shellapi.h"
#include "platform/kernel/file_paths.h"
#include "shell/document_names.h"
#include "shell/shell_commands.h"
#include "store/document_files.h"
#include "shell/startup_seams.h"
#include "store/object_table.h"
#include "store/object_tree.h"
#include "tests/shell/startup_test_support.h"

namespace {

using startup_test::ProgramTest;
using startup_test::Requests;
using startup_test::ReadFile;
using startup_test::WindowsDirectory;

// The start-up hook and the request observer write to this one list, so a test can check the order
// between the two and not only that each was called.
std::vector<std::string> g_log;

// The hook's data is the command line text, which the log keeps behind a fixed word.
int16_t LogStartup(void* data) {
  g_log.push_back(std::string("startup ") + static_cast<const char*>(data));
  return 1;
}
void LogRequest(const method::MethodRequestRecord& r) {
  g_log.push_back("request " + std::to_string(r.request) + " " + std::to_string(r.menuId));
}

class StartupTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    g_log.clear();
  }
};

TEST_F(StartupTest, ASecondInstanceEndsAtOnceWithoutWindowsOrSettings) {
  // Any previous instance other than zero will do; the value is only a made-up handle. QuorvelMain
  // runs the whole program, so it returns here only because the start-up is refused.
  EXPECT_EQ(shell::QuorvelMain(instance_, static_cast<win::HINSTANCE>(0x1234), "", 1), 0);
  EXPECT_EQ(win::FindWindow("Quorvel", nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(WindowsDirectory() + "/quorvel.ini"));
}

TEST_F(StartupTest, TheSettingsFileIsWrittenWhenMissingAndKeptWhenPresent) {
  StartAndRun();
  std::string ini = ReadFile(WindowsDirectory() + "/quorvel.ini");
  EXPECT_NE(ini.find("[Startup]"), std::string::npos);
  // The frame's clean-up writes the recent-file list, so the file is
  // replaced once the first run has ended.
  Restart();
  {
    std::ofstream out(WindowsDirectory() + "/quorvel.ini", std::ios::binary);
    out << "[Grid]\r\nShowGrid=0\r\n";
  }
  StartAndRun();
  // The user's file stays: no default section is written into it. The
  // method menu bar replacing the generic one saves the recent-file list,
  // which adds its own section after the user's.
  ini = ReadFile(WindowsDirectory() + "/quorvel.ini");
  // rfind with position 0 can match only at the beginning, so this checks that the user's text is
  // still the first thing in the file, whatever follows it.
  EXPECT_EQ(ini.rfind("[Grid]\r\nShowGrid=0\r\n", 0), 0u) << ini;
  EXPECT_EQ(ini.find("[Startup]"), std::string::npos) << ini;
}

TEST_F(StartupTest, TheFrameWaitsHiddenAndDisabledUntilMessage1028) {
  // The hook goes in after SetUp, which empties the hook table, and before the pump, which runs
  // the deferred stage that calls it.
  store::SetOnStartupHook(LogStartup);
  // This takes the place of the fixture's RecordRequest, so no engine snapshot is taken in this
  // test and DetachMethodLayer would have no hooks to restore.
  method::SetMethodRequestObserver(LogRequest);
  ASSERT_EQ(Start("-nosplash"), 1);
  win::HWND frame = Frame();
  ASSERT_TRUE(win::IsWindow(frame));
  EXPECT_EQ(harness::ClassName(frame), "Quorvel");
  EXPECT_FALSE(harness::Enabled(frame));
  EXPECT_EQ(harness::Text(frame), "Quorvel");
  EXPECT_EQ(shell::GetMDIClientWindow(), 0);
  // The first stage has only created the frame. Neither the hook nor the method layer is called
  // until messages are pumped, so the checks above must come before PumpUntilIdle.
  EXPECT_TRUE(g_log.empty());

  harness::PumpUntilIdle();
  win::HWND client = shell::GetMDIClientWindow();
  ASSERT_TRUE(win::IsWindow(client));
  std::string clientClass = harness::ClassName(client);
  // The class name is compared in upper case so that its spelling does not matter. The cast to
  // unsigned char is needed because toupper is undefined for negative values.
  for (char& ch : clientClass) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(clientClass, "MDICLIENT");
  EXPECT_EQ(win::GetParent(client), frame);
  EXPECT_TRUE(harness::Visible(frame));
  EXPECT_TRUE(harness::Enabled(frame));
  EXPECT_TRUE(win::IsZoomed(frame));
  EXPECT_EQ(harness::Text(frame), "Quorvel - (Untitled)");
  // The method layer: its menu bar, the start-up hook with the command
  // line, then the installation.
  EXPECT_EQ(g_log, (std::vector<std::string>{"request 3 10000", "startup -nosplash",
                                             "request 0 10000"}));
  EXPECT_EQ(shell::GetMethodLayerFlag(), 1);
  // An empty diagram: the root's four children, the diagram object second,
  // and no page.
  EXPECT_EQ(store::CountChildren(1), 4);
  store::ObjectId diagram = store::GetPageListHeader(1);
  EXPECT_EQ(store::GetObjectKind(diagram), 1);
  // The diagram object exists but has no child, and pages are its children, so this is what an
  // empty diagram looks like.
  EXPECT_EQ(store::GetFirstChild(diagram), 0u);
  EXPECT_NE(shell::GetAcceleratorTable(), 0);
  for (int16_t i = 0; i < shell::kNamedCursorCount; ++i)
    EXPECT_NE(shell::GetNamedCursor(i), 0) << shell::NamedCursorName(i);
  // The default drawing cursor is the same handle as the named crosshair, not a second copy of it.
  EXPECT_EQ(shell::GetDefaultDrawingCursor(), shell::GetNamedCursor(shell::kCursorCrosshair));
  EXPECT_NE(shell::GetSystemCursor(shell::kCursorWait), 0);
  EXPECT_NE(shell::GetClipboardFormatId(shell::kFormatPrivateObjects), 0u);
}

TEST_F(StartupTest, EmbeddingKeepsTheFrameHiddenForTheClient) {
  struct Case {
    const char* commandLine;
    // One flag serves for both visible and enabled: in these cases the frame is either ready for
    // the user or neither shown nor enabled.
    bool shown;
    int16_t embedding, noSplash;
  } cases[] = {
      {"-Embedding", false, 1, 0},
      {"/EMBEDDING", false, 1, 0},
      {"/NoSplash", true, 0, 1},
      {"-other", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    StartAndRun(c.commandLine);
    // Past the splash's first tick after four seconds: the frame is shown
    // and enabled by now unless an OLE client is to show it.
    harness::StepClock(5100);
    EXPECT_EQ(harness::Visible(Frame()), c.shown);
    EXPECT_EQ(harness::Enabled(Frame()), c.shown);
    EXPECT_EQ(shell::GetCommandLineResult().embedding, c.embedding);
    EXPECT_EQ(shell::GetCommandLineResult().noSplash, c.noSplash);
    // The copy keeps the line exactly as given, with its case and its hyphen or slash, although
    // the options are matched without regard to case.
    EXPECT_STREQ(shell::GetCommandLineCopy(), c.commandLine);
    // Each case needs a program of its own, so the frame is destroyed and the window system reset
    // before the next start.
    Restart();
  }
}

TEST_F(StartupTest, TooLittleMemoryIsReportedAndEndsTheProgram) {
  {
    // The settings must be on disk before Start, as the memory check of this run depends on them.
    std::ofstream out(WindowsDirectory() + "/quorvel.ini", std::ios::binary);
    out << "[Debug]\r\nRequiredMemory=4000\r\n";
  }
  // This makes 1,048,576 bytes free. The requirement of 4000 still fails, so it is not a number of
  // bytes.
  win::testing::SetFreeSpace(1024 * 1024);
  // The answer is prepared before the start because the box opens inside PumpUntilIdle, where the
  // test has no chance to press a button.
  harness::AnswerMessageBox("insufficient memory", win::IDOK);
  // The first stage succeeds even with too little memory; the check belongs to the deferred stage,
  // and the program ends only once messages are pumped.
  ASSERT_EQ(Start(), 1);
  harness::PumpUntilIdle();
  EXPECT_TRUE(harness::QuitSeen());
  EXPECT_EQ(shell::GetMDIClientWindow(), 0);
  // This has to stop the test on failure, because back() on an empty log is undefined.
  ASSERT_FALSE(win::MessageBoxLog().empty());
  EXPECT_EQ(win::MessageBoxLog().back().text, "There is insufficient memory to run Quorvel!");
}

TEST_F(StartupTest, RequiredMemoryZeroAlwaysPasses) {
  {
    std::ofstream out(WindowsDirectory() + "/quorvel.ini", std::ios::binary);
    out << "[Debug]\r\nRequiredMemory=0\r\n";
  }
  // With nothing free at all, a requirement of zero is still met, so this setting turns the check
  // off in effect.
  win::testing::SetFreeSpace(0);
  StartAndRun();
  EXPECT_FALSE(harness::QuitSeen());
  EXPECT_TRUE(win::IsWindow(shell::GetMDIClientWindow()));
}

TEST_F(StartupTest, ExamineIsAddedToTheFirstPopupWhenAsked) {
  {
    std::ofstream out(WindowsDirectory() + "/quorvel.ini", std::ios::binary);
    out << "[Debug]\r\nExamine=1\r\n";
  }
  ASSERT_EQ(Start(), 1);
  harness::PumpUntilIdle();
  // The entry is looked for in submenu 0 of the frame's menu bar, after the deferred stage has
  // finished with the menus.
  EXPECT_EQ(harness::MenuText(win::GetSubMenu(win::GetMenu(Frame()), 0), 245), "Examine");
}

int g_ticks = 0;
// The number of calls of the task now running; above 1 it would mean the timer entered the task
// again.
int g_depth = 0;
int g_maxDepth = 0;
// Counts its calls and keeps the deepest nesting seen. Depth goes up on entry and down on exit, so
// the maximum stays at 1 as long as no call starts inside another.
int16_t SlowTimerTask() {
  ++g_ticks;
  ++g_depth;
  if (g_depth > g_maxDepth) g_maxDepth = g_depth;
  // A task that pumps for longer than the period, as a progress dialog does.
  if (g_ticks == 1) harness::StepClock(1000);
  --g_depth;
  return 1;
}

// The first step of 340 ms sets off one call, which itself steps the clock by 1000 ms. Ticks
// falling due in that time must not call the task, so the count is still 1 afterwards. The next
// 1000 ms then bring at least two more calls, which shows that the guard is released again.
TEST_F(StartupTest, TheFrameTimerRunsTheDeferredTaskWithoutEnteringItTwice) {
  StartAndRun();
  // The counters are globals and are cleared before the hook is set, so only ticks after start-up
  // are counted.
  g_ticks = g_depth = g_maxDepth = 0;
  store::SetOnTimerHook(SlowTimerTask);
  harness::StepClock(340);
  EXPECT_EQ(g_ticks, 1);
  EXPECT_EQ(g_maxDepth, 1);
  harness::StepClock(1000);
  EXPECT_GE(g_ticks, 3);
  EXPECT_EQ(g_maxDepth, 1);
}

int g_exits = 0;
int16_t CountExit() {
  ++g_exits;
  return 1;
}

TEST_F(StartupTest, CloseFromTheSystemMenuExitsThroughTheRouter) {
  StartAndRun();
  g_exits = 0;
  // Set once start-up is over, so that installing the method layer cannot put another hook in this
  // slot.
  store::SetOnExitHook(CountExit);
  win::HWND frame = Frame();
  win::SendMessage(frame, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  // Sending the command is synchronous, but the quit message is seen only when the queue is
  // pumped.
  harness::PumpUntilIdle();
  // Exactly one call: destroying the frame must not run the exit hook a second time.
  EXPECT_EQ(g_exits, 1);
  EXPECT_FALSE(win::IsWindow(frame));
  EXPECT_TRUE(harness::QuitSeen());
  EXPECT_EQ(harness::QuitCode(), 0);
}

TEST_F(StartupTest, TheShutdownQueryIsAnsweredByTheExit) {
  StartAndRun();
  win::HWND frame = Frame();
  EXPECT_EQ(win::SendMessage(frame, win::WM_QUERYENDSESSION, 0, 0), 1);
  // No pumping is needed here, since the exit has already destroyed the frame by the time the
  // query returns 1.
  EXPECT_FALSE(win::IsWindow(frame));
}

TEST_F(StartupTest, DroppedFilesOtherThanNativeOnesAreRefused) {
  StartAndRun();
  std::string text = WindowsDirectory() + "/notes.txt";
  std::string other = WindowsDirectory() + "/other.txt";
  { std::ofstream(text) << "just some text"; }
  { std::ofstream(other) << "RLxxPGmore"; }
  // Only one file is dropped at first; its plain text is not accepted as a native file, and the
  // refusal needs an answer.
  harness::AnswerMessageBox("Incorrect file type", win::IDOK);
  ASSERT_TRUE(win::DropFilesOnWindow(Frame(), {text}, win::POINT{10, 10}));
  harness::PumpUntilIdle();
  ASSERT_EQ(win::MessageBoxLog().size(), 1u);
  EXPECT_EQ(win::MessageBoxLog()[0].text, "Incorrect file type");
  // Two files at once are ignored.
  win::ClearMessageBoxLog();
  ASSERT_TRUE(win::DropFilesOnWindow(Frame(), {text, other}, win::POINT{10, 10}));
  harness::PumpUntilIdle();
  // The log was cleared before this drop, so an empty log means that no box was shown, not even
  // for the text file refused above.
  EXPECT_TRUE(win::MessageBoxLog().empty());
  // A page file while no page is current adds nothing.
  EXPECT_EQ(shell::OpenDroppedFile(other.c_str()), 1);
  // The call before returns 1 although nothing was added, so the return value alone does not say
  // that a page was placed; the page list does.
  EXPECT_EQ(store::GetFirstChild(store::GetPageListHeader(1)), 0u);
}

TEST(FrameTitle, ProductNameThenTheTitleOrUntitled) {
  // There is no fixture here, so the test installs the resources itself.
  resources::InstallProgramResources();
  char buffer[256];
  // A null title means that there is no document yet and gives the product name alone, while an
  // empty one means an unnamed document and gives "(Untitled)".
  shell::FormatFrameTitle(buffer, nullptr);
  EXPECT_STREQ(buffer, "Quorvel");
  shell::FormatFrameTitle(buffer, "");
  EXPECT_STREQ(buffer, "Quorvel - (Untitled)");
  shell::FormatFrameTitle(buffer, "PLANT.QVD");
  EXPECT_STREQ(buffer, "Quorvel - PLANT.QVD");
  std::string longTitle(400, 'x');
  shell::FormatFrameTitle(buffer, longTitle.c_str());
  // "Quorvel - " has 10 characters, so the full title would have 410. It is cut to 255, which with
  // the closing zero fills the buffer of 256 exactly.
  EXPECT_EQ(std::strlen(buffer), 255u);
}

}  // namespace

namespace {

// Makes its test file by running the program once, saving from it and restarting, so that the run
// under test finds only the file and no state of the run that wrote it.
class StartupFileTest : public StartupTest {
 protected:
  // A saved diagram with one page, in the Windows directory.
  std::string SaveDiagramWithOnePage(const char* name) {
    StartAndRun("-nosplash");
    EXPECT_NE(shell::NewDiagram(shell::kNewPageWindow), 0u);
    std::string path = win::ProgramPathOf(WindowsDirectory() + "/" + name);
    // The save call takes these as plain character arrays, so the path is copied out of the
    // string; title and directory start empty.
    char p[128], title[128] = {}, dir[128] = {};
    std::strcpy(p, path.c_str());
    EXPECT_NE(store::SaveFileAs(store::kSaveWholeDiagram, nullptr, p, title, dir, 0, nullptr, 0),
              0);
    Restart();
    return path;
  }
};

TEST_F(StartupFileTest, AFileOnTheCommandLineIsOpened) {
  std::string path = SaveDiagramWithOnePage("model one.qvd");
  // The name contains a blank, so the path must be quoted to reach the program as one file name.
  StartAndRun("-nosplash \"" + path + "\"");
  EXPECT_EQ(shell::GetCommandLineResult().fileGiven, 1);
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - model one.qvd");
  EXPECT_EQ(shell::DiagramHasPages(), 1);
  EXPECT_EQ(std::string(shell::DocumentPathText()), path);
}

TEST_F(StartupFileTest, AFileThatCannotBeLoadedLeavesAnUntitledDiagram) {
  std::string bad = WindowsDirectory() + "/broken.qvd";
  { std::ofstream(bad, std::ios::binary) << "RLxxDGxxxxxxxxxxxxxx"; }
  harness::AnswerMessageBox("", win::IDOK);
  std::string path = win::ProgramPathOf(bad);
  StartAndRun("-nosplash " + path);
  // The command line checks only that the file exists. Whether it can be loaded turns out later,
  // so the flag stays 1 although the document ends up untitled.
  EXPECT_EQ(shell::GetCommandLineResult().fileGiven, 1);
  EXPECT_FALSE(harness::QuitSeen());
  EXPECT_EQ(harness::Text(Frame()), "Quorvel - (Untitled)");
  EXPECT_STREQ(shell::DocumentPathText(), "");
  Restart();
  // Served for an OLE client, the program then ends.
  harness::AnswerMessageBox("", win::IDOK);
  StartAndRun("-Embedding " + path);
  // The same broken file leaves the program running when the user started it, but with -Embedding
  // the program quits.
  EXPECT_TRUE(harness::QuitSeen());
}

}  // namespace
