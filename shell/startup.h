// Start-up and the main loop: the program's Windows-style entry point, the
// refusal of a second instance, the window classes, the command line, and
// the deferred stages that finish the start-up inside the frame window.
#pragma once

#include <cstdint>

#include "platform/user/user.h"
#include "store/store_types.h"

namespace shell {

// The program's entry point: runs the start-up and the main loop and
// returns the exit code (0 for a refused second instance or a failed
// start-up).
int QuorvelMain(win::HINSTANCE instance, win::HINSTANCE previousInstance,
                const char* commandLine, int showCommand);

// The first stage without the loop, for the headless driver: 1 when the
// frame exists (its deferred start-up message is then queued).
int16_t StartQuorvel(win::HINSTANCE instance, win::HINSTANCE previousInstance,
                     const char* commandLine);
// One message of the main loop: the modeless dialog's filter, the MDI
// system keys and the accelerators (only while the active page window has
// the focus or none exists), then translation and dispatch.
void RunLoopMessage(win::MSG* msg);

// The command line's results.
struct CommandLineResult {
  int16_t fileGiven = 0;
  int16_t embedding = 0;
  int16_t noSplash = 0;
};
// Reads the command line: an option word after "-" or "/" (Embedding or
// nosplash, in any case), then a file name, which may stand in double
// quotes when it holds blanks. An existing file becomes the document's
// path, title and directory; a missing one is ignored.
int16_t ParseCommandLine(const char* commandLine, CommandLineResult* result);

// The kept copy of the command line, and its results.
const char* GetCommandLineCopy();
const CommandLineResult& GetCommandLineResult();
// 1 when the frame is shown at the end of the start-up (no splash shown
// and not embedded).
int16_t GetShowAtEndFlag();

// The window classes of the program, in registration order.
int16_t RegisterWindowClasses();

// The second and third stages (the frame's WM_CREATE and message 1028):
// 1 on success.
int16_t OnFrameCreate(win::HWND frame);
int16_t FinishStartup(win::HWND frame);

// The common "new document" step: flag 1 resets the object table and
// makes the root's four children, flag 4 (with 1) re-reads the document's
// settings, printer and fonts, flag 2 opens a first page window on a new
// page and returns the page (0 otherwise or on failure).
constexpr uint16_t kNewResetTable = 1;
constexpr uint16_t kNewPageWindow = 2;
constexpr uint16_t kNewReadSettings = 4;
store::ObjectId NewDiagram(uint16_t flags);

}  // namespace shell
