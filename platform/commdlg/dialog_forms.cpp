// The common dialogs' forms: the file dialogs through Qt's file dialog
// (the print dialogs' forms are in dialog_forms_print.cpp).
#include "platform/commdlg/dialog_forms.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/kernel/file_paths.h"
#include "platform/user/user.h"

namespace win::forms {
namespace {

// ---- File dialogs ----

// Where Qt's dialog opens: a host folder and a name in it, both UTF-8.
struct HostStart {
  std::string folder;
  std::string name;
};

bool IsFolder(const std::string& hostPath) {
  std::error_code error;
  return !hostPath.empty() && std::filesystem::is_directory(hostPath, error);
}

// The program gives an initial folder and a name that may be a whole path
// of its own (Save As of a named diagram) or a pattern such as "*.QVD"
// (which the filters already show, so no name is preselected). A folder
// that does not exist is left to Qt's default, as the program's would be.
HostStart HostStartOf(const FileDialogRequest& request) {
  HostStart start;
  if (!request.initialDir.empty()) {
    std::string folder = HostPathOf(request.initialDir.c_str());
    if (IsFolder(folder)) start.folder = folder;
  }
  const std::string& name = request.initialName;
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return start;
  if (name.find_first_of("\\/:") == std::string::npos) {
    start.name = AnsiToUtf8(name);
    return start;
  }
  const bool absolute = name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':');
  std::filesystem::path whole(absolute || start.folder.empty() ? HostPathOf(name.c_str())
                                                               : HostPathIn(start.folder, name.c_str()));
  std::string folder = whole.parent_path().string();
  if (IsFolder(folder)) start.folder = folder;
  start.name = whole.filename().string();
  return start;
}

bool ShowFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  QFileDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(AnsiToUtf8(
      request.title.empty() ? (request.kind == FileDialogKind::Open ? "Open" : "Save As") : request.title)));
  dialog.setAcceptMode(request.kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.kind == FileDialogKind::Open && (request.flags & OFN_FILEMUSTEXIST)
                         ? QFileDialog::ExistingFile
                         : QFileDialog::AnyFile);
  // The model asks about replacing a file itself.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  QStringList filters;
  for (const auto& [description, pattern] : request.filters) {
    QString patterns = QString::fromStdString(AnsiToUtf8(pattern));
    patterns.replace(';', ' ');
    filters << QString::fromStdString(AnsiToUtf8(description)) + " (" + patterns + ")";
  }
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = request.filterIndex >= 1 && request.filterIndex <= static_cast<DWORD>(filters.size())
                    ? static_cast<int>(request.filterIndex) - 1
                    : 0;
    dialog.selectNameFilter(filters[index]);
  }
  // The program speaks DOS paths ("C:\\DIR\\NAME.QVD"); Qt's dialog the
  // host's. The folder and name go over converted, the answer comes back in
  // the program's form.
  HostStart start = HostStartOf(request);
  if (!start.folder.empty()) dialog.setDirectory(QString::fromStdString(start.folder));
  if (!start.name.empty()) dialog.selectFile(QString::fromStdString(start.name));
  if (!request.defaultExtension.empty())
    dialog.setDefaultSuffix(QString::fromStdString(AnsiToUtf8(request.defaultExtension)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    answer->cancel = true;
    return true;
  }
  answer->cancel = false;
  answer->name = ProgramPathOf(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath().toStdString());
  answer->filterIndex = static_cast<DWORD>(filters.indexOf(dialog.selectedNameFilter()) + 1);
  answer->replaceExisting = true;
  return true;
}

}  // namespace

void InstallDialogForms() {
  SetFileDialogPresenter(ShowFileDialog);
  SetPrintDlgPresenter(RunPrintDialogForm);
}

void RemoveDialogForms() {
  SetFileDialogPresenter(nullptr);
  SetPrintDlgPresenter(nullptr);
}

}  // namespace win::forms
