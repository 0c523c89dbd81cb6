// The numbered lists with limits as list pages: the PGM routing rules of a mixer, and the global resources of the global data with the subscribers of
// the selected resource beside them.
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPLogic/CtrlNumberedLists.h"

namespace Mixplan {

namespace {

Bo_ns::IBlockObject* PGMRulesContextOf(Bo_ns::IBlockObject* object) {
  // The fader-channel frame shows a mixer or one of its channels.
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !mixer; at = at->GetParent())
    mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at);
  if (!mixer) {
    auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
    Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
    mixer = child ? child->GetVirtualMixer() : nullptr;
  }
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  return rules ? rules->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* GlobalResourcesContextOf(Bo_ns::IBlockObject* object) {
  auto* global = object ? dynamic_cast<Mpd_ns::IGlobalData*>(object) : nullptr;
  Bo_ns::IBOBaseVector* resources = global ? global->GetGlobalResources() : nullptr;
  return resources ? resources->GetBlockObject() : nullptr;
}

// The PGM buses a rule denies, "PGM1" to "PGM48".
constexpr std::int32_t kRuleMaskBits = 48;
constexpr char kRuleMaskFieldProperty[] = "numberedListRuleMask";

// The field below the rules' buttons: a tick sets the mask of every selected rule.
QWidget* MakeRuleMaskField(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* field = new Basecontrol::TQRBBitFieldEdit(page);
  field->setObjectName(QStringLiteral("RuleMaskPGM"));
  field->SetUsedBits(kRuleMaskBits);
  field->BeginItemUpdate();
  for (std::int32_t bit = 0; bit < kRuleMaskBits; ++bit) field->SetBitText(bit, L"PGM" + std::to_wstring(bit + 1));
  field->EndItemUpdate();
  field->setEnabled(false);
  // A row of its own below the buttons, wide enough for the names.
  field->SetColumns(8);
  field->setMinimumHeight(6 * 20);
  if (auto* rows = qobject_cast<QBoxLayout*>(page->layout())) rows->addWidget(field);
  if (auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr)
    tree->setProperty(kRuleMaskFieldProperty, QVariant::fromValue<QObject*>(field));
  // Placed already: the button row keeps its stretch.
  return nullptr;
}

// The rules' controller, tied to the mask field its page made: the field shows the first
// selected rule's mask after every change of the selection or of the list, and a tick is set on
// the selected rules.
Qrbobjedit::TQRBEditControllerBase* MakeRulesController(Qrbobjedit::IQRBEC_Container* container,
                                                        Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* rules = new Qrbobjedit::TEditControllerPGMRules(container, init);
  auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr;
  QObject* stored = tree ? tree->property(kRuleMaskFieldProperty).value<QObject*>() : nullptr;
  QPointer<Basecontrol::TQRBBitFieldEdit> field = qobject_cast<Basecontrol::TQRBBitFieldEdit*>(stored);
  if (!field) return rules;
  auto show = [field](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (!field) return;
    auto* first = dynamic_cast<Mpd_ns::IPGMRoutingRule*>(controller->GetFirstSelected());
    field->SetDataBits(first ? first->GetDenyMask() : 0);
    field->setEnabled(first != nullptr && controller->GetEditMode() == Qrbobjedit::cmEdit);
  };
  auto previous = std::move(rules->OnBeforeGUIUpdate);
  rules->OnBeforeGUIUpdate = [show, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    show(controller);
  };
  // A click on a row shows its mask also when the selection stayed as it was (an undo restores
  // it without a change of the list's display).
  if (auto* view = qobject_cast<QAbstractItemView*>(tree))
    QObject::connect(view, &QAbstractItemView::clicked, field, [rules, show](const QModelIndex&) { show(rules); });
  // The list is rebuilt while the mask is set: the field shows the selection as it stands after.
  field->OnBitChanged = [rules, field, show](Basecontrol::TQRBBitFieldEdit*, std::int32_t) {
    if (!field) return;
    rules->SetRuleMask(field->GetDataBits());
    show(rules);
  };
  return rules;
}

}  // namespace

void RegisterNumberedListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterNumberedListControllers();

  TListPageDef rules;
  rules.caption = L"PGM Routing Rules";
  rules.name = L"PGMRules";
  rules.controllerKind = Qrbobjedit::kCtrlTypePGMRules;
  rules.columns = {{L"No.", 50}, {L"Name", 200}};
  rules.buttons = {1, 7};
  rules.contextOf = &PGMRulesContextOf;
  rules.trailing = true;
  rules.makeField = &MakeRuleMaskField;
  rules.make = &MakeRulesController;
  // Beside the mixer's fader channels: the mixer's own row keeps its property page.
  RegisterListPage(L"TFaderChannelFrm", std::move(rules));

  const std::vector<TListPageDef>* before = ListPagesOf(L"TGlobalControlFrm");
  const auto resourcesPage = static_cast<std::int32_t>(before ? before->size() : 0);
  TListPageDef resources;
  resources.caption = L"Global Resources";
  resources.name = L"GlobalResources";
  resources.controllerKind = Qrbobjedit::kCtrlTypeGlobalRes;
  resources.columns = {{L"No.", 50}, {L"Name", 200}};
  resources.buttons = {1, 7};
  resources.contextOf = &GlobalResourcesContextOf;
  resources.trailing = true;
  RegisterListPage(L"TGlobalControlFrm", std::move(resources));

  TListPageDef subscribers;
  subscribers.caption = L"Resource Subscribers";
  subscribers.name = L"ResourceSubscribers";
  subscribers.controllerKind = Qrbobjedit::kCtrlTypeGlobalResSub;
  subscribers.columns = {{L"No.", 50}, {L"Name", 200}};
  subscribers.buttons = {1, 7};
  subscribers.contextMasterPage = resourcesPage;
  subscribers.besidePrevious = true;
  subscribers.trailing = true;
  RegisterListPage(L"TGlobalControlFrm", std::move(subscribers));
}

}  // namespace Mixplan
