// The client's block exchange with the connected device: paced sends with their retries, the
// reads, the filtered reads with the queue of kept blocks, requests, UDP messages, device
// commands and the device-information read.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/Format.h"
#include "Platform/Variant.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ScreenCursor.h"

using namespace Qrbcslib_ns;
using Qrbinfo_ns::InfoFormatter;

namespace {

// Moves CAN blocks and UDP messages between the client and the interface held in intfV5_, and
// turns each call's result and state into retries, a status change or a plain false. A request
// sends its block and then waits in a filtered read, which draws on ReadBlockEx, keeps what does
// not match in keptBlocks_ and hands it on to ProcessBlock. Waits can run the message queue, so
// handlers may start further sends or reads on the same client; readDepth_ counts nested filtered
// reads and keptRemovals_ tells an outer one that the queue has changed. lastSend_ is common to
// block and UDP sends, so one pace holds for both.
constexpr std::uint32_t kBxLogCategory = 0x00100000u;
constexpr std::uint32_t kBxLogError = kBxLogCategory | 2;
constexpr std::uint32_t kBxLogWarning = kBxLogCategory | 3;
constexpr std::uint32_t kBxLogInfo = kBxLogCategory | 4;
// The guard around the message processing of a wait logs in a category of its own.
constexpr std::uint32_t kBxLogMessagesError = 0x00200000u | 2;

constexpr std::uint32_t kBxDeviceInfoID = 0x9A000004u;
// Compared with the upper 16 bits of an identifier only; the lower half may hold anything.
constexpr std::uint32_t kBxErrorGroup = 0x0F100000u;
constexpr std::uint32_t kErrorV6ID = 0x9A000002u;
constexpr std::uint32_t kCommandID = 0xFE000008u;
constexpr std::uint32_t kCommandExID = 0xFE000007u;
constexpr std::uint32_t kCommandExFlagID = 0xFE000014u;

// Message-queue runs of waiting clients in progress, process-wide.
std::atomic<std::int32_t> g_processMessagesDepth{0};

// Taken from the steady clock, so that setting the system time can neither stretch nor cut a
// deadline. The values serve for differences, not as a time of day.
std::int64_t BxNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Both numbers have to be 0. A positive result is therefore no success either, although the
// callers take only a negative one for a failed interface call.
bool BxSucceeded(std::int32_t result, std::int32_t state) { return result == 0 && state == 0; }

// The first eight data bytes as one number, data byte 0 the most significant.
std::uint64_t DataWord(const QRBCANBlock& block) {
  // All eight bytes go in whatever the block's length is: data 12 34 followed by six zero bytes
  // gives 0x1234000000000000.
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word = word << 8 | block.Data[i];
  return word;
}

// Tag 0 fits every read. Any other tag has to equal the reader's own, so that the answer to
// another transfer is not taken for this one.
bool TagMatches(const QRBCANBlock& received, std::uint32_t ownTag) {
  return received.H == 0 || received.H == ownTag;
}

// A mask bit of 0 leaves that bit out of the comparison, so a mask of 0 accepts any value. Data
// byte 0 lies under the top byte of dataMask: 0xFF00000000000000 compares the first data byte
// alone.
bool MatchesMasks(const QRBCANBlock& received, const QRBCANBlock& expected, std::uint32_t idMask,
                  std::uint8_t lengthMask, std::uint64_t dataMask, std::uint32_t ownTag) {
  if ((received.ID & idMask) != (expected.ID & idMask)) return false;
  if ((received.Len & lengthMask) != (expected.Len & lengthMask)) return false;
  // Only the bytes below the expected length take part.
  const int bytes = std::min<int>(expected.Len, 8);
  for (int i = 0; i < bytes; ++i) {
    // The shift runs from 56 for byte 0 down to 0 for byte 7, which matches the byte order of
    // DataWord.
    const auto mask = static_cast<std::uint8_t>(dataMask >> (56 - 8 * i));
    if ((received.Data[i] & mask) != (expected.Data[i] & mask)) return false;
  }
  return TagMatches(received, ownTag);
}

// The length of the mask block does two jobs: its bits mask the length comparison, and its value
// is the number of data bytes compared.
bool MatchesMaskBlock(const QRBCANBlock& received, const QRBCANBlock& expected, const QRBCANBlock& mask,
                      std::uint32_t ownTag) {
  if ((received.ID & mask.ID) != (expected.ID & mask.ID)) return false;
  if ((received.Len & mask.Len) != (expected.Len & mask.Len)) return false;
  // The masked comparison above can let different lengths through: with mask.Len 2, lengths 4 and
  // 5 both give 0. Once data bytes are compared, the lengths must therefore be exactly equal. A
  // mask length of 0 skips both the length and the data.
  if (mask.Len != 0) {
    if (received.Len != expected.Len) return false;
    for (int i = 0; i < mask.Len; ++i)
      if ((received.Data[i] & mask.Data[i]) != (expected.Data[i] & mask.Data[i])) return false;
  }
  return TagMatches(received, ownTag);
}

// Appends the low count bytes, highest first, and drops anything above them: value 0x0607 with
// count 2 adds 06 07.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::int32_t TQRBCommunicationClient::GetProcessMessagesDepth() { return g_processMessagesDepth.load(); }

// Handlers that run in here may call this client again, so a caller must not assume that its
// queue, status or send time is the same afterwards. Exceptions end here, which also makes sure
// that the depth is counted down again.
void TQRBCommunicationClient::ProcessMessagesOnce() {
  ++g_processMessagesDepth;
  try {
    Qrbutil_ns::ScreenCursor().ProcessMessages();
  } catch (...) {
    InfoFormatter().PrintMessage(kBxLogMessagesError, L"Exception caught while Application->ProcessMessages()!");
  }
  --g_processMessagesDepth;
  std::this_thread::yield();
}

// ---- send

bool TQRBCommunicationClient::SendBlock(QRBCANBlock& block, std::uint32_t flags) {
  if (ServerRefused()) return false;
  Platform::Variant value;
  if (!CANBlock2Variant(block, value)) {
    Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::SendBlock - CANBlock2Variant failed!", handle_));
    return false;
  }
  // Holds a gap of at least ticksSend_ since the end of the previous send. With ticksSend_ 5 and a
  // send that ended 2 ms ago, the loop turns for about 3 ms. It runs no messages, so nothing else
  // of this thread can send in between.
  if (ticksSend_ != 0) {
    while (BxNowMs() - lastSend_ < static_cast<std::int64_t>(ticksSend_))
      std::this_thread::sleep_for(std::chrono::milliseconds(0));
  }
  return SendBlockTries(value, flags, nullptr, nullptr);
}

// Repeats one converted block until it is accepted, the tries are used up or the client is no
// longer connected. A caller that has already sent the block once passes that outcome in
// firstResult and firstState, which must be given together; it then counts as the first try and
// the block is not sent twice. The variant is cleared at the end, so it cannot be used again.
bool TQRBCommunicationClient::SendBlockTries(Platform::Variant& value, std::uint32_t flags,
                                             const std::int32_t* firstResult, const std::int32_t* firstState) {
  std::uint32_t tries = 0;
  std::int32_t lastState = 0;
  bool success = false;
  // With retries_ 0 the body never runs and the send fails without a call. The status is tested
  // anew each round because the body itself, or a handler run by it, may have changed it.
  while (!success && tries < retries_ && status_ == dcsConnected) {
    std::int32_t state = 0;
    std::int32_t result = CS_E_FAIL;
    if (firstResult) {
      result = *firstResult;
      state = *firstState;
      // Used for one round only; from the next one on the block is really sent.
      firstResult = nullptr;
    } else if (intfV5_) {
      // Without an interface the preset CS_E_FAIL stands and the round counts as a failed try.
      result = intfV5_->SendBlock(handle_, value, state);
    }
    if (BxSucceeded(result, state)) {
      success = true;
      break;
    }
    lastState = state;
    if (result >= 0 && state == dssSendFailedTryReconnection) {
      // Not counted; the changed state ends the tries after the pause.
      SetStatus(dcsReconnect);
    } else if (result >= 0 && (state == dssReconnectionFailed || state == dssPortNotOpen)) {
      // Counted before leaving, so that the log shows this try too. There is no pause, as further
      // tries cannot succeed on a closed port.
      ++tries;
      SetStatus(dcsDisconnected);
      break;
    } else {
      ++tries;
    }
    // QRBCC_RBF_NOMESSAGES keeps handlers from running between the tries, for callers that cannot
    // bear being entered again.
    if ((flags & QRBCC_RBF_NOMESSAGES) == 0) ProcessMessagesOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(ticksSendFailed_));
  }
  if (!success)
    Log(kBxLogError, Platform::FormatW(
                         L"QRBCC(0x%08x)::SendBlock - failed last sendstate(%s) retries(%u) device connection state(%s)!",
                         handle_, GetServerStateName(lastState).c_str(), tries, GetClientStatusName(status_).c_str()));
  // Set after a failure as well, so the next paced send waits from the end of the last try and its
  // pause.
  lastSend_ = BxNowMs();
  value.Clear();
  return success;
}

// Hands many blocks to the interface in one call and returns how many from the front are known to
// be sent. A result below count tells the caller at which block to look; it says nothing about the
// blocks behind it, which went into the same call.
std::size_t TQRBCommunicationClient::SendBlocksAhead(QRBCANBlock* blocks, std::size_t count, std::uint32_t flags) {
  if (count == 0 || ServerRefused()) return 0;
  std::vector<Platform::Variant> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!CANBlock2Variant(blocks[i], values[i])) {
      Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::SendBlock - CANBlock2Variant failed!", handle_));
      // Cuts the run at the first block that cannot be converted: if block 3 of 10 fails, blocks 0
      // to 2 are still sent and the result is at most 3.
      count = i;
      break;
    }
  }
  // Paced sends, or none that could go now, take the tries one block at a time.
  if (ticksSend_ != 0 || !intfV5_ || status_ != dcsConnected) {
    for (std::size_t i = 0; i < count; ++i)
      if (!SendBlock(blocks[i], flags)) return i;
    return count;
  }
  // Drops the empty variants behind the cut, so that they are not sent.
  values.resize(count);
  std::vector<std::int32_t> results;
  std::vector<std::int32_t> states;
  // One call for the whole run. The loop below reads a result and a state for each value, in the
  // order of the values.
  intfV5_->SendBlocks(handle_, values, results, states);
  for (std::size_t i = 0; i < count; ++i) {
    if (BxSucceeded(results[i], states[i])) continue;
    // The outcome of the common call is passed on as the first try, so only the remaining tries
    // send this block again.
    if (!SendBlockTries(values[i], flags, &results[i], &states[i])) return i;
  }
  lastSend_ = BxNowMs();
  return count;
}

// ---- reads

void TQRBCommunicationClient::RaiseReadErrorEvents(const QRBCANBlock& block) {
  // These events come in addition to the block, which the caller still receives. dctUnknown lets
  // RaiseErrorEvent put in the client's own connection type, and 0 stands for no UDP sender.
  if ((block.ID & 0xFFFF0000u) == kBxErrorGroup) DoErrorMsgReceived(block, dctUnknown, 0);
  else if (block.ID == kErrorV6ID) DoErrorMsgReceivedV6(block, dctUnknown, 0);
}

// Leaves the caller's block untouched unless it returns true. A negative result marks the
// interface as broken, while a device that is no longer connected closes the connection; any other
// state, such as no new message, is just false.
bool TQRBCommunicationClient::ReadBlock(QRBCANBlock& block) {
  if (ServerRefused() || !intfV5_) return false;
  Platform::Variant value;
  std::int32_t state = 0;
  const std::int32_t result = intfV5_->ReadBlock2(handle_, value, state);
  if (result < 0) {
    SetStatus(dcsCOMInterfaceBroken);
    return false;
  }
  if (state == dssRecipientNotConnected) {
    Log(kBxLogWarning,
        Platform::FormatW(L"QRBCC(0x%08x)::ReadBlock - got error state(dssRecipientNotConnected) from ReadBlock2-call!",
                          handle_));
    CloseConnection();
    return false;
  }
  if (!BxSucceeded(result, state)) return false;
  // Converted into a local block first, so that a failed conversion cannot leave half a block with
  // the caller.
  QRBCANBlock received;
  std::memset(&received, 0, sizeof received);
  if (!Variant2CANBlock(value, received)) return false;
  block = received;
  RaiseReadErrorEvents(block);
  return true;
}

// Waits up to timeoutMs for one block. The interface may return early with dssNoNewMessages, so
// the call is repeated with whatever time is left. Because the test stands at the end, even a
// timeout of 0 asks once.
bool TQRBCommunicationClient::ReadBlockEx(QRBCANBlock& block, std::uint32_t timeoutMs) {
  if (ServerRefused() || !intfV5_) return false;
  const std::int64_t deadline = BxNowMs() + timeoutMs;
  Platform::Variant value;
  std::int32_t state = 0;
  std::int32_t result = 0;
  do {
    const std::int64_t remaining = std::max<std::int64_t>(0, deadline - BxNowMs());
    state = 0;
    result = intfV5_->ReadBlockEx(handle_, static_cast<std::uint32_t>(remaining), value, state);
  } while (state == dssNoNewMessages && result >= 0 && BxNowMs() < deadline && intfV5_);
  if (result < 0) {
    SetStatus(dcsCOMInterfaceBroken);
    return false;
  }
  const bool success = BxSucceeded(result, state);
  QRBCANBlock received;
  std::memset(&received, 0, sizeof received);
  const bool copied = success && Variant2CANBlock(value, received);
  const std::int64_t end = BxNowMs();
  // Allows 50 ms of lateness before it logs. The time shown is counted from the start of the call:
  // with timeout 100 and an end 60 ms past the deadline, 60 + 100 gives 160 ms.
  if (end > deadline + 50)
    Log(kBxLogError, Platform::FormatW(
                       L"QRBCC(0x%08x)::ReadBlockEx - timeout(%u) %lli ms exceeded for CAN-block %08X %3d %016I64X, success(%s)",
                       handle_, timeoutMs, static_cast<long long>(end - deadline + timeoutMs), block.ID,
                       static_cast<int>(block.Len), DataWord(block), copied ? L"YES" : L"NO"));
  if (!success) {
    // An elapsed wait without a block is the normal end and stays out of the log.
    if (state != dssNoNewMessages)
      Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::ReadBlockEx - Failed with status(%s),  timeout(%u) %lli ms exceeded.",
                                       handle_, GetServerStateName(state).c_str(), timeoutMs,
                                       static_cast<long long>(end - deadline + timeoutMs)));
    return false;
  }
  if (!copied) return false;
  block = received;
  RaiseReadErrorEvents(block);
  return true;
}

// The rounds of both filtered reads. The depth and the queue's clearing are undone by a scope,
// so that an event handler that throws cannot leave the polling timer stopped.
template <class Match>
bool TQRBCommunicationClient::ReadFilteredRounds(QRBCANBlock& expected, std::int32_t timeoutMs,
                                                 std::uint32_t flags, bool queueFirst, const wchar_t* name,
                                                 std::uint32_t logMask, Match&& matches) {
  // Reads until a block matches, the time is up or a read fails, and returns the match in
  // expected, which otherwise keeps the caller's value. Blocks that do not match are kept for
  // later or enclosing reads and also processed at once, so waiting loses no unsolicited block.
  // With queueFirst the oldest kept match wins over the block just received; without it the new
  // block is tested first.
  if (ServerRefused()) return false;
  // A negative timeout selects the client's default, ticksRead_.
  if (timeoutMs < 0) timeoutMs = static_cast<std::int32_t>(ticksRead_);
  const bool clearing = (flags & QRBCC_RBF_CLEARBUFFER) != 0;
  // Only the outermost read may clear the queue; a nested one would throw away blocks that the
  // reads around it still need.
  if (readDepth_ == 0 && clearing) keptBlocks_.clear();
  struct TDepth {
    TQRBCommunicationClient& client;
    bool clearing;
    ~TDepth() {
      if (--client.readDepth_ == 0 && clearing) client.keptBlocks_.clear();
    }
  } depth{*this, clearing};
  // Raised right after the scope object exists, so that every way out lowers it exactly once.
  // While it is above 0, OnTimer does not poll and cannot take the awaited block away.
  ++readDepth_;

  const std::int64_t start = BxNowMs();
  const std::int64_t deadline = start + timeoutMs;
  // Starts at 0, so the first scan also covers blocks that earlier reads kept. Later scans look
  // only at new ones: with three kept blocks and one arriving, entries 0 to 3 are tested, then
  // scanStart is 4.
  std::size_t scanStart = 0;
  std::int64_t rounds = 0;
  bool found = false;
  bool fromQueue = false;
  // The first kept block from the scan start that is the one: taken out of the queue.
  auto scan = [&](std::size_t from) {
    for (std::size_t i = std::min(from, keptBlocks_.size()); i < keptBlocks_.size(); ++i) {
      if (!matches(keptBlocks_[i])) continue;
      // Only chooses the log text. With queueFirst the block just received is the last entry, so a
      // match there did not wait in the queue.
      fromQueue = !queueFirst || i + 1 != keptBlocks_.size();
      expected = keptBlocks_[i];
      keptBlocks_.erase(keptBlocks_.begin() + static_cast<std::ptrdiff_t>(i));
      ++keptRemovals_;
      return true;
    }
    return false;
  };
  for (;;) {
    ++rounds;
    const std::int64_t remaining = std::max<std::int64_t>(0, deadline - BxNowMs());
    QRBCANBlock received;
    if (!ReadBlockEx(received, static_cast<std::uint32_t>(remaining))) break;
    if (!queueFirst && matches(received)) {
      expected = received;
      found = true;
      break;
    }
    // Kept before the scan, so that with queueFirst the new block is tested in its turn behind the
    // older ones.
    keptBlocks_.push_back(received);
    if ((found = scan(scanStart))) break;
    scanStart = keptBlocks_.size();
    // Comes after the scan, so that the block asked for goes to the caller and not to the event
    // handlers.
    ProcessBlock(received);
    if (BxNowMs() >= deadline) break;
    if ((flags & QRBCC_RBF_NOMESSAGES) == 0) {
      // A read started meanwhile may have kept blocks or taken some out: the queue is scanned
      // again at once (from its start when blocks went), so that every kept block stays findable.
      const std::uint64_t removals = keptRemovals_;
      // The size alone would miss a nested read that took one block and kept another, as the size
      // is then the same; the count of removals shows it.
      const std::size_t size = keptBlocks_.size();
      ProcessMessagesOnce();
      if (removals != keptRemovals_ || size != keptBlocks_.size()) {
        // A removal shifts the later entries forward, so an old index could skip untested blocks.
        // If blocks were only added, the old start is still right and just the new ones are
        // tested.
        if (removals != keptRemovals_ || scanStart > keptBlocks_.size()) scanStart = 0;
        if ((found = scan(scanStart))) break;
        scanStart = keptBlocks_.size();
      }
    }
  }
  if (found && InfoFormatter().GetMessageLevel() > 4)
    Log(kBxLogInfo, Platform::FormatW(fromQueue ? L"TQRBCommunicationClient::%s - handle(0x%08x) Got buffered block-id/mask(0x%08x/0x%08x)"
                                              : L"TQRBCommunicationClient::%s - handle(0x%08x) Got block-id/mask(0x%08x/0x%08x)",
                                    name, handle_, expected.ID, logMask));
  const std::int64_t end = BxNowMs();
  // Logged whether or not a block was found: a match that comes late still points to a handler
  // that held up the wait.
  if (end > deadline + 50) {
    if (queueFirst)
      Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::ReadBlockFiltered2 - timeout(%i) %lli ms exceeded for CAN-block %08X %3d %016I64X, readrounds(%lli), RBF-deep(%u), state(%s)",
                                       handle_, timeoutMs, static_cast<long long>(end - start), expected.ID,
                                       static_cast<int>(expected.Len), DataWord(expected),
                                       static_cast<long long>(rounds), readDepth_, GetClientStatusName(status_).c_str()));
    else
      Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::%s - timeout(%i) %lli ms exceeded for CAN-block %08X %hhu %016I64X, readrounds(%lli), RBF-deep(%u), state(%s)",
                                       handle_, L"TQRBCommunicationClient::ReadBlockFiltered", timeoutMs,
                                       static_cast<long long>(end - start), expected.ID, expected.Len,
                                       DataWord(expected), static_cast<long long>(rounds), readDepth_,
                                       GetClientStatusName(status_).c_str()));
  }
  return found;
}

bool TQRBCommunicationClient::ReadBlockFiltered(QRBCANBlock& block, std::uint32_t idMask, std::uint8_t lengthMask,
                                                std::uint64_t dataMask, std::int32_t timeoutMs, std::uint32_t flags) {
  // The block is both pattern and result, and handlers run during the wait. Copies of the pattern
  // and the tag keep the search the same from the first round to the last.
  const QRBCANBlock expected = block;
  const std::uint32_t ownTag = fileTransferID_;
  return ReadFilteredRounds(block, timeoutMs, flags, false, L"ReadBlockFiltered", idMask, [&](const QRBCANBlock& received) {
    return MatchesMasks(received, expected, idMask, lengthMask, dataMask, ownTag);
  });
}

bool TQRBCommunicationClient::ReadBlockFiltered2(QRBCANBlock& block, const QRBCANBlock& mask, std::int32_t timeoutMs,
                                                 std::uint32_t flags) {
  const QRBCANBlock expected = block;
  const QRBCANBlock maskBlock = mask;
  const std::uint32_t ownTag = fileTransferID_;
  return ReadFilteredRounds(block, timeoutMs, flags, true, L"ReadBlockFiltered2", mask.ID, [&](const QRBCANBlock& received) {
    return MatchesMaskBlock(received, expected, maskBlock, ownTag);
  });
}

// ---- requests

bool TQRBCommunicationClient::RequestBlockFiltered(QRBCANBlock& request, QRBCANBlock& answer, std::uint32_t idMask,
                                                   std::uint8_t lengthMask, std::uint64_t dataMask,
                                                   std::int32_t timeoutMs, std::uint32_t flags) {
  // Sends the request again before each new wait, so a lost request or answer costs one timeout.
  // With retries_ 3 and 200 ms it can take about 600 ms plus the sends. The answer block holds the
  // pattern on entry and stays unchanged by a failed read, so it serves every try.
  if (ServerRefused()) return false;
  for (std::uint32_t tries = 0; tries < retries_; ++tries) {
    // Set for each try, because the read takes the tag it accepts from the same field and a
    // handler may have changed it since the last one.
    request.H = static_cast<std::uint8_t>(fileTransferID_);
    if (!SendBlock(request, flags)) return false;
    if (ReadBlockFiltered(answer, idMask, lengthMask, dataMask, timeoutMs, flags)) return true;
  }
  return false;
}

bool TQRBCommunicationClient::RequestBlockFiltered2(QRBCANBlock& request, QRBCANBlock& answer,
                                                    const QRBCANBlock& mask, std::int32_t timeoutMs,
                                                    std::uint32_t flags) {
  if (ServerRefused()) {
    Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::RequestBlockFiltered2 - COM not initialized!", handle_));
    return false;
  }
  // The difference to this count shows in the log how many blocks were processed while the answer
  // failed to come, which tells a silent device from a busy one.
  const std::uint64_t processedBefore = processedBlocks_;
  for (std::uint32_t tries = 0; tries < retries_; ++tries) {
    request.H = static_cast<std::uint8_t>(fileTransferID_);
    if (!SendBlock(request, flags)) {
      Log(kBxLogError, Platform::FormatW(L"QRBCC(0x%08x)::RequestBlockFiltered2 - SendBlock failed!", handle_));
      return false;
    }
    if (ReadBlockFiltered2(answer, mask, timeoutMs, flags)) return true;
    Log(kBxLogError,
        Platform::FormatW(L"QRBCC(0x%08x)::RequestBlockFiltered2 - ReadBlockFiltered2 failed!\n\ttries(%u) processed CANBlock-during/all(%lli/%lli)\n\tCANRcvMask(%s)\n\tCANSndMask(%s)\n\tTO(%i ms) RBFCtrlMask(0x%08x), RBF-deep(%u), RBF-Buffer-size(%u), state(%s)",
                          handle_, tries + 1, static_cast<long long>(processedBlocks_ - processedBefore),
                          static_cast<long long>(processedBlocks_), CANBlockToString(mask).c_str(),
                          CANBlockToString(request).c_str(), timeoutMs, flags, readDepth_,
                          static_cast<std::uint32_t>(keptBlocks_.size()), GetClientStatusName(status_).c_str()));
    std::wstring dump;
    Qrbutil_ns::QRBDebug_GetStackDump(dump, 0, false);
    Log(kBxLogError, dump);
  }
  return false;
}

// ---- UDP messages

bool TQRBCommunicationClient::SendV6Variant(const Platform::Variant& value, bool v6) {
  // Makes a single attempt; unlike block sends it does not retry, so repeating is up to the
  // caller.
  if (ticksSend_ != 0) {
    const std::int64_t passed = BxNowMs() - lastSend_;
    if (passed < static_cast<std::int64_t>(ticksSend_)) {
      ProcessMessagesOnce();
      // Worked out again after the messages, which take time and may have sent something
      // themselves: with ticksSend_ 20, 5 ms passed and 8 ms of messages, 7 ms are left to sleep.
      const std::int64_t rest = static_cast<std::int64_t>(ticksSend_) - (BxNowMs() - lastSend_);
      if (rest > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rest));
    }
  }
  std::int32_t state = 0;
  const std::int32_t result = !intfV5_ ? CS_E_FAIL
                              : v6     ? intfV5_->SendUDPV6(handle_, value, state)
                                       : intfV5_->SendUDPMsg(handle_, value, state);
  const bool success = BxSucceeded(result, state);
  // The pause after a failure slows down a caller that tries again at once.
  if (!success) {
    ProcessMessagesOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(ticksSendFailed_));
  }
  lastSend_ = BxNowMs();
  return success;
}

bool TQRBCommunicationClient::SendUDPMsg(const TUDPMsg& record) {
  if (ServerRefused()) return false;
  Platform::Variant value;
  if (!UDPMsg2Variant(record, value)) return false;
  return SendV6Variant(value, false);
}

bool TQRBCommunicationClient::SendUDPV6(TUDPMsgV6& message) {
  if (ServerRefused()) return false;
  std::vector<std::uint8_t> bytes;
  if (!BlockObjectToBytes(&message, bytes)) return false;
  return SendV6Variant(Platform::Variant::FromBytes(std::move(bytes)), true);
}

namespace {

// The payload is 11 bytes, all numbers big-endian: identifier 4, PID 4, DID 1, value 2. Identifier
// 0xFE000008, PID 0x01020304, DID 5 and value 0x0607 give FE 00 00 08 01 02 03 04 05 06 07.
bool SendCommand(TQRBCommunicationClient& client, std::uint32_t id, std::uint32_t PID, std::uint8_t DID,
                 std::uint16_t value) {
  TUDPMsgV6 message(nullptr);
  message.FromIP = 0xFFFFFFFFu;
  message.FromPort = 2009;
  std::vector<std::uint8_t> payload;
  PutBigEndian(payload, id, 4);
  PutBigEndian(payload, PID, 4);
  PutBigEndian(payload, DID, 1);
  PutBigEndian(payload, value, 2);
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  stream->SetSize(0);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  stream->Write(payload.data(), payload.size());
  return client.SendUDPV6(message);
}

}  // namespace

bool TQRBCommunicationClient::SendDeviceCommand(std::uint32_t PID, std::uint8_t DID, std::uint16_t value) {
  return SendCommand(*this, kCommandID, PID, DID, value);
}

// The flag is not part of the payload; it only selects the identifier under which the same fields
// are sent.
bool TQRBCommunicationClient::SendDeviceCommandEx(std::uint32_t PID, std::uint8_t DID, std::uint16_t value,
                                                  bool flag) {
  return SendCommand(*this, flag ? kCommandExFlagID : kCommandExID, PID, DID, value);
}

bool TQRBCommunicationClient::ReadDeviceInfoBlock(IUDPMsgV6& message) {
  if (ServerRefused()) return false;
  QRBCANBlock request;
  std::memset(&request, 0, sizeof request);
  request.ID = kBxDeviceInfoID;
  // The answer is expected under the identifier of the request. With the length and data masks at
  // 0, only the identifier and the tag decide.
  QRBCANBlock answer = request;
  if (!RequestBlockFiltered(request, answer, 0xFFFFFFFFu, 0, 0, static_cast<std::int32_t>(ticksRead_), 0x30000u))
    return false;
  return DeviceInfoAnswerToMessage(answer, message);
}

bool DeviceInfoAnswerToMessage(const QRBCANBlock& answer, IUDPMsgV6& message) {
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  if (!stream) return false;
  // Sized to the answer first, so that a longer earlier content leaves no bytes behind the new
  // one. An answer of length 0 empties the stream and counts as written.
  stream->SetSize(answer.Len);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  const bool written = answer.Len == 0 || stream->Write(answer.Data, answer.Len) == answer.Len;
  // A message decoded before holds the old description.
  if (auto* object = dynamic_cast<TUDPMsgV6*>(message.GetBlockObject())) object->ClearDecoded();
  return written;
}
