// The postfix formula language and the Expression and Macro File variables.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/postfix_formula.h"
#include "tests/qelmp/collection/derived/derived_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

using K = DerivedKind;

// Each formula runs with three inputs; bit k - 1 of the mask says that input #k is available, so
// 0x7 stands for all three. When values are left over, the last one pushed is the result, as "1 2"
// giving 2 shows.
TEST(PostfixFormula, OperatorsFunctionsAndOperands) {
  // In order these are the values of %t, %d, %x and %y; the last is close to pi / 2, so "%y sin"
  // comes to 1.
  const FormulaOperands header{100.5f, 75.0f, 330.0f, 1.5708f};
  const float inputs[] = {3.0f, 10.0f, -4.0f};
  struct Case {
    const char* text;
    float expected;
  } cases[] = {
      {"#1 #2 +", 13},       {"#2 #1 -", 7},          {"#1 #2 *", 30},      {"#2 4 /", 2.5f},
      {"#1 2 **", 9},        {"#1 #2 min", 3},        {"#1 #2 max", 10},    {"9 sqrt", 3},
      {"1 exp ln", 1},       {"0 cos", 1},            {"0 sin", 0},         {"%y sin", 1},
      {"%t", 100.5f},        {"%d", 75},              {"%x", 330},          {"#3 #3 *", 16},
      {"  #1\n\t#2   + ", 13}, {"1 2", 2},            {"2.5e1", 25},
  };
  for (const Case& k : cases) {
    float result = -7.0f;
    EXPECT_TRUE(PostfixFormula(k.text).evaluate(inputs, 0x7, header, result)) << k.text;
    EXPECT_NEAR(result, k.expected, 1e-5f) << k.text;
  }
}

// What a formula is refused for when it is defined: the first token that
// is no input #1..#10, number, operand or operator.
TEST(PostfixFormula, UnknownTokens) {
  // Tokens are split at white space alone, so "#1*2" is a single unknown token. An empty string
  // means that each token was recognised.
  const struct Case {
    const char* text;
    const char* unknown;
  } cases[] = {
      {"#1 2 *", ""},        {" #10\t-2.5e1 + %t %d %x %y max ** sqrt ", ""},
      {"#1*2", "#1*2"},      {"#1 2*", "2*"},
      {"#1 #2+", "#2+"},     {"#0 1 +", "#0"},
      {"#11", "#11"},        {"# 1", "#"},
      {"x#2", "x#2"},        {"#1 2 * log", "log"},
      {"(#1 + 2)", "(#1"},   {"1,5", "1,5"},
  };
  // The first unknown token is the one reported: "(#1 + 2)" yields "(#1", although "2)" is no
  // number either.
  for (const Case& k : cases) EXPECT_EQ(PostfixFormula::unknownToken(k.text), k.unknown) << k.text;
}

// Covers division by zero, operators short of operands, inputs that are unavailable or out of
// range, unknown words, arguments outside a function's domain, overflow and a full stack. Input 2
// is 0, so "#1 #2 /" divides by zero through an input.
TEST(PostfixFormula, FormulasWithoutAResult) {
  const FormulaOperands header{};
  const float inputs[] = {3.0f, 0.0f};
  std::string deep;
  // One push more than the stack holds; dropping the first "1 " below leaves a formula that just
  // fills it.
  for (int k = 0; k < PostfixFormula::kStackSize + 1; ++k) deep += "1 ";
  const std::string fifty = deep.substr(2);  // exactly 50 values fit
  // The product in "100 exp 100 exp *" is e^200, about 7e86, far beyond the largest float of about
  // 3.4e38.
  for (const std::string& text : {std::string("#1 0 /"), std::string("#1 #2 /"), std::string(""), std::string("+"),
                                  std::string("1 +"), std::string("sqrt"), std::string("#3"), std::string("#0"),
                                  std::string("#11"), std::string("apple"), std::string("x#2"), std::string("-1 sqrt"),
                                  std::string("0 ln"), std::string("100 exp 100 exp *"), deep}) {
    float result = -7.0f;
    EXPECT_FALSE(PostfixFormula(text).evaluate(inputs, 0x3, header, result)) << "'" << text << "'";
    // A failed evaluation leaves the caller's result as it was, here the -7 set beforehand.
    EXPECT_EQ(result, -7.0f);
  }
  float result = 0.0f;
  EXPECT_TRUE(PostfixFormula(fifty).evaluate(inputs, 0x3, header, result));
  // An input that is not available is never read.
  EXPECT_FALSE(PostfixFormula("#1").evaluate(inputs, 0x2, header, result));
  EXPECT_TRUE(PostfixFormula("#2").evaluate(inputs, 0x2, header, result));
}

class FormulaVariableTest : public DerivedTest {
 protected:
  // Puts the text into the next macro slot and hands the slot number to the variable as its param,
  // which is how the variable finds its formula. Inputs are listed in the order #1, #2 and so on.
  int formula(K kind, const char* text, std::initializer_list<int> inputs) {
    const int slot = writableVariables(c).macroVarCount++;
    std::strncpy(writableVariables(c).derived.macroTexts[slot].data(), text, kMacroTextSize - 1);
    return addDerived(kind, inputs, 0.0f, slot);
  }
};

TEST_F(FormulaVariableTest, EvaluatedAtEverySampleWithItsInputs) {
  // The second sample lacks its temperature, so formulas that read variable 2 have no value there.
  fill({{0, 10, 20}, {10, kMiss, 12}, {35, 35, 34}, {0, 0, 0}, {0, 0, 0}},
       {{0, 0, 0}, {1, 0, 4}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const int sum = formula(K::Expression, "#1 #2 +", {2, 3});
  const int divided = formula(K::MacroFile, "#1 0 /", {2});
  const int difference = formula(K::Expression, "#2 #1 -", {2, 3});
  compute();
  EXPECT_EQ(values(sum), (std::vector<float>{45, kMiss, 46}));
  // Sample 1 has flags 1 and 0 and takes 1, sample 3 has 4 and 0 and takes 4; the missing result
  // in between gets flag 8.
  EXPECT_EQ(flags(sum), (std::vector<uint8_t>{1, 8, 4})) << "the worst input flag";
  EXPECT_EQ(st.count[sum], 2);
  // Division by zero: missing, yet each sample with its input counts.
  EXPECT_EQ(values(divided), (std::vector<float>{kMiss, kMiss, kMiss}));
  EXPECT_EQ(st.count[divided], 2);
  // Operand order matters: "#2 #1 -" is salinity minus temperature, 35 - 10 = 25 and 34 - 12 = 22.
  EXPECT_EQ(values(difference), (std::vector<float>{25, kMiss, 22}));
}

TEST_F(FormulaVariableTest, HeaderOperandsCountMonthsOfThirtyDays) {
  fill({{0}, {1}, {1}, {0}, {0}});
  const int day = formula(K::Expression, "%d", {});
  const int time = formula(K::Expression, "%t", {});
  const int latitude = formula(K::Expression, "%y sin", {});
  st.header.day = 15;
  st.header.month = 3;
  st.header.year = 2000;
  st.header.lat = 1.5708f;
  compute();
  EXPECT_EQ(st.getValue(day, 0, kMiss), 75.0f);  // 30 * 2 + 15
  // The time counts years from 1900, with each day as 1/365 of a year: 75 days add about 0.205 to
  // 100.
  EXPECT_NEAR(st.getValue(time, 0, kMiss), 75 * 0.002739726 + 100.0, 1e-4);
  EXPECT_NEAR(st.getValue(latitude, 0, kMiss), 1.0f, 1e-6f) << "the latitude taken as radians";
  st.header.day = 1;
  st.header.month = 1;
  compute();
  EXPECT_NEAR(st.getValue(time, 0, kMiss), 100.0027f, 1e-4f);
}

TEST_F(FormulaVariableTest, AbsentWithoutItsInputsOrItsSlot) {
  fill({{0, 1}, {1, 2}, {kMiss, kMiss}, {3, 4}, {5, 6}});
  // Done after filling, since the station must already hold salinity before it can be marked
  // absent.
  st.start[3] = -1;  // salinity absent at this station
  const int absentInput = formula(K::Expression, "#1", {3});
  // With 6 variables so far this asks for number 11, which stays out of range because the test
  // ends with 9.
  const int beyond = formula(K::Expression, "#1", {c.variables().varCount + 5});
  // Slots run from 0, so kMacroSlots is the first number past the end. The formula helper would
  // have assigned a valid slot.
  const int badSlot = addDerived(K::Expression, {2}, 0.0f, kMacroSlots);
  // "#2" alone: input 1 was never set and is not read.
  const int secondOnly = formula(K::MacroFile, "#2 2 *", {0, 4});
  compute();
  EXPECT_EQ(st.start[absentInput], -1);
  EXPECT_EQ(st.start[beyond], -1);
  EXPECT_EQ(st.start[badSlot], -1);
  EXPECT_EQ(values(secondOnly), (std::vector<float>{6, 8}));
}

}  // namespace
}  // namespace qel::test
