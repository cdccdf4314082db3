// libcurl behind the Network interface: a multi handle on one worker thread, finished transfers queued
// for the engine's thread. The library (and the TLS and protocol libraries it brings) is loaded by that
// thread when the first transfer starts, not with the program: a game that downloads nothing never loads
// it, and start-up does not wait for it.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/RuntimeLibrary.h"
#include "engine/core/TextUtil.h"
#include "engine/io/Files.h"
#include "engine/net/Network.h"

namespace eng {
namespace {

// The functions of libcurl used here, from the library loaded at run time.
struct CurlApi {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMcode (*multi_cleanup)(CURLM*);
};

// Loaded once for the process, and kept: the API, or nothing with why in `error`.
const CurlApi* loadCurl(std::string& error) {
  return loadLibraryOnce<CurlApi>("libcurl.so.4", error, [](RuntimeLibrary& lib, CurlApi& a) -> std::string {
    lib.get(a.global_init, "curl_global_init");
    lib.get(a.easy_init, "curl_easy_init");
    lib.get(a.easy_setopt, "curl_easy_setopt");
    lib.get(a.easy_getinfo, "curl_easy_getinfo");
    lib.get(a.easy_strerror, "curl_easy_strerror");
    lib.get(a.easy_cleanup, "curl_easy_cleanup");
    lib.get(a.multi_init, "curl_multi_init");
    lib.get(a.multi_add_handle, "curl_multi_add_handle");
    lib.get(a.multi_remove_handle, "curl_multi_remove_handle");
    lib.get(a.multi_perform, "curl_multi_perform");
    lib.get(a.multi_info_read, "curl_multi_info_read");
    lib.get(a.multi_poll, "curl_multi_poll");
    lib.get(a.multi_wakeup, "curl_multi_wakeup");
    lib.get(a.multi_cleanup, "curl_multi_cleanup");
    if (!lib.complete())
      return "libcurl.so.4 is too old (it lacks curl_multi_wakeup or another function used)";
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return "libcurl cannot be set up";
    return "";
  });
}

enum class Kind { Download, Request };

struct Transfer {
  Kind kind = Kind::Request;
  std::string url;
  std::string target;  // full path of the download's file
  std::string temp;    // where its body goes until it is complete
  Network::Callback done;
  std::shared_ptr<std::atomic<bool>> cancelled;
  const std::atomic<bool>* stopping = nullptr;
  size_t maxBytes = 0;

  const CurlApi* api = nullptr;
  CURL* easy = nullptr;
  int fd = -1;
  bool overCap = false;
  bool writeFailed = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  NetResult result;

  ~Transfer() {
    if (easy) api->easy_cleanup(easy);
    if (fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
  }
};

size_t onBody(char* data, size_t, size_t n, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  if (t.result.size + n > t.maxBytes) {
    t.overCap = true;
    return 0;
  }
  if (t.kind == Kind::Request) {
    t.result.body.append(data, n);
  } else {
    size_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(t.fd, data + done, n - done);
      if (w < 0) {
        if (errno == EINTR) continue;
        t.writeFailed = true;
        return 0;
      }
      done += static_cast<size_t>(w);
    }
  }
  t.result.size += n;
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& t = *static_cast<Transfer*>(user);
  return (t.cancelled->load() || t.stopping->load()) ? 1 : 0;
}

bool isHttp(const CurlApi& api, CURL* easy) {
  const char* scheme = nullptr;
  api.easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
  return scheme && startsWith(toLower(scheme), "http");
}

}  // namespace

struct CurlNetwork::Impl {
  const Files& files;
  Console& console;  // engine thread only
  const NetSettings settings;
  const CurlApi* api = nullptr;        // set by the worker before `multi`
  std::atomic<CURLM*> multi{nullptr};  // once the worker has loaded the library
  std::atomic<bool> stopping{false};
  std::thread worker;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
  std::vector<std::unique_ptr<Transfer>> finished;  // guarded by mutex
  std::string unavailable;                          // guarded by mutex: why there is no network
  bool saidUnavailable = false;                     // engine thread only
  size_t active = 0;                                // engine thread only

  Impl(const Files& f, Console& c, NetSettings s) : files(f), console(c), settings(s) {}

  ~Impl() {
    stopping = true;
    if (CURLM* m = multi.load()) api->multi_wakeup(m);
    if (worker.joinable()) worker.join();
    // Transfers still held here remove their temporary files as they go.
    incoming.clear();
    finished.clear();
    if (CURLM* m = multi.load()) api->multi_cleanup(m);
  }

  NetHandle start(std::unique_ptr<Transfer> t) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    t->cancelled = cancelled;
    t->stopping = &stopping;
    t->maxBytes = settings.maxBytes;
    ++active;
    {
      const std::lock_guard lock(mutex);
      if (!unavailable.empty() || t->result.isError) {
        if (!t->result.isError) {
          t->result.isError = true;
          t->result.errorText = "the network is not available";
        }
        finished.push_back(std::move(t));
        return NetHandle(cancelled);
      }
      incoming.push_back(std::move(t));
    }
    // The thread starts with the first transfer and loads the library first, so a network that is never
    // used costs nothing.
    if (!worker.joinable()) worker = std::thread([this] { run(); });
    if (CURLM* m = multi.load()) api->multi_wakeup(m);
    return NetHandle(cancelled);
  }

  // On the worker: the library and the multi handle, or every transfer, now and later, failed.
  bool open() {
    std::string why;
    if (const CurlApi* a = loadCurl(why)) {
      api = a;
      if (CURLM* m = api->multi_init()) {
        multi = m;
        return true;
      }
      why = "libcurl cannot start";
    }
    const std::lock_guard lock(mutex);
    unavailable = why.empty() ? "unknown" : why;
    for (auto& t : incoming) {
      t->result.isError = true;
      t->result.errorText = "the network is not available";
      finished.push_back(std::move(t));
    }
    incoming.clear();
    return false;
  }

  void fail(std::unique_ptr<Transfer> t, const std::string& why) {
    t->result.isError = true;
    t->result.errorText = why;
    const std::lock_guard lock(mutex);
    finished.push_back(std::move(t));
  }

  bool setUp(Transfer& t) {
    if (t.kind == Kind::Download) {
      t.temp = Files::siblingTempName(t.target);
      t.fd = ::open(t.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (t.fd < 0) {
        t.temp.clear();
        t.result.errorText = "cannot create " + t.target;
        return false;
      }
    }
    t.api = api;
    t.easy = api->easy_init();
    if (!t.easy) {
      t.result.errorText = "cannot start the transfer";
      return false;
    }
    CURL* e = t.easy;
    const auto curl_easy_setopt = api->easy_setopt;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A web server must not be able to send us to a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    return true;
  }

  void complete(Transfer& t, CURLcode code) {
    long status = 0;
    api->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.result.status = status;
    const bool http = isHttp(*api, t.easy);
    bool ok = code == CURLE_OK;
    if (!ok) {
      if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        t.result.errorText = "larger than " + std::to_string(settings.maxBytes) + " bytes";
      else if (t.writeFailed)
        t.result.errorText = "cannot write " + t.target;
      else if (code == CURLE_ABORTED_BY_CALLBACK)
        t.result.errorText = "cancelled";
      else
        t.result.errorText = t.errorBuffer[0] ? t.errorBuffer : api->easy_strerror(code);
    }
    if (t.kind == Kind::Download) {
      if (ok && http && (status < 200 || status > 299)) {
        ok = false;
        t.result.errorText = "HTTP status " + std::to_string(status);
      }
      if (ok && ::fsync(t.fd) != 0) {
        ok = false;
        t.result.errorText = "cannot write " + t.target;
      }
      ::close(t.fd);
      t.fd = -1;
      // The body stays under its temporary name until the completion is delivered: a transfer cancelled
      // meanwhile (its owner's time-out, its owner gone) must leave no file, however late the cancel.
    }
    t.result.isError = !ok;
  }

  // On the engine's thread, where owners cancel: either the file is stored and the callback runs, or
  // neither.
  static void store(Transfer& t) {
    if (t.kind != Kind::Download || t.result.isError || t.temp.empty()) return;
    if (std::rename(t.temp.c_str(), t.target.c_str()) != 0) {
      t.result.isError = true;
      t.result.errorText = "cannot store " + t.target;
      return;
    }
    t.temp.clear();
  }

  void run() {
    if (!open()) return;
    CURLM* const m = multi.load();
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    while (!stopping) {
      std::vector<std::unique_ptr<Transfer>> fresh;
      {
        const std::lock_guard lock(mutex);
        fresh.swap(incoming);
      }
      for (auto& t : fresh) {
        if (t->cancelled->load()) {
          fail(std::move(t), "cancelled");
        } else if (!setUp(*t) || api->multi_add_handle(m, t->easy) != CURLM_OK) {
          fail(std::move(t), t->result.errorText.empty() ? "cannot start the transfer" : t->result.errorText);
        } else {
          CURL* key = t->easy;
          running.emplace(key, std::move(t));
        }
      }
      int stillRunning = 0;
      api->multi_perform(m, &stillRunning);
      int left = 0;
      while (CURLMsg* msg = api->multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto it = running.find(msg->easy_handle);
        if (it == running.end()) continue;
        auto t = std::move(it->second);
        running.erase(it);
        api->multi_remove_handle(m, t->easy);
        complete(*t, msg->data.result);
        const std::lock_guard lock(mutex);
        finished.push_back(std::move(t));
      }
      api->multi_poll(m, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
    }
    for (auto& [easy, t] : running) api->multi_remove_handle(m, easy);
  }

  void deliver() {
    std::vector<std::unique_ptr<Transfer>> done;
    std::string why;
    {
      const std::lock_guard lock(mutex);
      done.swap(finished);
      why = unavailable;
    }
    if (!why.empty() && !saidUnavailable) {
      saidUnavailable = true;
      console.fault("WARNING: no network: " + why);
    }
    for (auto& t : done) {
      --active;
      if (t->cancelled->load()) continue;
      store(*t);
      if (t->result.isError)
        console.print("network: " + std::string(t->kind == Kind::Download ? "download of " : "request to ") +
                      t->url + " failed (" + t->result.errorText + ")");
      if (!t->done) continue;
      try {
        t->done(t->result);
      } catch (const std::exception& e) {
        console.fault(std::string("network: a completion raised an error (") + e.what() + ")");
      }
    }
  }
};

CurlNetwork::CurlNetwork(const Files& files, Console& console, NetSettings settings)
    : impl_(std::make_unique<Impl>(files, console, settings)) {}

CurlNetwork::~CurlNetwork() = default;

NetHandle CurlNetwork::download(const std::string& url, const std::string& filename, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->kind = Kind::Download;
  t->url = url;
  t->done = std::move(done);
  t->result.filename = filename;
  t->target = impl_->files.path(filename, Dir::Temporary);
  if (t->target.empty()) {
    // Queued like any other failure so the caller always hears back in a later frame, never inside this call.
    t->result.isError = true;
    t->result.errorText = "the file name is refused";
  }
  return impl_->start(std::move(t));
}

NetHandle CurlNetwork::request(const std::string& url, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->kind = Kind::Request;
  t->url = url;
  t->done = std::move(done);
  return impl_->start(std::move(t));
}

void CurlNetwork::deliverCompletions() {
  impl_->deliver();
}
size_t CurlNetwork::activeCount() const {
  return impl_->active;
}

}  // namespace eng
