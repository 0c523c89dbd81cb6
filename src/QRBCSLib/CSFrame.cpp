/*
 * Carries whole length-prefixed messages over a stream socket. The writer builds a body, the
 * socket puts the length before it and sends it; on the way back received bytes go through the
 * assembler, which cuts them into bodies for the reader to decode. Sends, receives and the connect
 * work without blocking calls and wait in WaitReady, so one deadline bounds a whole operation
 * however many pieces it takes.
 */
#include "QRBCSLib/CSFrame.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "Platform/Format.h"
#include "Platform/Text.h"

namespace Qrbcslib_ns {

std::wstring CSMethodName(std::uint32_t method) {
  switch (method) {
    case csmHello: return L"Hello";
    case csmGetVersion: return L"GetVersion";
    case csmCloseConnection: return L"CloseConnection";
    case csmReadUDPBroadCast: return L"ReadUDPBroadCast";
    case csmSendBlock: return L"SendBlock";
    case csmSendUDPMsg: return L"SendUDPMsg";
    case csmSetFilter: return L"SetFilter";
    case csmReadUDPBroadCasts: return L"ReadUDPBroadCasts";
    case csmOpenConnection: return L"OpenConnection";
    case csmReadBlock2: return L"ReadBlock2";
    case csmReadBlockEx: return L"ReadBlockEx";
    case csmReadUDPV6: return L"ReadUDPV6";
    case csmSendUDPV6: return L"SendUDPV6";
    case csmReadUDPBroadCastsV6: return L"ReadUDPBroadCastsV6";
    case csmCSCommand: return L"CSCommand";
    case csmControlSetFaults: return L"ControlSetFaults";
    case csmControlReceived: return L"ControlReceived";
    case csmControlClearReceived: return L"ControlClearReceived";
    default: return Platform::FormatW(L"method(%u)", method);
  }
}

// ---- writer and reader

TCSFrameWriter& TCSFrameWriter::U32(std::uint32_t value) {
  // Lowest byte first, whatever the host's order: 0x00012345 is written as 45 23 01 00.
  for (int shift = 0; shift < 32; shift += 8) body_.push_back(static_cast<std::uint8_t>(value >> shift));
  return *this;
}

// The length counts bytes, not characters: the text "AB" becomes kind 2, length 4 and four bytes.
// A value that is neither bytes nor text travels as empty.
TCSFrameWriter& TCSFrameWriter::Value(const Platform::Variant& value) {
  if (const auto* bytes = value.Bytes()) {
    body_.push_back(1);
    U32(static_cast<std::uint32_t>(bytes->size()));
    body_.insert(body_.end(), bytes->begin(), bytes->end());
  } else if (const auto* text = value.Text()) {
    const std::string units = Platform::ToUtf16LE(*text);
    body_.push_back(2);
    U32(static_cast<std::uint32_t>(units.size()));
    body_.insert(body_.end(), units.begin(), units.end());
  } else {
    body_.push_back(0);
    U32(0);
  }
  return *this;
}

bool TCSFrameReader::U32(std::uint32_t& value) {
  // Compares with what is left instead of adding to pos_; since pos_ never passes size_, the
  // subtraction cannot wrap.
  if (!ok_ || size_ - pos_ < 4) return ok_ = false;
  value = static_cast<std::uint32_t>(data_[pos_]) | static_cast<std::uint32_t>(data_[pos_ + 1]) << 8 |
          static_cast<std::uint32_t>(data_[pos_ + 2]) << 16 |
          static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
  pos_ += 4;
  return true;
}

bool TCSFrameReader::I32(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!U32(raw)) return false;
  value = static_cast<std::int32_t>(raw);
  return true;
}

bool TCSFrameReader::Value(Platform::Variant& value) {
  // Five bytes are the smallest value, a kind and a length, so the U32 below cannot fail.
  if (!ok_ || size_ - pos_ < 5) return ok_ = false;
  const std::uint8_t kind = data_[pos_];
  const std::size_t start = pos_;
  ++pos_;
  std::uint32_t length = 0;
  U32(length);
  // Rejects unknown kinds, lengths beyond the body, an empty value with content, and text of odd
  // length, because a UTF-16 unit takes two bytes. The target is assigned after these checks,
  // which is what leaves it alone on failure.
  if (kind > 2 || length > size_ - pos_ || (kind == 0 && length != 0) || (kind == 2 && length % 2)) {
    pos_ = start;
    return ok_ = false;
  }
  const std::uint8_t* at = data_ + pos_;
  pos_ += length;
  if (kind == 1)
    value.SetBytes(std::vector<std::uint8_t>(at, at + length));
  else if (kind == 2)
    value.SetText(Platform::FromUtf16LE(at, length));
  else
    value.Clear();
  return true;
}

// ---- assembler

void TCSFrameAssembler::Feed(const std::uint8_t* data, std::size_t size) {
  if (broken_ || !size) return;
  // Consumed bytes are dropped before new ones come, so the buffer holds one frame at most
  // plus what arrived after it.
  if (start_ > 0) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start_));
    start_ = 0;
  }
  pending_.insert(pending_.end(), data, data + size);
}

// Taking a body just moves start_ forward: a body of 10 bytes moves it by 14. The bytes themselves
// are dropped at the next Feed, so several frames that arrived together can be taken without
// shifting the buffer each time.
bool TCSFrameAssembler::Next(std::vector<std::uint8_t>& body) {
  if (broken_ || pending_.size() - start_ < 4) return false;
  const std::uint8_t* at = pending_.data() + start_;
  const std::uint32_t length = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                               static_cast<std::uint32_t>(at[2]) << 16 |
                               static_cast<std::uint32_t>(at[3]) << 24;
  // The length is checked before waiting for the body; otherwise a wrong length would keep the
  // buffer growing towards as much as 4 GB.
  if (length > kCSFrameMaxBody) {
    broken_ = true;
    pending_.clear();
    start_ = 0;
    return false;
  }
  if (pending_.size() - start_ - 4 < length) return false;
  body.assign(at + 4, at + 4 + length);
  start_ += 4 + length;
  return true;
}

// Makes the same test as Next without consuming anything. A length above the limit counts as not
// whole here, and it is left to Next to mark the stream broken.
bool TCSFrameAssembler::HasWhole() const {
  if (broken_ || pending_.size() - start_ < 4) return false;
  const std::uint8_t* at = pending_.data() + start_;
  const std::uint32_t length = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                               static_cast<std::uint32_t>(at[2]) << 16 |
                               static_cast<std::uint32_t>(at[3]) << 24;
  return length <= kCSFrameMaxBody && pending_.size() - start_ - 4 >= length;
}

// ---- socket

namespace {

int RemainingMs(std::uint64_t deadlineMs) {
  const std::uint64_t now = TCSSocket::NowMs();
  if (now >= deadlineMs) return 0;
  const std::uint64_t left = deadlineMs - now;
  // The cap keeps the value within poll's int timeout. A wait of 90 seconds is made as 60000 ms
  // and then 30000 ms, as WaitReady polls again until the deadline itself has passed.
  return left > 60000 ? 60000 : static_cast<int>(left);
}

// Waits until the descriptor is ready for the events; false at the deadline or on an error.
bool WaitReady(int fd, short events, std::uint64_t deadlineMs, bool& timedOut) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int result = ::poll(&entry, 1, RemainingMs(deadlineMs));
    // poll also returns a positive result for an error or hang-up; the caller's next socket call
    // then reports it.
    if (result > 0) return true;
    if (result == 0) {
      if (TCSSocket::NowMs() >= deadlineMs) {
        timedOut = true;
        return false;
      }
      continue;
    }
    // An interrupted wait starts again with the remaining time worked out anew, so signals do not
    // extend the deadline.
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::uint64_t TCSSocket::NowMs() {
  // The steady clock keeps deadlines unaffected when the system time is changed.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

TCSSocket::~TCSSocket() { Close(); }

void TCSSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TCSSocket::Shutdown() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

bool TCSSocket::ConnectLoopback(std::uint16_t port, std::uint32_t timeoutMs) {
  Close();
  timedOut_ = false;
  // A new connection must not inherit a half-received frame or the broken state of the previous
  // one.
  assembler_ = TCSFrameAssembler();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return false;
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // A non-blocking connect normally answers EINPROGRESS and is finished when the socket becomes
    // writable.
    if (errno != EINPROGRESS || !WaitReady(fd_, POLLOUT, NowMs() + timeoutMs, timedOut_)) {
      Close();
      return false;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // A refused connection makes the socket writable too, so the actual outcome has to be read
    // from SO_ERROR.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      Close();
      return false;
    }
  }
  return true;
}

bool TCSSocket::SendFrame(const std::vector<std::uint8_t>& body, std::uint64_t deadlineMs) {
  return SendFrames({&body}, deadlineMs);
}

bool TCSSocket::SendFrames(const std::vector<const std::vector<std::uint8_t>*>& bodies, std::uint64_t deadlineMs) {
  timedOut_ = false;
  if (fd_ < 0) return false;
  std::size_t total = 0;
  for (const std::vector<std::uint8_t>* body : bodies) {
    // All sizes are checked before the first byte goes out, so a body that is too long leaves the
    // stream in step.
    if (body->size() > kCSFrameMaxBody) return false;
    total += body->size() + 4;
  }
  std::vector<std::uint8_t> frame;
  // Each body takes 4 more bytes for its length: bodies of 10 and 20 bytes make one buffer of 38.
  frame.reserve(total);
  for (const std::vector<std::uint8_t>* body : bodies) {
    const auto length = static_cast<std::uint32_t>(body->size());
    for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<std::uint8_t>(length >> shift));
    frame.insert(frame.end(), body->begin(), body->end());
  }
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process. MSG_DONTWAIT keeps the deadline in force even for a descriptor handed in as
    // blocking.
    const ssize_t n = ::send(fd_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd_, POLLOUT, deadlineMs, timedOut_))
      continue;
    return false;
  }
  sentLast_ = true;
  return true;
}

bool TCSSocket::ReceiveFrame(std::vector<std::uint8_t>& body, std::uint64_t deadlineMs) {
  timedOut_ = false;
  while (fd_ >= 0) {
    // The assembler is asked first because one recv can bring several frames; waiting for new
    // bytes while one is already complete could run into the deadline.
    if (assembler_.Next(body)) return true;
    if (assembler_.Broken()) break;
    if (sentLast_) {
      // The flag is cleared before the wait, so this saves one fruitless recv per send and later
      // rounds read first.
      sentLast_ = false;
      if (!WaitReady(fd_, POLLIN, deadlineMs, timedOut_)) break;
    }
    std::uint8_t buffer[16384];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      assembler_.Feed(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A recv of 0 means the peer has closed; it falls through to the break with timedOut_ still
    // false, which lets the caller tell it from a deadline.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitReady(fd_, POLLIN, deadlineMs, timedOut_))
      continue;
    break;
  }
  return false;
}

}  // namespace Qrbcslib_ns
