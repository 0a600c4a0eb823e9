// The zoom of pages: 10 to 400 percent, kept in both halves of each page's
// Zoom field; the zoom commands, the Page Zoom dialog and the fitting
// computations.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace shell {

constexpr int16_t kMinZoom = 10;
constexpr int16_t kMaxZoom = 400;
// ComputeFitZoom's answer when the objects already fit at the present zoom.
constexpr int16_t kZoomAlreadyFits = 0x7FFF;
// The Page Zoom dialog.
constexpr uint16_t kZoomDialogId = 671;

void OpenZoomDialog(int16_t command);
void ApplyZoom(int16_t percent, int16_t current, int16_t all, int16_t future, int16_t fitPage,
               int16_t fitObjects);
int16_t ComputeFitZoom(store::ObjectId page, store::Rect* out, int16_t objects);
int16_t ComputeFitPageZoom();
int16_t ComputeFitObjectsZoom();
int16_t MaxZoomWithoutScrollBars(win::HWND window);
void ApplyPageZoom(store::ObjectId page, int16_t percent);
void ApplyPageZoomAround(store::ObjectId page, int16_t percent, const store::Rect* rect);
// The next zoom step of Enlarge (198) or Reduce (199) from z; z itself when
// there is none.
int16_t NextZoomStep(int16_t command, int16_t z);
void StepZoomCommand(int16_t command);
void ApplyZoomCommand(int16_t command);
void ZoomToAreaCommand(int16_t command);
void ZoomToAreaAction();
void ZoomToRect(store::ObjectId page, const store::Rect* rect);
int16_t GetCurrentPageZoom();
// The zoom percent of a page (the low word of its Zoom field).
uint16_t GetPageZoom(store::ObjectId page);

}  // namespace shell
