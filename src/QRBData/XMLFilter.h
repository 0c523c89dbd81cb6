#pragma once
// The XML form of an object tree: one element per value holding its text, one element per
// child object holding a "BlockInfo" and the child's values and children, under a document
// element "QRB". Written as UTF-16LE with a byte-order mark; read back from the same form.
#include <cstdint>
#include <string>

#include "QRBData/TextBlockFilter.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace Bo_ns {

class TXMLFilter : public TextBlockFilter {
 public:
  TXMLFilter(Platform::Stream* stream, std::uint32_t flags, const TBlockFilterVersion* versions);
  TXMLFilter(const std::wstring& fileName, std::uint32_t flags,
             const TBlockFilterVersion* versions);
  // A sub-filter: starts on the parent's current element.
  explicit TXMLFilter(TBlockFilter* parent);
  ~TXMLFilter() override;

  std::wstring GetFilterName() const override { return L"TXMLFilter"; }
  std::int16_t Read(const wchar_t* name, IBlockObject* object) override;
  std::int16_t Write(const wchar_t* name, IBlockObject* object) override;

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

  void BeginSubBlock(TBlockFilter*& subFilter, const wchar_t* name, std::uint32_t* id,
                     std::uint32_t* option, bool idGiven, std::int32_t sizeHint,
                     bool extendedSize) override;
  void DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option, bool idGiven,
                     std::int32_t sizeHint, bool extendedSize) override;
  bool HasChildBlock(const wchar_t* name) override;

  // The document of the last run (owned by the root filter until the next run or its end).
  xmlDoc* GetDocument() const { return document_; }

 protected:
  std::int16_t WriteValueText(const wchar_t* name, const std::string& text) override;
  bool ReadValueText(const wchar_t* name, std::string& text) override;
  bool ValueTextSwitch() const override;
  const char* NamedBOLockLabel() const override;
  bool ClearsContainerOfMissingBlock() const override { return false; }
  void ReleaseSubFilter(TextBlockFilter* subFilter) override;
  void AfterSubBlock(std::uint32_t option) override;

 private:
  // The child element for a read; null (with 100, 2 or 3 raised) when there is none.
  xmlNode* FindChild(xmlNode* parent, const wchar_t* name, bool optional);
  // Appends a new element named after the letters and digits of name.
  xmlNode* AppendChild(xmlNode* parent, const wchar_t* name, const std::string& text);
  template <typename T>
  std::int16_t DoIOInteger(const wchar_t* name, T* value, int digits);
  void FreeDocument();

  xmlNode* current_ = nullptr;
  xmlNode* previous_ = nullptr;
  xmlNode* lastList_ = nullptr;
  xmlDoc* document_ = nullptr;  // the root's
};

// Frees the process-wide pool of XML sub-filters (installed as the XML filter cache release).
void ReleaseXMLFilterPool();

}  // namespace Bo_ns
