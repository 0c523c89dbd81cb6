#pragma once
// The data side of the application object: it registers the data-side services, owns the project
// manager, answers object look-ups by UID against the active project and hands the active
// project, its undo manager and the hardware database to the rest of the program. Beside it the
// "QRBMPData" service, whose start registers the model's classes and whose stop removes them.
#include <cstdint>

#include "Platform/Guid.h"
#include "QRBData/QrbClassBroker.h"
#include "services/QRBAppBase.h"

namespace Bo_ns {
class IItemRegister;
class IQRBPropertyManager;
class IUndoManager;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Mpd_ns {

class IMPProject;
class TMPProjectManager;

// The identities of the services that the data side registers.
inline constexpr Platform::Guid SID_QRBInstaller = Bo_ns::MakeClassID(
    0x9CDB07C8, 0xEAF1, 0x4A88, {0xA1, 0x54, 0x32, 0x10, 0xC7, 0x69, 0x14, 0xA0});
inline constexpr Platform::Guid SID_QRBMPData = Bo_ns::MakeClassID(
    0x98898395, 0x0A39, 0x4358, {0xB3, 0x34, 0x89, 0x37, 0x48, 0xDA, 0x7A, 0x36});
inline constexpr Platform::Guid SID_QRBHWDB = Bo_ns::MakeClassID(
    0x4A74EEA4, 0x73F9, 0x41B6, {0xB7, 0x08, 0x94, 0xD3, 0xF7, 0xA4, 0x1E, 0xC6});
inline constexpr Platform::Guid SID_QRBMPApp = Bo_ns::MakeClassID(
    0x2E34488A, 0x9B18, 0x437B, {0xA1, 0xF4, 0x88, 0xAC, 0x90, 0x01, 0xC8, 0x08});
inline constexpr Platform::Guid SID_QRBSvcParser = Bo_ns::MakeClassID(
    0x66C46C7F, 0xE160, 0x4A39, {0x93, 0x3A, 0x67, 0x94, 0xD4, 0x69, 0x58, 0xAA});

class TMPAppBase;

class IQRBMPAppBase {
 public:
  virtual TMPAppBase* AsMPBase() = 0;
  virtual TMPProjectManager* GetProjManager() = 0;
  virtual IMPProject* GetActiveProject() = 0;
  virtual Bo_ns::IUndoManager* GetUndoManager() = 0;
  virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
  virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
  virtual Bo_ns::IQRBPropertyManager* GetConfigObject() = 0;

 protected:
  ~IQRBMPAppBase() = default;
};

}  // namespace Mpd_ns

namespace Qrbsvc_mpd {

using Mpd_ns::SID_QRBMPData;

class IQRBServiceMPData {
 public:
  virtual ~IQRBServiceMPData() = default;
  virtual Qrbapp::IQRBAppService* AsService() = 0;
  static Platform::Guid GetServiceID() { return SID_QRBMPData; }
  // Null (logged) when the service cannot be built.
  static IQRBServiceMPData* Create(Qrbapp::IQRBApp* app);
  // Deletes the service; false (logged) when that throws, true for null.
  static bool Destroy(Qrbapp::IQRBAppService* service);
};

class TQRBServiceMPData : public Qrbapp::TQRBAppServiceBase, public IQRBServiceMPData {
 public:
  // Registers the file-database class and the model's classes; answers for "QRBMPData" then.
  bool Start(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  // Removes the model's classes again.
  bool Stop(Qrbapp::IQRBApp* app, const Qrbapp::TQRBClassID& id) override;
  Qrbapp::IQRBAppService* AsService() override { return this; }
};

}  // namespace Qrbsvc_mpd

namespace Mpd_ns {

class TMPAppBase : public Qrbapp::TQRBAppBase, public IQRBMPAppBase {
 public:
  explicit TMPAppBase(std::int32_t appKind = 0);
  ~TMPAppBase() override;

  TMPAppBase* AsMPBase() override { return this; }
  Bo_ns::IItemRegister* GetItemRegister() override;
  TMPProjectManager* GetProjManager() override { return projectManager_; }
  IMPProject* GetActiveProject() override;
  Bo_ns::IUndoManager* GetUndoManager() override;
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
  Bo_ns::IQRBPropertyManager* GetConfigObject() override { return nullptr; }

  Bo_ns::IObjectTagManager* GetObjectTagManager() override;
  bool Init(const Qrbapp::TQRBClassID& id) override;
  bool Done(const Qrbapp::TQRBClassID& id) override;
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override;

  // {1, 2, 3} after construction.
  std::uint8_t GetKinds() const { return kinds_; }

 private:
  TMPProjectManager* projectManager_ = nullptr;
  Qrbapp::IQRBAppService* dataService_ = nullptr;
  Qrbapp::IQRBAppService* hwdbService_ = nullptr;
  Qrbapp::IQRBAppService* installerService_ = nullptr;
  Qrbapp::IQRBAppService* parserService_ = nullptr;
  std::uint8_t kinds_ = 0;
};

}  // namespace Mpd_ns
