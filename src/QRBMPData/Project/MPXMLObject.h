#pragma once
// The model object whose property set comes from a class definition of the hardware database,
// and the data type that lets a property hold such an object.
#include <cstdint>
#include <string>

#include "QRBData/XMLDefined.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TMPXMLObject;

class TMPXMLObject : public TMPObject, public Bo_ns::TQRBXMLDefined {
 public:
  // With options bit 1 the definition name is also the prefix of the unique name.
  TMPXMLObject(Bo_ns::IBlockObject* parent, std::uint32_t id, std::uint8_t flag,
               std::uint16_t options, const std::wstring& classDefName);
  // The class factory's form: parameter 0 names the definition; a parameter 1 initialises the
  // object (a statement list when it holds ':', else the value of the "PROPGROUP_1" property).
  TMPXMLObject(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info);
  ~TMPXMLObject() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPXMLObject"; }

  Bo_ns::IQRBClass* Clone() override { return nullptr; }
  bool IsValueType() override { return false; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

  // IQRBXMLDefined owner side
  Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefBuffer() override;
  bool CheckExpression(const std::wstring& text) override;
  Bo_ns::IQRBPropertyManager* GetPropertyManager() override { return this; }
  Bo_ns::IBlockObject* GetProjectItem() override;

 private:
  void SelectDefinition(const std::wstring& name, std::uint16_t options);
  void InitFromText(const std::wstring& text);
  std::wstring text_;
};

// The data type of a property that holds an XML-defined object of the named definition.
class TQRBXMLObjectDef : public Bo_ns::TBaseQRBDataTypeDef {
 public:
  TQRBXMLObjectDef(const std::wstring& definitionName, const std::wstring& typeName);
  // A definition whose objects are of another class than TMPXMLObject.
  TQRBXMLObjectDef(const Bo_ns::TQRBClassID* classID, const std::wstring& definitionName);
  const std::wstring& GetText() const { return definitionName_; }
  const std::wstring& GetTypeName() const { return typeName_; }

 private:
  std::wstring definitionName_;
  std::wstring typeName_;
};

}  // namespace Mpd_ns
