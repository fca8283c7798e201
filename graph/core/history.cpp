// history.cpp - the stages kept as XOR records against a packed copy of the shown stage.
//
// A record is a list of runs in the packed copy's bytes (two pixels each, the even pixel in the
// low nibble): the number of bytes skipped since the end of the run before, the run's length
// less one (both as LEB128 numbers), then the run's XOR bytes. A run goes on over a gap of up to
// kGap unchanged bytes, where another run's header would cost as much as the gap.
#include "history.h"

#include <algorithm>
#include <cstddef>

#include "palette.h"

// Looking for the next change has an SSE2 version; as in palette.cpp, it is picked at run time,
// once, and the scalar loop serves other processors and the bytes near the surface's end.
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define CSZUMRA_HISTORY_SSE2 1
#endif

namespace graph {
namespace {

constexpr size_t kGap = 2;

void put_number(std::vector<uint8_t>& out, size_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
}

size_t get_number(const uint8_t*& p) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = *p++;
    n |= static_cast<size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

// Marks pixels lo .. hi - 1 (row-major) in repaint, a rectangle per row they cross.
void mark_span(DirtyBands& repaint, int width, size_t lo, size_t hi) {
  while (lo < hi) {
    const int y = static_cast<int>(lo / width), x = static_cast<int>(lo % width);
    const size_t n = std::min(hi - lo, static_cast<size_t>(width - x));
    repaint.mark(Rect{x, y, static_cast<int>(n), 1});
    lo += n;
  }
}

// The surface's pixels 2q and 2q + 1 (of total) as the packed byte q holds them.
uint8_t live_byte(const uint8_t* px, size_t total, size_t q) {
  const size_t i = 2 * q;
  return static_cast<uint8_t>((px[i] & 15) | (i + 1 < total ? (px[i + 1] & 15) << 4 : 0));
}

// The first packed byte from q on where the surface px differs from the packed copy; stop or
// beyond when none before stop does.
size_t next_change_scalar(const uint8_t* px, const uint8_t* packed, size_t total, size_t q,
                          size_t stop) {
  while (q < stop && live_byte(px, total, q) == packed[q]) ++q;
  return q;
}

#ifdef CSZUMRA_HISTORY_SSE2
// 16 bytes (32 pixels) at a time: most of a band is untouched. The 16 may reach past stop, where
// nothing was drawn since the newest stage.
__attribute__((target("sse2"))) size_t next_change_sse2(const uint8_t* px, const uint8_t* packed,
                                                        size_t total, size_t q, size_t stop) {
  const __m128i low = _mm_set1_epi16(0x00FF);
  for (; q < stop && 2 * q + 32 <= total; q += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 2 * q));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 2 * q + 16));
    // Each 16-bit lane holds pixels 2q (low byte) and 2q + 1: v | v >> 4 packs them.
    const __m128i pa = _mm_and_si128(_mm_or_si128(a, _mm_srli_epi16(a, 4)), low);
    const __m128i pb = _mm_and_si128(_mm_or_si128(b, _mm_srli_epi16(b, 4)), low);
    const __m128i now = _mm_packus_epi16(pa, pb);
    const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packed + q));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(now, was)));
    if (same != 0xFFFF) return q + static_cast<size_t>(__builtin_ctz(~same));
  }
  return next_change_scalar(px, packed, total, q, stop);
}
#endif

using ChangeFinder = size_t (*)(const uint8_t*, const uint8_t*, size_t, size_t, size_t);

ChangeFinder pick_change_finder() {
#ifdef CSZUMRA_HISTORY_SSE2
  if (__builtin_cpu_supports("sse2")) return next_change_sse2;
#endif
  return next_change_scalar;
}

}  // namespace

size_t stage_budget(int width, int height) {
  constexpr size_t kLeast = size_t{1} << 20;
  if (width <= 0 || height <= 0) return 0;
  return std::max(kLeast, static_cast<size_t>(width) * static_cast<size_t>(height));
}

void History::reset(int width, int height, size_t budget) {
  *this = History{};
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  budget_ = budget;
  drawn_.reset(width, height);
  repaint_.reset(width, height);
  viewed_.reset(width, height);
  // Bookkeeping of a fixed size, so that only the records and the one being made grow: a
  // rectangle per band, and a run as long as a row.
  rects_.reserve(static_cast<size_t>((height + DirtyBands::kBandRows - 1) / DirtyBands::kBandRows));
  run_.reserve(static_cast<size_t>(width) / 2 + 2);
  // A surface a few pixels wide: nothing fits.
  if (bytes() + packed_size() > budget_) *this = History{};
}

size_t History::packed_size() const { return (static_cast<size_t>(width_) * height_ + 1) / 2; }

void History::compare(const Bitmap& live, bool keep, DirtyBands* repaint) {
  const uint8_t* px = live.pixels.data();
  uint8_t* packed = packed_.data();
  const size_t total = static_cast<size_t>(width_) * height_;
  // What a record could ever take: the budget less all but the records and the spare buffer.
  const size_t fixed = bytes() - records_bytes_ - scratch_.capacity();
  const size_t room = budget() - std::min(budget(), fixed);
  drawn_.take(rects_);
  size_t scanned = 0;  // bytes before this one are done (an odd width shares one between rows)
  size_t end = 0;      // the end of the last run put into the record
  std::vector<uint8_t>& out = scratch_;
  static const ChangeFinder next_change = pick_change_finder();
  for (const Rect& r : rects_) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      const size_t first = static_cast<size_t>(y) * width_ + r.x;
      size_t q = std::max(first / 2, scanned);
      const size_t stop = (first + r.w - 1) / 2 + 1;
      while (q < stop) {
        q = next_change(px, packed, total, q, stop);
        if (q >= stop) break;
        // A run from q: its bytes go into run_ as they are found, the header before them after.
        const size_t start = q;
        size_t last = q;  // its last changed byte
        run_.clear();
        for (; q < stop && q - last <= kGap + 1; ++q) {
          const uint8_t x = live_byte(px, total, q) ^ packed[q];
          if (x == 0) continue;
          packed[q] ^= x;
          run_.resize(q - start, 0);
          run_.push_back(x);
          last = q;
        }
        q = last + 1;
        if (repaint) mark_span(*repaint, width_, 2 * start, std::min(2 * q, total));
        if (!keep || scratch_overflow_) continue;
        if (out.size() + run_.size() + 20 > room) {
          scratch_overflow_ = true;  // no record this large can be kept
          continue;
        }
        put_number(out, start - end);
        put_number(out, run_.size() - 1);
        out.insert(out.end(), run_.begin(), run_.end());
        end = q;
      }
      scanned = stop;
    }
  }
}

void History::record(const Bitmap& live) {
  if (!active() || live.width != width_ || live.height != height_) return;
  const int view = shown_;
  const bool back = looking_back_;
  if (back) walk_to(newest_, &repaint_);
  // The packed copy is made at the first stage, not at reset: for a large surface, clearing it
  // is a good part of the time to the first picture, which does not need it.
  if (newest_ == 0) packed_.assign(packed_size(), 0);
  scratch_.clear();
  scratch_overflow_ = false;
  compare(live, newest_ > 0, back ? &repaint_ : nullptr);
  shown_ = ++newest_;
  if (live.marks.size() < marks_.size()) {
    // Cleared since: the earlier stages' circles are gone with the picture they were in.
    std::fill(marks_at_.begin(), marks_at_.end(), uint16_t{0});
  }
  marks_ = live.marks;
  marks_at_.push_back(static_cast<uint16_t>(marks_.size()));
  if (newest_ == 1) {
    oldest_ = 1;
  } else {
    keep_record();
  }
  if (back) {
    walk_to(std::max(view, oldest_), &repaint_);
    if (shown_ == newest_) leave_back();  // every earlier stage had to go
  }
}

void History::keep_record() {
  // The record made is kept as it is, at its own size; no spare buffer stays behind.
  std::vector<uint8_t> record;
  record.swap(scratch_);
  const bool overflow = scratch_overflow_;
  auto drop_all = [this] {
    std::vector<std::vector<uint8_t>>().swap(records_);
    records_bytes_ = 0;
    oldest_ = newest_;
  };
  if (overflow) return drop_all();
  record.shrink_to_fit();
  // Whether keeping it would pass the budget, records_ grown to twice its size if full.
  auto too_much = [&] {
    const size_t grow = records_.size() < records_.capacity()
                            ? 0
                            : std::max<size_t>(records_.size(), 1) * sizeof(records_[0]);
    return bytes() + record.capacity() + grow > budget();
  };
  while (!records_.empty() && too_much()) {
    records_bytes_ -= records_.front().capacity();
    records_.erase(records_.begin());
    ++oldest_;
  }
  if (too_much()) return drop_all();
  records_bytes_ += record.capacity();
  records_.push_back(std::move(record));
}

void History::apply(const std::vector<uint8_t>& record, DirtyBands* repaint) {
  const uint8_t* p = record.data();
  const uint8_t* const end = p + record.size();
  const size_t total = static_cast<size_t>(width_) * height_;
  size_t q = 0;
  while (p < end) {
    q += get_number(p);
    const size_t n = get_number(p) + 1;
    for (size_t k = 0; k < n; ++k) packed_[q + k] ^= p[k];
    if (repaint) mark_span(*repaint, width_, 2 * q, std::min(2 * (q + n), total));
    p += n;
    q += n;
  }
}

void History::walk_to(int stage, DirtyBands* repaint) {
  while (shown_ > stage) {
    apply(records_[static_cast<size_t>(shown_ - oldest_ - 1)], repaint);
    --shown_;
  }
  while (shown_ < stage) {
    apply(records_[static_cast<size_t>(shown_ - oldest_)], repaint);
    ++shown_;
  }
}

bool History::back() {
  if (!active() || newest_ == 0 || shown_ <= oldest_) return false;
  if (!looking_back_) {
    // The live surface differs from the newest stage only where it was drawn since.
    drawn_.rects(rects_);
    for (const Rect& r : rects_) repaint_.mark(r);
    looking_back_ = true;
  }
  walk_to(shown_ - 1, &repaint_);
  return true;
}

bool History::forward() {
  if (!looking_back_) return false;
  walk_to(shown_ + 1, &repaint_);
  if (shown_ == newest_) leave_back();
  return true;
}

bool History::live() {
  if (!looking_back_) return false;
  walk_to(newest_, &repaint_);
  leave_back();
  return true;
}

void History::leave_back() {
  looking_back_ = false;
  // Everything painted from a stage shows the live surface again.
  viewed_.take(rects_);
  for (const Rect& r : rects_) repaint_.mark(r);
}

void History::take_repaint(std::vector<Rect>& into) {
  repaint_.take(into);
  if (looking_back_) {
    for (const Rect& r : into) viewed_.mark(r);
  }
}

void History::shown_row(int x, int y, int n, uint8_t* out) const {
  size_t i = static_cast<size_t>(y) * width_ + x;
  for (int k = 0; k < n; ++k, ++i) out[k] = (packed_[i / 2] >> (i % 2 * 4)) & 15;
}

void History::to_argb(Rect r, uint32_t* dst, int dst_pitch) const {
  std::vector<uint8_t> row(static_cast<size_t>(r.w));
  auto* out = reinterpret_cast<unsigned char*>(dst);
  for (int j = 0; j < r.h; ++j, out += dst_pitch) {
    shown_row(r.x, r.y + j, r.w, row.data());
    auto* o = reinterpret_cast<uint32_t*>(out);
    for (int i = 0; i < r.w; ++i) o[i] = kPalette[row[static_cast<size_t>(i)]];
  }
}

const Mark* History::shown_marks(size_t& count) const {
  const auto k = static_cast<size_t>(shown_);
  count = k >= 1 && k <= marks_at_.size() ? std::min<size_t>(marks_at_[k - 1], marks_.size()) : 0;
  return marks_.data();
}

size_t History::bytes() const {
  return packed_.capacity() + scratch_.capacity() + run_.capacity() + records_bytes_ +

         records_.capacity() * sizeof(records_[0]) +
         drawn_.bytes() + repaint_.bytes() + viewed_.bytes() + rects_.capacity() * sizeof(Rect);
}

}  // namespace graph
