#pragma once
// The device error texts of "Err.Err" beside the program: one line per code, each starting with
// the code in hexadecimal and a colon.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Qrbcslib_ns {

using ErrorMessagesData = std::map<std::uint32_t, std::wstring>;

class ErrorMessages {
 public:
  // Loads the file beside the program.
  ErrorMessages();
  // Loads the given file (tests, tools).
  explicit ErrorMessages(const std::filesystem::path& file);

  // Empties the table and loads "Err.Err" beside the program again.
  void ReadMessageFile();
  // The same from a file of its own. Lines are read as at most 79 characters; a line that does
  // not start with a hexadecimal code and ":" is skipped; a later line of a code replaces it.
  void ReadMessageFile(const std::filesystem::path& file);

  // The whole line stored for the code, its end included; empty for an unknown code.
  std::wstring GetErrorText(std::uint32_t code) const;
  const ErrorMessagesData& GetData() const { return data_; }

  // "Err.Err" in the program's folder.
  static std::filesystem::path DefaultFile();

 private:
  ErrorMessagesData data_;
};

// The process's table, loaded at its first use.
ErrorMessages& GetErrorMessages();

}  // namespace Qrbcslib_ns
