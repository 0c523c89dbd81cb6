#pragma once
// What the two document formats (XML and JSON) share: a child object is a named element or
// member without a block header of the binary kind, a value is a text, and a stream is the hex
// text of its bytes after a size value. Each format keeps its own cursor and number forms.
#include <cstdint>
#include <string>

#include "QRBData/BlockFilter.h"

namespace Bo_ns {

class TextBlockFilter : public TBlockFilterBase {
 public:
  using TBlockFilterBase::TBlockFilterBase;

  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  // Writes the size as name + "Size", then the bytes from the current position as hex text;
  // reading writes the bytes of that text at the stream's current position.
  std::int16_t DoIOStream(const wchar_t* name, Platform::Stream* stream) override;
  // Writing passes over an absent object and an empty container asked for by ID; reading hands
  // the block to the object given, or to the current object's child for the ID, and empties the
  // object when its block is missing.
  std::int16_t DoIONamedBO(const wchar_t* name, IBlockObject** object, std::uint32_t id) override;
  std::int32_t EndSubBlock(TBlockFilter*& subFilter, std::uint32_t option) override;
  // A document has no compressed blocks.
  void BeginCompressedBlock(TBlockFilter*&) override {}
  void EndCompressedBlock(TBlockFilter*&) override {}

  virtual void DoBlockHeader(const wchar_t* name, std::uint32_t* id, std::uint32_t* option,
                             bool idGiven, std::int32_t sizeHint, bool extendedSize) = 0;
  virtual void DoBlockFooter(std::uint32_t option);
  // Whether the current element or object holds a child block of that name (the documents
  // find blocks by name, not by ID).
  virtual bool HasChildBlock(const wchar_t* name) = 0;

  // The element or member name of a value or block: the name's ASCII letters and digits
  // (RemoveNonAlphanumeric), made straight into the narrow text the documents use.
  static std::string AlphanumericName(const wchar_t* name);

 protected:
  // Appends the value's text (UTF-8) under the name.
  virtual std::int16_t WriteValueText(const wchar_t* name, const std::string& text) = 0;
  // The text of the named value; false when there is none to read (the status says why).
  virtual bool ReadValueText(const wchar_t* name, std::string& text) = 0;
  // The switch handed to a value's GetAsText when it is written.
  virtual bool ValueTextSwitch() const = 0;
  virtual const char* NamedBOLockLabel() const = 0;
  // A container whose block is missing is emptied through its Clear rather than silently.
  virtual bool ClearsContainerOfMissingBlock() const = 0;
  virtual void ReleaseSubFilter(TextBlockFilter* subFilter) = 0;
  // Puts the cursor back after a child block and marks the end of a list that is used up.
  virtual void AfterSubBlock(std::uint32_t option) = 0;
};

}  // namespace Bo_ns
