#pragma once
// The block filter: the one interface through which every object describes its fields
// (DoIOObject) and through which every format and every pass reads, writes or visits them.
// TBlockFilterBase holds what all filters share; a new format or pass only adds its own class.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

namespace Platform {
class Stream;
}

namespace Bo_ns {

class IBlockObject;
class IBlockValue;
class IQRBPropertyManager;
class IQRBProperty;
class TBlockFilter;
class TBlockMsg;
template <typename T, int ID_T, int Sorted>
class TBOVector;

// Status words of the filter operations. Below 1: transferred, more may follow; 1: transferred
// and the enclosing block ends there; 2: a child block with another ID, not read; 3: end of a
// list announced by ExpectListEnd; 100: missing; 999 and above: failure.
constexpr std::int16_t BF_OK = 0;
constexpr std::int16_t BF_END_OF_BLOCK = 1;
constexpr std::int16_t BF_OTHER_ID = 2;
constexpr std::int16_t BF_END_OF_LIST = 3;
constexpr std::int16_t BF_GENERAL_WARNING = 99;
constexpr std::int16_t BF_MISSING = 100;
constexpr std::int16_t BF_BLOCK_TOO_LONG = 101;
constexpr std::int16_t BF_WRONG_TYPE = 102;
constexpr std::int16_t BF_VALIDATION_FAILED = 103;
constexpr std::int16_t BF_GENERAL_ERROR = 999;
constexpr std::int16_t BF_PREVIEW_VERSION = 1000;
constexpr std::int16_t BF_SOFTWARE_TOO_OLD = 1001;
constexpr std::int16_t BF_FILE_TOO_OLD = 1002;
constexpr std::int16_t BF_OVERLAPS_BLOCK_END = 1003;
constexpr std::int16_t BF_BLOCK_TOO_LARGE = 1004;
constexpr std::int16_t BF_HEADER_INCOMPLETE = 1005;
constexpr std::int16_t BF_XML_NO_TEXT = 1006;
constexpr std::int16_t BF_WRONG_FILE_ID = 1007;
constexpr std::int16_t BF_CRC_FAILED = 1008;
constexpr std::int16_t BF_FILE_TOO_SHORT = 1009;
constexpr std::int16_t BF_HWDB_INCOMPATIBLE = 1010;
constexpr std::int16_t BF_HWDB_MISSING_DESCRIPTION = 1011;
constexpr std::int16_t BF_OBJECT_REQUIRED = 1012;
constexpr std::int16_t BF_UNSUPPORTED_OBJECT = 1013;
// A status of this code or above is a failure.
constexpr std::int16_t BF_FIRST_ERROR = 999;
// Codes from this one on append a message; lower codes only move the status.
constexpr std::int16_t BF_FIRST_MESSAGE = 99;

// Block option bit of a block without header. It belongs to the object's class, never to what a
// file said: a file that sets it must not make the object's next save lose its headers.
constexpr std::uint32_t BF_OPTION_NO_HEADER = 0x01;
inline std::uint32_t BlockOptionAsRead(std::uint32_t read, std::uint32_t own) {
  return (read & ~BF_OPTION_NO_HEADER) | (own & BF_OPTION_NO_HEADER);
}

// Blocks nest no deeper than this in a file; deeper nesting is a damaged file, not a stack
// overflow.
constexpr std::int32_t BF_MAX_DEPTH = 256;

// Characters of the file ID in the file header.
constexpr std::size_t kFileIDLength = 4;

// Directions (GetDirection).
constexpr std::int32_t BF_DIR_NONE = 0;
constexpr std::int32_t BF_DIR_READ = 1;
constexpr std::int32_t BF_DIR_WRITE = 2;
constexpr std::int32_t BF_DIR_CLEAR_VALUES = 3;
constexpr std::int32_t BF_DIR_RELEASE_OWNED = 4;

// Mode flags (the flag word given at construction and to Open).
constexpr std::uint32_t BF_MODE_NO_FILE_HEADER = 0x1;
constexpr std::uint32_t BF_MODE_CRC = 0x2;
constexpr std::uint32_t BF_MODE_FIRST_CALL = 0x4;
constexpr std::uint32_t BF_MODE_FROM_BINARY_STREAM = 0x8;
constexpr std::uint32_t BF_MODE_PASS = 0x10;
constexpr std::uint32_t BF_MODE_KEEP_POSITION = 0x20;
constexpr std::uint32_t BF_MODE_UTF16 = 0x40;
constexpr std::uint32_t BF_MODE_IN_COMPRESSED = 0x80;
constexpr std::uint32_t BF_MODE_JSON_IN_BINARY = 0x100;
constexpr std::uint32_t BF_MODE_ANALYSE = 0x400;
constexpr std::uint32_t BF_MODE_SKIP_NAMED_CHILDREN = 0x800;
constexpr std::uint32_t BF_MODE_KEEP_WRITE_TIME = 0x2000;
constexpr std::uint32_t BF_MODE_OBJECT_COPY = 0x4000;
constexpr std::uint32_t BF_MODE_NO_PREVIEW_CHECK = 0x10000;

// Filter type codes (GetFilterType).
constexpr std::int32_t BF_TYPE_BASE = 1;
constexpr std::int32_t BF_TYPE_BINARY = 2;
constexpr std::int32_t BF_TYPE_BIG_BINARY = 3;
constexpr std::int32_t BF_TYPE_BINARY32 = 4;
constexpr std::int32_t BF_TYPE_INIT = 5;
constexpr std::int32_t BF_TYPE_XML = 6;
constexpr std::int32_t BF_TYPE_JSON = 7;
constexpr std::int32_t BF_TYPE_ANALYSE = 8;
constexpr std::int32_t BF_TYPE_VALIDATION = 9;
constexpr std::int32_t BF_TYPE_REF_SYSTEM = 10;
constexpr std::int32_t BF_TYPE_ID_LOCALIZER = 11;
constexpr std::int32_t BF_TYPE_REF_EXPORT = 12;

// The version record of one kind of file: what to write, what to accept, what was read.
// Version words hold four 8-bit numbers, major first (0x09016400 is 9.1.100.0).
struct TBlockFilterVersion {
  std::uint32_t fileVersion = 0;            // written to the header
  std::uint32_t lowestSoftwareVersion = 0;  // written to the header
  std::uint32_t lowestFirmwareVersion = 0;  // written to the header
  std::uint32_t lowestReadableVersion = 0;  // older files are refused
  std::uint32_t fileVersionRead = 0;        // 0 when no header was read
  std::uint32_t lowestSoftwareVersionRead = 0;
  std::uint32_t lowestFirmwareVersionRead = 0;
  bool useProgressMonitor = false;
};

// The storage places streamed in one run, so that a word or value is never streamed twice.
// Made by the root filter, shared by its sub-filters. A run looks up and adds every value it
// streams, nearly all of them at 8-byte aligned places (values, objects, 64-bit words), so those
// are kept as bits of one bitmap per 32 KB of addresses: the places of one object lie close
// together, and a run of look-ups mostly tests bits of the bitmap it tested last, which stays in
// the cache, where a hash set of single addresses outgrew it. The bitmaps are found through a
// table per 128 MB of addresses, an index rather than a hash, and lie in blocks of their own,
// so that a run over a large project finds and frees them cheaply. Other places are kept one
// by one.
class TStreamedKeys {
 public:
  TStreamedKeys() = default;
  TStreamedKeys(const TStreamedKeys&) = delete;
  TStreamedKeys& operator=(const TStreamedKeys&) = delete;
  ~TStreamedKeys();

  bool Contains(const void* key) const {
    const auto address = reinterpret_cast<std::uintptr_t>(key);
    if (address & kAlignMask) return unaligned_.Contains(address);
    const std::uintptr_t slot = address >> kAlignShift;
    const TPage* page = FindPage(slot >> kPageShift);
    return page && page->Test(slot & kPageMask);
  }
  // True when the key was new.
  bool Add(const void* key) {
    const auto address = reinterpret_cast<std::uintptr_t>(key);
    bool added;
    if (address & kAlignMask) {
      added = unaligned_.Insert(address);
    } else {
      const std::uintptr_t slot = address >> kAlignShift;
      added = GetPage(slot >> kPageShift).Set(slot & kPageMask);
    }
    if (added) ++size_;
    return added;
  }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

 private:
  static constexpr unsigned kAlignShift = 3;
  static constexpr std::uintptr_t kAlignMask = (std::uintptr_t{1} << kAlignShift) - 1;
  static constexpr unsigned kPageShift = 12;  // slots per bitmap: 4096, 512 bytes
  static constexpr std::uintptr_t kPageMask = (std::uintptr_t{1} << kPageShift) - 1;
  static constexpr unsigned kTableShift = 12;  // bitmaps per table: 4096, 128 MB of addresses
  static constexpr std::uintptr_t kTableMask = (std::uintptr_t{1} << kTableShift) - 1;
  static constexpr std::size_t kPagesPerBlock = 64;
  struct TPage {
    std::uint64_t words[(std::size_t{1} << kPageShift) / 64];
    bool Test(std::uintptr_t slot) const { return (words[slot >> 6] >> (slot & 63)) & 1u; }
    // True when the bit was clear.
    bool Set(std::uintptr_t slot) {
      std::uint64_t& word = words[slot >> 6];
      const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
      if (word & bit) return false;
      word |= bit;
      return true;
    }
  };
  struct TTable {
    TPage* pages[std::size_t{1} << kTableShift];
  };
  // The keys off the bitmaps' grid (a 16-bit word inside an object, most often) in one flat table
  // of open addressing: no node to allocate for each key, one probe most often. Zero marks a free
  // place: such a key has a low bit set.
  class TOffGrid {
   public:
    bool Contains(std::uintptr_t key) const {
      if (slots_.empty()) return false;
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (slots_[i] == key) return true;
        if (slots_[i] == 0) return false;
      }
    }
    // True when the key was new.
    bool Insert(std::uintptr_t key);

   private:
    std::size_t Home(std::uintptr_t key) const {
      return static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Place(std::uintptr_t key);
    std::vector<std::uintptr_t> slots_;
    std::size_t used_ = 0;
    unsigned shift_ = 63;
  };

  const TPage* FindPage(std::uintptr_t number) const {
    if (number == lastNumber_ && last_) return last_;
    return FindPageSlow(number);
  }
  TPage& GetPage(std::uintptr_t number) {
    if (number == lastNumber_ && last_) return *last_;
    return GetPageSlow(number);
  }
  const TPage* FindPageSlow(std::uintptr_t number) const;
  TPage& GetPageSlow(std::uintptr_t number);
  TTable* FindTable(std::uintptr_t region) const;

  std::unordered_map<std::uintptr_t, TTable*> tables_;
  // The bitmaps, kPagesPerBlock to a block, the last block filled up to used_.
  std::vector<TPage*> blocks_;
  std::size_t used_ = kPagesPerBlock;
  TOffGrid unaligned_;
  // The bitmap and the table asked last; a run's look-ups keep to one for long stretches.
  mutable std::uintptr_t lastNumber_ = 0;
  mutable TPage* last_ = nullptr;
  mutable std::uintptr_t lastRegion_ = 0;
  mutable TTable* lastTable_ = nullptr;
  std::size_t size_ = 0;
};

// The messages of a run in the order they were raised (element name "BlockMsg"); all
// sub-filters add to the root's list.
using BlockMsgList = TBOVector<TBlockMsg, 0, 0>;

// Appends a copy of each of the other list's messages, field by field so that no text is cut by a
// stream form; nothing when both are one list or either is null.
void AppendBlockMessages(BlockMsgList* to, BlockMsgList* from);

// The details of the warning for a child block that no object takes, which a read passes over
// and goes on after: "unsupported object skipped: block <name> (ID <id>)".
std::wstring UnsupportedBlockDetails(const wchar_t* name, std::uint32_t id);

// A child that an object owns under a block ID of its own, which may not exist (its class is
// not there yet, or the object has none): written only when it exists; read by that ID only, so
// that a missing block is no fault and never takes a sibling's block. A block of it that no
// object takes is read past by its own header with a warning naming it. Before the read, an
// empty block 0 that older files hold in place of a missing child is passed over.
std::int16_t DoIOOwnedBO(TBlockFilter* filter, const wchar_t* name, IBlockObject* child,
                         std::uint32_t blockID);
// Passes over the empty block 0 that older files wrote in place of a child that did not exist;
// true when one was there.
bool SkipEmptyPlaceholderBlock(TBlockFilter* filter);

// The fixed text of a status code ("(No error text.)" for codes without one).
const wchar_t* BlockFilterCodeText(std::int16_t code);

// Progress callback: called with (target, filter, total, position); unset while function is null.
struct TBlockFilterProgress {
  void* target = nullptr;
  void (*function)(void* target, TBlockFilter* filter, std::uint32_t total,
                   std::uint32_t position) = nullptr;
};

class TBlockFilter {
 public:
  virtual ~TBlockFilter() = default;

  // Destroys the filter object.
  virtual void Release() = 0;
  virtual std::wstring GetFilterName() const = 0;
  virtual std::int32_t GetFilterType() const = 0;
  virtual void Open(Platform::Stream* stream, std::uint32_t flags,
                    const TBlockFilterVersion* versions) = 0;
  // Reads the root object; the name is the root block's name and, unless flag 0x01, the
  // expected file ID. Returns the worst code of the run (below 999: success).
  virtual std::int16_t Read(const wchar_t* name, IBlockObject* object) = 0;
  virtual std::int16_t Write(const wchar_t* name, IBlockObject* object) = 0;
  virtual std::int16_t WriteFileHeader(const wchar_t* fileID) = 0;
  virtual Platform::Stream* GetStream() = 0;
  // BF_DIR_*: 0 none, 1 read, 2 write, 3 clear values, 4 release owned objects.
  virtual std::int32_t GetDirection() const = 0;
  virtual std::int16_t GetResult() const = 0;
  virtual void AddMessage(std::int16_t code, const std::wstring& details) = 0;
  virtual std::uint32_t GetFlags() const = 0;
  virtual void SetUTF16Text(bool on) = 0;
  virtual TStreamedKeys* GetStreamedKeys() = 0;
  virtual TBlockFilter* GetParent() = 0;

  // Value operations: each moves one named value and returns a status word.
  virtual std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value,
                                 const void* key = nullptr) = 0;
  virtual std::int16_t DoIOUInt8(const wchar_t* name, std::uint8_t* value) = 0;
  virtual std::int16_t DoIOUInt16(const wchar_t* name, std::uint16_t* value) = 0;
  virtual std::int16_t DoIOUInt32(const wchar_t* name, std::uint32_t* value) = 0;
  virtual std::int16_t DoIOInt8(const wchar_t* name, std::int8_t* value) = 0;
  // One UTF-16 code unit; a character outside the 16-bit range keeps only its low 16 bits.
  virtual std::int16_t DoIOWChar(const wchar_t* name, wchar_t* value) = 0;
  virtual std::int16_t DoIOInt16(const wchar_t* name, std::int16_t* value) = 0;
  virtual std::int16_t DoIOInt32(const wchar_t* name, std::int32_t* value) = 0;
  virtual std::int16_t DoIOInt64(const wchar_t* name, std::int64_t* value) = 0;
  virtual std::int16_t DoIODouble(const wchar_t* name, double* value) = 0;
  virtual std::int16_t DoIOBool(const wchar_t* name, bool* value) = 0;
  virtual std::int16_t DoIOStream(const wchar_t* name, Platform::Stream* stream) = 0;
  // A child object in a block of its own; with an expected ID other than 0 a block with
  // another ID answers 2 and is not read.
  virtual std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                   std::uint32_t id) = 0;
  virtual std::int16_t DoIOProperties(IQRBPropertyManager* manager) = 0;
  virtual std::int16_t DoIOProperty(IQRBProperty* property) = 0;
  // Whether a property streams here as its value does: a filter that looks at the properties
  // themselves (DoIOProperty of its own) answers false, and an object that holds its values
  // outside a property table streams them through the table then.
  virtual bool StreamsPropertiesAsValues() const { return true; }

  // Puts a filter for the object's own block into subFilter (writing: writes the header).
  virtual void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                             std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                             bool extendedSize) = 0;
  // Ends the block (writing: footer and size), frees the sub-filter and sets subFilter back.
  // Returns the size of the closed block.
  virtual std::int32_t EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) = 0;
  virtual std::int32_t GetBlockSize() = 0;
  // Unless writing: a run of repeated items follows, so a used-up block answers 3, not 100.
  virtual void ExpectListEnd() = 0;
  virtual std::wstring GetContext() = 0;
  virtual std::wstring GetValueName() = 0;
  virtual void StepProgress() = 0;
  virtual void SetProgress(TBlockFilterProgress callback, std::int32_t intervalMs) = 0;
  virtual std::uint32_t PeekBlockID() = 0;
  virtual void SkipBlock(std::uint32_t id, bool flag) = 0;
  virtual std::int32_t GetHeaderSize(std::int32_t sizeHint) = 0;
  virtual bool FindBlock(std::uint32_t id) = 0;
  // The message with the highest code, the earliest among equals; an empty list first gets
  // the code-0 message "Ok".
  virtual TBlockMsg* GetWorstMessage() = 0;
  virtual BlockMsgList* GetMessages() = 0;
  // Appends "\n%u - %s" per message, or "\nNO messages from blockfilter.".
  virtual void GetMessagesText(std::wstring& text) = 0;
  virtual void BeginCompressedBlock(TBlockFilter*& subFilter) = 0;
  virtual void EndCompressedBlock(TBlockFilter*& subFilter) = 0;
  virtual TBlockFilterProgress GetProgress() = 0;
  virtual std::int32_t GetProgressInterval() = 0;
  virtual std::uint32_t AddObjectCount(std::uint32_t n) = 0;
  virtual std::uint32_t GetObjectCount() = 0;
  virtual std::uint32_t GetStartObjectCount() = 0;
  virtual std::uint32_t GetObjectCountDelta() = 0;
  virtual void ResetObjectCount() = 0;
  virtual std::int32_t GetDepth() = 0;
  virtual TBlockFilterVersion* GetVersions() = 0;
  virtual void SetUseProgressMonitor(bool on) = 0;
  virtual bool GetUseProgressMonitor() = 0;
  virtual bool GetCurrentBOStream(Platform::Stream* target, std::int32_t filterType,
                                  bool withHeader) = 0;
  virtual IBlockObject* GetCurrentBO() = 0;
  virtual void SetCurrentBO(IBlockObject* object) = 0;
  virtual void FinishStream() = 0;
  virtual void SetCacheID(std::uint32_t id) = 0;
  virtual std::uint32_t GetCacheID() = 0;
  // Compare with the file version read (bit 0x40 ignored); all false when no header was read.
  virtual bool IsFileVersionLower(std::int64_t version) = 0;
  virtual bool IsFileVersionHigher(std::int64_t version) = 0;
  virtual bool IsFileVersionEqual(std::int64_t version) = 0;
  virtual bool IsFileVersionAtLeast(std::int64_t version) = 0;
  virtual bool IsFileVersionInRange(std::int64_t low, std::int64_t high) = 0;

  // The name object descriptions use before a run of repeated items.
  void BeginValueList() { ExpectListEnd(); }
};

class TBlockFilterBase : public TBlockFilter {
 public:
  // On a stream (may be null for the passes).
  TBlockFilterBase(Platform::Stream* stream, std::uint32_t flags,
                   const TBlockFilterVersion* versions);
  // On a file: opened at the first Read or Write.
  TBlockFilterBase(const std::wstring& fileName, std::uint32_t flags,
                   const TBlockFilterVersion* versions);
  // As a sub-filter sharing the parent's stream, flags, versions and message list.
  explicit TBlockFilterBase(TBlockFilter* parent);
  // As a sub-filter on a stream of its own (the uncompressed content of a compressed block).
  TBlockFilterBase(TBlockFilter* parent, Platform::Stream* stream, std::uint32_t flags);
  ~TBlockFilterBase() override;
  TBlockFilterBase(const TBlockFilterBase&) = delete;
  TBlockFilterBase& operator=(const TBlockFilterBase&) = delete;

  void Release() override;
  std::int32_t GetFilterType() const override { return filterType_; }
  void Open(Platform::Stream* stream, std::uint32_t flags,
            const TBlockFilterVersion* versions) override;
  std::int16_t WriteFileHeader(const wchar_t* fileID) override;
  Platform::Stream* GetStream() override { return stream_; }
  std::int32_t GetDirection() const override { return direction_; }
  std::int16_t GetResult() const override { return status_; }
  void AddMessage(std::int16_t code, const std::wstring& details) override;
  std::uint32_t GetFlags() const override { return flags_; }
  void SetUTF16Text(bool on) override;
  TStreamedKeys* GetStreamedKeys() override { return streamedKeys_; }
  TBlockFilter* GetParent() override { return parent_; }
  std::int16_t DoIOProperties(IQRBPropertyManager* manager) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  std::int32_t GetBlockSize() override { return -1; }
  void ExpectListEnd() override;
  std::wstring GetContext() override;
  std::wstring GetValueName() override;
  void StepProgress() override;
  void SetProgress(TBlockFilterProgress callback, std::int32_t intervalMs) override;
  std::uint32_t PeekBlockID() override { return 0; }
  void SkipBlock(std::uint32_t, bool) override {}
  std::int32_t GetHeaderSize(std::int32_t) override { return -1; }
  bool FindBlock(std::uint32_t id) override;
  TBlockMsg* GetWorstMessage() override;
  BlockMsgList* GetMessages() override;
  void GetMessagesText(std::wstring& text) override;
  TBlockFilterProgress GetProgress() override { return progress_; }
  std::int32_t GetProgressInterval() override { return progressInterval_; }
  std::uint32_t AddObjectCount(std::uint32_t n) override { return objectCount_ += n; }
  std::uint32_t GetObjectCount() override { return objectCount_; }
  std::uint32_t GetStartObjectCount() override { return startObjectCount_; }
  std::uint32_t GetObjectCountDelta() override {
    return objectCount_ > startObjectCount_ ? objectCount_ - startObjectCount_ : 0;
  }
  void ResetObjectCount() override { objectCount_ = 0; }
  std::int32_t GetDepth() override { return depth_; }
  TBlockFilterVersion* GetVersions() override { return &versions_; }
  void SetUseProgressMonitor(bool on) override {
    useProgressMonitor_ = on;
    Restamp();
  }
  bool GetUseProgressMonitor() override { return useProgressMonitor_; }
  bool GetCurrentBOStream(Platform::Stream*, std::int32_t, bool) override { return false; }
  IBlockObject* GetCurrentBO() override { return currentObject_; }
  void SetCurrentBO(IBlockObject* object) override { currentObject_ = object; }
  void FinishStream() override {}
  void SetCacheID(std::uint32_t id) override { cacheID_ = id; }
  std::uint32_t GetCacheID() override { return cacheID_; }
  bool IsFileVersionLower(std::int64_t version) override;
  bool IsFileVersionHigher(std::int64_t version) override;
  bool IsFileVersionEqual(std::int64_t version) override;
  bool IsFileVersionAtLeast(std::int64_t version) override;
  bool IsFileVersionInRange(std::int64_t low, std::int64_t high) override;

  // Writes the whole stream to a file, for diagnosis.
  virtual void DumpStream(const std::wstring& fileName);

  // The file header's state, streamed and checked by DoFileHeader.
  const std::wstring& GetFileID() const { return fileID_; }
  // The file ID is a fixed-size text of four characters: a longer root name gives its first four,
  // on writing and on the comparison when reading.
  void SetFileID(const std::wstring& fileID) { fileID_ = fileID.substr(0, kFileIDLength); }
  std::uint32_t GetWriteTime() const { return writeTime_; }
  std::uint32_t* GetWriteTimeRef() { return &writeTime_; }
  void SetStatus(std::int16_t status) { status_ = status; }

 protected:
  // The start of every Read and Write: sets the direction and, on the first call, opens and
  // positions the stream and clears the status (prepared tells whether it did). False, with a
  // message, when there is no stream to run on.
  bool BeginRun(std::int32_t direction, bool* prepared = nullptr);
  // The end of every Read and Write: closes a stream the filter opened itself and answers the
  // code of the worst message of the run.
  std::int16_t EndRun();
  // The code of the worst message, 0 without any; makes no message object, the "Ok" of a clean
  // run waits until the list is looked at.
  std::int16_t GetRunResult();
  // Appends the messages of another run (a frame or a pass of its own); nothing for a filter of
  // this run, which shares the list (asked inline: every block's end asks it).
  void AppendMessagesOf(TBlockFilterBase* other) {
    if (other && other != this && other->messageOwner_ != messageOwner_) AppendRunMessages(other);
  }
  void AppendMessagesOf(TBlockFilter* other);
  // Opens the stream from the file name at the first Read or Write and moves it to its start
  // as the mode flags ask. Returns false (and raises a message) when the file cannot be opened.
  bool PrepareStream();
  // Closes a stream the filter opened itself, unless in first-call mode.
  void CloseOwnStream();
  void SetDirection(std::int32_t direction) {
    direction_ = direction;
    Restamp();
  }
  void SetFilterType(std::int32_t type) { filterType_ = type; }
  void SetFlags(std::uint32_t flags) {
    flags_ = flags;
    Restamp();
  }
  void SetBlockName(const wchar_t* name) { blockName_ = name; }
  const wchar_t* GetBlockName() const { return blockName_; }
  void SetValueName(const wchar_t* name) { valueName_ = name; }
  bool IsFirstCall() const { return firstCall_; }
  void SetFirstCall(bool on) { firstCall_ = on; }
  bool IsListEndExpected() const { return listEndExpected_; }
  void SetListEndExpected(bool on) { listEndExpected_ = on; }
  std::uint32_t GetStartPosition() const { return startPosition_; }
  const std::wstring& GetFileName() const { return fileName_; }
  // Makes this filter, a sub-filter of one run, a fresh sub-filter of parent again, as the
  // sub-filter constructor would (its class, pool place and file name stay); position is the
  // parent stream's position. The binary formats keep one sub-filter per depth this way instead
  // of building one per block.
  void ResetAsSubOf(TBlockFilterBase* parent, std::int64_t position) {
    if (inheritedStamp_ != parent->inheritedStamp_) TakeInheritedOf(parent);
    versions_ = parent->versions_;
    writeTime_ = 0;
    parent_ = parent;
    objectCount_ = parent->objectCount_;
    startObjectCount_ = objectCount_;
    depth_ = parent->depth_ + 1;
    okPending_ = false;
    status_ = 0;
    firstCall_ = true;
    listEndExpected_ = false;
    blockName_ = nullptr;
    valueName_ = nullptr;
    currentObject_ = nullptr;
    startPosition_ =
        stream_ && direction_ == BF_DIR_READ ? static_cast<std::uint32_t>(position) : 0;
  }
  // Whether this filter holds what the parent passes on at every block (see inheritedStamp_);
  // a derived class keeps what it passes on under the same stamp.
  bool HoldsInheritedOf(const TBlockFilterBase* parent) const {
    return inheritedStamp_ == parent->inheritedStamp_;
  }
  // A new stamp: what the filter passes on may have changed.
  void Restamp();
  // Whether StepProgress has anything to report to: a callback or the progress monitor.
  bool HasProgressReceiver() const { return progress_.function || useProgressMonitor_; }

 private:
  void InitRoot(Platform::Stream* stream, std::uint32_t flags, const TBlockFilterVersion* versions);
  void InitSub(TBlockFilter* parent);
  // The part of ResetAsSubOf that the stamps let a frame skip.
  void TakeInheritedOf(const TBlockFilterBase* parent);
  void AppendRunMessages(TBlockFilterBase* other);
  std::uint32_t FileVersionForCompare() const;

  // The run's list, made at its first message (or when a caller asks for it), or null; with
  // make, also the pending "Ok" of a clean run.
  BlockMsgList* MessageList(bool make);
  TBlockMsg* AppendMessage(std::int16_t code, const std::wstring& details);

  std::unique_ptr<BlockMsgList> messages_;  // null in sub-filters and until the first message
  // The root whose list holds the run's messages (this filter for a root), taken once when a
  // sub-filter starts; null under a parent of another filter class, whose list is then taken.
  TBlockFilterBase* messageOwner_ = this;
  BlockMsgList* parentMessages_ = nullptr;
  bool okPending_ = false;
  TBlockFilterVersion versions_;
  std::uint32_t writeTime_ = 0;
  std::uint32_t objectCount_ = 0;
  std::uint32_t startObjectCount_ = 0;
  bool useProgressMonitor_ = false;
  std::uint32_t cacheID_ = 0;
  TBlockFilter* parent_ = nullptr;
  const wchar_t* blockName_ = nullptr;
  const wchar_t* valueName_ = nullptr;
  std::wstring fileName_;
  IBlockObject* currentObject_ = nullptr;
  Platform::Stream* stream_ = nullptr;
  std::unique_ptr<Platform::Stream> ownStream_;  // opened from the file name
  std::uint32_t startPosition_ = 0;
  std::wstring fileID_;
  std::int16_t status_ = 0;
  std::int32_t direction_ = BF_DIR_NONE;
  std::uint32_t flags_ = 0;
  bool firstCall_ = true;
  std::int32_t depth_ = 0;
  bool listEndExpected_ = false;
  std::int32_t progressInterval_ = 0;
  TBlockFilterProgress progress_;
  std::int32_t filterType_ = BF_TYPE_BASE;
  TStreamedKeys* streamedKeys_ = nullptr;
  std::unique_ptr<TStreamedKeys> ownStreamedKeys_;  // the root's
  // What a sub-filter takes from its parent at every block: the stream, flags, direction,
  // progress, message list and streamed keys. Filters with one stamp hold the same of these;
  // each change of them gives a new stamp, so that a frame reset from a parent of its own stamp
  // need not copy them again. Versions and counts are copied at every block.
  std::uint64_t inheritedStamp_ = NewInheritedStamp();
  static std::uint64_t NewInheritedStamp();
};

}  // namespace Bo_ns
