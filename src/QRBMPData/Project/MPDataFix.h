#pragma once
// The repair of an opened project: validation first, and when it finds invalid values, the
// repair of just those, recorded as a whole data-fix pass records them.
namespace Bo_ns {
class IQRBResultInfos;
}

namespace Mpd_ns {

class IMPObject;

// Validates object's tree; when the validation finds invalid values (found is set), repairs them
// in the order of the walk, each checked again first, and copies the records into resultInfos as
// FixData does. Answers what FixData would answer (false when nothing was found). An object not
// of the model's own base falls back to ValidData and FixData.
bool FixFoundData(IMPObject* object, Bo_ns::IQRBResultInfos* resultInfos, bool* found);

}  // namespace Mpd_ns
