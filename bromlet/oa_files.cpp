/*
 * Stores a gridding set as four text files and reads them back. Writers pass their text to a
 * TextOutput, whose commit decides the return value. The points and field loaders draw numbers
 * from a token stream that ignores line breaks, while the grid and layout loaders go line by line.
 * Each of these four loaders parses into local buffers and touches the set only once the content
 * is accepted. OALoadSet clears the set, chains layout, grid and points, and then scales, tiles
 * and sorts; the field file has no part in that chain.
 */
#include "bromlet/oa_files.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bromlet/autoscale.h"
#include "bromlet/constants.h"
#include "bromlet/oa_detail.h"
#include "bromlet/strings.h"
#include "bromlet/text_output.h"
#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace bromlet {

using qel::platform::cformat;
using qel::platform::csscanf;

namespace {

// Three titles, four ranges of five lines each and four lengths and offsets: 3 + 20 + 4.
constexpr int kLayoutLines = 27;
constexpr size_t kLayoutValueColumn = 10;  // 0-based: "=" stands in column 10 (1-based)

std::string pathOf(const char* base, const char* extension) { return std::string(base ? base : "") + extension; }

// A file that cannot be examined counts as size 0, which makes the size checks of the field and
// grid loaders refuse it.
int64_t fileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// The numbers of a text file one after the other, whatever the line breaks:
// the formatted input of the points and field files.
class NumberStream {
 public:
  explicit NumberStream(const std::string& path) : reader_(path) {}
  bool good() const { return reader_.good(); }

  bool nextFloat(float& v) {
    std::string_view token;
    return nextToken(token) && qel::platform::parseFloat(token, v);
  }
  bool nextInt(int& v) {
    std::string_view token;
    return nextToken(token) && qel::platform::parseInt(token, v);
  }

 private:
  // Reads on over empty lines until a token turns up. The token is a view into line_, so it must
  // be parsed before the next call, which may replace that line. A token that fails to parse is
  // consumed all the same.
  bool nextToken(std::string_view& token) {
    for (;;) {
      while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
      if (pos_ < line_.size()) break;
      if (!reader_.next(line_)) return false;
      pos_ = 0;
    }
    const size_t start = pos_;
    while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
    token = std::string_view(line_).substr(start, pos_ - start);
    return true;
  }
  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

  qel::platform::LineReader reader_;
  std::string line_;
  size_t pos_ = 0;
};

// n numbers written as " %g", a line break after every perLine-th and one
// more after the block.
void writeBlock(TextOutput& out, const float* v, size_t n, size_t perLine) {
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    text += cformat(" %g", v[i]);
    if ((i + 1) % perLine == 0) text += '\n';
  }
  // Ends a partly filled last line, or leaves an empty line after a full one: 7 values at 6 per
  // line give two lines, 12 give two lines and an empty one.
  text += '\n';
  out.write(text);
}

// The size of v says how many numbers are read. On failure v is partly overwritten, so it must not
// be an array of the set.
bool readFloats(NumberStream& in, std::vector<float>& v) {
  for (float& x : v)
    if (!in.nextFloat(x)) return false;
  return true;
}

int finish(TextOutput& out) { return out.commit() ? 0 : 1; }

// The grids are written by count from a raw pointer, so a grid shorter than nx * ny would be read
// past its end.
bool gridHolds(const OASet& set, const std::vector<float>& grid) {
  const size_t nx = static_cast<size_t>(oa_detail::axisNodes(set.xAxis));
  const size_t ny = static_cast<size_t>(oa_detail::axisNodes(set.yAxis));
  return grid.size() >= nx * ny;
}

// The text of a layout line from column 11 on (empty for a shorter line).
std::string layoutValue(const std::string& line) {
  // The key fills eight characters and " =" two more, so "    xmin =     1.00" gives "     1.00".
  return line.size() > kLayoutValueColumn ? line.substr(kLayoutValueColumn) : std::string();
}

// Taken by value because Tstrip gets a writable buffer. strncpy leaves no terminator when the text
// fills its limit, hence the explicit one; longer titles are cut to kOATitleChars - 1 characters.
void copyTitle(std::string value, char (&title)[kOATitleChars]) {
  const char* text = Tstrip(value.data());
  std::strncpy(title, text, kOATitleChars - 1);
  title[kOATitleChars - 1] = '\0';
}

// A range with the label start, tick and label spacings of AutoScale, as
// five layout lines under the given keys.
std::string layoutRange(const char* keys[5], float lo, float hi) {
  float min, max, start, tic, ltic;
  AutoScale(lo, hi, &min, &max, &start, &tic, &ltic);
  // The file keeps lo and hi as given; the rounded min and max of AutoScale are not written.
  const float values[5] = {lo, hi, start, tic, ltic};
  std::string text;
  for (int i = 0; i < 5; ++i) text += cformat("%8s =%9.2f\n", keys[i], values[i]);
  return text;
}

// scaledNodes starts as a plain copy of the positions, and the largest length is not touched here:
// both need the scale transformation before an estimate.
void setAxis(OAAxisGrid& axis, const std::vector<float>& positions, const std::vector<float>& lengths) {
  axis.nNodes = static_cast<int32_t>(positions.size());
  axis.nodes = positions;
  axis.scaledNodes = positions;
  axis.lengths = lengths;
}

}  // namespace

int OAWriteData(const char* base, const OASet* set, int all) {
  TextOutput out(pathOf(base, ".oai"));
  if (!out.good()) return 1;
  // The shortest of the arrays read below bounds the loop, whatever nPoints says.
  const int n = oa_detail::usablePoints(
      set->nPoints, std::min({set->x.size(), set->y.size(), set->value.size(), set->error.size(), set->inUse.size()}));
  // The points as they were given, every digit of each: they are the
  // stations' values, which a gridding elsewhere takes up.
  std::string line;
  for (int k = 0; k < n; ++k) {
    if (!all && !set->inUse[k]) continue;
    line.clear();
    for (const float v : {set->x[k], set->y[k], set->value[k], set->error[k]}) {
      qel::platform::appendFloat(line, v);
      line += ' ';
    }
    // Turns the separator after the fourth number into the line end.
    line.back() = '\n';
    out.write(line);
  }
  return finish(out);
}

int OALoadData(const char* base, OASet* set) {
  NumberStream in(pathOf(base, ".oai"));
  if (!in.good()) return 0;
  std::vector<float> x, y, value, error;
  float p[4];
  // A group counts only when all four numbers parse: nine numbers give two points, and the ninth
  // is dropped.
  while (in.nextFloat(p[0]) && in.nextFloat(p[1]) && in.nextFloat(p[2]) && in.nextFloat(p[3])) {
    x.push_back(p[0]);
    y.push_back(p[1]);
    value.push_back(p[2]);
    error.push_back(p[3]);
  }
  const int n = static_cast<int>(x.size());
  if (n == 0) return 0;
  set->x = x;
  set->xScaled = x;
  set->y = y;
  set->yScaled = y;
  set->value = value;
  set->error = error;
  // Every entry of both arrays is set in the loop below, so resizing without clearing is enough.
  set->weight.resize(n);
  set->inUse.resize(n);
  for (int k = 0; k < n; ++k) {
    // An error of 0 (or none) would give the point an infinite weight and
    // every estimate near it no number; such a point counts like the
    // program's own points, whose error is 1.
    set->weight[k] = error[k] > 0.0f && std::isfinite(error[k]) ? 1.0f / error[k] : 1.0f;
    set->inUse[k] = value[k] != xmiss && std::isfinite(value[k]) ? 1 : 0;
  }
  set->nPoints = set->capacity = n;
  return n;
}

int OAWriteField(const char* base, const OASet* set) {
  const int nx = oa_detail::axisNodes(set->xAxis), ny = oa_detail::axisNodes(set->yAxis);
  // Checked before the output is opened, so a set with short grids leaves any existing file alone.
  if (!gridHolds(*set, set->field) || !gridHolds(*set, set->relError)) return 1;
  TextOutput out(pathOf(base, ".oao"));
  if (!out.good()) return 1;
  // The leading 0 is the group count that OALoadField reads first: no groups of six numbers to
  // skip before the node counts.
  out.write(cformat("0\n%d %d\n", nx, ny));
  writeBlock(out, set->xAxis.nodes.data(), nx, 6);
  writeBlock(out, set->yAxis.nodes.data(), ny, 6);
  const size_t cells = static_cast<size_t>(nx) * ny;
  writeBlock(out, set->field.data(), cells, 5);
  writeBlock(out, set->relError.data(), cells, 5);
  return finish(out);
}

int OALoadField(const char* base, OASet* set) {
  const std::string path = pathOf(base, ".oao");
  NumberStream in(path);
  if (!in.good()) return 1;
  // Every number takes at least one character and one separator, which
  // bounds every count before it is used.
  const int64_t maxNumbers = fileSize(path) / 2 + 1;
  int groups = 0;
  // A negative count passes this test and then skips nothing, just like 0.
  if (!in.nextInt(groups) || int64_t(groups) * 6 > maxNumbers) return 1;
  float skipped;
  for (int64_t i = 0; i < int64_t(groups) * 6; ++i)
    if (!in.nextFloat(skipped)) return 1;
  int nx = 0, ny = 0;
  if (!in.nextInt(nx) || !in.nextInt(ny)) return 1;
  // The sign of a count is dropped, so -5 nodes are read as 5; widening first keeps the magnitude
  // of the smallest int representable.
  const int64_t ax = std::llabs(int64_t(nx)), ay = std::llabs(int64_t(ny));
  // Both axes plus two grids must fit: 3 by 2 nodes need 3 + 2 + 2 * 6 = 17 numbers, hence a file
  // of at least 32 bytes.
  if (ax < 1 || ay < 1 || ax + ay + 2 * ax * ay > maxNumbers) return 1;
  std::vector<float> xNodes, yNodes, field, second;
  try {
    xNodes.resize(ax);
    yNodes.resize(ay);
    field.resize(ax * ay);
    second.resize(ax * ay);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  if (!readFloats(in, xNodes) || !readFloats(in, yNodes) || !readFloats(in, field) || !readFloats(in, second))
    return 1;
  // With an unchanged node count the axis keeps its scaled positions and lengths; otherwise they
  // are zeroed, since they belong to other nodes. The count has to be compared before the nodes
  // are moved away.
  auto place = [](OAAxisGrid& axis, std::vector<float>& nodes) {
    if (axis.nNodes != static_cast<int32_t>(nodes.size())) {
      axis.nNodes = static_cast<int32_t>(nodes.size());
      axis.scaledNodes.assign(nodes.size(), 0.0f);
      axis.lengths.assign(nodes.size(), 0.0f);
    }
    axis.nodes = std::move(nodes);
  };
  place(set->xAxis, xNodes);
  place(set->yAxis, yNodes);
  // relError takes no data from the file; it is only matched to the size of the new field, and
  // this must happen before field is moved from.
  if (set->relError.size() != field.size()) set->relError.assign(field.size(), 0.0f);
  set->field = std::move(field);
  set->spread = std::move(second);
  return 0;
}

int OAWriteGrid(const char* base, const OASet* set) {
  const int nx = oa_detail::axisNodes(set->xAxis), ny = oa_detail::axisNodes(set->yAxis);
  TextOutput out(pathOf(base, ".oag"));
  if (!out.good()) return 1;
  std::string text = cformat("%d %d\n\n", nx, ny);
  for (int i = 0; i < nx; ++i) text += cformat("%g %g\n", set->xAxis.nodes[i], set->xAxis.lengths[i]);
  text += '\n';
  for (int j = 0; j < ny; ++j) text += cformat("%g %g\n", set->yAxis.nodes[j], set->yAxis.lengths[j]);
  text += '\n';
  // The trailer carries the node counts again, but OALoadGrid only asks that some non-empty line
  // stands here.
  text += cformat("1 %d  1 %d 1.00 10000 1\n", nx, ny);
  out.write(text);
  return finish(out);
}

int OALoadGrid(const char* base, OASet* set) {
  const std::string path = pathOf(base, ".oag");
  qel::platform::LineReader in(path);
  if (!in.good()) return 1;
  std::string line;
  int nx = 0, ny = 0;
  if (!in.next(line) || csscanf(line.c_str(), "%d %d", &nx, &ny) != 2) return 1;
  // A node line takes at least three characters and a line end.
  if (nx < 1 || ny < 1 || (int64_t(nx) + ny) * 3 > fileSize(path)) return 1;
  // Drops the separator line after the counts without looking at it, so the x nodes must begin on
  // the third line.
  if (!in.next(line)) return 1;
  // Reads one "position length" pair per line. Empty lines are skipped only before the first node
  // of a block and only when asked, as for y, whose block follows a separator; an empty line
  // between nodes fails the load.
  auto readNodes = [&](int n, bool skipEmptyFirst, std::vector<float>& positions, std::vector<float>& lengths) {
    positions.resize(n);
    lengths.resize(n);
    for (int i = 0; i < n; ++i) {
      bool read = in.next(line);
      while (read && skipEmptyFirst && i == 0 && line.empty()) read = in.next(line);
      if (!read || csscanf(line.c_str(), "%f %f", &positions[i], &lengths[i]) != 2) return false;
    }
    return true;
  };
  std::vector<float> xNodes, xLengths, yNodes, yLengths;
  if (!readNodes(nx, false, xNodes, xLengths) || !readNodes(ny, true, yNodes, yLengths)) return 1;
  bool trailer = in.next(line);
  while (trailer && line.empty()) trailer = in.next(line);
  // Requiring the trailer rejects a file that was cut off right after its last node.
  if (!trailer) return 1;
  setAxis(set->xAxis, xNodes, xLengths);
  setAxis(set->yAxis, yNodes, yLengths);
  return 0;
}

int OAWriteLayout(const char* base, const OASet* set) {
  TextOutput out(pathOf(base, ".oal"));
  if (!out.good()) return 1;
  std::string text = cformat("   title =%s\n  xtitle =%s\n  ytitle =%s\n", set->title, set->xtitle, set->ytitle);
  const char* xKeys[5] = {"xmin", "xmax", "xstart", "xtic", "xltic"};
  const char* yKeys[5] = {"ymin", "ymax", "ystart", "ytic", "yltic"};
  const char* sxKeys[5] = {"sxmin", "sxmax", "sxstart", "sxtic", "sxltic"};
  const char* syKeys[5] = {"symin", "symax", "systart", "sytic", "syltic"};
  // OALoadLayout finds numbers by line position and ignores the keys, so the order and the five
  // lines per range must stay. Two decimals are kept: 1.234 comes back as 1.23.
  text += layoutRange(xKeys, set->xmin, set->xmax);
  text += layoutRange(yKeys, set->ymin, set->ymax);
  text += layoutRange(sxKeys, set->sxmin, set->sxmax);
  text += layoutRange(syKeys, set->symin, set->symax);
  text += cformat("   xslen =%9.2f\n     xof =%9.2f\n   yslen =%9.2f\n     yof =%9.2f\n", set->xslen,
                  set->xof + 1.0f, set->yslen, set->yof + 1.0f);
  out.write(text);
  return finish(out);
}

int OALoadLayout(const char* base, OASet* set) {
  qel::platform::LineReader in(pathOf(base, ".oal"));
  if (!in.good()) return 1;
  std::string lines[kLayoutLines];
  for (std::string& line : lines)
    if (!in.next(line)) return 1;
  // Lines (1-based) of the numbers read back, and where they go.
  struct NumberLine {
    int line;
    float OASet::*field;
  };
  static constexpr NumberLine kNumbers[] = {{4, &OASet::xmin},   {5, &OASet::xmax}, {9, &OASet::ymin},
                                            {10, &OASet::ymax},  {24, &OASet::xslen}, {25, &OASet::xof},
                                            {26, &OASet::yslen}, {27, &OASet::yof}};
  // All numbers are parsed here before the first title is copied, so a bad line leaves the set as
  // it was.
  float numbers[std::size(kNumbers)];
  for (size_t i = 0; i < std::size(kNumbers); ++i)
    if (csscanf(layoutValue(lines[kNumbers[i].line - 1]).c_str(), "%f", &numbers[i]) != 1) return 1;
  copyTitle(layoutValue(lines[0]), set->title);
  copyTitle(layoutValue(lines[1]), set->xtitle);
  copyTitle(layoutValue(lines[2]), set->ytitle);
  for (size_t i = 0; i < std::size(kNumbers); ++i) set->*kNumbers[i].field = numbers[i];
  set->xof -= 1.0f;
  set->yof -= 1.0f;
  return 0;
}

int OALoadSet(const char* base, OASet* set) {
  OAInitializeSet(set);
  // The chain stops at the first file that fails. The set was cleared beforehand, so after a 0 its
  // former contents are gone and it may hold the layout or grid already loaded.
  if (OALoadLayout(base, set) != 0 || OALoadGrid(base, set) != 0 || OALoadData(base, set) < 1) return 0;
  // The loaders leave unscaled positions in xScaled, yScaled and scaledNodes, so this preparation
  // can only follow once grid and points are both in.
  OAScaleTransformation(set);
  OAInitializeTiles(set);
  OASortDataPoints(set);
  return 1;
}

}  // namespace bromlet
