#pragma once
// A case-sensitive wildcard pattern that must match a whole cruise label:
// '*' any run of characters, '?' one character, '[...]' one character of a
// set (ranges "a-z", negated by a leading '!' or '^'). Every other character,
// '/' included, stands for itself; a '[' without its ']' is a plain character.
// The pattern is compiled once and matched against many labels.
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class CruisePattern {
 public:
  CruisePattern() = default;
  explicit CruisePattern(std::string_view pattern);

  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

 private:
  struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Set } kind = Literal;
    unsigned char literal = 0;
    bool negated = false;
    bool members[256] = {};
  };
  bool tokenMatches(const Token& t, unsigned char c) const;

  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace qel
