/*
 * Runs the Open and Save dialogs and hands the chosen file to the code that reads or writes its
 * type. A driver builds a type mask, ChooseOpenFile or ChooseSaveFile fills a DialogSetup and
 * turns the chosen filter index back into a type, and the driver then switches on that type. The
 * same mask has to go into the filter text and into the index lookup, or the index would name
 * another type. The import and export drivers share g_exchangePath, which GetExchangeFileName
 * exposes; the method driver keeps its path in a local buffer.
 */
#include "store/file_dialogs.h"

#include <cstring>
#include <string>

#include "engine/selection_state.h"
#include "platform/commdlg/file_dialog.h"
#include "platform/kernel/kernel.h"
#include "resources/program_resources.h"
#include "shell/string_loader.h"
#include "shell/text_picture_exchange.h"
#include "store/document_files.h"
#include "store/file_layer.h"
#include "platform/user/message_box.h"
#include "store/file_types.h"
#include "store/hook_table.h"
#include "store/object_table.h"

namespace store {
namespace {

constexpr uint16_t kInvalidNameText = 273;
constexpr uint16_t kReplaceFileText = 223;
constexpr uint16_t kOpenFailure = 69;
constexpr uint16_t kCloseFailure = 70;
constexpr uint32_t kImportEngineTypes = 0x43A2;
constexpr uint32_t kExportEngineTypes = 0xCA26;
constexpr uint32_t kExportSelectionTypes = 0x1400;
constexpr uint16_t kExchangeBufferSize = 128;

// Cleared before each import or export dialog and left holding the name afterwards, so the next
// such dialog overwrites what GetExchangeFileName returned.
char g_exchangePath[kExchangeBufferSize];

// A string id travels in the pointer itself, so it must be recognised before the title is read as
// text.
std::string TitleText(const char* title) {
  if (!title) return {};
  if (win::IS_INTRESOURCE(title))
    return shell::LoadResString(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(title)));
  return title;
}

// The index of the first character after the last separator: 7 for C:\dir\a.txt, and 0 for a bare
// name.
size_t TitleOffset(const char* path) {
  const char* last = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') last = p;
  return last ? static_cast<size_t>(last - path) + 1 : 0;
}

// Looks only past the last separator, so a dot in a folder name does not count, while a trailing
// dot, as in "notes.", does and keeps an extension from being added.
bool HasExtension(const char* path) {
  return std::strchr(path + TitleOffset(path), '.') != nullptr;
}

// Appends text when the whole result fits the buffer.
void AppendIfFits(char* buffer, const std::string& text, uint16_t size) {
  if (!buffer) return;
  size_t length = std::strlen(buffer);
  // The 1 is the end mark. With a size of 128, a 123-character path still takes a four-character
  // extension, while one of 124 characters stays as it is, since a cut extension would name
  // another type.
  if (length + text.size() + 1 > size) return;
  std::memcpy(buffer + length, text.c_str(), text.size() + 1);
}

void SetDirectoryFromPath(char* directory, const char* path, uint16_t size) {
  if (!directory || size == 0) return;
  size_t n = TitleOffset(path);
  if (n >= size) n = size - 1;
  std::memcpy(directory, path, n);
  directory[n] = '\0';
}

void ShowStringError(uint16_t id) { ShowFileErrorText(shell::LoadResString(id).c_str()); }

// The ofn member points into the strings beside it, so a setup must stay in place until the dialog
// returns, and a changed string needs its pointer set again.
struct DialogSetup {
  std::string filter;
  std::string extension;  // without the dot
  uint32_t index = 0;
  std::string title;
  win::OPENFILENAME ofn{};
};

// path is both input and output: its text on entry is the name the dialog starts with, so callers
// must terminate it first. The buffers passed are taken to hold size bytes.
void Prepare(DialogSetup* s, uint16_t templateId, uint32_t typeMask, uint32_t defaultType,
             const char* title, char* path, char* fileTitle, char* directory, uint16_t size) {
  BuildFileFilter(&s->filter, &s->extension, &s->index, typeMask, defaultType);
  s->title = TitleText(title);
  win::OPENFILENAME& o = s->ofn;
  o.lStructSize = sizeof(win::OPENFILENAME);
  o.hwndOwner = 0;  // the frame, once the shell has one
  o.hInstance = resources::ProgramInstance();
  o.lpstrFilter = s->filter.c_str();
  o.nFilterIndex = s->index;
  o.lpstrFile = path;
  o.nMaxFile = size;
  o.lpstrFileTitle = fileTitle;
  o.nMaxFileTitle = fileTitle ? size : 0;
  o.lpstrInitialDir = directory && *directory ? directory : nullptr;
  o.lpstrTitle = s->title.empty() ? nullptr : s->title.c_str();
  o.Flags = win::OFN_HIDEREADONLY;
  if (templateId) {
    o.Flags |= win::OFN_ENABLETEMPLATE;
    o.lpTemplateName = win::MAKEINTRESOURCE(templateId);
  }
}

// The type's extension added to a name typed without one.
void AddDefaultExtension(uint32_t type, char* path, char* fileTitle, uint16_t size) {
  if (HasExtension(path)) return;
  std::string extension;
  if (!DefaultExtensionForType(&extension, type)) return;
  AppendIfFits(path, extension, size);
  if (fileTitle) AppendIfFits(fileTitle, extension, size);
}

// A person's own diagrams are .QVD files, while the type table puts the
// earlier product's diagrams first. When an Open dialog's first filter is
// that earlier diagram type and the dialog offers the .QVD type as well,
// the first filter shows both patterns, so a person's diagrams are listed
// at once. The table and the filter indexes stay as they are.
void WidenFirstDiagramFilter(DialogSetup* s, uint32_t typeMask) {
  if (TypeFromFilterIndex(typeMask, 1) != kFileTypeDiagram) return;
  bool offersQvd = false;
  for (uint32_t i = 2; uint32_t t = TypeFromFilterIndex(typeMask, i); ++i)
    if (t == kFileTypeQuorvelDiagram) offersQvd = true;
  if (!offersQvd) return;
  std::string extension;
  if (!DefaultExtensionForType(&extension, kFileTypeQuorvelDiagram)) return;
  // The list is "description\0pattern\0...": the first pattern ends at the
  // second zero.
  size_t patternStart = s->filter.find('\0');
  if (patternStart == std::string::npos) return;
  size_t patternEnd = s->filter.find('\0', patternStart + 1);
  if (patternEnd == std::string::npos) return;
  std::string lower;
  for (char c : extension) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // With the extension .QVD, a first pattern of *.abc becomes *.abc;*.qvd. No zero byte is added,
  // so the later pairs keep their indexes.
  s->filter.insert(patternEnd, ";*" + lower);
  // The insert may have moved the string's storage, so the pointer set by Prepare can no longer be
  // relied on.
  s->ofn.lpstrFilter = s->filter.c_str();
}

// The type of the chosen file: the filter's, unless the widened first
// filter was chosen for a .QVD file.
uint32_t ChosenOpenType(uint32_t typeMask, uint32_t filterIndex, const char* path) {
  uint32_t type = TypeFromFilterIndex(typeMask, filterIndex);
  if (type != kFileTypeDiagram || filterIndex != 1) return type;
  std::string extension;
  if (!DefaultExtensionForType(&extension, kFileTypeQuorvelDiagram)) return type;
  size_t length = std::strlen(path);
  if (length < extension.size()) return type;
  const char* tail = path + length - extension.size();
  // Compares the end of the path without regard to ASCII case, so plan.qvd and PLAN.QVD both
  // match.
  for (size_t i = 0; i < extension.size(); ++i) {
    char a = tail[i], b = extension[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return type;
  }
  // The .QVD type is reported only when the mask offers it; a caller is not handed a type it did
  // not ask for.
  for (uint32_t i = 2; uint32_t t = TypeFromFilterIndex(typeMask, i); ++i)
    if (t == kFileTypeQuorvelDiagram) return t;
  return type;
}

// Opens the chosen file for a method handler and closes it afterwards.
int16_t CallWithOpenFile(MethodFileHandler handler, const char* path, uint32_t type,
                         int16_t* handlerResult) {
  win::HFILE file = win::_lopen(path, win::READ_WRITE);
  // A file that cannot be opened for writing, such as a read-only one, can still be read, so the
  // error is shown only after both attempts fail.
  if (file == win::HFILE_ERROR) file = win::_lopen(path, win::READ);
  if (file == win::HFILE_ERROR) {
    ShowStringError(kOpenFailure);
    return 0;
  }
  *handlerResult = handler(file, type);
  // A failed close counts as failure even though the handler has already run and its result is
  // stored.
  if (win::_lclose(file) != 0) {
    ShowStringError(kCloseFailure);
    return 0;
  }
  return 1;
}

}  // namespace

uint32_t ChooseSaveFile(uint16_t templateId, uint32_t typeMask, uint32_t defaultType,
                        int16_t dialogPromptsOverwrite, const char* title, char* path,
                        char* fileTitle, char* directory, uint16_t bufferSize) {
  if (!path || bufferSize == 0) return 0;
  DialogSetup s;
  Prepare(&s, templateId, typeMask, defaultType, title, path, fileTitle, directory, bufferSize);
  // The program checks names itself, so the dialog hands back what it could
  // not accept, marked in the file offset.
  s.ofn.Flags |= win::OFN_NOVALIDATE;
  // Either the dialog asks about overwriting and adds the default type's extension, or the code
  // below adds the chosen type's extension and asks itself.
  if (dialogPromptsOverwrite) {
    s.ofn.Flags |= win::OFN_OVERWRITEPROMPT;
    if (!s.extension.empty()) s.ofn.lpstrDefExt = s.extension.c_str();
  }
  if (!win::GetSaveFileName(&s.ofn)) return 0;

  if (s.ofn.nFileOffset & win::OFN_INVALIDNAME_BIT) {
    std::string text = std::string(path) + shell::LoadResString(kInvalidNameText);
    win::MessageBox(s.ofn.hwndOwner, text.c_str(), s.ofn.lpstrTitle,
                   win::MB_OK | win::MB_ICONEXCLAMATION);
    return 0;
  }
  uint32_t type = TypeFromFilterIndex(typeMask, s.ofn.nFilterIndex);
  if (!dialogPromptsOverwrite) {
    AddDefaultExtension(type, path, fileTitle, bufferSize);
    // A result of 0 or more means the name exists. The check comes after the extension is added,
    // so that the question is about the file that will be written.
    if (win::GetFileAttributes(path) >= 0) {
      std::string text = std::string(path) + shell::LoadResString(kReplaceFileText);
      int answer = win::MessageBox(s.ofn.hwndOwner, text.c_str(), s.ofn.lpstrTitle,
                                  win::MB_YESNO | win::MB_DEFBUTTON2 | win::MB_ICONEXCLAMATION);
      if (answer != win::IDYES) return 0;
    }
  }
  SetDirectoryFromPath(directory, path, bufferSize);
  return type;
}

uint32_t ChooseOpenFile(uint16_t templateId, uint32_t typeMask, uint32_t defaultType,
                        int16_t dialogAddsExtension, const char* title, char* path,
                        char* fileTitle, char* directory, uint16_t bufferSize) {
  if (!path || bufferSize == 0) return 0;
  DialogSetup s;
  Prepare(&s, templateId, typeMask, defaultType, title, path, fileTitle, directory, bufferSize);
  WidenFirstDiagramFilter(&s, typeMask);
  s.ofn.Flags |= win::OFN_FILEMUSTEXIST | win::OFN_PATHMUSTEXIST;
  if (dialogAddsExtension && !s.extension.empty()) s.ofn.lpstrDefExt = s.extension.c_str();
  if (!win::GetOpenFileName(&s.ofn)) return 0;
  uint32_t type = ChosenOpenType(typeMask, s.ofn.nFilterIndex, path);
  if (!dialogAddsExtension) AddDefaultExtension(type, path, fileTitle, bufferSize);
  SetDirectoryFromPath(directory, path, bufferSize);
  return type;
}

int16_t RunFileImportDialog(uint32_t typeMask, uint32_t defaultType, MethodFileHandler reader) {
  uint32_t mask = typeMask | kImportEngineTypes;
  uint32_t preset = defaultType;
  uint32_t offered = 0;
  // A trial run for the index alone: 0 means the preset is not among the offered filters, and the
  // page type takes its place.
  BuildFileFilter(nullptr, nullptr, &offered, mask, preset);
  if (offered == 0) preset = kFileTypePage;
  char title[kExchangeBufferSize] = {};
  char directory[kExchangeBufferSize] = {};
  g_exchangePath[0] = '\0';
  uint32_t type = ChooseOpenFile(kImportExportTemplate, mask, preset, 0,
                                 win::MAKEINTRESOURCE(kFileImportTitle), g_exchangePath, title,
                                 directory, kExchangeBufferSize);
  switch (type) {
    case 0:
      return 0;
    case kFileTypeDiagram:
    case kFileTypeQuorvelDiagram:
      InsertPagesFromFile(g_exchangePath, 0);
      return 1;
    case kFileTypePage:
    case kFileTypeQuorvelPage:
    case kFileTypeMasterPage:
      // The reader gets 0 instead of an open file and its result is ignored; it is only told the
      // type before the engine imports by path.
      if (reader) reader(0, type);
      InsertPagesFromFile(g_exchangePath, 1);
      return 1;
    case kFileTypeTextByDelimiters:
    case kFileTypeTextByBlockCount:
      if (reader) reader(0, type);
      shell::ImportTextFile(g_exchangePath, type);
      return 1;
    case kFileTypeMetafile:
      shell::ImportPicture(g_exchangePath);
      return 1;
    default: {
      if (!reader) return 0;
      int16_t ignored = 0;
      // The return value tells whether the file was opened and closed; the reader's own result is
      // dropped, unlike in RunMethodOpenDialog.
      return CallWithOpenFile(reader, g_exchangePath, type, &ignored);
    }
  }
}

int16_t RunFileExportDialog(const char* defaultPath, uint32_t typeMask, uint32_t defaultType,
                            MethodFileHandler writer) {
  uint32_t mask = typeMask | kExportEngineTypes;
  ExportSelection selection = GetExportSelection();
  // Selection types join the mask only when something is selected, and this driver adds the text
  // type only for a single current object with text.
  if (selection.selected > 0) mask |= kExportSelectionTypes;
  if (selection.oneWithText) mask |= kFileTypeText;
  uint32_t preset = defaultType;
  uint32_t offered = 0;
  BuildFileFilter(nullptr, nullptr, &offered, mask, preset);
  if (offered == 0) preset = kFileTypePage;
  char title[kExchangeBufferSize] = {};
  char directory[kExchangeBufferSize] = {};
  g_exchangePath[0] = '\0';
  if (defaultPath) {
    std::strncpy(g_exchangePath, defaultPath, kExchangeBufferSize - 1);
    g_exchangePath[kExchangeBufferSize - 1] = '\0';
  }
  uint32_t type = ChooseSaveFile(kImportExportTemplate, mask, preset, 1,
                                 win::MAKEINTRESOURCE(kFileExportTitle), g_exchangePath, title,
                                 directory, kExchangeBufferSize);
  int16_t result = 0;
  switch (type) {
    case 0:
      return 0;
    case kFileTypePage:
    case kFileTypeMasterPage:
      result = shell::ExportPageFile(g_exchangePath, title, directory, kFileTypePage);
      break;
    case kFileTypePageAndSubpages:
    case kFileTypeQuorvelPage:
      result = shell::ExportPageFile(g_exchangePath, title, directory, kFileTypePageAndSubpages);
      break;
    case kFileTypeDiagram30:
      result = 0;
      break;
    case kFileTypeText:
      result = shell::ExportObjectText(g_exchangePath, title, directory);
      break;
    case kFileTypeMetafile:
    case kFileTypeSelectionMetafile:
    case kFileTypeBitmap:
    case kFileTypeSelectionBitmap:
      result = shell::ExportPicture(g_exchangePath, type);
      break;
    case kFileTypeEarlierFormat:
      result = SaveFileAs(type, nullptr, g_exchangePath, title, directory, 0, nullptr, 0);
      break;
    default: {
      if (!writer) return 0;
      // The writer is installed as the save hook for this call alone, and the previous hook is put
      // back whatever the save returns.
      WriteSaveAsDataHook previous = GetHookTable().WriteSaveAsData;
      SetWriteSaveAsDataHook(writer);
      result = SaveFileAs(type, "Save data as", g_exchangePath, title, directory, 0, nullptr, 0);
      SetWriteSaveAsDataHook(previous);
      break;
    }
  }
  return result != 0 ? 1 : 0;
}

int16_t RunMethodOpenDialog(MethodFileHandler reader, int16_t kind) {
  uint32_t type = kFileTypeAml;
  if (kind == 0 || kind == 5) type = kFileTypeDiagram;
  else if (kind == 1) type = kFileTypePage;
  else if (kind == 2) type = kFileTypeText;
  char path[kExchangeBufferSize] = {};
  char title[kExchangeBufferSize] = {};
  char directory[kExchangeBufferSize] = {};
  if (!ChooseOpenFile(0, type, type, 0, nullptr, path, title, directory, kExchangeBufferSize))
    return 0;
  if (!reader) return 0;
  int16_t result = 0;
  if (!CallWithOpenFile(reader, path, type, &result)) return 0;
  // A reader result of 0 looks the same to the caller as a cancelled dialog or a failed open.
  return result;
}

const char* GetExchangeFileName() { return g_exchangePath; }

ExportSelection GetExportSelection() {
  ExportSelection s{engine::GetSelectionCount(), false};
  ObjectId current = engine::GetCurrentObject();
  // The tests run left to right, so a current object of 0 never reaches the object table lookups.
  s.oneWithText = s.selected == 1 && current != 0 &&
                  GetObjectKind(current) != 0 && GetObjectField(current, ObjectField::Text) != 0;
  return s;
}

}  // namespace store
