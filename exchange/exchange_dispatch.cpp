/*
 * Runs the engine's import or export dialog and sends the opened file to the reader or writer of
 * the chosen format. A file type is 32 bits: a nonzero low word leaves the work to the engine,
 * while zero there makes the high word pick a row of the tables below. The dialogs call the
 * dispatch functions back, and these record the type in the shared report settings. RunImport
 * reads that record after the dialog to choose its follow-up, and RunExport looks there for the
 * mark left by a kExchangeExp export.
 */
#include "exchange/exchange_dispatch.h"

#include "dictionary/ddx_exchange.h"
#include "exchange/exchange_seams.h"
#include "exchange/report_engine.h"
#include "exports/exports_seams.h"
#include "idef0/idef0.h"
#include "idef1x/idef1x_seams.h"
#include "method/command_hooks.h"
#include "method/node_labels.h"
#include "method/undo_groups.h"
#include "platform/kernel/kernel.h"
#include "store/engine_interface.h"
#include "store/file_dialogs.h"
#include "store/file_types.h"
#include "store/native_file_format.h"

namespace exchange {

namespace {

using FileHandler = int16_t (*)(win::HFILE file);

struct FormatHandler {
  uint16_t format;
  FileHandler handler;
};

// These two fit the cost export to the FileHandler signature by fixing its second argument.
int16_t ExportAbcFile(win::HFILE file) { return idef0::ExportCostFile(file, 1); }
int16_t ExportEzaFile(win::HFILE file) { return idef0::ExportCostFile(file, 2); }

// The current master page as a page file: the same bytes the engine's own
// master page type writes.
int16_t ExportMasterPageFile(win::HFILE file) {
  const store::ObjectId page = api::GetCurrentPage();
  // Without a current master page nothing is written, yet the answer is still 1.
  if (page == 0 || method::GetPageType(page) != method::kPageMaster) return 1;
  // save_diagram gives 0 for success, so its answer is turned round here.
  return store::save_diagram(file, 1, &page, 1) == 0 ? 1 : 0;
}

// The rows' bits add up to kImportFormats, 0x00F7. A format offered without a row would be
// accepted by DispatchImport and read nothing, so table and mask must change together.
constexpr FormatHandler kReaders[] = {
    {kExchangeAml, ImportAmlFile},
    {kExchangeIdl, ImportIdlFile},
    {kExchangeSml, ImportSmlFile},
    {kExchangeAbc, idef0::ImportCostFile},
    {kExchangeGls, idef0::ImportGlossaryFile},
    {kExchangeDdx, dictionary::ImportDictionary},
    {kExchangeNdt, ImportNodeTreeFile},
};

// The bits add up to kMasterPageExportFormats, 0x3FF7; kExportFormats is the same less
// kExchangeMsp (0x0100), which needs a master page.
constexpr FormatHandler kWriters[] = {
    {kExchangeAml, ExportAmlFile},
    {kExchangeIdl, ExportIdlFile},
    {kExchangeSml, ExportSmlFile},
    {kExchangeAbc, ExportAbcFile},
    {kExchangeGls, idef0::ExportGlossaryFile},
    {kExchangeDdx, dictionary::ExportDictionary},
    {kExchangeNdt, ExportNodeTreeFile},
    {kExchangeMsp, ExportMasterPageFile},
    {kExchangeEza, ExportEzaFile},
    {kExchangeExp, ExportDatabase},
    {kExchangeImf, idef1x::ExportIntegrationMatrix},
    {kExchangeSql, idef1x::ExportSqlDefinitions},
    {kExchangeCml, idef1x::ExportRepositoryScript},
};

template <size_t N>
FileHandler FindHandler(const FormatHandler (&table)[N], uint16_t format) {
  for (const FormatHandler& row : table)
    if (row.format == format) return row.handler;
  return nullptr;
}

// For example, type 0x00200000 splits into engine word 0 and method word 32, kExchangeGls.
uint16_t EngineWord(uint32_t type) { return static_cast<uint16_t>(type & 0xFFFF); }
uint16_t MethodWord(uint32_t type) { return static_cast<uint16_t>(type >> 16); }

// The engine's types that read pages into the open model: the program's
// page files, the earlier product's pages and master page files.
bool IsPageRead(uint16_t engineWord) {
  return engineWord == store::kFileTypeQuorvelPage || engineWord == store::kFileTypePage ||
         engineWord == store::kFileTypeMasterPage;
}

int16_t RunImport() {
  ReportSettings& s = GetReportSettings();
  // The method formats are offered in the high word. The old lastImport is the preset, and
  // DispatchImport replaces it while the dialog runs, so the words must be taken only afterwards.
  const int16_t done = store::RunFileImportDialog(static_cast<uint32_t>(kImportFormats) << 16,
                                                  s.lastImport, DispatchImport);
  if (!done) return 0;
  const uint16_t engineWord = EngineWord(s.lastImport);
  const uint16_t methodWord = MethodWord(s.lastImport);
  if (engineWord == 0) {
    // The readers that make pages leave the branch/join analysis stale.
    if (methodWord == kExchangeAml || methodWord == kExchangeIdl || methodWord == kExchangeNdt)
      exports::FreeBranchJoinTable();
    return 1;
  }
  // The two delimited text types skip the page follow-up below.
  if (methodWord == 0 && (engineWord == store::kFileTypeTextByDelimiters ||
                          engineWord == store::kFileTypeTextByBlockCount))
    return 1;
  // Pages were read: they are brought up to date at the next tick.
  method::FinishImportRead();
  return 1;
}

int16_t RunExport() {
  ReportSettings& s = GetReportSettings();
  const store::ObjectId page = api::GetCurrentPage();
  const bool master = page != 0 && method::GetPageType(page) == method::kPageMaster;
  const uint16_t formats = master ? kMasterPageExportFormats : kExportFormats;
  // On a master page the dialog starts from the engine's master page type instead of the last
  // export.
  const uint32_t preset = master ? store::kFileTypeMasterPage : s.lastExport;
  const int16_t written = store::RunFileExportDialog(
      nullptr, static_cast<uint32_t>(formats) << 16, preset, DispatchExport);
  if (s.exportMark == 0) return written;
  // The name may now stand for the user's own old file, when the save
  // failed and was cancelled: only a written placeholder goes.
  if (written) return DeleteExportPlaceholder();
  // Clears the mark without deleting, so that a later export does not take it for its own.
  s.exportMark = 0;
  return 0;
}

}  // namespace

int16_t RunExchangeCommand(int16_t direction) {
  return direction == 0 ? RunImport() : RunExport();
}

int16_t DispatchImport(win::HFILE file, uint32_t type) {
  GetReportSettings().lastImport = type;
  const uint16_t engineWord = EngineWord(type);
  // This callback comes before the engine's own read, the last chance to prepare the model for
  // incoming pages.
  if (MethodWord(type) == 0 && IsPageRead(engineWord)) method::PrepareImportRead();
  if (engineWord != 0) return 1;
  FileHandler reader = FindHandler(kReaders, MethodWord(type));
  if (!reader) return 1;
  SetExchangeFile(file);
  // The whole read undoes as one step.
  method::BeginUndoGroup();
  // The reader's answer is dropped; the undo group and the exchange file are closed whatever it
  // gave.
  reader(file);
  method::EndUndoGroup();
  SetExchangeFile(0);
  return 1;
}

int16_t DispatchExport(win::HFILE file, uint32_t type) {
  ReportSettings& s = GetReportSettings();
  s.lastExport = type;
  if (EngineWord(type) != 0) return 1;
  const uint16_t methodWord = MethodWord(type);
  FileHandler writer = FindHandler(kWriters, methodWord);
  if (!writer) return 1;
  BeginFileWrite(file);
  const int16_t result = writer(file);
  // Write errors are gathered between BeginFileWrite and this call, which therefore follows even a
  // writer that failed.
  const int16_t written = EndFileWrite();
  // Set before the error test, so RunExport finds the mark after a failed write too and can clear
  // it.
  if (methodWord == kExchangeExp) s.exportMark = file;
  if (!written) return 0;
  // Only the master page writer's own answer counts, because save_diagram reports failure through
  // it; for the others the write check above decides.
  return methodWord == kExchangeMsp ? result : 1;
}

int16_t DeleteExportPlaceholder() {
  ReportSettings& s = GetReportSettings();
  win::OFSTRUCT info{};
  // OF_DELETE removes the file by name and leaves no open handle to close.
  win::OpenFile(store::GetExchangeFileName(), &info, win::OF_DELETE);
  s.exportMark = 0;
  return 1;
}

}  // namespace exchange
