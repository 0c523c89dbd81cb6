#pragma once
// The process-wide reader of the constants file "Consts.ini": the last resort of every named
// constant of the model, by section "Default" and by a section per device hardware type.
// Class: TConstants.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Mpd_ns {

class IMPObject;

class TConstants {
 public:
  // The one instance; it reads the file the first time it is asked for.
  static TConstants& Instance();
  ~TConstants();
  TConstants(const TConstants&) = delete;
  TConstants& operator=(const TConstants&) = delete;

  // The value of the key for the object: the name without its part up to the first "."; the
  // section named by the decimal hardware type of the object's device wins over "Default" when
  // it holds the key. A key that no section holds answers 0; a look-up adds nothing.
  std::uint32_t GetConst(const std::wstring& name, IMPObject* object);
  // Reads "Consts.ini" from the working folder, or the built-in text when there is none.
  void ReadIniFile();
  // Reads the lines as the content of the constants file.
  void SetLines(const std::vector<std::wstring>& lines);
  // The text read when there is no "Consts.ini".
  static const std::vector<std::wstring>& GetBuiltInText();

 private:
  TConstants();
  void ReadLines(const std::vector<std::wstring>& lines);

  using TSection = std::unordered_map<std::wstring, std::uint32_t>;
  std::mutex mutex_;
  std::unordered_map<std::wstring, TSection> sections_;
};

}  // namespace Mpd_ns
