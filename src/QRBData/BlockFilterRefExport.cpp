#include "QRBData/BlockFilterRefExport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

namespace {

bool IsAllowedNameChar(wchar_t ch) {
  static const std::wstring allowed =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-#()"
      L"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC~/\\$.:";
  return allowed.find(ch) != std::wstring::npos;
}

std::uint32_t NameKey(const std::wstring& name) {
  std::string bytes = Platform::ToUtf16LE(name);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return Qrbutil_ns::CalcStreamCRC32(stream, 0);
}

// Sections sort by UTF-16 code units, which differs from wchar_t order only above U+FFFF.
bool Utf16Less(const std::wstring& a, const std::wstring& b) {
  return Platform::ToUtf16(a) < Platform::ToUtf16(b);
}

}  // namespace

TBlockFilterRefExport::TBlockFilterRefExport(const std::wstring& fileName)
    : PassFilterBase(Setup{L"RefExport", "TBlockFilterRefExport", BF_TYPE_REF_EXPORT, BF_DIR_WRITE,
                           BF_MODE_PASS | BF_MODE_ANALYSE, true, true,
                           QRB_LOCK_SITE("TBlockFilterRefExport::Write")}),
      data_(std::make_unique<TBlockFilterRefExportData>()) {
  data_->fileName = fileName;
}

TBlockFilterRefExport::~TBlockFilterRefExport() { WriteListing(); }

void TBlockFilterRefExport::AddEntry(const std::wstring& section, const std::wstring& name,
                                     const std::wstring& value) {
  std::wstring base;
  base.reserve(name.size());
  for (wchar_t ch : name) base.push_back(IsAllowedNameChar(ch) ? ch : L'_');
  base = Platform::ToUpper(base);

  TBlockFilterRefExportData::TEntryMap& entries = data_->sections[section];
  std::wstring unique = base;
  std::uint32_t key = NameKey(unique);
  unsigned i = 1;
  while (entries.count(key)) {
    unique = Platform::FormatW(L"%s_%u", base.c_str(), i);
    key = NameKey(unique);
    ++i;
  }
  std::wstring text = value;
  if (i > 1) text += L" (Name not unique)";
  entries.emplace(key, TBlockFilterRefExportData::TEntry{unique, text});
  ++data_->itemCount;
}

bool TBlockFilterRefExport::WriteListing() {
  if (data_->written) return true;
  data_->written = true;
  std::FILE* file = std::fopen(Platform::ToUtf8(data_->fileName).c_str(), "wb");
  if (!file) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2000, L"TBlockFilterRefExport::WriteListing - cannot create %s", data_->fileName.c_str());
    return false;
  }
  std::wstring text;
  auto line = [&text](const std::wstring& l) { text += l + L"\r\n"; };
  line(L"[__STATS__]");
  line(Platform::FormatW(L"SectionCount = %u", static_cast<unsigned>(data_->sections.size())));
  line(Platform::FormatW(L"ItemCount = %u", data_->itemCount));
  std::vector<const std::wstring*> names;
  for (const auto& [name, entries] : data_->sections) names.push_back(&name);
  std::stable_sort(names.begin(), names.end(),
                   [](const std::wstring* a, const std::wstring* b) { return Utf16Less(*a, *b); });
  for (const std::wstring* name : names) {
    line(Platform::FormatW(L"[%s]", name->c_str()));
    for (const auto& [key, entry] : data_->sections.at(*name)) {
      line(Platform::FormatW(L"%s = %s", entry.name.c_str(), entry.value.c_str()));
    }
    line(L"");
  }
  // The listing is 8-bit text; the name table's umlauts are those of code page 1252.
  std::string bytes = Platform::ToCp1252(text);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2000, L"TBlockFilterRefExport::WriteListing - cannot write %s", data_->fileName.c_str());
  }
  return ok;
}

std::wstring TBlockFilterRefExport::GetSinkKindName(int kind) {
  switch (kind) {
    case 1: return L"ITEM";
    case 2: return L"BITFIELD";
    case 3: return L"AUDIO";
    case 4: return L"LOGIC";
    case 5: return L"POTENC";
    default: return L"unknown";
  }
}

std::int16_t TBlockFilterRefExport::Line(const wchar_t* name, const std::wstring& value) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  AddEntry(data_->currentSection, name ? name : L"", value);
  return GetResult();
}

std::int16_t TBlockFilterRefExport::DoIONamedBO(const wchar_t*, IBlockObject** object,
                                                std::uint32_t) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE || !object || !*object) return GetResult();
  IBlockObject* child = *object;
  TUID path;
  if (auto* block = dynamic_cast<TBlockObject*>(child)) block->GetUID(&path);
  std::wstring saved = data_->currentSection;
  data_->currentSection = L"UID " + path.GetAsText();
  AddEntry(data_->currentSection, L"ClassType", child->GetClassName());
  try {
    RunDoIO(child, "DoIONamedBO", __LINE__);
  } catch (...) {
    data_->currentSection = saved;
    throw;
  }
  data_->currentSection = saved;
  return GetResult();
}

std::int16_t TBlockFilterRefExport::DoIOValue(const wchar_t*, IBlockValue* value, const void*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  if (auto* object = dynamic_cast<IQRBClass*>(value)) ExportClassValue(object, nullptr);
  return GetResult();
}

std::int16_t TBlockFilterRefExport::DoIOProperty(IQRBProperty* property) {
  if (GetDirection() != BF_DIR_WRITE || !property) return GetResult();
  ttyp* type = property->GetType();
  if (!type || type->GetTypeCode() != VT_USERDEFINED) return GetResult();
  IQRBClass* object = property->GetCachedValue().GetObject();
  if (!object) return GetResult();
  const std::wstring& name = property->GetName();
  if (auto* block = dynamic_cast<IBlockObject*>(object)) {
    std::wstring saved = data_->currentSection;
    DoIONamedBO(name.c_str(), &block, block->GetID());
    data_->currentSection = saved;
  } else {
    ExportClassValue(object, name.c_str());
  }
  return GetResult();
}

void TBlockFilterRefExport::ExportClassValue(IQRBClass* object, const wchar_t* name) {
  if (auto* sink = dynamic_cast<INamedDataSink*>(object)) {
    std::wstring lineName =
        Platform::FormatW(L"%s_%s", GetSinkKindName(sink->GetDataKind()).c_str(),
                          name ? name : sink->GetName().c_str());
    AddEntry(data_->currentSection, lineName, sink->GetDataText());
  }
  if (auto* string = dynamic_cast<TBVarString2*>(object)) {
    std::wstring lineName = name ? name : (string->IsObjectLabel() ? L"LABEL" : L"TEXT");
    AddEntry(data_->currentSection, lineName,
             Platform::FormatW(L"\"%s\" Flags(0x%08x)", string->GetText().c_str(),
                               string->GetLengthAndOptions()));
  }
}

std::int16_t TBlockFilterRefExport::DoIOUInt8(const wchar_t* name, std::uint8_t* value) {
  unsigned v = value ? *value : 0;
  return Line(name, Platform::FormatW(L"uint8_t %u 0x%02x", v, v));
}
std::int16_t TBlockFilterRefExport::DoIOUInt16(const wchar_t* name, std::uint16_t* value) {
  unsigned v = value ? *value : 0;
  return Line(name, Platform::FormatW(L"uint16_t %u 0x%04x", v, v));
}
std::int16_t TBlockFilterRefExport::DoIOUInt32(const wchar_t* name, std::uint32_t* value) {
  unsigned v = value ? *value : 0;
  return Line(name, Platform::FormatW(L"uint32_t %u 0x%08x", v, v));
}
std::int16_t TBlockFilterRefExport::DoIOWChar(const wchar_t* name, wchar_t* value) {
  unsigned v = value ? static_cast<std::uint16_t>(*value) : 0;
  return Line(name, Platform::FormatW(L"wchar_t %u 0x%02x", v, v));
}
std::int16_t TBlockFilterRefExport::DoIOInt8(const wchar_t* name, std::int8_t* value) {
  int v = value ? *value : 0;
  return Line(name, Platform::FormatW(L"int8_t %d 0x%02x", v, static_cast<unsigned>(v)));
}
std::int16_t TBlockFilterRefExport::DoIOInt16(const wchar_t* name, std::int16_t* value) {
  int v = value ? *value : 0;
  return Line(name, Platform::FormatW(L"int16_t %d 0x%04x", v, static_cast<unsigned>(v)));
}
std::int16_t TBlockFilterRefExport::DoIOInt32(const wchar_t* name, std::int32_t* value) {
  int v = value ? *value : 0;
  return Line(name, Platform::FormatW(L"int32_t %d 0x%08x", v, static_cast<unsigned>(v)));
}
std::int16_t TBlockFilterRefExport::DoIOInt64(const wchar_t* name, std::int64_t* value) {
  unsigned long long v = value ? static_cast<std::uint64_t>(*value) : 0;
  return Line(name, Platform::FormatW(L"int64_t %llu 0x%016llx", v, v));
}
std::int16_t TBlockFilterRefExport::DoIODouble(const wchar_t* name, double* value) {
  return Line(name, Platform::FormatW(L"double %f", value ? *value : 0.0));
}
std::int16_t TBlockFilterRefExport::DoIOBool(const wchar_t* name, bool* value) {
  return Line(name, Platform::FormatW(L"bool %s", value && *value ? L"TRUE" : L"FALSE"));
}
std::int16_t TBlockFilterRefExport::DoIOStream(const wchar_t* name, Platform::Stream* stream) {
  unsigned long long size = 0;
  std::uint32_t crc = 0;
  if (stream) {
    size = static_cast<unsigned long long>(stream->Size());
    // Measured from the current position; the caller's position is kept.
    std::int64_t position = stream->Position();
    crc = Qrbutil_ns::CalcStreamCRC32(*stream, 0);
    stream->Seek(position, Platform::SeekOrigin::Begin);
  }
  return Line(name, Platform::FormatW(L"Stream %llu Bytes, CRC32=0x%08x", size, crc));
}

}  // namespace Bo_ns
