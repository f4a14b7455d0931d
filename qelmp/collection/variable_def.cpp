/*
 * Converts variable definitions to and from their stored records, derives the plain label and name
 * from a label, and tells time and depth variables by their labels. setVariableLabel keeps label,
 * plainLabel and name in step; code that changes label directly must call labelToVarName
 * afterwards. countsTime and countsDepth work from the label itself, so they do not depend on the
 * derived fields.
 */
#include "qelmp/collection/variable_def.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bromlet/strings.h"

namespace qel {

using bromlet::ByteOrder;

// Encoding and decoding share this field table, so a field added without matching the record size
// stops the build here.
static_assert(bromlet::storedSize<VariableDef>(variableDefFields) == kVariableDefSize);

// The increment comes first, so the first identity is 1, and being atomic it gives concurrent
// callers different numbers.
uint64_t newVariableIdentity() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

void encodeVariableDef(const VariableDef& d, unsigned char* out, ByteOrder order) {
  bromlet::encodeFields(variableDefFields, d, out, kVariableDefSize, order);
}

VariableDef decodeVariableDef(const unsigned char* in, ByteOrder order) {
  return bromlet::decodeRecord<VariableDef>(variableDefFields, in, kVariableDefSize, order);
}

void labelToVarName(VariableDef& def) {
  const size_t n = strnlen(def.label, sizeof def.label - 1);
  size_t out = 0;
  for (size_t i = 0; i < n;) {
    // "~$m" becomes 'u', so "~$mmol/kg" reads "umol/kg"; another '~' is dropped together with the
    // character after it.
    if (def.label[i] == '~') {
      if (def.label[i + 1] == '$' && def.label[i + 2] == 'm') {
        def.plainLabel[out++] = 'u';
        i += 3;
      } else {
        i += def.label[i + 1] ? 2 : 1;
      }
    } else {
      def.plainLabel[out++] = def.label[i++];
    }
  }
  def.plainLabel[out] = '\0';
  if (static_cast<unsigned char>(def.plainLabel[0]) == 0xF2) def.plainLabel[0] = static_cast<char>(0xA6);

  // The cut at '[' is made in a copy, so the label keeps its unit.
  char work[sizeof def.label];
  std::memcpy(work, def.label, sizeof work);
  work[sizeof work - 1] = '\0';
  if (char* bracket = std::strchr(work, '[')) *bracket = '\0';
  const char* trimmed = bromlet::Tstrip(work);
  std::strncpy(def.name, trimmed, sizeof def.name - 1);
  def.name[sizeof def.name - 1] = '\0';
}

namespace {

// The label with its ASCII letters in lower case, without a string made
// per call: storing a station asks for every one. The names it is compared
// with are ASCII: other bytes need no case.
class LowerLabel {
 public:
  explicit LowerLabel(const VariableDef& def) : size_(strnlen(def.label, sizeof def.label)) {
    for (size_t i = 0; i < size_; ++i) {
      const char c = def.label[i];
      text_[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  // The view points into this object, and nameOf only narrows it: the LowerLabel must outlive
  // both.
  std::string_view view() const { return {text_, size_}; }

 private:
  char text_[sizeof VariableDef::label];
  size_t size_;
};

// The lower-case label's name: the part before '[', trimmed.
std::string_view nameOf(std::string_view label) {
  std::string_view name = label.substr(0, label.find('['));
  const size_t last = name.find_last_not_of(" \t");
  name = name.substr(0, last == std::string_view::npos ? 0 : last + 1);
  // A blank name is empty by now and the search finds nothing; min then limits the cut to the
  // size.
  name.remove_prefix(std::min(name.find_first_not_of(" \t"), name.size()));
  return name;
}

}  // namespace

bool countsTime(const VariableDef& def) {
  const LowerLabel lower(def);
  const std::string_view label = lower.view();
  const std::string_view name = nameOf(label);
  const size_t bracket = label.find('[');
  // The unit alone can make a time variable: "Elapsed [days since ...]" counts although its name
  // is neither time nor date.
  const bool sinceDate = bracket != std::string_view::npos && label.find(" since ", bracket) != std::string_view::npos;
  return name == "time" || name == "date" || sinceDate;
}

bool countsDepth(const VariableDef& def) {
  const LowerLabel lower(def);
  const std::string_view name = nameOf(lower.view());
  return name == "depth" || name == "pressure" || name == "ctdprs";
}

void setVariableLabel(VariableDef& def, std::string_view label, int width, int decimals) {
  const size_t n = std::min(label.size(), sizeof def.label - 1);
  std::memcpy(def.label, label.data(), n);
  // The zeros end the label, which is cut to leave room for at least one, and clear what a longer
  // earlier label left.
  std::memset(def.label + n, 0, sizeof def.label - n);
  def.width = width;
  def.decimals = decimals;
  labelToVarName(def);
}

}  // namespace qel
