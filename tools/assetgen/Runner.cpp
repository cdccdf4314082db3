// Runs the generator's tasks in parallel with up-to-date checks (see Runner.h).
#include "Runner.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Image.h"

namespace assetgen {

namespace fs = std::filesystem;

// Decides which tasks are stale, runs those on a pool of threads and remembers the result for the
// next run. A task is stale when the hash of its fingerprint differs from the stamp on disk, when
// an output is missing, or when a task it comes after is going to run. The workers share a ready
// queue, a finished count and per-task counts of unfinished predecessors, guarded by one mutex;
// finishing a task releases the ones waiting for it. Stamps are read once at the start and written
// once after the workers have joined.
std::string fingerprintHash(const std::string& text) {
  // Changing this constant or the multiplier changes every hash, so all stamped tasks would run
  // again.
  uint64_t h = 1469598103934665603ull;
  // Read as unsigned so that bytes above 127 are not sign-extended into the upper bits. The
  // multiplication wraps modulo 2^64 by design.
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen hex digits and the closing zero; %016llx pads with zeros, so hashes have one length.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

namespace {

// One line per task: name, tab, hash. A missing file gives an empty map, so every task counts as
// stale. The first tab splits the line, so task names must hold no tab or newline.
std::map<std::string, std::string> readStamps(const std::string& path) {
  std::map<std::string, std::string> stamps;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) stamps[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return stamps;
}

void writeStamps(const std::string& path, const std::map<std::string, std::string>& stamps) {
  std::ostringstream out;
  for (const auto& [name, hash] : stamps) out << name << '\t' << hash << '\n';
  writeText(path, out.str());
}

// Checks only that the files are there, not their content or age. A task that lists no outputs
// passes, leaving its fingerprint to decide.
bool outputsExist(const Task& t, const Context& ctx) {
  for (const std::string& o : t.outputs)
    if (!fs::exists(ctx.resDir + "/" + o)) return false;
  return true;
}

class Progress {
 public:
  explicit Progress(int total) : total_(total), tty_(::isatty(STDOUT_FILENO) != 0) {}
  void done(const std::string& name, bool ok) {
    const std::scoped_lock lock(mutex_);
    ++count_;
    // Guards the division when there is nothing to count.
    const int pct = total_ ? count_ * 100 / total_ : 100;
    if (tty_) {
      std::printf("\r\033[K[%3d%%] %d/%d %s", pct, count_, total_, name.c_str());
      if (count_ == total_) std::printf("\n");
      // Starting from -1 makes the first call print. With 200 tasks the next line comes at the
      // 20th, when the percentage reaches 10; failures and the last task print in any case.
      std::fflush(stdout);
    } else if (!ok || pct / 10 != lastDecile_ || count_ == total_) {
      // A log (CI, ninja) gets one line per tenth, not one per file.
      lastDecile_ = pct / 10;
      std::printf("assetgen: [%3d%%] %d/%d %s\n", pct, count_, total_, name.c_str());
      std::fflush(stdout);
    }
  }

 private:
  std::mutex mutex_;
  int total_;
  int count_ = 0;
  int lastDecile_ = -1;
  bool tty_;
};

}  // namespace

RunResult runTasks(const TaskList& tasks, const Context& ctx, int threads) {
  RunResult result;
  result.total = int(tasks.size());
  const std::string stampsPath = ctx.resDir + "/" + kStampsFile;
  std::map<std::string, std::string> stamps = readStamps(stampsPath);

  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (byName.count(tasks[i].name))
      std::fprintf(stderr, "assetgen: duplicate task name %s\n", tasks[i].name.c_str());
    byName[tasks[i].name] = i;
  }

  // Decide which tasks run: a stale task also makes every task after it run.
  std::vector<char> willRun(tasks.size(), 0);
  std::vector<std::string> hashes(tasks.size());
  for (size_t i = 0; i < tasks.size(); ++i) {
    hashes[i] = fingerprintHash(tasks[i].fingerprint);
    const auto it = stamps.find(tasks[i].name);
    // No stamp, a changed fingerprint or a missing output is each enough to run the task.
    willRun[i] = (it == stamps.end() || it->second != hashes[i] || !outputsExist(tasks[i], ctx)) ? 1 : 0;
  }
  // Repeats until a pass changes nothing, because a task may be listed before the one it follows.
  // For the list C, B, A, with C after B, B after A and only A stale, the first pass marks B, the
  // second C, and the third ends the loop.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < tasks.size(); ++i) {
      if (willRun[i]) continue;
      for (const std::string& dep : tasks[i].after) {
        const auto it = byName.find(dep);
        if (it != byName.end() && willRun[it->second]) {
          willRun[i] = 1;
          changed = true;
          break;
        }
      }
    }
  }

  std::vector<size_t> order;
  std::vector<int> pending(tasks.size(), 0);
  std::vector<std::vector<size_t>> dependents(tasks.size());
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (!willRun[i]) continue;
    order.push_back(i);
    for (const std::string& dep : tasks[i].after) {
      const auto it = byName.find(dep);
      // Names that match no task and predecessors that are up to date are not waited for; counting
      // them would leave this task pending forever. For the same reason the after lists must not
      // form a cycle.
      if (it == byName.end() || !willRun[it->second]) continue;
      ++pending[i];
      dependents[it->second].push_back(i);
    }
  }
  result.skipped = result.total - int(order.size());
  if (order.empty()) {
    std::printf("assetgen: %d tasks, all up to date\n", result.total);
    return result;
  }
  std::printf("assetgen: %zu of %d tasks to run on %d threads\n", order.size(), result.total, threads);
  std::fflush(stdout);

  std::mutex mutex;
  std::condition_variable cv;
  std::deque<size_t> ready;
  for (size_t i : order)
    if (pending[i] == 0) ready.push_back(i);
  size_t finished = 0;
  Progress progress(int(order.size()));
  std::vector<char> ok(tasks.size(), 0);

  auto worker = [&] {
    for (;;) {
      size_t i;
      {
        std::unique_lock lock(mutex);
        // An empty queue alone does not end a worker, since a task still running elsewhere may
        // release more. Only when all have finished does it return.
        cv.wait(lock, [&] { return !ready.empty() || finished == order.size(); });
        if (ready.empty()) return;
        i = ready.front();
        ready.pop_front();
      }
      bool good = true;
      try {
        // Runs without the lock, so tasks overlap and must not depend on shared state that they do
        // not guard themselves.
        tasks[i].run(ctx);
      } catch (const std::exception& e) {
        good = false;
        std::fprintf(stderr, "\nassetgen: task %s failed: %s\n", tasks[i].name.c_str(), e.what());
      }
      // A task that returns normally but leaves an output missing counts as failed, so it gets no
      // stamp.
      if (good && !outputsExist(tasks[i], ctx)) {
        good = false;
        std::fprintf(stderr, "\nassetgen: task %s did not make all its outputs\n", tasks[i].name.c_str());
      }
      progress.done(tasks[i].name, good);
      {
        // The finished count and the queue change under the mutex the waiting workers test them
        // with, so no wake-up is lost.
        const std::scoped_lock lock(mutex);
        ok[i] = good ? 1 : 0;
        ++finished;
        // Dependents of a failed task still run when their turn comes; they report their own failure.
        for (size_t d : dependents[i])
          if (--pending[d] == 0) ready.push_back(d);
      }
      // Several dependents may have become ready at once, and after the last task every waiting
      // worker has to wake to return.
      cv.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();

  for (size_t i : order) {
    if (ok[i]) {
      stamps[tasks[i].name] = hashes[i];
      ++result.ran;
    } else {
      // Dropping the stamp makes a failed task run again next time, even if files from an earlier
      // run still exist.
      stamps.erase(tasks[i].name);
      ++result.failed;
    }
  }
  // Forget tasks that no longer exist, so the file does not grow with renamed tasks.
  for (auto it = stamps.begin(); it != stamps.end();)
    it = byName.count(it->first) ? std::next(it) : stamps.erase(it);
  writeStamps(stampsPath, stamps);
  return result;
}

}  // namespace assetgen
