#pragma once

#include <optional>
#include <vector>

namespace tavu {

// A ring of at most limit elements that drops its oldest entry when full.
template <typename T>
class LimitedQueue {
 public:
  explicit LimitedQueue(int limit) : limit_(limit > 0 ? limit : 1), elements_(limit_) {}

  void addElement(const T& element) {
    if (size_ == limit_) {
      end_ = (end_ + 1) % limit_;
      start_ = (end_ + 1) % limit_;
    } else {
      ++end_;
      ++size_;
    }
    elements_[end_] = element;
  }

  // The i-th oldest element (0 is the oldest); none outside 0..size-1.
  std::optional<T> elementAt(int i) const {
    if (i < 0 || i >= size_) return std::nullopt;
    return size_ == limit_ ? elements_[(i + start_) % limit_] : elements_[i];
  }

  int size() const { return size_; }
  int limit() const { return limit_; }

  void clear() {
    start_ = 0;
    end_ = -1;
    size_ = 0;
    elements_.assign(limit_, T());
  }

 private:
  int limit_;
  std::vector<T> elements_;
  int start_ = 0;
  int end_ = -1;
  int size_ = 0;
};

}  // namespace tavu
