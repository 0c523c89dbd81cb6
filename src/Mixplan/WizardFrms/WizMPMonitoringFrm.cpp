/*
 * Builds the page from small tables in which object names do the linking: a link, its select
 * button and its dim boxes are found again through names made of an output group, an underscore
 * and a suffix. InitFrame adapts the page to the wizard mode and ends in Refresh, which binds the
 * controls and then reads the potentiometer default. AfterBind runs the two link handlers over the
 * whole page, so colours and dim boxes follow from what is assigned. EditDefaultChange serves both
 * directions, and reading_ decides whether it shows the stored value or writes the typed one.
 */
#include "Mixplan/WizardFrms/WizMPMonitoringFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerTypes.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/WizardFrms/WizardPageParts.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBMPLogic/CtrlWizard.h"

namespace Mixplan {

namespace {

// Handed to GetConst and compared with its result in InitFrame. When the two are equal, the talk
// rows keep the height their layout gives them.
constexpr std::int32_t kConstNotFound = 0x7FFFFFFA;

// Links and buttons name the same output differently (SPK1 against MON1_SPK), so neither name can
// be derived from the other and both are spelled out.
struct TMonOutput {
  const char* name;     // the element names' group: HP1, SPK1, ...
  const char* caption;  // the row's caption
  const char* button;   // the select buttons' group: MON1_HP, ...
};

// The order here is the order of the rows on the page. A new output also needs its buttons in
// kMonButtons, or FindLinkForButton finds no link for them.
const TMonOutput kMonOutputs[] = {
    {"SPK1", "Monitor 1 Speaker", "MON1_SPK"}, {"HP1", "Monitor 1 Headphone", "MON1_HP"},
    {"SPK2", "Monitor 2 Speaker", "MON2_SPK"}, {"HP2", "Monitor 2 Headphone", "MON2_HP"},
    {"MON3", "Monitor 3", "MON3"},             {"MON4", "Monitor 4", "MON4"},
    {"TBSPK", "Talkback Speaker", "TBSPK"},
};

// The select buttons and their links, in the order they are searched.
const char* const kMonButtons[][2] = {
    {"btn_MON1_SPK_TB1_Cond", "SPK1_COND1"},   {"btn_MON1_SPK_TB2_Cond", "SPK1_COND2"},
    {"btn_MON1_SPK_TB1_Src", "SPK1_SOURCE1"},  {"btn_MON1_SPK_TB2_Src", "SPK1_SOURCE2"},
    {"btn_MON1_SPK_DIM_Cond", "SPK1_DIM"},     {"btn_MON1_SPK_MUTE_Cond", "SPK1_MUTE"},
    {"btn_MON1_HP_TB1_Cond", "HP1_COND1"},     {"btn_MON1_HP_TB2_Cond", "HP1_COND2"},
    {"btn_MON1_HP_TB1_Src", "HP1_SOURCE1"},    {"btn_MON1_HP_TB2_Src", "HP1_SOURCE2"},
    {"btn_MON2_SPK_TB1_Cond", "SPK2_COND1"},   {"btn_MON2_SPK_TB2_Cond", "SPK2_COND2"},
    {"btn_MON2_SPK_TB1_Src", "SPK2_SOURCE1"},  {"btn_MON2_SPK_TB2_Src", "SPK2_SOURCE2"},
    {"btn_MON2_SPK_DIM_Cond", "SPK2_DIM"},     {"btn_MON2_HP_TB1_Cond", "HP2_COND1"},
    {"btn_MON2_HP_TB2_Cond", "HP2_COND2"},     {"btn_MON2_HP_TB1_Src", "HP2_SOURCE1"},
    {"btn_MON2_HP_TB2_Src", "HP2_SOURCE2"},    {"btn_MON3_TB1_Cond", "MON3_COND1"},
    {"btn_MON3_TB2_Cond", "MON3_COND2"},       {"btn_MON3_TB1_Src", "MON3_SOURCE1"},
    {"btn_MON3_TB2_Src", "MON3_SOURCE2"},      {"btn_MON4_TB1_Cond", "MON4_COND1"},
    {"btn_MON4_TB2_Cond", "MON4_COND2"},       {"btn_MON4_TB1_Src", "MON4_SOURCE1"},
    {"btn_MON4_TB2_Src", "MON4_SOURCE2"},      {"btn_TBSPK_TB1_Cond", "TBSPK_COND1"},
    {"btn_TBSPK_TB2_Cond", "TBSPK_COND2"},     {"btn_TBSPK_TB1_Src", "TBSPK_SOURCE1"},
    {"btn_TBSPK_TB2_Src", "TBSPK_SOURCE2"},
};

// The group itself must hold no underscore, since MonGroupOf cuts at the first one. HP1 with COND2
// gives HP1_COND2, which splits back into HP1_ and the rest; the rest may hold more, as in
// TALK1_DIM1.
QString MonName(const char* group, const QString& rest) {
  return QString::fromLatin1(group) + QLatin1Char('_') + rest;
}

QLabel* MonHeading(QWidget* owner, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), owner);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The object name is what later look-ups go by, and the hint is stored as a dynamic property under
// HintID. Both texts are copied into QStrings, so a caller may pass a temporary buffer.
QCheckBox* MonBox(QWidget* owner, const QString& name, const char* caption, const char* hint) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), owner);
  box->setObjectName(name);
  box->setProperty("HintID", QString::fromLatin1(hint));
  return box;
}

// The name's part up to and including its first "_"; empty without one.
std::wstring MonGroupOf(const std::wstring& name) {
  // The underscore stays in the result so that callers can append a suffix directly: SPK1_COND2
  // gives SPK1_, and adding SOURCE2 names the partner link.
  const std::size_t bar = name.find(L'_');
  return bar == std::wstring::npos ? std::wstring() : name.substr(0, bar + 1);
}

}  // namespace

// The signal connections come last, so the start values set on the edit and the up-down during
// construction reach no handler.
TWizMPMonitoringFrm::TWizMPMonitoringFrm(QWidget* owner) : TMPWizardBase(owner) {
  resize(760, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  PanelMainOptions = new QGroupBox(QStringLiteral(" Talkback Options "), this);
  PanelMainOptions->setObjectName(QStringLiteral("PanelMainOptions"));
  auto* grid = new QGridLayout(PanelMainOptions);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->addWidget(MonHeading(PanelMainOptions, " Incoming Talkback 1"), 0, 1, 1, 3);
  grid->addWidget(MonHeading(PanelMainOptions, " Incoming Talkback 2"), 0, 4, 1, 3);
  // Each talk takes three columns after the caption column: talk 1 uses columns 1 to 3, talk 2
  // columns 4 to 6.
  for (int talk = 0; talk < 2; ++talk) {
    grid->addWidget(new QLabel(QStringLiteral("Source"), PanelMainOptions), 1, 1 + talk * 3);
    grid->addWidget(new QLabel(QStringLiteral("Condition"), PanelMainOptions), 1, 2 + talk * 3);
    grid->addWidget(new QLabel(QStringLiteral("DIM"), PanelMainOptions), 1, 3 + talk * 3);
  }
  // Rows 0 and 1 hold the two heading lines.
  int row = 2;
  for (const TMonOutput& output : kMonOutputs) {
    grid->addWidget(new QLabel(QString::fromLatin1(output.caption), PanelMainOptions), row, 0);
    // talk counts from 1 here because it becomes part of the object names; the column sums take
    // the 1 off again. For talk 2 the source lands in column 4, the condition in 5 and the dim
    // boxes in 6.
    for (int talk = 1; talk <= 2; ++talk) {
      const QString n = QString::number(talk);
      auto* source = WizardAudioLink(PanelMainOptions, MonName(output.name, QStringLiteral("SOURCE") + n),
                                     "STR_MON_SPK_SOURCE");
      // The name must match the first column of kMonButtons exactly. MON1_SPK with talk 2 gives
      // btn_MON1_SPK_TB2_Src, which that table leads to SPK1_SOURCE2.
      auto* sourceButton = WizardSelectButton(
          PanelMainOptions, QStringLiteral("btn_%1_TB%2_Src").arg(QLatin1String(output.button)).arg(talk),
          "STR_MON_SOURCE_SELECT");
      auto* condition = WizardLogicLink(PanelMainOptions, MonName(output.name, QStringLiteral("COND") + n),
                                        "STR_MON_COND");
      auto* conditionButton = WizardSelectButton(
          PanelMainOptions, QStringLiteral("btn_%1_TB%2_Cond").arg(QLatin1String(output.button)).arg(talk),
          "STR_MON_COND_SELECT");
      grid->addWidget(WizardLinkPair(PanelMainOptions, source, sourceButton), row, 1 + (talk - 1) * 3);
      grid->addWidget(WizardLinkPair(PanelMainOptions, condition, conditionButton), row, 2 + (talk - 1) * 3);
      auto* dims = new QWidget(PanelMainOptions);
      auto* dimLayout = new QHBoxLayout(dims);
      dimLayout->setContentsMargins(0, 0, 0, 0);
      // AfterLogicLinkChanged rebuilds these names from the condition link's name, so SPK1_COND1
      // governs SPK1_TALK1_DIM1 and SPK1_TALK1_DIM2.
      dimLayout->addWidget(MonBox(dims, MonName(output.name, QStringLiteral("TALK%1_DIM1").arg(talk)), "1",
                                  "STR_MON_DIM1"));
      dimLayout->addWidget(MonBox(dims, MonName(output.name, QStringLiteral("TALK%1_DIM2").arg(talk)), "2",
                                  "STR_MON_DIM2"));
      grid->addWidget(dims, row, 3 + (talk - 1) * 3);
    }
    ++row;
  }
  layout->addWidget(PanelMainOptions);

  // Cue, dim, mute and mono.
  auto* options = new QWidget(this);
  options->setObjectName(QStringLiteral("PanelOptions"));
  auto* optionGrid = new QGridLayout(options);
  optionGrid->setContentsMargins(0, 0, 0, 0);
  optionGrid->addWidget(new QLabel(QStringLiteral("Cue"), options), 0, 0);
  optionGrid->addWidget(new QLabel(QStringLiteral("Add"), options), 0, 1);
  optionGrid->addWidget(new QLabel(QStringLiteral("Split"), options), 0, 2);
  const char* const cueRows[][2] = {{"SPK1", "Monitor 1 Speaker"}, {"HP1", "Monitor 1 Headphone"},
                                    {"TBSPK", "Talkback Speaker"}};
  for (int i = 0; i < 3; ++i) {
    optionGrid->addWidget(new QLabel(QString::fromLatin1(cueRows[i][1]), options), i + 1, 0);
    optionGrid->addWidget(MonBox(options, MonName(cueRows[i][0], QStringLiteral("CUETO")), "", "STR_MON_CUEADD"),
                          i + 1, 1);
    // Only the first two cue rows have a split box; the talkback speaker has just the add box.
    if (i < 2)
      optionGrid->addWidget(
          MonBox(options, MonName(cueRows[i][0], QStringLiteral("CUESPLIT")), "", "STR_MON_CUESPLIT"), i + 1, 2);
  }
  struct TDimRow {
    const char* caption;
    const char* link;
    const char* button;
    const char* hint;
    const char* buttonHint;
  };
  const TDimRow dimRows[] = {
      {"Monitor 1 Speaker Dim", "SPK1_DIM", "btn_MON1_SPK_DIM_Cond", "STR_MON_SPK_DIM_COND",
       "STR_MON_SPK_DIM_COND_SELECT"},
      {"Monitor 2 Speaker Dim", "SPK2_DIM", "btn_MON2_SPK_DIM_Cond", "STR_MON_SPK_DIM_COND",
       "STR_MON_SPK_DIM_COND_SELECT"},
      {"Monitor 1 Speaker Mute", "SPK1_MUTE", "btn_MON1_SPK_MUTE_Cond", "STR_MON_SPK_MUTE_COND",
       "STR_MON_SPK_MUTE_COND_SELECT"},
  };
  // These rows start beside the cue headings at grid row 0 and fill rows 0 to 2, which leaves rows
  // 3 and 4 of the same columns to the bus boxes below.
  int dimRow = 0;
  for (const TDimRow& dim : dimRows) {
    optionGrid->addWidget(new QLabel(QString::fromLatin1(dim.caption), options), dimRow, 3);
    auto* link = WizardLogicLink(options, QString::fromLatin1(dim.link), dim.hint);
    auto* button = WizardSelectButton(options, QString::fromLatin1(dim.button), dim.buttonHint);
    optionGrid->addWidget(WizardLinkPair(options, link, button), dimRow, 4);
    ++dimRow;
  }
  // The captions repeat for both speakers, so the row and the object name tell them apart: row 3
  // belongs to SPK1, row 4 to SPK2.
  optionGrid->addWidget(MonBox(options, QStringLiteral("SPK1_BUS1_DIM1"), "Talk 1 to Bus active", ""), 3, 3);
  optionGrid->addWidget(MonBox(options, QStringLiteral("SPK1_BUS2_DIM1"), "Talk 2 to Bus active", ""), 3, 4);
  optionGrid->addWidget(MonBox(options, QStringLiteral("SPK2_BUS1_DIM2"), "Talk 1 to Bus active", ""), 4, 3);
  optionGrid->addWidget(MonBox(options, QStringLiteral("SPK2_BUS2_DIM2"), "Talk 2 to Bus active", ""), 4, 4);
  auto* mono = new QWidget(options);
  auto* monoLayout = new QHBoxLayout(mono);
  monoLayout->setContentsMargins(0, 0, 0, 0);
  monoLayout->addWidget(new QLabel(QStringLiteral("Monitor"), mono));
  for (int i = 1; i <= 4; ++i)
    monoLayout->addWidget(MonBox(mono, QStringLiteral("MON%1_MONO").arg(i), QString::number(i).toLatin1().constData(),
                                 "STR_MON_STEREO"));
  monoLayout->addWidget(new QLabel(QStringLiteral("is"), mono));
  monoLayout->addWidget(new QLabel(QStringLiteral("Mono"), mono));
  monoLayout->addStretch(1);
  optionGrid->addWidget(mono, 5, 0, 1, 5);

  GroupBox3 = new QGroupBox(QStringLiteral(" Additional Options "), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* additional = new QHBoxLayout(GroupBox3);
  auto* label7 = new QLabel(QStringLiteral("Potentiometer Default Value: "), GroupBox3);
  label7->setObjectName(QStringLiteral("Label7"));
  auto* label14 = new QLabel(QStringLiteral("MON1 CUESPLIT"), GroupBox3);
  label14->setObjectName(QStringLiteral("Label14"));
  EditDefault = new QLineEdit(QStringLiteral("0"), GroupBox3);
  EditDefault->setObjectName(QStringLiteral("EditDefault"));
  EditDefault->setFixedWidth(50);
  UDDefault = new QSpinBox(GroupBox3);
  UDDefault->setObjectName(QStringLiteral("UDDefault"));
  // This range is the one place that sets the limits. Both the display code and the writing code
  // clamp to the up-down's minimum and maximum, so a change here carries over to them.
  UDDefault->setRange(-101, 0);
  UDDefault->setValue(0);
  auto* label12 = new QLabel(QStringLiteral("(-101...0dB)"), GroupBox3);
  label12->setObjectName(QStringLiteral("Label12"));
  additional->addWidget(label7);
  additional->addWidget(label14);
  additional->addWidget(EditDefault);
  additional->addWidget(UDDefault);
  additional->addWidget(label12);
  additional->addStretch(1);
  // The additional options sit 10 pixels below the talk rows, the cue, dim, mute and mono rows
  // beside them.
  auto* below = new QHBoxLayout();
  below->setSpacing(12);
  below->addWidget(GroupBox3, 0, Qt::AlignTop);
  below->addWidget(options, 1, Qt::AlignTop);
  // Adds only what the layout's own spacing lacks: with a spacing of 6 it adds 4, and with 10 or
  // more it adds nothing.
  layout->addSpacing(std::max(0, 10 - layout->spacing()));
  layout->addLayout(below);
  layout->addStretch(1);
  // The edit writes each change the user makes and shows the value written when the user is
  // done with it; the up-down steps it.
  connect(EditDefault, &QLineEdit::textEdited, this, [this] { EditDefaultChange(); });
  // This handler writes nothing, as textEdited has already written the value. It repeats the
  // clamping of EditDefaultChange so that the text matches what was stored: "-" turns into 0 and
  // "-200" into -101. The up-down is blocked because its valueChanged would otherwise write the
  // value again.
  connect(EditDefault, &QLineEdit::editingFinished, this, [this] {
    if (reading_ || IsUpdating()) return;
    bool number = false;
    const int value = EditDefault->text().trimmed().toInt(&number);
    const int shown = std::clamp(number ? value : 0, UDDefault->minimum(), UDDefault->maximum());
    const QSignalBlocker blockEdit(EditDefault);
    const QSignalBlocker blockUpDown(UDDefault);
    EditDefault->setText(QString::number(shown));
    UDDefault->setValue(shown);
  });
  // EditDefaultChange takes its number from the edit, so the text has to be set first. setText
  // does not emit textEdited, hence the direct call.
  connect(UDDefault, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
    if (reading_ || IsUpdating()) return;
    EditDefault->setText(QString::number(value));
    EditDefaultChange();
  });
}

TWizMPMonitoringFrm::~TWizMPMonitoringFrm() { text_.clear(); }

// Returns a plain widget because the link may be an audio or a logic link. A null button or a name
// outside the table gives null. findChild searches all levels, so it reaches links nested inside
// the pair widgets.
QWidget* TWizMPMonitoringFrm::FindLinkForButton(QAbstractButton* button) {
  if (!button) return nullptr;
  const QString name = button->objectName();
  for (const auto& pair : kMonButtons)
    if (name == QLatin1String(pair[0])) return findChild<QWidget*>(QString::fromLatin1(pair[1]));
  return nullptr;
}

// The controls are hidden and sized before Refresh fills them. Without a device in the wizard or
// in the application the method stops early, and nothing is bound.
void TWizMPMonitoringFrm::InitFrame() {
  GetWizardData();
  Mpd_ns::IBaseDevice* device = GetCurrentDevice();
  if (!device)
    if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App()) device = app->GetCurrentDevice();
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  if (!object) return;
  Bo_ns::IQRBPropertyManager* properties = object->AsPM();
  // The mode becomes part of both look-up names below: mode 2 asks for
  // WIZMODE2_HIDE_MONITOR_CONTROLS and for the constant WIZMODE2_MainOptions_Height. Mode 0 is
  // used when the object has no properties.
  const int mode = properties ? properties->GetPropertyUInt8(L"WizMode", true) : 0;
  if (Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB()) {
    Bo_ns::TObjectsList hidden;
    database->ListKeyTerms(Platform::FormatW(L"WIZMODE%d_HIDE_MONITOR_CONTROLS", mode), hidden, nullptr);
    // The caption of each term is taken as an object name on this page; a term that matches no
    // control is passed over.
    for (std::uint32_t i = 0; i < hidden.Count(); ++i)
      if (auto* control = findChild<QWidget*>(QString::fromStdWString(hidden.GetItemConst(i).GetCaption())))
        control->hide();
  }
  const std::int32_t height =
      object->GetConst(Platform::FormatW(L"$WizardType.WIZMODE%d_MainOptions_Height", mode), nullptr,
                       kConstNotFound, 0);
  // A missing, zero or negative height leaves the group as it is. Small values are raised, so 25
  // becomes 40 while 300 stays 300.
  if (height != kConstNotFound && height > 0) PanelMainOptions->setFixedHeight(std::max(height, 40));
  // GroupBox3 moves to 10 pixels below the new height at once.
  if (layout()) {
    // activate does nothing on a layout that still counts as up to date, so it is invalidated
    // first.
    layout()->invalidate();
    layout()->activate();
  }
  Refresh();
}

void TWizMPMonitoringFrm::Refresh() {
  BindControls();
  // Without this flag the call would take the writing branch and store whatever text the edit
  // happens to hold.
  reading_ = 1;
  EditDefaultChange();
  reading_ = 0;
}

// Both passes are needed: the audio pass colours the condition links, while the logic pass colours
// the source links and sets the dim boxes. The handlers look at the current state only, so their
// order does not matter.
void TWizMPMonitoringFrm::AfterBind() {
  for (auto* link : findChildren<QRBSourceFrames::TQRBAudioLink*>()) AfterAudioLinkChanged(link);
  for (auto* link : findChildren<QRBLogicFrame::TQRBLogicLink*>()) AfterLogicLinkChanged(link);
}

// The last character of the name is the talk number, so SPK1_SOURCE2 leads to SPK1_COND2. The
// condition is coloured only while this source is assigned and the condition is not; in the other
// cases the colour is taken off.
void TWizMPMonitoringFrm::AfterAudioLinkChanged(QRBSourceFrames::TQRBAudioLink* link) {
  const std::wstring name = link ? link->objectName().toStdWString() : std::wstring();
  if (name.empty()) return;
  const std::wstring partner = MonGroupOf(name) + L"COND" + name.back();
  auto* condition = findChild<QRBLogicFrame::TQRBLogicLink*>(QString::fromStdWString(partner));
  if (!condition) return;
  WizardColourLink(condition, WizardAssigned(link) && !WizardAssigned(condition));
}

// Runs for the dim and mute links as well. SPK1_DIM ends in M and would lead to SPK1_SOURCEM and
// SPK1_TALKM_DIM1, which do not exist, so such links change nothing here.
void TWizMPMonitoringFrm::AfterLogicLinkChanged(QRBLogicFrame::TQRBLogicLink* link) {
  const std::wstring name = link ? link->objectName().toStdWString() : std::wstring();
  if (name.empty()) return;
  const std::wstring group = MonGroupOf(name);
  const bool assigned = WizardAssigned(link);
  if (auto* source =
          findChild<QRBSourceFrames::TQRBAudioLink*>(QString::fromStdWString(group + L"SOURCE" + name.back())))
    WizardColourLink(source, assigned && !WizardAssigned(source));
  auto* dim1 = findChild<QCheckBox*>(QString::fromStdWString(group + L"TALK" + name.back() + L"_DIM1"));
  auto* dim2 = findChild<QCheckBox*>(QString::fromStdWString(group + L"TALK" + name.back() + L"_DIM2"));
  if (dim1 && dim2) {
    dim1->setEnabled(assigned);
    dim2->setEnabled(assigned);
  }
}

// Both directions need a controller in edit mode; otherwise the edit and the up-down keep what
// they show. Reading takes the value from the wizard data, writing goes through the controller.
void TWizMPMonitoringFrm::EditDefaultChange() {
  Qrbobjedit::TEditControllerWizard* controller = GetController();
  if (!controller || controller->GetEditMode() != Qrbobjedit::cmEdit) return;
  if (reading_) {
    Mpd_ns::IWizardData* data = GetWizardData();
    Mpd_ns::IMPObject* object = data ? data->AsMPO() : nullptr;
    Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
    // Only the low byte counts, taken as signed, so a stored 236 reads as -20. Without wizard data
    // the value is 0.
    const int value =
        properties ? static_cast<std::int8_t>(properties->GetPropertyInt32(L"CUESPLIT_POT_VALUE")) : 0;
    // Showing a stored value must not look like a user's step, which would send it back to the
    // controller.
    const QSignalBlocker blockEdit(EditDefault);
    const QSignalBlocker blockUpDown(UDDefault);
    EditDefault->setText(QString::number(value));
    UDDefault->setValue(value);
    return;
  }
  bool number = false;
  // Text that is no number counts as 0, so a lone "-" writes 0 until digits follow. "-150" is held
  // to -101 and "12" to 0.
  int value = EditDefault->text().trimmed().toInt(&number);
  if (!number) value = 0;
  value = std::clamp(value, UDDefault->minimum(), UDDefault->maximum());
  // While the user types, the edit keeps the text typed ("-" on the way to "-20"); the text is
  // the value written once the user is done.
  if (!EditDefault->hasFocus()) {
    const QSignalBlocker blockEdit(EditDefault);
    const QSignalBlocker blockUpDown(UDDefault);
    EditDefault->setText(QString::number(value));
    UDDefault->setValue(value);
  }
  // Written on every call in this branch, whether or not the edit has the focus. The clamping also
  // keeps the number inside a signed byte, which the reading branch relies on.
  controller->SetProperty<std::int32_t>(value, L"CUESPLIT_POT_VALUE", this, L"");
}

}  // namespace Mixplan
