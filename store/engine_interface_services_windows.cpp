// The engine's services for the method layer, second half: page windows,
// view and zoom, the document and its files, printing, and pages made with
// their windows.
#include <cstring>
#include <string>
#include <vector>

#include "engine/date_time_text.h"
#include "engine/object_creation.h"
#include "engine/selection_state.h"
#include "engine/view_helpers.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "shell/document_names.h"
#include "shell/frame_window.h"
#include "shell/page_window.h"
#include "shell/print_job.h"
#include "shell/printer_setup.h"
#include "shell/scroll.h"
#include "shell/shell_commands.h"
#include "shell/zoom.h"
#include "store/document_files.h"
#include "store/engine_interface_services.h"
#include "store/file_layer.h"
#include "store/geometry.h"
#include "store/memory_blocks.h"
#include "store/native_file_format.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace api {

namespace {

// Serves requests about pages, their windows and the current document by checking the arguments
// and passing the work to the shell, store and engine layers. Functions that act on a window first
// look it up through WindowOf. Some of them fall back to values stored in the page when it has
// none, so position and scroll can be set before a window opens. Document path, title and
// directory are shell globals shared by the open, save and naming calls, and TakeDocumentPath is
// how those calls set them from a path. New pages come from MakePage, whichever creation call is
// used.
constexpr uint16_t kStringUnnamed = 32;
constexpr uint16_t kCommandSaveAs = 105;
constexpr int16_t kPagePlacedOnly = 0x1;     // OpenPageWindow: place, do not open
constexpr int16_t kWindowFlagsHidden = 0x100;

// The page's window when the page says it has one.
win::HWND WindowOf(ObjectId page) {
  if (!store::IsPage(page)) return 0;
  // The field is read as a signed 16-bit value, so zero and negative both mean that the page has
  // no window. A positive value still goes through the lookup, which may return 0.
  if (static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window)) <= 0) return 0;
  return shell::FindPageWindow(page);
}

// Whether the path fits the document path with its end mark.
bool FitsDocumentPath(const char* path) {
  // Null counts as not fitting, so callers that test here need no null check of their own. The
  // strict comparison leaves one byte for the terminator.
  return path && std::strlen(path) < static_cast<size_t>(shell::kDocumentNameSize);
}

// Makes the path the document path with its title; false (nothing
// changed) when the path has no title or its completion does not fit.
bool TakeDocumentPath(const char* path) {
  if (!FitsDocumentPath(path)) return false;
  char full[shell::kDocumentNameSize] = {};
  char title[shell::kDocumentNameSize] = {};
  char directory[shell::kDocumentNameSize] = {};
  std::strcpy(full, path);
  std::strcpy(directory, shell::DocumentDirectory());
  // A copy is needed because DocumentDirectory returns the shell's own buffer. If the split fails,
  // the copy goes back, so a false result leaves the directory as it was found.
  const std::string oldDirectory = shell::DocumentDirectory();
  if (!store::SplitFilePath(title, directory, full)) {
    std::strcpy(shell::DocumentDirectory(), oldDirectory.c_str());
    return false;
  }
  shell::SetDocumentPath(full);
  // The title is copied after SetDocumentPath, so the one taken from the split is what remains.
  std::strcpy(shell::DocumentTitle(), title);
  return true;
}

// The document's names, to be put back after a failed save.
struct DocumentNames {
  // Strings hold copies of the shell's buffers. Keeping the pointers would lose the old names as
  // soon as the new ones are written over them.
  std::string path, title, directory;
  static DocumentNames Save() {
    return {shell::DocumentPathText(), shell::DocumentTitle(), shell::DocumentDirectory()};
  }
  void Restore() const {
    // The path goes first and the title and directory are written directly afterwards, so the
    // saved values stand whatever setting the path does to them.
    shell::SetDocumentPath(path.c_str());
    std::strcpy(shell::DocumentTitle(), title.c_str());
    std::strcpy(shell::DocumentDirectory(), directory.c_str());
  }
};

// The view of a page window in page units: the client area, with or
// without the room of the scroll bars that are shown.
bool PageViewRect(ObjectId page, int16_t withScrollBars, store::Rect* out) {
  win::HWND window = WindowOf(page);
  // A minimized window has no useful client area, so it counts as having no view.
  if (!window || win::IsIconic(window)) return false;
  win::RECT client{};
  if (withScrollBars)
    shell::GetFullClientRect(window, &client);
  else
    win::GetClientRect(window, &client);
  // The client rectangle is in pixels. The window's own device context carries the mapping that
  // turns it into page units.
  shell::ClientRectToPage(shell::TakePageWindowContext(window), &client, out);
  return true;
}

// Screen corners are mapped into the MDI client's coordinates, the ones SetWindowPos expects for a
// child window. With the client's origin at screen (50, 80), a window at (150, 180) gives (100,
// 100).
win::RECT WindowRectInMdiClient(win::HWND window) {
  win::RECT r{};
  win::GetWindowRect(window, &r);
  win::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  win::MapWindowPoints(0, shell::GetPageWindowMdiClient(), corners, 2);
  return win::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Creates the page, stamps it, stores its window rectangle, names it, then either opens a window
// or just assigns a number. Returns 0 for a page type other than 1 or 2, or when creation fails. A
// null placement keeps the shell's default position and size.
ObjectId MakePage(int16_t pageType, int16_t windowFlags, bool open, const int32_t* placement) {
  if (pageType != 1 && pageType != 2) return 0;
  store::VisualAttributes visuals{};
  shell::GetDefaultPageGeometry(&visuals.geometry);
  visuals.shape = static_cast<uint16_t>(pageType);
  visuals.lineType = 1;
  visuals.thickness = 8192;
  store::PageData data{};
  // Both 16-bit halves hold 100, which makes the stored value 6553700.
  data.zoom = 100 | (100 << 16);
  const ObjectId page = engine::CreatePage(1, &visuals, &data);
  if (!page) return 0;
  const auto now = static_cast<int32_t>(engine::CurrentTimeStamp(nullptr));
  store::SetObjectField(page, store::ObjectField::PageCreated, now);
  store::SetObjectField(page, store::ObjectField::PageModified, now);
  int16_t x = 0, y = 0, width = 0, height = 0;
  shell::PlaceNewPageWindow(&x, &y, &width, &height, 0);
  if (placement) {
    // A placement value of -1 keeps the default for that value alone, so {-1, -1, 600, 400}
    // changes the size and leaves the position. As a result, -1 cannot be requested as a real
    // coordinate.
    if (placement[0] != -1) x = static_cast<int16_t>(placement[0]);
    if (placement[1] != -1) y = static_cast<int16_t>(placement[1]);
    if (placement[2] != -1) width = static_cast<int16_t>(placement[2]);
    if (placement[3] != -1) height = static_cast<int16_t>(placement[3]);
  }
  // The store's rectangle runs top, left, bottom, right. For x 10, y 20, width 300 and height 200
  // it holds {20, 10, 220, 310}.
  const store::Rect stored{y, x, static_cast<int16_t>(y + height), static_cast<int16_t>(x + width)};
  store::SetPageWindowRect(page, &stored);
  shell::SetPageNameFromString(page, kStringUnnamed);
  // The placed-only bit wins over open, so a caller asking for a window can still get a page
  // without one.
  if (open && !(windowFlags & kPagePlacedOnly)) {
    store::ObjectGeometry geometry;
    store::ReadShapeGeometry(page, &geometry);
    shell::OpenPageWindow(&geometry, nullptr, page, windowFlags);
  } else {
    // A page without a window still takes its number now, as a placed one.
    char name[256] = {};
    int16_t number = 0;
    // The name is read first because name and number are written together. Writing it back
    // unchanged replaces the number alone.
    shell::GetPageNameAndNumber(page, name, &number);
    shell::SetPageNameAndNumber(page, name, shell::LowestFreePageNumber());
  }
  return page;
}

}  // namespace

// ---- Page windows, view and zoom ----

Result OpenPageWindowFor(ObjectId page, int16_t shown) {
  // Returns 0 when the page already has a window as well as when opening fails, so 0 does not
  // prove that no window exists.
  if (!store::IsPage(page)) return 0;
  if (static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window)) > 0) return 0;
  store::ObjectGeometry geometry;
  store::ReadShapeGeometry(page, &geometry);
  return shell::OpenPageWindow(&geometry, nullptr, page, shown ? 0 : kWindowFlagsHidden) ? 1 : 0;
}

win::HWND ActivatePageWindow(ObjectId page) {
  if (!WindowOf(page)) return 0;
  // The shell qualifier matters: without it the call would resolve to this function and recurse.
  return shell::ActivatePageWindow(page);
}

Result SendPageWindowBack(ObjectId page) {
  win::HWND window = WindowOf(page);
  if (!window) return 0;
  // The successor is found before the move, since a window at the bottom has nothing after it.
  // Child windows that are not page windows are skipped. With A above B above C, sending A back
  // activates B.
  win::HWND next = win::GetWindow(window, win::GW_HWNDNEXT);
  while (next && !shell::IsPageWindow(next)) next = win::GetWindow(next, win::GW_HWNDNEXT);
  if (!next) return 0;
  win::SetWindowPos(window, win::HWND_BOTTOM, 0, 0, 0, 0,
                    win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  win::SendMessage(shell::GetPageWindowMdiClient(), win::WM_MDIACTIVATE, next, 0);
  return 1;
}

// Gives 1 for a normal window, 2 for a page without one, 3 for minimized and 4 for maximized. 0
// means that the object is not a page or its window cannot be found.
int16_t GetPageWindowState(ObjectId page) {
  if (!store::IsPage(page)) return 0;
  if (static_cast<int16_t>(store::GetObjectField(page, store::ObjectField::Window)) <= 0) return 2;
  win::HWND window = shell::FindPageWindow(page);
  if (!window) return 0;
  if (win::IsIconic(window)) return 3;
  if (win::IsZoomed(window)) return 4;
  return 1;
}

// Uses the same numbers as GetPageWindowState. State 1 opens a missing window or restores a
// minimized or maximized one. The other states need an existing window, so asking for 2 on a page
// already without one returns 0.
Result SetPageWindowState(ObjectId page, int16_t state) {
  if (!store::IsPage(page) || state < 1 || state > 4) return 0;
  win::HWND window = WindowOf(page);
  win::HWND mdi = shell::GetPageWindowMdiClient();
  if (state == 1) {
    if (!window) return OpenPageWindowFor(page, 1);
    if (win::IsIconic(window) || win::IsZoomed(window))
      win::SendMessage(mdi, win::WM_MDIRESTORE, window, 0);
    return 1;
  }
  if (!window) return 0;
  if (state == 2)
    shell::ClosePageWindow(page);
  else if (state == 3)
    win::ShowWindow(window, win::SW_MINIMIZE);
  else
    win::SendMessage(mdi, win::WM_MDIMAXIMIZE, window, 0);
  return 1;
}

Result GetPageWindowRectangle(ObjectId page, int16_t* x, int16_t* y, int16_t* width,
                              int16_t* height) {
  if (!store::IsPage(page) || !x || !y || !width || !height) return 0;
  if (win::HWND window = WindowOf(page)) {
    // A minimized or maximized window does not show its normal rectangle, so the call fails and
    // leaves the outputs untouched.
    if (win::IsIconic(window) || win::IsZoomed(window)) return 0;
    const win::RECT r = WindowRectInMdiClient(window);
    *x = r.left;
    *y = r.top;
    *width = static_cast<int16_t>(r.right - r.left);
    *height = static_cast<int16_t>(r.bottom - r.top);
    return 1;
  }
  // Without a window the stored rectangle is reported, the same one SetPageWindowRectangle writes
  // in that case.
  store::Rect r{};
  store::GetPageWindowRect(page, &r);
  *x = r.left;
  *y = r.top;
  *width = static_cast<int16_t>(r.right - r.left);
  *height = static_cast<int16_t>(r.bottom - r.top);
  return 1;
}

Result SetPageWindowRectangle(ObjectId page, int16_t x, int16_t y, int16_t width, int16_t height) {
  if (!store::IsPage(page)) return 0;
  if (win::HWND window = WindowOf(page)) {
    // The position is relative to the MDI client, matching what GetPageWindowRectangle returns.
    // Stacking order and activation stay as they are.
    win::SetWindowPos(window, 0, x, y, width, height, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    return 1;
  }
  const store::Rect r{y, x, static_cast<int16_t>(y + height), static_cast<int16_t>(x + width)};
  store::SetPageWindowRect(page, &r);
  return 1;
}

Result SetPageWindowTitle(ObjectId page, const char* text) {
  win::HWND window = WindowOf(page);
  if (!window) return 0;
  win::SetWindowText(window, text ? text : "");
  return 1;
}

win::HWND FindObjectPageWindowOf(ObjectId object) {
  if (!store::IsValidObject(object)) return 0;
  return shell::FindObjectPageWindow(object);
}

ObjectId GetWindowPage(win::HWND window) {
  // The handle comes from the caller, so it must be a live window and a page window before its
  // page is asked for.
  if (!window || !win::IsWindow(window) || !shell::IsPageWindow(window)) return 0;
  return shell::GetPageWindowPage(window);
}

Result ScrollPageTo(ObjectId page, int16_t x, int16_t y) {
  if (!store::IsPage(page)) return 0;
  // Coordinates are scaled by 4 into the units of the window origin and the stored scroll origin.
  const int32_t h = static_cast<int32_t>(x) * 4, v = static_cast<int32_t>(y) * 4;
  if (win::HWND window = WindowOf(page)) {
    const win::DWORD origin = win::GetWindowOrg(shell::TakePageWindowContext(window));
    // The scroll distance is the current origin minus the wanted one. With the origin at 100 and x
    // at 10, h is 40 and dx is 60.
    const int32_t dx = static_cast<int16_t>(win::LOWORD(origin)) - h;
    const int32_t dy = static_cast<int16_t>(win::HIWORD(origin)) - v;
    if (dx != 0 || dy != 0)
      shell::ScrollPageView(window, static_cast<int16_t>(dx), static_cast<int16_t>(dy), 1);
    return 1;
  }
  // Vertical goes in the low word and horizontal in the high word, the reverse of the window
  // origin read above. For x 10 and y 20 the words are 80 and 40, stored as 2621520.
  store::SetObjectField(page, store::ObjectField::ScrollOrigin,
                        static_cast<int32_t>(static_cast<uint16_t>(v) |
                                             (static_cast<uint32_t>(static_cast<uint16_t>(h)) << 16)));
  return 1;
}

Result ScrollObjectIntoView(ObjectId object, int16_t byOwningNode) {
  if (!store::IsValidObject(object)) return 0;
  if (byOwningNode)
    engine::CentreObjectInView(object);
  else
    engine::ScrollToObject(object);
  return 1;
}

Result ZoomToArea(ObjectId page, FixedCoord x, FixedCoord y, FixedCoord width, FixedCoord height) {
  win::HWND window = WindowOf(page);
  if (!window || win::IsIconic(window)) return 0;
  store::ObjectGeometry area;
  store::MakeGeometry(&area, x, y, width, height);
  store::Rect r{};
  // The fixed-point area is converted to an integer rectangle, which is the form ZoomToRect takes.
  store::GeometryToRect(&area, &r);
  shell::ZoomToRect(page, &r);
  return 1;
}

Result GetPageViewArea(ObjectId page, FixedCoord* left, FixedCoord* top, FixedCoord* right,
                       FixedCoord* bottom, int16_t withScrollBars) {
  if (!left || !top || !right || !bottom) return 0;
  *left = *top = *right = *bottom = 0;
  store::Rect r{};
  // The outputs were zeroed beforehand, so a failure here leaves zeros. GetPageViewOrigin differs:
  // it leaves its outputs unchanged when there is no view.
  if (!PageViewRect(page, withScrollBars, &r)) return 0;
  *left = store::IntToFixedCoord(r.left);
  *top = store::IntToFixedCoord(r.top);
  *right = store::IntToFixedCoord(r.right);
  *bottom = store::IntToFixedCoord(r.bottom);
  return 1;
}

Result GetPageViewOrigin(ObjectId page, FixedCoord* left, FixedCoord* top) {
  if (!left || !top) return 0;
  store::Rect r{};
  if (!PageViewRect(page, 0, &r)) return 0;
  *left = store::IntToFixedCoord(r.left);
  *top = store::IntToFixedCoord(r.top);
  return 1;
}

Result GetClientAreaSize(int32_t* width, int32_t* height) {
  if (!width || !height) return 0;
  *width = *height = 0;
  win::HWND frame = shell::GetFrameWindow();
  win::HWND mdi = shell::GetMDIClientWindow();
  if (!frame || !mdi || win::IsIconic(frame)) return 0;
  win::RECT r{};
  win::GetClientRect(mdi, &r);
  // An empty client area counts as failure, so a result of 1 guarantees positive sizes.
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return 1;
}

Result GetClientAreaSizeShort(int16_t* width, int16_t* height) {
  if (!width || !height) return 0;
  int32_t w = 0, h = 0;
  // On failure w and h are still 0, so the outputs become 0 as well.
  const Result done = GetClientAreaSize(&w, &h);
  *width = static_cast<int16_t>(w);
  *height = static_cast<int16_t>(h);
  return done;
}

// Reports pixels per logical inch, not the screen's size in pixels. A display at standard scaling
// gives 96 for both.
Result GetScreenResolution(int16_t* x, int16_t* y) {
  if (!x || !y) return 0;
  *x = *y = 0;
  win::HWND mdi = shell::GetMDIClientWindow();
  if (!mdi) return 0;
  win::HDC dc = win::GetDC(mdi);
  if (!dc) return 0;
  *x = static_cast<int16_t>(win::GetDeviceCaps(dc, win::LOGPIXELSX));
  *y = static_cast<int16_t>(win::GetDeviceCaps(dc, win::LOGPIXELSY));
  // The context must be released with the same window it was obtained from, or it leaks.
  win::ReleaseDC(mdi, dc);
  return 1;
}

// ---- Documents, files and printing ----

Result IsDiagramOpen() { return shell::DiagramHasPages() ? 1 : 0; }

// Returns the value just passed in, not the previous state.
int16_t SetDiagramChanged(int16_t changed) {
  store::SetDocumentChanged(changed);
  return changed;
}

Result IsDiagramChanged() { return store::GetDocumentChanged() ? 1 : 0; }

// Discards the diagram without a save step. The changed mark is reset after the clearing, so the
// result counts as unchanged even if clearing sets it, and the frame title is refreshed once the
// names are empty.
void CloseDiagramQuietly() {
  store::ClearDiagram();
  store::SetDocumentChanged(0);
  shell::ClearDocumentPathAndTitle();
  shell::SetFrameTitle(shell::DocumentTitle());
}

int16_t OpenDiagramFile(const char* path) {
  if (!path) return store::kFileBadName;
  win::HFILE file = win::HFILE_ERROR;
  // Loads pages without touching the document's path, title or frame caption, unlike
  // OpenDiagramIfNone.
  return store::LoadDiagramFile(path, &file, store::kLoadDiagramPages);
}

int16_t OpenDiagramIfNone(const char* path) {
  // -1 means that a diagram is already open and nothing was loaded. Other results are the loader's
  // codes, where 0 is success.
  if (shell::DiagramHasPages()) return -1;
  if (!FitsDocumentPath(path)) return store::kFileBadName;
  win::HFILE file = win::HFILE_ERROR;
  const int16_t loaded = store::LoadDiagramFile(path, &file, store::kLoadWholeDiagram);
  // The names change only after a successful load. If the path cannot be taken, the diagram stays
  // loaded and 0 is still returned.
  if (loaded == 0 && TakeDocumentPath(path)) shell::SetFrameTitle(shell::DocumentTitle());
  return loaded;
}

Result SaveDiagramAs(const char* path) {
  if (!FitsDocumentPath(path)) return 0;
  const DocumentNames before = DocumentNames::Save();
  // The save command receives no path, so the new one must already be the document path when it
  // runs. A failed save puts the old names back.
  if (!TakeDocumentPath(path)) return 0;
  if (shell::HandleSaveCommand(kCommandSaveAs)) return 1;
  before.Restore();
  return 0;
}

Result SetDocumentName(const char* path) {
  if (!shell::DiagramHasPages()) return 0;
  // Null removes the document's name. A path that cannot be taken returns before the frame title
  // is touched.
  if (path == nullptr) {
    shell::ClearDocumentPathAndTitle();
  } else if (!TakeDocumentPath(path)) {
    return 0;
  }
  shell::SetFrameTitle(shell::DocumentTitle());
  return 1;
}

int16_t FileExists(const char* path) {
  if (!path) return store::kFileBadName;
  win::HFILE file = win::HFILE_ERROR;
  // The opener takes a counted string: a length byte, then the characters. "A.TXT" becomes 5
  // followed by its five letters, and a path beyond 255 characters is cut to fit that byte.
  const std::string counted = std::string(1, static_cast<char>(std::min<size_t>(std::strlen(path), 255))) +
                              std::string(path, std::min<size_t>(std::strlen(path), 255));
  const int16_t r = store::OpenFileReadWrite(counted.c_str(), &file);
  // The probe really opens the file, so a successful one must be closed again. 0 therefore means
  // it could be opened.
  if (r == 0) store::CloseFile(file);
  return r;
}

Result PrintPages(int16_t mode, const ObjectId* pages, const uint16_t* numbers, int16_t count) {
  std::vector<uint16_t> list;
  // Mode 2 takes two entries as a range and ignores count, so the caller's array must hold at
  // least two. Mode 3 takes count entries. Other modes print without a list.
  const int16_t wanted = mode == 2 ? 2 : (mode == 3 ? count : 0);
  if (wanted < 0) return 0;
  for (int16_t i = 0; i < wanted; ++i) {
    // Page numbers take precedence over page ids when both are given. With neither, or with an id
    // that is not a page, nothing is printed.
    if (numbers) {
      list.push_back(numbers[i]);
    } else if (pages && store::IsPage(pages[i])) {
      char name[256] = {};
      int16_t number = 0;
      shell::GetPageNameAndNumber(pages[i], name, &number);
      list.push_back(static_cast<uint16_t>(number));
    } else {
      return 0;
    }
  }
  // The range may be given in either order, so 7 and 3 become 3 and 7.
  if (mode == 2 && list[0] > list[1]) std::swap(list[0], list[1]);
  store::BlockHandle handle = 0;
  if (!list.empty()) {
    // A zero word ends the list, so the print code needs no count. An empty list gets no block and
    // is passed as handle 0.
    list.push_back(0);
    handle = store::AllocHandle(static_cast<uint32_t>(list.size() * 2));
    if (!handle) return 0;
    auto* bytes = static_cast<uint8_t*>(store::GetHandleData(handle));
    for (size_t i = 0; i < list.size(); ++i) {
      // Words are written low byte first. The range 3 to 7 becomes the six bytes 3, 0, 7, 0, 0, 0.
      bytes[i * 2] = static_cast<uint8_t>(list[i] & 0xFF);
      bytes[i * 2 + 1] = static_cast<uint8_t>(list[i] >> 8);
    }
  }
  shell::PrintDocument(mode, handle);
  // The block belongs to this function and is freed once PrintDocument returns. The 1 that follows
  // means the request was handed over, not that pages were printed.
  if (handle) store::FreeHandle(handle);
  return 1;
}

ObjectId GetFirstCopyBufferObject() {
  const ObjectId diagram = store::GetPageListHeader(1);
  // The copy buffer is reached as the sibling following the diagram's header. A missing link at
  // either step gives 0.
  const ObjectId copyBuffer = diagram ? store::GetNextSibling(diagram) : 0;
  return copyBuffer ? store::GetFirstChild(copyBuffer) : 0;
}

// The old id alone decides the result; the two leading arguments have no effect.
ObjectId MapReadObjectId(int16_t, int16_t, ObjectId oldId) { return store::MapOldId(oldId); }

Result ConvertReadObjectData(ObjectId object, int32_t headerLong, int16_t headerWord) {
  if (!store::GetHookTable().ConvertObjectData || !store::IsValidObject(object)) return 0;
  // Objects without user data have nothing to convert, so the hook is not called for them. A
  // result of 1 means the hook was called, whatever it did.
  if (!store::GetObjectField(object, store::ObjectField::UserData)) return 0;
  store::CallConvertObjectDataHook(object, headerLong, headerWord);
  return 1;
}

// ---- Pages made through the interface ----

ObjectId CreatePageWithWindow(int16_t pageType, int16_t windowFlags) {
  // Position and size are the shell's defaults. Flags containing the placed-only bit still produce
  // a page without a window.
  return MakePage(pageType, windowFlags, true, nullptr);
}

ObjectId CreatePageAt(int16_t pageType, int16_t open, int16_t activate, int32_t x, int32_t y,
                      int32_t width, int32_t height) {
  // The current page is read before the new one is made, because opening a window can change which
  // page is current.
  const ObjectId current = engine::GetCurrentPage();
  const int32_t placement[4] = {x, y, width, height};
  const ObjectId page = MakePage(pageType, 0, open != 0, placement);
  // Opening without activation is done by reactivating the former page afterwards. This is skipped
  // when there was no former page or no window was requested.
  if (page && open && !activate && current && current != page) shell::ActivatePageWindow(current);
  return page;
}

ObjectId CreatePageWindowAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Makes a page of type 1, opened and left active. -1 for a coordinate or size keeps the default,
  // as in CreatePageAt.
  return CreatePageAt(1, 1, 1, x, y, width, height);
}

}  // namespace api
