/*
 * Narrows the shared output function list to super output functions. Two free functions climb
 * parent chains, one to the list in the audio system, the other to the function that owns an input
 * or source. The controller passes objects through the second before the base class judges them,
 * and its other overrides supply the vector, the limit, the element class and the copy from left
 * to right.
 */
#include "QRBMPLogic/Ctrlsuperoutputfcts.h"

#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

TQRBEditControllerBase* CreateSuperOutputFctList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerSuperOutputFct(container, init);
}

// The nearest audio system or device on the way up decides; a device ends the climb even if its
// GetAudio answers null.
Mpd_ns::IAudio* SOFListAudioOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) return device->GetAudio();
  }
  return nullptr;
}

}  // namespace

bool RegisterSuperOutputFctController() {
  return RegisterControllerClass(kCtrlTypeSuperOutputFct, &CreateSuperOutputFctList);
}

namespace {
const bool superOutputFctListRegistered = RegisterSuperOutputFctController();
}  // namespace

Bo_ns::IBlockObject* SuperOutputFctsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = SOFListAudioOf(object);
  Bo_ns::IBOBaseVector* list = audio ? audio->GetSuperOutputFcts() : nullptr;
  return list ? list->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* SuperOutputFctOf(Bo_ns::IBlockObject* object) {
  // A source lies in an input, an input in the inputs, the inputs in the function.
  Bo_ns::IBlockObject* at = object;
  // Four tests reach three ancestors: starting from a source, step 0 is the source, 1 the input, 2
  // the inputs and 3 the function. Anything nested deeper gives null.
  for (int step = 0; at && step < 4; ++step, at = at->GetParent())
    if (dynamic_cast<Mpd_ns::ISuperOutputFct*>(at)) return at;
  return nullptr;
}

TEditControllerSuperOutputFct::TEditControllerSuperOutputFct(IQRBEC_Container* container,
                                                             TQRBEditCtrlBaseInit* init)
    : TEditControllerOFListBase(container, init) {
  (void)superOutputFctListRegistered;
}

TEditControllerSuperOutputFct::~TEditControllerSuperOutputFct() = default;

bool TEditControllerSuperOutputFct::IsObjectListed(Bo_ns::IBlockObject* object) {
  Bo_ns::IBlockObject* function = SuperOutputFctOf(object);
  return function && TEditControllerOFListBase::IsObjectListed(function);
}

// An object that no function owns is passed on as the base class found it.
Bo_ns::IBlockObject* TEditControllerSuperOutputFct::FindDefaultContext() {
  Bo_ns::IBlockObject* object = TEditControllerOFListBase::FindDefaultContext();
  Bo_ns::IBlockObject* function = SuperOutputFctOf(object);
  return function ? function : object;
}

std::int32_t TEditControllerSuperOutputFct::GetUsed() {
  return functions_ ? static_cast<std::int32_t>(functions_->Size()) : 0;
}

Bo_ns::IBOBaseVector* TEditControllerSuperOutputFct::ListOf(Mpd_ns::IAudio* audio) {
  return audio ? audio->GetSuperOutputFcts() : nullptr;
}

// The limit falls to 0 when a link from audio system to device object is missing, so no value from
// an earlier context survives.
void TEditControllerSuperOutputFct::ReadCounts() {
  Mpd_ns::IMPObject* audioObject = audio_ ? audio_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = audioObject ? audioObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  maximum_ = deviceObject ? deviceObject->GetConst(L"RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH") : 0;
}

const Bo_ns::TQRBClassID& TEditControllerSuperOutputFct::ElementClass() {
  return Mpd_ns::CLSID_TSuperOutputFct;
}

// Nothing is copied unless both elements are super output functions.
void TEditControllerSuperOutputFct::TakeRFromL(Bo_ns::IQRBEditObject* right, Bo_ns::IQRBEditObject* left) {
  auto* r = right ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(right) : nullptr;
  auto* l = left ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(left) : nullptr;
  if (r && l) r->TakeRFromL(l);
}

}  // namespace Qrbobjedit
