// The program's entry: starts the platform, registers the program's
// resources, takes the instance lock and hands the command line, as
// Windows would, to the program's Windows-style entry point.
//
// Without a screen to present the windows on (no host installed, as with
// QT_QPA_PLATFORM=offscreen) nobody could ever close the program, so it
// runs its start-up, handles what start-up queued, closes its frame as the
// system menu's Close would and ends.
#include "platform/user/presenter.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/frame_window.h"
#include "shell/startup.h"

namespace {

// Handles the queued messages through the main loop's body; false once the
// quit message was read (its code in *exitCode).
bool PumpQueued(int* exitCode) {
  win::MSG msg{};
  while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
    if (msg.message == win::WM_QUIT) {
      *exitCode = static_cast<int>(msg.wParam);
      return false;
    }
    shell::RunLoopMessage(&msg);
  }
  return true;
}

int RunHeadless(const win::ProgramStart& start) {
  if (!shell::StartQuorvel(start.instance, start.previousInstance, start.commandLine.c_str()))
    return 0;
  int code = 0;
  if (!PumpQueued(&code)) return code;
  win::HWND frame = shell::GetFrameWindow();
  if (frame && win::IsWindow(frame))
    win::SendMessage(frame, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  for (int rounds = 0; rounds < 1000; ++rounds)
    if (!PumpQueued(&code)) return code;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  win::HINSTANCE instance = resources::InstallProgramResources();
  win::ProgramStart start = win::StartProgram("QUORVEL", "quorvel", argc, argv);
  if (start.instance == 0) start.instance = instance;
  int code = 0;
  if (win::GetPresenter() == nullptr)
    code = RunHeadless(start);
  else
    code = shell::QuorvelMain(start.instance, start.previousInstance, start.commandLine.c_str(),
                              start.showCommand);
  win::EndProgram();
  return code;
}
