#pragma once
// The process-wide reader of the constants file "Consts.ini": the last resort of every named
// constant of the model, by section "Default" and by a section per device hardware type.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {
class MemIniFile;
}

namespace Mpd_ns {

class IMPObject;

class TConstants {
 public:
  static TConstants& Instance();
  ~TConstants();

  // The name without its part up to the first "."; the section named by the decimal hardware
  // type of the object's device wins over "Default". 0 when neither has the key.
  std::int32_t Lookup(const std::wstring& name, IMPObject* object);
  // Replaces the file's content (read from the working folder on first use otherwise).
  void SetLines(const std::vector<std::wstring>& lines);
  // The text used when there is no "Consts.ini".
  static const std::vector<std::wstring>& GetBuiltInText();

 private:
  TConstants();
  void LoadOnce();

  std::mutex mutex_;
  std::unique_ptr<Platform::MemIniFile> ini_;
  bool loaded_ = false;
};

}  // namespace Mpd_ns
