#pragma once
// The XML form of an object tree: one element per value holding its text, one element per
// child object holding a "BlockInfo" and the child's values and children, under a document
// element "QRB". Written as UTF-16LE with a byte-order mark; read back from the same form.
#include <cstdint>
#include <memory>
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

  // The document of the last read (owned by the root filter until the next run or its end);
  // a write makes none: its elements go to the stream as they are written.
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
  class TDocumentWriter;
  // An element of the document being written: its depth among the open elements and the
  // number it was opened under, so that an element closed since is told apart (depth -1: none).
  struct TWrittenElement {
    std::int32_t depth = -1;
    std::uint32_t serial = 0;
  };
  // The element name of name (its letters and digits); false, with an error raised, when that
  // is no XML name.
  bool ElementName(const wchar_t* name, std::string& element);
  // Opens a new block element under parent, named after the letters and digits of name.
  TWrittenElement OpenChild(TWrittenElement parent, const wchar_t* name);
  template <typename T>
  std::int16_t DoIOInteger(const wchar_t* name, T* value, int digits);
  void FreeDocument();

  // Reading: the elements of the parsed document.
  xmlNode* current_ = nullptr;
  xmlNode* previous_ = nullptr;
  xmlNode* lastList_ = nullptr;
  xmlDoc* document_ = nullptr;  // the root's
  // Writing: the root's writer, shared by its sub-filters.
  TWrittenElement writeCurrent_;
  TWrittenElement writePrevious_;
  std::unique_ptr<TDocumentWriter> ownWriter_;
  TDocumentWriter* writer_ = nullptr;
};

// Frees the process-wide pool of XML sub-filters (installed as the XML filter cache release).
void ReleaseXMLFilterPool();

}  // namespace Bo_ns
