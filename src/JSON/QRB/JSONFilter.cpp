/*
 * Writes block objects as JSON text and reads them back by way of a Json::Value tree. A write
 * fills the tree from the object and prints it at the end; a read parses the text first and then
 * walks the tree. current_ is the cursor: the member methods store or look up values under it,
 * BeginSubBlock moves it into a block and starts a sub-filter there, and AfterSubBlock moves it
 * back out. Lists are JSON arrays, with listIndex_ negative until the first element is reached.
 * With BF_MODE_JSON_IN_BINARY a binary block header and footer go around the text.
 */
#include "JSON/QRB/JSONFilter.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockValue.h"
#include "QRBData/FileHeader.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"
#include "QRBUtil/Util.h"

namespace Bo_ns {

namespace {

// Writing and reading both derive member and block keys here, so a name finds again what was
// stored under it.
std::string MemberName(const wchar_t* name) { return TextBlockFilter::AlphanumericName(name); }

// The 32-bit block header around a JSON text: a root filter that may write and read it.
class TJSONBlockFrame : public TBinaryFilter32 {
 public:
  TJSONBlockFrame(Platform::Stream* stream, std::uint32_t flags,
                  const TBlockFilterVersion* versions, std::int32_t direction)
      : TBinaryFilter32(stream, flags, versions) {
    SetDirection(direction);
    if (stream) dataEnd_ = stream->Size();
  }
};

// Passes the library's styled text on to the stream a piece at a time, with one change of
// layout: a member's object or array opens on the member's own line. Texts hold no raw line
// breaks, so the join touches layout only; the text ends with a line break.
class TStyledTextSink : public std::streambuf {
 public:
  explicit TStyledTextSink(Platform::Stream* stream) : stream_(stream) {
    setp(in_, in_ + sizeof in_);
  }
  // Must be the last call: sync only drains the input buffer, so output may still be waiting in
  // out_. A break still held back is put out before the closing one.
  void Finish() {
    Drain();
    if (joining_) PutBreak();
    Put('\n');
    Flush();
  }

 protected:
  int_type overflow(int_type c) override {
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) Filter(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    Drain();
    return 0;
  }

 private:
  // joining_, heldBlanks_ and last_ outlive a call, so a break at the end of one buffer can still
  // be joined to a brace at the start of the next.
  void Drain() {
    const char* p = pbase();
    const char* const end = pptr();
    while (p < end) {
      if (joining_) {
        Filter(*p++);
        continue;
      }
      // Up to the next line break the text passes as it stands.
      const auto* lineBreak = static_cast<const char*>(std::memchr(p, '\n', end - p));
      const char* runEnd = lineBreak ? lineBreak : end;
      PutRun(p, static_cast<std::size_t>(runEnd - p));
      p = runEnd;
      if (lineBreak) Filter(*p++);
    }
    setp(in_, in_ + sizeof in_);
  }
  // After a line break that follows " : " the blanks are held until the next character shows
  // whether the break goes.
  void Filter(char c) {
    if (joining_) {
      if (c == ' ') {
        ++heldBlanks_;
        return;
      }
      // After "a" : come a line break, three blanks and a brace: break and blanks are dropped and
      // the brace follows the colon. Before any other character they are put out first.
      const bool join = c == '{' || c == '[';
      if (!join) PutBreak();
      joining_ = false;
      heldBlanks_ = 0;
      if (join) {
        Put(c);
        return;
      }
    }
    // last_ holds the latest four output characters; the mask keeps three of them to compare with
    // blank, colon, blank.
    if (c == '\n' && (last_ & 0xFFFFFF) == kMemberColon) {
      joining_ = true;
      return;
    }
    Put(c);
  }
  void PutBreak() {
    Put('\n');
    for (std::size_t i = 0; i < heldBlanks_; ++i) Put(' ');
  }
  void Put(char c) {
    last_ = (last_ << 8) | static_cast<unsigned char>(c);
    out_[used_++] = c;
    if (used_ == sizeof out_) Flush();
  }
  void PutRun(const char* text, std::size_t n) {
    // The colon test looks back three characters, so the earlier part of a long run need not pass
    // through last_.
    for (std::size_t i = n > 3 ? n - 3 : 0; i < n; ++i)
      last_ = (last_ << 8) | static_cast<unsigned char>(text[i]);
    while (n > 0) {
      const std::size_t k = std::min(n, sizeof out_ - used_);
      std::memcpy(out_ + used_, text, k);
      used_ += k;
      text += k;
      n -= k;
      if (used_ == sizeof out_) Flush();
    }
  }
  void Flush() {
    if (used_ && stream_) stream_->Write(out_, used_);
    used_ = 0;
  }

  static constexpr std::uint32_t kMemberColon = (' ' << 16) | (':' << 8) | ' ';
  Platform::Stream* stream_;
  char in_[16384];
  char out_[65536];
  std::size_t used_ = 0;
  std::uint32_t last_ = 0;
  bool joining_ = false;
  std::size_t heldBlanks_ = 0;
};

void WriteStyledText(const Json::Value& root, Platform::Stream* stream) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  builder["commentStyle"] = "All";
  builder["enableYAMLCompatibility"] = false;
  builder["dropNullPlaceholders"] = false;
  builder["useSpecialFloats"] = false;
  // 17 significant digits are enough for a double to come back unchanged.
  builder["precision"] = 17;
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  auto sink = std::make_unique<TStyledTextSink>(stream);
  std::ostream out(sink.get());
  writer->write(root, &out);
  out.flush();
  sink->Finish();
}

}  // namespace

TJSONFilter::TJSONFilter(Platform::Stream* stream, std::uint32_t flags,
                         const TBlockFilterVersion* versions)
    : TextBlockFilter(stream, flags, versions) {
  SetFilterType(BF_TYPE_JSON);
}

TJSONFilter::TJSONFilter(TBlockFilter* parent) : TextBlockFilter(parent) {
  SetFilterType(BF_TYPE_JSON);
  // The parent's cursor must already stand on the block's value: the sub-filter copies it once and
  // then moves its own.
  if (auto* jsonParent = dynamic_cast<TJSONFilter*>(parent)) current_ = jsonParent->current_;
}

TJSONFilter::~TJSONFilter() = default;

// ---- runs ---------------------------------------------------------------------------------

std::int16_t TJSONFilter::Write(const wchar_t* name, IBlockObject* object) {
  Qrbutil_ns::TOuterLocks outerLocks(object ? object->GetLockObject() : nullptr, false,
                                      QRB_LOCK_SITE("TJSONFilter::Write"));
  if (!BeginRun(BF_DIR_WRITE)) return EndRun();
  std::unique_ptr<TJSONBlockFrame> frame;
  if (GetFlags() & BF_MODE_JSON_IN_BINARY) {
    frame = std::make_unique<TJSONBlockFrame>(GetStream(), GetFlags(), GetVersions(), BF_DIR_WRITE);
    std::uint32_t id = object ? object->GetID() : 0;
    std::uint32_t option = 0;
    // The header must reach the stream before the JSON text and the footer after it; this order is
    // the layout of the file.
    frame->DoBlockHeader(name, &id, &option, false, -1, false);
  }
  root_ = std::make_unique<Json::Value>();
  current_ = root_.get();
  if (!(GetFlags() & BF_MODE_NO_FILE_HEADER)) {
    SetFileID(name ? name : L"");
    // Indexing creates the member. jsoncpp keeps a member's address stable while others are added
    // beside it, which the cursor pointers rely on.
    current_ = &(*root_)["FileHeader"];
    DoFileHeader(*this);
    current_ = root_.get();
  }
  IBlockObject* rootObject = object;
  DoIONamedBO(name, &rootObject, 0);
  if (GetResult() == 0 && GetStream()) {
    WriteStyledText(*root_, GetStream());
    if (frame) frame->DoBlockFooter(0);
  }
  if (frame) {
    // The frame is a filter of its own, with its own messages and status; the run ends with the
    // higher of the two results.
    AppendMessagesOf(frame.get());
    if (frame->GetResult() > GetResult()) SetStatus(frame->GetResult());
  }
  return EndRun();
}

std::int16_t TJSONFilter::Read(const wchar_t* name, IBlockObject* object) {
  Qrbutil_ns::TOuterLocks outerLocks(object ? object->GetLockObject() : nullptr, true,
                                      QRB_LOCK_SITE("TJSONFilter::Read"));
  if (!BeginRun(BF_DIR_READ)) return EndRun();
  Platform::Stream* stream = GetStream();
  if (stream) stream->SetPosition(0);
  std::unique_ptr<TJSONBlockFrame> frame;
  if (stream && (GetFlags() & BF_MODE_JSON_IN_BINARY)) {
    frame = std::make_unique<TJSONBlockFrame>(stream, GetFlags(), GetVersions(), BF_DIR_READ);
    std::uint32_t id = 0;
    std::uint32_t option = 0;
    frame->DoBlockHeader(name, &id, &option, false, -1, false);
  }
  root_ = std::make_unique<Json::Value>();
  current_ = root_.get();
  // The text from the stream's position to its end: parsed where it lies in a memory stream.
  std::string copy;
  const char* text = nullptr;
  std::size_t size = 0;
  if (auto* memory = dynamic_cast<Platform::MemoryStream*>(stream)) {
    // A position past the end is clamped and gives an empty text. Seeking to the end afterwards
    // leaves the stream where the copying branch would.
    const std::int64_t at = std::clamp<std::int64_t>(memory->Position(), 0, memory->Size());
    text = reinterpret_cast<const char*>(memory->Memory()) + at;
    size = static_cast<std::size_t>(memory->Size() - at);
    memory->Seek(0, Platform::SeekOrigin::End);
  } else if (stream) {
    copy.resize(
        static_cast<std::size_t>(std::max<std::int64_t>(0, stream->Size() - stream->Position())));
    copy.resize(stream->Read(copy.data(), copy.size()));
    text = copy.data();
    size = copy.size();
  }
  if (!text) text = "";
  Json::CharReaderBuilder builder;
  builder["collectComments"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  bool parsed = false;
  // The library throws on some hostile texts (nesting past its stack limit): a damaged file.
  try {
    parsed = reader->parse(text, text + size, root_.get(), &errors);
  } catch (const std::exception& e) {
    // Parsing may have stopped with the tree half built, so the tree is emptied as well.
    errors = e.what();
    *root_ = Json::Value();
  }
  if (!parsed) {
    AddMessage(BF_GENERAL_ERROR, Platform::FromUtf8(errors));
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x102, L"JSONFilter.Read parse error, streamlen(%u), err-msg(%S)",
        static_cast<unsigned>(size), errors.c_str());
  }
  if (GetResult() == 0) {
    if (!(GetFlags() & BF_MODE_NO_FILE_HEADER)) {
      SetFileID(name ? name : L"");
      // Indexing by name throws on an array or a plain value. Such a root gives a null cursor
      // instead, and header members read through it report BF_MISSING.
      current_ = root_->isObject() ? &(*root_)["FileHeader"] : nullptr;
      DoFileHeader(*this);
      current_ = root_.get();
    }
    if (GetResult() == 0) {
      IBlockObject* rootObject = object;
      DoIONamedBO(name, &rootObject, 0);
      if (frame) frame->DoBlockFooter(0);
    }
  }
  // A damaged frame around the text is a fault of the file like any other.
  if (frame) {
    AppendMessagesOf(frame.get());
    if (frame->GetResult() > GetResult()) SetStatus(frame->GetResult());
  }
  const std::int16_t result = EndRun();
  // Runs after EndRun so that it sees the final result; a non-zero result below BF_FIRST_ERROR
  // still counts as loaded.
  if (result < BF_FIRST_ERROR && object) object->DoAfterLoading(this);
  return result;
}

// ---- members ------------------------------------------------------------------------------

void TJSONFilter::WriteMember(const wchar_t* name, Json::Value value) {
  if (!current_ || !(current_->isObject() || current_->isNull() || current_->isArray())) {
    AddMessage(BF_MISSING, L"");
    return;
  }
  if (!IsListEndExpected()) {
    (*current_)[MemberName(name)] = std::move(value);
    return;
  }
  // The first element moves the cursor to the array and keeps the enclosing object in parent_.
  // Writing 5 and then 6 under A gives {"A":[5]} with listIndex_ 1, then {"A":[5,6]} with
  // listIndex_ 2.
  if (listIndex_ < 0) {
    parent_ = current_;
    current_ = &(*current_)[MemberName(name)];
    current_->append(std::move(value));
    listIndex_ = 1;
  } else {
    current_->append(std::move(value));
    ++listIndex_;
  }
}

// Returns a pointer into the tree, valid as long as the tree is, or null after recording a
// message. Members are looked up with find, which unlike indexing adds nothing to the document. In
// a list each call gives the next element: for [5,6] the calls return 5, 6 and then null with
// BF_END_OF_LIST, which also resets the list state and puts the cursor back on the enclosing
// object.
const Json::Value* TJSONFilter::ReadMember(const wchar_t* name) {
  if (!current_) {
    AddMessage(BF_MISSING, L"");
    return nullptr;
  }
  const std::string key = MemberName(name);
  if (!IsListEndExpected()) {
    const Json::Value* found =
        current_->isObject() ? current_->find(key.data(), key.data() + key.size()) : nullptr;
    // A member the document lacks is missing, as in the other formats, not one of a wrong type.
    if (!found) AddMessage(BF_MISSING, L"");
    return found;
  }
  if (listIndex_ < 0) {
    parent_ = current_;
    const Json::Value* found =
        current_->isObject() ? current_->find(key.data(), key.data() + key.size()) : nullptr;
    if (found && !found->isArray() && !found->isNull()) {
      AddMessage(BF_MISSING, L"");
      // A member that is no list ends the list rather than being indexed into.
      SetListEndExpected(false);
      return nullptr;
    }
    if (found) current_ = const_cast<Json::Value*>(found);
    listIndex_ = 0;
    // A list the document lacks reads as an empty one, so this reports the end of the list and not
    // BF_MISSING.
    if (!found) {
      AddMessage(BF_END_OF_LIST, L"");
      SetListEndExpected(false);
      listIndex_ = -1;
      current_ = parent_;
      return nullptr;
    }
  }
  if (current_->isArray() && listIndex_ < static_cast<std::int32_t>(current_->size()))
    return &(*current_)[static_cast<Json::ArrayIndex>(listIndex_++)];
  AddMessage(BF_END_OF_LIST, L"");
  SetListEndExpected(false);
  listIndex_ = -1;
  current_ = parent_;
  return nullptr;
}

std::int16_t TJSONFilter::WriteValueText(const wchar_t* name, const std::string& text) {
  WriteMember(name, Json::Value(text));
  return GetResult();
}

bool TJSONFilter::ReadValueText(const wchar_t* name, std::string& text) {
  const Json::Value* member = ReadMember(name);
  if (!member) return false;
  if (!member->isString()) {
    AddMessage(BF_WRONG_TYPE, L"");
    return false;
  }
  text = member->asString();
  return true;
}

namespace {

// A number the field cannot hold is a mistyped value, not a fault of the program.
template <typename T, typename Conv>
bool ConvertNumber(const Json::Value& member, T* value, Conv convert) {
  // Booleans are taken as 1 and 0. asUInt throws on -1, for example; the assignment comes after
  // the conversion, so *value then stays unchanged.
  if (!(member.isNumeric() || member.isBool())) return false;
  try {
    *value = static_cast<T>(convert(member));
    return true;
  } catch (const Json::Exception&) {
    return false;
  }
}

}  // namespace

// Generates one DoIO method for a number type. Make casts to the type stored in the JSON value,
// and Conv is an expression on v that reads it back. A null pointer skips the member and returns
// the current result; a missing or mistyped member leaves *value as it was.
#define QRB_JSON_NUMBER(Method, Type, Make, Conv)                                            \
  std::int16_t TJSONFilter::Method(const wchar_t* name, Type* value) {                       \
    if (!value) return GetResult();                                                          \
    if (GetDirection() == BF_DIR_WRITE) {                                                    \
      WriteMember(name, Json::Value(Make(*value)));                                          \
      return GetResult();                                                                    \
    }                                                                                        \
    const Json::Value* member = ReadMember(name);                                            \
    if (member && !ConvertNumber(*member, value, [](const Json::Value& v) { return Conv; })) \
      AddMessage(BF_WRONG_TYPE, L"");                                                        \
    return GetResult();                                                                      \
  }

QRB_JSON_NUMBER(DoIOUInt8, std::uint8_t, static_cast<Json::UInt>, v.asUInt())
QRB_JSON_NUMBER(DoIOUInt16, std::uint16_t, static_cast<Json::UInt>, v.asUInt())
QRB_JSON_NUMBER(DoIOUInt32, std::uint32_t, static_cast<Json::UInt>, v.asUInt())
QRB_JSON_NUMBER(DoIOInt16, std::int16_t, static_cast<Json::Int>, v.asInt())
QRB_JSON_NUMBER(DoIOInt32, std::int32_t, static_cast<Json::Int>, v.asInt())
QRB_JSON_NUMBER(DoIODouble, double, static_cast<double>, v.asDouble())
#undef QRB_JSON_NUMBER

template <typename T>
std::int16_t TJSONFilter::DoIOHex(const wchar_t* name, T* value, std::uint64_t bits) {
  // bits is the value already widened to 64 bits, so the text has 18 characters for any T: 0x and
  // 16 digits. Reading cuts the number to the width of T through its unsigned type: 64 set bits
  // become 255 for an 8-bit T, and then -1 if it is signed.
  if (GetDirection() == BF_DIR_WRITE) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llX", static_cast<unsigned long long>(bits));
    return WriteValueText(name, buffer);
  }
  std::string text;
  if (!ReadValueText(name, text)) return GetResult();
  std::int64_t number = 0;
  if (Platform::TextToInt64(Platform::FromUtf8(text), number))
    *value =
        static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(number)));
  return GetResult();
}

// Widening through int64_t extends the sign, so -2 is written as 0xFFFFFFFFFFFFFFFE.
std::int16_t TJSONFilter::DoIOInt8(const wchar_t* name, std::int8_t* value) {
  if (!value) return GetResult();
  return DoIOHex(name, value, static_cast<std::uint64_t>(static_cast<std::int64_t>(*value)));
}

// Characters travel as 16-bit units, so 'A' is written as 0x0000000000000041 whatever the size of
// wchar_t. unit starts from the current value, which a failed read then hands back.
std::int16_t TJSONFilter::DoIOWChar(const wchar_t* name, wchar_t* value) {
  if (!value) return GetResult();
  std::uint16_t unit = static_cast<std::uint16_t>(*value);
  const std::int16_t result = DoIOHex(name, &unit, unit);
  if (GetDirection() != BF_DIR_WRITE) *value = static_cast<wchar_t>(unit);
  return result;
}

std::int16_t TJSONFilter::DoIOInt64(const wchar_t* name, std::int64_t* value) {
  if (!value) return GetResult();
  return DoIOHex(name, value, static_cast<std::uint64_t>(*value));
}

std::int16_t TJSONFilter::DoIOBool(const wchar_t* name, bool* value) {
  if (!value) return GetResult();
  if (GetDirection() == BF_DIR_WRITE) {
    WriteMember(name, Json::Value(*value));
    return GetResult();
  }
  const Json::Value* member = ReadMember(name);
  if (!member) return GetResult();
  // Only true and false are taken: a number is a wrong type here, although the number fields
  // accept booleans.
  if (member->isBool()) *value = member->asBool();
  else AddMessage(BF_WRONG_TYPE, L"");
  return GetResult();
}

// ---- blocks -------------------------------------------------------------------------------

const char* TJSONFilter::NamedBOLockLabel() const {
  return QRB_LOCK_SITE("TJSONFilter::DoIONamedBO");
}

// Moves the cursor to the block's value and makes the sub-filter on it. When reading outside a
// list, idGiven decides how an absent block is reported: BF_OTHER_ID with an ID, BF_MISSING
// without one.
void TJSONFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                                std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                                bool extendedSize) {
  const std::string key = MemberName(name);
  const bool writing = GetDirection() == BF_DIR_WRITE;
  // Inside a list that has begun, the cursor stands on the list's array.
  const bool inList = IsListEndExpected() && listIndex_ >= 0;
  const bool usable =
      current_ && (current_->isObject() || current_->isNull() || (inList && current_->isArray()));
  if (!usable) {
    AddMessage(writing ? BF_MISSING : (idGiven ? BF_OTHER_ID : BF_MISSING), L"");
  } else if (!IsListEndExpected() && !writing && !idGiven &&
             !(current_->isObject() && current_->isMember(key))) {
    // A block read without an ID is a value's: one the document lacks is missing, so that a
    // list of such values read until one is missing ends.
    AddMessage(BF_MISSING, L"");
  } else if (!IsListEndExpected()) {
    parent_ = current_;
    current_ = &(*current_)[key];
    // If the key was absent, indexing has just added it as a null member; it is removed again and
    // the cursor restored before the block is reported.
    if (!writing && current_->isNull() && idGiven) {
      parent_->removeMember(key);
      current_ = parent_;
      parent_ = nullptr;
      AddMessage(BF_OTHER_ID, L"");
    }
  } else if (writing) {
    // The first element enters two levels: listHolder_ keeps the object, parent_ the array and
    // current_ the new element. Under P the tree grows from {"P":[{}]} to {"P":[{},{}]}; the
    // second element starts from the array because AfterSubBlock has returned there.
    if (listIndex_ < 0) {
      listHolder_ = current_;
      current_ = &(*current_)[key];
      parent_ = current_;
      current_ = &current_->append(Json::Value(Json::objectValue));
      listIndex_ = 1;
    } else {
      parent_ = current_;
      current_ = &current_->append(Json::Value(Json::objectValue));
      ++listIndex_;
    }
  } else {
    if (listIndex_ < 0) {
      listHolder_ = current_;
      current_ = &(*current_)[key];
      if (current_->isArray() || current_->isNull()) {
        listIndex_ = 0;
      } else if (idGiven) {
        listHolder_->removeMember(key);
        current_ = listHolder_;
        listHolder_ = nullptr;
        AddMessage(BF_OTHER_ID, L"");
      } else {
        // A member that is no list: the list ends instead of indexing into it.
        listIndex_ = 0;
      }
    }
    // A missing or null list has no elements, so it ends here on its first access.
    if (GetResult() == 0) {
      parent_ = current_;
      if (current_->isArray() && listIndex_ < static_cast<std::int32_t>(current_->size())) {
        current_ = &(*current_)[static_cast<Json::ArrayIndex>(listIndex_++)];
      } else {
        AddMessage(BF_END_OF_LIST, L"");
        SetListEndExpected(false);
        listIndex_ = -1;
      }
    }
  }
  // Made even after a failure, so that subFilter is set on every return; only its header depends
  // on the result. ReleaseSubFilter deletes it.
  auto* sub = new TJSONFilter(this);
  subFilter = sub;
  if (GetResult() == 0) sub->DoBlockHeader(name, id, option, idGiven, sizeHint, extendedSize);
}

// JSON needs no header: the member name identifies a block and the value's own brackets bound it,
// so ID, option and size are not stored.
void TJSONFilter::DoBlockHeader(const wchar_t*, std::uint32_t*, std::uint32_t*, bool, std::int32_t,
                                bool) {}

bool TJSONFilter::HasChildBlock(const wchar_t* name) {
  return current_ && current_->isObject() && current_->isMember(MemberName(name));
}

void TJSONFilter::ReleaseSubFilter(TextBlockFilter* subFilter) { delete subFilter; }

void TJSONFilter::AfterSubBlock(std::uint32_t) {
  // After the last element of a list the block ends here, as in the binary formats, so that
  // the container makes no element only to throw it away again.
  if (GetDirection() == BF_DIR_READ && IsListEndExpected() && listIndex_ >= 0 && parent_ &&
      parent_->isArray() && listIndex_ >= static_cast<std::int32_t>(parent_->size()) &&
      GetResult() == 0) {
    // With an array of two elements listIndex_ is already 2 once the second has been entered, so
    // the end of that element reports the end of the block.
    AddMessage(BF_END_OF_BLOCK, L"");
    SetListEndExpected(false);
    listIndex_ = -1;
  }
  // A list that ended on its first access returns the cursor to the object holding it; otherwise
  // the cursor goes up one level, which within a list is the array.
  if (listHolder_ && GetResult() == BF_END_OF_LIST) current_ = listHolder_;
  else if (parent_) current_ = parent_;
  // A BeginSubBlock that finds no usable cursor sets neither pointer, so values left over from an
  // earlier block would move the cursor to the wrong place.
  parent_ = nullptr;
  listHolder_ = nullptr;
}

}  // namespace Bo_ns
