// The processing lists of a device's audio system: the fixed processings with the functions of
// the selected one beside the functions the device can add to it ("TFixedProcFrm", which
// arranges them), the 5.1 downmixes beside the multi-channel sources of the selected one
// ("TDownMixFrm").
#include <QHeaderView>
#include <QMetaObject>
#include <QSplitter>
#include <QString>
#include <QVBoxLayout>
#include <QTreeView>
#include <memory>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AudioSourcePageFields.h"
#include "Mixplan/FixedProcFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"

namespace Mixplan {

namespace {

constexpr const wchar_t* kFixedProcFrm = L"TFixedProcFrm";
constexpr const wchar_t* kDownMixFrm = L"TDownMixFrm";

// The audio system of the object shown: a processing's, a vector's owner, a device's own.
Mpd_ns::IAudio* ProcessingAudioOf(Bo_ns::IBlockObject* object) {
  // Climbs from the object through its parents and stops at the first audio system or device. A
  // device ends the search even if its GetAudio returns null. A null object, or a chain with
  // neither, gives null, which the context functions below pass on.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) return device->GetAudio();
  }
  return nullptr;
}

// Lets the callers pass on a missing vector without checking it themselves.
Bo_ns::IBlockObject* ProcessingVectorBlock(Bo_ns::IBOBaseVector* vector) {
  return vector ? vector->GetBlockObject() : nullptr;
}

// The list's context is the block object of the fixed processings vector, so the same list is
// found whether the frame shows a processing, the vector or the device.
Bo_ns::IBlockObject* FixedProcsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  return ProcessingVectorBlock(audio ? audio->GetFixedProcs() : nullptr);
}

Bo_ns::IBlockObject* DownmixesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  return ProcessingVectorBlock(audio ? audio->GetDownmixes() : nullptr);
}

Bo_ns::IBlockObject* ProcessingDeviceOf(Bo_ns::IBlockObject* object) {
  // Goes down to the audio system and back up to its device, checking each step, so that objects
  // below the audio system also lead to the device. A gap at some step gives null.
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  Mpd_ns::IMPObject* audioObject = audio ? audio->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = audioObject ? audioObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  return deviceObject ? deviceObject->AsBO() : nullptr;
}

// A link field wide enough for the text it shows without a source.
QWidget* ProcessingReadableField(QWidget* field) {
  // The width is measured in the field's own font, with 16 pixels added around the text.
  if (field) field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("(not assigned)")) + 16);
  return field;
}

}  // namespace

void RegisterProcessingListPages() {
  // Repeated calls must not register the pages twice. The flag is not guarded against calls from
  // several threads at once.
  static bool done = false;
  if (done) return;
  done = true;
  // The controller kinds used by the pages below are registered before the pages that name them.
  Qrbobjedit::RegisterFixedProcControllers();
  Qrbobjedit::RegisterFixedProcFctController();
  Qrbobjedit::RegisterAudioSourceMCController();

  // Pages are registered per frame name, and their order matters: contextMasterPage refers to a
  // page by its index, and besidePrevious to the one registered just before. Inserting a page
  // ahead of these shifts both.
  TListPageDef procs;
  procs.caption = L"Fixed Processing";
  procs.name = L"FixedProcs";
  procs.controllerKind = Qrbobjedit::kCtrlTypeFixedProc;
  procs.columns = {{L"#", 40}, {L"Label", 180}};
  procs.buttons = {1, 7, 100};
  procs.contextOf = &FixedProcsContextOf;
  procs.makeInit = &MakeAudioSourcePageInit;
  procs.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    // This page and the downmix sources page build their link field with the same helper and
    // differ in the object name passed to it.
    return ProcessingReadableField(MakeAudioSourcePageField(page, init, QStringLiteral("AudioLinkFixedProcs")));
  };
  // The definition is moved into the registration, so procs must not be read after this.
  RegisterListPage(kFixedProcFrm, std::move(procs));

  TListPageDef fcts;
  fcts.caption = L"Fixed Proc. Functions";
  fcts.name = L"FixedProcFcts";
  fcts.controllerKind = Qrbobjedit::kCtrlTypeFixedProcFct;
  fcts.columns = {{L"Type", 160}, {L"Resource", 70}};
  fcts.buttons = {2, 7, 101};
  // Index 0 is the fixed processings page above. This page has no contextOf, as it follows the
  // processing selected there.
  fcts.contextMasterPage = 0;
  fcts.besidePrevious = true;
  RegisterListPage(kFixedProcFrm, std::move(fcts));

  TListPageDef avail;
  avail.caption = L"Available Functions";
  avail.name = L"FixedProcAvail";
  avail.controllerKind = Qrbobjedit::kCtrlTypeDSPPluginsAvail;
  avail.columns = {{L"Type", 160}, {L"Resource", 70}};
  // This page supplies its own factory, which returns a newly allocated controller as a raw
  // pointer.
  avail.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init)
      -> Qrbobjedit::TQRBEditControllerBase* { return new Qrbobjedit::TEditControllerDSPPluginsAvail(container, init); };
  // The available functions depend on the device and not on the selected processing, so the
  // context is the device itself and no master page is set.
  avail.contextOf = &ProcessingDeviceOf;
  avail.besidePrevious = true;
  avail.listOnly = true;
  RegisterListPage(kFixedProcFrm, std::move(avail));
  // The frame arranges the three pages in its own layout.
  RegisterFixedProcFrame();

  // From here on the pages belong to the other frame, so their indexes start at 0 again.
  TListPageDef downmixes;
  downmixes.caption = L"5.1 Downmix";
  downmixes.name = L"Downmixes";
  downmixes.controllerKind = Qrbobjedit::kCtrlTypeDownmix;
  downmixes.columns = {{L"#", 50}, {L"Label", 180}};
  downmixes.buttons = {1, 7};
  // Takes the same route as the fixed processings, ending at the audio system's downmix vector.
  downmixes.contextOf = &DownmixesContextOf;
  RegisterListPage(kDownMixFrm, std::move(downmixes));

  TListPageDef sources;
  sources.caption = L"Multichannel Sources";
  sources.name = L"DownmixSources";
  sources.controllerKind = Qrbobjedit::kCtrlTypeAudioSourceMC;
  sources.columns = {{L"Channel", 120}, {L"Source", 220}};
  sources.buttons = {101};
  // Index 0 here means the downmix page, the first one registered for kDownMixFrm, so the sources
  // follow the downmix selected there.
  sources.contextMasterPage = 0;
  sources.besidePrevious = true;
  sources.makeInit = &MakeAudioSourcePageInit;
  sources.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return ProcessingReadableField(MakeAudioSourcePageField(page, init, QStringLiteral("AudioLinkDownmixSources")));
  };
  RegisterListPage(kDownMixFrm, std::move(sources));
}

}  // namespace Mixplan
