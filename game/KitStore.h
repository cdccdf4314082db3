// The state kit modules keep on the game between their objects: one value of each type, declared beside
// the module that owns it, made on its first use and kept until the game goes. A new module adds its
// state here by type rather than as a member of `Game`.
#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace game {

class KitStore {
 public:
  KitStore() = default;
  ~KitStore() { clear(); }
  KitStore(const KitStore&) = delete;
  KitStore& operator=(const KitStore&) = delete;

  // The value of type T, or null when none was made.
  template <class T>
  std::shared_ptr<T> find() const {
    for (const auto& e : entries_)
      if (e.type == typeid(T)) return std::static_pointer_cast<T>(e.value);
    return nullptr;
  }
  // The value of type T, made by `make` when there is none yet.
  template <class T, class Make>
  std::shared_ptr<T> findOrMake(Make&& make) {
    if (auto v = find<T>()) return v;
    std::shared_ptr<T> v = std::forward<Make>(make)();
    entries_.push_back({typeid(T), v});
    return v;
  }
  // Puts `value` in place of the one of its type (null takes it away).
  template <class T>
  void set(std::shared_ptr<T> value) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->type == typeid(T)) {
        if (value)
          it->value = std::move(value);
        else
          entries_.erase(it);
        return;
      }
    if (value) entries_.push_back({typeid(T), std::move(value)});
  }
  // Every value, the newest first, as members go; a value that asks for another while it goes finds
  // the older ones still there.
  void clear() {
    while (!entries_.empty()) {
      std::shared_ptr<void> last = std::move(entries_.back().value);
      entries_.pop_back();
      last.reset();
    }
  }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  std::vector<Entry> entries_;
};

}  // namespace game
