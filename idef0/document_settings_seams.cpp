/*
 * Passes one settings exchange a writer to save and a reader to load, then brings the page mode in
 * line with what was read.
 */
#include "idef0/document_settings_seams.h"

#include "method/page_modes.h"
#include "method/document_settings_exchange.h"
#include "method/method_settings.h"
#include "method/model_versions.h"
#include "store/engine_interface.h"

namespace idef0 {

namespace {

constexpr uint16_t kSaveSettingsFailedId = 62493;

}  // namespace

int16_t SaveDocumentSettings() {
  const int16_t saved = method::ExchangeDocumentSettings(method::WriteDocumentSettingItem);
  if (!saved) api::ShowErrorBox(api::GetStringResource(kSaveSettingsFailedId));
  return saved;
}

int16_t LoadDocumentSettings() {
  method::MethodSettings& settings = method::GetMethodSettings();
  if (settings.LoadedSettingsVersion <= 21 && !method::AcceptSettingsVersion()) return 0;
  // Noted before the exchange can overwrite it; an unchanged mode gets an explicit request to
  // reload the bars.
  const int16_t modeBefore = settings.CurrentMethodMode;
  method::ExchangeDocumentSettings(method::ReadDocumentSettingItem);
  if (settings.CurrentMethodMode == modeBefore) method::RequestBarReload(1);
  method::ApplyPageMode();
  return 1;
}

}  // namespace idef0
