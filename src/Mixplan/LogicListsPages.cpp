// The list pages of a device's logic delays ("Logic Delays", whose "Source..." opens the "Logic
// Sources" window on the selected delay's source), clock logics ("Clock Logics") and selector
// logics ("Selector Logics", with a left and a right source field; "Source..." or a click on a
// field opens the "Audio Sources" window on that side's source), each added within the device's
// limit and removed; and the fixed list of a mixer's combined logics ("Combined Logics", a tab
// beside the mixer's fader channels), relabelled in the name field. The level detects' page is in
// LogicListPages.cpp.
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <memory>

#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBLogicSources.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/CtrlPots.h"

namespace Mixplan {

namespace {

// The longest label of a combined or mute logic.
constexpr std::int32_t kLogicListsLabelLength = 16;
// The least width of a selector logic's source field.
constexpr int kLogicListsFieldWidth = 100;

// The "Logic Sources" window on a device's sources and the logic ID it was opened for.
class TLogicListsLogicPicker final : public Qrbobjedit::IQRBLogicSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t, Mpd_ns::ILogicID* logicID) override {
    TQRBLogicSources* window = GetLogicSources();
    if (!window) return;
    window->ApplySettings();
    Mpd_ns::IMPObject* owner = device ? device->AsMPO() : nullptr;
    if (owner) window->Frame()->SetupFromObject(owner, nullptr, logicID);
    else window->Frame()->Setup(0, nullptr, false, logicID);
  }
  void ShowPopupForm() override {
    if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
  }
};

TLogicListsLogicPicker& LogicListsLogicPicker() {
  static TLogicListsLogicPicker picker;
  return picker;
}

// A source field of the selector page as the controller sees it; it lives as a child of the
// field.
class TLogicListsLinkField final : public QObject, public Qrbobjedit::IQRBAudioSourceLink {
 public:
  explicit TLogicListsLinkField(QRBSourceFrames::TQRBAudioLink* field) : QObject(field), field_(field) {
    field->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink*) {
      if (OnAssign) OnAssign(this);
    };
    field->installEventFilter(this);
  }
  void SetAudioID(Mpd_ns::IAudioID* id) override { field_->SetAudioID(id); }
  Mpd_ns::IAudioID* GetAudioID() override {
    return field_->GetPendingID() ? field_->GetPendingID() : field_->GetAudioID();
  }
  QRBSourceFrames::TQRBAudioLink* Field() const { return field_; }

 protected:
  // A click on the field opens the "Audio Sources" window on its side.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == field_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      if (Qrbobjedit::TEditControllerSelLogic* controller = Controller()) controller->OnSelectSource(this);
    return QObject::eventFilter(watched, event);
  }

 private:
  // The controller of the page that holds the field.
  Qrbobjedit::TEditControllerSelLogic* Controller() const {
    for (QWidget* at = field_->parentWidget(); at; at = at->parentWidget()) {
      auto* frame = dynamic_cast<TListPagesFrm*>(at);
      if (!frame) continue;
      for (std::size_t i = 0; i < frame->PageCount(); ++i) {
        TListPagesFrm::TPage& page = frame->Page(i);
        if (page.widget && page.widget->isAncestorOf(field_))
          return dynamic_cast<Qrbobjedit::TEditControllerSelLogic*>(page.controller);
      }
      break;
    }
    // A field the frame placed in its own edit group: the frame's selector-logic page.
    for (QWidget* at = field_->parentWidget(); at; at = at->parentWidget())
      if (auto* frame = dynamic_cast<TListPagesFrm*>(at)) {
        for (std::size_t i = 0; i < frame->PageCount(); ++i)
          if (auto* own = dynamic_cast<Qrbobjedit::TEditControllerSelLogic*>(frame->Page(i).controller)) return own;
        return nullptr;
      }
    return nullptr;
  }

  QRBSourceFrames::TQRBAudioLink* field_;
};

// The "Audio Sources" window on a device's sources with a source field as the destination.
class TLogicListsAudioPicker final : public Qrbobjedit::IQRBAudioSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, Qrbobjedit::IQRBAudioSourceLink* link,
             Mpd_ns::IAudioID* current) override {
    TQRBAudioSources* window = GetAudioSources();
    if (!window) return;
    window->ApplySettings();
    auto* field = dynamic_cast<TLogicListsLinkField*>(link);
    QRBSourceFrames::TAudioDropSource target(field ? static_cast<QObject*>(field->Field()) : nullptr);
    window->Frame()->SetupFromObject(device ? device->AsMPO() : nullptr, target, current);
  }
  void ShowPopupForm() override {
    if (TQRBAudioSources* window = GetAudioSources()) window->ShowRestored();
  }
};

TLogicListsAudioPicker& LogicListsAudioPicker() {
  static TLogicListsAudioPicker picker;
  return picker;
}

// The left and right source fields of the selector page, with their captions.
QWidget* MakeSelectorFields(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* record = dynamic_cast<Qrbobjedit::TQRBEditCtrlInitSelLogic*>(init);
  auto* box = new QWidget(page);
  box->setObjectName(QStringLiteral("SelectorSources"));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char* name;
    const char* caption;
    bool left;
  } sides[] = {{"AudioLinkLeft", "Left:", true}, {"AudioLinkRight", "Right:", false}};
  for (const auto& side : sides) {
    layout->addWidget(new QLabel(QString::fromLatin1(side.caption), box));
    auto* field = new QRBSourceFrames::TQRBAudioLink(box);
    field->setObjectName(QString::fromLatin1(side.name));
    field->setPlaceholderText(QStringLiteral("Click to choose a source"));
    // Wide enough for a source's name beside the buttons.
    field->setMinimumWidth(kLogicListsFieldWidth);
    layout->addWidget(field, 1);
    auto* link = new TLogicListsLinkField(field);
    if (record) (side.left ? record->leftField : record->rightField) = link;
  }
  return box;
}

Bo_ns::IBlockObject* LogicListsDelaysOf(Bo_ns::IBlockObject* object) {
  return Qrbobjedit::LogicListContextOf(Qrbobjedit::LogicDelayMember(), object);
}
Bo_ns::IBlockObject* LogicListsClocksOf(Bo_ns::IBlockObject* object) {
  return Qrbobjedit::LogicListContextOf(Qrbobjedit::ClockLogicMember(), object);
}
Bo_ns::IBlockObject* LogicListsSelectorsOf(Bo_ns::IBlockObject* object) {
  return Qrbobjedit::LogicListContextOf(Qrbobjedit::SelLogicMember(), object);
}

// The combined logics of the mixer whose fader channels the row shows: the mixer above their
// list, or a channel's own.
Bo_ns::IBlockObject* LogicListsCombinedOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !mixer; at = at->GetParent())
    mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at);
  if (!mixer) {
    auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
    Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
    mixer = child ? child->GetVirtualMixer() : nullptr;
  }
  Bo_ns::IBOBaseVector* logics = mixer ? mixer->GetCombinedLogics() : nullptr;
  return logics ? logics->GetBlockObject() : nullptr;
}

TListPageDef LogicListsPage(const wchar_t* caption, const wchar_t* name, std::uint32_t kind) {
  TListPageDef page;
  page.caption = caption;
  page.name = name;
  page.controllerKind = kind;
  page.columns = {{L"No.", 50}, {L"Name", 270}};
  page.buttons = {1, 7};
  return page;
}

}  // namespace

void RegisterLogicListsPages() {
  static bool done = false;
  if (done) return;
  done = true;
  (void)Qrbobjedit::RegisterLogicListControllers();

  TListPageDef delays = LogicListsPage(L"Logic Delays", L"LogicDelays", Qrbobjedit::kCtrlTypeLogicDelay);
  delays.buttons = {1, 7, 100};
  delays.contextOf = &LogicListsDelaysOf;
  delays.makeInit = []() -> std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> {
    auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitTypeSingleLogic>();
    init->logicFrame = &LogicListsLogicPicker();
    return init;
  };
  // The frames' edit groups show the delay and the clock logic.
  delays.listOnly = true;
  RegisterListPage(L"TLogicDelayFrm", std::move(delays));

  TListPageDef clocks = LogicListsPage(L"Clock Logics", L"ClockLogics", Qrbobjedit::kCtrlTypeClockLogic);
  clocks.contextOf = &LogicListsClocksOf;
  clocks.columns = {{L"#", 50}, {L"Label", 270}};
  clocks.listOnly = true;
  RegisterListPage(L"TClockLogicFrm", std::move(clocks));

  TListPageDef selectors =
      LogicListsPage(L"Selector Logics", L"SelectorLogics", Qrbobjedit::kCtrlTypeSelLogic);
  // The frame's edit group shows the logic's label, selector and sources.
  selectors.columns = {{L"#", 30}, {L"Label", 270}};
  selectors.buttons = {1, 7};
  selectors.listOnly = true;
  selectors.labelMaxLength = kLogicListsLabelLength;
  selectors.make = [](Qrbobjedit::IQRBEC_Container* container,
                      Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    return new Qrbobjedit::TEditControllerSelLogic(container, init);
  };
  selectors.contextOf = &LogicListsSelectorsOf;
  selectors.makeInit = []() -> std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> {
    auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitSelLogic>();
    init->audioFrame = &LogicListsAudioPicker();
    return init;
  };
  selectors.makeField = &MakeSelectorFields;
  RegisterListPage(L"TSelectorLogicFrm", std::move(selectors));

  // The fixed lists: no buttons, the rows relabelled in the name field.
  TListPageDef combined = LogicListsPage(L"Combined Logics", L"CombinedLogics", Qrbobjedit::kCtrlTypeCombiLogic);
  combined.buttons = {};
  combined.contextOf = &LogicListsCombinedOf;
  combined.labelMaxLength = kLogicListsLabelLength;
  combined.trailing = true;
  // Beside the mixer's fader channels: the mixer's own row keeps its property page.
  RegisterListPage(L"TFaderChannelFrm", std::move(combined));
}

}  // namespace Mixplan
