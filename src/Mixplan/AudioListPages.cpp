// The list pages of the audio controllers beside the fader channels: the multi-channel sources
// of the selected channel, and the fixed inserts of the channels' mixer. Both choose their sources in the
// "Audio Sources" window through an audio link field of the page.
#include <QObject>
#include <memory>

#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/AudioSourcePageFields.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlFixedInsert.h"

namespace Mixplan {

namespace {

// A page's audio link field as the controllers see it; it lives as a child of the field.
class TAudioLinkField final : public QObject, public Qrbobjedit::IQRBAudioSourceLink {
 public:
  explicit TAudioLinkField(QRBSourceFrames::TQRBAudioLink* field) : QObject(field), field_(field) {
    field->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink*) {
      if (OnAssign) OnAssign(this);
    };
  }
  void SetAudioID(Mpd_ns::IAudioID* id) override { field_->SetAudioID(id); }
  Mpd_ns::IAudioID* GetAudioID() override { return field_->GetPendingID() ? field_->GetPendingID() : field_->GetAudioID(); }
  QRBSourceFrames::TQRBAudioLink* Field() const { return field_; }

 private:
  QRBSourceFrames::TQRBAudioLink* field_;
};

// The "Audio Sources" window as the controllers' picker: set up on the device with the page's
// link field as the destination of the chosen source, shown when asked.
class TAudioSourcesPicker final : public Qrbobjedit::IQRBAudioSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, Qrbobjedit::IQRBAudioSourceLink* link,
             Mpd_ns::IAudioID* current) override {
    TQRBAudioSources* window = GetAudioSources();
    if (!window) return;
    window->ApplySettings();
    auto* field = dynamic_cast<TAudioLinkField*>(link);
    QRBSourceFrames::TAudioDropSource target(field ? static_cast<QObject*>(field->Field()) : nullptr);
    window->Frame()->SetupFromObject(device ? device->AsMPO() : nullptr, target, current);
  }
  void ShowPopupForm() override {
    if (TQRBAudioSources* window = GetAudioSources()) window->ShowRestored();
  }
};

TAudioSourcesPicker& AudioSourcesPicker() {
  static TAudioSourcesPicker picker;
  return picker;
}

std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> MakeSingleSourceInit() {
  auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitTypeSingleSource>();
  init->sourceFrame = &AudioSourcesPicker();
  return init;
}

QWidget* MakeLinkField(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init, const QString& name) {
  auto* field = new QRBSourceFrames::TQRBAudioLink(page);
  field->setObjectName(name);
  field->setPlaceholderText(QStringLiteral("Drop or choose a source"));
  auto* link = new TAudioLinkField(field);
  if (auto* single = dynamic_cast<Qrbobjedit::TQRBEditCtrlInitTypeSingleSource*>(init)) single->link = link;
  return field;
}

// The mixer of the fader channels shown: the mixer above their list, or a channel's own.
Bo_ns::IBlockObject* FixedInsertsContextOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (dynamic_cast<Mpd_ns::IVirtualMixer*>(at)) return at;
  auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
  Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
  Mpd_ns::IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
  Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
  return mixerObject ? mixerObject->AsBO() : nullptr;
}

}  // namespace

void RegisterAudioListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterAudioSourceMCController();
  Qrbobjedit::RegisterFixedInsertController();

  TListPageDef sources;
  sources.caption = L"Multichannel Sources";
  sources.name = L"MCSources";
  sources.controllerKind = Qrbobjedit::kCtrlTypeAudioSourceMC;
  sources.columns = {{L"Channel", 160}, {L"Signal", 260}};
  sources.buttons = {101};
  sources.contextMasterPage = 0;
  sources.makeInit = &MakeSingleSourceInit;
  sources.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return MakeLinkField(page, init, QStringLiteral("AudioLinkMCSources"));
  };
  RegisterListPage(L"TFaderChannelFrm", std::move(sources));

  TListPageDef inserts;
  inserts.caption = L"Fixed Inserts";
  inserts.name = L"FixedInserts";
  inserts.controllerKind = Qrbobjedit::kCtrlTypeFixedInsert;
  inserts.columns = {{L"Layer", 160}, {L"Fader Channel", 180}, {L"Insert Source", 260}};
  inserts.buttons = {100};
  inserts.contextOf = &FixedInsertsContextOf;
  inserts.makeInit = &MakeSingleSourceInit;
  inserts.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return MakeLinkField(page, init, QStringLiteral("AudioLinkFixedInserts"));
  };
  // Beside the mixer's fader channels: the mixer's own row keeps its property page.
  RegisterListPage(L"TFaderChannelFrm", std::move(inserts));
}

std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> MakeAudioSourcePageInit() { return MakeSingleSourceInit(); }

QWidget* MakeAudioSourcePageField(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init, const QString& name) {
  return MakeLinkField(page, init, name);
}

}  // namespace Mixplan
