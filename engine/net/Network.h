// HTTP(S) and file downloads and text requests. Transfers run off the engine's thread; their completions
// wait in a queue until the engine calls deliverCompletions() in a frame, and each runs exactly once.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Console;
class Files;

struct NetResult {
  // A download failed when it stored no file: a transport error (no answer, cut body, time-out, size cap,
  // cancelled) or an answer other than 2xx. A request failed only on a transport error; its answer's status
  // and body are given whatever the status.
  bool isError = false;
  // The HTTP status of the answer, 0 when none came (and for file URLs).
  long status = 0;
  // Bytes of body received.
  size_t size = 0;
  // The body of a request (empty for downloads).
  std::string body;
  // The file name a download was asked to store, as the caller gave it.
  std::string filename;
  // What went wrong, for console lines; empty on success.
  std::string errorText;
};

struct NetSettings {
  long connectTimeoutMs = 15000;
  // The whole transfer, answer and body; a stalled server ends in an error after this.
  long timeoutMs = 60000;
  // Larger bodies are cut off and count as failed.
  size_t maxBytes = 32u * 1024u * 1024u;
};

// Lets the owner of a transfer drop its callback, for owners that may go away before the answer comes.
class NetHandle {
 public:
  NetHandle() = default;
  explicit NetHandle(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
  // The callback will not run, and a running transfer is stopped without leaving a file.
  void cancel() const {
    if (cancelled_) cancelled_->store(true);
  }
  bool isCancelled() const { return cancelled_ && cancelled_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

class Network {
 public:
  using Callback = std::function<void(const NetResult&)>;

  virtual ~Network() = default;
  // GET `url` into `filename` in the temporary directory. The body goes to a temporary name first and is
  // renamed over `filename` only after a complete 2xx answer, so a failed download leaves no file and two
  // downloads into one name never mix. A name that would leave the directory fails at once.
  virtual NetHandle download(const std::string& url, const std::string& filename, Callback done) = 0;
  // GET `url`, the body given as text.
  virtual NetHandle request(const std::string& url, Callback done) = 0;
  // Runs the callbacks of the transfers that ended since the last call, on the caller's thread.
  virtual void deliverCompletions() = 0;
  // Transfers started whose callbacks have not run yet (cancelled ones included until they are dropped).
  virtual size_t activeCount() const = 0;
};

// The real network over libcurl: one worker thread drives every transfer at once.
class CurlNetwork : public Network {
 public:
  CurlNetwork(const Files& files, Console& console, NetSettings settings = {});
  ~CurlNetwork() override;
  CurlNetwork(const CurlNetwork&) = delete;
  CurlNetwork& operator=(const CurlNetwork&) = delete;

  NetHandle download(const std::string& url, const std::string& filename, Callback done) override;
  NetHandle request(const std::string& url, Callback done) override;
  void deliverCompletions() override;
  size_t activeCount() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
