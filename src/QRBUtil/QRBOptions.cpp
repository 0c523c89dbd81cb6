/*
 * Loads one application's settings key into an in-memory map when the object is built and answers
 * the getters from that map, so a later change in the store shows only in a new object. Loading
 * walks down the key path level by level, tests whether the path can really be written, then
 * copies the text and number values. Text is turned into a number only when a getter asks for one,
 * so a malformed value fails at that call and not at loading. lock_ guards the map in the loader,
 * the getters and the destructor.
 */
#include "QRBUtil/QRBOptions.h"

#include <climits>
#include <stdexcept>
#include <vector>

#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProcessTools.h"

namespace Qrbutil_ns {

namespace {

using Qrbinfo_ns::InfoFormatter;

Platform::SettingsStore& StoreOf(std::int32_t scope) {
  return Platform::SettingsStore::ForScope(scope == 2 ? Platform::SettingsScope::Machine
                                                      : Platform::SettingsScope::User);
}

// As the classic string-to-integer conversion: decimal with an optional sign, or hexadecimal
// after "$" or "0x"; leading blanks are allowed, nothing else.
std::int32_t TextToInt(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == L' ') ++i;
  // The sign stands before the hexadecimal mark: "-$10" gives -16, while "$-10" throws because '-'
  // is no digit.
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  int base = 10;
  if (i < text.size() && text[i] == L'$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == L'0' &&
             (text[i + 1] == L'x' || text[i + 1] == L'X')) {
    base = 16;
    i += 2;
  }
  // Reached by an empty or blank text and by a bare sign or prefix such as "0x".
  if (i >= text.size())
    throw std::invalid_argument("'" + Platform::ToUtf8(text) + "' is not a valid integer value");
  long long value = 0;
  for (; i < text.size(); ++i) {
    wchar_t c = text[i];
    int d = -1;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (base == 16 && c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (base == 16 && c >= L'A' && c <= L'F') d = c - L'A' + 10;
    if (d < 0)
      throw std::invalid_argument("'" + Platform::ToUtf8(text) + "' is not a valid integer value");
    value = value * base + d;
    // Stops a long text before value can overflow: the largest value let through, times 16 plus
    // 15, still fits a long long. The exact 32-bit range is judged after the loop, once the sign
    // is applied.
    if (value > 0x1FFFFFFFFLL)
      throw std::out_of_range("'" + Platform::ToUtf8(text) + "' is out of range");
  }
  // "$FFFFFFFF" passes the hexadecimal rule and becomes -1; "-$FFFFFFFF" is negative here, misses
  // that rule and throws, as does the decimal text "4294967295".
  if (negative) value = -value;
  // Hexadecimal texts name the 32 bits as they are.
  if (base == 16 && value > INT_MAX && value <= 0xFFFFFFFFLL)
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  if (value < INT_MIN || value > INT_MAX)
    throw std::out_of_range("'" + Platform::ToUtf8(text) + "' is out of range");
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Building the object can create missing levels of the key, so a caller that must not create one
// asks IsKnownQRBApp first, as InitByRegistry does.
TQRBOptions::TQRBOptions(std::int32_t scope, const std::wstring& applicationName,
                         const std::wstring& subKey)
    : scope_(scope),
      // An unknown elevation counts as elevated.
      readOnly_(scope == 2 && TokenIsElevated() == 0),
      applicationName_(applicationName),
      subKey_(subKey),
      cache_(std::make_unique<TCache>()) {
  LoadFromRegistry();
}

TQRBOptions::~TQRBOptions() {
  Qrbinfo_ns::TQRBFI trace(L"~TQRBOptions::TQRBOptions");
  TBAutoLock guard(lock_, true, "OptionsCS");
  cache_.reset();
}

void TQRBOptions::LoadFromRegistry() {
  TBAutoLock guard(lock_, true, "OptionsCS");
  try {
    auto next = std::make_unique<TCache>();
    Platform::SettingsStore& store = StoreOf(scope_);
    std::vector<std::wstring> levels = {L"Software", L"QRB", applicationName_};
    if (!subKey_.empty()) levels.push_back(subKey_);
    // Open one level at a time, creating a missing level only where we may write.
    bool ok = true;
    std::wstring path;
    for (const auto& level : levels) {
      std::wstring candidate = path.empty() ? level : path + L"\\" + level;
      if (!store.KeyExists(candidate) && (readOnly_ || !store.CreateKey(candidate))) {
        ok = false;
        break;
      }
      path = candidate;
    }
    // The deepest level reached; after an early stop this is a parent of the wanted key.
    keyPath_ = path;
    if (!readOnly_) {
      // Only a real write followed by a delete counts as writable. A failure of either makes the
      // object read-only, but the values are still read.
      bool wrote = store.WriteNumber(path, L"TestWrite", 1);
      if (wrote) wrote = store.DeleteValue(path, L"TestWrite");
      if (!wrote) {
        std::wstring shown = L"\\" + path;
        InfoFormatter().PrintMessage(0x2003, L"Registry path is readonly (%s)", shown.c_str());
        std::wstring reason = store.ReadOnlyReason();
        if (!reason.empty())
          InfoFormatter().PrintMessage(0x2003, L"TQRBOptions::LoadFromRegistry - %s",
                                       reason.c_str());
        readOnly_ = true;
      }
    }
    // After an incomplete walk nothing is read and an empty map goes in, so the getters return 0
    // and empty text.
    if (ok) {
      for (const auto& name : store.ValueNames(path)) {
        auto value = store.ReadValue(path, name);
        if (!value) continue;
        switch (value->kind) {
          case Platform::SettingsValueKind::String: (*next)[name] = value->text; break;
          case Platform::SettingsValueKind::Number:
            (*next)[name] = static_cast<std::int32_t>(value->number);
            break;
          // These kinds are left out without a message, so their names read like missing ones.
          case Platform::SettingsValueKind::ExpandString:
          case Platform::SettingsValueKind::Binary: break;
          case Platform::SettingsValueKind::Unknown:
            InfoFormatter().PrintMessage(0x2003, L"Unknown data type for : %s", name.c_str());
            break;
        }
      }
    }
    // Put in place only when complete: if reading throws, the constructor's empty map stays and
    // the getters still have one to search.
    cache_ = std::move(next);
  } catch (...) {
    InfoFormatter().PrintMessage(
        0x2002, L"Exception while writing options to registry. Insufficient rights?");
  }
}

std::int32_t TQRBOptions::GetIntValue(const std::wstring& name) {
  TBAutoLock guard(lock_, false, "OptionsCS");
  auto it = cache_->find(name);
  if (it == cache_->end()) return 0;
  if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
  return TextToInt(std::get<std::wstring>(it->second));
}

std::wstring TQRBOptions::GetStringValue(const std::wstring& name) {
  TBAutoLock guard(lock_, false, "OptionsCS");
  auto it = cache_->find(name);
  if (it == cache_->end()) return {};
  if (const auto* number = std::get_if<std::int32_t>(&it->second)) return std::to_wstring(*number);
  return std::get<std::wstring>(it->second);
}

bool TQRBOptions::IsKnownQRBApp(const std::wstring& applicationName, std::int32_t scope) {
  try {
    Platform::SettingsStore& store = StoreOf(scope);
    // The empty name is ruled out before the last look-up, which would otherwise ask for the bare
    // family key.
    return store.KeyExists(L"Software") && store.KeyExists(L"Software\\QRB") &&
           !applicationName.empty() && store.KeyExists(L"Software\\QRB\\" + applicationName);
  } catch (const std::exception& e) {
    std::wstring message = Platform::FromUtf8(e.what());
    InfoFormatter().PrintMessage(
        0x2005, L"TQRBOptions::IsKnownQRBApp - Could NOT detect AppName(%s)! err(%s)",
        applicationName.c_str(), message.c_str());
  } catch (...) {
    InfoFormatter().PrintMessage(
        0x2005, L"TQRBOptions::IsKnownQRBApp - Could NOT detect AppName(%s)! UNKNOWN-err",
        applicationName.c_str());
  }
  // Reached after an exception: a store that cannot be asked counts as not knowing the
  // application.
  return false;
}

}  // namespace Qrbutil_ns
