#pragma once
// The formula language of Expression and Macro File variables: tokens in
// postfix order separated by blanks. Operands: #k (input k), %t (station
// date in years since 1900), %d (day of year, months of 30 days), %x and %y
// (header longitude and latitude) and numbers; binary operators + - * / **
// min max; functions sqrt ln exp sin cos. Evaluated on a stack of 50
// single-precision values.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The header operands of one station.
struct FormulaOperands {
  float time = 0.0f;       // %t
  float dayOfYear = 0.0f;  // %d
  float longitude = 0.0f;  // %x
  float latitude = 0.0f;   // %y
};

class PostfixFormula {
 public:
  static constexpr int kStackSize = 50;
  static constexpr int kMaxInputs = 10;

  // Splits the text at runs of blanks and classifies every token once.
  explicit PostfixFormula(std::string_view text);

  // Evaluates the formula; inputs[k - 1] is input k, usable when bit k - 1
  // of `available` is set. False (no result) on a division by exactly 0, a
  // reference to an input that is not available, a token that is neither an
  // operator nor a number, a stack that runs empty or over, a formula that
  // leaves nothing, and a result that is not a finite number.
  bool evaluate(const float* inputs, uint32_t available, const FormulaOperands& operands, float& result) const;

  // The first token of the text that is neither an input #1 .. #10, a
  // number, an operand nor an operator ("#1*2", "2*"); empty when every
  // token is one of them.
  static std::string unknownToken(std::string_view text);

 private:
  enum class Op : uint8_t {
    Number, Input, Time, Day, Longitude, Latitude,
    Add, Subtract, Multiply, Divide, Power, Min, Max,
    Sqrt, Ln, Exp, Sin, Cos, Invalid,
  };
  struct Named {
    std::string_view name;
    Op op;
  };
  // The operand or operator the token names; null for others.
  static const Named* namedToken(std::string_view word);
  struct Token {
    Op op = Op::Invalid;
    float number = 0.0f;  // Number
    int input = 0;        // Input: 1-based
  };
  std::vector<Token> tokens_;
};

}  // namespace qel
