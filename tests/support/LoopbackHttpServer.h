/*
 * Lets a test run an HTTP client against answers it sets itself. The constructor opens the
 * listening socket, learns its port and starts the serving thread; the test then adds routes and
 * gives their addresses to the client. The thread reads a request head, records the path, copies
 * the matching route and answers from that copy. One mutex guards the route table and the record,
 * which the test and the serving thread share.
 */
#pragma once
// A small HTTP server of the tests on 127.0.0.1 (a free port): each route answers with its
// status, body, delay, in chunks or with a redirect. One thread serves one connection at a
// time, closing each after its answer; the paths asked are recorded in order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qrbtest {

struct THttpRoute {
  THttpRoute(int status = 200, std::string body = {}, int delayMs = 0, std::size_t chunk = 0,
             std::string location = {}, std::string contentType = "application/octet-stream")
      : status(status), body(std::move(body)), delayMs(delayMs), chunk(chunk), location(std::move(location)),
        contentType(std::move(contentType)) {}
  int status;
  std::string body;
  int delayMs;
  // More than 0: the body goes out chunked, in chunks of this size.
  std::size_t chunk;
  // Not empty: a 302 to this address.
  std::string location;
  std::string contentType;
};

class TLoopbackHttpServer {
 public:
  TLoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, as the thread uses the listener at once; port_ no longer changes after this,
    // so Url reads it without the lock.
    thread_ = std::thread([this] { Serve(); });
  }
  ~TLoopbackHttpServer() {
    stop_ = true;
    // An idle loop sees the flag within about 20 ms, but an answer in progress is finished first,
    // its delay included. Joining before the close keeps the thread from polling a closed
    // descriptor.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  void Route(const std::string& path, THttpRoute route) {
    std::lock_guard<std::mutex> lock(lock_);
    routes_[path] = std::move(route);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Widens byte by byte, so the path must be ASCII.
  std::wstring WUrl(const std::string& path) const {
    const std::string text = Url(path);
    return std::wstring(text.begin(), text.end());
  }
  std::vector<std::string> Asked() const {
    std::lock_guard<std::mutex> lock(lock_);
    return asked_;
  }
  void ClearAsked() {
    std::lock_guard<std::mutex> lock(lock_);
    asked_.clear();
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 20) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Answer(connection);
      ::close(connection);
    }
  }

  void Answer(int connection) {
    std::string request;
    char buffer[4096];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The head may come in several pieces, so they are collected up to the blank line that ends
    // it, for at most about five seconds.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd wait{connection, POLLIN, 0};
      if (::poll(&wait, 1, 50) <= 0) continue;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t first = request.find(' ');
    // Without this check a missing first space would make first + 1 wrap to 0 and search from the
    // start. In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
    // "/a?x=1": a query is part of the route's key.
    const std::size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
    if (second == std::string::npos) return;
    const std::string path = request.substr(first + 1, second - first - 1);
    THttpRoute route;
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(lock_);
      // Recorded before the lookup and the answer, so unknown paths count too, and a client that
      // has its answer finds its path in Asked().
      asked_.push_back(path);
      auto it = routes_.find(path);
      if (it != routes_.end()) {
        route = it->second;
        found = true;
      }
    }
    if (!found) {
      route.status = 404;
      route.body = "not found";
    }
    if (route.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMs));
    // A location wins over the status: status 200 with a location still answers 302, and the body
    // is sent as well.
    std::string head = "HTTP/1.1 " + std::to_string(route.location.empty() ? route.status : 302) + " X\r\n";
    head += "Connection: close\r\nContent-Type: " + route.contentType + "\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    if (route.chunk > 0) head += "Transfer-Encoding: chunked\r\n";
    else head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    head += "\r\n";
    if (!SendAll(connection, head)) return;
    if (route.chunk == 0) {
      SendAll(connection, route.body);
      return;
    }
    char size[32];
    // With 10 bytes and chunk 4 the pieces are 4, 4 and 2. Sizes are written in hexadecimal, so a
    // piece of 26 bytes is announced as "1a". An empty body sends just the closing zero chunk.
    for (std::size_t at = 0; at < route.body.size(); at += route.chunk) {
      const std::size_t chunkBytes = std::min(route.chunk, route.body.size() - at);
      std::snprintf(size, sizeof size, "%zx\r\n", chunkBytes);
      if (!SendAll(connection, size) || !SendAll(connection, route.body.substr(at, chunkBytes)) || !SendAll(connection, "\r\n"))
        return;
    }
    SendAll(connection, "0\r\n\r\n");
  }

  // send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
  // turns a client that hung up into a false result instead of a SIGPIPE, which would by default
  // end the test program.
  static bool SendAll(int connection, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t put = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) return false;
      sent += static_cast<std::size_t>(put);
    }
    return true;
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex lock_;
  std::map<std::string, THttpRoute> routes_;
  std::vector<std::string> asked_;
  std::thread thread_;
};

}  // namespace qrbtest
