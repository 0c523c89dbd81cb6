#pragma once
// A data set with the defines the attribute readers look names up in, function blocks of the
// test's own (their IDs chosen by the test), and the fixed values of a member as text.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"
#include "Platform/Text.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"

namespace QrbTest {

constexpr std::uint32_t kUndefinedMarker = static_cast<std::uint32_t>(Hwinfo_ns::HWI_UNDEFINED);

// A database with one active data set and its defines of the namespaces the members read.
struct MemberScope {
  MemberScope() {
    root = AddDataSet(*db, 0x00010000, L"members");
    db->SelectDataSet(0x00010000);
    AddDefine(*root, L"PanelKeyType.Mute", 2);
    AddDefine(*root, L"LogicType.Lamp", 29);
    AddDefine(*root, L"PartType.Fader", 17);
    AddDefine(*root, L"AudioFormat.Stereo", 1);
    AddDefine(*root, L"IOType.Analog", 3);
    root->GetConsts().BuildNamespaces();
  }
  std::unique_ptr<Hwinfo_ns::THWFctBlock> Block(std::uint32_t id) {
    auto block = std::make_unique<Hwinfo_ns::THWFctBlock>(root);
    block->SetID(id, 0);
    return block;
  }
  ScopedHWDB db;
  Hwinfo_ns::THWInfoRoot* root = nullptr;
};

// The fixed values of an object, by name, as texts.
inline std::map<std::wstring, std::wstring> FixedValues(Hwinfo_ns::IHWInfo& info) {
  std::map<std::wstring, std::wstring> values;
  Bo_ns::TQRBPropertyManager* pm = info.GetPropertyManager();
  const std::uint32_t n = pm->CountProperties(Bo_ns::PROP_GROUP_FIXED_NAME);
  for (std::uint32_t i = 0; i < n; ++i) {
    Bo_ns::IQRBProperty* property = pm->GetGroupPropertyByIndex(i, Bo_ns::PROP_GROUP_FIXED_NAME);
    std::wstring text;
    property->GetText(text, nullptr);
    values[Platform::ToUpper(property->GetDescription().GetName())] = text;
  }
  return values;
}

}  // namespace QrbTest
