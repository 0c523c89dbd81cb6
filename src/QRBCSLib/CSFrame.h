#pragma once
// The frames between the communication client and the device server on the loopback socket:
// each frame is a 32-bit little-endian length and that many bytes of body. A request body is
// the method code and its arguments; an answer body is the COM-style result, the server state
// and the method's out values. Numbers are 32-bit little-endian; a value is a kind byte
// (0 empty, 1 bytes, 2 text as UTF-16LE) and a 32-bit length. Nothing longer than
// kCSFrameMaxBody is sent or accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Variant.h"

namespace Qrbcslib_ns {

inline constexpr std::uint32_t kCSFrameMaxBody = 4u * 1024u * 1024u;

// COM-style results the client and the server exchange; negative is a failure.
inline constexpr std::int32_t CS_S_OK = 0;
inline constexpr std::int32_t CS_E_FAIL = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t CS_E_ACCESSDENIED = static_cast<std::int32_t>(0x80070005u);
inline constexpr std::int32_t CS_E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t CS_E_NOTIMPL = static_cast<std::int32_t>(0x80004001u);
// The server could not be reached or started.
inline constexpr std::int32_t CS_E_SERVER_EXEC_FAILURE = static_cast<std::int32_t>(0x80080005u);
// The connection broke during a call.
inline constexpr std::int32_t CS_E_DISCONNECTED = static_cast<std::int32_t>(0x80010108u);
// The answer did not come within the call's deadline.
inline constexpr std::int32_t CS_E_TIMEOUT = static_cast<std::int32_t>(0x8001011Fu);

// Method codes of the request frames.
enum TCSMethod : std::uint32_t {
  csmHello = 1,  // interface kind (4 or 5): the first frame of every connection
  csmGetVersion = 2,
  csmCloseConnection = 10,
  csmReadUDPBroadCast,
  csmSendBlock,
  csmSendUDPMsg,
  csmSetFilter,
  csmReadUDPBroadCasts,
  csmOpenConnection,
  csmReadBlock2,
  csmReadBlockEx,
  csmReadUDPV6,
  csmSendUDPV6,
  csmReadUDPBroadCastsV6,
  csmCSCommand,
  // The control channel of tests, answered only by a server started with it.
  csmControlSetFaults = 100,  // text: the faults as in a scenario file
  csmControlReceived,         // answers the received calls as text, one method name a line
  csmControlClearReceived,
};

// The name of a method code; "method(%u)" for an unknown one.
std::wstring CSMethodName(std::uint32_t method);

// A body being written.
class TCSFrameWriter {
 public:
  TCSFrameWriter& U32(std::uint32_t value);
  TCSFrameWriter& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
  TCSFrameWriter& Value(const Platform::Variant& value);
  const std::vector<std::uint8_t>& Body() const { return body_; }
  std::vector<std::uint8_t>& Body() { return body_; }

 private:
  std::vector<std::uint8_t> body_;
};

// A body being read; every read fails (and leaves the target alone) past the end or on a
// malformed value, and once failed the reader stays failed.
class TCSFrameReader {
 public:
  TCSFrameReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  explicit TCSFrameReader(const std::vector<std::uint8_t>& body)
      : TCSFrameReader(body.data(), body.size()) {}
  bool U32(std::uint32_t& value);
  bool I32(std::int32_t& value);
  bool Value(Platform::Variant& value);
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && pos_ == size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Collects the bytes of a stream and hands out whole bodies. A length above kCSFrameMaxBody
// breaks the stream for good: what follows it cannot be framed again.
class TCSFrameAssembler {
 public:
  void Feed(const std::uint8_t* data, std::size_t size);
  // The next whole body, false when none is complete yet (or the stream is broken).
  bool Next(std::vector<std::uint8_t>& body);
  bool Broken() const { return broken_; }
  // Whether a whole body waits to be taken by Next.
  bool HasWhole() const;

 private:
  std::vector<std::uint8_t> pending_;
  std::size_t start_ = 0;
  bool broken_ = false;
};

// A connected stream socket with bounded sends and receives of whole frames. Every wait ends
// at its deadline (milliseconds of the monotonic clock). After a failed send or receive the
// stream is out of step: the owner closes it.
class TCSSocket {
 public:
  TCSSocket() = default;
  explicit TCSSocket(int fd) : fd_(fd) {}
  ~TCSSocket();
  TCSSocket(const TCSSocket&) = delete;
  TCSSocket& operator=(const TCSSocket&) = delete;

  // Connects to 127.0.0.1 at the port; false when nothing listens there in time.
  bool ConnectLoopback(std::uint16_t port, std::uint32_t timeoutMs);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Stops both directions, so that a thread blocked in a receive returns; the descriptor stays.
  void Shutdown();

  bool SendFrame(const std::vector<std::uint8_t>& body, std::uint64_t deadlineMs);
  // The frames of the bodies in one write, in order; false as SendFrame, with none of them
  // sent when one is too long.
  bool SendFrames(const std::vector<const std::vector<std::uint8_t>*>& bodies, std::uint64_t deadlineMs);
  // Whether a whole frame has been received and waits for ReceiveFrame, which then takes it
  // without waiting.
  bool HasReceivedFrame() const { return assembler_.HasWhole(); }
  // False on a closed or broken stream, a frame that is too long, or at the deadline.
  bool ReceiveFrame(std::vector<std::uint8_t>& body, std::uint64_t deadlineMs);
  // True when the last failure was the deadline.
  bool TimedOut() const { return timedOut_; }

  static std::uint64_t NowMs();

 private:
  int fd_ = -1;
  bool timedOut_ = false;
  // Set by a send: the peer's answer cannot have come yet, so a receive waits before it reads.
  bool sentLast_ = false;
  TCSFrameAssembler assembler_;
};

}  // namespace Qrbcslib_ns
