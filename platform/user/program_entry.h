// The program's start: its instance, the previous instance and its command
// line, as the Windows-style entry point receives them.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace win {

struct ProgramStart {
  HINSTANCE instance = 0;
  // Nonzero when another copy of the program runs for the same user and
  // Windows directory (it holds the lock file there).
  HINSTANCE previousInstance = 0;
  std::string commandLine;
  int showCommand = 1;  // SW_SHOWNORMAL
};

// Registers the program module, takes the instance lock
// ("<module>.lck" in the Windows directory) and joins the arguments into
// one command line, quoting those that hold blanks.
ProgramStart StartProgram(LPCSTR moduleName, LPCSTR fileName, int argc, const char* const* argv);
// Releases the instance lock (also released when the process ends).
void EndProgram();

// The arguments after the program name as one line: blank-separated,
// those with blanks in double quotes.
std::string JoinCommandLine(int argc, const char* const* argv);

}  // namespace win
