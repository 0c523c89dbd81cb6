// The processing lists of a device's audio system: the fixed processings with the functions of
// the selected one beside the functions the device can add to it ("TFixedProcFrm"), the 5.1
// downmixes beside the multi-channel sources of the selected one ("TDownMixFrm"), and the
// switchable inserts on the audio system's frame. The three lists of the fixed-processing frame
// are wired through the controllers' public operations and events.
#include <QHeaderView>
#include <QMetaObject>
#include <QSplitter>
#include <QString>
#include <QVBoxLayout>
#include <QTreeView>
#include <memory>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AudioSourcePageFields.h"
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
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* audio = dynamic_cast<Mpd_ns::IAudio*>(at)) return audio;
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) return device->GetAudio();
  }
  return nullptr;
}

Bo_ns::IBlockObject* ProcessingVectorBlock(Bo_ns::IBOBaseVector* vector) {
  return vector ? vector->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* FixedProcsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  return ProcessingVectorBlock(audio ? audio->GetFixedProcs() : nullptr);
}

Bo_ns::IBlockObject* DownmixesContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  return ProcessingVectorBlock(audio ? audio->GetDownmixes() : nullptr);
}

Bo_ns::IBlockObject* SwInsertsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  return ProcessingVectorBlock(audio ? audio->GetSwitchInserts() : nullptr);
}

Bo_ns::IBlockObject* ProcessingDeviceOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IAudio* audio = ProcessingAudioOf(object);
  Mpd_ns::IMPObject* audioObject = audio ? audio->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = audioObject ? audioObject->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  return deviceObject ? deviceObject->AsBO() : nullptr;
}

// A link field wide enough for the text it shows without a source.
QWidget* ProcessingReadableField(QWidget* field) {
  if (field) field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("(not assigned)")) + 16);
  return field;
}

// One column of a list takes the room the others leave; the others fit their texts.
void ProcessingStretchColumn(TListPagesFrm::TPage& page, int stretched) {
  QHeaderView* header = page.tree ? page.tree->header() : nullptr;
  if (!header) return;
  header->setStretchLastSection(false);
  for (int column = 0; column < header->count(); ++column)
    header->setSectionResizeMode(column, column == stretched ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// The fixed processings, the functions of the selected one and the functions the device can add.
class TFixedProcFrm final : public TListPagesFrm {
 public:
  explicit TFixedProcFrm(QWidget* owner) : TListPagesFrm(owner, kFixedProcFrm) {
    procs_ = PageCount() > 0 ? dynamic_cast<Qrbobjedit::TEditControllerFixedProc*>(Page(0).controller) : nullptr;
    fcts_ = PageCount() > 1 ? dynamic_cast<Qrbobjedit::TEditControllerFixedProcFct*>(Page(1).controller) : nullptr;
    avail_ = PageCount() > 2 ? dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsAvail*>(Page(2).controller) : nullptr;
    if (!procs_ || !fcts_ || !avail_) return;
    ArrangeInRows();
    ProcessingStretchColumn(Page(0), 1);
    ProcessingStretchColumn(Page(1), 1);
    ProcessingStretchColumn(Page(2), 1);
    avail_->SetGroupMask(Qrbobjedit::kDSPGroupFixed);
    avail_->OnCanUsePlugin = [this](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
      fcts_->CanAddFunction(entry, allowed);
    };
    // The selected function is the one Insert adds.
    avail_->OnPluginSelected = [this](Bo_ns::IQRBEditObject* element) {
      fcts_->SetPendingFunction(element ? dynamic_cast<Dspfunctions_ns::TDSPFunction*>(element) : nullptr);
    };
    avail_->OnPluginDblClick = [this](Bo_ns::IQRBEditObject* element) {
      if (auto* entry = element ? dynamic_cast<Dspfunctions_ns::TDSPFunction*>(element) : nullptr)
        fcts_->SetPendingFunction(entry);
      fcts_->InsertPendingFunction();
      avail_->UpdateGUI(true);
    };
    // A function dropped onto the available list leaves its chain.
    avail_->OnDropPlugin = [this](Qrbobjedit::TQRBEditCtrlDragObject*) {
      if (fcts_->IsActionEnabled(7)) fcts_->ExecuteAction(7, nullptr);
      avail_->UpdateGUI(true);
    };
    // The parameter words of a function have no editor in this program: Configure stays off,
    // and stops before it would open an empty undo step.
    fcts_->OnActionEnabled = [](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID, bool enabled) {
      return actionID == 101 ? false : enabled;
    };
    fcts_->FOnBeginElementAction = [](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID,
                                      Qrbobjedit::TQRBEditCtrlDragObject*) { return actionID != 101; };
    // A new chain or an edit of it changes which functions may still be added.
    fcts_->OnContextChanged = [this](Qrbobjedit::TQRBEditControllerBase*) { avail_->UpdateGUI(true); };
    fcts_->OnElementChanged = [this](Bo_ns::IBlockObject*, std::uint32_t) { avail_->UpdateGUI(true); };
    // So does every action of either list run from its buttons, menu or keys (an Insert, a
    // reorder, a fixed processing pasted or removed with its functions): the available rows
    // are drawn refused or not afresh.
    auto afterAction = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*, std::uint32_t,
                              std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
      // After the acting list has finished its own update.
      if (state == Qrbobjedit::eatActionDone)
        QMetaObject::invokeMethod(this, [this] { avail_->UpdateGUI(true); }, Qt::QueuedConnection);
    };
    fcts_->OnNotifyActionState = afterAction;
    procs_->OnNotifyActionState = afterAction;
  }

 private:
  // The fixed processings above, their functions beside the available ones below, so that each
  // list has the width its columns need.
  void ArrangeInRows() {
    auto* box = dynamic_cast<QVBoxLayout*>(layout());
    auto* besides = findChild<QSplitter*>(QStringLiteral("BesidesFixedProcs"));
    if (!box || !besides || PageCount() < 3) return;
    auto* rows = new QSplitter(Qt::Vertical, this);
    rows->setObjectName(QStringLiteral("FixedProcRows"));
    delete box->replaceWidget(besides, rows);
    rows->addWidget(Page(0).widget);
    auto* line = new QSplitter(Qt::Horizontal, rows);
    line->setObjectName(QStringLiteral("FixedProcFunctionRow"));
    line->addWidget(Page(1).widget);
    line->addWidget(Page(2).widget);
    rows->addWidget(line);
    rows->setStretchFactor(0, 1);
    rows->setStretchFactor(1, 2);
    delete besides;
  }

  Qrbobjedit::TEditControllerFixedProc* procs_ = nullptr;
  Qrbobjedit::TEditControllerFixedProcFct* fcts_ = nullptr;
  Qrbobjedit::TEditControllerDSPPluginsAvail* avail_ = nullptr;
};

}  // namespace

void RegisterProcessingListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterFixedProcControllers();
  Qrbobjedit::RegisterFixedProcFctController();
  Qrbobjedit::RegisterAudioSourceMCController();

  TListPageDef procs;
  procs.caption = L"Fixed Processing";
  procs.name = L"FixedProcs";
  procs.controllerKind = Qrbobjedit::kCtrlTypeFixedProc;
  procs.columns = {{L"No.", 50}, {L"Name", 180}};
  procs.buttons = {1, 7, 100};
  procs.contextOf = &FixedProcsContextOf;
  procs.makeInit = &MakeAudioSourcePageInit;
  procs.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return ProcessingReadableField(MakeAudioSourcePageField(page, init, QStringLiteral("AudioLinkFixedProcs")));
  };
  RegisterListPage(kFixedProcFrm, std::move(procs));

  TListPageDef fcts;
  fcts.caption = L"Fixed Proc. Functions";
  fcts.name = L"FixedProcFcts";
  fcts.controllerKind = Qrbobjedit::kCtrlTypeFixedProcFct;
  fcts.columns = {{L"Type", 160}, {L"Ticks", 60}};
  fcts.buttons = {2, 7, 101};
  fcts.contextMasterPage = 0;
  fcts.besidePrevious = true;
  RegisterListPage(kFixedProcFrm, std::move(fcts));

  TListPageDef avail;
  avail.caption = L"Available Functions";
  avail.name = L"FixedProcAvail";
  avail.controllerKind = Qrbobjedit::kCtrlTypeDSPPluginsAvail;
  avail.columns = {{L"Function", 160}, {L"Ticks", 60}};
  avail.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init)
      -> Qrbobjedit::TQRBEditControllerBase* { return new Qrbobjedit::TEditControllerDSPPluginsAvail(container, init); };
  avail.contextOf = &ProcessingDeviceOf;
  avail.besidePrevious = true;
  avail.listOnly = true;
  RegisterListPage(kFixedProcFrm, std::move(avail));
  RegisterFrameClass(kFixedProcFrm, [](QWidget* owner) -> TBaseFrame* { return new TFixedProcFrm(owner); });

  TListPageDef downmixes;
  downmixes.caption = L"5.1 Downmix";
  downmixes.name = L"Downmixes";
  downmixes.controllerKind = Qrbobjedit::kCtrlTypeDownmix;
  downmixes.columns = {{L"#", 50}, {L"Label", 180}};
  downmixes.buttons = {1, 7};
  downmixes.contextOf = &DownmixesContextOf;
  RegisterListPage(kDownMixFrm, std::move(downmixes));

  TListPageDef sources;
  sources.caption = L"Multichannel Sources";
  sources.name = L"DownmixSources";
  sources.controllerKind = Qrbobjedit::kCtrlTypeAudioSourceMC;
  sources.columns = {{L"Channel", 120}, {L"Source", 220}};
  sources.buttons = {101};
  sources.contextMasterPage = 0;
  sources.besidePrevious = true;
  sources.makeInit = &MakeAudioSourcePageInit;
  sources.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return ProcessingReadableField(MakeAudioSourcePageField(page, init, QStringLiteral("AudioLinkDownmixSources")));
  };
  RegisterListPage(kDownMixFrm, std::move(sources));

  TListPageDef inserts;
  inserts.caption = L"Switchable Inserts";
  inserts.name = L"SwInserts";
  inserts.controllerKind = Qrbobjedit::kCtrlTypeSwInserts;
  inserts.columns = {{L"No.", 50}, {L"Name", 180}};
  inserts.buttons = {1, 7, 101};
  inserts.contextOf = &SwInsertsContextOf;
  inserts.trailing = true;
  inserts.makeInit = &MakeAudioSourcePageInit;
  inserts.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return ProcessingReadableField(MakeAudioSourcePageField(page, init, QStringLiteral("AudioLinkSwInserts")));
  };
  RegisterListPage(L"TAudioSystemFrm", std::move(inserts));
}

}  // namespace Mixplan
