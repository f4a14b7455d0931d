#include "platform/textfile.h"

namespace qel::platform {

LineReader::LineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")), owned_(true) {}

LineReader::LineReader(std::FILE* stream) : file_(stream), owned_(false) {}

LineReader::~LineReader() {
  if (owned_ && file_) std::fclose(file_);
}

bool LineReader::next(std::string& line) {
  line.clear();
  if (!file_) return false;
  int c = getc_unlocked(file_);
  if (c == EOF) return false;
  for (; c != EOF; c = getc_unlocked(file_)) {
    if (c == '\n') break;
    if (c == '\r') {
      int following = getc_unlocked(file_);
      if (following != '\n' && following != EOF) std::ungetc(following, file_);
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  ++lineNumber_;
  return true;
}

std::vector<std::string> readTextLines(const std::string& path) {
  std::vector<std::string> lines;
  LineReader reader(path);
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

}  // namespace qel::platform
