#include "QRBData/BinaryFilter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockValue.h"
#include "QRBData/FileHeader.h"
#include "QRBData/PassFilterBase.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

namespace {

constexpr std::size_t kZlibChunk = 64 * 1024;
// The name of an object's values group (the values tag of every block object).
constexpr const wchar_t* kValuesGroupName = L"Values";
// Deflate cannot expand data by more than about 1032:1; a count beyond that is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::uint32_t FromBE(const std::uint8_t* b, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v = (v << 8) | b[i];
  return v;
}

void ToBE(std::uint32_t v, std::uint8_t* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) b[n - 1 - i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// All bits of a field of n bytes.
std::uint32_t FieldMask(std::size_t n) {
  return n >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * n)) - 1;
}

// A big-endian field of one to four bytes, as the block headers hold them.
inline std::uint32_t LoadField(const std::uint8_t* b, std::size_t n) {
  switch (n) {
    case 1: return b[0];
    case 2: return (std::uint32_t{b[0]} << 8) | b[1];
    case 3: return (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2];
    default: {
      std::uint32_t v;
      std::memcpy(&v, b, 4);
      return __builtin_bswap32(v);
    }
  }
}

void Reverse(void* buffer, std::size_t n) {
  auto* b = static_cast<std::uint8_t*>(buffer);
  std::reverse(b, b + n);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------

TBinaryFilter::TBinaryFilter(Platform::Stream* stream, std::uint32_t flags,
                             const TBlockFilterVersion* versions)
    : TBlockFilterBase(stream, flags, versions) {
  InitShared(nullptr);
}

TBinaryFilter::TBinaryFilter(const std::wstring& fileName, std::uint32_t flags,
                             const TBlockFilterVersion* versions)
    : TBlockFilterBase(fileName, flags, versions) {
  InitShared(nullptr);
}

TBinaryFilter::TBinaryFilter(TBlockFilter* parent) : TBlockFilterBase(parent) {
  InitShared(parent);
  if (RunStream()) blockStart_ = RunStream()->Position();
}

TBinaryFilter::TBinaryFilter(TBlockFilter* parent, Platform::Stream* stream, std::uint32_t flags)
    : TBlockFilterBase(parent, stream, flags) {
  InitShared(parent);
  const std::int64_t size = stream ? stream->Size() : 0;
  blockSize_ = static_cast<std::uint32_t>(size);
  dataEnd_ = size;
  blockStart_ = 0;
  // The inner filter of a compressed block never writes a footer of its own.
  sizeFieldPos_ = -1;
}

void TBinaryFilter::InitShared(TBlockFilter* parent) {
  SetFilterType(BF_TYPE_BINARY);
  layout_ = &kBinaryLayout;
  // The three binary type codes belong to this class and its two formats alone; asking the code
  // spares a dynamic_cast per block.
  TBinaryFilter* binaryParent = nullptr;
  if (parent) {
    const std::int32_t type = parent->GetFilterType();
    if (type == BF_TYPE_BINARY || type == BF_TYPE_BIG_BINARY || type == BF_TYPE_BINARY32)
      binaryParent = static_cast<TBinaryFilter*>(parent);
  }
  if (binaryParent) {
    dataEnd_ = binaryParent->dataEnd_;
    valueBuffer_ = binaryParent->valueBuffer_;
    frames_ = binaryParent->frames_;
    memory_ = binaryParent->GetStream() == RunStream() ? binaryParent->memory_ : FindMemory();
  } else {
    if (parent && parent->GetStream()) dataEnd_ = parent->GetStream()->Size();
    // Room past the largest form, so that a value writing its prefix never overruns.
    ownValueBuffer_ = std::make_unique<std::uint8_t[]>(kBinaryValueBufferSize + 16);
    valueBuffer_ = ownValueBuffer_.get();
    memory_ = FindMemory();
  }
}

Platform::MemoryStream* TBinaryFilter::FindMemory() {
  return dynamic_cast<Platform::MemoryStream*>(RunStream());
}

void TBinaryFilter::Open(Platform::Stream* stream, std::uint32_t flags,
                         const TBlockFilterVersion* versions) {
  TBlockFilterBase::Open(stream, flags, versions);
  memory_ = FindMemory();
  Restamp();
}

inline std::int64_t TBinaryFilter::Position() {
  if (memory_) return memory_->Position();
  Platform::Stream* stream = RunStream();
  return stream ? stream->Position() : 0;
}

TBinaryFilter::~TBinaryFilter() { AppendFinalCRC(); }

void TBinaryFilter::AppendFinalCRC() {
  if (GetParent() || !wroteFirstCall_ || crcAppended_ ||
      !(TBlockFilterBase::GetFlags() & BF_MODE_CRC))
    return;
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  crcAppended_ = true;
  stream->SetPosition(0);
  AppendCRC(*stream);
}

const TBinaryBlockLayout& TBinaryFilter::BlockLayout() const { return kBinaryLayout; }

std::int32_t TBinaryFilter::GetHeaderSize(std::int32_t sizeHint) {
  const TBinaryBlockLayout& layout = *layout_;
  return layout.idBytes + layout.optionBytes + (sizeHint < 0 ? layout.sizeBytes : 0);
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

TBinaryFilter* TBinaryFilter::MakeSubFilter() { return new TBinaryFilter(this); }

void TBinaryFilter::ReturnFilter() { Release(); }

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

void TBinaryFilter::ReturnFrames() {
  if (ownFrames_) ownFrames_->ReturnAll();
}

TBinaryFilter* TBinaryFilter::MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags) {
  return new TBinaryFilter(this, stream, flags);
}

const char* TBinaryFilter::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TBinaryFilter::DoIONamedBO");
}

// ---- CRC ----------------------------------------------------------------------------------

bool TBinaryFilter::CheckCRC(Platform::Stream& stream, std::int64_t length) {
  std::int64_t count = length;
  if (length == 0) count = stream.Size() - stream.Position() - 4;
  if (count < 0 || stream.Position() + count + 4 > stream.Size()) return false;
  // The CRC helper reads to the end for a length of 0, so an empty range is handled here.
  const std::uint32_t crc = count == 0 ? 0u : Qrbutil_ns::CalcStreamCRC32(stream, count);
  std::uint8_t stored[4];
  if (stream.Read(stored, 4) != 4) return false;
  return crc == FromBE(stored, 4);
}

void TBinaryFilter::AppendCRC(Platform::Stream& stream) {
  const std::int64_t count = stream.Size() - stream.Position();
  const std::uint32_t crc = count <= 0 ? 0u : Qrbutil_ns::CalcStreamCRC32(stream, count);
  std::uint8_t bytes[4];
  ToBE(crc, bytes, 4);
  stream.Seek(0, Platform::SeekOrigin::End);
  stream.Write(bytes, 4);
}

// ---- runs ---------------------------------------------------------------------------------

std::int16_t TBinaryFilter::Read(const wchar_t* name, IBlockObject* object) {
  const std::int16_t result = DoRead(name, object);
  if (result < BF_FIRST_ERROR && object) {
    Qrbinfo_ns::TOPMRunable task;
    const bool monitor = GetUseProgressMonitor() && Qrbinfo_ns::OPM_IsAvailable();
    if (monitor)
      task.Start(Platform::FormatW(L"Prepare objects in %s", name ? name : L"UNKNOWN-BO"),
                 static_cast<std::int32_t>(GetObjectCount()));
    object->DoAfterLoading(this);
    if (monitor) task.Finish(true);
  }
  return result;
}

std::int16_t TBinaryFilter::DoRead(const wchar_t* name, IBlockObject* object) {
  TFramesOfRun framesOfRun(this);
  formatClass_ = IsFormatClass();
  bool prepared = false;
  if (!BeginRun(BF_DIR_READ, &prepared)) return EndRun();
  Platform::Stream* stream = RunStream();
  memory_ = FindMemory();
  Restamp();
  if (prepared && (TBlockFilterBase::GetFlags() & BF_MODE_CRC)) {
    const std::int64_t start = stream->Position();
    if (!CheckCRC(*stream, 0)) AddMessage(BF_CRC_FAILED, L"");
    stream->SetPosition(start);
  }
  if (Status() < BF_FIRST_ERROR && stream) {
    dataEnd_ = stream->Size() - ((TBlockFilterBase::GetFlags() & BF_MODE_CRC) ? 4 : 0);
    Restamp();
    blockStart_ = stream->Position();
    if (!(TBlockFilterBase::GetFlags() & BF_MODE_NO_FILE_HEADER)) {
      blockSize_ = kFileHeaderSize;
      SetFileID(name ? name : L"");
      DoFileHeader(*this);
    }
    if (Status() == 0) {
      // A stream that ends before the root block holds no object: that is a failure, not the
      // quiet absence of an optional child.
      if (AtDataEnd()) {
        AddMessage(BF_FILE_TOO_SHORT, L"no root block");
      } else {
        IBlockObject* root = object;
        DoIONamedBO(name, &root, 0);
        if (Status() == BF_END_OF_BLOCK) SetStatus(0);
      }
    }
  }
  return EndRun();
}

std::int16_t TBinaryFilter::Write(const wchar_t* name, IBlockObject* object) {
  return DoWrite(name, object);
}

std::int16_t TBinaryFilter::DoWrite(const wchar_t* name, IBlockObject* object) {
  TFramesOfRun framesOfRun(this);
  formatClass_ = IsFormatClass();
  if (!BeginRun(BF_DIR_WRITE)) return EndRun();
  memory_ = FindMemory();
  Restamp();
  if (TBlockFilterBase::GetFlags() & BF_MODE_FIRST_CALL) wroteFirstCall_ = true;
  if (!(TBlockFilterBase::GetFlags() & BF_MODE_NO_FILE_HEADER)) {
    SetFileID(name ? name : L"");
    DoFileHeader(*this);
  }
  IBlockObject* root = object;
  DoIONamedBO(name, &root, 0);
  if ((TBlockFilterBase::GetFlags() & BF_MODE_CRC) &&
      !(TBlockFilterBase::GetFlags() & BF_MODE_FIRST_CALL) && RunStream()) {
    RunStream()->SetPosition(0);
    AppendCRC(*RunStream());
  }
  return EndRun();
}

// ---- raw stream access --------------------------------------------------------------------

inline bool TBinaryFilter::AtDataEnd() {
  if (memory_) return memory_->Position() >= dataEnd_;
  const Platform::Stream* stream = RunStream();
  return !stream || stream->Position() >= dataEnd_;
}

std::size_t TBinaryFilter::ReadStream(void* buffer, std::size_t n) {
  const std::int16_t status = Status();
  if (status >= BF_FIRST_ERROR || n == 0 || status == BF_MISSING) return 0;
  if (status == BF_END_OF_BLOCK) {
    AddMessage(BF_MISSING, L"");
    return 0;
  }
  Platform::Stream* stream = RunStream();
  if (!stream) {
    AddMessage(BF_GENERAL_ERROR, L"no stream");
    return 0;
  }
  // A memory stream, the usual case, is read without a virtual call.
  Platform::MemoryStream* memory = memory_;
  const std::int64_t pos = memory ? memory->Position() : stream->Position();
  const std::int64_t need = static_cast<std::int64_t>(n) + (pos - blockStart_);
  if (need > static_cast<std::int64_t>(blockSize_)) {
    if (blockSize_ == 0) {
      if (IsListEndExpected()) {
        AddMessage(BF_END_OF_LIST, L"");
        SetListEndExpected(false);
      } else {
        AddMessage(BF_MISSING, L"");
      }
    } else {
      AddMessage(BF_OVERLAPS_BLOCK_END, L"");
    }
    return 0;
  }
  if (need == static_cast<std::int64_t>(blockSize_)) RaiseStatus(BF_END_OF_BLOCK);
  const std::size_t got = memory ? memory->Read(buffer, n) : stream->Read(buffer, n);
  if (got < n) {
    AddMessage(BF_FILE_TOO_SHORT, L"");
    std::wstring dump;
    Qrbutil_ns::QRBDebug_GetStackDump(dump, 0, false);
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102,
        L"TBinaryFilter::ReadStream Error: File Too Short - could not read as much as the "
        L"promoted Size(%i) read-Size(%i)\n%s",
        static_cast<int>(n), static_cast<int>(got), dump.c_str());
  }
  return got;
}

void TBinaryFilter::WriteStream(const void* buffer, std::size_t n) {
  if (Status() >= BF_FIRST_ERROR || n == 0) return;
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  Platform::MemoryStream* memory = memory_;
  if (memory && memory->TryAppend(buffer, n)) return;
  const std::size_t written = memory ? memory->Write(buffer, n) : stream->Write(buffer, n);
  if (written != n) AddMessage(BF_GENERAL_ERROR, L"stream write failed");
}

void TBinaryFilter::PrepareSubFilter(TBinaryFilter* subFilter, const wchar_t* name) {
  UncountValuesGroup(subFilter, name);
}

inline void TBinaryFilter::UncountValuesGroup(TBinaryFilter* subFilter, const wchar_t* name) {
  if (layout_->valuesGroupUncounted && name && std::wcscmp(name, kValuesGroupName) == 0)
    subFilter->ResetObjectCount();
}

inline void TBinaryFilter::NoteFieldEnd() {
  const std::int64_t end = blockStart_ + static_cast<std::int64_t>(blockSize_);
  fieldEnd_ = formatClass_ && memory_ && !IsWriting() && end <= memory_->Size() ? end : -1;
}

// Called once per value, and kept inline in each: a clean status and one bound, the block's
// end within the data, then the field's bytes where they lie.
[[gnu::always_inline]] inline const std::uint8_t* TBinaryFilter::FieldInPlace(std::size_t n) {
  Platform::MemoryStream* memory = memory_;
  if (!memory || Status() != BF_OK) return nullptr;
  // The last position at which the field still ends inside the block and the data.
  const std::int64_t last = fieldEnd_ - static_cast<std::int64_t>(n);
  if (memory->Position() > last) return nullptr;
  if (memory->Position() == last) SetStatus(BF_END_OF_BLOCK);
  return memory->TakeInPlace(n);
}

// The value operations' way when the field is not taken in place: it also names the value in a
// message. Out of line, so that the in-place read needs no stack frame.
[[gnu::noinline]] std::int16_t TBinaryFilter::RawValue(const wchar_t* name, void* buffer,
                                                       std::size_t n) {
  SetValueName(name);
  DoIORaw(buffer, n);
  SetValueName(nullptr);
  return Status();
}

// Inline, so that each value operation gets the copy of its own width.
inline std::int16_t TBinaryFilter::DoIORaw(void* buffer, std::size_t n) {
  std::uint8_t bytes[8];
  if (IsWriting()) {
    std::memcpy(bytes, buffer, n);
    Reverse(bytes, n);
    WriteStream(bytes, n);
  } else if (const std::uint8_t* field = FieldInPlace(n)) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < n; ++i) out[i] = field[n - 1 - i];
  } else if (ReadStream(bytes, n) == n) {
    Reverse(bytes, n);
    std::memcpy(buffer, bytes, n);
  }
  return Status();
}

bool TBinaryFilter::ReadBE(std::size_t n, std::uint32_t* value) {
  if (const std::uint8_t* field = FieldInPlace(n)) {
    *value = FromBE(field, n);
    return true;
  }
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  if (ReadStream(bytes, n) != n) return false;
  *value = FromBE(bytes, n);
  return true;
}

void TBinaryFilter::WriteBE(std::uint32_t value, std::size_t n) {
  std::uint8_t bytes[4];
  ToBE(value, bytes, n);
  WriteStream(bytes, n);
}

void TBinaryFilter::PatchBE(std::int64_t pos, std::uint32_t value, std::size_t n) {
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  std::uint8_t bytes[4];
  ToBE(value, bytes, n);
  // A memory stream is patched in place; the position stays at the end, where it returns to.
  if (memory_ && pos >= 0 && memory_->Position() == memory_->Size() &&
      pos + static_cast<std::int64_t>(n) <= memory_->Size()) {
    std::memcpy(memory_->Memory() + pos, bytes, n);
    return;
  }
  stream->SetPosition(pos);
  stream->Write(bytes, n);
  stream->Seek(0, Platform::SeekOrigin::End);
}

// ---- values -------------------------------------------------------------------------------

namespace {

// A big-endian field of the width of T, as the host (little-endian, as Reverse assumes) holds it.
template <typename T>
T LoadBE(const std::uint8_t* field) {
  if constexpr (sizeof(T) == 1) {
    return static_cast<T>(field[0]);
  } else {
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U bits;
    std::memcpy(&bits, field, sizeof bits);
    if constexpr (sizeof(T) == 2) bits = __builtin_bswap16(bits);
    else if constexpr (sizeof(T) == 4) bits = __builtin_bswap32(bits);
    else bits = __builtin_bswap64(bits);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
}

}  // namespace

// A read that cannot fail takes the field in place; anything else goes the bounded way, which
// also names the value in a message.
#define QRB_BINARY_RAW(Op, Type)                                     \
  std::int16_t TBinaryFilter::Op(const wchar_t* name, Type* value) { \
    if (!IsWriting()) {                                              \
      if (const std::uint8_t* field = FieldInPlace(sizeof(Type))) {  \
        *value = LoadBE<Type>(field);                                \
        return Status();                                             \
      }                                                              \
    }                                                                \
    return RawValue(name, value, sizeof(Type));                      \
  }

QRB_BINARY_RAW(DoIOUInt8, std::uint8_t)
QRB_BINARY_RAW(DoIOUInt16, std::uint16_t)
QRB_BINARY_RAW(DoIOUInt32, std::uint32_t)
QRB_BINARY_RAW(DoIOInt8, std::int8_t)
QRB_BINARY_RAW(DoIOInt16, std::int16_t)
QRB_BINARY_RAW(DoIOInt32, std::int32_t)
QRB_BINARY_RAW(DoIOInt64, std::int64_t)
// The double's bytes move as those of a 64-bit number.
QRB_BINARY_RAW(DoIODouble, double)

#undef QRB_BINARY_RAW

std::int16_t TBinaryFilter::DoIOBool(const wchar_t* name, bool* value) {
  std::uint8_t byte = *value ? 1 : 0;
  SetValueName(name);
  DoIORaw(&byte, 1);
  SetValueName(nullptr);
  *value = byte != 0;
  return Status();
}

std::int16_t TBinaryFilter::DoIOWChar(const wchar_t* name, wchar_t* value) {
  std::uint16_t unit = static_cast<std::uint16_t>(*value & 0xFFFF);
  SetValueName(name);
  DoIORaw(&unit, 2);
  SetValueName(nullptr);
  *value = static_cast<wchar_t>(unit);
  return Status();
}

std::int16_t TBinaryFilter::DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) {
  if (!value) return Status();
  SetValueName(name);
  const bool wide = (TBlockFilterBase::GetFlags() & BF_MODE_UTF16) != 0;
  const bool writing = IsWriting();
  std::uint8_t flag = 0;
  auto* data = static_cast<std::uint8_t*>(
      value->GetStreamData(this, wide, &flag, valueBuffer_, kBinaryValueScratchSize));
  TStreamedKeys* keys = GetStreamedKeys();
  const bool skip = key && keys && keys->Contains(key);
  if (!skip && data) {
    const std::int32_t fixed = value->GetFixedSize(this, wide);
    if (fixed >= 0) {
      if (data == valueBuffer_ && fixed > kBinaryValueBufferSize) {
        // A form larger than the buffer the value was handed cannot be moved through it.
        AddMessage(BF_GENERAL_ERROR, L"value form larger than the value buffer");
      } else if (writing) {
        WriteStream(data, static_cast<std::size_t>(fixed));
      } else {
        ReadStream(data, static_cast<std::size_t>(fixed));
      }
    } else {
      const std::size_t prefix = value->IsBigSize() ? 2 : 1;
      if (writing) {
        WriteStream(data, prefix + FromBE(data, prefix));
      } else {
        std::size_t got = ReadStream(data, prefix);
        if (got == prefix) got += ReadStream(data + prefix, FromBE(data, prefix));
        // The value prepared only its count: what a short read left out reads as zeros.
        const std::size_t counted = prefix + FromBE(data, prefix);
        if (got < counted) std::memset(data + got, 0, counted - got);
      }
    }
    if (key && keys) keys->Add(key);
  }
  value->SetStreamData(this, wide, flag, !writing, data);
  SetValueName(nullptr);
  return Status();
}

std::int16_t TBinaryFilter::DoIOStream(const wchar_t* name, Platform::Stream* target) {
  Platform::Stream* stream = RunStream();
  if (!target || !stream) return Status();
  SetValueName(name);
  if (IsWriting()) {
    if (Status() < BF_FIRST_ERROR) {
      target->SetPosition(0);
      stream->CopyFrom(*target, 0);
    }
  } else if (blockSize_ > 0 && Status() < BF_FIRST_ERROR && Status() != BF_END_OF_BLOCK) {
    // Only what the block holds and the data really has is copied.
    const std::int64_t blockEnd = std::min<std::int64_t>(blockStart_ + blockSize_, dataEnd_);
    const std::int64_t count = blockEnd - stream->Position();
    target->SetPosition(0);
    target->SetSize(std::max<std::int64_t>(count, 0));
    if (count > 0) {
      const std::int64_t copied = target->CopyFrom(*stream, count);
      if (copied < count) AddMessage(BF_FILE_TOO_SHORT, L"");
      else AddMessage(BF_END_OF_BLOCK, L"");
    }
    target->SetPosition(0);
  }
  SetValueName(nullptr);
  return Status();
}

// ---- blocks -------------------------------------------------------------------------------

bool TBinaryFilter::IsFormatClass() const {
  const std::type_info& type = typeid(*this);
  return type == typeid(TBinaryFilter) || type == typeid(TBigBinaryFilter) ||
         type == typeid(TBinaryFilter32);
}

std::int16_t TBinaryFilter::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                        std::uint32_t id) {
  return formatClass_ ? StreamNamedBO<true>(name, object, id)
                      : StreamNamedBO<false>(name, object, id);
}

// With kOwn, this filter and its sub-filters are of the format classes themselves (TakeFrame
// keeps it so): their block operations and status are taken without a virtual call.
template <bool kOwn>
std::int16_t TBinaryFilter::StreamNamedBO(const wchar_t* name, IBlockObject** object,
                                          std::uint32_t id) {
  IBlockObject* target = object ? *object : nullptr;
  const bool writing = IsWriting();
  // A vector's new element, read on the thread that made it: nobody else can reach it, unless a
  // unique name registers it (checked below, after its ID is set).
  const bool unpublished = !writing && TakeUnpublished(target);
  if (writing) {
    if (!target) return Status();
    // An empty container asked for by ID is left out, as in every format.
    if (id != 0) {
      auto* container = dynamic_cast<IBBaseContainer*>(target);
      if (container && container->Size() == 0) return Status();
    }
  }
  // The object's options are asked once: a read needs them for its lock and its ID.
  std::uint16_t options = !writing && target ? target->GetOptions() : 0;
  // Held from the first look at the object's block option to its footer: a save of the same
  // object on another thread reads and sets that option as well.
  IBlockObject* locked =
      target && (!unpublished || (options & BO_OPT_UNIQUE_NAMING)) ? target : nullptr;
  Qrbutil_ns::IQRBSyncObject* blockSync = locked ? locked->GetLockObject() : nullptr;
  // Made only where there is a lock to take: most blocks are new elements that need none.
  std::optional<Qrbutil_ns::TBAutoLock> blockLock;
  if (blockSync) blockLock.emplace(blockSync, !writing, NamedBOLockLabel());
  if (target) target->BeforeDoIO(this);

  std::uint32_t blockID = writing ? (id != 0 ? id : target->GetID()) : id;
  std::uint32_t option = target ? *target->GetBlockOptionRef() : 0;
  const std::int32_t sizeHint = target ? target->GetFixedBlockSize() : -1;
  const bool extended = target ? target->GetFlag8() : false;

  const std::uint32_t ownOption = option;
  TBlockFilter* sub = nullptr;
  if constexpr (kOwn) OpenSubBlock<true>(sub, name, &blockID, &option, id != 0, sizeHint, extended);
  else BeginSubBlock(sub, name, &blockID, &option, id != 0, sizeHint, extended);
  if (!writing) option = BlockOptionAsRead(option, ownOption);
  const auto resultOf = [](TBlockFilter* filter) {
    if constexpr (kOwn) return static_cast<TBinaryFilter*>(filter)->Status();
    else return filter->GetResult();
  };

  // A header that was refused says nothing about compression.
  const bool headerOk = Status() == 0 && resultOf(sub) <= BF_END_OF_BLOCK;
  const bool compressed =
      headerOk && (option & 0x02) && !(TBlockFilterBase::GetFlags() & BF_MODE_IN_COMPRESSED);
  const wchar_t* way = writing ? L"write" : L"read";
  if (compressed) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x105,
        Platform::FormatW(L"%s - Begin %%s compressed object(%%s)", CompressLogPrefix()).c_str(),
        way, name ? name : L"");
    BeginCompressedBlock(sub);
  }

  // The outer block's fault (a damaged compressed stream) also stops the content.
  const std::int16_t subStatus =
      compressed ? std::max(sub->GetResult(), sub->GetParent()->GetResult() >= BF_FIRST_ERROR
                                                  ? sub->GetParent()->GetResult()
                                                  : std::int16_t{0})
                 : resultOf(sub);
  if (Status() == 0 && (subStatus == 0 || subStatus == BF_END_OF_BLOCK)) {
    bool skipped = false;
    if (!writing && !target) {
      IBlockObject* current = GetCurrentBO();
      target = current ? current->GetExtraCount(id) : nullptr;
      if (object) *object = target;
      if (target) options = target->GetOptions();
      if (!target) {
        // No object to take the block: it is passed over, and the rest of the data still reads.
        auto* block = static_cast<TBinaryFilter*>(compressed ? sub->GetParent() : sub);
        sub->AddMessage(BF_GENERAL_WARNING, UnsupportedBlockDetails(name, blockID));
        static_cast<TBinaryFilter*>(sub)->SetStatus(BF_END_OF_BLOCK);
        block->SetStatus(BF_END_OF_BLOCK);
        if (RunStream())
          RunStream()->SetPosition(
              std::min<std::int64_t>(block->blockStart_ + block->blockSize_, dataEnd_));
        skipped = true;
      }
    }
    if (!skipped) {
      target->SetBlockOption(option);
      if (!writing && !(options & BO_OPT_KEEP_ID_ON_READ)) target->SetID(blockID, 1);
      if (subStatus == BF_END_OF_BLOCK && !writing) {
        target->ClearWithoutNotify();
      } else {
        if constexpr (kOwn)
          static_cast<TBinaryFilter*>(sub)->TBlockFilterBase::SetCurrentBO(target);
        else sub->SetCurrentBO(target);
        // An object found for an unknown block was not locked above.
        const bool reachable =
            target != locked && (!unpublished || (options & BO_OPT_UNIQUE_NAMING));
        Qrbutil_ns::IQRBSyncObject* sync = reachable ? target->GetLockObject() : nullptr;
        std::optional<Qrbutil_ns::TBAutoLock> lock;
        if (sync) lock.emplace(sync, !writing, NamedBOLockLabel());
        TBlockFilterBase::AddObjectCount(1);
        // The guard of GuardedDoIOObject, without a call of its own per block.
        try {
          target->DoIOObject(sub);
        } catch (const std::exception& e) {
          RaiseDoIOObjectReport(e, __FILE__, "TBinaryFilter::DoIONamedBO", __LINE__);
        }
      }
    }
  } else if (!writing && target) {
    target->ClearWithoutNotify();
  }

  if (compressed) {
    EndCompressedBlock(sub);
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x105,
        Platform::FormatW(L"%s - End %%s compressed object(%%s)", CompressLogPrefix()).c_str(), way,
        name ? name : L"");
  }
  if constexpr (kOwn) CloseSubBlock<true>(sub, option);
  else EndSubBlock(sub, option);
  return Status();
}

[[gnu::always_inline]] inline void TBinaryFilter::RefuseDeepNesting() {
  // Only where a block follows: an absent optional child at the deepest level is no fault.
  if (TBlockFilterBase::GetDepth() >= BF_MAX_DEPTH && Status() == BF_OK && !IsWriting())
    AddMessage(BF_GENERAL_ERROR, Platform::FormatW(L"blocks nested deeper than %i", BF_MAX_DEPTH));
}

void TBinaryFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                                  std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                                  bool extendedSize) {
  if (formatClass_)
    OpenSubBlock<true>(subFilter, name, id, option, idGiven, sizeHint, extendedSize);
  else OpenSubBlock<false>(subFilter, name, id, option, idGiven, sizeHint, extendedSize);
}

template <bool kOwn>
[[gnu::always_inline]] inline void TBinaryFilter::OpenSubBlock(
    TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
    bool idGiven, std::int32_t sizeHint, bool extendedSize) {
  if (!IsWriting()) {
    if (Status() == BF_END_OF_BLOCK || AtDataEnd()) {
      if (IsListEndExpected()) {
        RaiseStatus(BF_END_OF_LIST);
        SetListEndExpected(false);
      } else if (idGiven) {
        RaiseStatus(BF_END_OF_BLOCK);
      } else {
        AddMessage(BF_MISSING, L"");
      }
    }
    RefuseDeepNesting();
  }
  TBinaryFilter* sub = TakeFrame();
  subFilter = sub;
  if constexpr (kOwn) UncountValuesGroup(sub, name);
  else PrepareSubFilter(sub, name);
  if (Status() == 0) {
    if constexpr (kOwn) sub->BlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
    else sub->DoBlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
  }
}

std::int32_t TBinaryFilter::EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) {
  return formatClass_ ? CloseSubBlock<true>(subFilter, option)
                      : CloseSubBlock<false>(subFilter, option);
}

template <bool kOwn>
[[gnu::always_inline]] inline std::int32_t TBinaryFilter::CloseSubBlock(TBlockFilter*& subFilter,
                                                                        std::uint32_t option) {
  auto* sub = static_cast<TBinaryFilter*>(subFilter);
  if (!sub || sub == this) {
    subFilter = this;
    return static_cast<std::int32_t>(blockSize_);
  }
  TBlockFilterBase::AddObjectCount(sub->TBlockFilterBase::GetObjectCountDelta());
  if (Status() == 0) {
    if constexpr (kOwn) sub->BlockFooter(option);
    else sub->DoBlockFooter(option);
  }
  AppendMessagesOf(sub);
  if (sub->Status() >= BF_FIRST_ERROR) {
    AddMessage(sub->Status(), L"");
    OnSubBlockFailed(sub);
  }
  if (!IsWriting()) {
    if (RunStream() && Position() == blockStart_ + static_cast<std::int64_t>(blockSize_)) {
      RaiseStatus(BF_END_OF_BLOCK);
      if (HasProgressReceiver()) TBlockFilterBase::StepProgress();
    }
  } else if (sub->TBlockFilterBase::GetObjectCount() != 0) {
    if (HasProgressReceiver()) TBlockFilterBase::StepProgress();
  }
  const std::int32_t size = static_cast<std::int32_t>(sub->blockSize_);
  GiveBackSubFilter(sub);
  subFilter = this;
  return size;
}

[[gnu::always_inline]] inline bool TBinaryFilter::CompleteHeaderRead(const wchar_t* name,
                                                                     std::uint32_t* id,
                                                                     bool idGiven,
                                                                     std::uint32_t idRead,
                                                                     std::uint32_t sizeRead) {
  if (Status() != BF_END_OF_BLOCK) {
    AddMessage(BF_HEADER_INCOMPLETE, L"");
    return false;
  }
  if (idGiven && idRead != *id) {
    RaiseStatus(BF_OTHER_ID);
    blockSize_ = 0;
    RunStream()->SetPosition(blockStart_);
    return false;
  }
  blockSize_ = sizeRead;
  if (blockSize_ != 0) SetStatus(0);
  *id = idRead;
  const std::int64_t pos = Position();
  if (pos + static_cast<std::int64_t>(blockSize_) > dataEnd_) {
    AddMessage(BF_FILE_TOO_SHORT, L"");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102,
        (GetFilterName() +
         L"::DoBlockHeader Error: File Too Short - Size beyond StreamSize (Near Object \"%s\")")
            .c_str(),
        name ? name : L"");
  }
  blockStart_ = pos;
  return true;
}

[[gnu::always_inline]] inline void TBinaryFilter::ReadBlockHeader(
    const TBinaryBlockLayout& layout, const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
    bool idGiven, std::int32_t sizeHint) {
  const bool sized = sizeHint < 0;
  // The header's own length bounds its reads.
  const std::int32_t headerBytes =
      layout.idBytes + layout.optionBytes + (sized ? layout.sizeBytes : 0);
  blockStart_ = Position();
  blockSize_ = static_cast<std::uint32_t>(headerBytes);
  fieldEnd_ = -1;
  std::uint32_t idRead = 0, optionRead = 0, sizeRead = 0;
  const std::uint8_t* header = nullptr;
  if (memory_ && Status() == BF_OK)
    header = memory_->ReadInPlace(static_cast<std::size_t>(headerBytes));
  if (header) {
    // The whole header lies in memory: its fields are taken at once, and the header block is
    // used up, as the field reads one by one would have left it.
    idRead = LoadField(header, layout.idBytes);
    optionRead = LoadField(header + layout.idBytes, layout.optionBytes);
    if (sized) sizeRead = LoadField(header + layout.idBytes + layout.optionBytes, layout.sizeBytes);
    SetStatus(BF_END_OF_BLOCK);
  } else {
    ReadBE(layout.idBytes, &idRead);
    ReadBE(layout.optionBytes, &optionRead);
    if (sized) ReadBE(layout.sizeBytes, &sizeRead);
  }
  if (!sized) sizeRead = static_cast<std::uint32_t>(sizeHint) & FieldMask(layout.sizeBytes);
  const bool sizeInOption = layout.sizeInOption && extendedSize_;
  if (sizeInOption) sizeRead += optionRead << 16;
  if (layout.recordsHeaderLength) headerLength_ = headerBytes;
  if (!CompleteHeaderRead(name, id, idGiven, idRead, sizeRead)) return;
  if (!sizeInOption) *option = optionRead;
  NoteFieldEnd();
}

void TBinaryFilter::DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
                                  bool idGiven, std::int32_t sizeHint, bool extendedSize) {
  BlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
}

[[gnu::always_inline]] inline void TBinaryFilter::BlockHeader(const wchar_t* name,
                                                              std::uint32_t* id,
                                                              std::uint32_t* option, bool idGiven,
                                                              std::int32_t sizeHint,
                                                              bool extendedSize) {
  const TBinaryBlockLayout& layout = *layout_;
  if (layout.recordsHeaderLength) headerLength_ = 0;
  SetBlockName(name);
  extendedSize_ = extendedSize;
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  if (*option & 0x01) {
    blockSize_ = static_cast<std::uint32_t>(std::max(sizeHint, 0));
    blockStart_ = stream->Position();
    NoteFieldEnd();
    return;
  }
  const bool sized = sizeHint < 0;
  if (IsWriting()) {
    WriteBE(*id, layout.idBytes);
    WriteBE(*option & layout.optionMask, layout.optionBytes);
    if (sized) {
      sizeFieldPos_ = stream->Position();
      blockSize_ = 0;
      WriteBE(0, layout.sizeBytes);
    } else {
      sizeFieldPos_ = -1;
      blockSize_ = static_cast<std::uint32_t>(sizeHint);
    }
    blockStart_ = stream->Position();
    return;
  }
  // The formats' own layouts are read with their widths known at compile time.
  if (layout_ == &kBinary32Layout)
    ReadBlockHeader(kBinary32Layout, name, id, option, idGiven, sizeHint);
  else if (layout_ == &kBinaryLayout)
    ReadBlockHeader(kBinaryLayout, name, id, option, idGiven, sizeHint);
  else if (layout_ == &kBigBinaryLayout)
    ReadBlockHeader(kBigBinaryLayout, name, id, option, idGiven, sizeHint);
  else ReadBlockHeader(layout, name, id, option, idGiven, sizeHint);
}

[[gnu::always_inline]] inline void TBinaryFilter::ReadFooter() {
  const std::int64_t end = blockStart_ + static_cast<std::int64_t>(blockSize_);
  const std::int64_t pos = Position();
  if (pos == end) {
    RaiseStatus(BF_END_OF_BLOCK);
    // The usual end: the position is already where it must be.
    if (end <= dataEnd_) return;
  } else if (pos > end) {
    AddMessage(BF_FILE_TOO_SHORT, L"");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102, (GetFilterName() + L"::DoBlockFooter Error: File Too Short - Size beyond StreamSize")
                   .c_str());
  } else {
    AddMessage(BF_BLOCK_TOO_LONG, L"");
  }
  // Never beyond the data: a damaged size must not carry the parent past its own end.
  RunStream()->SetPosition(std::min(end, dataEnd_));
}

void TBinaryFilter::DoBlockFooter(std::uint32_t option) { BlockFooter(option); }

[[gnu::always_inline]] inline void TBinaryFilter::BlockFooter(std::uint32_t option) {
  Platform::Stream* stream = RunStream();
  if (stream) {
    if (option & 0x01) {
      blockSize_ = static_cast<std::uint32_t>(stream->Position() - blockStart_);
      fieldEnd_ = -1;
      AddMessage(BF_END_OF_BLOCK, L"");
    }
    if (IsWriting()) {
      const TBinaryBlockLayout& layout = *layout_;
      const bool sizeInOption = layout.sizeInOption && extendedSize_;
      const std::int64_t size = stream->Position() - blockStart_;
      const std::int64_t limit = sizeInOption ? 0xFFFFFF : FieldMask(layout.sizeBytes);
      if (size > limit) AddMessage(BF_BLOCK_TOO_LARGE, L"");
      if (sizeFieldPos_ >= 0) {
        if (sizeInOption)
          PatchBE(sizeFieldPos_ - 1, static_cast<std::uint32_t>(size >> 16) & 0xFF, 1);
        PatchBE(sizeFieldPos_, static_cast<std::uint32_t>(size), layout.sizeBytes);
      }
      blockSize_ = static_cast<std::uint32_t>(size);
    } else {
      ReadFooter();
    }
  }
  SetBlockName(nullptr);
  TBlockFilterBase::SetCurrentBO(nullptr);
}

std::uint32_t TBinaryFilter::PeekBlockID() {
  if (AtDataEnd()) return 0;
  Platform::Stream* stream = RunStream();
  const std::size_t n = layout_->idBytes;
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  const std::int64_t pos = stream->Position();
  stream->Read(bytes, n);
  stream->SetPosition(pos);
  return FromBE(bytes, n);
}

void TBinaryFilter::SkipBlock(std::uint32_t id, bool flag) {
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  const TBinaryBlockLayout& layout = *layout_;
  const std::size_t headerBytes =
      std::size_t{layout.idBytes} + layout.optionBytes + layout.sizeBytes;
  const std::int64_t pos = stream->Position();
  std::uint8_t header[12];
  if (stream->Read(header, headerBytes) == headerBytes) {
    const std::uint32_t idRead = FromBE(header, layout.idBytes);
    if (idRead == id || (!flag && layout.skipsAnyIDUnflagged)) {
      const std::uint32_t size = FromBE(header + headerBytes - layout.sizeBytes, layout.sizeBytes);
      stream->SetPosition(
          std::min<std::int64_t>(pos + static_cast<std::int64_t>(headerBytes) + size, dataEnd_));
      return;
    }
  }
  stream->SetPosition(pos);
}

bool TBinaryFilter::SkipEmptyBlock0() {
  Platform::Stream* stream = RunStream();
  if (IsWriting() || !stream || Status() != BF_OK || AtDataEnd()) return false;
  const TBinaryBlockLayout& layout = *layout_;
  const std::size_t headerBytes =
      std::size_t{layout.idBytes} + layout.optionBytes + layout.sizeBytes;
  const std::int64_t pos = stream->Position();
  const std::int64_t blockEnd = blockStart_ + static_cast<std::int64_t>(blockSize_);
  if (pos + static_cast<std::int64_t>(headerBytes) > std::min(blockEnd, dataEnd_)) return false;
  std::uint8_t header[12];
  const bool read = stream->Read(header, headerBytes) == headerBytes;
  // Nothing but zeros: ID 0, no option, no content.
  const bool empty = read && std::all_of(header, header + headerBytes,
                                         [](std::uint8_t byte) { return byte == 0; });
  if (!empty) {
    stream->SetPosition(pos);
    return false;
  }
  if (stream->Position() == blockEnd) RaiseStatus(BF_END_OF_BLOCK);
  return true;
}

// ---- compressed blocks --------------------------------------------------------------------

void TBinaryFilter::ReadCompressed(Platform::MemoryStream& target) {
  if (blockSize_ == 0) return;
  std::uint32_t count = 0;
  if (!ReadBE(4, &count)) return;
  Platform::Stream* stream = RunStream();
  const std::int64_t blockEnd = blockStart_ + static_cast<std::int64_t>(blockSize_);
  std::int64_t left = std::min(blockEnd, dataEnd_) - stream->Position();
  if (left < 0) left = 0;
  if (count > kMaxInflatedBlockSize ||
      count > static_cast<std::uint64_t>(left) * kMaxDeflateRatio + 64) {
    AddMessage(BF_GENERAL_ERROR, Platform::FormatW(L"compressed block announces %u bytes from %i",
                                                   count, static_cast<int>(left)));
    return;
  }
  target.SetSize(count);
  target.SetPosition(0);
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    AddMessage(BF_GENERAL_ERROR, L"inflate could not start");
    return;
  }
  std::vector<std::uint8_t> in(kZlibChunk);
  std::uint8_t* out = target.Memory();
  zs.next_out = out;
  zs.avail_out = count;
  int rc = Z_OK;
  std::uint8_t spare[256];
  while (rc != Z_STREAM_END) {
    if (zs.avail_in == 0) {
      if (left == 0) break;
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kZlibChunk));
      const std::size_t got = ReadStream(in.data(), want);
      if (got == 0) break;
      left -= static_cast<std::int64_t>(got);
      zs.next_in = in.data();
      zs.avail_in = static_cast<uInt>(got);
    }
    if (zs.avail_out == 0) {
      // More data than announced: it is dropped, but the stream is still checked to its end.
      zs.next_out = spare;
      zs.avail_out = sizeof spare;
    }
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    const bool truncated = rc == Z_OK || rc == Z_BUF_ERROR;
    AddMessage(truncated ? BF_FILE_TOO_SHORT : BF_GENERAL_ERROR,
               Platform::FormatW(L"compressed block damaged (zlib %i)", rc));
  } else if (zs.total_out != count) {
    // The values would read zeros past what inflated, or lose what inflated past the count.
    AddMessage(BF_GENERAL_ERROR,
               Platform::FormatW(L"compressed block inflates to %u bytes, announced %u",
                                 static_cast<unsigned>(zs.total_out), count));
  }
}

void TBinaryFilter::WriteCompressed(Platform::MemoryStream& source) {
  z_stream zs{};
  if (deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    AddMessage(BF_GENERAL_ERROR, L"deflate could not start");
    return;
  }
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(source.Size())) + 16);
  zs.next_in = const_cast<std::uint8_t*>(source.Memory());
  zs.avail_in = static_cast<uInt>(source.Size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  const std::size_t produced = out.size() - zs.avail_out;
  const bool allTaken = zs.avail_in == 0;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END || !allTaken) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102,
        L"TBinaryFilter end up compression of block failed, not all given bytes compressed!");
    AddMessage(BF_GENERAL_ERROR, L"compression failed");
    return;
  }
  WriteBE(static_cast<std::uint32_t>(source.Size()), 4);
  WriteStream(out.data(), produced);
}

void TBinaryFilter::BeginCompressedBlock(TBlockFilter*& subFilter) {
  auto* sub = static_cast<TBinaryFilter*>(subFilter);
  auto memory = std::make_unique<Platform::MemoryStream>();
  if (sub->GetDirection() != BF_DIR_WRITE) {
    sub->ReadCompressed(*memory);
    memory->SetPosition(0);
  }
  TBinaryFilter* inner =
      sub->MakeInnerFilter(memory.get(), sub->GetFlags() | BF_MODE_IN_COMPRESSED);
  inner->formatClass_ = inner->IsFormatClass();
  inner->NoteFieldEnd();
  inner->ownInnerStream_ = std::move(memory);
  subFilter = inner;
}

void TBinaryFilter::EndCompressedBlock(TBlockFilter*& subFilter) {
  auto* inner = static_cast<TBinaryFilter*>(subFilter);
  auto* outer = static_cast<TBinaryFilter*>(inner->GetParent());
  if (inner->GetDirection() == BF_DIR_WRITE && inner->ownInnerStream_)
    outer->WriteCompressed(*inner->ownInnerStream_);
  // The inner filter counted on from the outer one's count; only its own objects are added.
  outer->AddObjectCount(inner->GetObjectCountDelta());
  outer->AppendMessagesOf(inner);
  if (inner->GetResult() >= BF_FIRST_ERROR) {
    outer->AddMessage(inner->GetResult(), L"");
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"BBF32::EndCompressedBlock - FAILED context(%s)", outer->GetContext().c_str());
  }
  delete inner;
  subFilter = outer;
}

}  // namespace Bo_ns
