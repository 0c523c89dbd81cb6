#pragma once
// What the device-server simulator answers, read from a scenario file (JSON): its version and
// location, the devices with their V6 broadcasts, the older broadcast records, logic states,
// pending messages, HTTP answers, command texts, the devices' blocks (answers to sent blocks and
// blocks sent on their own), and the faults it plays.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Qrbcssim_ns {

struct TSimDevice {
  std::uint32_t PID = 0;
  std::uint32_t DID = 0;
  std::uint32_t MAC = 0;
  std::wstring HardwareName;
  std::wstring DeviceName;
  std::uint32_t Firmware = 0;
  std::uint32_t Type = 0;
  std::uint32_t IP = 0;
  std::uint32_t Port = 2009;
  std::uint32_t TS = 0;
  std::int32_t COMPort = -1;  // the serial port it hangs on; -1 none
  // The device's files by name, which transfers read and write; "#Config" is always there.
  std::map<std::string, std::vector<std::uint8_t>> Files;
};

struct TSimLegacy {
  std::uint32_t IP = 0;
  std::uint32_t MAC = 0;
  std::uint32_t DID = 0;
  std::uint32_t PID = 0;
  std::uint32_t TS = 0;
  std::string Name;
  bool Valid = true;  // the record's valid flag; a record without it is listed by no dialog
  // A record that carries a CAN block from its byte 16 in place of an announcement (a device's
  // error message, with identifier 0x0F10xxxx).
  bool HasBlock = false;
  std::uint32_t BlockID = 0;
  std::vector<std::uint8_t> BlockData;
};

struct TSimLogic {
  std::uint32_t IP = 0;
  std::uint32_t PID = 0;
  std::uint32_t DID = 0;
  std::uint32_t Base = 0;  // 0 or 2000
  std::vector<std::uint8_t> States;
};

struct TSimHttp {
  std::wstring Uri;
  std::wstring Method;  // empty: any
  std::uint32_t Code = 200;
  std::wstring Data;
};

// A block the simulated device sends: in answer to a sent block, or on its own once a
// connection opens. Delays count from the request (or the opening) in milliseconds.
struct TSimBlock {
  std::uint32_t ID = 0;
  std::int32_t Len = -1;  // -1: the number of data bytes given
  std::vector<std::uint8_t> Data;
  std::int32_t Tag = -1;  // -1: the request's tag (an answer) or 0 (a block on its own)
  std::uint32_t Delay = 0;
};

// The answers to a sent block whose identifier is ID and whose data begin with Data.
struct TSimBlockAnswer {
  std::uint32_t ID = 0;
  std::vector<std::uint8_t> Data;
  std::vector<TSimBlock> Reply;
  bool Drop = false;  // taken, never answered
};

// A V6 message of any payload waiting to be read, such as a device's error broadcast.
struct TSimRawMessage {
  std::uint32_t IP = 0;
  std::uint32_t Port = 2009;
  std::vector<std::uint8_t> Payload;
};

// Faults of the devices' file transfers.
struct TSimTransferFaults {
  bool NoStartAnswer = false;     // start requests are taken and never answered
  std::uint32_t StartStatus = 0;  // start requests are answered with this status ...
  std::string StartText;          // ... and this text
  std::uint32_t DropBlock = 0;    // this data block (1 = the first) is neither sent nor taken
  bool NoEndAnswer = false;       // the end of a transfer gets no answer
  bool WrongCrc = false;          // the end block of a file read carries a wrong CRC-32
  std::uint32_t Storing = 0;      // "still storing" answers before the final status of a write
  std::uint32_t StoringDelay = 20;  // milliseconds between them
  bool StoringEndless = false;    // "still storing" goes on and no final status follows
  bool HangUp = false;            // a transfer left unanswered also ends the device connection
};

struct TSimFaults {
  bool Refuse = false;         // connections are closed as soon as they are accepted
  bool AccessDenied = false;   // every interface object is refused with access denied
  std::uint32_t VersionZero = 0;  // so many version queries answer 0
  std::vector<std::uint32_t> FailReads;  // these reads (1 = the first) fail with a COM error
  std::uint32_t DropAfter = 0;  // the n-th call is not answered and its connection closed
  // The server states of the next device sends and device reads, one per call (0: as usual).
  std::vector<std::int32_t> SendStates;
  std::vector<std::int32_t> ReadStates;
  TSimTransferFaults Transfer;
};

struct TSimScenario {
  std::uint32_t Version = 0x03000005u;
  std::wstring Location = L"/usr/lib/qrb/QRBCS";
  std::vector<TSimDevice> Devices;
  std::vector<TSimLegacy> Legacy;
  std::vector<TSimLogic> Logic;
  std::vector<TSimDevice> PendingV6;
  std::vector<TSimLegacy> PendingLegacy;
  std::vector<TSimRawMessage> PendingRaw;
  std::vector<TSimBlockAnswer> Answers;
  std::vector<TSimBlock> Unsolicited;
  std::vector<TSimHttp> Http;
  std::map<std::uint32_t, std::wstring> Commands;
  TSimFaults Faults;
};

// False with a message naming the first fault of the text; the scenario is then untouched.
bool ReadScenario(const std::string& text, TSimScenario& scenario, std::wstring& error);
bool ReadFaults(const std::string& text, TSimFaults& faults, std::wstring& error);

}  // namespace Qrbcssim_ns
