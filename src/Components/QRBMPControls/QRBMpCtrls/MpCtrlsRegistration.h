#pragma once
// The node data that the browser trees of the project controls keep per tree node and hand
// around as edit objects, and the start-up step that registers their classes with the class
// broker and the action-parameter types of the project controls.
#include <array>
#include <cstdint>
#include <string>

#include "QRBData/BString.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
// The port of a device link, TCtrlPortNodeData, is the device link ports tree's element.
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Mpd_ns {
class IMPObject;
}

namespace Mp_ctrls {

inline constexpr Bo_ns::TQRBClassID CLSID_TCtrlHWPartData = Bo_ns::MakeClassID(
    0x401E3105, 0x36B3, 0x4E19, {0xA6, 0xE3, 0x9A, 0x7C, 0xCF, 0x8C, 0x0B, 0x22});
inline constexpr Bo_ns::TQRBClassID CLSID_TCtrlIOUnitBrowseData = Bo_ns::MakeClassID(
    0x3E3DEC33, 0x62D1, 0x498F, {0xA1, 0x9D, 0x52, 0xAE, 0x67, 0x2C, 0x78, 0x29});

// A hardware part (or another entry) of the parts browser.
class TCtrlHWPartData : public Bo_ns::IQRBClass, public Bo_ns::TQRBEditObject {
 public:
  // The class broker's form.
  explicit TCtrlHWPartData(Bo_ns::IBlockObject* parent);
  TCtrlHWPartData(const TCtrlHWPartData&) = delete;
  TCtrlHWPartData& operator=(const TCtrlHWPartData&) = delete;

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override;
  using Bo_ns::IQRBClass::Clone;
  bool IsValueType() override { return true; }

  // IQRBEditObject: the caption is what the tree shows; a new caption is refused.
  std::wstring GetName() override { return caption; }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // The same tree and, against an entry without part, the same name; else the same part,
  // part value and item status.
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override;

  std::wstring caption;
  std::wstring name;
  Bo_ns::TBVarString<255> text;
  std::uint32_t partID = 0;
  std::uint32_t partValue = 0;
  std::uint32_t itemStatus = 0;
  Hwinfo_ns::IHWPartInfo* partDef = nullptr;
  std::uint32_t treeKey = 0;
};

// An I/O unit or unit item of the unit browser: its ident and the model object of the node.
class TCtrlIOUnitBrowseData : public Mpd_ns::TBUnitItemIdent, public Mpd_ns::IQRBTaggableObject {
 public:
  // The class broker's form: an empty ident with every field cleared.
  explicit TCtrlIOUnitBrowseData(Bo_ns::IBlockObject* parent);
  ~TCtrlIOUnitBrowseData() override;
  TCtrlIOUnitBrowseData(const TCtrlIOUnitBrowseData&) = delete;
  TCtrlIOUnitBrowseData& operator=(const TCtrlIOUnitBrowseData&) = delete;

  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override;
  using Mpd_ns::TBUnitItemIdent::Clone;
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;

  // The node's model object, held without ownership.
  void SetModelObject(Mpd_ns::IMPObject* object);
  Mpd_ns::IMPObject* GetModelObject() const;

  // IQRBTaggableObject: the model object's tag.
  Bo_ns::IObjectTag* AssignObjectTag(bool create) override;
  bool RemoveEmptyObjectTag() override;
  bool CanBeTagged() override;
  bool HasObjectTag() override;
  bool RemoveObjectTag() override;

  std::uint32_t word1 = 0;
  Mpd_ns::TUnitItemIdent portIdent;
  std::array<std::uint8_t, 24> block{};
  std::array<std::wstring, 10> texts;
  std::uint32_t word2 = 0;
  bool flag = false;

 private:
  Mpd_ns::IQRBTaggableObject* Taggable() const;
  Bo_ns::TListObject model_;
};

// Registers the three classes with the class broker and the action-parameter types of the
// project controls, after the basic editors and before the project editors. A second call
// registers nothing.
void RegisterMpCtrlsClasses();

}  // namespace Mp_ctrls
