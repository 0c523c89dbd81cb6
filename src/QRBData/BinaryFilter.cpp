#include "QRBData/BinaryFilter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilterFrames.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockStream.h"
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

// Root filters follow each other by the thousand (every copy of an object, every undo state, a
// database load): each takes a spare value buffer of its thread, where a new one would cost an
// allocation of 64 KB and, when it is freed again, a sort of all the heap's small free chunks.
constexpr std::size_t kValueBufferBytes = kBinaryValueBufferSize + 16;
constexpr std::size_t kSpareValueBuffers = 4;

using TSpareBuffers = std::vector<std::unique_ptr<std::uint8_t[]>>;

// Set when the thread's spare buffers are gone at its end: a filter that outlives them frees
// its own.
thread_local bool spareBuffersGone = false;

TSpareBuffers* SpareValueBuffers() {
  struct TSpare {
    TSpareBuffers buffers;
    ~TSpare() { spareBuffersGone = true; }
  };
  if (spareBuffersGone) return nullptr;
  thread_local TSpare spare;
  return &spare.buffers;
}

// A zeroed buffer, as a new one would be.
std::unique_ptr<std::uint8_t[]> TakeValueBuffer() {
  TSpareBuffers* spare = SpareValueBuffers();
  if (!spare || spare->empty()) return std::make_unique<std::uint8_t[]>(kValueBufferBytes);
  std::unique_ptr<std::uint8_t[]> buffer = std::move(spare->back());
  spare->pop_back();
  std::memset(buffer.get(), 0, kValueBufferBytes);
  return buffer;
}

}  // namespace

namespace {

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
    ownValueBuffer_ = TakeValueBuffer();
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

TBinaryFilter::~TBinaryFilter() {
  AppendFinalCRC();
  TSpareBuffers* spare = ownValueBuffer_ ? SpareValueBuffers() : nullptr;
  if (spare && spare->size() < kSpareValueBuffers) spare->push_back(std::move(ownValueBuffer_));
}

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

TBinaryFilter* TBinaryFilter::MakeSubFilter() { return new TBinaryFilter(this); }

void TBinaryFilter::ReturnFilter() { Release(); }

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
  return crc == binary_fields::FromBE(stored, 4);
}

void TBinaryFilter::AppendCRC(Platform::Stream& stream) {
  const std::int64_t count = stream.Size() - stream.Position();
  const std::uint32_t crc = count <= 0 ? 0u : Qrbutil_ns::CalcStreamCRC32(stream, count);
  std::uint8_t bytes[4];
  binary_fields::PutBE(crc, bytes, 4);
  stream.Seek(0, Platform::SeekOrigin::End);
  stream.Write(bytes, 4);
}

// ---- runs ---------------------------------------------------------------------------------

std::int16_t TBinaryFilter::Read(const wchar_t* name, IBlockObject* object) {
  Qrbutil_ns::TOuterLocks outerLocks(object ? object->GetLockObject() : nullptr, true,
                                      QRB_LOCK_SITE("TBinaryFilter::Read"));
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
  Qrbutil_ns::TOuterLocks outerLocks(object ? object->GetLockObject() : nullptr, false,
                                      QRB_LOCK_SITE("TBinaryFilter::Write"));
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
    // Turned in one pass: a copy of a width known only here would be a library call per value.
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = in[n - 1 - i];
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
    *value = binary_fields::FromBE(field, n);
    return true;
  }
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  if (ReadStream(bytes, n) != n) return false;
  *value = binary_fields::FromBE(bytes, n);
  return true;
}

void TBinaryFilter::WriteBE(std::uint32_t value, std::size_t n) {
  std::uint8_t bytes[4];
  binary_fields::PutBE(value, bytes, n);
  WriteStream(bytes, n);
}

void TBinaryFilter::PatchBE(std::int64_t pos, std::uint32_t value, std::size_t n) {
  Platform::Stream* stream = RunStream();
  if (!stream) return;
  // A memory stream is patched in place; the position stays at the end, where it returns to.
  if (memory_ && pos >= 0 && memory_->Position() == memory_->Size() &&
      pos + static_cast<std::int64_t>(n) <= memory_->Size()) {
    binary_fields::PutBE(value, memory_->Memory() + pos, n);
    return;
  }
  std::uint8_t bytes[4];
  binary_fields::PutBE(value, bytes, n);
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

// The value's bytes big-endian, as the field holds them.
template <typename T>
void StoreBE(T value, std::uint8_t* field) {
  if constexpr (sizeof(T) == 1) {
    std::memcpy(field, &value, 1);
  } else {
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    if constexpr (sizeof(T) == 2) bits = __builtin_bswap16(bits);
    else if constexpr (sizeof(T) == 4) bits = __builtin_bswap32(bits);
    else bits = __builtin_bswap64(bits);
    std::memcpy(field, &bits, sizeof bits);
  }
}

}  // namespace

// A read that cannot fail takes the field in place, a write into memory with room appends it;
// anything else goes the bounded way, which also names the value in a message.
#define QRB_BINARY_RAW(Op, Type)                                                  \
  std::int16_t TBinaryFilter::Op(const wchar_t* name, Type* value) {              \
    if (!IsWriting()) {                                                           \
      if (const std::uint8_t* field = FieldInPlace(sizeof(Type))) {               \
        *value = LoadBE<Type>(field);                                             \
        return Status();                                                          \
      }                                                                           \
    } else if (Platform::MemoryStream* memory = memory_;                          \
               memory && Status() < BF_FIRST_ERROR) {                             \
      std::uint8_t bytes[sizeof(Type)];                                           \
      StoreBE<Type>(*value, bytes);                                               \
      if (memory->TryAppendFew<sizeof(Type)>(bytes)) return Status();             \
    }                                                                             \
    return RawValue(name, value, sizeof(Type));                                   \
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
        WriteStream(data, prefix + binary_fields::FromBE(data, prefix));
      } else {
        // In memory, the count and the text that lie inside the block are taken where they
        // are; anything else goes the bounded way, which reports what is missing.
        std::size_t got = 0;
        if (const std::uint8_t* count = FieldInPlace(prefix)) {
          std::memcpy(data, count, prefix);
          got = prefix;
          const std::size_t n = binary_fields::FromBE(data, prefix);
          if (n == 0) {
          } else if (const std::uint8_t* text = FieldInPlace(n)) {
            std::memcpy(data + prefix, text, n);
            got += n;
          } else {
            got += ReadStream(data + prefix, n);
          }
        } else {
          got = ReadStream(data, prefix);
          if (got == prefix) got += ReadStream(data + prefix, binary_fields::FromBE(data, prefix));
        }
        // The value prepared only its count: what a short read left out reads as zeros.
        const std::size_t counted = prefix + binary_fields::FromBE(data, prefix);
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
      if (auto* bytes = dynamic_cast<TQRBMemoryStream*>(target)) {
        // The block stream's bytes go out in one write, the same as the copy leaves them.
        if (bytes->Size() > 0)
          stream->WriteBuffer(bytes->Memory(), static_cast<std::size_t>(bytes->Size()));
        bytes->SetPosition(bytes->Size());
      } else {
        target->SetPosition(0);
        stream->CopyFrom(*target, 0);
      }
    }
  } else if (blockSize_ > 0 && Status() < BF_FIRST_ERROR && Status() != BF_END_OF_BLOCK) {
    // Only what the block holds and the data really has is copied.
    const std::int64_t blockEnd = std::min<std::int64_t>(blockStart_ + blockSize_, dataEnd_);
    const std::int64_t count = blockEnd - stream->Position();
    target->SetPosition(0);
    auto* bytes = dynamic_cast<TQRBMemoryStream*>(target);
    if (bytes && bytes->Capacity() == 0 && memory_ == stream && count > 0 &&
        memory_->Size() - memory_->Position() >= count) {
      // From memory into an empty block stream: one copy, without zeroing the bytes first.
      bytes->WriteBuffer(memory_->Memory() + memory_->Position(), static_cast<std::size_t>(count));
      memory_->Seek(count, Platform::SeekOrigin::Current);
      AddMessage(BF_END_OF_BLOCK, L"");
      target->SetPosition(0);
      SetValueName(nullptr);
      return Status();
    }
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

}  // namespace Bo_ns
