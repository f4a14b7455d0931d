#pragma once
// One list of a fixed binary record's fields serves reading, writing and the
// record's layout. A field list is a callable fields(record, visit) that names
// the stored fields in their order:
//   visit(x)          a number (int8 .. int32, uint8, float) or an array of them
//   visit.text(s)     a char array stored whole; read back with its last byte NUL
//   visit.text(s, n)  the first n bytes of a char array (older, shorter fields)
//   visit.pad(n)      n bytes of no meaning: written as zeros, skipped on reading
// Each field starts where the one before it ends, so an offset is never
// written down twice and the reader cannot drift away from the writer.
#include <cstddef>
#include <type_traits>

#include "bromlet/byteorder.h"

namespace bromlet {

namespace detail {
template <typename T>
concept StoredNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, bool>;
}  // namespace detail

class FieldWriter {
 public:
  FieldWriter(void* out, size_t size, ByteOrder order) : w_(out, size, order) {}
  template <detail::StoredNumber T>
  void operator()(const T& v) {
    w_.put<T>(at_, v);
    at_ += sizeof(T);
  }
  template <detail::StoredNumber T, size_t N>
  void operator()(const T (&a)[N]) {
    for (const T& v : a) (*this)(v);
  }
  template <size_t N>
  void text(const char (&s)[N], size_t n = N) {
    w_.bytes(at_, s, n <= N ? n : N);
    at_ += n;
  }
  void pad(size_t n) {
    for (size_t i = 0; i < n; ++i) w_.u8(at_ + i, 0);
    at_ += n;
  }

 private:
  RecordWriter w_;
  size_t at_ = 0;
};

class FieldReader {
 public:
  FieldReader(const void* in, size_t size, ByteOrder order) : r_(in, size, order) {}
  template <detail::StoredNumber T>
  void operator()(T& v) {
    v = r_.get<T>(at_);
    at_ += sizeof(T);
  }
  template <detail::StoredNumber T, size_t N>
  void operator()(T (&a)[N]) {
    r_.array(at_, a, N);
    at_ += sizeof a;
  }
  // A stored text without its terminator still ends inside its field.
  template <size_t N>
  void text(char (&s)[N], size_t n = N) {
    const size_t kept = n <= N ? n : N;
    r_.bytes(at_, s, kept);
    s[kept - 1] = '\0';
    at_ += n;
  }
  void pad(size_t n) { at_ += n; }

 private:
  RecordReader r_;
  size_t at_ = 0;
};

// Walks a field list without data: where the field target lies, and where
// the list ends.
template <typename Target>
class FieldLocator {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);
  constexpr explicit FieldLocator(const Target* target) : target_(target) {}
  template <typename T>
  constexpr void operator()(const T& v) {
    note(v);
    at_ += sizeof(T);
  }
  template <size_t N>
  constexpr void text(const char (&s)[N], size_t n = N) {
    note(s);
    at_ += n;
  }
  constexpr void pad(size_t n) { at_ += n; }
  constexpr size_t found() const { return found_; }
  constexpr size_t end() const { return at_; }

 private:
  template <typename T>
  constexpr void note(const T& v) {
    if constexpr (std::is_same_v<T, Target>)
      if (&v == target_) found_ = at_;
  }
  const Target* target_;
  size_t at_ = 0;
  size_t found_ = npos;
};

template <typename Record, typename Fields>
void encodeFields(const Fields& fields, const Record& record, void* out, size_t size, ByteOrder order) {
  FieldWriter w(out, size, order);
  fields(record, w);
}

// Fields not in the list keep the values record holds.
template <typename Record, typename Fields>
void decodeFields(const Fields& fields, const void* in, size_t size, ByteOrder order, Record& record) {
  FieldReader r(in, size, order);
  fields(record, r);
}

// A record of its initial values with the listed fields read over them.
template <typename Record, typename Fields>
Record decodeRecord(const Fields& fields, const void* in, size_t size, ByteOrder order) {
  Record record;
  decodeFields(fields, in, size, order, record);
  return record;
}

// Bytes the list takes.
template <typename Record, typename Fields>
constexpr size_t storedSize(const Fields& fields) {
  Record record{};
  FieldLocator<std::byte> walk(nullptr);
  fields(record, walk);
  return walk.end();
}

// Where the list stores a member (npos when it does not).
template <typename Record, typename Field, typename Fields>
constexpr size_t storedOffset(const Fields& fields, Field Record::*member) {
  Record record{};
  FieldLocator<Field> walk(&(record.*member));
  fields(record, walk);
  return walk.found();
}

}  // namespace bromlet
