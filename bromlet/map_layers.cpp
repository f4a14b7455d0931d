// Reading map layer files and choosing what one pass of a record draws.
#include "bromlet/map_layers.h"

#include <algorithm>
#include <utility>

#include "bromlet/byteorder.h"
#include "bromlet/drawing/map_layer.h"
#include "platform/mapped_file.h"

namespace bromlet {

namespace {

bool pointCountFits(int32_t n) { return n >= 1 && n <= kMapRecordMaxPoints; }

}  // namespace

MapLayerReader::MapLayerReader(const std::string& path)
    : file_(std::make_shared<const qel::platform::MappedFile>(path)) {}

MapLayerReader::MapLayerReader(std::shared_ptr<const qel::platform::MappedFile> file) : file_(std::move(file)) {}

MapLayerReader::~MapLayerReader() = default;

bool MapLayerReader::good() const { return file_->isOpen(); }

// Returns false so that next() can end with it directly. Both flags stick: once ended_ is set,
// later calls fail before touching the file.
bool MapLayerReader::stop(bool malformed) {
  ended_ = true;
  malformed_ = malformed_ || malformed;
  return false;
}

bool MapLayerReader::next(MapLayerRecordView& record) {
  if (ended_ || !good()) return false;
  // Cannot wrap: at_ advances only after the whole record was found to fit, so it never passes the
  // file size.
  const size_t left = file_->size() - at_;
  // Nothing left is the regular end; 1 to 7 leftover bytes are a cut header and count as
  // malformed.
  if (left < kMapRecordHeaderBytes) return stop(left != 0);
  const unsigned char* header = file_->data() + at_;
  RecordReader little(header, kMapRecordHeaderBytes, ByteOrder::Little);
  RecordReader big(header, kMapRecordHeaderBytes, ByteOrder::Big);
  const int32_t nLittle = little.i32(0), nBig = big.i32(0);
  // No nonzero count fits both orders, so trying little first is unambiguous: 5 stored big-endian
  // reads as 83886080 here and falls through to the next test.
  if (nLittle >= 0 && nLittle <= kMapRecordMaxPoints) {
    record.bigEndian = false;
  } else if (pointCountFits(nBig)) {
    record.bigEndian = true;
  } else if (nLittle < 0 && nBig < 0) {
    record.bigEndian = false;  // a record without points
  } else {
    return stop(true);
  }
  RecordReader& fields = record.bigEndian ? big : little;
  // A count negative in both orders becomes 0, which also forces m to 0 and leaves just the header
  // to step over.
  record.n = std::max(fields.i32(0), 0);
  record.m = std::clamp(fields.i32(4), 0, record.n);
  const size_t bytes = static_cast<size_t>(record.n) * 8;
  // left is at least the header size here, so the subtraction cannot wrap. On failure n, m and
  // bigEndian are already overwritten, so the record is usable only after true.
  if (left - kMapRecordHeaderBytes < bytes) return stop(true);
  record.pointBytes = header + kMapRecordHeaderBytes;
  at_ += kMapRecordHeaderBytes + bytes;
  return true;
}

bool MapLayerReader::next(MapLayerRecord& record) {
  MapLayerRecordView stored;
  if (!next(stored)) return false;
  record.n = stored.n;
  record.m = stored.m;
  record.bigEndian = stored.bigEndian;
  record.points.resize(static_cast<size_t>(record.n) * 2);
  // A record without points is still a success; false would end the caller's loop early.
  if (record.points.empty()) return true;
  RecordReader values(stored.pointBytes, record.points.size() * 4, record.bigEndian ? ByteOrder::Big : ByteOrder::Little);
  values.array(0, record.points.data(), record.points.size());
  return true;
}

MapRecordPass mapRecordPass(float lonMin, float lonMax, float latMin, float latMax, int fill, float shift,
                            const float* points, int n) {
  MapRecordPass pass;
  if (!points || n < 1) return pass;
  drawing::LayerPass layer{.lonMin = lonMin, .lonMax = lonMax, .latMin = latMin, .latMax = latMax, .window = {},
                           .fill = fill, .outline = 0, .xs = {}, .ys = {}, .placed = {}};
  // Has to run before the moves below, which empty the layer it works on.
  pass.draw = drawing::placeRecord(layer, shift, {points, n, n}, false, &pass.fill);
  pass.x = std::move(layer.xs);
  pass.y = std::move(layer.ys);
  return pass;
}

}  // namespace bromlet
