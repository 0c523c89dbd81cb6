// The pages of a mixer's "Virtual Keys" row: "Virtual Keys", the mixer's virtual keys (added
// with "Add", removed with "Remove"), and "Keys", the key of the virtual key selected there,
// to which the key-function window assigns functions. A function or a label given to the key
// refreshes its virtual key's row.
#include <utility>

#include "Mixplan/ListPagesFrame.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlVirtualKey.h"

namespace Mixplan {

void RegisterVirtualKeysListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef virtualKeys;
  virtualKeys.caption = L"Virtual Keys";
  virtualKeys.name = L"Keys";
  virtualKeys.controllerKind = Qrbobjedit::kCtrlTypeVirtualKey;
  virtualKeys.columns = {{L"#", 50}, {L"Label", 260}};
  virtualKeys.buttons = {1, 7};
  virtualKeys.contextOf = &Qrbobjedit::VirtualKeysContextOf;
  virtualKeys.guiDefName = L"GUI_VIRTUALKEY";
  // The list follows the key controller's function and property edits.
  virtualKeys.follows = {{1, 256, {58, 100}}};
  RegisterListPage(L"TVirtualKeysFrm", std::move(virtualKeys));

  TListPageDef keys;
  keys.caption = L"Keys";
  keys.name = L"VirtualKeyKeys";
  keys.controllerKind = Qrbobjedit::kCtrlTypeKeys;
  keys.columns = {{L"Key", 320}};
  keys.contextMasterPage = 0;
  keys.follows = {{0, 16, {100}}};
  RegisterListPage(L"TVirtualKeysFrm", std::move(keys));
}

}  // namespace Mixplan
