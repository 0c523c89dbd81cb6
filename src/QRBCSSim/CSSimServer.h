#pragma once
// The simulator's listening socket on 127.0.0.1 and one thread per connection, each reading
// request frames and writing the simulator's answers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Qrbcssim_ns {

class TCSSimulator;

class TCSSimServer {
 public:
  explicit TCSSimServer(TCSSimulator& simulator);
  ~TCSSimServer();
  TCSSimServer(const TCSSimServer&) = delete;
  TCSSimServer& operator=(const TCSSimServer&) = delete;

  // Listens on 127.0.0.1 at the port (0: one the system picks); false when it cannot.
  bool Start(std::uint16_t port);
  std::uint16_t Port() const { return port_; }
  // Closes the listening socket and every connection and waits for their threads.
  void Stop();
  // Called (on a connection's thread) when the last client connection that greeted the
  // server closes, as a server started on demand ends with its last client. Set before Start.
  void SetOnLastClientGone(std::function<void()> callback) { onLastClientGone_ = std::move(callback); }

 private:
  struct TConnection;
  void AcceptLoop();
  void Serve(TConnection* connection);
  void Reap();

  TCSSimulator& simulator_;
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::mutex mutex_;
  std::list<std::unique_ptr<TConnection>> connections_;
  std::function<void()> onLastClientGone_;
  std::atomic<int> clients_{0};
};

}  // namespace Qrbcssim_ns
