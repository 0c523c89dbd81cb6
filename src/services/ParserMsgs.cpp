/*
 * Keeps the parser's error texts and turns a node's error code into the message code under which
 * its text is registered. Registration passes the static table to the formatter and has to come
 * before a message is shown by code; ReportError in ParserNodes.cpp sees to that itself.
 */
#include "services/ParserMsgs.h"

#include <mutex>

#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"

namespace Qrbparser {

namespace {

// Texts with two %s take the indent first and the error position second, as ReportError passes
// them.
const Qrbinfo_ns::MessageTableEntry kParserMessages[] = {
    {0xA1130010, L"%s Bracket never closed, at %s"},
    {0xA1130011, L"%s Bracket never opened, at %s"},
    {0xA1130020, L"%s Invalid Identifier Name at %s"},
    {0xA1130030, L"%s Operand missing at %s"},
    {0xA1130040, L"%s String delimiter error %s"},
    {0xA1130001, L"Parser set to unhandled state!"},
    {0xA1130050, L"%s Expression nested too deeply at %s"},
};

}  // namespace

TParserMsgs& TParserMsgs::Instance() {
  static TParserMsgs instance;
  return instance;
}

const Qrbinfo_ns::MessageTableEntry* TParserMsgs::GetTable() const { return kParserMessages; }

int TParserMsgs::GetCount() const {
  return static_cast<int>(sizeof kParserMessages / sizeof kParserMessages[0]);
}

std::uint32_t TParserMsgs::CodeOf(std::int8_t error) const {
  switch (error) {
    case PARSER_ERR_NOT_CLOSED: return 0xA1130010;
    case PARSER_ERR_NOT_OPENED: return 0xA1130011;
    case PARSER_ERR_IDENTIFIER: return 0xA1130020;
    case PARSER_ERR_OPERAND: return 0xA1130030;
    case PARSER_ERR_DELIMITER: return 0xA1130040;
    case PARSER_ERR_TOO_DEEP: return 0xA1130050;
    default: return 0xA1130001;
  }
}

void TParserMsgs::Register() {
  static std::once_flag once;
  // ReportError comes here for each error, so the flag keeps the table from being registered
  // twice, also between threads.
  std::call_once(once,
                 [this] { Qrbinfo_ns::InfoFormatter().RegisterMessages(GetTable(), GetCount()); });
}

void RegisterParserMessages() { TParserMsgs::Instance().Register(); }

}  // namespace Qrbparser
