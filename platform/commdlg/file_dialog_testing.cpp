#include "platform/commdlg/file_dialog_testing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

namespace win::forms::testing {
namespace {

RealFileDialogSeen g_seen;

// A key as the window system delivers it: to the dialog's window, which
// hands it to the focus widget after the shortcuts and default button
// have had their say.
void Key(QWidget* dialog, int key, const QString& text) {
  QWindow* window = dialog->windowHandle();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(window, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(window, &release);
}

void TypeAndPressEnter(QFileDialog* dialog, const QString& typed, const QString& picture) {
  auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
  g_seen.shown = true;
  g_seen.title = dialog->windowTitle().toStdString();
  g_seen.folder = dialog->directory().absolutePath().toStdString();
  g_seen.name = edit ? edit->text().toStdString() : "";
  if (!edit) {
    dialog->reject();
    return;
  }
  // A person's dialog is the active window with the name box focused; the
  // dialog follows the typing only there.
  dialog->activateWindow();
  edit->setFocus();
  QElapsedTimer wait;
  wait.start();
  while (!edit->hasFocus() && wait.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  edit->selectAll();
  for (QChar ch : typed) Key(dialog, ch.toUpper().unicode(), QString(ch));
  // The name box's completion list would take the Enter meant for the
  // dialog; a person sees it close as they finish typing the whole name.
  if (QCompleter* completer = edit->completer())
    if (completer->popup() && completer->popup()->isVisible()) completer->popup()->hide();
  if (!picture.isEmpty()) dialog->grab().save(picture, "PNG");
  edit->setFocus();
  Key(dialog, Qt::Key_Return, "\r");
}

}  // namespace

void TypeInNextRealFileDialog(const std::string& typed, const std::string& picture) {
  g_seen = RealFileDialogSeen{};
  auto* timer = new QTimer(QCoreApplication::instance());
  auto* clock = new QElapsedTimer;
  clock->start();
  const QString text = QString::fromStdString(typed);
  const QString shot = QString::fromStdString(picture);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, text, shot] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    const bool ready = dialog && dialog->isVisible();
    if (!ready && clock->elapsed() < 10000) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (ready) TypeAndPressEnter(dialog, text, shot);
  });
  timer->start(20);
}

RealFileDialogSeen WhatTheFileDialogShowed() { return g_seen; }

}  // namespace win::forms::testing
