#include "QRBMPData/Global/GeneralData.h"

#include "QRBData/BaseObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

TGeneralData::TGeneralData(IBlockObject* owner, std::uint32_t id) : TMPObject(owner, id, 0, 0) {
  SetClassInfo(&CLSID_TGeneralData, TQRBVarParam());
  SetUniqueNamePrefix(L"General");
}

IBlockObject* TGeneralData::GetTreeChild(unsigned index) {
  IMPProject* project = GetProject();
  if (!project) return nullptr;
  IGlobalData* global = project->GetGlobalData();
  switch (index) {
    case 0: {
      IDocuData* docu = project->GetDocuData();
      return docu ? docu->AsBO() : nullptr;
    }
    case 1: return global ? dynamic_cast<IBlockObject*>(global->GetFonts()) : nullptr;
    case 2: return global ? dynamic_cast<IBlockObject*>(global->GetColorPalettes()) : nullptr;
    default: return nullptr;
  }
}

IBlockObject* MakeProjectGeneralData(IBlockObject* project, std::uint32_t id) {
  return static_cast<TMPObject*>(new TGeneralData(project, id));
}

}  // namespace Mpd_ns
