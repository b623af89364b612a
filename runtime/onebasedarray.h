#pragma once
// A fixed array indexed from 1 to N, as the windows count their answers and marks. An index
// outside that range throws instead of touching memory, so a wrong slot number ends the handler
// that used it and nothing else.
#include <array>
#include <stdexcept>

template <class T, int N>
class OneBasedArray {
 public:
  T& operator[](int index) { return items_[Check(index)]; }
  const T& operator[](int index) const { return items_[Check(index)]; }
  static constexpr int Low() { return 1; }
  static constexpr int High() { return N; }
  void Fill(const T& value) { items_.fill(value); }

 private:
  static std::size_t Check(int index) {
    if (index < 1 || index > N) throw std::out_of_range("Index out of bounds");
    return static_cast<std::size_t>(index - 1);
  }
  std::array<T, N> items_{};
};
