#pragma once
// What the binary filter's units share inside the library: the frames of sub-filters reused
// depth by depth, and the small inline steps of every value and block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter.h"

namespace Bo_ns {

namespace binary_fields {

// The name of an object's values group (the values tag of every block object).
constexpr const wchar_t* kValuesGroupName = L"Values";

// A big-endian field of n bytes. Every value and header goes through these with a width known
// only at run time: the usual widths take one swapped load or store rather than a loop.
inline std::uint32_t FromBE(const std::uint8_t* b, std::size_t n) {
  switch (n) {
    case 1:
      return b[0];
    case 2: {
      std::uint16_t x;
      std::memcpy(&x, b, 2);
      return __builtin_bswap16(x);
    }
    case 4: {
      std::uint32_t x;
      std::memcpy(&x, b, 4);
      return __builtin_bswap32(x);
    }
    default: {
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < n; ++i) v = (v << 8) | b[i];
      return v;
    }
  }
}

// Puts v as a big-endian field of n bytes.
inline void PutBE(std::uint32_t v, std::uint8_t* b, std::size_t n) {
  switch (n) {
    case 1:
      b[0] = static_cast<std::uint8_t>(v);
      return;
    case 2: {
      const std::uint16_t x = __builtin_bswap16(static_cast<std::uint16_t>(v));
      std::memcpy(b, &x, 2);
      return;
    }
    case 4: {
      const std::uint32_t x = __builtin_bswap32(v);
      std::memcpy(b, &x, 4);
      return;
    }
    default:
      for (std::size_t i = 0; i < n; ++i) b[n - 1 - i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

}  // namespace binary_fields

inline std::int64_t TBinaryFilter::Position() {
  if (memory_) return memory_->Position();
  Platform::Stream* stream = RunStream();
  return stream ? stream->Position() : 0;
}

struct TBinaryFilter::TFrames {
  struct Frame {
    TBinaryFilter* filter = nullptr;
    bool used = false;
  };
  std::vector<Frame> byDepth;
  TFrames() = default;
  TFrames(const TFrames&) = delete;
  TFrames& operator=(const TFrames&) = delete;
  ~TFrames() { ReturnAll(); }
  // Gives every frame's filter back where it came from; after an exception left a run, frames
  // still marked in use are given back too, as nobody reaches them any more.
  void ReturnAll() {
    for (Frame& frame : byDepth) {
      if (frame.filter) frame.filter->ReturnFilter();
      frame = Frame{};
    }
  }
};

inline TBinaryFilter* TBinaryFilter::TakeFrame() {
  if (!frames_) {
    if (!ownFrames_) ownFrames_ = std::make_unique<TFrames>();
    frames_ = ownFrames_.get();
    Restamp();
  }
  const std::size_t depth = static_cast<std::size_t>(std::max(TBlockFilterBase::GetDepth() + 1, 0));
  if (frames_->byDepth.size() <= depth) frames_->byDepth.resize(depth + 1);
  TFrames::Frame& frame = frames_->byDepth[depth];
  TBinaryFilter* sub = frame.filter;
  // A second block opened at a depth before the first ended there, or a filter of another format
  // or of another kind of class (a format's own or a derived one) at this depth, gets a
  // sub-filter of its own.
  if (frame.used ||
      (sub && (sub->TBlockFilterBase::GetFilterType() != TBlockFilterBase::GetFilterType() ||
               sub->formatClass_ != formatClass_))) {
    sub = MakeSubFilter();
    sub->formatClass_ = sub->IsFormatClass();
    sub->framed_ = false;
    return sub;
  }
  if (sub) {
    sub->ResetAsSubOf(this, Position());
  } else {
    sub = MakeSubFilter();
    sub->formatClass_ = sub->IsFormatClass();
    frame.filter = sub;
  }
  frame.used = true;
  sub->framed_ = true;
  return sub;
}

inline void TBinaryFilter::ResetAsSubOf(TBinaryFilter* parent, std::int64_t position) {
  // What a run passes on from filter to filter goes with the base's, under its stamp, which the
  // base's reset takes from the parent.
  if (!HoldsInheritedOf(parent)) {
    dataEnd_ = parent->dataEnd_;
    valueBuffer_ = parent->valueBuffer_;
    frames_ = parent->frames_;
    memory_ = parent->memory_;
  }
  TBlockFilterBase::ResetAsSubOf(parent, position);
  blockSize_ = 0;
  blockStart_ = RunStream() ? position : 0;
  fieldEnd_ = -1;
  sizeFieldPos_ = -1;
  extendedSize_ = false;
  headerLength_ = layout_->recordsHeaderLength ? 0 : -1;
  wroteFirstCall_ = false;
  crcAppended_ = false;
}

inline void TBinaryFilter::GiveBackSubFilter(TBinaryFilter* subFilter) {
  if (!subFilter->framed_) {
    subFilter->ReturnFilter();
    return;
  }
  subFilter->framed_ = false;
  subFilter->frames_->byDepth[static_cast<std::size_t>(subFilter->TBlockFilterBase::GetDepth())]
      .used = false;
}

inline bool TBinaryFilter::AtDataEnd() {
  if (memory_) return memory_->Position() >= dataEnd_;
  const Platform::Stream* stream = RunStream();
  return !stream || stream->Position() >= dataEnd_;
}

inline void TBinaryFilter::UncountValuesGroup(TBinaryFilter* subFilter, const wchar_t* name) {
  if (layout_->valuesGroupUncounted && name && std::wcscmp(name, binary_fields::kValuesGroupName) == 0)
    subFilter->ResetObjectCount();
}

inline void TBinaryFilter::NoteFieldEnd() {
  const std::int64_t end = blockStart_ + static_cast<std::int64_t>(blockSize_);
  fieldEnd_ = formatClass_ && memory_ && !IsWriting() && end <= memory_->Size() ? end : -1;
}

}  // namespace Bo_ns
