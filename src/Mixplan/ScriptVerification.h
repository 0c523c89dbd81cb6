#pragma once
// The device's part of a script verification, for the scripts list: connect to the device of
// the list (the program's client, the device chosen in the connection dialog), run one test text
// there (sent as "/tmp/function_test.inc", started with device command 1, its log
// "/tmp/function_test.log" read back within 5000 ms as the answer), and disconnect.
#include <string>

namespace Qrbobjedit {
class TEditControllerScript;
}

namespace Mixplan {

// False with "Could not connect to device" when the connection failed; false with an empty
// text when no device was chosen.
bool ScriptVerifyBegin(Qrbobjedit::TEditControllerScript* sender, std::wstring& error);
void ScriptVerifyEnd(Qrbobjedit::TEditControllerScript* sender);
// False with "Could not send script to device" or "Device returned no result" in answer.
bool ScriptVerifyRun(Qrbobjedit::TEditControllerScript* sender, const std::string& text, std::wstring& answer);

}  // namespace Mixplan
