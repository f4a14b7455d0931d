// The two temporary station lists of an open collection, the valid
// stations and the picked ones, made and removed together in the user's
// temporary directory under one fresh prefix.
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"

namespace qel {

namespace fs = std::filesystem;

bool RCollection::openStationLists() {
  closeStationLists();
  const std::string dir = host_.temporaryDirectory();
  // Seeded once: a seed of the system's and the generator's set-up cost
  // each open more than the lists' own files.
  thread_local std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string prefix = "QEL" + std::to_string(random() % 1000000000u);
    const std::string val = dir + prefix + ".val";
    const std::string sel = dir + prefix + ".sel";
    // "x": the names must be new, so two runs never share their lists.
    if (!val_.open(val, "wb+x")) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (!current_.picked().create(sel)) {
      val_.close();
      std::error_code ec;
      fs::remove(val, ec);
      if (errno == EEXIST) continue;
      return false;
    }
    paths.tempPrefix = prefix;
    selection.valPath = val;
    selection.selPath = sel;
    selection.validCount = 0;
    return true;
  }
  return false;
}

// Both lists are made together: the picked list is this collection's while
// its valid-station list is open.
void RCollection::closeStationLists() {
  if (!val_.isOpen()) return;
  std::error_code ec;
  val_.close();
  fs::remove(selection.valPath, ec);
  current_.picked().remove(selection.selPath);
}

}  // namespace qel
