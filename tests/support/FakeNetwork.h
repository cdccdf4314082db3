// A network for tests: it holds every transfer until the test answers it, then delivers the answer on the
// next deliverCompletions() as the real one would.
#pragma once
#include <vector>

#include "engine/net/Network.h"

namespace eng {

class FakeNetwork : public Network {
 public:
  struct Pending {
    bool isDownload = false;
    std::string url;
    std::string filename;
  };

  // Downloads answered with a 2xx status and no error store their body through `files`.
  FakeNetwork(const Files& files, Console& console);

  NetHandle download(const std::string& url, const std::string& filename, Callback done) override;
  NetHandle request(const std::string& url, Callback done) override;
  void deliverCompletions() override;
  size_t activeCount() const override { return pending_.size() + answered_.size(); }

  // Transfers not answered yet, oldest first.
  std::vector<Pending> pending() const;
  // Every transfer ever started, oldest first.
  const std::vector<Pending>& log() const { return log_; }
  // Answers pending transfer `i` (an index into pending(); it leaves that list). The callback runs at the
  // next deliverCompletions(), unless the handle was cancelled.
  void complete(size_t i, bool isError, long status = 200, const std::string& body = "");
  // Answers every pending transfer whose address is `url`; returns how many there were.
  size_t completeUrl(const std::string& url, bool isError, long status = 200, const std::string& body = "");

 private:
  struct Entry {
    Pending what;
    Callback done;
    std::shared_ptr<std::atomic<bool>> cancelled;
    NetResult result;
    std::string body;  // of a download, stored when delivered
  };
  NetHandle add(Pending what, Callback done);

  const Files& files_;
  Console& console_;
  std::vector<Entry> pending_;
  std::vector<Entry> answered_;
  std::vector<Pending> log_;
};

}  // namespace eng
