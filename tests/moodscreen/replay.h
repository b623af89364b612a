#pragma once
// A generator that hands out a fixed sequence, then 0 for ever: a band scatter then ends in its
// listing of free places, so a test that runs out of numbers still returns.
#include <deque>
#include <functional>
#include <initializer_list>

class Replay {
 public:
  Replay(std::initializer_list<int> values) : values_(values) {}
  std::function<int(int)> Generator() {
    return [this](int n) {
      if (values_.empty()) return 0;
      const int v = values_.front();
      values_.pop_front();
      return v < n ? v : n - 1;
    };
  }

 private:
  std::deque<int> values_;
};
