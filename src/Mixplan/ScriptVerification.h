#pragma once
// The device's side of a script verification, for the scripts list: connect to a device (the
// main window is asked with message 1130 and the text "Select device for script verification";
// it connects its client to the device chosen in the connection dialog), run one test text
// there, and disconnect.
#include <cstdint>
#include <string>

class IQRBCommunicationClient;

namespace Qrbobjedit {
class TEditControllerScript;
}

namespace Mixplan {

inline constexpr std::uint32_t kMsgConnectToDevice = 1130;
inline constexpr const wchar_t* kScriptVerifyCaption = L"Select device for script verification";

// False with "Could not connect to device" when the main window answered 0.
bool ScriptVerifyBegin(Qrbobjedit::TEditControllerScript* sender, std::wstring& error);
void ScriptVerifyEnd(Qrbobjedit::TEditControllerScript* sender);
// False with "Could not send script to device" or "Device returned no result" in answer.
bool ScriptVerifyRun(Qrbobjedit::TEditControllerScript* sender, const std::string& text, std::wstring& answer);

// The run over a client: the 8-bit test text sent as "/tmp/function_test.inc", the start block
// (data length 1, identifier 0x40300001, one data byte 0) sent with the option word 0x30000, one
// block of any kind awaited within timeoutTicks, then "/tmp/function_test.log" read back; its
// 8-bit text (Windows-1252) is the result. Blocks that were waiting before the start block are
// read off first, so only a later one counts as the device's answer.
bool RunScriptTest(IQRBCommunicationClient& client, const std::string& text, std::wstring& result,
                   std::int32_t timeoutTicks = 5000);

}  // namespace Mixplan
