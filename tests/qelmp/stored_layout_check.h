#pragma once
// Checks a fixed binary record against its documented layout: a table of
// (offset, stored type, field) written from the documentation. Every field
// gets a value of its own; the encoder must put each at its offset in the
// given byte order, write every byte the table does not name as zero,
// nothing beyond the record, and the decoder must give every field back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "bromlet/byteorder.h"

namespace qel::testing {

enum class Stored { U8, I16, I32, F32, Text };

template <typename Record>
struct StoredField {
  size_t offset;
  Stored type;
  size_t bytes;
  std::function<void*(Record&)> at;  // the field in a record in memory
};

template <typename Record>
using StoredLayout = std::vector<StoredField<Record>>;

template <typename T>
constexpr Stored storedTypeOf() {
  if constexpr (std::is_same_v<T, char>)
    return Stored::Text;
  else if constexpr (std::is_same_v<T, float>)
    return Stored::F32;
  else if constexpr (sizeof(T) == 4)
    return Stored::I32;
  else if constexpr (sizeof(T) == 2)
    return Stored::I16;
  else
    return Stored::U8;
}

// A member at offset; an array of numbers becomes one field per element, a
// char array one text field.
template <typename Record, typename T>
StoredLayout<Record> at(size_t offset, T Record::*member) {
  if constexpr (std::is_array_v<T>) {
    using Element = std::remove_extent_t<T>;
    constexpr size_t n = std::extent_v<T>;
    if constexpr (std::is_same_v<Element, char>) {
      return {{offset, Stored::Text, n, [member](Record& r) -> void* { return &(r.*member); }}};
    } else {
      StoredLayout<Record> fields;
      for (size_t i = 0; i < n; ++i)
        fields.push_back({offset + i * sizeof(Element), storedTypeOf<Element>(), sizeof(Element),
                          [member, i](Record& r) -> void* { return &(r.*member)[i]; }});
      return fields;
    }
  } else {
    return {{offset, storedTypeOf<T>(), sizeof(T), [member](Record& r) -> void* { return &(r.*member); }}};
  }
}

template <typename Record>
StoredLayout<Record> layout(std::initializer_list<StoredLayout<Record>> parts) {
  StoredLayout<Record> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The k-th field's own value: numbers that differ from field to field and
// from their byte-reversed forms, texts of letters filling the field.
template <typename Record>
void giveValue(const StoredField<Record>& f, Record& r, int k) {
  void* p = f.at(r);
  switch (f.type) {
    case Stored::U8:
      *static_cast<uint8_t*>(p) = static_cast<uint8_t>(k + 1);
      break;
    case Stored::I16:
      *static_cast<int16_t*>(p) = static_cast<int16_t>(-100 - k);
      break;
    case Stored::I32:
      *static_cast<int32_t*>(p) = 100000 * (k + 1) + 7;
      break;
    case Stored::F32:
      *static_cast<float*>(p) = 0.75f + 1.5f * static_cast<float>(k);
      break;
    case Stored::Text: {
      char* s = static_cast<char*>(p);
      for (size_t i = 0; i + 1 < f.bytes; ++i) s[i] = static_cast<char>('a' + (k + i) % 26);
      s[f.bytes - 1] = '\0';
      break;
    }
  }
}

template <typename Record>
void expectStoredValue(const StoredField<Record>& f, Record& r, const unsigned char* bytes, size_t size,
                       bromlet::ByteOrder order) {
  bromlet::RecordReader in(bytes, size, order);
  const void* p = f.at(r);
  SCOPED_TRACE("field at byte " + std::to_string(f.offset));
  switch (f.type) {
    case Stored::U8:
      EXPECT_EQ(in.u8(f.offset), *static_cast<const uint8_t*>(p));
      break;
    case Stored::I16:
      EXPECT_EQ(in.i16(f.offset), *static_cast<const int16_t*>(p));
      break;
    case Stored::I32:
      EXPECT_EQ(in.i32(f.offset), *static_cast<const int32_t*>(p));
      break;
    case Stored::F32:
      EXPECT_EQ(in.f32(f.offset), *static_cast<const float*>(p));
      break;
    case Stored::Text:
      EXPECT_EQ(std::memcmp(bytes + f.offset, p, f.bytes), 0);
      break;
  }
}

// A decoder of the usual form as checkStoredLayout calls it.
template <typename Record>
auto decoder(Record (*decode)(const unsigned char*, bromlet::ByteOrder)) {
  return [decode](const unsigned char* in, bromlet::ByteOrder order) { return decode(in, order); };
}

template <typename Record, typename Encode, typename Decode>
void checkStoredLayout(const StoredLayout<Record>& fields, size_t size, Encode encode, Decode decode,
                       std::initializer_list<bromlet::ByteOrder> orders = {bromlet::ByteOrder::Little,
                                                                           bromlet::ByteOrder::Big}) {
  for (bromlet::ByteOrder order : orders) {
    SCOPED_TRACE(order == bromlet::ByteOrder::Little ? "little-endian" : "big-endian");
    Record record{};
    for (size_t k = 0; k < fields.size(); ++k) giveValue(fields[k], record, static_cast<int>(k));
    std::vector<unsigned char> bytes(size + 8, 0xEE);
    encode(record, bytes.data(), order);
    EXPECT_EQ(bytes[size], 0xEE) << "nothing is written beyond the record's " << size << " bytes";
    std::vector<bool> named(size, false);
    for (const auto& f : fields) {
      ASSERT_LE(f.offset + f.bytes, size);
      expectStoredValue(f, record, bytes.data(), size, order);
      std::fill_n(named.begin() + static_cast<std::ptrdiff_t>(f.offset), f.bytes, true);
    }
    for (size_t i = 0; i < size; ++i)
      if (!named[i]) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i << " holds no field and is written as zero";
      }
    Record back = decode(bytes.data(), order);
    for (const auto& f : fields)
      EXPECT_EQ(std::memcmp(f.at(back), f.at(record), f.bytes), 0) << "field at byte " << f.offset << " read back";
  }
}

}  // namespace qel::testing
