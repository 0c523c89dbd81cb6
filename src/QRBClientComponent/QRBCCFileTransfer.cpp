// The client's file transfer with the connected device: a start block names the file and its
// direction, data blocks of at most 250 bytes carry it by offset under the tag the device
// assigned, and an end block closes it with the CRC-32 of the whole file; a sent file is then
// stored by the device, which may take a while.
#include <algorithm>
#include <cstring>
#include <exception>

#include "Components/Controls/HighResTimer/HighResTimer.h"
#include "Platform/Clock.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

using namespace Qrbcslib_ns;
using Qrbinfo_ns::InfoFormatter;

namespace {

constexpr std::uint32_t kFtLogError = 0x00100000u | 2;
constexpr std::uint32_t kFtLogWarning = 0x00100000u | 3;
constexpr std::uint32_t kFtLogInfo = 0x00100000u | 4;

constexpr std::uint32_t kFtStartID = 0x99000000u;
constexpr std::uint32_t kFtDataID = 0x98000000u;
constexpr std::uint32_t kFtEndID = 0x99000001u;
constexpr std::uint8_t kFtDirectionRead = 0x72;
constexpr std::uint8_t kFtDirectionWrite = 0x77;
constexpr std::uint32_t kFtChunk = 250;
// Data blocks sent before their answers are read: about 8 KB, which the loopback connection's
// buffers take whole in both directions, so that neither side waits on the other mid-window.
constexpr std::size_t kFtBlocksAhead = 32;
constexpr std::size_t kFtNameRoom = 255 - 11;  // the name bytes a start block's length leaves
constexpr std::uint32_t kFtAllID = 0xFFFFFFFFu;
constexpr std::uint64_t kFtStartMask = 0x0000000000FF0000ull;  // the direction
constexpr std::uint64_t kFtDataMask = 0xFFFFFFFFFF000000ull;   // offset and tag
constexpr std::uint64_t kFtEndMask = 0x00000000FF000000ull;    // the tag
constexpr std::uint32_t kFtStartFlags = 0xA0000u;
constexpr std::uint32_t kFtFlags = 0x30000u;
constexpr std::int32_t kFtReadStartTimeoutMs = 120000;
constexpr std::int32_t kFtSendTimeoutMs = 60000;
constexpr std::int32_t kFtStoringRoundMs = 10;
constexpr std::uint32_t kFtMaxStoringRounds = 51900;
constexpr std::uint32_t kFtReadTimerInterval = 2;

std::uint32_t GetU32(const QRBCANBlock& block, int at) {
  return static_cast<std::uint32_t>(block.Data[at]) << 24 | static_cast<std::uint32_t>(block.Data[at + 1]) << 16 |
         static_cast<std::uint32_t>(block.Data[at + 2]) << 8 | block.Data[at + 3];
}

void PutU32(QRBCANBlock& block, int at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) block.Data[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

QRBCANBlock EmptyBlock(std::uint32_t id, std::uint8_t length) {
  QRBCANBlock block;
  std::memset(&block, 0, sizeof block);
  block.ID = id;
  block.Len = length;
  return block;
}

// The start request; the name has been checked to fit.
QRBCANBlock StartRequest(std::uint8_t direction, std::uint32_t size, const std::string& name) {
  QRBCANBlock block = EmptyBlock(kFtStartID, static_cast<std::uint8_t>(name.size() + 11));
  block.Data[5] = direction;
  PutU32(block, 6, size);
  block.Data[10] = static_cast<std::uint8_t>(name.size());
  if (!name.empty()) std::memcpy(block.Data + 11, name.data(), name.size());
  return block;
}

// A start answer whose error text runs past its own length is no answer.
bool StartAnswerFits(const QRBCANBlock& answer) { return answer.Len >= 11 && 11 + answer.Data[10] <= answer.Len; }

// The error text of a start or end answer, as far as the block carries it.
std::wstring AnswerText(const QRBCANBlock& answer) {
  if (answer.Len < 11) return {};
  const std::size_t length = std::min<std::size_t>(answer.Data[10], answer.Len - 11u);
  return Platform::FromCp1252(std::string_view(reinterpret_cast<const char*>(answer.Data + 11), length));
}

bool IsTransferCode(std::uint32_t result) { return result >= QRBCC_FT_NO_START && result <= QRBCC_FT_NOT_STORED; }

}  // namespace

// What both transfers set up and undo: the transfer flag with its tag, the polling timer off,
// and at the end the kept blocks emptied; the scope undoes it however the transfer ends.
class TQRBFileTransferFrame {
 public:
  explicit TQRBFileTransferFrame(TQRBCommunicationClient& client) : client_(client) {
    client_.SetTransferActive(true);
    if (THighResTimer* timer = client_.GetTimer()) {
      timerEnabled_ = timer->GetEnabled();
      timer->SetEnabled(false);
    }
  }
  ~TQRBFileTransferFrame() {
    if (THighResTimer* timer = client_.GetTimer()) timer->SetEnabled(timerEnabled_);
    client_.SetTransferActive(false);
    if (client_.GetReadDepth() == 0) client_.ClearKeptBlocks();
  }
  TQRBFileTransferFrame(const TQRBFileTransferFrame&) = delete;
  TQRBFileTransferFrame& operator=(const TQRBFileTransferFrame&) = delete;

 private:
  TQRBCommunicationClient& client_;
  bool timerEnabled_ = false;
};

std::uint32_t TQRBCommunicationClient::ReadFile(Platform::Stream& stream, const std::string& fileName) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::ReadFile");
  Qrbinfo_ns::TFunctionProf profile(L"TQRBCommunicationClient::ReadFile", this, handle_, true);
  errorMsg_.clear();
  std::uint32_t result = 0;
  {
    TQRBFileTransferFrame frame(*this);
    const std::uint32_t interval = timerInterval_;
    bool intervalChanged = false;
    try {
      QRBCANBlock request = StartRequest(kFtDirectionRead, 0, fileName.substr(0, kFtNameRoom));
      QRBCANBlock answer = request;
      if (fileName.size() > kFtNameRoom) {
        Log(kFtLogError, Platform::FormatW(L"%sReadFile - file name of %u bytes does not fit a start block",
                                           Prefix().c_str(), static_cast<unsigned>(fileName.size())));
        result = QRBCC_FT_NO_START;
      } else if (!RequestBlockFiltered(request, answer, kFtAllID, 0, kFtStartMask, kFtReadStartTimeoutMs,
                                       kFtStartFlags) ||
                 !StartAnswerFits(answer)) {
        result = QRBCC_FT_NO_START;
      }
      if (result == 0) {
        profile.AddCheckpoint(L"TransferInit", false);
        const std::uint8_t tag = answer.Data[4];
        const std::uint32_t status = GetU32(answer, 0);
        const std::uint32_t size = GetU32(answer, 6);
        if (status != 0) {
          errorMsg_ = AnswerText(answer);
          result = status;
        } else if (size > QRBCC_FT_MAX_READ_SIZE) {
          Log(kFtLogError, Platform::FormatW(L"%sReadFile - the device announces %u bytes, more than can be taken",
                                             Prefix().c_str(), size));
          result = QRBCC_FT_NO_START;
        } else {
          DoProgress(0, static_cast<int>(size));
          stream.SetSize(size);
          stream.Seek(0, Platform::SeekOrigin::Begin);
          SetTimerInterval(kFtReadTimerInterval);
          intervalChanged = true;
          std::uint32_t position = 0;
          while (position < size) {
            QRBCANBlock block = EmptyBlock(kFtDataID, 5);
            PutU32(block, 0, position);
            block.Data[4] = tag;
            if (!ReadBlockFiltered(block, kFtAllID, 0, kFtDataMask, static_cast<std::int32_t>(ticksRead_), kFtFlags)) {
              result = QRBCC_FT_DATA;
              break;
            }
            if (block.Data[4] != tag) {
              Log(kFtLogWarning, L"TQRBCommunicationClient::ReadFile parallel file transfer detected");
              continue;
            }
            // A block without bytes would never end the transfer, one past the size would
            // write past the file.
            const std::uint32_t chunk = block.Len > 5 ? block.Len - 5u : 0u;
            if (chunk == 0 || chunk > size - position) {
              Log(kFtLogError, Platform::FormatW(L"%sReadFile - data block of length %u at offset %u does not fit %u bytes",
                                                 Prefix().c_str(), static_cast<unsigned>(block.Len), position, size));
              result = QRBCC_FT_DATA;
              break;
            }
            if (stream.Write(block.Data + 5, chunk) != chunk) {
              Log(kFtLogError, Platform::FormatW(L"%sReadFile - the stream took not all of a data block", Prefix().c_str()));
              result = QRBCC_FT_DATA;
              break;
            }
            position += chunk;
            DoProgress(static_cast<int>(position), static_cast<int>(size));
          }
          profile.AddCheckpoint(L"TransferData", false);
          SetTimerInterval(interval);
          intervalChanged = false;
          if (result == 0) {
            Log(kFtLogInfo, L"Waiting for transfer result...");
            QRBCANBlock end = EmptyBlock(kFtEndID, 5);
            end.Data[4] = tag;
            if (!ReadBlockFiltered(end, kFtAllID, 0, kFtEndMask, static_cast<std::int32_t>(ticksRead_), kFtFlags) ||
                end.Len < 9) {
              result = QRBCC_FT_NO_END;
            } else {
              profile.AddCheckpoint(L"TransferFinish", false);
              stream.Seek(0, Platform::SeekOrigin::Begin);
              const std::uint32_t crc = Qrbutil_ns::CalcStreamCRC32(stream, 0);
              const std::uint32_t verdict = crc == GetU32(end, 5) ? 0u : QRBCC_FT_CHECKSUM;
              QRBCANBlock reply = EmptyBlock(kFtEndID, 10);
              PutU32(reply, 0, verdict);
              reply.Data[4] = tag;
              reply.H = static_cast<std::uint8_t>(fileTransferID_);
              SendBlock(reply, kFtFlags);
              result = verdict;
              profile.AddCheckpoint(L"TransferChecksumCheck", false);
            }
          }
        }
      }
    } catch (const std::exception& failure) {
      Log(kFtLogError, Platform::FormatW(L"%sReadFile - the stream failed: %s", Prefix().c_str(),
                                         Platform::FromUtf8(failure.what()).c_str()));
      result = QRBCC_FT_DATA;
    }
    if (intervalChanged) SetTimerInterval(interval);
  }
  if (IsTransferCode(result)) errorMsg_ = InfoFormatter().GetMessageText(result);
  return result;
}

std::uint32_t TQRBCommunicationClient::SendFile(Platform::Stream& stream, const std::string& fileName) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBCommunicationClient::SendFile");
  Qrbinfo_ns::TFunctionProf profile(L"TQRBCommunicationClient::SendFile", this, handle_, true);
  errorMsg_.clear();
  std::uint32_t result = 0;
  {
    TQRBFileTransferFrame frame(*this);
    try {
      ticksSend_ = 0;
      const std::int64_t streamSize = stream.Size();
      stream.Seek(0, Platform::SeekOrigin::Begin);
      // The start block carries the size in 32 bits and the progress counts in signed ones.
      const bool fits = streamSize >= 0 && streamSize <= 0x7FFFFFFF && fileName.size() <= kFtNameRoom;
      const auto size = static_cast<std::uint32_t>(fits ? streamSize : 0);
      QRBCANBlock request = StartRequest(kFtDirectionWrite, size, fileName.substr(0, kFtNameRoom));
      QRBCANBlock answer = request;
      if (!fits) {
        Log(kFtLogError, Platform::FormatW(L"%sSendFile - a file of %lli bytes named with %u bytes cannot be sent",
                                           Prefix().c_str(), static_cast<long long>(streamSize),
                                           static_cast<unsigned>(fileName.size())));
        result = QRBCC_FT_NO_START;
      } else if (!RequestBlockFiltered(request, answer, kFtAllID, 0, kFtStartMask, kFtSendTimeoutMs, kFtStartFlags) ||
                 !StartAnswerFits(answer)) {
        result = QRBCC_FT_NO_START;
      }
      if (result == 0) {
        profile.AddCheckpoint(L"TransferInit", false);
        const std::uint32_t status = GetU32(answer, 0);
        const std::uint8_t tag = answer.Data[4];
        if (status != 0) {
          errorMsg_ = AnswerText(answer);
          result = status;
        } else {
          DoProgress(0, static_cast<int>(size));
          std::uint32_t lastTick = Platform::TickCountMs();
          std::uint32_t position = 0;
          QRBCANBlock ahead[kFtBlocksAhead];
          while (position < size && result == 0) {
            const std::uint32_t now = Platform::TickCountMs();
            if (now != lastTick) {
              lastTick = now;
              DoTimerProc();
              // A polling round enables the timer of a connected client; it stays off here.
              if (timer_) timer_->SetEnabled(false);
            }
            // The next blocks go out together; the device takes each by its offset.
            std::size_t count = 0;
            std::uint32_t end = position;
            while (count < kFtBlocksAhead && end < size) {
              const std::uint32_t want = std::min(kFtChunk, size - end);
              QRBCANBlock& block = ahead[count];
              block = EmptyBlock(kFtDataID, 0);
              PutU32(block, 0, end);
              block.Data[4] = tag;
              block.H = static_cast<std::uint8_t>(fileTransferID_);
              if (stream.Read(block.Data + 5, want) != want) {
                Log(kFtLogError, Platform::FormatW(L"%sSendFile - the stream ended at %u of %u bytes", Prefix().c_str(),
                                                   end, size));
                result = QRBCC_FT_DATA;
                break;
              }
              block.Len = static_cast<std::uint8_t>(want + 5);
              end += want;
              ++count;
            }
            const std::size_t went = SendBlocksAhead(ahead, count, kFtFlags);
            if (went < count) result = QRBCC_FT_DATA;
            for (std::size_t i = 0; i < went; ++i) {
              position += ahead[i].Len - 5u;
              struct TDepth {
                std::uint32_t& depth;
                ~TDepth() { --depth; }
              } depth{++readDepth_};
              DoProgress(static_cast<int>(position), static_cast<int>(size));
            }
          }
          profile.AddCheckpoint(L"TransferData", false);
          QRBCANBlock endAnswer = EmptyBlock(kFtEndID, 5);
          if (result == 0) {
            stream.Seek(0, Platform::SeekOrigin::Begin);
            const std::uint32_t crc = Qrbutil_ns::CalcStreamCRC32(stream, size);
            QRBCANBlock end = EmptyBlock(kFtEndID, 9);
            end.Data[4] = tag;
            PutU32(end, 5, crc);
            endAnswer.Data[4] = tag;
            if (!RequestBlockFiltered(end, endAnswer, kFtAllID, 0, kFtEndMask, kFtSendTimeoutMs, kFtFlags) ||
                endAnswer.Len < 9)
              result = QRBCC_FT_NO_END;
          }
          if (result == 0) {
            profile.AddCheckpoint(L"TransferFinish", false);
            std::uint32_t rounds = (size / 65535 + 1) * 200 + 500;
            if (rounds < kFtMaxStoringRounds + 1) {
              Log(kFtLogInfo, Platform::FormatW(L"SendFile Time to wait for write/burn. FileSize(%i) WaitTime(%i)s",
                                                static_cast<int>(size), static_cast<int>(rounds * 10 / 1000)));
            } else {
              rounds = kFtMaxStoringRounds;
              Log(kFtLogWarning,
                  Platform::FormatW(L"SendFile Time to wait for write/burn limited! FileSize(%i) WaitTime(%i)s",
                                    static_cast<int>(size), static_cast<int>(rounds * 10 / 1000)));
              InfoFormatter().Flush();
            }
            DoProgress(0, static_cast<int>(rounds));
            if (GetU32(endAnswer, 0) == QRBCC_FT_STORING) {
              bool stored = false;
              for (std::uint32_t i = 0; i < rounds && status_ == dcsConnected; ++i) {
                DoProgress(static_cast<int>(i), static_cast<int>(rounds));
                QRBCANBlock next = EmptyBlock(kFtEndID, 5);
                next.Data[4] = tag;
                if (!ReadBlockFiltered(next, kFtAllID, 0, kFtEndMask, kFtStoringRoundMs, kFtFlags) || next.Len < 9)
                  continue;
                // Another "still storing" is no final status: the wait goes on.
                if (GetU32(next, 0) == QRBCC_FT_STORING) continue;
                Log(kFtLogInfo, Platform::FormatW(L"SendFile wait for write/burn done. FileSize(%i) WaitTime(%i)s",
                                                  static_cast<int>(size), static_cast<int>(i * 10 / 1000)));
                endAnswer = next;
                stored = true;
                break;
              }
              if (!stored) result = QRBCC_FT_NOT_STORED;
            }
            profile.AddCheckpoint(L"TransferStore", false);
            const std::uint32_t finalStatus = GetU32(endAnswer, 0);
            if (result == 0 && finalStatus != 0) {
              errorMsg_ = AnswerText(endAnswer);
              result = finalStatus;
            }
          }
        }
      }
    } catch (const std::exception& failure) {
      Log(kFtLogError, Platform::FormatW(L"%sSendFile - the stream failed: %s", Prefix().c_str(),
                                         Platform::FromUtf8(failure.what()).c_str()));
      result = QRBCC_FT_DATA;
    }
  }
  if (IsTransferCode(result)) errorMsg_ = InfoFormatter().GetMessageText(result);
  return result;
}
