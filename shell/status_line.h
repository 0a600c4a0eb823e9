// The status line: painted into the text cell of the control ribbon or the
// icon bar. It shows either a fixed text that an operation puts up for its
// duration, or the normal status: the kind of the current object or the
// size of the selection, and the current page's zoom.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Modes of UpdateStatusLine.
constexpr int16_t kStatusRefresh = 1;     // refresh the normal status
constexpr int16_t kStatusShowFixed = -1;  // show the text as the fixed text
constexpr int16_t kStatusEndFixed = 0;    // end the fixed text and refresh
constexpr int16_t kStatusRepaint = 666;   // paint again what was painted last

// Returns what painting returned (0 when nothing could be painted), or 1
// when the normal status had not changed.
int16_t UpdateStatusLine(int16_t mode, const char* text);

void ShowStatusString(const char* text);  // mode -1
void ShowStatusText(uint16_t id);         // mode -1 with a string resource
void ClearStatusString();                 // mode 0
void ClearStatusText();                   // mode 0

// Paints the text, and the zoom box when `zoom` is not null, into the
// status cell; 0 when there is no visible status cell.
int16_t DrawStatusText(const char* text, const char* zoom);

// The normal status line: "Type: " and the description, and for a
// selection of two or more (without a method-layer description) " of N
// Objects"; the zoom text "N%", empty without a current page.
void FormatNormalStatus(std::string* line, std::string* zoom);

// What the status line holds, for the harness and diagnostics.
struct StatusLineState {
  bool fixed;
  std::string fixedText;
  std::string lastDescription;  // the normal line painted last
  std::string lastZoom;
  // The last paint asked of DrawStatusText and how many were asked.
  std::string drawnText;
  bool drawnWithZoomBox;
  std::string drawnZoom;
  int drawCount;
};
const StatusLineState& GetStatusLineState();
void ResetStatusLine();

}  // namespace shell
