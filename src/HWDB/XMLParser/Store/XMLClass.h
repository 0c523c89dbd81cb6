#pragma once
// The XML-defined data classes of a data set as stored: TXMLClass with its numbered property
// groups (TXMLPropertyGroup) of properties (TXMLProperty) and its editor frames.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "HWDB/XMLParser/Store/XMLClassCache.h"
#include "QRBData/XMLClassDef.h"

typedef struct _xmlNode xmlNode;

namespace Bo_ns {
class TCharFilter;
}

namespace Hwinfo_ns {

class TXMLProperty;
class TXMLGUIFrameDef;

// The filter that property names of XML classes must pass (mode 1).
extern const Bo_ns::TCharFilter CharFilterXMLPropertyName;

// CRC-32 over the UTF-16 text "%04u_%04u_%s_%s" of the four values, upper-cased.
std::uint32_t MakePropertyUniqueID(std::uint32_t groupID, std::uint32_t propertyID,
                                   const std::wstring& dataType, const std::wstring& name);

// Its fields are held as values until its property table is first used (THWFieldsInfo).
class TXMLProperty : public THWFieldsInfo {
 public:
  // Positions in XMLPropertyFields().
  static constexpr std::size_t kNameField = 1;
  static constexpr std::size_t kFlagsField = 12;

  explicit TXMLProperty(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::TXMLProperty"; }
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // Sets the bits in "Flags", in the values or the table, whichever holds them.
  void AddFlags(std::uint32_t bits);
};

class TXMLPropertyGroup : public THWFieldsInfo {
 public:
  explicit TXMLPropertyGroup(Bo_ns::IBlockObject* parent);
  ~TXMLPropertyGroup() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::TXMLPropertyGroup"; }
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The PROPERTY handler; the property stays appended even when it is reported.
  TXMLProperty* AddProperty(xmlNode* element);
  THWDBObjectVector& GetProperties() { return *properties_; }

 private:
  std::unique_ptr<THWDBObjectVector> properties_;
};

class TXMLClass : public THWFieldsInfo, public Bo_ns::IXMLClass {
 public:
  explicit TXMLClass(Bo_ns::IBlockObject* parent);
  ~TXMLClass() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::TXMLClass"; }
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IXMLClass
  void ListGUIFrameControls(const std::wstring& frameName, Bo_ns::TObjectsList* list) override;
  std::uint32_t GetGUIFrameHash(const std::wstring& frameName) override;
  std::wstring GetGUIFrameLabel(const std::wstring& frameName) override;
  Bo_ns::IQRBPropertyManager* FindProperty(const std::wstring& name) override;
  void CacheClassDef() override;

  // The SUBBLOCK and GUIFRAME handlers; null when the group is refused.
  TXMLPropertyGroup* AddPropertyGroup(xmlNode* element);
  TXMLGUIFrameDef* AddGUIFrame(xmlNode* element);

  // The import-time index of property names (upper-cased, letters and digits only).
  void IndexProperty(const std::wstring& name, TXMLProperty* property);
  const std::set<TXMLProperty*>* FindIndexed(const std::wstring& name) const;

  THWDBObjectVector& GetGroups() { return *groups_; }
  THWDBObjectVector& GetGUIFrames() { return *frames_; }
  TXMLGUIFrameDef* FindGUIFrame(const std::wstring& frameName);

  // The definition that the data set's load numbered load prepared when it read the class,
  // handed over once; null for any other load. What was prepared goes either way.
  TPreparedClassDefPtr TakePrepared(std::uint64_t load);

 private:
  TPreparedClassDefPtr prepared_;
  std::uint64_t preparedLoad_ = 0;
  std::unique_ptr<THWDBObjectVector> groups_;
  std::unique_ptr<THWDBObjectVector> frames_;
  std::map<std::wstring, std::set<TXMLProperty*>> nameIndex_;
};

// The stored fields of an XML class property, in their order.
const THWPlainFields& XMLPropertyFields();

// The key of the name index: upper-cased, every character outside A-Z, a-z, 0-9 removed.
std::wstring XMLPropertyIndexKey(const std::wstring& name);

}  // namespace Hwinfo_ns
