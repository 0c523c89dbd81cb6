/*
 * Holds one resource amount or limit together with an expression that is evaluated at most once
 * until ResetEvaluation, with HWI_NO_VALUE in result_ marking it as still open.
 */
#include "HWDB/XMLParser/Fitter/HWFitCondition.h"

#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Format.h"

namespace Hwinfo_ns {

THWFitCondition::THWFitCondition(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0) {
  SetClassInfo(&ClassID_THWFitCondition);
}

THWFitCondition::THWFitCondition(Bo_ns::IBlockObject* parent, std::uint32_t id,
                                 const TConstValue& value, const std::wstring& text,
                                 IHWInfo* source)
    : THWInfo(parent, id), value_(value), text_(text), source_(source) {
  SetClassInfo(&ClassID_THWFitCondition);
}

std::wstring THWFitCondition::GetClassName() {
  return Platform::FormatW(L"Condition Res %s", GetName().c_str());
}

std::wstring THWFitCondition::GetName() {
  IHWInfoDB* db = GetHWDB();
  return db ? db->GetHashString(GetID()) : std::wstring();
}

std::int32_t THWFitCondition::Evaluate(Bo_ns::IQRBClass* context) {
  if (result_ != HWI_NO_VALUE) return 0;
  // A condition without text needs no context and gets the result 1 at once.
  if (text_.empty()) {
    result_ = 1;
    return 1;
  }
  // If a look-up is still unknown, the result stays HWI_NO_VALUE, so a later call tries again.
  result_ = TStringParser::Evaluate(context, text_, L"", HWFIT_DEFINE_NO_DEFAULT);
  return result_ != HWI_NO_VALUE ? 1 : 0;
}

}  // namespace Hwinfo_ns
