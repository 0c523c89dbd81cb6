// The client's polling timer and its events: unsolicited blocks of the connected device, names
// that arrive in parts, error messages, broadcasts of both device generations, time stamps,
// silence and progress.
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

#include "Components/Controls/HighResTimer/HighResTimer.h"
#include "Platform/Clock.h"
#include "Platform/Format.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/Assert.h"

using namespace Qrbcslib_ns;

namespace {

// Turns what the device and the network send into the client's events, driven by the polling
// timer. Each tick reads blocks of the connected device through ReadBlock and gives them to
// ProcessBlock, which chooses a route, name or general event; then it drains the broadcasts of the
// device generation in use and compares time stamps. Filtered reads also call ProcessBlock, and
// polling rests while one is running. Names in parts are gathered in fields of the client between
// calls, whereas the time of the next time-stamp check is shared by all clients.
constexpr const char* kEventsUnit = "QRBCC_Events";
constexpr std::uint32_t kEvErrorGroup = 0x0F100000u;
constexpr std::int32_t kErrorBroadcastV6 = static_cast<std::int32_t>(0xFE000002u);
// Limits one tick, so that a device that sends without pause cannot keep the broadcasts and the
// rest of the program waiting. Remaining blocks are read on the next tick.
constexpr int kBlocksPerTick = 64;
// The legacy record carries a block from its byte 16: length, tag, identifier, data.
constexpr std::size_t kLegacyBlockOffset = 16;

std::mutex g_minimizedMutex;
TMainWindowMinimizedQuery g_minimizedQuery;

// The next time-stamp check of all clients (tick count); 0 = at once.
std::atomic<std::uint32_t> g_nextTimeStampCheck{0};
// While this is false, the next check runs at once whatever tick count is stored above, since any
// count, 0 included, can be a real time.
std::atomic<bool> g_timeStampChecked{false};

// The query is copied under the lock and called outside it, so that it may take its time or set a
// new query without a deadlock. Without a query the window counts as not minimized.
bool MainWindowMinimized() {
  TMainWindowMinimizedQuery query;
  {
    std::lock_guard lock(g_minimizedMutex);
    query = g_minimizedQuery;
  }
  return query && query();
}

std::int64_t EvNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A name part's characters, one byte each.
void AppendCharacters(std::wstring& text, const std::uint8_t* bytes, int count) {
  // Each byte becomes the character of the same number, so 0xE4 gives U+00E4; no multi-byte
  // encoding is decoded. Zero bytes used as filling become control characters, which Trimmed takes
  // off the ends.
  for (int i = 0; i < count; ++i) text += static_cast<wchar_t>(bytes[i]);
}

// Blanks and control characters off both ends.
std::wstring Trimmed(const std::wstring& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] <= L' ') ++first;
  while (last > first && text[last - 1] <= L' ') --last;
  // Blanks inside the text stay. A text of blanks alone meets first == last and gives an empty
  // name.
  return text.substr(first, last - first);
}

// Passes the body's result through unchanged, so that a read can be wrapped as well as an event.
// The label names the step for the guard.
template <class F>
decltype(auto) Scoped(const char* function, int line, const wchar_t* label, F&& body) {
  return Qrbutil_ns::QRBDebug_Guarded(kEventsUnit, function, line, label, std::forward<F>(body));
}

}  // namespace

void SetMainWindowMinimizedQuery(TMainWindowMinimizedQuery query) {
  std::lock_guard lock(g_minimizedMutex);
  g_minimizedQuery = std::move(query);
}

// Acts on all clients: whichever polls next checks at once.
void TQRBCommunicationClient::ResetTimeStampCheck() { g_timeStampChecked.store(false); }

// ---- polling

void TQRBCommunicationClient::OnTimer(THighResTimer*) {
  // During a filtered read the timer must stay away, or it would take the awaited block out of the
  // interface. A minimized main window stops all polling here, broadcasts and time stamps
  // included.
  if (!useInternalTimer_ || readDepth_ != 0 || !intfV5_ || MainWindowMinimized()) return;
  Scoped("TQRBCommunicationClient::OnTimer", __LINE__, L"DoTimerProc()", [this] { DoTimerProc(); });
}

void TQRBCommunicationClient::DoTimerProc() {
  if (status_ == dcsConnected) {
    for (int i = 0; i < kBlocksPerTick; ++i) {
      QRBCANBlock block;
      const bool result = Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"result = ReadBlock(cb)",
                                 [&] { return ReadBlock(block); });
      if (!result) break;
      Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"ProcessBlock(cb)", [&] { ProcessBlock(block); });
    }
    // A last time of 0 means that no silence is being watched. With ticksNoCANReceived_ 5000 and a
    // last block at 10000, the event comes at the first tick from 15000 on, and only another block
    // starts the watch again.
    if (lastReceived_ != 0 && EvNowMs() - lastReceived_ >= static_cast<std::int64_t>(ticksNoCANReceived_)) {
      // Cleared first: a handler that throws still hears of one silence only once.
      lastReceived_ = 0;
      Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"DoNoCANBlockReceived()", [this] { DoNoCANBlockReceived(); });
    }
    if (timer_) timer_->SetEnabled(true);
  }
  // These run without a connection too, as broadcasts can come from any device.
  PollOlderBroadcasts();
  PollV6Messages();
  PollTimeStamps();
}

void TQRBCommunicationClient::PollOlderBroadcasts() {
  // Tested before each record, because a handler may switch the reading off or change the
  // generation.
  while (periodicReadBroadcasts_ && deviceGeneration_ == dgLM8800) {
    TUDPMsg record;
    std::memset(&record, 0, sizeof record);
    if (!ReadUDPBroadCast(record)) break;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    QRBCANBlock block;
    std::memset(&block, 0, sizeof block);
    // Copies everything behind the header, so the rest of a record must fit into a QRBCANBlock.
    std::memcpy(&block, bytes + kLegacyBlockOffset, sizeof record - kLegacyBlockOffset);
    if ((block.ID & 0xFFFF0000u) == kEvErrorGroup) {
      const std::uint32_t sender = LegacyRecordSenderIP(record);
      // The connected device's errors come with its blocks.
      if (status_ == dcsConnected && sender == hostIP_) continue;
      Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"DoErrorMsgReceived(CB, dctUDP, UDP.FromIP)",
             [&] { DoErrorMsgReceived(block, dctUDP, sender); });
    } else if (OnBroadcastReceived) {
      Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"FOnBroadcastReceived(this, UDP)",
             [&] { OnBroadcastReceived(this, record); });
    }
  }
}

void TQRBCommunicationClient::PollV6Messages() {
  while (periodicReadBroadcasts_ && deviceGeneration_ == dgLM9900) {
    // Lives for one round only, so a handler must not keep the pointer it receives.
    TUDPMsgV6 message(nullptr);
    if (!ReadUDPV6(message)) break;
    if (message.GetUDPID() == kErrorBroadcastV6) {
      if (status_ == dcsConnected && message.FromIP == hostIP_) continue;
      QRBCANBlock* block = Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"CB = UDPV6.GetCB()",
                                  [&] { return message.GetCB(); });
      if (block)
        Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"DoErrorMsgReceived(CB, dctUDP, UDP.FromIP)",
               [&] { DoErrorMsgReceivedV6(*block, dctUDP, message.FromIP); });
    } else if (OnUDPV6Received) {
      Scoped("TQRBCommunicationClient::DoTimerProc", __LINE__, L"FOnUDPV6Received(this, &UDPV6)",
             [&] { OnUDPV6Received(this, &message); });
    }
  }
}

// Reports devices whose time stamp differs from the one last seen, at most about once a second for
// all clients together.
void TQRBCommunicationClient::PollTimeStamps() {
  if (!periodicReadTimestamps_) return;
  // The count wraps to 0 after 0xFFFFFFFF. From 0xFFFFFF00 the next check is due at 0x2E8; at
  // 0xFFFFFF80 the signed difference is negative and the check still waits, where a plain
  // comparison would call it due.
  const std::uint32_t now = Platform::TickCountMs();
  // Compared as a difference, so that a wrapped tick count still counts as passed.
  if (g_timeStampChecked.load() && static_cast<std::int32_t>(now - g_nextTimeStampCheck.load()) < 0) return;
  // Stored before the read, so that a failed read also waits its second and is not repeated on
  // every tick.
  g_nextTimeStampCheck.store(now + 1000);
  g_timeStampChecked.store(true);
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  if (!ReadUDPBroadCastsV6(list)) return;
  for (std::uint32_t i = 0; i < list.Size(); ++i) {
    TUDPMsgV6* message = list[i];
    IBCDevice* device = message ? message->GetDevice() : nullptr;
    if (!device) continue;
    const std::uint32_t serial = device->GetMAC();
    auto found = timeStamps_.find(serial);
    // A serial number seen for the first time is only remembered, as there is nothing to compare.
    // The new stamp is stored after the event, so a handler that throws gets the change again at a
    // later check.
    if (found != timeStamps_.end() && found->second != device->GetTS()) DoTimeStampChanged(serial);
    timeStamps_[serial] = device->GetTS();
  }
}

// ---- unsolicited blocks

void TQRBCommunicationClient::ProcessBlock(QRBCANBlock& block) {
  // At least 1, because 0 means that no silence is being watched.
  lastReceived_ = std::max<std::int64_t>(1, EvNowMs());
  ++processedBlocks_;
  bool handled = false;
  // The upper half of the identifier selects the kind of block. Where the matching event has no
  // handler, the block is not handled and goes on to DoCANBlockReceived, so a client without name
  // events still sees the raw blocks.
  switch (block.ID & 0xFFFF0000u) {
    case 0x01F50000u:
      if (OnRouteMsgReceived) {
        OnRouteMsgReceived(this, block);
        handled = true;
      }
      break;
    case 0x112A0000u:
      handled = ProcessChSetupName(block);
      break;
    case 0x112F0000u:
      handled = ProcessMxSetupName(block);
      break;
    case 0x11140000u:
      handled = ProcessFaderChName(block);
      break;
    default:
      break;
  }
  if (handled) {
    ++handledBlocks_;
    return;
  }
  DoCANBlockReceived(block);
}

void TQRBCommunicationClient::DoCANBlockReceived(QRBCANBlock& block) {
  if (!OnCANBlockReceived) return;
  ++passedBlocks_;
  bool handled = false;
  Scoped("TQRBCommunicationClient::DoCANBlockReceived", __LINE__, L"FOnCANBlockReceived(this, CB, Handled)",
         [&] { OnCANBlockReceived(this, block, handled); });
}

// Joins two parts of six characters into a name; the state comes in by reference, so that channel
// and mix names do not disturb each other. Part 0 with "Studio" and part 1 with " A    " give
// "Studio A". False is returned only without a handler; a part that does not fit is dropped but
// still counts as handled.
bool TQRBCommunicationClient::ProcessSetupName(QRBCANBlock& block, const TNameEvent& event, std::uint8_t& currentID,
                                               int& lastPart, std::wstring& text, const char* function,
                                               const wchar_t* label) {
  if (!event) return false;
  // A part too short for its ID, number and six characters is no part of a name.
  if (block.Len < 8) return true;
  const std::uint8_t id = block.Data[0];
  const std::uint8_t part = block.Data[1];
  if (part == 0) {
    currentID = id;
    text.clear();
  } else if (id != currentID || part != 1 || lastPart != 0) {
    // Only part 1 of the open name continues it, so that no name grows past its two parts.
    return true;
  }
  lastPart = part;
  AppendCharacters(text, block.Data + 2, 6);
  if (part == 1) {
    // Closed before the event, so that a repeated part 1 is ignored and a handler that throws or
    // leads to further blocks finds no open name.
    lastPart = -2;
    // A copy of its own, as a block processed during the event may start the next name in the same
    // text field.
    std::wstring name = Trimmed(text);
    const int eventID = currentID;
    Scoped(function, __LINE__, label, [&] { event(this, eventID, name); });
  }
  return true;
}

bool TQRBCommunicationClient::ProcessChSetupName(QRBCANBlock& block) {
  return ProcessSetupName(block, OnChSetupNameReceived, chSetupID_, chSetupPart_, chSetupText_,
                          "TQRBCommunicationClient::ProcessChSetupName", L"FOnChSetupNameReceived(this, ID, name)");
}

bool TQRBCommunicationClient::ProcessMxSetupName(QRBCANBlock& block) {
  return ProcessSetupName(block, OnMxSetupNameReceived, mxSetupID_, mxSetupPart_, mxSetupText_,
                          "TQRBCommunicationClient::ProcessMxSetupName", L"FOnMxSetupNameReceived(this, ID, name)");
}

// Like the setup names, but with a 16-bit ID, the part number in byte 2 and four characters from
// byte 4 on: parts 0 to 3 make up to 16 characters.
bool TQRBCommunicationClient::ProcessFaderChName(QRBCANBlock& block) {
  if (!OnFaderChNameReceived) return false;
  if (block.Len < 8) return true;
  const std::uint16_t id = ReadBigEndian16(block.Data);
  const int part = block.Data[2];
  if (part == 0) {
    faderID_ = id;
    faderText_.clear();
  } else if (part != faderPart_ + 1 || id != faderID_) {
    // Dropped without closing the name, so the right part can still follow: of parts 0, 1, 1, 2, 3
    // the second 1 is skipped and the name is completed.
    return true;
  }
  faderPart_ = part;
  AppendCharacters(faderText_, block.Data + 4, 4);
  if (part == 3) {
    // With -2 the next expected part would be -1, which no byte can be, so only a part 0 opens a
    // name again.
    faderPart_ = -2;
    std::wstring name = Trimmed(faderText_);
    const int eventID = faderID_;
    Scoped("TQRBCommunicationClient::ProcessFaderChName", __LINE__, L"FOnFaderChNameReceived(this, ID, name)",
           [&] { OnFaderChNameReceived(this, eventID, name); });
  }
  return true;
}

// ---- events

void TQRBCommunicationClient::RaiseErrorEvent(const TErrorMsgEvent& event, const QRBCANBlock& block,
                                              TConnectionType source, std::uint32_t udpIP) {
  if (!event) return;
  TMessageSource messageSource;
  // Errors read from the connection come without a type and take the client's own. The type then
  // decides the source text: the port, the connected device's name, or the name of the UDP sender.
  messageSource.Type = source == dctUnknown ? GetConnectionType() : source;
  switch (messageSource.Type) {
    case dctCOM:
      messageSource.Text = Platform::FormatW(L"COM%d", comPort_);
      break;
    case dctTCP:
      messageSource.Text = GetDeviceNameByIP(hostIP_);
      break;
    case dctUDP:
      messageSource.Text = GetDeviceNameByIP(udpIP);
      break;
    default:
      break;
  }
  // The handler receives a copy, so its changes do not reach the block that the reader returns.
  QRBCANBlock copy = block;
  event(this, copy, messageSource, udpIP);
}

void TQRBCommunicationClient::DoErrorMsgReceived(const QRBCANBlock& block, TConnectionType source,
                                                 std::uint32_t udpIP) {
  RaiseErrorEvent(OnErrorMsgReceived, block, source, udpIP);
}

void TQRBCommunicationClient::DoErrorMsgReceivedV6(const QRBCANBlock& block, TConnectionType source,
                                                   std::uint32_t udpIP) {
  RaiseErrorEvent(OnErrorMsgReceivedV6, block, source, udpIP);
}

void TQRBCommunicationClient::DoNoCANBlockReceived() {
  if (OnNoCANBlockReceived) OnNoCANBlockReceived(this);
}

void TQRBCommunicationClient::DoTimeStampChanged(std::uint32_t serialNr) {
  if (OnTimeStampChanged) OnTimeStampChanged(this, serialNr);
}

void TQRBCommunicationClient::DoStatusChanged() {
  if (OnStatusChanged) OnStatusChanged(this);
}

void TQRBCommunicationClient::DoProgress(int done, int total) {
  // done counts up within one transfer. A smaller value than before means that a new one has
  // begun, and all of it is added: 100, 250, 40 add 100, 150 and 40, which makes 290.
  const std::int32_t added = done < progressBaseline_ ? done : done - progressBaseline_;
  bytesSum_ += static_cast<std::uint32_t>(added);
  progressBaseline_ = done;
  // Calculated in 64 bits, as done * 100 exceeds 32 bits from about 21 million bytes on. A total
  // of 0 is taken as 1 to avoid dividing by zero.
  const std::int64_t percent = static_cast<std::int64_t>(done) * 100 / (total == 0 ? 1 : total);
  // Raises the event only when the whole percentage changes: with total 1000, done 101 to 109 all
  // give 10. The byte sum has been updated by then, so skipped steps are not lost.
  if (percent == lastProgress_) return;
  lastProgress_ = static_cast<int>(percent);
  if (OnProgress) OnProgress(this, done, static_cast<int>(bytesSum_), total);
}
