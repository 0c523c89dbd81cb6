#pragma once
// The kinds of devices a project holds: the network device (a mixing core stored in full), the
// unsupported device (only its base values) and the clone device (its configuration made
// from another device of the project, its draft).
#include <cstdint>

#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

class TCloneDeviceConfig;

class TNetDevice : public TBaseDevice, public TALProcTarget {
 public:
  TNetDevice(Bo_ns::IBlockObject* owner, std::uint32_t id = 0);
  ~TNetDevice() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TNetDevice"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitNewDevice() override;
  void SetupNewDevice() override;
  std::uint32_t GetNetClassCode() override { return 2; }
  unsigned GetTreeChildCount() override;
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;
  void ListDSPModules(Bo_ns::TObjectsList* list) override;
  bool RefitDSP() override;

  // After-load procedures registered by the read.
  static void FaderUnitProc(TALProcTarget* target);
  static void MaintenanceUserHintProc(TALProcTarget* target);
  static void CorrectLogicBaseAddressesProc(TALProcTarget* target);
  static void RemoveInvalidOutputRoutingsProc(TALProcTarget* target);
  // The project's hint to set up a maintenance user, when the device is no wizard device.
  void MaintenanceUserHint();

 private:
  void DoIONetValues(Bo_ns::TBlockFilter* values);
  void DoIOChildren(Bo_ns::TBlockFilter* filter);
  void RegisterReadProcedures(Bo_ns::TBlockFilter* filter);
  void RemoveReadProcedures();
  // The device's hardware fitter, made by the database when the device is made.
  void CreateFitterStep();
  // The TFT scheme's list of view container types; null when the scheme keeps none.
  Bo_ns::IBlockObject* TFTContainerTypesStep();

  std::uint32_t logicCtrlType_ = 0;
  // The project that holds the procedures the device's last read queued.
  IMPProject* afterLoadProject_ = nullptr;
};

class TUnsupportedDevice : public TBaseDevice {
 public:
  TUnsupportedDevice(Bo_ns::IBlockObject* owner, std::uint32_t id = 0);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TUnsupportedDevice"; }
  void DoIOValues(Bo_ns::TBlockFilter* filter) override;
  void InitNewDevice() override;
  unsigned GetTreeChildCount() override { return 0; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned) override { return nullptr; }
};

// A device built by another maker: only the common device values and its force-load counter,
// named "Dummy_%d" and shown without sub-trees.
class TThirdPartyDevice : public TBaseDevice {
 public:
  TThirdPartyDevice(Bo_ns::IBlockObject* owner, std::uint32_t id = 0);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TThirdPartyDevice"; }
  void DoIOValues(Bo_ns::TBlockFilter* filter) override;
  // Takes the project's ID and its name, and none of the base device's further set-up.
  void InitNewDevice() override;
  // Its name alone, without type or number.
  std::wstring GetDescription(int flags) override;
  unsigned GetTreeChildCount() override { return 0; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned) override { return nullptr; }
};

class TCloneDevice : public TBaseDevice {
 public:
  TCloneDevice(Bo_ns::IBlockObject* owner, std::uint32_t id = 0);
  ~TCloneDevice() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TCloneDevice"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitNewDevice() override;
  // The greater of its own and its draft's last change.
  std::uint32_t GetLastChange() override;
  unsigned GetTreeChildCount() override { return 0; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned) override { return nullptr; }
  std::uint32_t GetCoreTypeNumber() override;
  bool WriteConfigStream(Platform::Stream* stream, Bo_ns::TObjectsList* messages,
                         std::uint32_t routingOptions, bool force) override;
  void InitSnapshotChannelPositions() override;
  // A clone is never fitted: it answers as fitted.
  std::int32_t DoUpdateHWFitting(bool) override { return FITSTATE_FITTED; }

  TCloneDeviceConfig* GetCloneDeviceConfig();
  // The device named by the clone configuration's "Draft"; null without one.
  TBaseDevice* GetDraft();
};

// The class broker's create functions.
Bo_ns::IQRBClass* CreateNetDevice(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateUnsupportedDevice(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateThirdPartyDevice(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateCloneDevice(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
