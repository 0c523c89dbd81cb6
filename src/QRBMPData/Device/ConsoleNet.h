#pragma once
// The consoles of a device. A console is not stored: every console unit (unit kind 5) stands for
// one, and the units mounted on it make up its net. The device's list builds itself from the
// units when it is first walked and follows the unit changes it is told of.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IBaseDevice;
class IIOUnit;

// {60C53CE4-C880-47C6-ABC8-795FF5F4CC48}
inline constexpr Bo_ns::TQRBClassID CLSID_TConsoleNet = Bo_ns::MakeClassID(
    0x60C53CE4, 0xC880, 0x47C6, {0xAB, 0xC8, 0x79, 0x5F, 0xF5, 0xF4, 0xCC, 0x48});

class IConsoleNet {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
  // Adds the units mounted on the unit, and those mounted on them, once each; answers how many
  // it added.
  virtual std::uint32_t GetSubMountedUnits(IIOUnit* unit, Bo_ns::TObjectsList* list,
                                           bool withConfigurable) = 0;
  virtual IIOUnit* GetConsoleUnit() = 0;

 protected:
  ~IConsoleNet() = default;
};

class IConsoleNets {
 public:
  virtual IMPObjectVec* AsMPOVec() = 0;
  virtual IConsoleNet* FindConsole(IIOUnit* unit) = 0;
  // Null builds the whole list; a console unit without console gets one.
  virtual void CreateDeviceConsoles(IIOUnit* unit) = 0;
  // Deletes the units mounted on a console unit, then its console; the unit stays.
  virtual void DeleteConsole(IIOUnit* unit) = 0;
  virtual void SetConsoleMixer(IIOUnit* unit, std::uint8_t mixer) = 0;
  virtual void UnitKindChanged(IIOUnit* unit, std::int32_t newKind, std::int32_t oldKind) = 0;
  // Drops the unit's console entry; no unit is deleted.
  virtual void RemoveConsole(IIOUnit* unit) = 0;

 protected:
  ~IConsoleNets() = default;
};

class TConsoleNet : public TMPObject, public IVirtualMixerVirtualChild, public IConsoleNet {
 public:
  explicit TConsoleNet(Bo_ns::IBlockObject* parent);
  ~TConsoleNet() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TConsoleNet"; }

  // No value of a console is stored.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  Bo_ns::TBVarString2* GetLabel() override;
  std::wstring GetTypeName() override { return L"Console"; }
  std::wstring GetName() override { return GetConsoleText(false); }
  bool SetLabel(const std::wstring& text) override;
  std::wstring GetDescription(int) override { return GetConsoleText(true); }
  bool HWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  // The console unit's description text, else "Console %d" with the console's ID.
  std::wstring GetConsoleText(bool withPath);

  // IVirtualMixerVirtualChild
  std::uint8_t GetMixerNumber() override { return mixer_; }
  bool SetMixerNumber(std::uint8_t mixer) override;
  IVirtualMixer* GetVirtualMixer() override;

  // IConsoleNet
  IMPObject* AsMPO() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
  std::uint32_t GetSubMountedUnits(IIOUnit* unit, Bo_ns::TObjectsList* list,
                                   bool withConfigurable) override;
  IIOUnit* GetConsoleUnit() override;

  void SetConsoleUnit(IIOUnit* unit);
  // The part types whose own sub-units may be configured on a console.
  void InitSubParts();
  Bo_ns::TObjectsList* GetSubPartTypes() { return subParts_.get(); }

 private:
  std::uint8_t mixer_ = 255;
  IIOUnit* unit_ = nullptr;
  // Compared with the live objects before the unit is used: a deleted unit is never followed.
  Bo_ns::IBlockObject* unitObject_ = nullptr;
  std::unique_ptr<Bo_ns::TObjectsList> subParts_;
};

class TConsoleNets : public TMPObjectVec, public IConsoleNets {
 public:
  TConsoleNets(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TConsoleNets"; }

  // Walking the list builds it first.
  Bo_ns::TBOIterator Begin() override;
  // A new console is a new console unit of the part type "PartType.PT_CONSOLE_DUMMY".
  Bo_ns::IBlockObject* InsertNew(int index) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  IMPObjectVec* AsMPOVec() override { return this; }
  IConsoleNet* FindConsole(IIOUnit* unit) override;
  void CreateDeviceConsoles(IIOUnit* unit) override;
  void DeleteConsole(IIOUnit* unit) override;
  void SetConsoleMixer(IIOUnit* unit, std::uint8_t mixer) override;
  void UnitKindChanged(IIOUnit* unit, std::int32_t newKind, std::int32_t oldKind) override;
  void RemoveConsole(IIOUnit* unit) override;

  IBaseDevice* GetOwnerDevice();
  bool IsBuilt() const { return built_ != 0; }
  // The device's units were freed without telling their consoles: every console goes, and the
  // list is built again when it is next asked.
  void DropConsoles();

 private:
  void Build();
  TConsoleNet* ConsoleAt(std::uint32_t index);
  // The console of the unit in the list as it stands, without building.
  TConsoleNet* FindExisting(IIOUnit* unit);
  void AddConsole(IIOUnit* unit);

  std::uint8_t built_ = 0;
  IBaseDevice* device_ = nullptr;
};

// The class broker's create function.
Bo_ns::IQRBClass* CreateConsoleNet(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
