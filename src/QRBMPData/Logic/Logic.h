#pragma once
// The logic container of a device: the lists of its logic functions, level detects, logic
// delays, scripts, selector logics, clock logics, pot controls and control links, its Lua
// script object, and the device's fixed signals: 28 system functions in a block of 30
// addresses and the channel-off signal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

class TLogicProviderID;

// {514A1743-93B4-4AFA-BE23-CB9B8744FE57}
inline constexpr Bo_ns::TQRBClassID CLSID_TScriptLUA = Bo_ns::MakeClassID(
    0x514A1743, 0x93B4, 0x4AFA, {0xBE, 0x23, 0xCB, 0x9B, 0x87, 0x44, 0xFE, 0x57});
// The class IDs of the logic container's element classes.
inline constexpr Bo_ns::TQRBClassID CLSID_TLevelDetect = Bo_ns::MakeClassID(
    0xFD9B0A7D, 0x4DFB, 0x40B4, {0x84, 0x13, 0xFD, 0xD1, 0x9A, 0x6D, 0xF1, 0x20});
inline constexpr Bo_ns::TQRBClassID CLSID_TSelectorLogic = Bo_ns::MakeClassID(
    0xBB8CC117, 0xE8A9, 0x471D, {0x96, 0xE0, 0x9D, 0x70, 0x01, 0x86, 0x28, 0x88});
inline constexpr Bo_ns::TQRBClassID CLSID_TPotControl = Bo_ns::MakeClassID(
    0x0E25402B, 0xAFE2, 0x46CD, {0xBC, 0xE3, 0x0B, 0xD6, 0xE8, 0xCD, 0xA7, 0x76});

// The system functions and the channel-off signal of the provider list, and its length.
constexpr std::uint32_t LOGIC_SYSTEM_FUNCTIONS = 28;
constexpr std::uint32_t LOGIC_CHANNEL_OFF_INDEX = 28;
constexpr std::uint32_t LOGIC_PROVIDER_LIST_LENGTH = 29;

class TLogic : public TMPObject, public Bo_ns::TTreeObject, public ILogic, public ILogicIDProviding {
 public:
  explicit TLogic(Bo_ns::IBlockObject* owner);
  ~TLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLogic"; }

  // ILogic
  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  Bo_ns::IBOBaseVector* GetLogicFcts() override { return &logicFcts_; }
  Bo_ns::IBOBaseVector* GetLevelDetects() override { return &levelDetects_; }
  Bo_ns::IBOBaseVector* GetLogicDelays() override { return &logicDelays_; }
  Bo_ns::IBOBaseVector* GetScripts() override { return &scripts_; }
  Bo_ns::IBOBaseVector* GetSelectorLogics() override { return &selectorLogics_; }
  Bo_ns::IBOBaseVector* GetClockLogics() override { return &clockLogics_; }
  Bo_ns::IBOBaseVector* GetPotControls() override { return &potControls_; }
  Bo_ns::IBOBaseVector* GetControlLinks() override { return &controlLinks_; }
  std::uint32_t GetLogicFctSourceCount() override;
  void GetLogicFctPriorityInfo(std::uint32_t& units, bool& allowed, bool& any) override;

  // ILogicIDProviding: with the blocks flag the system-function block, else the provider list.
  std::uint32_t GetLogicProviderCount(std::uint8_t blocks) override;
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t blocks) override;

  // The project tree: the lists, the Lua node (developer mode or a script text), control links.
  unsigned GetTreeChildCount() override;
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Gives each element after the first of a repeated ID a free ID and reports it.
  void RepairRepeatedIDs(TMPObjectVec& list);
  std::wstring GetDescription(int) override { return L"Logic"; }
  bool CanBeTagged() override { return false; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  void BeforeDelete() override;
  // Clears every logic ID naming one of the listed providers; the number of providers.
  virtual std::uint32_t RemoveLogicIDs();

  IMPObject* GetScriptLUA() { return scriptLUA_; }
  TLogicProviderID* GetSystemFunctionBlock() { return systemBlock_.get(); }

 private:
  bool ShowsLuaNode();

  TMPObjectVec logicFcts_;
  TMPObjectVec levelDetects_;
  TMPObjectVec logicDelays_;
  TMPObjectVec scripts_;
  TMPObjectVec selectorLogics_;
  TMPObjectVec clockLogics_;
  TMPObjectVec potControls_;
  TMPObjectVec controlLinks_;
  IMPObject* scriptLUA_ = nullptr;
  std::unique_ptr<TLogicProviderID> systemBlock_;
  std::vector<std::unique_ptr<TLogicProviderID>> systemFunctions_;
  std::unique_ptr<TLogicProviderID> channelOff_;
  // The providers in the order of their indexes: offsets 0-18, 20, 19, 21-27, channel off.
  std::vector<TLogicProviderID*> providers_;
};

Bo_ns::IQRBClass* CreateLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
