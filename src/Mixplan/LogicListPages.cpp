// The list page of the level detects ("Level Detects"): the list of the vector that holds the
// object shown, the selected detect's editors below. It lists the detects by caption through the
// generic vector controller, which has no records of its own to add or remove.
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace Mixplan {

namespace {

// The nearest object vector at or above the object: the level detects' list of a detect or of
// the list itself.
Bo_ns::IBlockObject* LevelDetectsContextOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(at))
      return vector->GetBlockObject() ? vector->GetBlockObject() : at;
  return nullptr;
}

}  // namespace

void RegisterLogicListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef detects;
  detects.caption = L"Level Detects";
  detects.name = L"Detects";
  detects.controllerKind = Qrbobjedit::kCtrlTypePropManVec;
  detects.columns = {{L"Label", 290}};
  detects.contextOf = &LevelDetectsContextOf;
  RegisterListPage(L"TLevelDetectFrm", std::move(detects));
}

}  // namespace Mixplan
