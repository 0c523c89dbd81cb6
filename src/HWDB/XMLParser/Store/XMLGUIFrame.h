#pragma once
// The editor frames of an XML class: TXMLGUIFrameDef with its nested control definitions
// (TXMLGUIControlDef), from which the editor container builds an object's property editors.
#include <cstdint>
#include <memory>

#include "HWDB/XMLParser/Store/HWInfoBase.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class TXMLGUIControlDef : public THWFieldsInfo {
 public:
  explicit TXMLGUIControlDef(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::TXMLGUIControlDef"; }
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

class TXMLGUIFrameDef : public THWInfo {
 public:
  explicit TXMLGUIFrameDef(Bo_ns::IBlockObject* parent);
  ~TXMLGUIFrameDef() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::TXMLGUIFrameDef"; }
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The frame's hash, computed once the frame has controls; stays 0 without.
  virtual std::uint32_t* GetHash();

  // The EDITOR handler; enclosing is the control the element stands in, or null.
  TXMLGUIControlDef* AddControl(xmlNode* element, TXMLGUIControlDef* enclosing);
  THWDBObjectVector& GetControls() { return *controls_; }

 private:
  std::unique_ptr<THWDBObjectVector> controls_;
  std::uint32_t hash_ = 0;
};

}  // namespace Hwinfo_ns
