#include "platform/font_standins.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qel::platform {
namespace {

struct FaceStandIns {
  std::string_view face;
  std::array<std::string_view, 2> families;
};

// Liberation Sans has Arial's metrics; the URW base fonts hold the clone of
// the PostScript Helvetica that the font matcher picks for that name.
constexpr std::array kStandIns{
    FaceStandIns{"arial", {"Liberation Sans", "Nimbus Sans"}},
    FaceStandIns{"helvetica", {"Nimbus Sans", "Liberation Sans"}},
};

bool sameFace(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::span<const std::string_view> fontStandIns(std::string_view face) {
  for (const FaceStandIns& entry : kStandIns)
    if (sameFace(entry.face, face)) return entry.families;
  return {};
}

}  // namespace qel::platform
