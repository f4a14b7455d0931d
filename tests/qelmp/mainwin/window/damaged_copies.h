#pragma once
// Damaged copies of a collection: each of its three files missing, empty,
// cut to half or overwritten with random bytes, and random bytes inside the
// data file; with what the user must be told of each. The expectations are
// worked out from the damaged bytes themselves: the stations whose blocks
// the header file places beyond the data file's end, or whose flags and
// values are no flags and numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_paths.h"

namespace qel::test {

// The three files of the collection at base (without extension), as bytes;
// nullopt for one that is not there.
using CollectionBytes = std::map<std::string, std::optional<std::string>>;

inline CollectionBytes collectionBytes(const std::string& base) {
  CollectionBytes files;
  for (const char* ext : {".var", ".hob", ".dob"}) {
    std::error_code ec;
    if (std::filesystem::exists(base + ext, ec))
      files[ext] = readFile(base + ext);
    else
      files[ext] = std::nullopt;
  }
  return files;
}

// count bytes of a fixed sequence, each at least lowest.
inline std::string randomBytes(size_t count, uint32_t seed, unsigned lowest = 0) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<unsigned> byte(lowest, 255);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(byte(generator));
  return bytes;
}

// A station's block as the header file (little-endian, "QEL4.0") places it.
struct StoredBlock {
  int station = 0;
  int32_t offset = 0;
  int32_t values = 0;
};

// The blocks of every station of a header file of records of recordSize bytes.
inline std::vector<StoredBlock> storedBlocks(const std::string& hob, int recordSize) {
  std::vector<StoredBlock> blocks;
  for (size_t at = 6; at + static_cast<size_t>(recordSize) <= hob.size(); at += static_cast<size_t>(recordSize)) {
    StoredBlock b;
    b.station = static_cast<int>(blocks.size()) + 1;
    std::memcpy(&b.offset, hob.data() + at + 72, 4);
    std::memcpy(&b.values, hob.data() + at + 76, 4);
    blocks.push_back(b);
  }
  return blocks;
}

// What the user is told of damaged stations (ascending) of the collection
// at base, the first one's reason given.
inline std::string damagedStationsMessage(const std::string& base, const std::vector<int>& stations,
                                          const std::string& firstReason) {
  const std::string closing = firstReason + ".\n\nThe collection is damaged.";
  if (stations.size() == 1)
    return "Station " + std::to_string(stations[0]) + " of " + base + " cannot be read: " + closing;
  std::string list;
  const size_t named = std::min<size_t>(stations.size(), 8);
  for (size_t i = 0; i < named; ++i)
    list += (i == 0 ? "" : i + 1 == named && named == stations.size() ? " and " : ", ") + std::to_string(stations[i]);
  if (named < stations.size()) list += " and " + std::to_string(stations.size() - named) + " more";
  return std::to_string(stations.size()) + " stations of " + base + " cannot be read: " + list + ".\n\nStation " +
         std::to_string(stations[0]) + ": " + closing;
}

// Why the block of b in the data file dob holds no station's values: the
// first flag above 8 (bad), else the first value that is no number; empty
// when it holds values.
inline std::string blockFault(const std::string& dob, const StoredBlock& b) {
  const size_t flags = static_cast<size_t>(b.offset) + 4u * static_cast<size_t>(b.values);
  for (int i = 0; i < b.values; ++i) {
    const auto flag = static_cast<unsigned char>(dob[flags + static_cast<size_t>(i)]);
    if (flag > 8) return "its value " + std::to_string(i + 1) + " has the quality flag " + std::to_string(flag);
  }
  for (int i = 0; i < b.values; ++i) {
    float value;
    std::memcpy(&value, dob.data() + b.offset + 4 * i, 4);
    if (!std::isfinite(value)) return "its value " + std::to_string(i + 1) + " is not a number";
  }
  return {};
}

// The collection as damaged: its base path, its stations and record size
// (from before the damage), its files after.
struct DamagedCollection {
  std::string base;
  int stations = 0;
  int recordSize = 0;
  CollectionBytes files;
  const std::string& file(const char* ext) const { return *files.at(ext); }
};

enum class DamageFound {
  Never,       // the collection does not open
  AtOpen,      // the open tells
  WhenRead,    // a command that reads the stations' values tells
};

struct CollectionDamage {
  const char* what;
  std::function<void(const std::string& base, int recordSize)> apply;
  DamageFound found;
  // What the user is told, in order: by the open, by reading every station.
  std::function<std::vector<std::string>(const DamagedCollection&)> told;
};

// The stations whose blocks hold no station's values, each with why.
inline std::vector<std::pair<int, std::string>> faultyBlocks(const DamagedCollection& c) {
  std::vector<std::pair<int, std::string>> faulty;
  for (const StoredBlock& b : storedBlocks(c.file(".hob"), c.recordSize))
    if (std::string fault = blockFault(c.file(".dob"), b); !fault.empty()) faulty.emplace_back(b.station, fault);
  return faulty;
}

// The message of the faulty stations [first, last).
inline std::string faultyMessage(const DamagedCollection& c, const std::vector<std::pair<int, std::string>>& faulty,
                                 size_t first, size_t last) {
  std::vector<int> stations;
  for (size_t i = first; i < last; ++i) stations.push_back(faulty[i].first);
  return damagedStationsMessage(c.base, stations, faulty[first].second);
}

// The collection at base damaged as damage says, with what the expectation needs.
inline DamagedCollection damageCollection(const CollectionDamage& damage, const std::string& base) {
  DamagedCollection c;
  c.base = base;
  const std::string var = readFile(base + ".var");
  c.stations = std::stoi(var.substr(var.find("Nstat:") + 6));
  c.recordSize = 80 + 2 * std::stoi(var.substr(var.find("Variables:") + 10));
  damage.apply(base, c.recordSize);
  c.files = collectionBytes(base);
  return c;
}

inline void cutToHalf(const std::string& path) { writeFile(path, readFile(path).substr(0, readFile(path).size() / 2)); }
inline void overwriteWithRandom(const std::string& path, uint32_t seed) {
  writeFile(path, randomBytes(readFile(path).size(), seed));
}

// The table: every file missing, empty, cut to half and random, and random
// bytes (none a flag) over the flags of the middle station.
inline std::vector<CollectionDamage> collectionDamages() {
  const std::string restore = "\n\nThe collection is damaged: restore its files from a copy of the collection.";
  const std::string restoreVar =
      "\n\nThe collection is damaged: restore its variable file from a copy of the collection.";
  const auto stationsNote = [](const DamagedCollection& c, const char* state) {
    return " is " + std::string(state) + ", but the variable file states " + std::to_string(c.stations) + " stations!";
  };
  const auto blocksBeyond = [](const DamagedCollection& c) {
    std::vector<int> beyond;
    for (const StoredBlock& b : storedBlocks(c.file(".hob"), c.recordSize))
      if (int64_t{b.offset} + 5 * int64_t{b.values} > static_cast<int64_t>(c.file(".dob").size()))
        beyond.push_back(b.station);
    const std::string reason = "its values lie beyond the end of the data file";
    return std::vector<std::string>{damagedStationsMessage(c.base, beyond, reason)};
  };
  const auto allTogether = [](const DamagedCollection& c) {
    const auto faulty = faultyBlocks(c);
    return std::vector<std::string>{faultyMessage(c, faulty, 0, faulty.size())};
  };
  // One message, of a file.
  const auto one = [](std::function<std::string(const DamagedCollection&)> message) {
    return [message](const DamagedCollection& c) { return std::vector<std::string>{message(c)}; };
  };
  return {
      {".var missing", [](const std::string& base, int) { std::filesystem::remove(base + ".var"); }, DamageFound::Never,
       one([](const DamagedCollection& c) {
         return "The variable file\n\n" + c.base + ".var\n\nis missing, but the collection's station files are "
                "there.\n\nThe collection is damaged: restore the variable file from a copy of the collection; a new "
                "collection of this name would replace its stations.";
       })},
      {".var empty", [](const std::string& base, int) { writeFile(base + ".var", ""); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection variable file\n\n" + c.base + ".var\n\nis empty." + restoreVar;
       })},
      {".var cut", [](const std::string& base, int) { cutToHalf(base + ".var"); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection variable file " + c.base + ".var is incomplete!" + restoreVar;
       })},
      {".var random", [](const std::string& base, int) { overwriteWithRandom(base + ".var", 11); }, DamageFound::Never,
       one([](const DamagedCollection& c) {
         return "File\n\n" + c.base + ".var\n\nis not the variable file of a collection: it does not begin with "
                "\"QEL4.0\".\n\nOpen the collection's .var file; if this is it, it is damaged: restore it from a copy "
                "of the collection.";
       })},
      {".hob missing", [](const std::string& base, int) { std::filesystem::remove(base + ".hob"); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection file\n\n" + c.base + ".hob\n\ncould not be opened: No such file or directory." + restore;
       })},
      {".hob empty", [](const std::string& base, int) { writeFile(base + ".hob", ""); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection header file " + c.base + ".hob" + stationsNote(c, "empty") + restore;
       })},
      {".hob cut", [](const std::string& base, int) { cutToHalf(base + ".hob"); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection header file " + c.base + ".hob holds fewer than the " + std::to_string(c.stations) +
                " stations of the variable file!" + restore;
       })},
      {".hob random", [](const std::string& base, int) { overwriteWithRandom(base + ".hob", 12); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Incompatible collection format!\n\nThe header file " + c.base +
                ".hob begins with neither \"QEL4.0\" nor \"QELsol\"." + restore;
       })},
      {".dob missing", [](const std::string& base, int) { std::filesystem::remove(base + ".dob"); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection file\n\n" + c.base + ".dob\n\ncould not be opened: No such file or directory." + restore;
       })},
      {".dob empty", [](const std::string& base, int) { writeFile(base + ".dob", ""); }, DamageFound::Never,
       one([=](const DamagedCollection& c) {
         return "Collection data file " + c.base + ".dob" + stationsNote(c, "empty") + restore;
       })},
      {".dob cut", [](const std::string& base, int) { cutToHalf(base + ".dob"); }, DamageFound::AtOpen, blocksBeyond},
      // The open reads the first station's values; finding them damaged, it
      // counts every damaged station at once.
      {".dob random", [](const std::string& base, int) { overwriteWithRandom(base + ".dob", 13); }, DamageFound::AtOpen,
       allTogether},
      {"random bytes inside the data file",
       [](const std::string& base, int recordSize) {
         // Over the flags of the station whose block holds the data file's middle byte.
         std::string dob = readFile(base + ".dob");
         const auto middle = static_cast<int64_t>(dob.size() / 2);
         for (const StoredBlock& b : storedBlocks(readFile(base + ".hob"), recordSize)) {
           if (middle < b.offset || middle >= int64_t{b.offset} + 5 * int64_t{b.values}) continue;
           const size_t count = std::min<size_t>(16, static_cast<size_t>(b.values));
           dob.replace(static_cast<size_t>(b.offset) + 4u * static_cast<size_t>(b.values), count,
                       randomBytes(count, 14, 9));
         }
         writeFile(base + ".dob", dob);
       },
       DamageFound::WhenRead, allTogether},
  };
}

}  // namespace qel::test
