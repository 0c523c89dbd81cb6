/*
 * Brings the data side of the application up and down. Constructing TMPAppBase creates the
 * installer, model data, hardware database and parser services and adds them to the service list,
 * together with the application object itself; the destructor deletes the created ones. In
 * between, Init and Done for SID_QRBMPApp make and delete the project manager, whose active
 * project supplies the item register, undo manager, tag manager and UID look-ups. Starting the
 * data service registers the model's classes, stopping it takes them out again.
 */
#include "QRBMPData/Project/MPAppBase.h"

#include <exception>

#include "HWDB/XMLParser/Store/ServiceHWDB.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BlockObject.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBInstaller/FileDB.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/QRBStringParser.h"

namespace Qrbsvc_mpd {

namespace {

constexpr std::uint32_t kLogService = 0x202;

// Widens char by char without decoding, so plain ASCII text comes through unchanged.
std::wstring WhatOf(const std::exception& error) {
  std::string what = error.what();
  return std::wstring(what.begin(), what.end());
}

}  // namespace

IQRBServiceMPData* IQRBServiceMPData::Create(Qrbapp::IQRBApp*) {
  try {
    return new TQRBServiceMPData();
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kLogService, L"Could not create TQRBServiceMPData: %s",
                                             WhatOf(error).c_str());
  }
  return nullptr;
}

bool IQRBServiceMPData::Destroy(Qrbapp::IQRBAppService* service) {
  if (!service) return true;
  try {
    delete service;
    return true;
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kLogService,
                                             L"Could not delete IQRBAppService(%p): %s",
                                             static_cast<void*>(service), WhatOf(error).c_str());
  }
  return false;
}

bool TQRBServiceMPData::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != SID_QRBMPData) return false;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // Without a broker this class is skipped, and RegisterMPTypes below then fails the start as
  // well, unless the types are already registered.
  if (broker) Filedb::RegisterFileDBManagerClass(*broker);
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  if (!Mpd_ns::RegisterMPTypes()) return false;
  // The constants file is read once, from the working folder the program starts in.
  Mpd_ns::TConstants::Instance();
  // Comes last, so a start whose class registration failed does not announce the interface.
  AddInterface(SID_QRBMPData);
  return true;
}

bool TQRBServiceMPData::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != SID_QRBMPData) return false;
  Mpd_ns::UnregisterMPTypes();
  return true;
}

}  // namespace Qrbsvc_mpd

namespace Mpd_ns {

// 0x0E is binary 1110: bits 1, 2 and 3 are set, which is the set {1, 2, 3} that GetKinds returns.
TMPAppBase::TMPAppBase(std::int32_t appKind) : TQRBAppBase(appKind), kinds_(0x0E) {
  Qrbinfo_ns::TQRBFI trace(L"TMPAppBase::TMPAppBase");
  Qrbinfo_ns::TFunctionProf profile(L"TMPAppBase::TMPAppBase", this, 0, true);
  auto add = [this](const wchar_t* name, Qrbapp::IQRBAppService* service,
                    const Platform::Guid& id) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = name;
    info.service = service;
    info.interfaceID = id;
    // A service that could not be created arrives here as null and is left out of the list, so the
    // calls below need no check of their own.
    if (service) AddService(info);
  };
  Qrbapp::IQRBApp* app = this;
  Inst_ns::IQRBInstaller* installer = Inst_ns::IQRBInstaller::Create(app);
  installerService_ = installer ? installer->AsService() : nullptr;
  add(L"QRBInstaller", installerService_, SID_QRBInstaller);
  Qrbsvc_mpd::IQRBServiceMPData* data = Qrbsvc_mpd::IQRBServiceMPData::Create(app);
  add(L"QRBMPData", data ? data->AsService() : nullptr, SID_QRBMPData);
  Qrbsvc_hwdb::TQRBServiceHWDB* hwdb = Qrbsvc_hwdb::IQRBServiceHWDB::Create(app);
  add(L"QRBHWDB", hwdb ? hwdb->GetAppService() : nullptr, SID_QRBHWDB);
  add(L"QRBMPApp", AsService(), SID_QRBMPApp);
  Qrbsvc_parser::IQRBStringParser* parser = Qrbsvc_parser::IQRBStringParser::Create(app);
  // Casts sideways from the parser interface to the service interface; a null parser stays null.
  parserService_ = dynamic_cast<Qrbapp::IQRBAppService*>(parser);
  add(L"QRBSvcParser", parserService_, SID_QRBSvcParser);
  // Kept for the destructor, which passes each pointer to the Destroy function of its own service.
  dataService_ = GetService(SID_QRBMPData, true);
  hwdbService_ = GetService(SID_QRBHWDB, true);
}

// The installer and the parser service are ours too: nothing else deletes them.
TMPAppBase::~TMPAppBase() {
  Qrbsvc_mpd::IQRBServiceMPData::Destroy(dataService_);
  Qrbsvc_hwdb::IQRBServiceHWDB::Destroy(hwdbService_);
  Qrbsvc_parser::IQRBStringParser::Delete(parserService_);
  delete installerService_;
}

Bo_ns::IItemRegister* TMPAppBase::GetItemRegister() {
  IMPProject* project = GetActiveProject();
  return project ? project->AsIR() : nullptr;
}

IMPProject* TMPAppBase::GetActiveProject() {
  // Null before Init and after Done, when no manager exists; code that asks for the active project
  // must test for it.
  return projectManager_ ? projectManager_->GetActiveProject() : nullptr;
}

Bo_ns::IUndoManager* TMPAppBase::GetUndoManager() {
  IMPProject* project = GetActiveProject();
  return project ? project->GetUndoManager() : nullptr;
}

Hwinfo_ns::IHWInfoDB* TMPAppBase::GetHWInfoDB() { return GetModelHWInfoDB(); }

Bo_ns::IObjectTagManager* TMPAppBase::GetObjectTagManager() {
  IMPProject* project = GetActiveProject();
  return project ? project->GetTagManager() : nullptr;
}

bool TMPAppBase::Init(const Qrbapp::TQRBClassID& id) {
  bool result = TQRBAppBase::Init(id);
  if (id != SID_QRBMPApp) return result;
  Qrbinfo_ns::TQRBFI trace(L"TMPAppBase::Init");
  Qrbinfo_ns::InfoFormatter().SetInteractive(false);
  // A repeated Init keeps the existing manager and its projects instead of loading everything
  // anew.
  if (!projectManager_) {
    projectManager_ = new TMPProjectManager(false);
    projectManager_->LoadMasterConfigs();
    projectManager_->SetVersion(GetAppVersion());
  }
  return true;
}

bool TMPAppBase::Done(const Qrbapp::TQRBClassID& id) {
  bool result = TQRBAppBase::Done(id);
  if (id != SID_QRBMPApp) return result;
  delete projectManager_;
  // Cleared so that GetActiveProject answers null from here on and a later Init builds a new
  // manager.
  projectManager_ = nullptr;
  Hwinfo_ns::TStringParser::FreeOperatorTable();
  Bo_ns::DeinitQRBDataObjects();
  return true;
}

bool TMPAppBase::DoHandleMsg(Qrbapp::WindowMessage& message) {
  if (message.message != Bo_ns::QRB_MSG_UID_REQUEST) return TQRBAppBase::DoHandleMsg(message);
  IMPProject* project = GetActiveProject();
  auto* request = reinterpret_cast<Bo_ns::TUIDRequest*>(message.wParam);
  // The sender passes the address of its request in wParam and must keep it alive during the call.
  // With no active project, no request or UID 0, both result fields stay untouched.
  if (!project || !request || !request->uid) return false;
  auto* root = dynamic_cast<Bo_ns::TBlockObject*>(project->AsMPO()->AsBO());
  request->result = root ? root->GetByUID(request->uid) : nullptr;
  // The answer travels twice: the object pointer in the request, and 1 or 0 as the message result.
  message.result = request->result ? 1 : 0;
  return request->result != nullptr;
}

}  // namespace Mpd_ns
