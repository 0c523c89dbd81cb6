#pragma once
// Read access to the stored options of one application of the QRB family: the values of the
// settings key "Software\QRB\<application>[\<sub key>]" of the user's or the machine's scope,
// read once into a cache at construction.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "QRBUtil/SyncObject.h"

namespace Qrbutil_ns {

class TQRBOptions {
 public:
  // scope 2 = the machine's settings, any other value = the user's.
  TQRBOptions(std::int32_t scope, const std::wstring& applicationName, const std::wstring& subKey);
  ~TQRBOptions();
  TQRBOptions(const TQRBOptions&) = delete;
  TQRBOptions& operator=(const TQRBOptions&) = delete;

  // The cached value as a number; 0 when the name is not cached. A cached text that is not a
  // number throws std::invalid_argument (a number out of range std::out_of_range).
  std::int32_t GetIntValue(const std::wstring& name);
  // The cached value as text (a number in decimal); empty when the name is not cached.
  std::wstring GetStringValue(const std::wstring& name);
  // Whether "Software\QRB\<application>" exists in the scope. Creates nothing.
  static bool IsKnownQRBApp(const std::wstring& applicationName, std::int32_t scope);

  bool IsReadOnly() const { return readOnly_; }
  // The key path read, below the scope's root.
  const std::wstring& KeyPath() const { return keyPath_; }

 private:
  using TCache = std::map<std::wstring, std::variant<std::wstring, std::int32_t>>;
  void LoadFromRegistry();

  std::int32_t scope_;
  bool readOnly_;
  std::wstring applicationName_;
  std::wstring subKey_;
  std::wstring keyPath_;
  std::unique_ptr<TCache> cache_;
  TQRBSyncObject lock_;  // "OptionsCS"
};

}  // namespace Qrbutil_ns
