/*
 * Splits a postfix formula into classified tokens once and then evaluates them on a local stack.
 * The constructor accepts any text: a word it cannot classify stays an Invalid token, and evaluate
 * fails on reaching it. unknownToken puts the same words through stricter tests, so it can report
 * a word that the constructor would take. evaluate changes no member, so one formula can serve
 * many calls with different inputs.
 */
#include "qelmp/collection/postfix_formula.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/cnumeric.h"

namespace qel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tokens of a formula text: its runs of non-blank characters.
std::vector<std::string> tokensOf(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !isBlank(text[end])) ++end;
    if (end == at) break;
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

// Names match exactly and in lower case. The result points into a static table, so it stays valid
// after the call.
const PostfixFormula::Named* PostfixFormula::namedToken(std::string_view word) {
  static constexpr Named kNamed[] = {
      {"%t", Op::Time}, {"%d", Op::Day},       {"%x", Op::Longitude}, {"%y", Op::Latitude}, {"+", Op::Add},
      {"-", Op::Subtract}, {"*", Op::Multiply}, {"/", Op::Divide},     {"**", Op::Power},    {"min", Op::Min},
      {"max", Op::Max},  {"sqrt", Op::Sqrt},    {"ln", Op::Ln},        {"exp", Op::Exp},     {"sin", Op::Sin},
      {"cos", Op::Cos}};
  const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const Named& n) { return n.name == word; });
  return named == std::end(kNamed) ? nullptr : named;
}

PostfixFormula::PostfixFormula(std::string_view text) {
  for (const std::string& word : tokensOf(text)) {
    Token token;
    if (word.find('#') != std::string::npos) {
      // Any token with '#' names an input: the number after its first character.
      token.op = Op::Input;
      // The word #3 gives 3 and #1*2 gives 1, as atoi stops at the first character that is not a
      // digit. A word such as x#3 gives 0, which evaluate refuses.
      token.input = std::atoi(word.c_str() + 1);
    } else if (const Named* named = namedToken(word)) {
      token.op = named->op;
    } else if (platform::csscanf(word.c_str(), "%f", &token.number) == 1) {
      token.op = Op::Number;
    }
    tokens_.push_back(token);
  }
}

std::string PostfixFormula::unknownToken(std::string_view text) {
  for (const std::string& word : tokensOf(text)) {
    int input = 0;
    // Here the whole rest of the word must be digits and the number must lie in 1 to 10, so #1*2,
    // #0 and #11 fail the test. Taking the characters as unsigned char keeps isdigit defined for
    // bytes above 127.
    const bool isInput = word.size() > 1 && word[0] == '#' &&
                         std::all_of(word.begin() + 1, word.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                         platform::csscanf(word.c_str() + 1, "%d", &input) == 1 && input >= 1 && input <= kMaxInputs;
    float number = 0.0f;
    if (!isInput && !namedToken(word) && !platform::parseFloat(word, number)) return word;
  }
  return {};
}

bool PostfixFormula::evaluate(const float* inputs, uint32_t available, const FormulaOperands& operands,
                              float& result) const {
  float stack[kStackSize];
  int depth = 0;
  auto push = [&](float x) {
    // A full stack refuses the value instead of writing beyond its last place; the check after the
    // switch then ends the evaluation.
    if (depth == kStackSize) return false;
    stack[depth++] = x;
    return true;
  };
  for (const Token& token : tokens_) {
    bool ok = true;
    switch (token.op) {
      case Op::Number: ok = push(token.number); break;
      case Op::Input: {
        const int k = token.input;
        // The range test comes first because it keeps both the shift and the array index within
        // bounds. Input 3 needs bit 2, the mask 4.
        if (k < 1 || k > kMaxInputs || !(available & (1u << (k - 1)))) return false;
        ok = push(inputs[k - 1]);
        break;
      }
      case Op::Time: ok = push(operands.time); break;
      case Op::Day: ok = push(operands.dayOfYear); break;
      case Op::Longitude: ok = push(operands.longitude); break;
      case Op::Latitude: ok = push(operands.latitude); break;
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Power:
      case Op::Min:
      case Op::Max: {
        if (depth < 2) return false;
        // The top value is the right operand and the result replaces the left one, so the stack
        // shrinks by one: 6 2 - gives 4.
        const float b = stack[--depth];
        float& a = stack[depth - 1];
        switch (token.op) {
          case Op::Add: a = a + b; break;
          case Op::Subtract: a = a - b; break;
          case Op::Multiply: a = a * b; break;
          case Op::Divide:
            if (b == 0.0f) return false;
            a = a / b;
            break;
          case Op::Power: a = std::pow(a, b); break;
          case Op::Min: a = std::min(a, b); break;
          default: a = std::max(a, b); break;
        }
        break;
      }
      case Op::Sqrt:
      case Op::Ln:
      case Op::Exp:
      case Op::Sin:
      case Op::Cos: {
        // A function overwrites the top value, so the depth stays the same. A NaN, as from the
        // square root of a negative number, is not stopped here but passes on to the next token.
        if (depth < 1) return false;
        float& a = stack[depth - 1];
        switch (token.op) {
          case Op::Sqrt: a = std::sqrt(a); break;
          case Op::Ln: a = std::log(a); break;
          case Op::Exp: a = std::exp(a); break;
          case Op::Sin: a = std::sin(a); break;
          default: a = std::cos(a); break;
        }
        break;
      }
      case Op::Invalid: return false;
    }
    if (!ok) return false;
  }
  // The finite test covers the final value alone: 1 1000 exp / divides by an infinity and gives an
  // accepted 0. Values left below the top are ignored, so 1 2 gives 2. On failure result keeps
  // what the caller had in it.
  if (depth < 1 || !std::isfinite(stack[depth - 1])) return false;
  result = stack[depth - 1];
  return true;
}

}  // namespace qel
