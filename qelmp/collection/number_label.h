#pragma once
// The label of a station that is its number, kept in the header that is
// copied for each station of a pass: once a station's header is copied, its
// label is counted up to the next station's where that keeps its digits,
// so that a pass asking station after station writes no number out but at
// every tenth. Writing every number out costs a header pass a good part of
// its time, and so does a label written after the header's copy.
#include <charconv>
#include <cstddef>
#include <cstring>

namespace qel {

class NumberLabel {
 public:
  // label (zero-filled) holds station n's number (n >= 1) afterwards.
  template <size_t N>
  void ready(int n, char (&label)[N]) {
    if (n == number_) return;
    std::memset(label, 0, N);
    length_ = static_cast<size_t>(std::to_chars(label, label + N - 1, n).ptr - label);
    number_ = n;
  }
  // After the label was taken for its station: the next station's, when
  // that is its last digit counted up.
  template <size_t N>
  void countUp(char (&label)[N]) {
    if (length_ == 0 || label[length_ - 1] == '9') {
      number_ = 0;
      return;
    }
    ++label[length_ - 1];
    ++number_;
  }

 private:
  int number_ = 0;  // whose number the label holds
  size_t length_ = 0;
};

}  // namespace qel
