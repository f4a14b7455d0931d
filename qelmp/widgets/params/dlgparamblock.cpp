/*
 * Defines the shared record and fills its texts through one copy routine, which takes each limit
 * from the array's own type.
 */
#include "qelmp/widgets/params/dlgparamblock.h"

#include <cstring>

namespace qel {

DlgParamRecord DlgParamBlock{};

namespace {

template <size_t N>
void copyBounded(char (&field)[N], std::string_view value) {
  // One byte is kept for the NUL: 300 characters into a 256-byte field leave 255.
  const size_t n = value.size() < N - 1 ? value.size() : N - 1;
  // An empty view may hold a null pointer, which memcpy must not receive.
  if (n > 0) std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

}  // namespace

void DlgParamRecord::setCaption(std::string_view value) { copyBounded(caption, value); }
void DlgParamRecord::setText(std::string_view value) { copyBounded(text, value); }
void DlgParamRecord::setText2(std::string_view value) { copyBounded(text2, value); }
void DlgParamRecord::setText3(std::string_view value) { copyBounded(text3, value); }

void resetDlgParamBlock() { DlgParamBlock = DlgParamRecord{}; }

}  // namespace qel
