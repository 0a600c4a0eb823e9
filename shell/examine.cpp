/*
 * Shows the stored fields of one object in a modal dialog and lets its buttons step to related
 * objects. A button click becomes an object id in ExamineTarget, Goto checks it, and
 * ShowExaminedObject clears the old lines and prints the new ones. The print helpers end in
 * PrintExamineText, which draws a piece of text at once and keeps it in g_examine, so that
 * OutputProc can draw it again on a repaint. The output window must be found and measured before
 * anything is printed; without it, text is dropped.
 */
#include "shell/examine.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/object_utilities.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "resources/program_resources.h"
#include "shell/dialog_runner.h"
#include "shell/frame_window.h"
#include "store/memory_blocks.h"
#include "store/object_fields.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace shell {

namespace {

using store::ObjectField;
using store::ObjectId;

// ShowObjectDetails sizes its buffer as this plus two, for kMoreTextMark and the terminator.
constexpr int16_t kTextShown = 40;
constexpr char kLineFeedMark = '\xB7';
constexpr char kMoreTextMark = '\xB0';
// Compared with what store::GetNodeTypeNameId returns; NodeHeading turns them into words.
constexpr uint16_t kStrCoarseNode = 27;
constexpr uint16_t kStrAttachedNode = 28;
constexpr uint16_t kStrPortNode = 29;
// The output area is a window of its own class: the lines drawn into it
// are kept and drawn again whenever it is painted.
constexpr char kExamineOutputClass[] = "ExamineOutput";

// The open dialog's output area and what it shows. The lines are kept so
// that a repaint of the area draws them again.
struct ExamineState {
  win::HWND dialog = 0;
  // Zero means there is nowhere to print: PrintExamineText then neither draws nor keeps anything.
  win::HWND output = 0;
  int lineHeight = 0;
  int charWidth = 0;
  // Where the next text goes, counted in lines and characters, not pixels. Row 0 holds the title,
  // so printing starts at row 1.
  int16_t row = 1;
  int16_t column = 1;
  ObjectId examined = 0;
  std::string title;
  std::vector<ExamineOutputItem> items;
};
// One state for the whole program, so only one dialog can be open at a time. Title, lines and
// examined id stay readable after the dialog closes, until the next opening resets them.
ExamineState g_examine;

int32_t Field(ObjectId object, ObjectField field) { return store::GetObjectField(object, field); }
// The same 32 bits without a sign, for ids, flags and colours that are printed in hex or tested
// bit by bit.
uint32_t FieldU(ObjectId object, ObjectField field) { return static_cast<uint32_t>(Field(object, field)); }

// The area's device context with its font, drawing over the background.
win::HDC OutputDC() {
  // The caller must hand the context back with ReleaseDC on g_examine.output; 0 means there is
  // nothing to draw on.
  win::HDC dc = win::GetDC(g_examine.output);
  if (!dc) return 0;
  // A context from GetDC does not come with the window's font, so it is asked for and selected
  // each time. Otherwise the measures and the drawn text would not match what WM_PAINT draws.
  if (auto font = static_cast<win::HGDIOBJ>(win::SendMessage(g_examine.output, win::WM_GETFONT, 0, 0)))
    win::SelectObject(dc, font);
  win::SetBkMode(dc, win::TRANSPARENT);
  return dc;
}

void DrawItem(win::HDC dc, const ExamineOutputItem& item) {
  win::TextOut(dc, item.column * g_examine.charWidth, item.row * g_examine.lineHeight, item.text.c_str(),
               static_cast<int>(item.text.size()));
}

// The output area's window procedure: the title line at the top, the kept
// lines below it, each time the area is painted.
win::LRESULT OutputProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_SETFONT:
      // The handle lives in the window's extra word, where WM_GETFONT and WM_PAINT read it. The
      // window only borrows the font and does not delete it.
      win::SetWindowWord(hwnd, 0, static_cast<win::WORD>(wParam));
      if (lParam) win::InvalidateRect(hwnd, nullptr, win::TRUE);
      return 0;
    case win::WM_GETFONT:
      return win::GetWindowWord(hwnd, 0);
    // DefWindowProc stores the new title first; the repaint then erases the whole area.
    // ResetOutput relies on this to remove the previous object's lines from the screen.
    case win::WM_SETTEXT: {
      win::LRESULT result = win::DefWindowProc(hwnd, message, wParam, lParam);
      win::InvalidateRect(hwnd, nullptr, win::TRUE);
      return result;
    }
    case win::WM_ERASEBKGND: {
      win::RECT client{};
      win::GetClientRect(hwnd, &client);
      // The brush is made for this one fill and must be deleted again, or each erase would leak
      // one.
      win::HBRUSH brush = win::CreateSolidBrush(win::GetSysColor(win::COLOR_WINDOW));
      win::FillRect(static_cast<win::HDC>(wParam), &client, brush);
      win::DeleteObject(brush);
      // Tells the system that the background is done, so it does not erase again.
      return 1;
    }
    case win::WM_PAINT: {
      win::PAINTSTRUCT ps{};
      // BeginPaint also marks the area as up to date; without it and the matching EndPaint,
      // WM_PAINT would keep coming.
      win::HDC dc = win::BeginPaint(hwnd, &ps);
      if (auto font = static_cast<win::HGDIOBJ>(win::GetWindowWord(hwnd, 0))) win::SelectObject(dc, font);
      win::SetBkMode(dc, win::TRANSPARENT);
      char title[256] = {};
      const int n = win::GetWindowText(hwnd, title, sizeof title);
      win::TextOut(dc, 0, 0, title, n);
      // Only the open dialog's area has kept lines; another window of this class would show just
      // its title.
      if (hwnd == g_examine.output)
        for (const ExamineOutputItem& item : g_examine.items) DrawItem(dc, item);
      win::EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return win::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterOutputClass() {
  win::WNDCLASS wc{};
  // The class outlives the dialog, so on a later opening it is already there and a second
  // registration would fail.
  if (win::GetClassInfo(resources::ProgramInstance(), kExamineOutputClass, &wc)) return;
  // Drawn on its dialog's surface, as the system's static controls are.
  wc.style = win::CS_PARENTDC;
  wc.lpfnWndProc = OutputProc;
  // Room for the single 16-bit word at offset 0 that WM_SETFONT writes.
  wc.cbWndExtra = 2;  // the font
  wc.hInstance = resources::ProgramInstance();
  wc.lpszClassName = kExamineOutputClass;
  win::RegisterClass(&wc);
}

// Must run after g_examine.output is set and before the first print: with a line height of 0 all
// rows would be drawn on top of each other. The values 16 and 8 remain when there is no context or
// its metrics can't be read.
void MeasureOutput() {
  g_examine.lineHeight = 16;
  g_examine.charWidth = 8;
  win::HDC dc = OutputDC();
  if (!dc) return;
  win::TEXTMETRIC tm{};
  if (win::GetTextMetrics(dc, &tm)) {
    g_examine.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    g_examine.charWidth = tm.tmAveCharWidth;
  }
  win::ReleaseDC(g_examine.output, dc);
}

void ResetOutput(const std::string& title) {
  g_examine.row = 1;
  g_examine.column = 1;
  // Emptied before the title is set below, since that makes the area repaint from this list.
  g_examine.items.clear();
  g_examine.title = title;
  if (g_examine.output) win::SetWindowText(g_examine.output, title.c_str());
}

// Addresses print with every digit the machine's pointers have.
std::string AddressText(const void* address) {
  // Enough for a 64-bit pointer: the prefix, sixteen digits and the terminator take 19 bytes.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%" PRIXPTR, reinterpret_cast<uintptr_t>(address));
  return buffer;
}

void PrintExamineAddress(const char* label, const void* address) {
  // The closing space, as in the other labelled prints, separates this value from the next one on
  // the same row.
  std::string text = std::string(label) + " = " + AddressText(address) + " ";
  PrintExamineText(text.c_str());
}

// Null for a code without a name; PrintShapeName then shows the number instead.
const char* ShapeName(uint32_t shape) {
  switch (shape) {
    case 1: return "RECTANGLE";
    case 2: return "ELLIPSE";
    case 3: return "CONVEX";
    case 4: return "RNDRECT";
    case 5: return "WEDGE";
    case 6: return "PICTURE";
    case 20: return "CONN1 (STRAIGHT)";
    case 21: return "CONN2 (CURVED TOP)";
    case 22: return "CONN3 (CURVED SIDE)";
    default: return nullptr;
  }
}

void PrintShapeName(ObjectId object) {
  const uint32_t shape = FieldU(object, ObjectField::Shape);
  // Declared outside the test because name may still point into it when the text is printed below.
  char buffer[32];
  const char* name = ShapeName(shape);
  if (!name) {
    // Codes without a name of their own show their number.
    std::snprintf(buffer, sizeof buffer, "SHAPE %" PRIu32, shape);
    name = buffer;
  }
  PrintExamineText(" ");
  PrintExamineText(name);
}

// The type word brings its own space, so a node of another type reads plainly as "NODE".
std::string NodeHeading(ObjectId node) {
  const char* type = "";
  switch (store::GetNodeTypeNameId(node)) {
    case kStrCoarseNode: type = "COARSE "; break;
    case kStrAttachedNode: type = "ATTACHED "; break;
    case kStrPortNode: type = "PORT "; break;
    default: break;
  }
  return std::string(type) + "NODE";
}

// Gives the id a button leads to, or 0 when there is none, which Goto answers with a beep.
ObjectId ExamineTarget(int id) {
  const ObjectId examined = g_examine.examined;
  switch (id) {
    case kExamineCurrentObject:
      // A negative key state means Ctrl is held. The button then works the other way round: the
      // examined object becomes the current one, if it is a connector, node or region, and the
      // display stays on it.
      if (win::GetKeyState(win::VK_CONTROL) < 0) {
        if (store::IsConnector(examined) || store::IsNode(examined) || store::IsRegion(examined))
          engine::SetCurrentObject(examined, 0);
        else
          win::MessageBeep(0);
        return examined;
      }
      return engine::GetCurrentObject();
    case kExamineChild: return store::GetFirstChild(examined);
    case kExaminePrevSibling: return store::GetPreviousSibling(examined);
    case kExamineNextSibling: return store::GetNextSibling(examined);
    case kExamineParent: return store::GetParent(examined);
    case kExamineRoot: return 1;
    case kExamineSpecifyBlock: {
      char text[64] = {};
      win::GetDlgItemText(g_examine.dialog, kExamineBlockEdit, text, sizeof text);
      unsigned long value = 0;
      // Reads the number as hex, with or without 0x, so "1F" gives 31. Text that does not start
      // with a hex number gives 0 and is refused by Goto.
      return std::sscanf(text, "%lx", &value) == 1 ? static_cast<ObjectId>(value) : 0;
    }
    case kExamineCurrentField: return engine::GetCurrentPage();
    default: return 0;
  }
}

// Written in hex because kExamineSpecifyBlock reads the same edit field back as hex.
void ShowBlockNumber(ObjectId object) {
  char text[16];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(object));
  win::SetDlgItemText(g_examine.dialog, kExamineBlockEdit, text);
}

// The state changes only after the check, so a refused step leaves the examined object, its number
// and its lines as they were.
void Goto(ObjectId target) {
  // Ids run from 1 to one below the table's record count.
  if (target == 0 || target >= store::GetObjectTableCapacity()) {
    win::MessageBeep(0);
    return;
  }
  g_examine.examined = target;
  ShowBlockNumber(target);
  ShowExaminedObject(target);
}

// Adds the lines that only one kind of object has. Each case starts a new row itself; other kinds
// add nothing.
void ShowKindDetails(ObjectId object) {
  switch (store::GetObjectKind(object)) {
    case store::ObjectKind::Region:
      NewExamineLine();
      PrintExamineLong("region id", Field(object, ObjectField::ObjectCode));
      PrintTextDisplacement(object);
      break;
    case store::ObjectKind::Page: {
      NewExamineLine();
      PrintExamineHex("parent coarse node", FieldU(object, ObjectField::ParentCoarseNode));
      char name[256] = {};
      engine::CopyPageName(object, name);
      PrintExamineString("page name", name);
      NewExamineLine();
      PrintExamineShort("window", static_cast<int16_t>(Field(object, ObjectField::Window)));
      PrintExamineShort("page no", static_cast<int16_t>(Field(object, ObjectField::PageNumber)));
      break;
    }
    case store::ObjectKind::Node: {
      NewExamineLine();
      PrintExamineHex("refine id", FieldU(object, ObjectField::RefineId));
      PrintExamineHex("rep id", FieldU(object, ObjectField::RepId));
      PrintExamineHex("owned", FieldU(object, ObjectField::Owned));
      PrintExamineString("owned end", Field(object, ObjectField::OwnedEnd) != 0 ? "Source" : "Dest");
      NewExamineLine();
      int16_t net = 0;
      store::GetNetNodeType(object, &net);
      // The low bit holds the net type and the bits above it the node id: 7 prints as node id 3,
      // type T, and 6 as node id 3, type P.
      PrintExamineShort("node id", static_cast<int16_t>(net >> 1));
      PrintExamineString("net type", (net & 1) ? "T" : "P");
      PrintTextDisplacement(object);
      break;
    }
    case store::ObjectKind::Connector: {
      NewExamineLine();
      PrintExamineOrientation(Field(object, ObjectField::Orientation));
      const uint32_t curvature = FieldU(object, ObjectField::Curvature);
      // The top bit tells whether there is a value at all; without it 0 is shown. The lowest bit
      // is dropped and the rest halved, so 0x80000064 and 0x80000065 both print 50.
      const int32_t rounded = (curvature & 0x80000000u) ? static_cast<int32_t>((curvature & 0x7FFFFFFEu) >> 1) : 0;
      PrintExamineLong("curvature", rounded);
      NewExamineLine();
      PrintExamineHex("crefine_id", FieldU(object, ObjectField::CRefineId));
      PrintExamineHex("crep_id", FieldU(object, ObjectField::CRepId));
      ObjectId source = 0;
      ObjectId destination = 0;
      store::GetConnectorEnds(object, &source, &destination);
      NewExamineLine();
      PrintExamineHex("nd1_id", source);
      PrintExamineHex("nd1x_id", FieldU(object, ObjectField::SourceEnd));
      NewExamineLine();
      PrintExamineHex("nd2_id", destination);
      PrintExamineHex("nd2x_id", FieldU(object, ObjectField::DestinationEnd));
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Registers the class first, since the dialog can't create its output area without it. DialogBox
// returns only when the dialog has closed; the focus then goes back to the window that had it,
// provided that window still exists.
int16_t ExamineCommand(uint16_t) {
  win::HWND focus = win::GetFocus();
  RegisterOutputClass();
  win::DialogBox(resources::ProgramInstance(), win::MAKEINTRESOURCE(kExamineDialog), GetFrameWindow(),
                 ExamineDlgProc);
  if (focus && win::IsWindow(focus)) win::SetFocus(focus);
  return 1;
}

win::BOOL ExamineDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG: {
      // Clears what the last opening left behind. The steps below depend on their order: the
      // output area is found, then measured, then printed to.
      g_examine = ExamineState{};
      g_examine.dialog = dialog;
      g_examine.examined = engine::GetCurrentObject();
      // With no current object the root, id 1, is shown instead.
      if (g_examine.examined == 0) g_examine.examined = 1;
      ShowBlockNumber(g_examine.examined);
      g_examine.output = win::GetDlgItem(dialog, kExamineOutput);
      if (g_examine.output) MeasureOutput();
      ShowExaminedObject(g_examine.examined);
      CenterOnFrame(dialog);
      return win::TRUE;
    }
    case win::WM_COMMAND: {
      const int id = wParam;
      // The notification code is in the high word of lParam. Anything but a click, such as typing
      // in the number field, is left to the system.
      if (win::HIWORD(static_cast<win::DWORD>(lParam)) != win::BN_CLICKED) return win::FALSE;
      switch (id) {
        case win::IDCANCEL:
          // Stops further printing before the window goes away; the kept lines can still be read.
          g_examine.output = 0;
          win::EndDialog(dialog, win::IDCANCEL);
          return win::TRUE;
        case kExamineStatistics:
          ShowExamineStatistics();
          return win::TRUE;
        case kExamineCurrentObject:
        case kExamineChild:
        case kExaminePrevSibling:
        case kExamineNextSibling:
        case kExamineParent:
        case kExamineRoot:
        case kExamineSpecifyBlock:
        case kExamineCurrentField:
          Goto(ExamineTarget(id));
          return win::TRUE;
        default:
          return win::FALSE;
      }
    }
    default:
      return win::FALSE;
  }
}

// Kinds with their own code are named directly. The rest are named by position under the root or
// by the kind of their first child, and the order of these tests decides when more than one would
// fit.
const char* GetObjectKindName(ObjectId object) {
  if (object == 1) return "ROOT";
  switch (store::GetObjectKind(object)) {
    case store::ObjectKind::Region: return "REGION";
    case store::ObjectKind::Page: return "FIELD";
    case store::ObjectKind::Node: return "NODE";
    case store::ObjectKind::Connector: return "CONNECTOR";
    default: break;
  }
  // The root's children are taken to stand in this fixed order; a change to it would give the
  // wrong names below.
  const ObjectId pictureHolder = store::GetFirstChild(1);
  const ObjectId diagram = store::GetNextSibling(pictureHolder);
  const ObjectId copyBuffer = store::GetNextSibling(diagram);
  const ObjectId undoBuffer = store::GetNextSibling(copyBuffer);
  // Tested before the first child's kind, because a buffer holding a region would otherwise be
  // called "REGION HEADER". The test for 0 keeps object 0 from matching a sibling that isn't
  // there.
  if (object != 0 && object == copyBuffer) return "COPY BUFFER";
  if (object != 0 && object == undoBuffer) return "UNDO BUFFER";
  switch (store::GetObjectKind(store::GetFirstChild(object))) {
    case store::ObjectKind::Region: return "REGION HEADER";
    case store::ObjectKind::Node: return "NODE HEADER";
    case store::ObjectKind::Connector: return "CONNECTOR HEADER";
    default: break;
  }
  // Comes last, so the diagram gets this name only when its first child is not a region, node or
  // connector.
  if (object != 0 && object == diagram) return "FIELD HEADER";
  return "UNKNOWN SEB TYPE";
}

void FormatExamineTitle(ObjectId object, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%s strblock 0x%lX addr: %s", GetObjectKindName(object),
                static_cast<unsigned long>(object), AddressText(store::GetObjectRecord(object)).c_str());
}

// Does not change which object counts as examined; Goto and WM_INITDIALOG set that themselves
// before calling.
void ShowExaminedObject(ObjectId object) {
  char title[128];
  FormatExamineTitle(object, title, sizeof title);
  ResetOutput(title);
  ShowObjectDetails(object);
}

// Prints from the current row on, without clearing. Object 0 prints nothing, the root stops after
// its links, and an object without a parent stops after a short notice.
void ShowObjectDetails(ObjectId object) {
  if (object == 0) return;
  const int32_t kind = store::GetObjectKind(object);
  // The string from NodeHeading lives until this call ends, which is enough because
  // PrintExamineText copies the text.
  PrintExamineText(kind == store::ObjectKind::Node ? NodeHeading(object).c_str() : GetObjectKindName(object));
  if (kind == store::ObjectKind::Region || kind == store::ObjectKind::Page || kind == store::ObjectKind::Node ||
      kind == store::ObjectKind::Connector)
    PrintShapeName(object);

  NewExamineLine();
  PrintExamineHex("child", FieldU(object, ObjectField::Child));
  PrintExamineHex("next", FieldU(object, ObjectField::Next));
  PrintExamineHex("prev", store::GetPreviousSibling(object));
  PrintExamineHex("par", FieldU(object, ObjectField::Parent));
  if (object == 1) return;
  if (store::GetParent(object) == 0) {
    NewExamineLine();
    PrintExamineText("This object is not part of the model.");
    return;
  }

  NewExamineLine();
  PrintExamineHex("linetype", FieldU(object, ObjectField::LineType));
  PrintExamineHex("thick", FieldU(object, ObjectField::Thickness));
  PrintExamineHex8("color", FieldU(object, ObjectField::Color));
  NewExamineLine();
  PrintExamineShort("fill", static_cast<int16_t>(Field(object, ObjectField::Fill)));
  PrintExamineShort("shape", static_cast<int16_t>(Field(object, ObjectField::Shape)));
  NewExamineLine();
  PrintExamineFlags(FieldU(object, ObjectField::Flags));
  NewExamineLine();
  PrintExamineFixed("xcenter", Field(object, ObjectField::CenterX));
  PrintExamineFixed("ycenter", Field(object, ObjectField::CenterY));
  NewExamineLine();
  PrintExamineFixed("height", Field(object, ObjectField::Height));
  PrintExamineFixed("width", Field(object, ObjectField::Width));
  NewExamineLine();
  PrintExamineHex("text parent", FieldU(object, ObjectField::TextParent));
  PrintExamineHex8("user data handle", FieldU(object, ObjectField::UserData));
  PrintExamineLong("object id", Field(object, ObjectField::ObjectCode));

  ShowKindDetails(object);

  const uint32_t shape = FieldU(object, ObjectField::Shape);
  // Rectangle, ellipse, rounded rectangle and wedge, by the codes in ShapeName; the other shapes
  // get no extent line.
  if (shape == 1 || shape == 2 || shape == 4 || shape == 5) {
    store::Rect r{};
    store::GetShapeRect(object, &r);
    char line[96];
    std::snprintf(line, sizeof line, "extent (T L B R) = %d  %d  %d  %d", r.top, r.left, r.bottom, r.right);
    NewExamineLine();
    PrintExamineText(line);
  }

  if (engine::GetTextBlock(object) != 0 && store::IsValidObject(object)) {
    char text[kTextShown + 2] = {};
    int16_t length = 0;
    CopyTextPrefix(object, text, &length, kTextShown);
    // Line breaks would end the drawn line: each shows as a middle dot.
    for (int16_t i = 0; i < length; ++i)
      if (text[i] == '\n' || text[i] == '\r') text[i] = kLineFeedMark;
    // A text of 55 characters fills places 0 to 39, the mark goes to 40 and the terminator to 41,
    // the last byte of the buffer.
    if (engine::ObjectTextLength(object) > length) text[length++] = kMoreTextMark;
    text[length] = 0;
    NewExamineLine();
    PrintExamineText("text = ");
    PrintExamineText(text);
  }
}

// Replaces the shown lines but not the examined object, so the next step button still starts from
// that object.
void ShowExamineStatistics() {
  ResetOutput("Statistics");
  char line[96];
  std::snprintf(line, sizeof line, "FreeMem=%ld, MaxMem=%ld", 0L, 0L);
  PrintExamineText(line);
  NewExamineLine();
  std::snprintf(line, sizeof line, "zone can grow=%ld", 0L);
  PrintExamineText(line);
  NewExamineLine();
  std::snprintf(line, sizeof line, "Freelist contains %d blocks", static_cast<int>(store::CountFreeObjectIds()));
  PrintExamineText(line);
  NewExamineLine();
  PrintExamineHex("curobject", engine::GetCurrentObject());
  PrintExamineHex("curfield", engine::GetCurrentPage());
  NewExamineLine();
  const int16_t count = engine::GetSelectionCount();
  const store::ObjectId* list = engine::GetSelectionList();
  PrintExamineShort("agg1cnt", count);
  PrintExamineAddress("agg1list", list);
  // The list is written out only for two or more objects; with fewer, text mode shows the current
  // object's text block instead.
  if (count > 1) {
    for (int16_t i = 0; i < count; ++i) {
      NewExamineLine();
      std::snprintf(line, sizeof line, "agglist[%3d] = 0x%08lx", i, static_cast<unsigned long>(list[i]));
      PrintExamineText(line);
    }
  } else if (engine::IsTextMode()) {
    const store::BlockHandle block = engine::GetTextBlock(engine::GetCurrentObject());
    NewExamineLine();
    PrintExamineHex("Current text handle: hTE", block);
    // Without a block only the zero handle is printed, as there is nothing behind it to read.
    if (block != 0) {
      PrintExamineAddress("(*hTE)", store::GetHandleData(block));
      PrintTextRect("destRect", engine::GetTextBlockFrame(block));
      PrintTextRect("viewRect", engine::GetTextBlockView(block));
    }
  }
}

// The single way into the output. Only a break at the very start of the text moves to the next
// row, so callers must not pass breaks further in.
void PrintExamineText(const char* text) {
  if (!g_examine.output || text == nullptr) return;
  if (*text == '\n' || *text == '\r') {
    ++g_examine.row;
    g_examine.column = 1;
    ++text;
  }
  if (*text == 0) return;
  ExamineOutputItem item{g_examine.row, g_examine.column, text};
  // Moves on by the number of characters: after "child = 0x5 " at column 1, the next item starts
  // at column 13.
  g_examine.column = static_cast<int16_t>(g_examine.column + item.text.size());
  // Drawn now so that it shows without waiting for a repaint. If there is no context the item is
  // still kept and appears with the next WM_PAINT.
  if (win::HDC dc = OutputDC()) {
    DrawItem(dc, item);
    win::ReleaseDC(g_examine.output, dc);
  }
  // Must stay the last use of item, since the move takes its text away.
  g_examine.items.push_back(std::move(item));
}

void NewExamineLine() { PrintExamineText("\n"); }

void PrintExamineString(const char* label, const char* value) {
  std::string text = std::string(label) + " = " + value + " ";
  PrintExamineText(text.c_str());
}

void PrintExamineHex(const char* label, uint32_t value) {
  char text[128];
  std::snprintf(text, sizeof text, "%s = 0x%lX ", label, static_cast<unsigned long>(value));
  PrintExamineText(text);
}

// Pads to eight digits, so 255 prints as 0x000000FF.
void PrintExamineHex8(const char* label, uint32_t value) {
  char text[128];
  std::snprintf(text, sizeof text, "%s = 0x%08lX ", label, static_cast<unsigned long>(value));
  PrintExamineText(text);
}

void PrintExamineShort(const char* label, int16_t value) {
  char text[128];
  std::snprintf(text, sizeof text, "%s = %d ", label, value);
  PrintExamineText(text);
}

void PrintExamineLong(const char* label, int32_t value) {
  char text[128];
  std::snprintf(text, sizeof text, "%s = %ld ", label, static_cast<long>(value));
  PrintExamineText(text);
}

void PrintExamineFixed(const char* label, store::FixedCoord value) {
  char text[128];
  // Shows the raw bits and then the whole number they convert to. Going through uint32_t keeps a
  // negative value at eight hex digits where long has 64 bits.
  std::snprintf(text, sizeof text, "%s = 0x%lX (%ld) ", label, static_cast<unsigned long>(static_cast<uint32_t>(value)),
                static_cast<long>(store::FixedCoordToInt(value)));
  PrintExamineText(text);
}

void PrintExamineFlags(uint32_t flags) {
  // The position in the table is the bit number: flags 5 has bits 0 and 2 and prints INVISIBLE and
  // OMIT. A new name must go at the place of its bit; higher bits than the table covers are not
  // shown.
  static const char* const kNames[] = {"INVISIBLE", "MASK", "OMIT", "NOBOUND", "TEXTCHILD", "TEXTPARENT",
                                       "USERDATA", "NOSIZING", "HIDE", "TEMPLATE", "NO_TEXT_WRAP"};
  std::string text = "vis = ";
  bool any = false;
  for (uint32_t bit = 0; bit < sizeof kNames / sizeof kNames[0]; ++bit) {
    if (!(flags & (1u << bit))) continue;
    text += " ";
    text += kNames[bit];
    any = true;
  }
  if (!any) text += "NO FLAGS SET";
  PrintExamineText(text.c_str());
}

void PrintExamineOrientation(int32_t value) {
  static const char* const kNames[] = {"--", "-->", "<--", "<-->"};
  // The range test guards the table, which has entries for 0 to 3 only.
  const char* name = (value >= 0 && value <= 3) ? kNames[value] : "unknown orientation";
  std::string text = std::string("orientation = ") + name + " ";
  PrintExamineText(text.c_str());
}

void PrintTextDisplacement(ObjectId object) {
  const uint32_t offset = FieldU(object, ObjectField::TextOffset);
  NewExamineLine();
  // Two signed 16-bit values share the field, x in the high half and y in the low. The casts bring
  // back the sign: 0x0005FFFE gives x 5 and y -2.
  PrintExamineFixed("text x disp", static_cast<int16_t>(offset >> 16));
  PrintExamineFixed("text y disp", static_cast<int16_t>(offset & 0xFFFF));
}

void PrintTextRect(const char* label, const store::Rect& rect) {
  char text[160];
  std::snprintf(text, sizeof text, "(*hTE)->%s: top=%d, left=%d, bottom=%d, right=%d.", label, rect.top, rect.left,
                rect.bottom, rect.right);
  NewExamineLine();
  PrintExamineText(text);
}

// The buffer must hold limit + 1 bytes. Without a text block, or with an empty text, it returns an
// empty string and length 0; the length does not count the terminator. Line breaks are copied
// unchanged.
void CopyTextPrefix(ObjectId object, char* buffer, int16_t* length, int16_t limit) {
  *length = 0;
  buffer[0] = 0;
  const store::BlockHandle block = engine::GetTextBlock(object);
  if (block == 0) return;
  const int16_t textLength = engine::ObjectTextLength(object);
  const int16_t n = textLength < limit ? textLength : limit;
  if (n <= 0) return;
  std::memcpy(buffer, engine::TextChars(block), static_cast<size_t>(n));
  buffer[n] = 0;
  *length = n;
}

std::string GetExamineTitle() { return g_examine.title; }
// Refers to the live list, so the next print or reset changes what the caller sees.
const std::vector<ExamineOutputItem>& GetExamineOutput() { return g_examine.items; }

std::string GetExamineOutputText() {
  std::string out;
  // Printed rows start at 1, so -1 stands for no item yet and avoids a leading break.
  int16_t row = -1;
  for (const ExamineOutputItem& item : g_examine.items) {
    // One break per change of row, however many rows were skipped: items on rows 1 and 3 come out
    // on adjoining lines.
    if (row != -1 && item.row != row) out += "\n";
    row = item.row;
    out += item.text;
  }
  return out;
}

// 0 until the dialog has been opened once; afterwards the last object shown, even when the dialog
// is closed.
ObjectId GetExaminedObject() { return g_examine.examined; }

}  // namespace shell
