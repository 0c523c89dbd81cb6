/*
 * Reads a simulator scenario, or a set of faults alone, from JSON text into plain structures.
 * Parse builds the JSON tree, and the Read functions walk it with small helpers that check type
 * and range and carry the path of the current value for the error message. The first bad value
 * throws a TReadError, which the two public functions turn into false and a text. Both fill a
 * local result and hand it over only at the end, so the caller's object is unchanged after a
 * failure. Keys that the code does not ask for are ignored.
 */
#include "QRBCSSim/CSSimScenario.h"

#include <json/json.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "Platform/Text.h"
#include "QRBUtil/Util.h"

namespace Qrbcssim_ns {

namespace {

// More than any test or benchmark needs, so that a hostile file cannot make the answers grow
// past the frame limit.
constexpr Json::ArrayIndex kMaxEntries = 2000;
// Counted in UTF-8 bytes before conversion, so a character outside ASCII uses up more than one.
constexpr std::size_t kMaxText = 32767;
// A scenario's file, given as bytes or filled to a size.
constexpr std::uint32_t kMaxFileBytes = 16u * 1024u * 1024u;
// All files of a scenario together, so that a short text cannot ask for much memory.
constexpr std::uint64_t kMaxScenarioFileBytes = 64u * 1024u * 1024u;
// The running sum of the "size" values in the scenario being read. It is kept per thread, so
// scenarios read at the same time on different threads do not share a budget.
thread_local std::uint64_t t_scenarioFileBytes = 0;

// Not derived from std::exception, which is why the public functions catch it separately.
struct TReadError {
  std::wstring message;
};

// Joins the path and the reason, as in "devices[0].ip: expected four dotted numbers from 0 to
// 255". It never returns, so the helpers need no return value after it.
[[noreturn]] void Fail(const std::string& where, const char* what) {
  throw TReadError{Platform::FromUtf8(where + ": " + what)};
}

// A missing key reads as null and fails here. Callers therefore test isMember first for optional
// values and leave the test out for required ones such as a block's "id".
std::uint32_t Number(const Json::Value& value, const std::string& where) {
  if (value.isUInt()) return value.asUInt();
  if (value.isInt() && value.asInt() >= 0) return static_cast<std::uint32_t>(value.asInt());
  Fail(where, "expected a number from 0 to 4294967295");
}

// A number, or a dotted text of four parts ("3.0.0.5", an IPv4 address).
std::uint32_t Dotted(const Json::Value& value, const std::string& where) {
  // The points are counted as well, so a text with fewer or more than four parts is refused even
  // if StringToIP accepts it.
  if (value.isString()) {
    std::uint32_t result = 0;
    const std::wstring text = Platform::FromUtf8(value.asString());
    if (!Qrbutil_ns::StringToIP(text, &result) || std::count(text.begin(), text.end(), L'.') != 3)
      Fail(where, "expected four dotted numbers from 0 to 255");
    return result;
  }
  return Number(value, where);
}

// A number, or up to four characters packed with the first in the highest byte ("QRB9").
std::uint32_t FourCC(const Json::Value& value, const std::string& where) {
  if (value.isString()) {
    const std::string text = value.asString();
    // Four characters are all that a 32-bit value can hold.
    if (text.empty() || text.size() > 4) Fail(where, "expected one to four characters");
    return static_cast<std::uint32_t>(Qrbutil_ns::FourCCToInt(text));
  }
  return Number(value, where);
}

std::wstring Text(const Json::Value& value, const std::string& where) {
  if (!value.isString()) Fail(where, "expected a text");
  const std::string text = value.asString();
  if (text.size() > kMaxText) Fail(where, "text too long");
  return Platform::FromUtf8(text);
}

// A missing list comes back as null with size 0, so callers loop over it without asking whether it
// is there. The result refers into the parsed tree and is valid only as long as that tree.
const Json::Value& Array(const Json::Value& object, const char* key, const std::string& where) {
  const Json::Value& value = object[key];
  if (!value.isNull() && !value.isArray()) Fail(where + "." + key, "expected a list");
  if (value.size() > kMaxEntries) Fail(where + "." + key, "too many entries");
  return value;
}

void CheckObject(const Json::Value& value, const std::string& where) {
  if (!value.isObject()) Fail(where, "expected an object");
}

std::vector<std::uint8_t> Bytes(const Json::Value& object, const std::string& where, std::size_t limit);

// A missing key fails too, as null is not a bool; callers check isMember first where the flag is
// optional.
bool Flag(const Json::Value& object, const char* key, const std::string& where) {
  if (!object[key].isBool()) Fail(where + "." + key, "expected true or false");
  return object[key].asBool();
}

// A file's bytes from "data" and "text", then, with "size", repeated (or the numbers 0 to 255
// counted on) up to that size.
std::vector<std::uint8_t> FileBytes(const Json::Value& value, const std::string& where) {
  std::vector<std::uint8_t> bytes = Bytes(value, where, kMaxFileBytes);
  if (value.isMember("size")) {
    const std::uint32_t size = Number(value["size"], where + ".size");
    if (size > kMaxFileBytes) Fail(where + ".size", "at most 16 MiB");
    // The size is added before the test, and in 64 bits, so the sum cannot wrap. Four files of 16
    // MiB reach the limit exactly and pass; one more byte fails.
    if ((t_scenarioFileBytes += size) > kMaxScenarioFileBytes) Fail(where + ".size", "at most 64 MiB of files in all");
    // A copy is needed because the resize below may cut or move the bytes that are to be repeated.
    // A size smaller than the given data shortens the file.
    const std::vector<std::uint8_t> pattern = bytes;
    bytes.resize(size);
    // The given bytes stay in front: data 1, 2, 3 with size 8 becomes 1 2 3 1 2 3 1 2. Without
    // data the bytes are computed, starting 0, 7, 14; the i / 251 term keeps them from repeating
    // every 256 bytes, so byte 0 is 0 and byte 256 is 1.
    for (std::uint32_t i = static_cast<std::uint32_t>(std::min<std::size_t>(pattern.size(), size)); i < size; ++i)
      bytes[i] = pattern.empty() ? static_cast<std::uint8_t>(i * 7 + i / 251) : pattern[i % pattern.size()];
  }
  return bytes;
}

// A key that is absent leaves the default of TSimDevice in place. The values masked with 0xFF are
// cut and not refused, so a "did" of 257 becomes 1.
TSimDevice ReadDevice(const Json::Value& value, const std::string& where) {
  CheckObject(value, where);
  TSimDevice device;
  if (value.isMember("pid")) device.PID = FourCC(value["pid"], where + ".pid");
  if (value.isMember("did")) device.DID = Number(value["did"], where + ".did") & 0xFF;
  if (value.isMember("mac")) device.MAC = Number(value["mac"], where + ".mac");
  if (value.isMember("hardwareName")) device.HardwareName = Text(value["hardwareName"], where + ".hardwareName");
  if (value.isMember("deviceName")) device.DeviceName = Text(value["deviceName"], where + ".deviceName");
  if (value.isMember("firmware")) device.Firmware = Dotted(value["firmware"], where + ".firmware");
  if (value.isMember("type")) device.Type = Number(value["type"], where + ".type") & 0xFF;
  if (value.isMember("ip")) device.IP = Dotted(value["ip"], where + ".ip");
  if (value.isMember("port")) device.Port = Number(value["port"], where + ".port");
  if (value.isMember("ts")) device.TS = Number(value["ts"], where + ".ts");
  if (value.isMember("comPort")) device.COMPort = static_cast<std::int32_t>(Number(value["comPort"], where + ".comPort") & 0xFF);
  const Json::Value& files = Array(value, "files", where);
  for (Json::ArrayIndex i = 0; i < files.size(); ++i) {
    const std::string at = where + ".files[" + std::to_string(i) + "]";
    CheckObject(files[i], at);
    const std::wstring name = Text(files[i]["name"], at + ".name");
    const std::string bytes = Platform::ToCp1252(name);
    // The length is that of the CP1252 name, which is also the key under which the file is stored.
    if (bytes.empty() || bytes.size() > 244) Fail(at + ".name", "expected 1 to 244 characters");
    // A second file with the same name replaces the first, but its "size" still counts toward the
    // scenario's total.
    device.Files[bytes] = FileBytes(files[i], at);
  }
  return device;
}

TSimBlock ReadBlock(const Json::Value& value, const std::string& where);

TSimLegacy ReadLegacy(const Json::Value& value, const std::string& where) {
  CheckObject(value, where);
  TSimLegacy legacy;
  if (value.isMember("ip")) legacy.IP = Dotted(value["ip"], where + ".ip");
  if (value.isMember("mac")) legacy.MAC = Number(value["mac"], where + ".mac");
  if (value.isMember("did")) legacy.DID = Number(value["did"], where + ".did") & 0xFF;
  if (value.isMember("pid")) legacy.PID = FourCC(value["pid"], where + ".pid");
  if (value.isMember("ts")) legacy.TS = Number(value["ts"], where + ".ts");
  if (value.isMember("name")) legacy.Name = Platform::ToCp1252(Text(value["name"], where + ".name"));
  // Checked after the conversion to CP1252, where a character takes one byte. Ten is also what the
  // name field of the legacy record in CSRecords.cpp holds.
  if (legacy.Name.size() > 10) Fail(where + ".name", "at most 10 characters");
  if (value.isMember("valid")) legacy.Valid = Flag(value, "valid", where);
  if (value.isMember("block")) {
    // Only the identifier and the data are taken over; "len", "tag" and "delay" are range-checked
    // by ReadBlock and then dropped. The data area of TUDPMsg starts at byte 8, so the identifier
    // at byte 18 fills data bytes 10 to 13. That leaves 160 - 14 = 146 bytes for the block's data.
    const TSimBlock block = ReadBlock(value["block"], where + ".block");
    legacy.HasBlock = true;
    legacy.BlockID = block.ID;
    legacy.BlockData = block.Data;
    // The block's length byte and identifier come at byte 16 and 18 of the record, its data
    // after them up to the record's 160 data bytes.
    if (legacy.BlockData.size() > 160 - 14) Fail(where + ".block.data", "at most 146 bytes");
  }
  return legacy;
}

TSimLogic ReadLogic(const Json::Value& value, const std::string& where) {
  CheckObject(value, where);
  TSimLogic logic;
  if (value.isMember("ip")) logic.IP = Dotted(value["ip"], where + ".ip");
  if (value.isMember("pid")) logic.PID = FourCC(value["pid"], where + ".pid");
  if (value.isMember("did")) logic.DID = Number(value["did"], where + ".did") & 0xFF;
  if (value.isMember("base")) logic.Base = Number(value["base"], where + ".base");
  // These are the two bases for which TUDPMsgV6 has a logic ID. The test also covers the default,
  // so the initial Base in TSimLogic has to be one of them.
  if (logic.Base != 0 && logic.Base != 2000) Fail(where + ".base", "expected 0 or 2000");
  const Json::Value& states = Array(value, "states", where);
  // Tighter than the 2000 entries that Array allows.
  if (states.size() > 255) Fail(where + ".states", "at most 255 bytes");
  for (Json::ArrayIndex i = 0; i < states.size(); ++i)
    logic.States.push_back(static_cast<std::uint8_t>(Number(states[i], where + ".states") & 0xFF));
  return logic;
}

// A number, or a hexadecimal text "0x..." (block identifiers read better so).
std::uint32_t Identifier(const Json::Value& value, const std::string& where) {
  if (value.isString()) {
    const std::string text = value.asString();
    // Three to ten characters mean "0x" and one to eight digits, so stoul below can neither fail
    // nor exceed 32 bits. "0x1F0" gives 496, while the text "496" is refused.
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X') ||
        text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
      Fail(where, "expected a number or a text 0x followed by up to eight hexadecimal digits");
    return static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16));
  }
  return Number(value, where);
}

// The bytes of a list of numbers 0 to 255, then of a text's characters (one byte each).
std::vector<std::uint8_t> Bytes(const Json::Value& object, const std::string& where, std::size_t limit) {
  std::vector<std::uint8_t> bytes;
  const Json::Value& list = Array(object, "data", where);
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const std::uint32_t byte = Number(list[i], where + ".data");
    // Refused and not masked, unlike the states in ReadLogic, so a mistyped byte does not turn
    // into another one unnoticed.
    if (byte > 255) Fail(where + ".data", "expected bytes from 0 to 255");
    bytes.push_back(static_cast<std::uint8_t>(byte));
  }
  if (object.isMember("text")) {
    const std::string text = Platform::ToCp1252(Text(object["text"], where + ".text"));
    // The text follows the list when both are given: data 1, 2 with text "AB" gives 1, 2, 65, 66.
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  // The limit is tested last because it applies to both sources together. Until then kMaxEntries
  // and kMaxText bound what can pile up.
  if (bytes.size() > limit) Fail(where + ".data", "too many bytes");
  return bytes;
}

// Only "id" is required; without "data" and "text" the block is empty.
TSimBlock ReadBlock(const Json::Value& value, const std::string& where) {
  CheckObject(value, where);
  TSimBlock block;
  block.ID = Identifier(value["id"], where + ".id");
  block.Data = Bytes(value, where, 256);
  if (value.isMember("len")) {
    // The length is not compared with the data, so a scenario can state a length that differs from
    // the bytes given. Without "len" the default of TSimBlock stays.
    const std::uint32_t length = Number(value["len"], where + ".len");
    if (length > 255) Fail(where + ".len", "expected a length from 0 to 255");
    block.Len = static_cast<std::int32_t>(length);
  }
  if (value.isMember("tag")) {
    // Checked while still unsigned, so the cast to a signed number below cannot change the value.
    const std::uint32_t tag = Number(value["tag"], where + ".tag");
    if (tag > 255) Fail(where + ".tag", "expected a tag from 0 to 255");
    block.Tag = static_cast<std::int32_t>(tag);
  }
  if (value.isMember("delay")) {
    block.Delay = Number(value["delay"], where + ".delay");
    if (block.Delay > 60000) Fail(where + ".delay", "at most 60000 ms");
  }
  return block;
}

// The blocks keep the order of the list. The path grows with each level, so a bad entry is
// reported as, for example, "blocks.answers[0].reply[1].id".
std::vector<TSimBlock> ReadBlocks(const Json::Value& object, const char* key, const std::string& where) {
  std::vector<TSimBlock> blocks;
  const Json::Value& list = Array(object, key, where);
  for (Json::ArrayIndex i = 0; i < list.size(); ++i)
    blocks.push_back(ReadBlock(list[i], where + "." + key + "[" + std::to_string(i) + "]"));
  return blocks;
}

std::vector<std::int32_t> ReadStates(const Json::Value& object, const char* key, const std::string& where) {
  std::vector<std::int32_t> states;
  const Json::Value& list = Array(object, key, where);
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const std::uint32_t state = Number(list[i], where + "." + key);
    if (state > 255) Fail(where + "." + key, "expected server states from 0 to 255");
    states.push_back(static_cast<std::int32_t>(state));
  }
  return states;
}

// Writes straight into the given object and may throw halfway, and "failReads" is appended to what
// is already there. Callers therefore pass a fresh TSimFaults and publish it only on success.
void ReadFaultsValue(const Json::Value& value, TSimFaults& faults, const std::string& where) {
  CheckObject(value, where);
  if (value.isMember("refuse")) {
    if (!value["refuse"].isBool()) Fail(where + ".refuse", "expected true or false");
    faults.Refuse = value["refuse"].asBool();
  }
  if (value.isMember("accessDenied")) {
    if (!value["accessDenied"].isBool()) Fail(where + ".accessDenied", "expected true or false");
    faults.AccessDenied = value["accessDenied"].asBool();
  }
  if (value.isMember("versionZero")) faults.VersionZero = Number(value["versionZero"], where + ".versionZero");
  const Json::Value& reads = Array(value, "failReads", where);
  for (Json::ArrayIndex i = 0; i < reads.size(); ++i) faults.FailReads.push_back(Number(reads[i], where + ".failReads"));
  if (value.isMember("dropAfter")) faults.DropAfter = Number(value["dropAfter"], where + ".dropAfter");
  faults.SendStates = ReadStates(value, "sendStates", where);
  faults.ReadStates = ReadStates(value, "readStates", where);
  if (value.isMember("transfer")) {
    const Json::Value& transfer = value["transfer"];
    const std::string at = where + ".transfer";
    CheckObject(transfer, at);
    // A reference into faults, so the assignments below take effect there directly.
    TSimTransferFaults& t = faults.Transfer;
    if (transfer.isMember("noStartAnswer")) t.NoStartAnswer = Flag(transfer, "noStartAnswer", at);
    // Read as an identifier, so the status may be a number or a text such as "0x1F".
    if (transfer.isMember("startStatus")) t.StartStatus = Identifier(transfer["startStatus"], at + ".startStatus");
    if (transfer.isMember("startText")) {
      t.StartText = Platform::ToCp1252(Text(transfer["startText"], at + ".startText"));
      // The same 244-byte limit as for file names, again counted after the conversion to CP1252.
      if (t.StartText.size() > 244) Fail(at + ".startText", "at most 244 characters");
    }
    if (transfer.isMember("dropBlock")) t.DropBlock = Number(transfer["dropBlock"], at + ".dropBlock");
    if (transfer.isMember("noEndAnswer")) t.NoEndAnswer = Flag(transfer, "noEndAnswer", at);
    if (transfer.isMember("wrongCrc")) t.WrongCrc = Flag(transfer, "wrongCrc", at);
    if (transfer.isMember("storing")) {
      t.Storing = Number(transfer["storing"], at + ".storing");
      if (t.Storing > 2000) Fail(at + ".storing", "at most 2000 answers");
    }
    if (transfer.isMember("storingDelay")) {
      t.StoringDelay = Number(transfer["storingDelay"], at + ".storingDelay");
      if (t.StoringDelay > 1000) Fail(at + ".storingDelay", "at most 1000 ms");
    }
    if (transfer.isMember("storingEndless")) t.StoringEndless = Flag(transfer, "storingEndless", at);
    if (transfer.isMember("hangUp")) t.HangUp = Flag(transfer, "hangUp", at);
  }
}

Json::Value Parse(const std::string& text) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  // Limits how deeply lists and objects may nest, which bounds the parser's recursion. Deeper text
  // makes JsonCpp throw a std::exception, which the callers' second handler catches.
  builder["stackLimit"] = 64;
  // A key given twice in one object is an error; otherwise one of the two values would be lost
  // silently.
  builder["rejectDupKeys"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
    throw TReadError{L"not a JSON text: " + Platform::FromUtf8(errors)};
  return root;
}

}  // namespace

bool ReadScenario(const std::string& text, TSimScenario& scenario, std::wstring& error) {
  try {
    const Json::Value root = Parse(text);
    CheckObject(root, "scenario");
    // The sum survives from an earlier scenario on this thread, so without the reset later
    // scenarios would run out of their 64 MiB.
    t_scenarioFileBytes = 0;
    TSimScenario result;
    if (root.isMember("version")) result.Version = Dotted(root["version"], "version");
    if (root.isMember("location")) result.Location = Text(root["location"], "location");
    const Json::Value& devices = Array(root, "devices", "scenario");
    for (Json::ArrayIndex i = 0; i < devices.size(); ++i)
      result.Devices.push_back(ReadDevice(devices[i], "devices[" + std::to_string(i) + "]"));
    const Json::Value& legacy = Array(root, "legacy", "scenario");
    for (Json::ArrayIndex i = 0; i < legacy.size(); ++i)
      result.Legacy.push_back(ReadLegacy(legacy[i], "legacy[" + std::to_string(i) + "]"));
    const Json::Value& logic = Array(root, "logic", "scenario");
    for (Json::ArrayIndex i = 0; i < logic.size(); ++i)
      result.Logic.push_back(ReadLogic(logic[i], "logic[" + std::to_string(i) + "]"));
    // "pending" and "blocks" are tested for presence because CheckObject refuses null; the lists
    // need no such test, as Array accepts a missing one.
    if (root.isMember("pending")) {
      const Json::Value& pending = root["pending"];
      CheckObject(pending, "pending");
      const Json::Value& v6 = Array(pending, "v6", "pending");
      for (Json::ArrayIndex i = 0; i < v6.size(); ++i)
        result.PendingV6.push_back(ReadDevice(v6[i], "pending.v6[" + std::to_string(i) + "]"));
      const Json::Value& older = Array(pending, "legacy", "pending");
      for (Json::ArrayIndex i = 0; i < older.size(); ++i)
        result.PendingLegacy.push_back(ReadLegacy(older[i], "pending.legacy[" + std::to_string(i) + "]"));
      // Error broadcasts of newer devices: UDP ID 0xFE000002, then the error's bytes.
      const Json::Value& errors = Array(pending, "errors", "pending");
      for (Json::ArrayIndex i = 0; i < errors.size(); ++i) {
        const std::string where = "pending.errors[" + std::to_string(i) + "]";
        CheckObject(errors[i], where);
        TSimRawMessage message;
        if (errors[i].isMember("ip")) message.IP = Dotted(errors[i]["ip"], where + ".ip");
        if (errors[i].isMember("port")) message.Port = Number(errors[i]["port"], where + ".port");
        // The ID's bytes go highest first, the order in which TUDPMsgV6 reads them. The top seven
        // bits are set and the ID is none of the special ones, so the message decodes there into a
        // plain CAN block.
        message.Payload = {0xFE, 0x00, 0x00, 0x02};
        const std::vector<std::uint8_t> bytes = Bytes(errors[i], where, 1024);
        message.Payload.insert(message.Payload.end(), bytes.begin(), bytes.end());
        result.PendingRaw.push_back(std::move(message));
      }
    }
    if (root.isMember("blocks")) {
      const Json::Value& blocks = root["blocks"];
      CheckObject(blocks, "blocks");
      const Json::Value& answers = Array(blocks, "answers", "blocks");
      for (Json::ArrayIndex i = 0; i < answers.size(); ++i) {
        const std::string where = "blocks.answers[" + std::to_string(i) + "]";
        CheckObject(answers[i], where);
        TSimBlockAnswer answer;
        // Required, as in each block; without "data" and "text" the answer's Data is empty, and
        // without "reply" its list of blocks is.
        answer.ID = Identifier(answers[i]["id"], where + ".id");
        answer.Data = Bytes(answers[i], where, 256);
        answer.Reply = ReadBlocks(answers[i], "reply", where);
        if (answers[i].isMember("drop")) {
          if (!answers[i]["drop"].isBool()) Fail(where + ".drop", "expected true or false");
          answer.Drop = answers[i]["drop"].asBool();
        }
        result.Answers.push_back(std::move(answer));
      }
      result.Unsolicited = ReadBlocks(blocks, "unsolicited", "blocks");
    }
    const Json::Value& http = Array(root, "http", "scenario");
    for (Json::ArrayIndex i = 0; i < http.size(); ++i) {
      const std::string where = "http[" + std::to_string(i) + "]";
      CheckObject(http[i], where);
      TSimHttp answer;
      // Only the "uri" is required; the other fields keep the defaults of TSimHttp.
      answer.Uri = Text(http[i]["uri"], where + ".uri");
      if (http[i].isMember("method")) answer.Method = Text(http[i]["method"], where + ".method");
      if (http[i].isMember("code")) answer.Code = Number(http[i]["code"], where + ".code");
      if (http[i].isMember("data")) answer.Data = Text(http[i]["data"], where + ".data");
      result.Http.push_back(std::move(answer));
    }
    const Json::Value& commands = Array(root, "commands", "scenario");
    for (Json::ArrayIndex i = 0; i < commands.size(); ++i) {
      const std::string where = "commands[" + std::to_string(i) + "]";
      CheckObject(commands[i], where);
      // Both "code" and "text" are required, and a later entry with the same code replaces the
      // earlier text.
      result.Commands[Number(commands[i]["code"], where + ".code")] = Text(commands[i]["text"], where + ".text");
    }
    if (root.isMember("faults")) ReadFaultsValue(root["faults"], result.Faults, "faults");
    // Reached only when the whole text was accepted; until here the caller's scenario is
    // untouched.
    scenario = std::move(result);
    return true;
  } catch (const TReadError& failure) {
    error = failure.message;
    return false;
  } catch (const std::exception& failure) {
    // Catches what the libraries throw, such as JsonCpp's error for too deep nesting, so that it
    // does not leave this function.
    error = Platform::FromUtf8(failure.what());
    return false;
  }
}

// Here the root of the text is the faults object itself, not an object with a "faults" key. The
// result replaces all former faults and is not merged with them: a key left out returns to its
// default, so an empty object clears them.
bool ReadFaults(const std::string& text, TSimFaults& faults, std::wstring& error) {
  try {
    TSimFaults result;
    ReadFaultsValue(Parse(text), result, "faults");
    faults = std::move(result);
    return true;
  } catch (const TReadError& failure) {
    error = failure.message;
    return false;
  } catch (const std::exception& failure) {
    error = Platform::FromUtf8(failure.what());
    return false;
  }
}

}  // namespace Qrbcssim_ns
