#pragma once
// An automix group of a virtual mixer: a label, an item ID under "AutomixGrp" by which fader
// channels name it, and one automix plug-in of its own whose group parameter follows the ID.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class IMPObject;
class TDSPPlugin;

// The automix plug-in and its group parameter.
constexpr std::uint16_t AUTOMIX_PLUGIN_TYPE = 61;
constexpr std::int32_t AUTOMIX_GROUP_PARAM = 5;

class IAutomixGroup {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  virtual IMPObject* GetPlugin() = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() = 0;

 protected:
  ~IAutomixGroup() = default;
};

class TAutomixGroup : public TMPXMLObject,
                      public IVirtualMixerVirtualChild,
                      public IAutomixGroup,
                      public Bo_ns::IItemIDProviding {
 public:
  explicit TAutomixGroup(Bo_ns::IBlockObject* parent);
  ~TAutomixGroup() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAutomixGroup"; }

  // "Values" with the label, then the plug-in unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"AMX Group"; }
  // "(AMX Group A)" for ID 0, B for 1 ...
  std::wstring GetDefaultName() override;
  // The label of another group; anything else is ignored.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // A new item ID by the schema.
  void InitAfterInsert() override;
  // Every reference to the group is reset.
  void BeforeDelete() override;
  // The plug-in's group parameter follows the new ID.
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;

  // Sets the plug-in's group parameter to the current ID.
  void UpdatePluginGroup();
  TDSPPlugin* GetOwnPlugin() { return plugin_.get(); }

  // IVirtualMixerVirtualChild: the owning mixer's ID; the number cannot be set.
  std::uint8_t GetMixerNumber() override;
  bool SetMixerNumber(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // IAutomixGroup
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  IMPObject* GetPlugin() override;
  IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }

  // Null while the group belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::unique_ptr<TDSPPlugin> plugin_;
};

Bo_ns::IQRBClass* CreateAutomixGroup(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
