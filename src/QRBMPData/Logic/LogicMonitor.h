#pragma once
// The project's logic monitor and its sets: named lists of logic signals that the user watches
// together. Nothing of it goes to a device.
#include <cstdint>
#include <string>

#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

// {16FBE0A7-B078-4024-BB6C-C36BD23BD7D6}
inline constexpr Bo_ns::TQRBClassID CLSID_TMPLogicMonitorSet = Bo_ns::MakeClassID(
    0x16FBE0A7, 0xB078, 0x4024, {0xBB, 0x6C, 0xC3, 0x6B, 0xD2, 0x3B, 0xD7, 0xD6});

class IMPLogicMonitorSet {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBVBaseVector* GetLogicIDs() = 0;

 protected:
  ~IMPLogicMonitorSet() = default;
};

class TMPLogicMonitorSet : public TMPObject, public IMPLogicMonitorSet {
 public:
  explicit TMPLogicMonitorSet(Bo_ns::IBlockObject* owner);
  ~TMPLogicMonitorSet() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPLogicMonitorSet"; }

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBVBaseVector* GetLogicIDs() override { return &ids_; }
  TLogicIDVector& LogicIDs() { return ids_; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Any logic signal may be watched.
  bool AcceptsLogicSource(ILogicID*, ILogicID*) override { return true; }
  std::wstring GetTypeName() override { return L"Logic Monitor Set"; }

 private:
  TLogicIDVector ids_;
};

class TMPLogicMonitor : public TMPObject, public IMPLogicMonitor {
 public:
  TMPLogicMonitor(Bo_ns::IBlockObject* owner, std::uint32_t id);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPLogicMonitor"; }

  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetMonitorSets() override { return &sets_; }
  TMPObjectVec& MonitorSets() { return sets_; }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Left out of the property search.
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

 private:
  TMPObjectVec sets_;
};

Bo_ns::IQRBClass* CreateMPLogicMonitorSet(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
// The project's factory of its logic monitor child.
Bo_ns::IBlockObject* MakeProjectLogicMonitor(Bo_ns::IBlockObject* project, std::uint32_t id);

}  // namespace Mpd_ns
