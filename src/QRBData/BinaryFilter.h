#pragma once
// The binary block format: one block per object (ID, block option, size, content), values
// without names or type tags, numbers big-endian, optionally zlib-compressed content.
// This filter writes 8-bit IDs and 16-bit sizes; TBinaryFilter32 and TBigBinaryFilter change
// only the block header and footer, the sub-filter allocation and a few block operations.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilter.h"

namespace Platform {
class MemoryStream;
}

namespace Bo_ns {

// Capacity of the value-form buffer: the longest framed form, a 16-bit length and 0xFFFF bytes.
constexpr std::int32_t kBinaryValueBufferSize = 2 + 0xFFFF;
// Size handed to the values as the scratch size of that buffer.
constexpr std::int32_t kBinaryValueScratchSize = 0xFFFF;
// Upper bound of the uncompressed content of one compressed block. A count above it, or above
// what deflate can possibly expand the stored bytes to, is refused before memory is reserved.
constexpr std::uint32_t kMaxInflatedBlockSize = 256u * 1024u * 1024u;

// The block header of one binary format: the widths of its fields, in bytes, and the few ways
// the formats differ in reading them. The size field is absent when the block's size is known
// to both sides (a size hint of 0 or more).
struct TBinaryBlockLayout {
  std::uint8_t idBytes;
  std::uint8_t optionBytes;
  std::uint8_t sizeBytes;
  // The part of the block option that is written.
  std::uint32_t optionMask;
  // An extended-size block carries bits 16 to 23 of its size in the option byte.
  bool sizeInOption;
  // SkipBlock with its flag clear passes over a block of any ID, not only the one named.
  bool skipsAnyIDUnflagged;
  // The header length field follows the headers read (else it stays -1).
  bool recordsHeaderLength;
  // An object's values group (a block named "Values") is part of the object and adds nothing to
  // the progress count.
  bool valuesGroupUncounted;
};

// 8-bit IDs and options, 16-bit sizes, or 24 bits with the option byte in extended blocks.
inline constexpr TBinaryBlockLayout kBinaryLayout{1, 1, 2, 0xFF, true, false, false, false};
// 16-bit IDs, an 8-bit option and 24-bit sizes (the option and the size as one 32-bit word).
inline constexpr TBinaryBlockLayout kBigBinaryLayout{2, 1, 3, 0xFF, false, true, false, true};
// 32-bit IDs, options (of which 16 bits are used) and sizes.
inline constexpr TBinaryBlockLayout kBinary32Layout{4, 4, 4, 0xFFFF, false, false, true, false};

class TBinaryFilter : public TBlockFilterBase {
 public:
  TBinaryFilter(Platform::Stream* stream, std::uint32_t flags, const TBlockFilterVersion* versions);
  TBinaryFilter(const std::wstring& fileName, std::uint32_t flags,
                const TBlockFilterVersion* versions);
  explicit TBinaryFilter(TBlockFilter* parent);
  TBinaryFilter(TBlockFilter* parent, Platform::Stream* stream, std::uint32_t flags);
  ~TBinaryFilter() override;

  std::wstring GetFilterName() const override { return L"TBinaryFilter"; }
  // Also finds out whether the new stream is a memory stream, which the reads then use directly.
  void Open(Platform::Stream* stream, std::uint32_t flags,
            const TBlockFilterVersion* versions) override;
  std::int16_t Read(const wchar_t* name, IBlockObject* object) override;
  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;

  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOUInt8(const wchar_t* name, std::uint8_t* value) override;
  std::int16_t DoIOUInt16(const wchar_t* name, std::uint16_t* value) override;
  std::int16_t DoIOUInt32(const wchar_t* name, std::uint32_t* value) override;
  std::int16_t DoIOInt8(const wchar_t* name, std::int8_t* value) override;
  std::int16_t DoIOWChar(const wchar_t* name, wchar_t* value) override;
  std::int16_t DoIOInt16(const wchar_t* name, std::int16_t* value) override;
  std::int16_t DoIOInt32(const wchar_t* name, std::int32_t* value) override;
  std::int16_t DoIOInt64(const wchar_t* name, std::int64_t* value) override;
  std::int16_t DoIODouble(const wchar_t* name, double* value) override;
  std::int16_t DoIOBool(const wchar_t* name, bool* value) override;
  std::int16_t DoIOStream(const wchar_t* name, Platform::Stream* stream) override;
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;

  void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;
  std::int32_t EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) override;
  std::int32_t GetBlockSize() override { return static_cast<std::int32_t>(blockSize_); }
  std::uint32_t PeekBlockID() override;
  void SkipBlock(std::uint32_t id, bool flag) override;
  // Reading, inside a block that is not used up: passes over an empty block with ID 0 (what
  // older files hold in place of a child that did not exist); true when one was there.
  bool SkipEmptyBlock0();
  std::int32_t GetHeaderSize(std::int32_t sizeHint) override;
  void BeginCompressedBlock(TBlockFilter*& subFilter) override;
  void EndCompressedBlock(TBlockFilter*& subFilter) override;

  virtual std::int16_t DoRead(const wchar_t* name, IBlockObject* object);
  virtual std::int16_t DoWrite(const wchar_t* name, IBlockObject* object);
  virtual void DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
                             bool idGiven, std::int32_t sizeHint, bool extendedSize);
  virtual void DoBlockFooter(std::uint32_t option);

  // CRC-32 of length bytes from the current position (0: up to 4 bytes before the end)
  // against the big-endian word that follows them.
  static bool CheckCRC(Platform::Stream& stream, std::int64_t length);
  // Appends the big-endian CRC-32 of the bytes from the current position to the end.
  static void AppendCRC(Platform::Stream& stream);

  std::int64_t GetDataEnd() const { return dataEnd_; }
  std::int64_t GetBlockStart() const { return blockStart_; }
  std::int32_t GetHeaderLength() const { return headerLength_; }

 protected:
  // The bounded read of the current block; returns the bytes read.
  std::size_t ReadStream(void* buffer, std::size_t n);
  void WriteStream(const void* buffer, std::size_t n);
  // A fixed-width number: host order in memory, big-endian in the stream.
  std::int16_t DoIORaw(void* buffer, std::size_t n);
  void ReadCompressed(Platform::MemoryStream& target);
  // Inflates a block whose bytes lie whole in the memory stream in one call, leaving the stream
  // and the status as the chunked read does; false, with nothing read, where that call cannot
  // take it (the chunked read then reads, checks and reports it).
  bool InflateInPlace(Platform::MemoryStream& target, std::uint32_t count, std::int64_t left);
  void WriteCompressed(Platform::MemoryStream& source);

  // What the format variants change: the header layout, the sub-filter allocation and a few
  // texts.
  virtual const TBinaryBlockLayout& BlockLayout() const;
  // A new sub-filter of this filter in this format, and the return of one so made to where it
  // came from (the heap, or the pool of its class).
  virtual TBinaryFilter* MakeSubFilter();
  virtual void ReturnFilter();
  virtual TBinaryFilter* MakeInnerFilter(Platform::Stream* stream, std::uint32_t flags);
  virtual const wchar_t* CompressLogPrefix() const { return L"BF"; }
  virtual const char* NamedBOLockLabel() const;
  virtual void OnSubBlockFailed(TBinaryFilter* subFilter) { (void)subFilter; }
  // Called on a new sub-filter before its header is handled; here it takes a values group out
  // of the count where the layout asks so.
  virtual void PrepareSubFilter(TBinaryFilter* subFilter, const wchar_t* name);

  // The base's state, asked without a virtual call: no binary format overrides these.
  std::int16_t Status() const { return TBlockFilterBase::GetResult(); }
  bool IsWriting() const { return TBlockFilterBase::GetDirection() == BF_DIR_WRITE; }
  Platform::Stream* RunStream() { return TBlockFilterBase::GetStream(); }
  // A status code below 99: what AddMessage does with it, without building a details text.
  void RaiseStatus(std::int16_t code) {
    if (code > Status()) SetStatus(code);
  }
  bool ReadBE(std::size_t n, std::uint32_t* value);
  void WriteBE(std::uint32_t value, std::size_t n);
  // Patches a big-endian number at pos, past any failure status, and returns to the end.
  void PatchBE(std::int64_t pos, std::uint32_t value, std::size_t n);
  // Appends the trailer of a root filter that wrote in first-call mode, once.
  void AppendFinalCRC();
  [[gnu::always_inline]] bool AtDataEnd();
  // Reading: nesting deeper than BF_MAX_DEPTH is damage, and would otherwise exhaust the stack.
  void RefuseDeepNesting();

  std::uint32_t blockSize_ = 0;
  std::int64_t dataEnd_ = 0;
  std::int64_t blockStart_ = 0;
  std::int64_t sizeFieldPos_ = -1;
  bool extendedSize_ = false;
  std::int32_t headerLength_ = -1;
  // The header layout of the filter's format, set by each format's constructors.
  const TBinaryBlockLayout* layout_;

 private:
  void InitShared(TBlockFilter* parent);
  // Whether the filter is an object of one of the three format classes themselves, which do not
  // override the block operations: their blocks are then streamed without a virtual call per
  // block operation. Asked once per filter, when a run, a frame or a compressed block makes it.
  bool IsFormatClass() const;
  template <bool kOwn>
  std::int16_t StreamNamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id);
  template <bool kOwn>
  [[gnu::always_inline]] void OpenSubBlock(TBlockFilter*& subFilter, const wchar_t* name,
                                           std::uint32_t* id, std::uint32_t* option, bool idGiven,
                                           std::int32_t sizeHint, bool extendedSize);
  template <bool kOwn>
  [[gnu::always_inline]] std::int32_t CloseSubBlock(TBlockFilter*& subFilter, std::uint32_t option);
  void BlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option, bool idGiven,
                   std::int32_t sizeHint, bool extendedSize);
  void BlockFooter(std::uint32_t option);
  // Checks 1005, ID mismatch, empty block and data end after the header words were read;
  // false when the header was refused.
  bool CompleteHeaderRead(const wchar_t* name, std::uint32_t* id, bool idGiven,
                          std::uint32_t idRead, std::uint32_t sizeRead);
  void ReadFooter();
  // The reading half of DoBlockHeader, made for each layout with its widths as constants.
  void ReadBlockHeader(const TBinaryBlockLayout& layout, const wchar_t* name, std::uint32_t* id,
                       std::uint32_t* option, bool idGiven, std::int32_t sizeHint);

  // The stream when it is a memory stream, which the bounded reads then use directly.
  Platform::MemoryStream* FindMemory();
  // The stream position, without a virtual call on a memory stream.
  [[gnu::always_inline]] std::int64_t Position();
  // The n bytes of a field straight from the memory stream, when the status is clean and the
  // field lies inside the block and the data; null sends the caller to ReadStream, which
  // raises what is wrong.
  const std::uint8_t* FieldInPlace(std::size_t n);
  // Reading a memory stream: notes the current block's end as fieldEnd_.
  [[gnu::always_inline]] void NoteFieldEnd();
  [[gnu::always_inline]] void UncountValuesGroup(TBinaryFilter* subFilter, const wchar_t* name);
  std::int16_t RawValue(const wchar_t* name, void* buffer, std::size_t n);

  // The sub-filters of a run by depth: sibling blocks follow each other, so one sub-filter per
  // depth serves every block there, made at the first block of the run at that depth and reset
  // for each further one. Shared from the filter that made it, given back when its run ends.
  struct TFrames;
  [[gnu::always_inline]] TBinaryFilter* TakeFrame();
  [[gnu::always_inline]] void ResetAsSubOf(TBinaryFilter* parent, std::int64_t position);
  [[gnu::always_inline]] void GiveBackSubFilter(TBinaryFilter* subFilter);
  void ReturnFrames();
  // Gives the frames back at the end of a run, also when an object's exception ends it.
  struct TFramesOfRun {
    explicit TFramesOfRun(TBinaryFilter* filter) : filter(filter) {}
    ~TFramesOfRun() { filter->ReturnFrames(); }
    TFramesOfRun(const TFramesOfRun&) = delete;
    TFramesOfRun& operator=(const TFramesOfRun&) = delete;
    TBinaryFilter* filter;
  };
  std::unique_ptr<TFrames> ownFrames_;
  TFrames* frames_ = nullptr;
  bool framed_ = false;
  // Set by IsFormatClass where the filter is made or starts a run.
  bool formatClass_ = false;

  // Reading: the end of the current block, up to which its fields are taken straight from the
  // memory stream, when the whole block lies in the stream's data (which does not change size
  // while it is read); -1 where they take the bounded way (writing, other streams, a root, a
  // derived filter class).
  std::int64_t fieldEnd_ = -1;
  // The stream when it is a memory stream, else null; kept with the stream by the constructors,
  // Open, the runs and the frames' reset.
  Platform::MemoryStream* memory_ = nullptr;
  std::unique_ptr<std::uint8_t[]> ownValueBuffer_;  // the root's
  std::uint8_t* valueBuffer_ = nullptr;
  std::unique_ptr<Platform::MemoryStream> ownInnerStream_;  // content of a compressed block
  bool wroteFirstCall_ = false;
  bool crcAppended_ = false;
};

}  // namespace Bo_ns
