#include "Mixplan/ScriptVerification.h"

#include <QApplication>
#include <QCursor>

#include "Mixplan/MPMain.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

constexpr const char* kScriptTestFile = "/tmp/function_test.inc";
constexpr const char* kScriptTestLog = "/tmp/function_test.log";
constexpr std::uint32_t kScriptTestStart = 0x40300001u;
constexpr std::uint32_t kScriptTestOptions = 0x30000u;
// Blocks read off before the start, at most: a device that sends without end does not hold
// the run.
constexpr int kScriptTestStaleBlocks = 1000;

// The wait cursor for the time of a run.
struct TScriptWaitCursor {
  TScriptWaitCursor() {
    if (qApp) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~TScriptWaitCursor() {
    if (qApp) QApplication::restoreOverrideCursor();
  }
};

TQRBCommunicationClient* ScriptVerifyClient() {
  TMPMainForm* form = GetMPMainForm();
  return form ? form->CommClient() : nullptr;
}

}  // namespace

bool ScriptVerifyBegin(Qrbobjedit::TEditControllerScript*, std::wstring& error) {
  TMPMainForm* form = GetMPMainForm();
  const Platform::LResult answer =
      form ? Qrbapp::SendWindowMessage(form->Handle(), kMsgConnectToDevice,
                                       reinterpret_cast<Platform::WParam>(kScriptVerifyCaption), 0)
           : 0;
  if (answer != 0) return true;
  error = L"Could not connect to device";
  return false;
}

void ScriptVerifyEnd(Qrbobjedit::TEditControllerScript*) {
  if (TQRBCommunicationClient* client = ScriptVerifyClient()) client->CloseConnection();
}

bool ScriptVerifyRun(Qrbobjedit::TEditControllerScript*, const std::string& text, std::wstring& answer) {
  TQRBCommunicationClient* client = ScriptVerifyClient();
  if (!client) {
    answer = L"Could not send script to device";
    return false;
  }
  TScriptWaitCursor wait;
  return RunScriptTest(*client, text, answer);
}

bool RunScriptTest(IQRBCommunicationClient& client, const std::string& text, std::wstring& result,
                   std::int32_t timeoutTicks) {
  Platform::MemoryStream stream;
  if (!text.empty()) stream.Write(text.data(), text.size());
  stream.Seek(0, Platform::SeekOrigin::Begin);
  if (client.SendFile(stream, kScriptTestFile) != 0) {
    result = L"Could not send script to device";
    return false;
  }
  Qrbcslib_ns::QRBCANBlock block{};
  for (int i = 0; i < kScriptTestStaleBlocks; ++i) {
    block = Qrbcslib_ns::QRBCANBlock{};
    if (!client.ReadBlockFiltered(block, 0, 0, 0, 0, kScriptTestOptions)) break;
  }
  block = Qrbcslib_ns::QRBCANBlock{};
  block.Len = 1;
  block.ID = kScriptTestStart;
  if (!client.SendBlock(block, kScriptTestOptions)) {
    result = L"Could not send script to device";
    return false;
  }
  if (!client.ReadBlockFiltered(block, 0, 0, 0, timeoutTicks, kScriptTestOptions)) {
    result = L"Device returned no result";
    return false;
  }
  Platform::MemoryStream log;
  if (client.ReadFile(log, kScriptTestLog) != 0) {
    result = L"Device returned no result";
    return false;
  }
  std::string bytes(static_cast<std::size_t>(log.Size()), '\0');
  log.Seek(0, Platform::SeekOrigin::Begin);
  if (!bytes.empty()) log.Read(bytes.data(), bytes.size());
  result = Platform::FromCp1252(bytes);
  return true;
}

}  // namespace Mixplan
