/*
 * Listens on the loopback address and serves each accepted connection on its own thread, passing
 * request frames to the simulator and sending back its answers. The accept thread makes a
 * TConnection for each socket and starts Serve on it. Serve runs until the peer goes, the
 * simulator ends the connection or stopping_ is set, and then marks the connection done. Done
 * connections are joined at the next accept, the rest in Stop. mutex_ guards just the list of
 * connections.
 */
#include "QRBCSSim/CSSimServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "Platform/ThreadName.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSSim/CSSimulator.h"

using namespace Qrbcslib_ns;

namespace Qrbcssim_ns {

// The list owns this object while its thread uses a raw pointer to it, so it may be destroyed only
// after the thread is joined.
struct TCSSimServer::TConnection {
  explicit TConnection(int fd) : socket(fd) {}
  TCSSocket socket;
  std::thread thread;
  std::atomic<bool> done{false};
};

TCSSimServer::TCSSimServer(TCSSimulator& simulator) : simulator_(simulator) {}

TCSSimServer::~TCSSimServer() { Stop(); }

bool TCSSimServer::Start(std::uint16_t port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // getsockname has overwritten the address with the bound one, so a requested port 0 becomes the
  // real number here.
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void TCSSimServer::Stop() {
  // The destructor calls Stop again after an explicit Stop; the exchange makes the second call
  // return at once.
  if (stopping_.exchange(true)) return;
  // The accept thread ends before its socket is closed, so it cannot poll a closed descriptor or
  // add a connection after the list is taken.
  if (acceptThread_.joinable()) acceptThread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  std::list<std::unique_ptr<TConnection>> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  // All sockets are shut down before the first join, so that the threads wind down side by side.
  for (auto& connection : connections) connection->socket.Shutdown();
  for (auto& connection : connections)
    if (connection->thread.joinable()) connection->thread.join();
}

void TCSSimServer::Reap() {
  std::list<std::unique_ptr<TConnection>> finished;
  {
    std::lock_guard lock(mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if ((*it)->done.load()) {
        finished.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Joining happens outside the lock; a thread object destroyed while still joinable would
  // terminate the process.
  for (auto& connection : finished)
    if (connection->thread.joinable()) connection->thread.join();
}

void TCSSimServer::AcceptLoop() {
  Platform::SetCurrentThreadName("QRBCS_ACCEPT");
  while (!stopping_.load()) {
    pollfd entry{listenFd_, POLLIN, 0};
    // Short waits, so that Stop is seen soon.
    if (::poll(&entry, 1, 100) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Reap();
    if (simulator_.RefusesConnections()) {
      ::close(fd);
      continue;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto connection = std::make_unique<TConnection>(fd);
    TConnection* raw = connection.get();
    std::lock_guard lock(mutex_);
    connections_.push_back(std::move(connection));
    raw->thread = std::thread([this, raw] { Serve(raw); });
  }
}

void TCSSimServer::Serve(TConnection* connection) {
  Platform::SetCurrentThreadName("QRBCS_CONN");
  TSimConnection state;
  bool counted = false;
  std::vector<std::uint8_t> request;
  // Answers of requests that came together go back together, once no whole request is left.
  std::vector<std::vector<std::uint8_t>> answers;
  std::size_t pending = 0;
  // Only the count is reset; the buffers stay in answers and are used again.
  auto flush = [&] {
    if (pending == 0) return true;
    std::vector<const std::vector<std::uint8_t>*> bodies;
    for (std::size_t i = 0; i < pending; ++i) bodies.push_back(&answers[i]);
    pending = 0;
    return connection->socket.SendFrames(bodies, TCSSocket::NowMs() + 5000);
  };
  while (!stopping_.load()) {
    if (!connection->socket.HasReceivedFrame() && !flush()) break;
    // The wait ends after 500 ms, so an idle connection still notices stopping_.
    if (!connection->socket.ReceiveFrame(request, TCSSocket::NowMs() + 500)) {
      if (connection->socket.TimedOut()) continue;
      break;
    }
    const bool greeted = state.Greeted;
    if (answers.size() == pending) answers.emplace_back();
    // A request that ends the connection is not added to pending, so its buffer is not sent.
    if (!simulator_.Handle(state, request, answers[pending])) break;
    ++pending;
    if (!greeted && state.Greeted && !state.Control) {
      counted = true;
      clients_.fetch_add(1);
    }
  }
  // What was answered before a request that ends the connection still goes.
  flush();
  connection->socket.Shutdown();
  simulator_.ConnectionEnded(state);
  // fetch_sub returns the count before the decrement, so 1 means this was the last client.
  if (counted && clients_.fetch_sub(1) == 1 && onLastClientGone_ && !stopping_.load()) onLastClientGone_();
  // Set last, because Reap joins the thread as soon as it sees the flag.
  connection->done.store(true);
}

}  // namespace Qrbcssim_ns
