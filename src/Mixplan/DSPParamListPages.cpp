// The mixer-wide plug-in parameters as list pages beside a mixer's fader channels: the default
// parameters of the channel plug-ins, "Channel Defaults", and the automix groups, "Automix".
// Below each list a small parameter editor (a parameter number, a value, "Set" and "Reset")
// writes to the list's selection through the controller's plug-in editor interface.
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <limits>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ListPagesFrame.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlDSPParams.h"

namespace Mixplan {

namespace {

constexpr char kDSPParamFieldProperty[] = "dspParamField";

// The parameter editor of a page and the controls the controller is tied to.
struct TDSPParamField {
  QWidget* box = nullptr;
  QSpinBox* number = nullptr;
  QSpinBox* value = nullptr;
  QLabel* name = nullptr;
  QPushButton* set = nullptr;
  QPushButton* reset = nullptr;
};

Mpd_ns::IVirtualMixer* DSPParamMixerOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  for (Bo_ns::IBlockObject* at = object; at && !mixer; at = at->GetParent())
    mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at);
  if (!mixer) {
    auto* child = object ? dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(object) : nullptr;
    mixer = child ? child->GetVirtualMixer() : nullptr;
  }
  return mixer;
}

Bo_ns::IBlockObject* ChannelDefaultsContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = DSPParamMixerOf(object);
  Mpd_ns::IMPObject* model = mixer ? mixer->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

Bo_ns::IBlockObject* AutomixContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = DSPParamMixerOf(object);
  Bo_ns::IBOBaseVector* groups = mixer ? mixer->GetAutomixGroups() : nullptr;
  return groups ? groups->GetBlockObject() : nullptr;
}

// The editor below the page's buttons; the tree keeps it for the controller made next.
QWidget* MakeDSPParamField(QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init, const QString& stem) {
  auto* box = new QWidget(page);
  box->setObjectName(QStringLiteral("ParamEditor") + stem);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* numberCaption = new QLabel(QStringLiteral("Parameter:"), box);
  auto* number = new QSpinBox(box);
  number->setObjectName(QStringLiteral("ParamNumber") + stem);
  number->setRange(0, 255);
  auto* name = new QLabel(box);
  name->setObjectName(QStringLiteral("ParamName") + stem);
  name->setMinimumWidth(120);
  auto* valueCaption = new QLabel(QStringLiteral("Value:"), box);
  auto* value = new QSpinBox(box);
  value->setObjectName(QStringLiteral("ParamValue") + stem);
  value->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  value->setMinimumWidth(90);
  auto* set = new QPushButton(QStringLiteral("Set"), box);
  set->setObjectName(QStringLiteral("ParamSet") + stem);
  auto* reset = new QPushButton(QStringLiteral("Reset"), box);
  reset->setObjectName(QStringLiteral("ParamReset") + stem);
  row->addWidget(numberCaption);
  row->addWidget(number);
  row->addWidget(name);
  row->addWidget(valueCaption);
  row->addWidget(value);
  row->addWidget(set);
  row->addWidget(reset);
  row->addStretch(1);
  if (auto* rows = qobject_cast<QBoxLayout*>(page->layout())) rows->addWidget(box);
  if (auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr)
    tree->setProperty(kDSPParamFieldProperty, QVariant::fromValue<QObject*>(box));
  // Placed already: the button row keeps its stretch.
  return nullptr;
}

TDSPParamField DSPParamFieldOf(Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  TDSPParamField field;
  auto* tree = init ? static_cast<QWidget*>(init->control) : nullptr;
  QObject* stored = tree ? tree->property(kDSPParamFieldProperty).value<QObject*>() : nullptr;
  field.box = qobject_cast<QWidget*>(stored);
  if (!field.box) return field;
  auto named = [](QObject* child, const char* prefix) {
    return child->objectName().startsWith(QLatin1String(prefix));
  };
  for (QSpinBox* spin : field.box->findChildren<QSpinBox*>()) {
    if (named(spin, "ParamNumber")) field.number = spin;
    if (named(spin, "ParamValue")) field.value = spin;
  }
  for (QPushButton* button : field.box->findChildren<QPushButton*>()) {
    if (named(button, "ParamSet")) field.set = button;
    if (named(button, "ParamReset")) field.reset = button;
  }
  for (QLabel* label : field.box->findChildren<QLabel*>())
    if (named(label, "ParamName")) field.name = label;
  return field;
}

// The plug-in of the first selected row: a row's own or an automix group's.
Mpd_ns::IDSPPlugin* DSPParamFirstPlugin(Qrbobjedit::TQRBEditControllerBase* controller) {
  Bo_ns::IQRBEditObject* first = controller ? controller->GetFirstSelected() : nullptr;
  if (!first) return nullptr;
  if (auto* group = dynamic_cast<Mpd_ns::IAutomixGroup*>(first))
    return dynamic_cast<Mpd_ns::IDSPPlugin*>(group->GetPlugin());
  return dynamic_cast<Mpd_ns::IDSPPlugin*>(first);
}

// Ties the field to the controller: the name and value of the first selected row's parameter
// are shown after every change of the selection, of the list or of the number; "Set" and
// "Reset" write through the plug-in editor.
void TieDSPParamField(Qrbobjedit::TQRBEditControllerBase* controller, QWidget* tree, const TDSPParamField& field,
                      std::function<bool(std::uint32_t, std::int32_t)> set, std::function<bool()> reset) {
  if (!field.box || !field.number || !field.value || !field.set || !field.reset) return;
  QPointer<QSpinBox> number = field.number;
  QPointer<QSpinBox> value = field.value;
  QPointer<QLabel> name = field.name;
  QPointer<QWidget> box = field.box;
  auto show = [number, value, name, box](Qrbobjedit::TQRBEditControllerBase* shown) {
    if (!number || !value || !box) return;
    Mpd_ns::IDSPPlugin* plugin = DSPParamFirstPlugin(shown);
    Qrbdspinfo_ns::TDSPParamInfo info;
    const bool described = plugin && plugin->GetParamInfo(number->value(), info);
    if (name) name->setText(described ? QString::fromWCharArray(info.Name) : QString());
    if (described) value->setValue(plugin->GetParm(number->value()));
    box->setEnabled(shown->GetSelectedCount() != 0 && shown->GetEditMode() == Qrbobjedit::cmEdit);
  };
  auto previous = std::move(controller->OnBeforeGUIUpdate);
  controller->OnBeforeGUIUpdate = [show, previous](Qrbobjedit::TQRBEditControllerBase* updated) {
    if (previous) previous(updated);
    show(updated);
  };
  // A click on a row shows its parameter also when the selection stayed as it was (the first
  // row is selected before the page shows).
  if (auto* view = qobject_cast<QAbstractItemView*>(tree))
    QObject::connect(view, &QAbstractItemView::clicked, field.box,
                     [controller, show](const QModelIndex&) { show(controller); });
  QObject::connect(field.number, qOverload<int>(&QSpinBox::valueChanged), field.box,
                   [controller, show](int) { show(controller); });
  // After a write the list has the focus again: its selection shows as the rows being edited.
  QPointer<QWidget> list = tree;
  QObject::connect(field.set, &QPushButton::clicked, field.box, [controller, number, value, set, show, list]() {
    if (!number || !value) return;
    set(static_cast<std::uint32_t>(number->value()), value->value());
    show(controller);
    if (list) list->setFocus();
  });
  QObject::connect(field.reset, &QPushButton::clicked, field.box, [controller, reset, show, list]() {
    reset();
    show(controller);
    if (list) list->setFocus();
  });
  field.box->setEnabled(false);
}

Qrbobjedit::TQRBEditControllerBase* MakeChannelDefaultsController(Qrbobjedit::IQRBEC_Container* container,
                                                                  Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* defaults = new Qrbobjedit::TEditControllerChParamDefault(container, init);
  TieDSPParamField(
      defaults, init ? static_cast<QWidget*>(init->control) : nullptr, DSPParamFieldOf(init),
      [defaults](std::uint32_t index, std::int32_t value) { return defaults->SetDefaultParameter(index, value); },
      [defaults]() { return defaults->ResetToDefaults(); });
  return defaults;
}

Qrbobjedit::TQRBEditControllerBase* MakeAutomixController(Qrbobjedit::IQRBEC_Container* container,
                                                          Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* automix = new Qrbobjedit::TEditControllerAutoMixGroup(container, init);
  Qrbobjedit::IQRBDSPPluginEditor* editor = automix;
  TieDSPParamField(
      automix, init ? static_cast<QWidget*>(init->control) : nullptr, DSPParamFieldOf(init),
      [editor](std::uint32_t index, std::int32_t value) { return editor->SetParameter(index, value); },
      [editor]() { return editor->ResetToDefaults(); });
  return automix;
}

}  // namespace

void RegisterDSPParamListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterDSPParamControllers();

  TListPageDef defaults;
  defaults.caption = L"Channel Defaults";
  defaults.name = L"ChannelDefaults";
  defaults.controllerKind = Qrbobjedit::kCtrlTypeChParamDefault;
  defaults.columns = {{L"Plugin", 180}, {L"Parameters", 420}};
  defaults.contextOf = &ChannelDefaultsContextOf;
  defaults.trailing = true;
  defaults.listOnly = true;
  defaults.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return MakeDSPParamField(page, init, QStringLiteral("ChannelDefaults"));
  };
  defaults.make = &MakeChannelDefaultsController;
  // Beside the mixer's fader channels: the mixer's own row keeps its property page.
  RegisterListPage(L"TFaderChannelFrm", std::move(defaults));

  TListPageDef automix;
  automix.caption = L"Automix";
  automix.name = L"Automix";
  automix.controllerKind = Qrbobjedit::kCtrlTypeAutoMixGroup;
  automix.columns = {{L"No.", 50}, {L"Name", 200}};
  automix.contextOf = &AutomixContextOf;
  automix.trailing = true;
  automix.listOnly = true;
  automix.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return MakeDSPParamField(page, init, QStringLiteral("Automix"));
  };
  automix.make = &MakeAutomixController;
  RegisterListPage(L"TFaderChannelFrm", std::move(automix));
}

}  // namespace Mixplan
