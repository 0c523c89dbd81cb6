/*
 * Reads and writes the device server's registration values in the settings store. Reading looks at
 * the user scope before the machine scope, while registering and unregistering touch the user
 * scope alone. The process ID stored beside the port marks whose registration it is when the
 * values are taken back.
 */
#include "QRBCSLib/CSRegistration.h"

#include <optional>

#include "Platform/SettingsStore.h"
#include "QRBCSLib/CSPathToInstall.h"

namespace Qrbcslib_ns {

namespace {

std::optional<Platform::SettingsValue> ReadRegistrationNumber(const wchar_t* name) {
  for (Platform::SettingsScope scope : {Platform::SettingsScope::User, Platform::SettingsScope::Machine}) {
    Platform::SettingsStore& store = Platform::SettingsStore::ForScope(scope);
    // The first scope that has the key decides. If its value is missing or no number, the next
    // scope is not asked, so a user's registration hides the machine's completely.
    if (!store.KeyExists(kCSLocalServerKey)) continue;
    std::optional<Platform::SettingsValue> value = store.ReadValue(kCSLocalServerKey, name);
    if (value && value->kind == Platform::SettingsValueKind::Number) return value;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool ReadRegisteredCSPort(std::uint16_t& port) {
  const std::optional<Platform::SettingsValue> value = ReadRegistrationNumber(kCSPortValue);
  // The stored number is wider than a port: 65536 would be cut to 0 by the cast below. On failure
  // the caller's port keeps its value.
  if (!value || value->number == 0 || value->number > 65535) return false;
  port = static_cast<std::uint16_t>(value->number);
  return true;
}

std::uint32_t ReadRegisteredCSProcessId() {
  const std::optional<Platform::SettingsValue> value = ReadRegistrationNumber(kCSProcessIdValue);
  return value ? value->number : 0;
}

// A server's port, place and process ID go in and out in one change each: a server that ends
// while another registers never takes the other's values with its own, nor leaves half of them.
bool RegisterCSServer(const std::wstring& path, std::uint16_t port, std::uint32_t processId) {
  Platform::SettingsStore& store = Platform::SettingsStore::ForScope(Platform::SettingsScope::User);
  return store.WriteValues(kCSLocalServerKey, {{kCSPortValue, Platform::SettingsValue::FromNumber(port)},
                                               {L"", Platform::SettingsValue::FromString(path)},
                                               {kCSProcessIdValue, Platform::SettingsValue::FromNumber(processId)}});
}

void UnregisterCSServer(std::uint32_t processId) {
  // The path stays in the store, as only the process ID and the port are listed for deletion.
  Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
      .DeleteValuesIf(kCSLocalServerKey, kCSProcessIdValue, Platform::SettingsValue::FromNumber(processId),
                      {kCSProcessIdValue, kCSPortValue});
}

}  // namespace Qrbcslib_ns
