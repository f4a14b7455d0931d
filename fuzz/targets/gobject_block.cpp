// The graphics-object block of configuration files: a version byte
// (26..31 by its value), a byte-order byte, then the block.
#include <cstdint>

#include "bromlet/byteorder.h"
#include "fuzz/support/fuzz_support.h"
#include "qelmp/views/configuration/gobject_block.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  if (size < 2) return 0;
  const int version = 26 + data[0] % 6;
  const auto order = data[1] & 1 ? bromlet::ByteOrder::Big : bromlet::ByteOrder::Little;
  GObjectTable table;
  ViewModel& model = viewModel();
  ByteSource in(data + 2, size - 2, order);
  readGObjectsBinary(in, version, table, model, data[0] % 4);
  ByteSink out(order);
  writeGObjectsBinary(out, table, data[1] >> 1 & 1);
  return 0;
}
