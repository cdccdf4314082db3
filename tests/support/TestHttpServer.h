// A small HTTP server on 127.0.0.1 for tests of downloads and requests: each path answers through its own
// handler, which can send a whole answer, a cut one, or stall. One thread per connection; the destructor
// stops and joins them all.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

class TestHttpServer {
 public:
  // What a handler answers through.
  class Reply {
   public:
    Reply(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
    void send(const std::string& s) const { (void)::send(fd_, s.data(), s.size(), MSG_NOSIGNAL); }
    // A status line and headers announcing `length` bytes of body.
    void head(int status, size_t length, const std::string& type = "") const {
      send("HTTP/1.1 " + std::to_string(status) + (status >= 200 && status < 300 ? " OK" : " Not Found") +
           "\r\nContent-Length: " + std::to_string(length) +
           (type.empty() ? "" : "\r\nContent-Type: " + type) + "\r\nConnection: close\r\n\r\n");
    }
    void answer(int status, const std::string& body, const std::string& type = "") const {
      head(status, body.size(), type);
      send(body);
    }
    // Waits, but not past the server's stop.
    bool stopping() const { return stop_; }
    void idle(int ms) const {
      for (int i = 0; i < ms / 10 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

   private:
    int fd_;
    const std::atomic<bool>& stop_;
  };
  using Handler = std::function<void(const Reply&)>;
  // Answers every request target (path and query, exactly as asked) that no route names.
  using AnyHandler = std::function<void(const std::string& target, const Reply&)>;

  explicit TestHttpServer(std::map<std::string, Handler> routes, AnyHandler any = nullptr)
      : routes_(std::move(routes)), any_(std::move(any)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 64);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~TestHttpServer() {
    stop_ = true;
    acceptor_.join();
    // No handler is added once the acceptor is gone. They are joined without the lock, which one that is
    // still counting its request needs.
    std::vector<std::thread> handlers;
    {
      const std::lock_guard lock(mutex_);
      handlers.swap(handlers_);
    }
    for (auto& t : handlers) t.join();
    close(listener_);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // How many requests reached a path.
  int hits(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return hits_[path];
  }
  // Every request target heard, in order.
  std::vector<std::string> heard() {
    const std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      const std::lock_guard lock(mutex_);
      handlers_.emplace_back([this, fd] { serve(fd); });
    }
  }
  void serve(int fd) {
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    const auto start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    {
      const std::lock_guard lock(mutex_);
      hits_[path]++;
      heard_.push_back(path);
    }
    auto it = routes_.find(path);
    if (it == routes_.end()) it = routes_.find(path.substr(0, path.find('?')));
    const Reply reply(fd, stop_);
    if (it != routes_.end())
      it->second(reply);
    else if (any_)
      any_(path, reply);
    else
      reply.answer(404, "not found");
    shutdown(fd, SHUT_RDWR);
    close(fd);
  }

  std::map<std::string, Handler> routes_;
  AnyHandler any_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> handlers_;
  std::map<std::string, int> hits_;
  std::vector<std::string> heard_;
};

}  // namespace testing_http
