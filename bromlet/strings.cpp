/*
 * Trims, splits and rewrites text directly in the caller's buffers and fills array ranges. Tstrip
 * and BreakLine hand back pointers into the buffer they were given, so these stay valid only as
 * long as it does and must not be freed on their own. BreakLine first drops the line ending
 * through rmNL.
 */
#include "bromlet/strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace bromlet {

char* Tstrip(char* s) {
  if (!s || !*s) return s;
  const int len = static_cast<int>(std::strlen(s));
  int start = -1;
  int lastDot = -1;
  bool numeric = true;
  for (int i = 0; i < len; ++i) {
    const signed char c = static_cast<signed char>(s[i]);
    // Blanks, control characters and bytes outside ASCII neither start the text nor make it
    // non-numeric.
    if (c <= ' ' || c >= 127) continue;  // bytes from 0x80 up are negative here
    if (start < 0) start = i;
    if (c < '+' || c > '9') numeric = false;
    if (c == '.') lastDot = i;
  }
  // Zeros go only behind a point: "3.00" shrinks to "3." and then to "3", while "100" stays as it
  // is.
  const bool stripZeros = numeric && lastDot >= 0;
  int end = len - 1;
  while (end >= 0 && (s[end] == ' ' || (stripZeros && s[end] == '0' && end > lastDot))) s[end--] = '\0';
  if (numeric && end >= 0 && s[end] == '.') s[end--] = '\0';
  // Nothing significant is left, so the result points at the terminator, an empty string.
  if (start < 0 || start > end) return s + (end + 1);
  return s + start;
}

void rmext(char* path) {
  if (!path || !*path) return;
  const int len = static_cast<int>(std::strlen(path));
  // Only the file name counts: a '.' in a directory name never cuts.
  int nameStart = 0;
  for (int i = 0; i < len; ++i)
    if (path[i] == '/' || path[i] == '\\') nameStart = i + 1;
  // Without a '.' the backward scan below would erase the whole name.
  if (!std::memchr(path + nameStart, '.', static_cast<size_t>(len - nameStart))) return;
  int pos = len - 1;
  while (pos > nameStart && path[pos - 1] != '.') path[pos--] = '\0';
  path[pos] = '\0';
  if (pos > nameStart && path[pos - 1] == '.') path[pos - 1] = '\0';
}

void rmNL(char* s) {
  if (!s) return;
  if (char* p = std::strchr(s, '\n')) *p = '\0';
  if (char* p = std::strchr(s, '\r')) *p = '\0';
}

int BreakLine(char* line, const char* sep, char* fields[], int maxFields) {
  if (!line || !*line || maxFields < 1) return 0;
  rmNL(line);
  if (std::strcmp(sep, " ") != 0) {
    int count = 1;
    fields[0] = line;
    char* cur = line;
    // Adjacent separators give empty fields, so "a,,b" split at "," yields three. An empty sep
    // leaves the whole line in field 0.
    while (count < maxFields && *sep) {
      char* hit = std::strstr(cur, sep);
      if (!hit) break;
      *hit = '\0';
      cur = hit + 1;
      fields[count++] = cur;
    }
    return count;
  }
  // Blank mode: tokens separated by runs of blanks; the last permitted field
  // keeps the rest of the line so that nothing is lost.
  int count = 0;
  char* p = line;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    fields[count++] = p;
    // With maxFields 2, "a b c " gives "a" and "b c".
    if (count == maxFields) {
      char* end = p + std::strlen(p);
      while (end > p && end[-1] == ' ') *--end = '\0';
      break;
    }
    while (*p && *p != ' ') ++p;
    if (*p) *p++ = '\0';
  }
  return count;
}

void ReplaceInString(char* s, const char* find, const char* repl, int capacity) {
  if (!s || !find || !*find || !repl || capacity < 1) return;
  if (!std::strstr(s, find)) return;
  // Searching a copy, and resuming behind each match, keeps inserted text from being searched
  // again, so replacing "a" by "aa" ends.
  const std::string source(s);
  const size_t findLen = std::strlen(find);
  const size_t limit = static_cast<size_t>(capacity);  // result length must stay below this
  std::string out;
  size_t from = 0;
  for (size_t hit = source.find(find); hit != std::string::npos; hit = source.find(find, from)) {
    const size_t pieceLen = hit - from + std::strlen(repl);
    // Staying strictly below the limit leaves a byte for the terminator; a dropped piece takes the
    // text before its match with it.
    if (out.size() + pieceLen < limit) {
      out.append(source, from, hit - from);
      out.append(repl);
    }
    from = hit + findLen;
  }
  if (from < source.size() && out.size() + (source.size() - from) < limit) out.append(source, from, std::string::npos);
  std::memcpy(s, out.c_str(), out.size() + 1);
}

int ReplaceSeparator(char* s, int capacity, const char* style) {
  char from, to;
  if (std::strcmp(style, "UNIX") == 0) {
    from = '\\';
    to = '/';
  } else if (std::strcmp(style, "WIN32") == 0) {
    from = '/';
    to = '\\';
  } else {
    return 1;
  }
  // Stops at capacity even when no terminator has been met.
  for (int i = 0; i < capacity && s[i]; ++i)
    if (s[i] == from) s[i] = to;
  return 0;
}

char* mystrlwr(char* s) {
  for (char* p = s; p && *p; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  return s;
}

template <typename T>
static void fillRange(T* a, int first, int last, T value) {
  // last is included: 0 to 9 sets ten elements.
  for (int i = first; i <= last; ++i) a[i] = value;
}

void initf1(float* a, int first, int last, float value) { fillRange(a, first, last, value); }
void initi1(int32_t* a, int first, int last, int32_t value) { fillRange(a, first, last, value); }
void inits1(int16_t* a, int first, int last, int16_t value) { fillRange(a, first, last, value); }

void SetStrRandom(char* out) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  std::sprintf(out, "%i", std::rand());
  Tstrip(out);
}

}  // namespace bromlet
