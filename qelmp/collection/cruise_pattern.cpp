/*
 * Compiles a wildcard pattern into tokens once, in the constructor, and then compares whole labels
 * with them without parsing again. The matcher walks tokens and label side by side and asks
 * tokenMatches about single characters, while it handles '*' itself. Matching changes no state, so
 * one pattern serves many labels. A pattern without tokens matches only an empty label.
 */
#include "qelmp/collection/cruise_pattern.h"

namespace qel {

CruisePattern::CruisePattern(std::string_view pattern) : text_(pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    Token t;
    const char c = pattern[i];
    if (c == '*') {
      // Neighbouring stars merge, so "a**b" gives the same three tokens as "a*b".
      if (!tokens_.empty() && tokens_.back().kind == Token::AnyRun) continue;
      t.kind = Token::AnyRun;
    } else if (c == '?') {
      t.kind = Token::AnyOne;
    } else if (c == '[' && pattern.find(']', i + 2) != std::string_view::npos) {
      size_t j = i + 1;
      t.kind = Token::Set;
      if (pattern[j] == '!' || pattern[j] == '^') {
        t.negated = true;
        ++j;
      }
      // A ']' right after the opening bracket is a member.
      const size_t first = j;
      for (; j < pattern.size() && (pattern[j] != ']' || j == first); ++j) {
        const auto lo = static_cast<unsigned char>(pattern[j]);
        if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
          const auto hi = static_cast<unsigned char>(pattern[j + 2]);
          // The counter is wider than a char, so a range ending at 255 still stops. A reversed
          // range such as "z-a" adds nothing.
          for (unsigned m = lo; m <= hi; ++m) t.members[m] = true;
          j += 2;
        } else {
          t.members[lo] = true;
        }
      }
      // "[!]" comes here, as its only ']' was taken as a member. i stays put, so '!' and ']'
      // follow as plain characters.
      if (j >= pattern.size()) {  // no closing bracket after all: a plain '['
        t = Token{};
        t.literal = '[';
      } else {
        i = j;
      }
    } else {
      t.literal = static_cast<unsigned char>(c);
    }
    tokens_.push_back(t);
  }
}

bool CruisePattern::tokenMatches(const Token& t, unsigned char c) const {
  switch (t.kind) {
    case Token::Literal: return c == t.literal;
    case Token::AnyOne: return true;
    case Token::Set: return t.members[c] != t.negated;
    case Token::AnyRun: return false;
  }
  return false;
}

bool CruisePattern::matches(std::string_view label) const {
  // Greedy matching that backtracks to the last '*' only.
  size_t p = 0, s = 0;
  size_t starToken = std::string_view::npos, starLabel = 0;
  while (s < label.size()) {
    if (p < tokens_.size() && tokens_[p].kind == Token::AnyRun) {
      starToken = p++;
      starLabel = s;
    } else if (p < tokens_.size() && tokenMatches(tokens_[p], static_cast<unsigned char>(label[s]))) {
      ++p;
      ++s;
    } else if (starToken != std::string_view::npos) {
      // The star takes one more character and the rest is tried again: "a*bc" on "abbc" fails at
      // the second b, then matches from there.
      p = starToken + 1;
      s = ++starLabel;
    } else {
      return false;
    }
  }
  while (p < tokens_.size() && tokens_[p].kind == Token::AnyRun) ++p;
  return p == tokens_.size();
}

}  // namespace qel
