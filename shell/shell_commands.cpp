/*
 * Carries out the shell's commands: each handler takes a command id and returns a 16-bit result.
 * The handlers share the document's path, title and directory, its changed flag and the frame
 * title, and must keep these in step. Commands that replace the diagram first ask CloseDiagram and
 * stop if it refuses, then create or load, and clear the changed flag at the end. Caret keys are
 * split in two: CaretOrScrollCommand gathers the text block's state and applies the outcome, while
 * MoveCaretForKey does the arithmetic on plain numbers.
 */
#include "shell/shell_commands.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/tools.h"
#include "engine/object_deletion.h"
#include "engine/selection.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "method/method_dispatch.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/ole_server.h"
#include "shell/print_job.h"
#include "shell/printer_setup.h"
#include "shell/settings.h"
#include "shell/settings_values.h"
#include "shell/splash.h"
#include "shell/startup.h"
#include "engine/rendering.h"
#include "engine/view_helpers.h"
#include "shell/page_window.h"
#include "shell/page_window_seams.h"
#include "shell/scroll.h"
#include "shell/zoom.h"
#include "shell/startup_seams.h"
#include "shell/string_loader.h"
#include "store/document_files.h"
#include "store/hook_table.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/utility.h"

namespace shell {

namespace {

constexpr uint16_t kCommandClose = 103;
constexpr uint16_t kCommandSave = 104;
constexpr uint16_t kCommandGridVisibility = 251;
constexpr uint16_t kCommandGridSnap = 252;
constexpr uint16_t kStrSaveDiagramAs = 5427;
constexpr uint16_t kStrCannotCreatePage = 168;
constexpr uint16_t kMethodMenuBar = 10000;
constexpr uint32_t kSaveWholeDiagram = 0x0001;
constexpr int16_t kFileNameVariable = 8;
const char kUntitled[] = "(Untitled)";

// The directory part of a completed path, with its closing separator.
void StoreDirectoryOf(const char* path) {
  // Paths may mix both separators, so the later one wins: in C:\DIR/F.X the slash at index 6 gives
  // the seven characters C:\DIR/. A path without a separator, or a directory too long for its
  // buffer with the terminator, leaves the stored directory unchanged.
  const char* slash = std::strrchr(path, '\\');
  const char* forward = std::strrchr(path, '/');
  if (!slash || (forward && forward > slash)) slash = forward;
  if (!slash) return;
  size_t n = static_cast<size_t>(slash - path + 1);
  if (n >= static_cast<size_t>(kDocumentNameSize)) return;
  std::memcpy(DocumentDirectory(), path, n);
  DocumentDirectory()[n] = '\0';
}

}  // namespace

// Nothing is touched until CloseDiagram agrees, so a refusal keeps the open document and its
// names. The changed flag is cleared last, so that setting up the new diagram cannot count as an
// edit.
int16_t NewCommand(uint16_t) {
  if (!store::CloseDiagram(kCommandClose)) return 0;
  RegisterOleDocument(GetOleServerRecord(), kUntitled);
  ClearDocumentPathAndTitle();
  SetFrameTitle("");
  NewDiagram(kNewResetTable | kNewPageWindow | kNewReadSettings);
  SetDiagramChanged(0);
  return 1;
}

int16_t OpenCommand(uint16_t) {
  int16_t done = store::OpenDiagramCommand();
  // A load that failed has cleared the diagram and its name with it; the
  // frame must not go on naming the file that was open before.
  if (done) SetFrameTitle(DocumentTitle());
  return done;
}

int16_t CloseCommand(uint16_t command) { return store::CloseDiagram(static_cast<int16_t>(command)); }

// A Save with a known path writes without a dialog title and only if the diagram has changed. Save
// As, or a Save without a path, goes the other way. The result is 1 when data was saved, so a Save
// of an unchanged named diagram returns 0.
int16_t HandleSaveCommand(uint16_t command) {
  bool embedded = IsOleEmbedded() != 0;
  if (command == kCommandSave && embedded) {
    // The client takes the new data once it hears of the save.
    win::OleSavedServerDoc(GetOleDocumentHandle());
    SetDiagramChanged(0);
    return 1;
  }
  store::ClearUndoHistory();
  // The editing state has to be noted before EndTextEditing, since it decides whether editing
  // resumes at the end. Leaving this function early after this point would leave the user's text
  // edit closed.
  bool editing = engine::IsTextEditing() != 0;
  engine::EndTextEditing();
  int16_t result = 0;
  // The save works on a copy of the path, and the document's own path is replaced after success. A
  // failed save therefore keeps the old path.
  char path[kDocumentNameSize] = {};
  std::strcpy(path, DocumentPathText());
  if (command == kCommandSave && path[0] != '\0') {
    if (GetDiagramChanged()) {
      if (store::SaveFileAs(kSaveWholeDiagram, nullptr, path, DocumentTitle(), DocumentDirectory(),
                            0, nullptr, 0)) {
        SetDocumentPath(path);
        SetDiagramChanged(0);
        result = 1;
      }
    }
  } else {
    std::string title = LoadResString(kStrSaveDiagramAs);
    if (store::SaveFileAs(kSaveWholeDiagram, title.c_str(), path, DocumentTitle(),
                          DocumentDirectory(), 1, nullptr, 0)) {
      SetDocumentPath(path);
      SetDiagramChanged(0);
      // An embedded object is still tied to its client, so saving it under a file name changes
      // neither the frame title nor the recent-file list.
      if (!embedded) {
        SetFrameTitle(DocumentTitle());
        AddRecentFile(path);
        engine::RefreshTextVariable(kFileNameVariable);
      }
      result = 1;
    }
  }
  if (editing) engine::ResumeTextEditing();
  return result;
}

int16_t PrintCommand(uint16_t) {
  PrintDocument(0, 0);
  return 1;
}

int16_t PrintSetupCommand(uint16_t) { return RunPrintSetup(); }

// The diagram must be closed before anything is torn down, because this is the last point at which
// the exit can be refused. The refusal is also recorded through SetShutdownAnswer. The exit hook
// then runs while the frame window still exists.
int16_t ExitCommand(uint16_t) {
  store::CloseUndoStep();
  if (!store::CloseDiagram(kCommandClose)) {
    SetShutdownAnswer(0);
    return 0;
  }
  store::CallOnExitHook();
  win::LHSERVER server = TakeOleServerHandle();
  // OLE_WAIT_FOR_RELEASE means the revocation is still under way, so the frame may not be
  // destroyed until the release has arrived.
  if (server != 0 && win::OleRevokeServer(server) == win::OLE_WAIT_FOR_RELEASE)
    WaitForRelease(OleReleasedFlag(), server);
  win::HWND frame = GetFrameWindow();
  // The handle is checked first because the frame window may already be gone by now.
  if (frame && win::IsWindow(frame)) win::DestroyWindow(frame);
  return 1;
}

int16_t NoCommand(uint16_t) { return 1; }

// The flag changes only when the install or remove request succeeds, so it keeps matching the real
// state and a failed attempt can be repeated. The menu bar has to be loaded before it can be
// installed, and removal skips that step. The command returns 1 either way.
int16_t ToggleMethodLayerCommand(uint16_t) {
  int16_t installed = GetMethodLayerFlag();
  if (!installed) method::DispatchMethodRequest(method::kRequestLoadMenuBar, kMethodMenuBar, 0);
  int16_t ok = method::DispatchMethodRequest(
      installed ? method::kRequestRemove : method::kRequestInstall, kMethodMenuBar, 0);
  if (ok) {
    SetMethodLayerFlag(installed ? 0 : 1);
    ForceMenuStateRebuild();
  }
  return 1;
}

// The path is copied out of the list before CloseDiagram runs. An entry whose path cannot be split
// or whose file cannot be loaded is removed from the list, while a refused close leaves the list
// alone.
int16_t OpenRecentFileCommand(uint16_t command) {
  char path[kDocumentNameSize] = {};
  if (!GetRecentFile(command, path) || path[0] == '\0') return 0;
  if (!store::CloseDiagram(kCommandClose)) return 0;
  char title[kDocumentNameSize] = {};
  char directory[kDocumentNameSize] = {};
  if (!store::SplitFilePath(title, directory, path)) {
    RemoveRecentFile(command);
    return 0;
  }
  SetDocumentPath(path);
  std::strcpy(DocumentTitle(), title);
  StoreDirectoryOf(path);
  win::HFILE file = win::HFILE_ERROR;
  // Zero means success here, unlike the store calls above. The document names are already set at
  // this point, which is why the failure branch has to clear them again.
  if (store::LoadDiagramFile(path, &file, 0) != 0) {
    // The diagram is empty and untitled again: a later Save must not write
    // over the file that failed to load.
    ClearDocumentPathAndTitle();
    RemoveRecentFile(command);
    return 0;
  }
  RegisterOleDocument(GetOleServerRecord(), DocumentTitle());
  SetFrameTitle(DocumentTitle());
  // The command id stands for a place in the list, so it may be used for this entry only until the
  // list is reordered.
  MoveRecentFileToTop(command);
  SetDiagramChanged(0);
  return 1;
}

// Command 212 opens the program's help contents. Command 214 shows the system's help on using
// help, which needs no help file, hence the null name. Other ids do nothing and still return 1.
int16_t HelpCommand(uint16_t command) {
  win::HWND frame = GetFrameWindow();
  if (command == 212) {
    char help[260] = {};
    GetHelpFilePath(help, sizeof help);
    win::WinHelp(frame, help, win::HELP_CONTENTS, 0);
  } else if (command == 214) {
    win::WinHelp(frame, nullptr, win::HELP_HELPONHELP, 0);
  }
  return 1;
}

int16_t AboutCommand(uint16_t) {
  ShowSplash(1);
  return 1;
}

int16_t NewPageCommand(uint16_t) {
  // With kNewPageWindow alone, and without the reset and settings flags that NewCommand passes,
  // the existing diagram is kept and gains a page.
  if (NewDiagram(kNewPageWindow) == 0) {
    store::ShowErrorMessage(kStrCannotCreatePage);
    return 0;
  }
  return 1;
}

int16_t DeletePageCommand(uint16_t) {
  engine::DeletePage(engine::GetCurrentPage(), 1, 0);
  // No page window left: the user picks the page to work on, or an empty
  // diagram is cleared as Close would, without the question.
  ChooseActivePageAfterDelete();
  return 1;
}

// The button's pressed state becomes the setting, and a negative state leaves the settings alone.
// Visibility changes what is drawn and so refreshes the pages; snapping does not. The values
// change in memory and are not written to the settings file here.
int16_t GridButtonCommand(uint16_t command) {
  int16_t pressed = GetBarButtonPressed(command);
  if (pressed < 0) return 1;
  UserSettings& user = GetUserSettings();
  if (command == kCommandGridVisibility) {
    user.ShowGrid = pressed;
    RefreshPageGrids();
  } else if (command == kCommandGridSnap) {
    user.ObjectGrid = pressed;
  }
  return 1;
}

int16_t EscapeCommand(uint16_t) {
  engine::CancelCurrentMode();
  return 1;
}

int16_t MoveCaretForKey(uint16_t command, const CaretText& t, int16_t* scrollLines) {
  *scrollLines = 0;
  // A block without lines is treated as one line from 0 to the text length, so the code below
  // needs no special case for it.
  int16_t lines = t.lineCount > 0 ? t.lineCount : 1;
  auto lineStart = [&](int16_t line) -> int16_t {
    return (t.lineCount > 0 && line < t.lineCount) ? t.lineStarts[line] : 0;
  };
  auto lineEnd = [&](int16_t line) -> int16_t {
    // A line ends just before the next line's start; the last at the length.
    return line + 1 < lines ? static_cast<int16_t>(lineStart(static_cast<int16_t>(line + 1)) - 1)
                            : t.length;
  };
  // The caret belongs to the last line that starts at or before it, which relies on the line
  // starts being in ascending order.
  int16_t caretLine = 0;
  for (int16_t i = 1; i < lines; ++i)
    if (t.caret >= lineStart(i)) caretLine = i;
  int16_t column = static_cast<int16_t>(t.caret - lineStart(caretLine));
  auto onLine = [&](int16_t line) -> int16_t {
    int16_t at = static_cast<int16_t>(lineStart(line) + column);
    return at > lineEnd(line) ? lineEnd(line) : at;
  };
  switch (command) {
    case 501:
      return caretLine == 0 ? -1 : onLine(static_cast<int16_t>(caretLine - 1));
    case 502:
      return caretLine + 1 >= lines ? -1 : onLine(static_cast<int16_t>(caretLine + 1));
    case 503: {
      if (caretLine == 0) return -1;
      int16_t target = static_cast<int16_t>(caretLine - t.pageLines);
      if (target < 0) target = 0;
      *scrollLines = static_cast<int16_t>(-t.pageLines);
      return onLine(target);
    }
    case 504: {
      int16_t target = static_cast<int16_t>(caretLine + t.pageLines);
      if (target > lines - 1) target = static_cast<int16_t>(lines - 1);
      *scrollLines = t.pageLines;
      return onLine(target);
    }
    case 505:
      // At either end of the text the left and right keys return the unchanged position, not -1,
      // so they still count as handled.
      return t.caret > 0 ? static_cast<int16_t>(t.caret - 1) : 0;
    case 506:
      return t.caret < t.length ? static_cast<int16_t>(t.caret + 1) : t.length;
    case 507:
      return lineStart(caretLine);
    case 508:
      return lineEnd(caretLine);
    case 509:
      return 0;
    case 510:
      return t.length;
    default:
      return -1;
  }
}

// The same keys serve two purposes: with a text block being edited they move its caret, otherwise
// they scroll the active page window. Without such a window the command fails.
int16_t CaretOrScrollCommand(uint16_t command) {
  win::HWND active = GetLiveActivePageWindow();
  if (!active) return 0;
  store::BlockHandle block = engine::GetActiveTextBlock();
  if (block == 0) {
    static const struct {
      win::UINT message;
      win::WPARAM code;
    } kScroll[] = {
        {win::WM_VSCROLL, win::SB_LINEUP},   {win::WM_VSCROLL, win::SB_LINEDOWN},
        {win::WM_VSCROLL, win::SB_PAGEUP},   {win::WM_VSCROLL, win::SB_PAGEDOWN},
        {win::WM_HSCROLL, win::SB_LINELEFT}, {win::WM_HSCROLL, win::SB_LINERIGHT},
        {win::WM_HSCROLL, win::SB_PAGELEFT}, {win::WM_HSCROLL, win::SB_PAGERIGHT},
    };
    // The table is indexed by id, so 503 picks entry 2, a page up. Ids 509 and 510 have no entry
    // and must be turned away before the lookup.
    if (command < 501 || command > 508) return 0;
    const auto& s = kScroll[command - 501];
    win::SendMessage(active, s.message, s.code, 0);
    return 1;
  }
  using engine::TextBlockField;
  // The caret is hidden while the selection and scroll position change. Each path from here on
  // must reach ShowTextCaret below, including the one where the key leads nowhere.
  engine::HideTextCaret();
  int16_t lineCount = engine::GetTextBlockField(block, TextBlockField::LineCount);
  // At least one element is allocated so that the pointer handed to CaretText is usable even
  // without lines. The vector must outlive text, which points into it.
  std::vector<int16_t> starts(static_cast<size_t>(lineCount > 0 ? lineCount : 1), 0);
  for (int16_t i = 0; i < lineCount; ++i) starts[static_cast<size_t>(i)] = engine::GetTextLineStart(block, i);
  int16_t lineHeight = engine::GetTextBlockField(block, TextBlockField::LineHeight);
  store::Rect view = engine::GetTextBlockView(block);
  store::Rect frame = engine::GetTextBlockFrame(block);
  int16_t viewHeight = static_cast<int16_t>(view.bottom - view.top);
  int16_t pageLines = 1;
  // A view 100 high with lines of 16 gives 100 / 16 + 1 = 7 lines. A line taller than the view
  // keeps the step at one.
  if (lineHeight > 0 && lineHeight <= viewHeight) pageLines = static_cast<int16_t>(viewHeight / lineHeight + 1);
  CaretText text{starts.data(), lineCount, engine::GetTextBlockField(block, TextBlockField::Length),
                 engine::GetTextBlockField(block, TextBlockField::SelEnd), pageLines};
  int16_t scrollLines = 0;
  int16_t caret = MoveCaretForKey(command, text, &scrollLines);
  if (caret >= 0) {
    // Setting both ends to the same offset collapses a selection. The move itself started from
    // SelEnd.
    engine::SetTextBlockField(block, TextBlockField::SelStart, caret);
    engine::SetTextBlockField(block, TextBlockField::SelEnd, caret);
    if (scrollLines != 0 && lineHeight > 0) {
      // The page scroll is made in full or not at all. With ten lines of 16 the limit is 144: from
      // position 32 a step of 112 lands on 144 and is made, from 48 it would reach 160 and is
      // skipped. ScrollToCaret then brings the caret into view in both cases. The sums are 32-bit
      // because lines times height may exceed 16 bits.
      int32_t position = view.top - frame.top;
      int32_t pixels = static_cast<int32_t>(scrollLines) * lineHeight;
      int32_t limit = static_cast<int32_t>(lineCount - 1) * lineHeight;
      int32_t next = position + pixels;
      if (next >= 0 && next <= limit) {
        engine::ScrollTextBy(static_cast<int16_t>(pixels));
        UpdateEditedTextScrollBar();
      }
    }
    engine::ScrollToCaret();
  }
  engine::ShowTextCaret();
  return caret >= 0 ? 1 : 0;
}

// A missing page list and an empty one give the same answer, 0.
int16_t DiagramHasPages() {
  store::ObjectId diagram = store::GetPageListHeader(1);
  if (diagram == 0) return 0;
  return store::GetFirstChild(diagram) != 0 ? 1 : 0;
}

store::ObjectId GetFirstChildObject(store::ObjectId object) { return store::GetFirstChild(object); }

// The scroll bars are updated first because their result decides whether scrolling makes sense.
// The rectangle is brought into view only when bars are needed and the user has them switched on;
// the return value reports the need alone.
int16_t RecentreAfterZoom(const store::Rect* rect, win::HWND pageWindow) {
  int16_t needed = UpdatePageScrollBars(pageWindow);
  if (GetUserSettings().ScrollBars && needed)
    engine::ScrollRectIntoView(rect, 1, GetPageWindowPage(pageWindow));
  return needed;
}

}  // namespace shell
