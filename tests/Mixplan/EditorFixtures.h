#pragma once
// Fixtures of the property editor tests: a small definition source with GUI frames built in
// code from the hardware database's own control definitions, the application's provider over
// it, model objects of named classes with a few properties, and a controller that lists them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "Mixplan/MP5EditorProvider.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/Crc32.h"

namespace QrbTest {

struct TDefRow {
  std::uint32_t id;
  std::uint32_t parent;
  const wchar_t* control;
  const wchar_t* property;
  const wchar_t* label;
  std::uint32_t edHash;
  std::int8_t align = 1;
  const wchar_t* options = L"";
  const wchar_t* margins = L"";
};

// GUI frames by class and frame name; every frame's key is the CRC of its two names.
class TFixtureDefinitions : public Bo_ns::IQRBXMLDefinitionProvider {
 public:
  void AddFrame(const std::wstring& className, const std::wstring& frameName,
                const std::vector<TDefRow>& rows) {
    auto& frame = frames_[Key(className, frameName)];
    for (const TDefRow& row : rows) {
      auto control = std::make_unique<Hwinfo_ns::TXMLGUIControlDef>(nullptr);
      control->SetID(row.id, 0);
      control->SetPropertyUInt32(L"Parent", row.parent);
      control->SetPropertyText(L"Control", row.control);
      control->SetPropertyText(L"Property", row.property);
      control->SetPropertyText(L"Label", row.label);
      control->SetPropertyUInt32(L"EDHash", row.edHash);
      control->SetPropertyUInt32(L"ChildID", row.id);
      control->SetPropertyUInt32(L"UniqueID", row.edHash ^ row.id);
      control->SetPropertyInt8(L"Align", row.align);
      control->SetPropertyText(L"Options", row.options);
      control->SetPropertyText(L"Margins", row.margins);
      frame.push_back(std::move(control));
    }
  }
  Bo_ns::IXMLClass* GetXMLClass(const std::wstring&) override { return nullptr; }
  Bo_ns::TGlobalDefBuffer* GetXMLDefBuffer() override { return nullptr; }
  std::int32_t ListGUIFrameControls(const std::wstring& className, const std::wstring& frameName,
                                    Bo_ns::TObjectsList* list) override {
    auto found = frames_.find(Key(className, frameName));
    if (found == frames_.end() || !list) return list ? static_cast<std::int32_t>(list->Count()) : 0;
    for (auto& control : found->second)
      list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(control.get()),
                                   static_cast<std::int32_t>(control->GetID()), L""));
    return static_cast<std::int32_t>(list->Count());
  }
  std::uint32_t GetGUIFrameHash(const std::wstring& className, const std::wstring& frameName) override {
    const std::wstring key = Key(className, frameName);
    if (!frames_.count(key)) return 0;
    const std::string bytes = Platform::ToUtf8(key);
    return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
  }
  std::wstring GetGUIFrameLabel(const std::wstring&, const std::wstring& frameName) override { return frameName; }

 private:
  static std::wstring Key(const std::wstring& className, const std::wstring& frameName) {
    return Platform::ToUpper(className) + L"/" + Platform::ToUpper(frameName);
  }
  std::map<std::wstring, std::vector<std::unique_ptr<Hwinfo_ns::TXMLGUIControlDef>>> frames_;
};

// The application's provider with the fixture's definitions in place of the database's.
class TFixtureProvider : public Mixplan::EditorContainerProvider {
 public:
  TFixtureProvider() : Mixplan::EditorContainerProvider(&factory) {}
  Bo_ns::IQRBXMLDefinitionProvider* GetDefinitionSource() override { return &definitions; }

  Qrbobjedit::TMPCtrlFactory factory;
  TFixtureDefinitions definitions;
};

// A model object of a named class with text properties of the given names.
class TNamedXMLObject : public Mpd_ns::TMPXMLObject {
 public:
  TNamedXMLObject(std::uint32_t id, const std::wstring& className, const std::vector<std::wstring>& properties)
      : TMPXMLObject(nullptr, id, 0, 0, className) {
    for (const std::wstring& name : properties) {
      Bo_ns::TQRBPropertyInfoTypesEx description(name.c_str(), &Bo_ns::ttypString127, &Bo_ns::tstorValue,
                                                 &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      AddProperty(description, Bo_ns::PROP_GROUP_FIXED_NAME);
    }
  }
};

// Lists the objects it is given, in order.
class TListController : public Qrbobjedit::TQRBEditControllerBase {
 public:
  TListController() : TQRBEditControllerBase(nullptr, nullptr) {}
  ~TListController() override { SetEditMode(Qrbobjedit::cmOff); }
  std::uint32_t GetControllerTypeID() override { return 0x7E57; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t) override {
    if (!list || parent != GetRootListObject()) return;
    for (Mpd_ns::TMPXMLObject* object : objects) {
      list->Add(Bo_ns::TListObject(object->AsEO()));
      list->Last().SetValue(static_cast<std::int32_t>(object->GetID()));
    }
  }
  void Show(const std::vector<Mpd_ns::TMPXMLObject*>& shown) {
    objects = shown;
    SetEditMode(Qrbobjedit::cmEdit);
    SetContext(shown.empty() ? nullptr : shown.front()->AsBO(), true, nullptr);
  }

  std::vector<Mpd_ns::TMPXMLObject*> objects;
};

}  // namespace QrbTest
