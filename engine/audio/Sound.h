// A loaded sound: the decoded data a backend plays, and the shared handle the game keeps.
// A channel holds the same data while it plays, so dropping or replacing a handle never cuts a play short.
#pragma once
#include <memory>
#include <string>

namespace eng {

// Backend-owned sound data; each backend derives its own kind.
class SoundBuffer {
 public:
  SoundBuffer(std::string path, double durationMs, bool isStream)
      : path_(std::move(path)), durationMs_(durationMs), isStream_(isStream) {}
  virtual ~SoundBuffer() = default;
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  const std::string& path() const { return path_; }
  // Length of one play, without loops.
  virtual double durationMs() const { return durationMs_; }
  bool isStream() const { return isStream_; }

 private:
  std::string path_;
  double durationMs_;
  bool isStream_;
};

// A value handle on a loaded sound. An empty handle is "no sound": playing it plays nothing.
class Sound {
 public:
  Sound() = default;
  explicit Sound(std::shared_ptr<const SoundBuffer> buffer) : buffer_(std::move(buffer)) {}

  bool empty() const { return buffer_ == nullptr; }
  explicit operator bool() const { return buffer_ != nullptr; }
  const std::string& path() const;
  double durationMs() const { return buffer_ ? buffer_->durationMs() : 0.0; }
  bool isStream() const { return buffer_ && buffer_->isStream(); }
  // Drops this handle's share; the data lives on while a channel still plays it.
  void reset() { buffer_.reset(); }
  const std::shared_ptr<const SoundBuffer>& buffer() const { return buffer_; }
  // Count of holders (handles and playing channels), for tests of release.
  long useCount() const { return buffer_.use_count(); }

  friend bool operator==(const Sound& a, const Sound& b) { return a.buffer_ == b.buffer_; }

 private:
  std::shared_ptr<const SoundBuffer> buffer_;
};

}  // namespace eng
