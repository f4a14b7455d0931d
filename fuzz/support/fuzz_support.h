#pragma once
// Shared pieces of the fuzz targets: the files of one case cut out of the
// input, a scratch directory of the process that every case starts from
// empty, and a prompter that answers every question with its escape button
// without printing anything.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qel::fuzz {

// Linking the support installs the silent prompter for the whole process.

// While one lives, a question offering one of these buttons (as labelled,
// "&Undo") gets the first of them it offers, as from a user who chose it;
// every other question is answered as by the silent prompter.
class PressedButtons {
 public:
  explicit PressedButtons(std::initializer_list<std::string_view> buttons);
  ~PressedButtons();
  PressedButtons(const PressedButtons&) = delete;
  PressedButtons& operator=(const PressedButtons&) = delete;
};

// A case made of several files holds them one after the other with this
// line between them; parts beyond the wanted number stay with the last one,
// missing ones are empty.
inline constexpr std::string_view kFileSeparator = "\n--qel-fuzz-next-file--\n";
std::vector<std::string> splitFiles(const uint8_t* data, size_t size, size_t parts);
// The inverse, for the seed maker.
std::string joinFiles(const std::vector<std::string>& files);

// The scratch directory of this process (ends in '/'), emptied by
// startCase() but for the entry named keep; removed when the process ends.
const std::string& scratchDir();
void startCase(std::string_view keep = {});
// The same for the folder name of the scratch directory.
void emptyScratchFolder(const std::string& name, std::string_view keep = {});
// Writes bytes to scratchDir() + name and returns the path.
std::string writeScratchFile(const std::string& name, std::string_view bytes);

// Reads little-endian numbers from the front of an input; past its end
// every number is 0.
class InputCursor {
 public:
  InputCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t u8();
  uint32_t u32();
  float f32();
  // What is left of the input.
  std::string_view rest() const;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace qel::fuzz
