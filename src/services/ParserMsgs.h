#pragma once
// The parser's message table: the texts of its parse errors, shown by code through the runtime
// protocol (a box in the GUI, answered and logged headless).
#include <cstdint>

namespace Qrbinfo_ns {
struct MessageTableEntry;
}

namespace Qrbparser {

// Parse error codes of a node.
constexpr std::int8_t PARSER_ERR_NOT_CLOSED = -2;
constexpr std::int8_t PARSER_ERR_NOT_OPENED = -3;
constexpr std::int8_t PARSER_ERR_IDENTIFIER = -4;
constexpr std::int8_t PARSER_ERR_OPERAND = -5;
constexpr std::int8_t PARSER_ERR_DELIMITER = -7;
constexpr std::int8_t PARSER_ERR_TOO_DEEP = -8;

class TParserMsgs {
 public:
  static TParserMsgs& Instance();
  const Qrbinfo_ns::MessageTableEntry* GetTable() const;
  int GetCount() const;
  // The message code of an error code; unknown codes give the "unhandled state" message.
  std::uint32_t CodeOf(std::int8_t error) const;
  // Registers the table with the protocol (once; later calls do nothing).
  void Register();

 private:
  TParserMsgs() = default;
};

// Registers the table at program start.
void RegisterParserMessages();

}  // namespace Qrbparser
