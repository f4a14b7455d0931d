// Graphics-object text files (.gob) read into the table of a window, and
// each object read written back as its section.
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gob_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  resetGObjectTable();
  const std::string text(reinterpret_cast<const char*>(data), size);
  readGObjectSections(text, 1);
  for (int i = 0; i < gobjectTable().count(); ++i) gobjectSection(gobjectTable().at(i), i % 2 == 0, -1, 1);
  resetGObjectTable();
  return 0;
}
