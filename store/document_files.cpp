// The document's life around its native files: the changed flag, Ask to
// Save, Close and Clear, Open, the load sequence with its hooks, Save As,
// and the object text file.
#include "store/document_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/rendering.h"
#include "engine/selection_state.h"
#include "engine/text_block.h"
#include "platform/kernel/file_paths.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/profile_lines.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "shell/diagram_changed.h"
#include "shell/document_names.h"
#include "shell/page_window.h"
#include "shell/printer_setup.h"
#include "shell/status_line.h"
#include "shell/string_loader.h"
#include "store/document_files_testing.h"
#include "store/file_dialogs.h"
#include "store/file_layer.h"
#include "store/hook_table.h"
#include "store/memory_blocks.h"
#include "store/native_file_internal.h"
#include "store/native_file_seams.h"
#include "store/object_tree.h"
#include "store/undo.h"
#include "store/user_data_block.h"
#include "store/utility.h"

namespace store {

namespace {

char g_path[kPathBufferSize] = {};
char g_title[kPathBufferSize] = {};
int16_t g_fontsRemapped = 0;
// Whether the load under way has cleared the open diagram.
bool g_loadClearedDiagram = false;

// The largest file a load reads into memory.
constexpr int32_t kMaxFileBytes = 1 << 30;

struct BusyCursor {
  win::HCURSOR previous;
  BusyCursor() : previous(win::SetCursor(win::LoadCursor(0, win::IDC_WAIT))) {}
  ~BusyCursor() { win::SetCursor(previous); }
};

void CopyName(char* to, const char* from) {
  std::strncpy(to, from ? from : "", kPathBufferSize - 1);
  to[kPathBufferSize - 1] = '\0';
}

// The file layer takes paths as length-prefixed strings.
std::string Lps(const char* path) {
  std::string text(path ? path : "");
  if (text.size() > 255) text.resize(255);
  return std::string(1, static_cast<char>(text.size())) + text;
}

bool HasPages() { return GetFirstChild(GetPageListHeader(1)) != 0; }

std::vector<ObjectId> AllPages() {
  std::vector<ObjectId> pages;
  for (ObjectId p = GetFirstChild(GetPageListHeader(1)); p != 0; p = GetNextSibling(p))
    pages.push_back(p);
  return pages;
}

// Frees an object with everything under it (the caller unlinks it).
void FreeTree(ObjectId object) {
  std::vector<ObjectId> stack{object};
  std::unordered_set<ObjectId> seen;
  while (!stack.empty()) {
    ObjectId x = stack.back();
    stack.pop_back();
    if (x == 0 || !seen.insert(x).second) continue;
    for (ObjectId c = GetFirstChild(x); c != 0; c = GetNextSibling(c)) stack.push_back(c);
    DiscardObject(x);
  }
}

// Deletes a page with its subtree, unlinking it from the page list.
void DeletePageTree(ObjectId page) {
  ObjectId parent = GetParent(page);
  ObjectId previous = GetPreviousSibling(page);
  ObjectId next = GetNextSibling(page);
  if (previous) SetRecordField(GetObjectRecord(previous), ObjectField::Next, static_cast<int32_t>(next));
  else if (parent) SetRecordField(GetObjectRecord(parent), ObjectField::Child, static_cast<int32_t>(next));
  shell::ClosePageWindow(page);
  FreeTree(page);
}

// The root's four children, when a failed load left the store empty.
void EnsureDocumentRoot() {
  if (GetFirstChild(1) != 0) return;
  ClearObjectRecord(1);
  MarkObjectIdUsed(1);
  ObjectId holder = CreateChildObject(1, kInsertLast);
  ObjectId diagram = CreateChildObject(1, kInsertLast);
  CreateChildObject(1, kInsertLast);
  CreateChildObject(1, kInsertLast);
  (void)holder;
  if (diagram) SetRecordField(GetObjectRecord(diagram), ObjectField::Kind, ObjectKind::Diagram);
}

// Starts the reader on the whole file and reads its first piece, so that
// a file that cannot be read at all is refused before anything is cleared:
// 0 or a file code.
int16_t StartReadingFile(win::HFILE file, NativeReader* reader) {
  int32_t length = 0;
  int16_t r = FileGetLength(file, &length);
  if (r != 0) return r;
  if (length < 0 || length > kMaxFileBytes) return kFileIoError;
  r = FileSetPosition(file, kSeekFromStart, 0);
  if (r != 0) return r;
  reader->StartFile(file, static_cast<size_t>(length));
  return length > 0 ? reader->Ensure(1) : 0;
}

void DeleteInsertedPages(const std::vector<ObjectId>& pages) {
  SetDiscardingObjects(true);
  for (ObjectId p : pages) DeletePageTree(p);
  SetDiscardingObjects(false);
}

}  // namespace

// ---- Names and the changed flag ----

char* GetDocumentPath() { return g_path; }
char* GetDocumentFileTitle() { return g_title; }
// One flag, kept where the shell reads it.
int16_t GetDocumentChanged() { return shell::GetDiagramChanged(); }
void SetDocumentChanged(int16_t changed) { shell::SetDiagramChanged(changed ? 1 : 0); }
int16_t GetFontsRemapped() { return g_fontsRemapped; }

// ---- Closing ----

int16_t AskToSaveChanges() {
  if (!HasPages()) return 1;
  if (!CallCanCloseDiagramHook()) return 0;
  if (!GetDocumentChanged()) return 1;
  std::string container;
  bool embedded = shell::IsOleEmbedded(&container) != 0;
  int answer;
  if (embedded) {
    char text[512];
    std::snprintf(text, sizeof text, "This object has been changed.\nUpdate %s before procedding?",
                  container.c_str());
    std::string caption = shell::LoadResString(300);
    answer = win::MessageBox(0, text, caption.c_str(),
                             win::MB_YESNOCANCEL | win::MB_ICONEXCLAMATION);
  } else {
    std::string text = shell::LoadResString(4416);
    std::string caption = shell::GetFrameTitleText();
    answer = win::MessageBox(0, text.c_str(), caption.c_str(),
                             win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
  }
  if (answer == win::IDYES) {
    if (!shell::RunSaveCommand()) return 0;
    if (embedded) shell::NotifyOleClosed();
    return 1;
  }
  return answer == win::IDNO ? 1 : 0;
}

void CloseAllPageWindows() {
  for (ObjectId p : AllPages()) shell::ClosePageWindow(p);
}

void ClearDiagram() {
  BusyCursor busy;
  CallOnCloseDiagramHook();
  ClearUndoHistory();
  engine::EndTextEdit();
  shell::SetCurrentMasterPage(0);
  CloseAllPageWindows();
  SetDiscardingObjects(true);
  ObjectId root = 1;
  ObjectId copyBuffer = GetNextSibling(GetPageListHeader(root));
  if (copyBuffer) {
    for (ObjectId c = GetFirstChild(copyBuffer); c != 0;) {
      ObjectId next = GetNextSibling(c);
      FreeTree(c);
      c = next;
    }
    SetRecordField(GetObjectRecord(copyBuffer), ObjectField::Child, 0);
  }
  ObjectId diagram = GetPageListHeader(root);
  if (diagram) {
    FreeUserDataBlock(diagram);
    for (ObjectId p : AllPages()) FreeTree(p);
    SetRecordField(GetObjectRecord(diagram), ObjectField::Child, 0);
  }
  SetDiscardingObjects(false);
  EnsureDocumentRoot();
  engine::ReplaceSelection(nullptr, 0);
  engine::SetCurrentObject(0, 0);
  engine::MakePageCurrent(0, -1);
  CallAfterCloseDiagramHook();
}

int16_t CloseDiagram(int16_t) {
  if (!AskToSaveChanges()) return 0;
  shell::RevokeOleDocument();
  if (HasPages()) {
    ClearDiagram();
    g_path[0] = '\0';
    g_title[0] = '\0';
    shell::SetFrameTitleFromDocument();
  }
  SetDocumentChanged(0);
  return 1;
}

// ---- Opening and loading ----

int16_t OpenDiagramCommand() {
  if (!AskToSaveChanges()) return 1;
  shell::RevokeOleDocument();
  bool hadPages = HasPages();
  char path[kPathBufferSize], title[kPathBufferSize], directory[kPathBufferSize];
  CopyName(path, g_path);
  CopyName(title, g_title);
  CopyName(directory, shell::DocumentDirectory());
  int16_t changed = GetDocumentChanged();
  if (hadPages) {
    g_path[0] = '\0';
    g_title[0] = '\0';
  }
  // The open diagram keeps its name while it is still there.
  auto keepOpenDiagram = [&] {
    if (!hadPages) return;
    CopyName(g_path, path);
    CopyName(g_title, title);
    CopyName(shell::DocumentDirectory(), directory);
    shell::RegisterOleDocument(shell::GetOleServerRecord(), g_title);
    shell::SetFrameTitleFromDocument();
    SetDocumentChanged(changed);  // the document is as it was
  };
  uint32_t mask = 0x11, defaultType = 1;
  CallGetOpenFileTypesHook(&mask, &defaultType);
  char chosen[kPathBufferSize] = {};
  char chosenTitle[kPathBufferSize] = {};
  if (ChooseOpenFile(0, mask, defaultType, 0, win::MAKEINTRESOURCE(5426), chosen, chosenTitle,
                     shell::DocumentDirectory(), kPathBufferSize) == 0) {
    keepOpenDiagram();
    return 0;
  }
  win::HFILE file = 0;
  g_loadClearedDiagram = false;
  if (LoadDiagramFile(chosen, &file, kLoadWholeDiagram) != 0) {
    // A file that could not be opened or read leaves the old diagram
    // standing; only a load that cleared it leaves an untitled document.
    if (!g_loadClearedDiagram) keepOpenDiagram();
    return 1;
  }
  CopyName(g_path, chosen);
  CopyName(g_title, chosenTitle);
  shell::RegisterOleDocument(shell::GetOleServerRecord(), g_title);
  shell::SetFrameTitleFromDocument();
  shell::AddRecentFile(g_path);
  return 1;
}

int16_t LoadDiagramFile(const char* path, win::HFILE* file, int16_t loadType) {
  // The settings files the load reads (memory limits, the printers in
  // WIN.INI) are read once for the whole load.
  const win::ProfileReadHold settingsRead;
  int16_t r = OpenFileReadWrite(Lps(path).c_str(), file);
  if (r != 0) {
    ShowErrorMessage(69);
    return r;
  }
  {
    BusyCursor busy;
    r = load_diagram(*file, loadType);
  }
  int16_t closed = CloseFile(*file);
  if (r == 0 && closed != 0) ShowErrorMessage(70);
  // A document read whole starts printing from its first page, as a new one
  // does; a range left from the last document could name pages it lacks.
  if (r == 0 && loadType == kLoadWholeDiagram) shell::ResetPrintRange();
  if (r == 0)
    SetDocumentChanged(
        (loadType != kLoadWholeDiagram || LastReadWasSwapped() || LastReadCutAttributeLists() ||
         g_fontsRemapped)
            ? 1
            : 0);
  g_fontsRemapped = 0;
  return r;
}

int16_t load_diagram(win::HFILE file, int16_t loadType) {
  NativeReader reader;
  int16_t r = StartReadingFile(file, &reader);
  if (r != 0) {
    ShowFileReadError(r);
    return r;
  }
  if (loadType == kLoadWholeDiagram) {
    ClearDiagram();
    g_loadClearedDiagram = true;
  }
  int16_t expected = loadType == kLoadPageFile ? kExpectPageFile : kExpectDiagram;
  int16_t version = 0;
  r = CheckFileHeader(&reader, &version, &expected);
  if (r < 0) {
    ShowFileReadError(r);
    return r;
  }
  if (r == kLoadWrongType) {
    ShowErrorMessage(270);
    return r;
  }
  if (r == kLoadNewerVersion) {
    ShowErrorMessage(67);
    return r;
  }
  if (expected == kExpectDiagramPages) loadType = kLoadDiagramPages;
  if (!CallAcceptFileVersionHook(file, version, loadType)) return kLoadTooManyObjects;

  int32_t highest = -1;
  DocumentFontTable fonts;
  int16_t printerApplied = 0;
  r = ReadDocumentBlocks(&reader, version, loadType, &highest, &fonts, &printerApplied);
  if (r == kMsgDataStructureError) {
    ShowErrorMessage(kMsgDataStructureError);
    return kLoadTooManyObjects;
  }
  if (r != 0) {
    ShowFileReadError(r);
    return r;
  }
  std::vector<ObjectId> before = AllPages();

  g_fontsRemapped = 0;
  if (DocumentFontsDiffer(fonts)) {
    g_fontsRemapped = 1;
    shell::ShowStatusText(4377);
    if (!BuildDocumentFontMap(fonts)) {
      ShowErrorMessage(247);
      shell::ClearStatusText();
      return kLoadTooManyObjects;
    }
  }
  auto endFontMap = [&]() {
    if (g_fontsRemapped) {
      FreeDocumentFontMap();
      shell::ClearStatusText();
    }
  };

  LoadArrowheadTables();
  std::vector<ObjectId> inserted;
  int16_t ok = ReadObjectStream(&reader, version, loadType, highest, g_fontsRemapped, &inserted);
  ReleaseArrowheadTables();
  if (!ok) {
    if (loadType == kLoadWholeDiagram) EnsureDocumentRoot();
    endFontMap();
    return kLoadTooManyObjects;
  }

  if (loadType == kLoadWholeDiagram || loadType == kLoadPageFile) {
    ObjectId first = loadType == kLoadPageFile && !inserted.empty() ? inserted.front() : 0;
    if (!CallAfterLoadHook(file, version, loadType, first)) {
      if (loadType == kLoadPageFile) DeleteInsertedPages(inserted);
      else ClearDiagram();
      endFontMap();
      return kLoadTooManyObjects;
    }
  } else if (!CallAfterInsertPagesHook(file, version, loadType,
                                       static_cast<int16_t>(inserted.size()), inserted.data())) {
    DeleteInsertedPages(inserted);
    endFontMap();
    return kLoadTooManyObjects;
  }

  shell::RefreshMasterPageTexts();
  std::vector<ObjectId> readPages = loadType == kLoadWholeDiagram ? AllPages() : inserted;
  ObjectId show = !inserted.empty() ? inserted.front() : GetFirstChild(GetPageListHeader(1));
  if (!HasFileFeature(version, FileFeature::SettingsBlock)) NormalizeOldPages(readPages);
  if (loadType != kLoadWholeDiagram) {
    if (show) engine::MakePageCurrent(show, 1);
  } else {
    if (!HasFileFeature(version, FileFeature::CurrentRecord))
      GiveOldPagesMasterPage(LastReadWasSwapped() ? 1 : 0);
    if (!shell::ReopenPageWindows()) {
      ObjectId picked = readPages.empty() ? 0 : shell::PickPageInStructure(191);
      if (picked == 0) picked = show;
      if (picked) engine::MakePageCurrent(picked, 1);
    }
    shell::RefreshRibbon();
    if (!HasFileFeature(version, FileFeature::Buffers)) AppendMissingBuffers();
  }
  if (g_fontsRemapped) {
    for (ObjectId p : readPages) {
      if (shell::FindObjectPageWindow(p) != 0) continue;
      engine::RedrawPage(p);
      SetObjectField(p, ObjectField::TextsLaidOut, 1);
    }
  }
  if (version < kCurrentFileVersion) CallOnOldFileVersionHook(version, kCurrentFileVersion);
  if (!HasFileFeature(version, FileFeature::SettingsBlock)) {
    shell::RecomputeChartSizes();
    if (loadType == kLoadWholeDiagram) shell::RunZoomCommand(203);
  } else if (printerApplied) {
    shell::RecomputeChartSizes();
  }
  if (!HasFileFeature(version, FileFeature::PortOwnedEnds)) RecomputePortOwnedEnds();
  if (g_fontsRemapped && GetHookTable().AfterFontsRemapped) {
    std::vector<ObjectId> pages = loadType == kLoadWholeDiagram ? AllPages() : inserted;
    CallAfterFontsRemappedHook(pages.data(), static_cast<int16_t>(pages.size()),
                               loadType != kLoadWholeDiagram ? 1 : 0, 1);
  }
  endFontMap();
  (void)before;
  return 0;
}

int16_t InsertPagesFromFile(const char* path, int16_t pageFile) {
  if (engine::GetCurrentPage() == 0) return 0;
  win::HFILE file = 0;
  return LoadDiagramFile(path, &file, pageFile ? kLoadPageFile : kLoadDiagramPages);
}

// ---- Saving ----

namespace {

constexpr const char* kSaveSuffix = "$$$";

std::string FolderOf(const char* target) {
  std::string folder(target ? target : "");
  size_t slash = folder.find_last_of("\\/:");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// "QV", six letters or digits, ".$$$": the name of a save's new file.
bool IsSaveFileName(const std::string& name) {
  if (name.size() != 12 || name[8] != '.' || name.compare(9, 3, kSaveSuffix) != 0) return false;
  if ((name[0] != 'Q' && name[0] != 'q') || (name[1] != 'V' && name[1] != 'v')) return false;
  for (size_t i = 2; i < 8; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A name no file of the target's folder has, in that folder.
std::string TempNameBeside(const char* target, const char* suffix) {
  std::string folder = FolderOf(target);
  static uint32_t counter = 0;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "QV%06X.%s",
                  static_cast<unsigned>((win::GetTickCount() + ++counter) & 0xFFFFFF), suffix);
    std::string candidate = folder + name;
    if (win::GetFileAttributes(candidate.c_str()) < 0) return candidate;
  }
  return folder + "QVSAVE00." + suffix;
}

// The new file of a save, held as in use while it exists under its
// temporary name, so that another instance's clean-up leaves it alone.
struct SaveFile {
  std::string name;
  int hold = -1;
  ~SaveFile() { win::ReleaseFileHold(hold); }
};

bool CreateSaveFile(const char* target, SaveFile* out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = TempNameBeside(target, kSaveSuffix);
    if (FileCreateEmpty(Lps(name.c_str()).c_str()) != 0) return false;
    int hold = win::HoldFileInUse(name.c_str());
    if (hold >= 0) {
      out->name = name;
      out->hold = hold;
      return true;
    }
    // Another instance cleaned the folder between the two calls.
  }
  return false;
}

// Removes the new files of saves into the target's folder that were cut
// short (the program ended during the save); a save still running in
// another instance holds its file and keeps it.
void RemoveLeftoverSaveFiles(const char* target) {
  std::string folder = FolderOf(target);
  for (const std::string& name : win::FileNamesIn(folder.c_str()))
    if (IsSaveFileName(name)) win::DeleteFileUnlessHeld((folder + name).c_str());
}

SaveStepObserver g_saveStepObserver = nullptr;

void ReachedSaveStep(SaveStep step) {
  if (g_saveStepObserver) g_saveStepObserver(step);
}

// Gives the complete new file the target's name in one step: the target
// names the old file until it names the new one. 0 or a file code.
int16_t ReplaceTarget(const char* target, const std::string& written) {
  return win::ReplaceFileAtomically(written.c_str(), target) == 0 ? kFileOk : kFileIoError;
}

uint16_t AttributeMessage(int attributes) {
  if (attributes < 0) return 0;
  if (attributes & win::FA_READONLY) return 4373;
  if (attributes & win::FA_HIDDEN) return 4374;
  if (attributes & win::FA_SYSTEM) return 4375;
  if (attributes & win::FA_DIRECTORY) return 4376;
  return 0;
}

}  // namespace

int16_t SaveFileAs(uint32_t saveType, const char* title, char* path, char* fileTitle,
                   char* directory, int16_t ask, const ObjectId* pages, int16_t pageCount) {
  char keptPath[kPathBufferSize], keptTitle[kPathBufferSize], keptDirectory[kPathBufferSize];
  CopyName(keptPath, path);
  CopyName(keptTitle, fileTitle);
  CopyName(keptDirectory, directory);
  for (int round = 0;; ++round) {
    if (ask || round > 0) {
      uint32_t mask = saveType, defaultType = saveType;
      if (saveType == kSaveWholeDiagram) CallGetOpenFileTypesHook(&mask, &defaultType);
      else if (saveType == 3) mask = defaultType = 0x10000;
      const char* dialogTitle = title ? title : win::MAKEINTRESOURCE(5427);
      if (ChooseSaveFile(0, mask, defaultType, 1, dialogTitle, path, fileTitle, directory,
                         kPathBufferSize) == 0) {
        CopyName(path, keptPath);
        CopyName(fileTitle, keptTitle);
        CopyName(directory, keptDirectory);
        return 0;
      }
    }
    if (uint16_t message = AttributeMessage(win::GetFileAttributes(path))) {
      ShowErrorMessage(message);
      continue;
    }
    // The user setting NoBackupFile is still read and written but changes
    // nothing: no backup file is ever left, since the new file replaces the
    // old one in one step once it is complete.
    RemoveLeftoverSaveFiles(path);
    SaveFile saveFile;
    if (!CreateSaveFile(path, &saveFile)) {
      ShowErrorMessage(71);
      continue;
    }
    const std::string& written = saveFile.name;
    ReachedSaveStep(SaveStep::Created);
    win::HFILE file = 0;
    if (OpenFileReadWrite(Lps(written.c_str()).c_str(), &file) != 0) {
      FileDelete(Lps(written.c_str()).c_str());
      ShowErrorMessage(69);
      continue;
    }
    int16_t result;
    bool messageShown = true;
    {
      BusyCursor busy;
      switch (saveType) {
        case kSaveWholeDiagram:
        case kSaveQuorvelDiagram:
          result = save_diagram(file, 0, nullptr, 0);
          break;
        case kSaveDiagramFromPages:
          result = save_diagram(file, 2, pages, pageCount);
          break;
        case kSavePages:
        case kSaveQuorvelPages:
        case kSaveMasterPages:
          result = save_diagram(file, 1, pages, pageCount);
          break;
        case kSaveEarlierFormat:
          result = save_diagram_earlier(file);
          break;
        default:
          result = 0;
          // With a writer installed the writer alone fills the file, also
          // for the text file type a report is saved as.
          if (saveType == kSaveObjectText && !GetHookTable().WriteSaveAsData &&
              !WriteObjectTextFile(file, engine::GetCurrentObject()))
            result = 1;
          if (result == 0) {
            if (GetHookTable().WriteSaveAsData) {
              result = CallWriteSaveAsDataHook(file, saveType) ? 0 : 1;
              messageShown = false;
            } else if (saveType != kSaveObjectText) {
              result = 1;  // nothing can write this type
              messageShown = false;
            }
          }
          break;
      }
    }
    if (result == 0) ReachedSaveStep(SaveStep::Written);
    // Closing flushes the file to the disk.
    if (CloseFile(file) != 0 && result == 0) {
      ShowErrorMessage(70);
      result = 1;
    }
    if (result == 0) {
      ReachedSaveStep(SaveStep::Flushed);
      int16_t r = ReplaceTarget(path, written);
      if (r == 0) {
        ReachedSaveStep(SaveStep::Replaced);
        return 1;
      }
      FileDelete(Lps(written.c_str()).c_str());
      ReportFileWriteError(r);
      continue;
    }
    FileDelete(Lps(written.c_str()).c_str());
    if (result == kSaveRefusedByHook) return 0;
    if (!messageShown) {
      // The method's writer reports its own failures, and a type nothing
      // writes fails the same way again: no second attempt.
      if (!GetHookTable().WriteSaveAsData) ShowErrorMessage(59);
      return 0;
    }
  }
}

void SetSaveStepObserver(SaveStepObserver observer) { g_saveStepObserver = observer; }

int16_t SaveDataAs(SaveAsDataWriter writer, const char* defaultPath, const char* title,
                   uint16_t typeLow, uint16_t typeHigh) {
  WriteSaveAsDataHook previous = GetHookTable().WriteSaveAsData;
  SetWriteSaveAsDataHook(writer);
  uint32_t type = (static_cast<uint32_t>(typeHigh) << 16) | typeLow;
  if (type == 0) type = 3;
  char path[kPathBufferSize], fileTitle[kPathBufferSize] = {}, directory[kPathBufferSize] = {};
  CopyName(path, defaultPath);
  int16_t r = SaveFileAs(type, title ? title : "Save data as", path, fileTitle, directory, 1,
                         nullptr, 0);
  SetWriteSaveAsDataHook(previous);
  return r;
}

namespace {

int16_t WriteTextOf(NativeWriter& w, ObjectId object, std::unordered_set<ObjectId>* path) {
  BlockHandle block = static_cast<BlockHandle>(GetObjectFieldForEdit(object, ObjectField::Text, 1));
  if (block == 0 || !path->insert(object).second) return w.error;
  BlockHandle buffer = engine::GetTextBuffer(block);
  int32_t length = engine::GetTextBlockField(block, engine::TextBlockField::Length);
  if (buffer && length > 0 && GetHandleSize(buffer) >= static_cast<uint32_t>(length)) {
    // A copy: the referenced texts may be changed by their own snapshots.
    std::vector<uint8_t> text(static_cast<const uint8_t*>(GetHandleData(buffer)),
                              static_cast<const uint8_t*>(GetHandleData(buffer)) + length);
    int32_t at = 0, start, end;
    uint32_t id;
    while (FindTextReferenceIn(text.data(), at, length, &id, &start, &end)) {
      w.Bytes(text.data() + at, static_cast<size_t>(start - at));
      if (IsValidObject(id)) WriteTextOf(w, id, path);
      at = end;
    }
    w.Bytes(text.data() + at, static_cast<size_t>(length - at));
  }
  path->erase(object);
  return w.error;
}

}  // namespace

int16_t WriteObjectTextFile(win::HFILE file, ObjectId object) {
  NativeWriter w;
  w.file = file;
  std::unordered_set<ObjectId> path;
  WriteTextOf(w, object, &path);
  if (w.Flush() != 0) {
    ReportFileWriteError(w.error);
    return 0;
  }
  return 1;
}

}  // namespace store
