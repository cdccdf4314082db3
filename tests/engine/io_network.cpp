// Downloads and requests against a small HTTP server on 127.0.0.1 that the test runs itself: only a
// complete 2xx answer leaves a file, and every callback runs exactly once on the caller's thread.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/net/Network.h"
#include "io_TempDir.h"
#include "support/FakeNetwork.h"
#include "support/TestConsole.h"
#include "support/TestHttpServer.h"

namespace {

using namespace std::chrono_literals;

using testing_http::TestHttpServer;
using Reply = TestHttpServer::Reply;

// Answers by path: /ok, /missing (404), /cut (body shorter than announced), /stall (part of the body, then
// silence), /big and /big-unannounced (more than the test's size cap), /slow-ok (a complete answer late).
class TestServer : public TestHttpServer {
 public:
  // The replies are sized against settings() below: 5000 bytes is over its cap of 1000, and a wait
  // of 200 ms stays inside its timeout of 700 ms. Changing either limit can turn a case into
  // another one.
  TestServer()
      : TestHttpServer({
            {"/ok", [](const Reply& r) { r.answer(200, "hello world"); }},
            {"/slow-ok",
             [](const Reply& r) {
               std::this_thread::sleep_for(200ms);
               r.answer(200, "late");
             }},
            {"/missing", [](const Reply& r) { r.answer(404, "not found"); }},
            {"/cut",
             [](const Reply& r) {
               // The head announces 1000 bytes and only 100 follow, so the client can tell that
               // the body is short. The announced length is not above the cap of 1000, which keeps
               // this case apart from /big.
               r.head(200, 1000);
               r.send(std::string(100, 'c'));
             }},
            {"/stall",
             [](const Reply& r) {
               r.head(200, 1000);
               r.send(std::string(10, 's'));
               // 990 of the announced bytes never come, so this transfer can end only as a
               // failure.
               r.idle(3000);
             }},
            {"/big", [](const Reply& r) { r.answer(200, std::string(5000, 'b')); }},
            {"/big-unannounced",
             [](const Reply& r) {
               // Written by hand because head() and answer() take part in announcing a length.
               // Here the end of the body is marked by closing the connection alone, so the cap
               // can act only while bytes arrive.
               r.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'b'));
             }},
        }) {}
};

// The calls are counted beside the result because a second callback would overwrite the result
// without a trace.
struct Outcome {
  int calls = 0;
  eng::NetResult result;
};

// The order of the members matters: files is built from the directories and the console, so these
// come first. Each test makes its network as a local, which therefore goes away before anything
// here.
class NetworkTest : public ::testing::Test {
 protected:
  testing_io::TempDir res, tmp;
  eng::test::TestConsole console;
  eng::Files files{res.path, tmp.path, console};
  TestServer server;

  static eng::NetSettings settings() {
    eng::NetSettings s;
    s.timeoutMs = 700;
    s.maxBytes = 1000;
    return s;
  }
  // Delivers completions until `done` holds, for at most a few seconds.
  static bool pump(eng::Network& net, const std::function<bool()>& done) {
    // The steady clock keeps the limit right when the system time is changed. A condition that
    // already holds returns at once and delivers nothing.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // Callbacks run inside this call, on the test's own thread, so the counters they capture
      // need no lock.
      net.deliverCompletions();
      std::this_thread::sleep_for(5ms);
    }
    // Asked once more, so that a condition met by the last delivery before the deadline still
    // counts.
    return done();
  }
  // A missing file reads as an empty string, so callers compare with the full expected text.
  std::string fileText(const std::string& name) {
    std::ifstream in(tmp / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// The library and what it brings are loaded with the first transfer, not with the program nor with a
// network that is never used.
TEST_F(NetworkTest, TheLibraryIsLoadedWithTheFirstTransferOnly) {
  const auto loaded = [] {
    // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle adds a
    // reference, which dlclose gives back, so asking does not keep the library loaded.
    void* lib = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (lib) dlclose(lib);
    return lib != nullptr;
  };
  // Run alone (as the test runner does), nothing before has loaded it.
  const bool before = loaded();
  { eng::CurlNetwork unused(files, console, settings()); }
  // Where tests share one process an earlier one may have loaded the library, so this asks for no
  // change rather than for false.
  EXPECT_EQ(loaded(), before);
  std::ofstream(res / "photo.jpg") << "local photo";
  eng::CurlNetwork net(files, console, settings());
  int calls = 0;
  net.download("file://" + res / "photo.jpg", "photo", [&](const eng::NetResult& r) {
    ++calls;
    EXPECT_FALSE(r.isError) << r.errorText;
  });
  ASSERT_TRUE(pump(net, [&] { return calls == 1; }));
  EXPECT_TRUE(loaded());
  EXPECT_EQ(fileText("photo"), "local photo");
}

TEST_F(NetworkTest, OnlyACompleteSuccessfulDownloadLeavesAFile) {
  std::ofstream(res / "photo.jpg") << "local photo";
  // The size is the number of body bytes taken in, also for failures: "hello world" is 11, "not
  // found" is 9. /big gives 0 because its announced 5000 bytes are over the cap before any body is
  // kept. Without an HTTP answer, as for file links and a refused connection, the status is 0.
  const struct {
    std::string path;
    bool isError;
    long status;
    size_t size;
  } cases[] = {
      {"/ok", false, 200, 11},
      {"/missing", true, 404, 9},
      {"/cut", true, 200, 100},
      {"/stall", true, 200, 10},
      {"/big", true, 200, 0},
      {"/big-unannounced", true, 200, 1000},
      {"file://" + res / "photo.jpg", false, 0, 11},
      {"file://" + res / "none.jpg", true, 0, 0},
      {"http://127.0.0.1:1/refused", true, 0, 0},
  };
  eng::CurlNetwork net(files, console, settings());
  // Looking up a URL that was never called back creates an entry with 0 calls, so a lost callback
  // fails the count below.
  std::map<std::string, Outcome> outcomes;
  const std::thread::id engineThread = std::this_thread::get_id();
  // All at once: they run side by side on the worker.
  for (const auto& c : cases) {
    const std::string url = c.path.front() == '/' ? server.url(c.path) : c.path;
    // c is a reference into the array, so &c - cases is its index and the names run from file0 to
    // file8. The url is captured by value because it ends with the loop body, long before the
    // callback runs.
    net.download(url, "file" + std::to_string(&c - cases), [&, url](const eng::NetResult& r) {
      EXPECT_EQ(std::this_thread::get_id(), engineThread);
      outcomes[url].calls++;
      outcomes[url].result = r;
    });
  }
  // A transfer counts as active until its completion is delivered, so all are still here even if
  // the worker has finished some.
  EXPECT_EQ(net.activeCount(), std::size(cases));
  ASSERT_TRUE(pump(net, [&] { return net.activeCount() == 0; }));
  for (const auto& c : cases) {
    const std::string url = c.path.front() == '/' ? server.url(c.path) : c.path;
    const std::string name = "file" + std::to_string(&c - cases);
    SCOPED_TRACE(url);
    const Outcome& o = outcomes[url];
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.result.isError, c.isError) << o.result.errorText;
    EXPECT_EQ(o.result.status, c.status);
    // Without a length announced, the cap cuts the body somewhere below it.
    if (c.path == "/big-unannounced") {
      EXPECT_LE(o.result.size, c.size);
    } else {
      EXPECT_EQ(o.result.size, c.size);
    }
    // The name is reported for failures too, though no file stands behind it.
    EXPECT_EQ(o.result.filename, name);
    EXPECT_EQ(files.canOpen(name, eng::Dir::Temporary), !c.isError);
  }
  EXPECT_EQ(fileText("file0"), "hello world");
  EXPECT_EQ(fileText("file6"), "local photo");
  // No temporary file is left behind by any of them.
  EXPECT_EQ(tmp.names(), (std::vector<std::string>{"file0", "file6"}));
  // One more delivery after everything has ended must find nothing left to call.
  net.deliverCompletions();
  for (const auto& [url, o] : outcomes) EXPECT_EQ(o.calls, 1) << url;
}

TEST_F(NetworkTest, TwoDownloadsIntoOneNameLeaveOneWholeFile) {
  eng::CurlNetwork net(files, console, settings());
  int calls = 0;
  // Even numbers take the slow answer and odd ones the quick one, so transfers that finish at
  // different times end in the same name.
  for (int i = 0; i < 4; ++i)
    net.download(server.url(i % 2 ? "/ok" : "/slow-ok"), "same.png", [&](const eng::NetResult& r) {
      EXPECT_FALSE(r.isError);
      ++calls;
    });
  ASSERT_TRUE(pump(net, [&] { return calls == 4; }));
  const std::string text = fileText("same.png");
  // Which transfer finishes last is not fixed. Either text will do, but a mixture or a cut piece
  // will not.
  EXPECT_TRUE(text == "hello world" || text == "late") << text;
  EXPECT_EQ(tmp.names(), (std::vector<std::string>{"same.png"}));
}

TEST_F(NetworkTest, RequestsGiveTheBodyWhateverTheStatus) {
  eng::CurlNetwork net(files, console, settings());
  std::map<std::string, Outcome> outcomes;
  // A request differs from a download in how it treats 404: the body comes through and it is no
  // error. A short body or one over the cap is still an error. The path is captured by value, as
  // the loop variable changes.
  for (const char* path : {"/ok", "/missing", "/cut", "/big"})
    net.request(server.url(path), [&, path](const eng::NetResult& r) {
      outcomes[path].calls++;
      outcomes[path].result = r;
    });
  ASSERT_TRUE(pump(net, [&] { return net.activeCount() == 0; }));
  EXPECT_EQ(outcomes["/ok"].result.body, "hello world");
  EXPECT_FALSE(outcomes["/ok"].result.isError);
  EXPECT_EQ(outcomes["/missing"].result.body, "not found");
  EXPECT_EQ(outcomes["/missing"].result.status, 404);
  EXPECT_FALSE(outcomes["/missing"].result.isError);
  EXPECT_TRUE(outcomes["/cut"].result.isError);
  EXPECT_TRUE(outcomes["/big"].result.isError);
  for (const auto& [path, o] : outcomes) EXPECT_EQ(o.calls, 1) << path;
  // Requests keep the body in memory and leave nothing in the temporary directory.
  EXPECT_TRUE(tmp.names().empty());
}

TEST_F(NetworkTest, ACancelledTransferNeverCallsBack) {
  int calls = 0;
  {
    // The inner block destroys the network before the last checks, so the counts there include
    // whatever its end might have caused.
    eng::CurlNetwork net(files, console, settings());
    const auto stalled =
        net.download(server.url("/stall"), "stall.png", [&](const eng::NetResult&) { ++calls; });
    const auto quick = net.download(server.url("/ok"), "ok.png", [&](const eng::NetResult&) { ++calls; });
    // The worker may or may not have finished this one already. Cancelling promises only that no
    // callback comes, which is why the last loop of this test accepts a leftover ok.png.
    quick.cancel();
    // Gives the stalled transfer time to get its first bytes, so that it is cancelled in the
    // middle.
    std::this_thread::sleep_for(50ms);
    stalled.cancel();
    EXPECT_TRUE(stalled.isCancelled());
    ASSERT_TRUE(pump(net, [&] { return net.activeCount() == 0; }));
    EXPECT_FALSE(files.canOpen("stall.png", eng::Dir::Temporary));

    // A transfer still running when the network goes away is dropped without a call and without a file.
    net.download(server.url("/stall"), "late.png", [&](const eng::NetResult&) { ++calls; });
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(files.canOpen("stall.png", eng::Dir::Temporary));
  EXPECT_FALSE(files.canOpen("late.png", eng::Dir::Temporary));
  for (const auto& name : tmp.names()) EXPECT_EQ(name, "ok.png");
}

TEST_F(NetworkTest, AFileNameOutsideTheTemporaryDirectoryFailsInALaterFrame) {
  eng::CurlNetwork net(files, console, settings());
  Outcome o;
  net.download(server.url("/ok"), "../escape.png", [&](const eng::NetResult& r) {
    o.calls++;
    o.result = r;
  });
  // The refusal does not call back from inside download(), so a caller sees the same order of
  // events for a bad name as for a real transfer.
  EXPECT_EQ(o.calls, 0);
  ASSERT_TRUE(pump(net, [&] { return o.calls > 0; }));
  EXPECT_TRUE(o.result.isError);
  EXPECT_FALSE(std::filesystem::exists(tmp.path + "/../escape.png"));
}

TEST(FakeNetwork, HoldsTransfersUntilTheTestAnswers) {
  testing_io::TempDir res, tmp;
  eng::test::TestConsole console;
  eng::Files files(res.path, tmp.path, console);
  eng::FakeNetwork net(files, console);
  std::vector<std::pair<std::string, eng::NetResult>> calls;
  const auto record = [&](const std::string& what) {
    return [&calls, what](const eng::NetResult& r) { calls.emplace_back(what, r); };
  };
  net.download("http://host/a.jpg", "a.jpg", record("a"));
  net.download("http://host/b.jpg", "b.jpg", record("b"));
  const auto cancelled = net.download("http://host/c.jpg", "c.jpg", record("c"));
  net.request("http://host/api", record("api"));
  // An ASSERT, because the next lines index element 3.
  ASSERT_EQ(net.pending().size(), 4u);
  EXPECT_EQ(net.pending()[3].url, "http://host/api");
  EXPECT_FALSE(net.pending()[3].isDownload);

  // The number is a position in the pending list, which closes up after each completion. From a,
  // b, c, api, position 1 takes b; position 0 then takes a, and position 0 again takes c.
  net.complete(1, false, 404, "nope");  // b: no file
  net.complete(0, false, 200, "jpeg");  // a: stored
  cancelled.cancel();
  net.complete(0, false, 200, "jpeg");  // c: cancelled, never called back
  // The return value is the number of pending transfers that matched the URL.
  EXPECT_EQ(net.completeUrl("http://host/api", false, 200, "{}"), 1u);
  // Completing only queues the answers. Callbacks wait for deliverCompletions(), as with the real
  // network.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(net.pending().empty());

  net.deliverCompletions();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, "b");
  // complete() was given false for the error flag; the 404 alone makes a download fail.
  EXPECT_TRUE(calls[0].second.isError);
  EXPECT_EQ(calls[0].second.status, 404);
  EXPECT_EQ(calls[1].first, "a");
  EXPECT_FALSE(calls[1].second.isError);
  EXPECT_EQ(calls[2].second.body, "{}");
  EXPECT_EQ(files.read("a.jpg", eng::Dir::Temporary), "jpeg");
  EXPECT_FALSE(files.canOpen("b.jpg", eng::Dir::Temporary));
  // The log keeps every transfer started, the cancelled one included, after the pending list is
  // empty.
  EXPECT_EQ(net.log().size(), 4u);
  net.deliverCompletions();
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
