#include "QRBClientComponent/QRBCSIntf.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "Platform/Text.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRegistration.h"

using namespace Qrbcslib_ns;

namespace {

constexpr std::uint16_t kDefaultPort = 47470;
constexpr std::uint32_t kConnectTimeoutMs = 2000;

std::atomic<std::uint32_t> g_port{0};
std::atomic<std::uint32_t> g_callTimeoutMs{5000};

// One connection to the server; every call is one request and its answer. A call that fails
// on the connection leaves it closed, so that the answers cannot get out of step.
class TCSConnection {
 public:
  std::int32_t Open(std::uint32_t kind) {
    if (!socket_.ConnectLoopback(GetQRBCSServerPort(), kConnectTimeoutMs)) return CS_E_SERVER_EXEC_FAILURE;
    TCSFrameWriter hello;
    hello.U32(csmHello).U32(kind);
    std::vector<std::uint8_t> answer;
    std::int32_t state = 0;
    const std::int32_t result = Call(hello, answer, state, 0);
    if (result < 0) socket_.Close();
    return result;
  }

  // The request's answer body after the result and the state.
  std::int32_t Call(const TCSFrameWriter& request, std::vector<std::uint8_t>& out, std::int32_t& state,
                    std::uint32_t extraMs) {
    std::lock_guard lock(mutex_);
    if (!socket_.IsOpen()) return CS_E_DISCONNECTED;
    const std::uint64_t deadline = TCSSocket::NowMs() + GetQRBCSCallTimeout() + extraMs;
    std::vector<std::uint8_t> body;
    if (!socket_.SendFrame(request.Body(), deadline) || !socket_.ReceiveFrame(body, deadline)) {
      const bool timedOut = socket_.TimedOut();
      socket_.Close();
      return timedOut ? CS_E_TIMEOUT : CS_E_DISCONNECTED;
    }
    TCSFrameReader reader(body);
    std::int32_t result = 0;
    std::int32_t answerState = 0;
    if (!reader.I32(result) || !reader.I32(answerState)) {
      socket_.Close();
      return CS_E_DISCONNECTED;
    }
    state = answerState;
    out.assign(body.begin() + 8, body.end());
    return result;
  }

  // The requests sent one after another, then their answers taken as they come (the server
  // answers a connection's requests in order); each answer's result and state. A failure of
  // the connection closes it and is the result of every request not answered.
  void CallPipelined(const std::vector<TCSFrameWriter>& requests, std::vector<std::int32_t>& results,
                     std::vector<std::int32_t>& states) {
    results.assign(requests.size(), CS_E_DISCONNECTED);
    states.assign(requests.size(), 0);
    std::lock_guard lock(mutex_);
    if (!socket_.IsOpen()) return;
    const std::uint64_t deadline = TCSSocket::NowMs() + GetQRBCSCallTimeout();
    auto failureNow = [this] { return socket_.TimedOut() ? CS_E_TIMEOUT : CS_E_DISCONNECTED; };
    std::vector<const std::vector<std::uint8_t>*> bodies;
    bodies.reserve(requests.size());
    for (const TCSFrameWriter& request : requests) bodies.push_back(&request.Body());
    // One write: a request that did not go whole leaves the connection out of step, so the
    // answers of none are taken.
    const std::size_t sent = socket_.SendFrames(bodies, deadline) ? requests.size() : 0;
    std::int32_t failure = sent < requests.size() ? failureNow() : 0;
    std::size_t answered = 0;
    std::vector<std::uint8_t> body;
    while (answered < sent) {
      if (!socket_.ReceiveFrame(body, deadline)) {
        if (failure == 0) failure = failureNow();
        break;
      }
      TCSFrameReader reader(body);
      std::int32_t result = 0;
      std::int32_t state = 0;
      if (!reader.I32(result) || !reader.I32(state)) {
        if (failure == 0) failure = CS_E_DISCONNECTED;
        break;
      }
      results[answered] = result;
      states[answered] = state;
      ++answered;
    }
    if (failure == 0) return;
    socket_.Close();
    for (std::size_t i = answered; i < requests.size(); ++i) results[i] = failure;
  }

  // A call whose answer carries one value.
  std::int32_t CallValue(const TCSFrameWriter& request, Platform::Variant& value, std::int32_t& state,
                         std::uint32_t extraMs = 0) {
    std::vector<std::uint8_t> out;
    const std::int32_t result = Call(request, out, state, extraMs);
    value.Clear();
    if (result < 0) return result;
    TCSFrameReader reader(out);
    Platform::Variant read;
    if (!reader.Value(read)) {
      std::lock_guard lock(mutex_);
      socket_.Close();
      return CS_E_DISCONNECTED;
    }
    value = std::move(read);
    return result;
  }

  std::int32_t CallPlain(const TCSFrameWriter& request, std::int32_t& state) {
    std::vector<std::uint8_t> out;
    return Call(request, out, state, 0);
  }

 private:
  std::mutex mutex_;
  TCSSocket socket_;
};

class TCSIntfV4 : public IQRBCSIntfV4 {
 public:
  TCSConnection connection;
  std::int32_t GetVersion(std::uint32_t& version) override {
    TCSFrameWriter request;
    request.U32(csmGetVersion);
    std::vector<std::uint8_t> out;
    std::int32_t state = 0;
    const std::int32_t result = connection.Call(request, out, state, 0);
    if (result < 0) return result;
    TCSFrameReader reader(out);
    std::uint32_t value = 0;
    if (!reader.U32(value)) return CS_E_DISCONNECTED;
    version = value;
    return result;
  }
};

class TCSIntfV5 : public IQRBCSIntfV5 {
 public:
  TCSConnection connection;

  std::int32_t CloseConnection(std::uint32_t handle, std::int32_t& state) override {
    TCSFrameWriter request;
    request.U32(csmCloseConnection).U32(handle);
    return connection.CallPlain(request, state);
  }
  std::int32_t ReadUDPBroadCast(std::uint32_t handle, Platform::Variant& message,
                                std::int32_t& state) override {
    return Read(csmReadUDPBroadCast, handle, message, state);
  }
  std::int32_t SendBlock(std::uint32_t handle, const Platform::Variant& block,
                         std::int32_t& state) override {
    return Send(csmSendBlock, handle, block, state);
  }
  void SendBlocks(std::uint32_t handle, const std::vector<Platform::Variant>& blocks,
                  std::vector<std::int32_t>& results, std::vector<std::int32_t>& states) override {
    std::vector<TCSFrameWriter> requests(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) requests[i].U32(csmSendBlock).U32(handle).Value(blocks[i]);
    connection.CallPipelined(requests, results, states);
  }
  std::int32_t SendUDPMsg(std::uint32_t handle, const Platform::Variant& message,
                          std::int32_t& state) override {
    return Send(csmSendUDPMsg, handle, message, state);
  }
  std::int32_t SetFilter(std::uint32_t handle, std::uint32_t filter, std::uint32_t mask,
                         std::int32_t& state) override {
    TCSFrameWriter request;
    request.U32(csmSetFilter).U32(handle).U32(filter).U32(mask);
    return connection.CallPlain(request, state);
  }
  std::int32_t ReadUDPBroadCasts(std::uint32_t zero, Platform::Variant& messages,
                                 std::int32_t& state) override {
    return Read(csmReadUDPBroadCasts, zero, messages, state);
  }
  std::int32_t OpenConnection(std::uint32_t handle, const Platform::Variant& address,
                              std::int32_t& state) override {
    return Send(csmOpenConnection, handle, address, state);
  }
  std::int32_t ReadBlock2(std::uint32_t handle, Platform::Variant& block, std::int32_t& state) override {
    return Read(csmReadBlock2, handle, block, state);
  }
  std::int32_t ReadBlockEx(std::uint32_t handle, std::uint32_t timeoutMs, Platform::Variant& block,
                           std::int32_t& state) override {
    TCSFrameWriter request;
    request.U32(csmReadBlockEx).U32(handle).U32(timeoutMs);
    return connection.CallValue(request, block, state, timeoutMs);
  }
  std::int32_t ReadUDPV6(std::uint32_t handle, Platform::Variant& message, std::int32_t& state) override {
    return Read(csmReadUDPV6, handle, message, state);
  }
  std::int32_t SendUDPV6(std::uint32_t handle, const Platform::Variant& message,
                         std::int32_t& state) override {
    return Send(csmSendUDPV6, handle, message, state);
  }
  std::int32_t ReadUDPBroadCastsV6(std::uint32_t zero, Platform::Variant& messages,
                                   std::int32_t& state) override {
    return Read(csmReadUDPBroadCastsV6, zero, messages, state);
  }
  std::int32_t CSCommand(std::uint32_t command, std::uint32_t handle, Platform::Variant& data,
                         std::int32_t& state) override {
    TCSFrameWriter request;
    request.U32(csmCSCommand).U32(command).U32(handle).Value(data);
    return connection.CallValue(request, data, state);
  }

 private:
  std::int32_t Read(std::uint32_t method, std::uint32_t handle, Platform::Variant& value,
                    std::int32_t& state) {
    TCSFrameWriter request;
    request.U32(method).U32(handle);
    return connection.CallValue(request, value, state);
  }
  std::int32_t Send(std::uint32_t method, std::uint32_t handle, const Platform::Variant& value,
                    std::int32_t& state) {
    TCSFrameWriter request;
    request.U32(method).U32(handle).Value(value);
    return connection.CallPlain(request, state);
  }
};

}  // namespace

void SetQRBCSServerPort(std::uint16_t port) { g_port.store(port); }

std::uint16_t GetQRBCSServerPort() {
  if (const std::uint32_t port = g_port.load()) return static_cast<std::uint16_t>(port);
  if (std::uint16_t registered = 0; ReadRegisteredCSPort(registered)) return registered;
  if (const char* text = std::getenv("QRBCS_PORT")) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end != text && *end == '\0' && value > 0 && value < 65536) return static_cast<std::uint16_t>(value);
  }
  return kDefaultPort;
}

void SetQRBCSCallTimeout(std::uint32_t milliseconds) { g_callTimeoutMs.store(milliseconds); }
std::uint32_t GetQRBCSCallTimeout() { return g_callTimeoutMs.load(); }

bool IsLocalServerMachine(const std::wstring& machine) {
  const std::wstring name = Platform::ToLower(machine);
  return name.empty() || name == L"127.0.0.1" || name == L"localhost";
}

std::int32_t CreateQRBCSIntfV4(std::shared_ptr<IQRBCSIntfV4>& intf) {
  intf.reset();
  auto object = std::make_shared<TCSIntfV4>();
  const std::int32_t result = object->connection.Open(4);
  if (result >= 0) intf = std::move(object);
  return result;
}

std::int32_t CreateQRBCSIntfV5(std::shared_ptr<IQRBCSIntfV5>& intf) {
  intf.reset();
  auto object = std::make_shared<TCSIntfV5>();
  const std::int32_t result = object->connection.Open(5);
  if (result >= 0) intf = std::move(object);
  return result;
}
