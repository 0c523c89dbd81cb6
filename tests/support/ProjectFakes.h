#pragma once
// Stand-ins for project children the program does not have: a history of entries with
// "Message", "Hidden" and "MPVersion", a logic monitor with one value, global data that keeps
// the hardware-database version, and location names with a "Label". Installed per test.
#include <cstdint>

#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"

namespace QrbTest {

extern const Bo_ns::TQRBClassID kHistoryItemID;

class THistoryStandIn : public Mpd_ns::TMPObject, public Mpd_ns::IMPHistory {
 public:
  explicit THistoryStandIn(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::THistoryStandIn"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IBOBaseVector* GetItems() override { return &items; }
  Mpd_ns::IMPObject* AddItem() override { return items.InsertNewObject(-1); }
  Mpd_ns::TMPObjectVec items;
};

class TLogicMonitorStandIn : public Mpd_ns::TMPObject, public Mpd_ns::IMPLogicMonitor {
 public:
  explicit TLogicMonitorStandIn(Bo_ns::IBlockObject* parent) : TMPObject(parent, 12, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TLogicMonitorStandIn"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Mpd_ns::IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetMonitorSets() override { return nullptr; }
  std::uint32_t sets = 0;
};

class TGlobalDataStandIn : public Mpd_ns::TMPObject, public Mpd_ns::IGlobalData {
 public:
  explicit TGlobalDataStandIn(Bo_ns::IBlockObject* parent) : TMPObject(parent, 2, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TGlobalDataStandIn"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return this; }
  void InitNewProject() override { ++initCalls; }
  std::uint32_t GetHWInfoVersion() override { return hwVersion; }
  void SetHWInfoVersion(std::uint32_t version) override { hwVersion = version; }
  Mpd_ns::ITalkbackSystem* GetTalkbackSystem() override { return nullptr; }
  Bo_ns::IBOBaseVector* GetEncoders() override { return nullptr; }
  void ImportGlobalLogics(Mpd_ns::IGlobalData*, std::wstring&) override {}
  std::uint32_t hwVersion = 0;
  int initCalls = 0;
};

// Installs the stand-ins (and the history-item and location-name classes) for its lifetime;
// afterwards projects make the default children again.
struct ProjectChildrenScope {
  ProjectChildrenScope(bool withLogicMonitor = true);
  ~ProjectChildrenScope();
  ProjectChildrenScope(const ProjectChildrenScope&) = delete;
  ProjectChildrenScope& operator=(const ProjectChildrenScope&) = delete;
};

}  // namespace QrbTest
