// The test network: transfers wait for the test's answer.
#include "support/FakeNetwork.h"

#include "engine/core/Console.h"
#include "engine/io/Files.h"

namespace eng {

// A transfer passes through two queues: starting one puts it in the pending list, the test's
// answer moves it to the answered list, and a later delivery runs its callback. Answering alone
// calls nothing back.
FakeNetwork::FakeNetwork(const Files& files, Console& console) : files_(files), console_(console) {}

NetHandle FakeNetwork::add(Pending what, Callback done) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  log_.push_back(what);
  // The flag is shared with the returned handle, so it can still be read here after the entry has
  // moved between queues.
  pending_.push_back(Entry{std::move(what), std::move(done), cancelled, {}});
  return NetHandle(cancelled);
}

NetHandle FakeNetwork::download(const std::string& url, const std::string& filename, Callback done) {
  return add(Pending{true, url, filename}, std::move(done));
}

NetHandle FakeNetwork::request(const std::string& url, Callback done) {
  return add(Pending{false, url, ""}, std::move(done));
}

std::vector<FakeNetwork::Pending> FakeNetwork::pending() const {
  std::vector<Pending> out;
  for (const auto& e : pending_) out.push_back(e.what);
  return out;
}

void FakeNetwork::complete(size_t i, bool isError, long status, const std::string& body) {
  if (i >= pending_.size()) {
    console_.fault("fake network: no pending transfer " + std::to_string(i));
    return;
  }
  Entry e = std::move(pending_[i]);
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
  NetResult& r = e.result;
  r.status = isError ? 0 : status;
  r.size = isError ? 0 : body.size();
  if (e.what.isDownload) {
    // A download answered with 404 is an error that keeps its status, while a plain request
    // answered with 404 succeeds and carries the body.
    r.filename = e.what.filename;
    // Stored when delivered, as the real network does, so a cancel before then leaves no file.
    r.isError = isError || status < 200 || status > 299;
    if (!r.isError) e.body = body;
  } else {
    r.isError = isError;
    if (!isError) r.body = body;
  }
  if (r.isError) r.errorText = isError ? "transport error" : "HTTP status " + std::to_string(status);
  answered_.push_back(std::move(e));
}

size_t FakeNetwork::completeUrl(const std::string& url, bool isError, long status, const std::string& body) {
  size_t count = 0;
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].what.url == url) {
      // This erases entry i and the next one slides into its place, so i stays put; with two
      // matches at 0 and 1, both are answered at index 0.
      complete(i, isError, status, body);
      ++count;
    } else {
      ++i;
    }
  }
  return count;
}

void FakeNetwork::deliverCompletions() {
  std::vector<Entry> done;
  // Swapping first lets a callback answer further transfers without disturbing this loop; those
  // wait for the next delivery.
  done.swap(answered_);
  for (auto& e : done) {
    // Checked just before each callback, so a cancel made by an earlier callback in the same batch
    // still counts.
    if (e.cancelled->load()) continue;
    if (e.what.isDownload && !e.result.isError && !files_.write(e.what.filename, Dir::Temporary, e.body)) {
      e.result.isError = true;
      e.result.errorText = "cannot store " + e.what.filename;
    }
    if (e.done) e.done(e.result);
  }
}

}  // namespace eng
