#pragma once
// A pass that writes a text listing of an object tree: one section per object, one line per
// streamed value, references shown as text. Callers may add lines of their own; the file is
// written when the filter is destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

class IQRBClass;

struct TBlockFilterRefExportData {
  struct TEntry {
    std::wstring name;
    std::wstring value;
  };
  using TEntryMap = std::map<std::uint32_t, TEntry>;  // keyed by the CRC-32 of the name
  std::wstring fileName;
  std::wstring currentSection;
  std::map<std::wstring, TEntryMap> sections;
  std::uint32_t itemCount = 0;
  bool written = false;
};

class TBlockFilterRefExport : public PassFilterBase {
 public:
  explicit TBlockFilterRefExport(const std::wstring& fileName);
  // Writes the listing unless WriteListing already did.
  ~TBlockFilterRefExport() override;

  void AddEntry(const std::wstring& section, const std::wstring& name, const std::wstring& value);
  // Writes the file now; false (and logged) when it cannot be created. Later calls do nothing.
  bool WriteListing();

  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;
  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }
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

  const TBlockFilterRefExportData& GetData() const { return *data_; }

  static std::wstring GetSinkKindName(int kind);

 private:
  void ExportClassValue(IQRBClass* object, const wchar_t* name);
  std::int16_t Line(const wchar_t* name, const std::wstring& value);
  std::unique_ptr<TBlockFilterRefExportData> data_;
};

}  // namespace Bo_ns
