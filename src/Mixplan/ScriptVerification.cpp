#include "Mixplan/ScriptVerification.h"

#include <QApplication>
#include <chrono>
#include <thread>

#include "Mixplan/MPMain.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/Ctrlscript.h"

namespace Mixplan {

namespace {

constexpr const char* kScriptTestFile = "/tmp/function_test.inc";
constexpr const char* kScriptTestLog = "/tmp/function_test.log";
constexpr std::uint16_t kScriptTestCommand = 1;
constexpr auto kScriptTestWait = std::chrono::milliseconds(5000);

// The connection of the verification that runs; one at a time.
struct TScriptVerifyConnection {
  TQRBCommunicationClient* client = nullptr;
  std::uint32_t PID = 0;
  std::uint32_t DID = 0;
};
TScriptVerifyConnection& ScriptVerifyState() {
  static TScriptVerifyConnection state;
  return state;
}

Mpd_ns::IMPObject* ScriptVerifyDevice(Qrbobjedit::TEditControllerScript* sender) {
  Mpd_ns::ILogic* logic = sender ? sender->GetLogic() : nullptr;
  Mpd_ns::IMPObject* object = logic ? logic->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  return device ? device->AsMPO() : nullptr;
}

}  // namespace

bool ScriptVerifyBegin(Qrbobjedit::TEditControllerScript* sender, std::wstring& error) {
  TScriptVerifyConnection& state = ScriptVerifyState();
  TMPMainForm* form = GetMPMainForm();
  TQRBCommunicationClient* client = form ? form->CommClient() : nullptr;
  Mpd_ns::IMPObject* device = ScriptVerifyDevice(sender);
  if (!client || !device || state.client) {
    error = L"Could not connect to device";
    return false;
  }
  Mpd_ns::IMPProject* project = device->GetProject();
  Qrbcslib_ns::TDeviceAddr address;
  address.CK = 1;
  address.PID = project ? project->GetProjectIDNumber() : 0;
  address.DID = device->AsBO() ? device->AsBO()->GetID() : 0;
  client->SetDialogCaption(L"Select device for the script test");
  // Nothing chosen: no connection and nothing to tell.
  if (client->ShowConnectionDialog(address, false) != 1) return false;
  if (!client->OpenConnection(address)) {
    error = L"Could not connect to device";
    return false;
  }
  state.client = client;
  state.PID = address.PID;
  state.DID = address.DID;
  return true;
}

void ScriptVerifyEnd(Qrbobjedit::TEditControllerScript*) {
  TScriptVerifyConnection& state = ScriptVerifyState();
  if (state.client) state.client->CloseConnection();
  state = TScriptVerifyConnection{};
}

bool ScriptVerifyRun(Qrbobjedit::TEditControllerScript*, const std::string& text, std::wstring& answer) {
  TScriptVerifyConnection& state = ScriptVerifyState();
  TQRBCommunicationClient* client = state.client;
  if (!client) {
    answer = L"Could not send script to device";
    return false;
  }
  Platform::MemoryStream test;
  if (!text.empty()) test.Write(text.data(), text.size());
  test.Seek(0, Platform::SeekOrigin::Begin);
  if (client->SendFile(test, kScriptTestFile) != 0 ||
      !client->SendDeviceCommand(state.PID, static_cast<std::uint8_t>(state.DID), kScriptTestCommand)) {
    answer = L"Could not send script to device";
    return false;
  }
  // The device writes its log when the test has run; it is read until it comes or the time is up.
  const auto until = std::chrono::steady_clock::now() + kScriptTestWait;
  for (;;) {
    Platform::MemoryStream log;
    if (client->ReadFile(log, kScriptTestLog) == 0) {
      std::string bytes(static_cast<std::size_t>(log.Size()), '\0');
      log.Seek(0, Platform::SeekOrigin::Begin);
      if (!bytes.empty()) log.Read(bytes.data(), bytes.size());
      answer = Platform::FromCp1252(bytes);
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) break;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  answer = L"Device returned no result";
  return false;
}

}  // namespace Mixplan
