#pragma once
// The plug-in an automix group owns, reached as a model object: the stored DSP plug-in with the
// model-object view of it that the group hands out. Its place in the project (device, unit,
// project, constants) is its group's; it has no properties, tag or label text of its own.
#include <cstdint>
#include <string>

#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

class AutomixGroupPlugin : public TDSPPlugin, public IMPObject {
 public:
  // The group is the plug-in's owner and parent.
  explicit AutomixGroupPlugin(Bo_ns::IBlockObject* group);
  ~AutomixGroupPlugin() override;

  // IMPObject: the context is the group's.
  IBaseDevice* GetDevice() override;
  IAllocProvider* GetAllocProvider() override;
  IIOUnit* GetIOUnit() override;
  Bo_ns::IBlockObject* FindUnitItem(const TBUnitItemIdent& key) override;
  IMPProject* GetProject() override;
  std::wstring GetDescriptionText() override { return GetDescription(0); }
  std::wstring GetHWLabel() override { return std::wstring(); }
  std::int32_t GetConst(const std::wstring& name, IMPObject* context, std::int32_t defaultValue,
                        std::uint32_t flags) override;
  std::int32_t GetConst(const wchar_t* name, IMPObject* context = nullptr,
                        std::int32_t defaultValue = 0, std::uint32_t flags = 0) override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  const Bo_ns::IBlockObject* AsBO() const override { return this; }
  Bo_ns::IQRBEditObject* AsEO() override { return this; }
  const Bo_ns::IQRBEditObject* AsEO() const override { return this; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return &values_; }
  const Bo_ns::IQRBPropertyManager* AsPM() const override { return &values_; }
  Bo_ns::IValidateData* AsVD() override { return nullptr; }
  Bo_ns::IQRBClass* AsCO() override { return this; }
  const Bo_ns::IQRBClass* AsCO() const override { return this; }
  // A plug-in carries no tag.
  IQRBTaggableObject* AsTO() override { return nullptr; }
  bool HWInfoUpdate(std::uint32_t, std::uint32_t) override { return true; }
  // The plug-in's parameters as text.
  std::wstring GetDescription(int flags) override;
  Bo_ns::IBlockObject* GetIDProviderFor(IAudioAddr*) override { return nullptr; }
  std::uint32_t GetHWConfigUnitID() override { return 0; }
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
  Bo_ns::IBlockObject* GetLogicalParent() override { return GetParent(); }
  Bo_ns::TBVarString2* GetLabel() override { return &label_; }
  std::wstring GetTypeName() override { return L"DSP Plugin"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  Bo_ns::IItemIDProvider* GetReferencedProvider(const std::wstring&) override { return nullptr; }
  Bo_ns::IBlockObject* GetReferencedObject(const std::wstring&) override { return nullptr; }
  // The words are checked where they are set: the plug-in's own description limits them.
  bool ValidData() override { return true; }
  bool FixData(Bo_ns::IQRBResultInfos*) override { return true; }
  bool RunIDLocalizer(std::uint8_t) override { return true; }
  bool AcceptsSource(IAudioID*, IAudioID*, TIDSourceInfo*) override { return false; }
  bool AcceptsLogicSource(ILogicID*, ILogicID*) override { return false; }
  bool AcceptsOtherSource(Bo_ns::IQRBClass*, Bo_ns::IQRBClass*) override { return false; }
  bool ToStream(Platform::Stream* stream, const Bo_ns::TBlockFilterVersion* versions) override;
  bool FromStream(Platform::Stream* stream, const Bo_ns::TBlockFilterVersion* versions) override;
  std::uint32_t CollectProvidedIDs(Bo_ns::TObjectsList&, std::uint8_t, bool) override { return 0; }

 private:
  IMPObject* Group();

  Bo_ns::TQRBPropertyManager values_;
  // Always empty: a plug-in's caption is empty and cannot be set.
  Bo_ns::TBVarString2 label_;
};

}  // namespace Mpd_ns
