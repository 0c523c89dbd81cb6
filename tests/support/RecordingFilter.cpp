#include "support/RecordingFilter.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"

namespace QrbTest {

using namespace Bo_ns;

const char* OpKindName(OpKind kind) {
  switch (kind) {
    case OpKind::Value: return "Value";
    case OpKind::UInt8: return "UInt8";
    case OpKind::UInt16: return "UInt16";
    case OpKind::UInt32: return "UInt32";
    case OpKind::Int8: return "Int8";
    case OpKind::WChar: return "WChar";
    case OpKind::Int16: return "Int16";
    case OpKind::Int32: return "Int32";
    case OpKind::Int64: return "Int64";
    case OpKind::Double: return "Double";
    case OpKind::Bool: return "Bool";
    case OpKind::Stream: return "Stream";
    case OpKind::BeginBO: return "BeginBO";
    case OpKind::EndBO: return "EndBO";
    case OpKind::BeginSubBlock: return "BeginSubBlock";
    case OpKind::EndSubBlock: return "EndSubBlock";
    case OpKind::ExpectListEnd: return "ExpectListEnd";
    case OpKind::Properties: return "Properties";
  }
  return "?";
}

RecordedOp MakeOp(OpKind kind, std::wstring name, std::wstring value, std::uint32_t id) {
  RecordedOp op;
  op.kind = kind;
  op.name = std::move(name);
  op.value = std::move(value);
  op.id = id;
  return op;
}

namespace {

bool IsBlockStart(OpKind k) { return k == OpKind::BeginBO || k == OpKind::BeginSubBlock; }
bool IsBlockEnd(OpKind k) { return k == OpKind::EndBO || k == OpKind::EndSubBlock; }
// Entries that carry no data and are passed over when looking for the next item.
bool IsMarker(OpKind k) { return k == OpKind::ExpectListEnd || k == OpKind::Properties; }

std::wstring Text(const wchar_t* s) { return s ? s : L""; }

std::wstring NumberText(long long v) { return std::to_wstring(v); }
std::wstring NumberText(unsigned long long v) { return std::to_wstring(v); }

long long ParseSigned(const std::wstring& s) { return std::wcstoll(s.c_str(), nullptr, 10); }
unsigned long long ParseUnsigned(const std::wstring& s) {
  return std::wcstoull(s.c_str(), nullptr, 10);
}

std::wstring HexBytes(Platform::Stream& stream) {
  std::int64_t pos = stream.Position();
  stream.SetPosition(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
  if (!bytes.empty()) stream.Read(bytes.data(), bytes.size());
  stream.SetPosition(pos);
  std::wstring out;
  for (std::uint8_t b : bytes) out += Platform::FormatW(L"%02X", b);
  return out;
}

std::vector<std::uint8_t> FromHex(const std::wstring& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::wcstoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  return out;
}

}  // namespace

RecordingFilter::RecordingFilter(std::int32_t direction, std::uint32_t flags)
    : TBlockFilterBase(static_cast<Platform::Stream*>(nullptr), flags, nullptr) {
  SetDirection(direction);
}

RecordingFilter::RecordingFilter(std::vector<RecordedOp> script, std::uint32_t flags)
    : TBlockFilterBase(static_cast<Platform::Stream*>(nullptr), flags, nullptr),
      script_(std::move(script)) {
  SetDirection(BF_DIR_READ);
}

std::vector<RecordedOp> RecordingFilter::OpsOfKind(OpKind kind) const {
  std::vector<RecordedOp> out;
  for (const auto& op : ops_)
    if (op.kind == kind) out.push_back(op);
  return out;
}

std::vector<std::wstring> RecordingFilter::ValueNames() const {
  std::vector<std::wstring> out;
  for (const auto& op : ops_)
    if (!IsBlockStart(op.kind) && !IsBlockEnd(op.kind) && !IsMarker(op.kind))
      out.push_back(op.name);
  return out;
}

std::string RecordingFilter::Dump() const {
  std::string out;
  for (const auto& op : ops_) {
    out += std::string(static_cast<std::size_t>(op.depth) * 2, ' ');
    out += OpKindName(op.kind);
    out += " " + Platform::ToUtf8(op.name) + "=" + Platform::ToUtf8(op.value);
    out += " #" + std::to_string(op.id) + " -> " + std::to_string(op.status) + "\n";
  }
  return out;
}

void RecordingFilter::Record(OpKind kind, const wchar_t* name, std::wstring value,
                             std::int16_t status, std::uint32_t id, std::uint32_t option) {
  RecordedOp op;
  op.kind = kind;
  op.name = Text(name);
  op.value = std::move(value);
  op.id = id;
  op.option = option;
  op.status = status;
  op.depth = depth_;
  ops_.push_back(std::move(op));
}

const RecordedOp* RecordingFilter::Take(OpKind kind, const wchar_t* name,
                                        std::int16_t* missStatus) {
  while (next_ < script_.size() && IsMarker(script_[next_].kind)) ++next_;
  if (next_ < script_.size() && script_[next_].kind == kind && script_[next_].name == Text(name))
    return &script_[next_++];
  // Nothing of that kind here: the end of a list when one was announced, else a missing value.
  if (IsListEndExpected()) {
    SetListEndExpected(false);
    *missStatus = BF_END_OF_LIST;
  } else {
    AddMessage(BF_MISSING, Text(name));
    *missStatus = GetResult();
  }
  return nullptr;
}

std::int16_t RecordingFilter::StatusAfterRead() const {
  std::size_t i = next_;
  while (i < script_.size() && IsMarker(script_[i].kind)) ++i;
  if (i >= script_.size() || IsBlockEnd(script_[i].kind)) return BF_END_OF_BLOCK;
  return GetResult() >= BF_FIRST_MESSAGE ? GetResult() : BF_OK;
}

bool RecordingFilter::SkipToBlockEnd() {
  bool skipped = false;
  int nested = 0;
  while (next_ < script_.size()) {
    OpKind k = script_[next_].kind;
    if (IsBlockEnd(k) && nested == 0) return skipped;
    if (IsBlockStart(k)) ++nested;
    if (IsBlockEnd(k)) --nested;
    if (!IsMarker(k)) skipped = true;
    ++next_;
  }
  return skipped;
}

template <typename T>
std::int16_t RecordingFilter::DoNumber(OpKind kind, const wchar_t* name, T* value) {
  if (!Reading()) {
    std::wstring text;
    if constexpr (std::is_same_v<T, bool>) text = *value ? L"1" : L"0";
    else if constexpr (std::is_same_v<T, double>) text = Platform::FormatW(L"%.17g", *value);
    else if constexpr (std::is_same_v<T, wchar_t>)
      text = NumberText(static_cast<unsigned long long>(*value & 0xFFFF));
    else if constexpr (std::is_signed_v<T>) text = NumberText(static_cast<long long>(*value));
    else text = NumberText(static_cast<unsigned long long>(*value));
    Record(kind, name, std::move(text), GetResult());
    return GetResult();
  }
  std::int16_t miss = 0;
  const RecordedOp* op = Take(kind, name, &miss);
  if (!op) {
    Record(kind, name, L"", miss);
    return miss;
  }
  if constexpr (std::is_same_v<T, bool>) *value = op->value == L"1";
  else if constexpr (std::is_same_v<T, double>) *value = std::wcstod(op->value.c_str(), nullptr);
  else if constexpr (std::is_signed_v<T>) *value = static_cast<T>(ParseSigned(op->value));
  else *value = static_cast<T>(ParseUnsigned(op->value));
  std::int16_t status = StatusAfterRead();
  Record(kind, name, op->value, status);
  return status;
}

std::int16_t RecordingFilter::DoIOUInt8(const wchar_t* n, std::uint8_t* v) {
  return DoNumber(OpKind::UInt8, n, v);
}
std::int16_t RecordingFilter::DoIOUInt16(const wchar_t* n, std::uint16_t* v) {
  return DoNumber(OpKind::UInt16, n, v);
}
std::int16_t RecordingFilter::DoIOUInt32(const wchar_t* n, std::uint32_t* v) {
  return DoNumber(OpKind::UInt32, n, v);
}
std::int16_t RecordingFilter::DoIOInt8(const wchar_t* n, std::int8_t* v) {
  return DoNumber(OpKind::Int8, n, v);
}
std::int16_t RecordingFilter::DoIOWChar(const wchar_t* n, wchar_t* v) {
  return DoNumber(OpKind::WChar, n, v);
}
std::int16_t RecordingFilter::DoIOInt16(const wchar_t* n, std::int16_t* v) {
  return DoNumber(OpKind::Int16, n, v);
}
std::int16_t RecordingFilter::DoIOInt32(const wchar_t* n, std::int32_t* v) {
  return DoNumber(OpKind::Int32, n, v);
}
std::int16_t RecordingFilter::DoIOInt64(const wchar_t* n, std::int64_t* v) {
  return DoNumber(OpKind::Int64, n, v);
}
std::int16_t RecordingFilter::DoIODouble(const wchar_t* n, double* v) {
  return DoNumber(OpKind::Double, n, v);
}
std::int16_t RecordingFilter::DoIOBool(const wchar_t* n, bool* v) {
  return DoNumber(OpKind::Bool, n, v);
}

std::int16_t RecordingFilter::DoIOValue(const wchar_t* name, IBlockValue* value, const void*) {
  if (!Reading()) {
    Record(OpKind::Value, name, value ? value->GetAsText(false) : L"", GetResult());
    return GetResult();
  }
  std::int16_t miss = 0;
  const RecordedOp* op = Take(OpKind::Value, name, &miss);
  if (!op) {
    Record(OpKind::Value, name, L"", miss);
    return miss;
  }
  if (value) value->SetAsText(op->value);
  std::int16_t status = StatusAfterRead();
  Record(OpKind::Value, name, op->value, status);
  return status;
}

std::int16_t RecordingFilter::DoIOStream(const wchar_t* name, Platform::Stream* stream) {
  if (!Reading()) {
    Record(OpKind::Stream, name, stream ? HexBytes(*stream) : L"", GetResult());
    return GetResult();
  }
  std::int16_t miss = 0;
  const RecordedOp* op = Take(OpKind::Stream, name, &miss);
  if (!op) {
    Record(OpKind::Stream, name, L"", miss);
    return miss;
  }
  if (stream) {
    std::vector<std::uint8_t> bytes = FromHex(op->value);
    stream->SetSize(0);
    stream->SetPosition(0);
    if (!bytes.empty()) stream->Write(bytes.data(), bytes.size());
    stream->SetPosition(0);
  }
  std::int16_t status = StatusAfterRead();
  Record(OpKind::Stream, name, op->value, status);
  return status;
}

std::int16_t RecordingFilter::DoIONamedBO(const wchar_t* name, IBlockObject** object,
                                          std::uint32_t id) {
  IBlockObject* child = object ? *object : nullptr;
  if (!Reading()) {
    std::uint32_t blockID = id != 0 ? id : (child ? child->GetID() : 0);
    Record(OpKind::BeginBO, name, L"", GetResult(), blockID);
    ++depth_;
    if (child) child->DoIOObject(this);
    --depth_;
    Record(OpKind::EndBO, name, L"", GetResult(), blockID);
    return GetResult();
  }
  // Reading: an expected ID that the next block does not carry leaves the block unread.
  std::size_t at = next_;
  while (at < script_.size() && IsMarker(script_[at].kind)) ++at;
  if (id != 0 && at < script_.size() && script_[at].kind == OpKind::BeginBO &&
      script_[at].name == Text(name) && script_[at].id != id) {
    Record(OpKind::BeginBO, name, L"", BF_OTHER_ID, script_[at].id);
    return BF_OTHER_ID;
  }
  std::int16_t miss = 0;
  const RecordedOp* op = Take(OpKind::BeginBO, name, &miss);
  if (!op) {
    Record(OpKind::BeginBO, name, L"", miss, id);
    return miss;
  }
  std::uint32_t blockID = op->id;
  Record(OpKind::BeginBO, name, L"", GetResult(), blockID);
  ++depth_;
  if (child) {
    if (!(child->GetOptions() & BO_OPT_KEEP_ID_ON_READ)) child->SetID(blockID, 1);
    child->DoIOObject(this);
  }
  if (SkipToBlockEnd()) AddMessage(BF_BLOCK_TOO_LONG, Text(name));
  if (next_ < script_.size()) ++next_;  // the EndBO
  --depth_;
  std::int16_t status = StatusAfterRead();
  Record(OpKind::EndBO, name, L"", status, blockID);
  return status;
}

std::int16_t RecordingFilter::DoIOProperties(IQRBPropertyManager*) {
  Record(OpKind::Properties, L"", L"", GetResult());
  return 0;
}

void RecordingFilter::ExpectListEnd() {
  Record(OpKind::ExpectListEnd, L"", L"", GetResult());
  TBlockFilterBase::ExpectListEnd();
}

void RecordingFilter::BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name,
                                    std::uint32_t* id, std::uint32_t* option, bool, std::int32_t,
                                    bool) {
  subFilter = this;
  if (!Reading()) {
    Record(OpKind::BeginSubBlock, name, L"", GetResult(), id ? *id : 0, option ? *option : 0);
    ++depth_;
    return;
  }
  std::int16_t miss = 0;
  const RecordedOp* op = Take(OpKind::BeginSubBlock, name, &miss);
  if (op) {
    if (id) *id = op->id;
    if (option) *option = op->option;
  }
  Record(OpKind::BeginSubBlock, name, L"", GetResult(), op ? op->id : 0, op ? op->option : 0);
  ++depth_;
}

std::int32_t RecordingFilter::EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) {
  subFilter = this;
  --depth_;
  if (Reading()) {
    if (SkipToBlockEnd()) AddMessage(BF_BLOCK_TOO_LONG, L"");
    if (next_ < script_.size() && script_[next_].kind == OpKind::EndSubBlock) ++next_;
  }
  Record(OpKind::EndSubBlock, L"", L"", GetResult(), 0, option);
  return GetBlockSize();
}

std::int16_t RecordingFilter::Write(const wchar_t* name, IBlockObject* object) {
  SetDirection(BF_DIR_WRITE);
  IBlockObject* root = object;
  DoIONamedBO(name, &root, 0);
  return GetRunResult();
}

std::int16_t RecordingFilter::Read(const wchar_t* name, IBlockObject* object) {
  SetDirection(BF_DIR_READ);
  IBlockObject* root = object;
  DoIONamedBO(name, &root, 0);
  return GetRunResult();
}

}  // namespace QrbTest
