/*
 * Lists the project's device links and prepares each new one before the list adds it. The
 * constructor hooks two callbacks into the list page's controller. The begin callback runs
 * QueryAdd, which shows the port browser twice, builds a link from the two choices, checks it and
 * puts a reference to it into the action's parameters. The state callback runs ActionState, which
 * frees the prepared link once the Add is done. Between the two, pending_ and reference_ must stay
 * alive, while links_ and project_ are plain pointers obtained from the controller.
 */
#include "Mixplan/DeviceLinkFrame.h"

#include <QPushButton>
#include <QWidget>
#include <iterator>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/QRBPorts.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "QRBUtil/MessageTable.h"

namespace Mixplan {

namespace {

// The action ID both controller callbacks compare with; other actions pass through the frame
// untouched.
constexpr std::uint32_t kDevLinkAdd = 1;
constexpr int kDevLinkOK = 1;

// The first four texts are questions chosen by DeviceLinkQuestionOf and shown with OK and Cancel.
// The last is a plain notice, used when the list refuses a link without giving a message code of
// its own.
const Qrbinfo_ns::MessageTableEntry kDevLinkMessages[] = {
    {kDevLinkAsk64To56,
     L"You are trying to connect a 64 channel MADI port with a 56 channel MADI port. \nTo continue, the "
     L"destination has to be changed to 64 channels."},
    {kDevLinkAsk56To64,
     L"You are trying to connect a 56 channel MADI port with a 64 channel MADI port. \nTo continue, the "
     L"destination has to be changed to 56 channels."},
    {kDevLinkAskStereoToMono,
     L"You are trying to connect a stereo to a mono channel. \nTo continue, the destination has to be "
     L"changed to stereo."},
    {kDevLinkAskMonoToStereo,
     L"You are trying to connect a mono to a stereo channel. \nTo continue, the destination has to be "
     L"changed to mono."},
    {kDevLinkRefused,
     L"This link cannot be added: one of its ports is linked already, or the two ports cannot be linked."},
};

// The function-local static runs the registration once per process, however many frames are
// constructed. The cast to void only keeps the compiler from reporting an unused variable.
void DevLinkRegisterMessages() {
  static const bool registered = Qrbinfo_ns::InfoFormatter().RegisterMessages(
      kDevLinkMessages, static_cast<int>(std::size(kDevLinkMessages)));
  (void)registered;
}

// Sets the browser up with neutral values and the empty audio ID, so that it no longer refers to
// the source ID that QueryAdd keeps on its stack.
void DevLinkResetPorts(QRBSourceFrames::TQRBPortsFrm& ports) {
  ports.Setup(0, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, false);
}

}  // namespace

// Zero doubles as "no question", so QueryAdd can test the result directly: code 103 yields the
// stereo to mono question, while code 100 yields 0 and the link goes straight on to
// AcceptsNewLink.
std::uint32_t DeviceLinkQuestionOf(std::int32_t checkCode) {
  switch (checkCode) {
    case 101: return kDevLinkAsk64To56;
    case 102: return kDevLinkAsk56To64;
    case 103: return kDevLinkAskStereoToMono;
    case 104: return kDevLinkAskMonoToStereo;
    default: return 0;
  }
}

TDeviceLinkFrm::TDeviceLinkFrm(QWidget* owner) : TListPagesFrm(owner, L"TDeviceLinkFrm") {
  setObjectName(QStringLiteral("DeviceLinkFrm"));
  DevLinkRegisterMessages();
  TPage* page = LinkPage();
  // Without the page or its controller the frame stays usable but passive: the button pointers
  // remain null and no callback is set, which is why later methods test the page again.
  if (!page || !page->controller) return;
  page->tree->setObjectName(QStringLiteral("DLList"));
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {
      {L"#", 30},           {L"Output Device", 100}, {L"Slot", 30},      {L"Connector", 100},
      {L"Input Device", 100}, {L"Slot", 30},         {L"Connector", 100},
  };
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(page->tree, columns, static_cast<std::int32_t>(std::size(columns)));
  // The buttons belong to the page and are recognised by object name; if a name does not match,
  // its member stays null.
  for (QPushButton* button : page->buttons) {
    if (button->objectName() == QStringLiteral("BtnECA_DEVLNK_ADD")) DLAddBtn = button;
    if (button->objectName() == QStringLiteral("BtnECA_DEVLNK_DEL")) DLRemoveBtn = button;
  }
  Qrbobjedit::TQRBEditControllerBase* controller = page->controller;
  // The result decides whether the action may go on. The short circuit lets action 2 through at
  // once, while action 1 waits for the dialogs in QueryAdd and takes their answer.
  controller->FOnBeginElementAction = [this](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID,
                                             Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    return actionID != kDevLinkAdd || QueryAdd(parameters);
  };
  controller->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                           std::uint32_t actionID, std::uint32_t state,
                                           Qrbobjedit::TQRBEditCtrlDragObject*) { ActionState(actionID, state); };
}

// Both callbacks captured this frame, and the page with its controller is looked up through the
// base class, which is destroyed later. They are cleared first so that a late action cannot call
// into a frame that is half gone.
TDeviceLinkFrm::~TDeviceLinkFrm() {
  if (TPage* page = LinkPage(); page && page->controller) {
    page->controller->FOnBeginElementAction = nullptr;
    page->controller->OnNotifyActionState = nullptr;
  }
  // A prepared link that no Add finished goes with the frame.
  reference_.reset();
  // Freed after the reference, which was built on this link's address.
  pending_.reset();
}

TListPagesFrm::TPage* TDeviceLinkFrm::LinkPage() { return PageOfKind(Qrbobjedit::kCtrlTypeDeviceLinks); }

std::wstring TDeviceLinkFrm::GetFrameCaption() { return L"Linked Devices"; }

// The controller is read after the base class has initialised the pages. A missing page or a
// controller of another type leaves both pointers null, and AcceptsNewLink then refuses.
void TDeviceLinkFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  SetFrameCaption(L"Linked Devices");
  TPage* page = LinkPage();
  auto* controller = page ? dynamic_cast<Qrbobjedit::TEditControllerDeviceLinks*>(page->controller) : nullptr;
  links_ = controller ? controller->GetDeviceLinks() : nullptr;
  project_ = controller ? controller->GetProject() : nullptr;
}

void TDeviceLinkFrm::ExitFrame() {
  TListPagesFrm::ExitFrame();
  project_ = nullptr;
}

// The occupied ends are looked up first: one existing link from the same source, or one to the
// same target, is enough to refuse. Only then are the ends compared, with the link's single type
// standing for both of them.
bool TDeviceLinkFrm::AcceptsNewLink(Mpd_ns::TDeviceLink& link) {
  if (!links_) return false;
  if (links_->FindLinkBySource(link.GetSource()) || links_->FindLinkByTarget(link.GetTarget())) return false;
  return links_->AcceptsLinkSource(link.GetTarget(), link.GetLinkType(), link.GetSource(), link.GetLinkType());
}

// Runs inside the begin callback, so returning false at any step stops the Add. The parameters are
// touched only on the last path, after both dialogs, the question and the list's check have
// passed.
bool TDeviceLinkFrm::QueryAdd(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  TPage* page = LinkPage();
  auto* controller = page ? dynamic_cast<Qrbobjedit::TEditControllerDeviceLinks*>(page->controller) : nullptr;
  // Read again at each Add, since the controller may show another list than it did at InitFrame.
  // Without a controller the earlier pointers stay.
  if (controller) {
    links_ = controller->GetDeviceLinks();
    project_ = controller->GetProject();
  }
  TQRBPorts* window = GetPorts();
  if (!parameters || !links_ || !window || !window->Frame()) return false;
  QRBSourceFrames::TQRBPortsFrm& ports = *window->Frame();
  Mp_ctrls::TPortNodeData source;
  Mp_ctrls::TPortNodeData destination;

  ports.SetOptionsVisible(false);
  // No source exists yet, so the device value, kind and audio ID are neutral here; the second
  // Setup fills the same places from the chosen output.
  ports.Setup(Qrbobjedit::kPortsChooseOutput, 0, Mp_ctrls::kPortNodeOther, Mpd_ns::EmptyAudioID, true);
  window->setWindowTitle(QStringLiteral("Select link source"));
  if (window->Execute() != kDevLinkOK || !ports.GetSelectedPort()) return false;
  // Copied by value, because the same browser is set up again for the destination and its selected
  // port changes.
  source = *ports.GetSelectedPort();

  // The browser receives this local object's address, so every path after the second Setup has to
  // pass the reset below before returning.
  Mpd_ns::TAudioID sourceID(project_, source.audioID);
  sourceID.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  ports.SetOptionsVisible(true);
  // The shift passes the top byte of the source's audio ID: 0x05001234 gives 5.
  ports.Setup(Qrbobjedit::kPortsChooseInput, source.audioID >> 24, source.kind, &sourceID, true);
  window->setWindowTitle(QStringLiteral("Select link destination"));
  const bool chosen = window->Execute() == kDevLinkOK && ports.GetSelectedPort();
  if (chosen) destination = *ports.GetSelectedPort();
  // Choice and two-way option are read before the reset, which sets the browser up anew.
  const bool both = ports.IsBidirectional();
  // The browser forgets the source it was handed: that audio ID goes with this call.
  DevLinkResetPorts(ports);
  if (!chosen) return false;

  // A new dialog's link replaces a pending one that no Add took.
  reference_.reset();
  pending_ = std::make_unique<Mpd_ns::TDeviceLink>(nullptr);
  pending_->SetSource(source.audioID);
  pending_->SetTarget(destination.audioID);
  // The source's kind becomes the type of the whole link; the destination's kind is not stored, so
  // differences between the ends have to come out of the checks that follow.
  pending_->SetLinkType(source.kind);
  pending_->SetBothDirections(both);

  // A mismatch is put to the user before the list is asked. Check code 101, for instance, shows
  // the 64 to 56 channel question, and any answer but OK ends the Add.
  if (const std::uint32_t question = DeviceLinkQuestionOf(links_->CheckLink(pending_.get())))
    if (Qrbinfo_ns::InfoFormatter().ShowMessageID(question, L"OC") != Qrbinfo_ns::kAnswerOk) return false;
  if (!AcceptsNewLink(*pending_)) {
    // A message code from the list takes precedence; the general refusal text fills in when that
    // code is 0.
    const std::uint32_t code = links_->GetMessageCode();
    Qrbinfo_ns::InfoFormatter().ShowMessageID(code != 0 ? code : kDevLinkRefused, L"O");
    return false;
  }
  reference_ = std::make_unique<Qrbobjedit::TDeviceLinkParam>(pending_.get());
  parameters->SetParam(L"DeviceLink", static_cast<Bo_ns::IQRBClass*>(reference_.get()));
  // Set last, once the parameters hold the reference, to tell ActionState that there is a prepared
  // link to free.
  pendingTaken_ = true;
  return true;
}

// Other actions and earlier states of the Add are ignored, because the prepared link may still be
// in use until the action reports that it is done.
void TDeviceLinkFrm::ActionState(std::uint32_t actionID, std::uint32_t state) {
  if (actionID != kDevLinkAdd || state != Qrbobjedit::eatActionDone) return;
  // The list made its own link from the prepared one: the prepared link has done its work.
  // A refused Add keeps it (the parameters let go of their reference at the action's end).
  if (!pendingTaken_) return;
  // The flag is cleared first, so a repeated notification finds nothing to do; the reference then
  // goes before the link it refers to.
  pendingTaken_ = false;
  reference_.reset();
  pending_.reset();
  if (QRBSourceFrames::TQRBPortsFrm* ports = GetPortsFrame()) DevLinkResetPorts(*ports);
}

void RegisterDeviceLinkFrame() { RegisterFrameClass<TDeviceLinkFrm>(L"TDeviceLinkFrm"); }

}  // namespace Mixplan
