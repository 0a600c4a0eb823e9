// The host: the window model shown on a screen with Qt widgets.
//
// With a display, the program's start-up calls StartHost before it makes
// its first window (and before any drawing call, which would otherwise make
// a plain QGuiApplication). The model stays the truth: top-level windows
// become Qt top-level widgets, child windows child widgets where the model
// places them, painted windows show their surfaces, standard controls are
// Qt widgets mirroring their model state, menus are built from the menu
// model, and a person's mouse and keys are fed to the model as input.
// GetMessage then waits on Qt's event loop.
//
// Without a display (QT_QPA_PLATFORM=offscreen) the same host runs and
// tests read back what it shows.
#pragma once

#include "platform/win_types.h"

namespace win::host {

// Makes the Qt application (a QApplication) when none exists yet. False
// when a Qt application without widgets was made first.
bool EnsureApplication();
// Installs the host as the window model's presenter, with the on-screen
// forms of message boxes and common dialogs. Windows that exist already
// are shown as well. False when no widget application can be had.
bool StartHost();
// Removes the presenter and every widget; the model is untouched.
void StopHost();
bool HostRunning();
// Ends the host and deletes the Qt application, so Qt lets go of what it
// holds (fontconfig's caches) before the process exits. Call it from
// main before returning, never from an exit handler: Qt's own statics may
// be gone by then.
void ShutDownApplication();

// Whether a display is there to show windows on (not the offscreen or
// minimal platform).
bool HasDisplay();

}  // namespace win::host
