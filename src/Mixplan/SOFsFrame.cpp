#include "Mixplan/SOFsFrame.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QResizeEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/OutputFctsFrame.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlsuperoutputfctconds.h"
#include "QRBMPLogic/Ctrlsuperoutputfctinputs.h"
#include "QRBMPLogic/Ctrlsuperoutputfcts.h"

namespace Mixplan {

namespace {

constexpr int kSOFLabelLength = 16;

// A group of one page's widget, the page's own name fields hidden where the group names it.
QGroupBox* SOFGroupOf(TListPagesFrm::TPage& page, const QString& caption, const QString& name, QWidget* parent) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  auto* rows = new QVBoxLayout(group);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->addWidget(page.widget);
  page.widget->show();
  return group;
}

// The buttons after "Add" and "Remove" on a row of their own, so that the list keeps its width.
void SOFSecondButtonRow(TListPagesFrm::TPage& page) {
  auto* rows = qobject_cast<QVBoxLayout*>(page.widget->layout());
  if (!rows || page.buttons.size() <= 2) return;
  // Each on a row of its own: their captions are long.
  for (std::size_t i = 2; i < page.buttons.size(); ++i) {
    auto* more = new QHBoxLayout;
    more->addWidget(page.buttons[i]);
    more->addStretch(1);
    rows->addLayout(more);
  }
}

void SOFHideNameField(TListPagesFrm::TPage& page) {
  page.label->hide();
  if (auto* caption = page.widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + QString::fromStdWString(page.def.name)))
    caption->hide();
}

// Selects the element of the object in the controller's list, after bringing the list up to date.
void SOFSelectIn(Qrbobjedit::TQRBEditControllerBase* controller, Bo_ns::IBlockObject* object) {
  if (!controller || !object) return;
  controller->UpdateGUI(true);
  Bo_ns::IQRBEditObject* element = controller->FindListObject(object, nullptr, nullptr);
  if (!element) return;
  {
    Qrbobjedit::TECGUILockScope lock(*controller);
    controller->ClearSelection(false);
    controller->Select(element, true);
  }
  controller->UpdateGUI(true);
}

}  // namespace

TSOFsFrm::TSOFsFrm(QWidget* owner) : TListPagesFrm(owner, L"TSOFsFrm") {
  setObjectName(QStringLiteral("SOFsFrm"));
  TPage* functions = FunctionPage();
  TPage* inputs = InputPage();
  TPage* sources = SourcePage();
  if (!functions || !inputs || !sources || !functions->controller || !inputs->controller || !sources->controller) return;
  Arrange();
  functions->controller->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowFct(); };
  auto previous = std::move(functions->controller->OnBeforeGUIUpdate);
  functions->controller->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowFct();
  };
  inputs->controller->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowInput(); };
  auto previousInput = std::move(inputs->controller->OnBeforeGUIUpdate);
  inputs->controller->OnBeforeGUIUpdate = [this, previousInput](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previousInput) previousInput(controller);
    ShowInput();
  };
  ShowFct();
  ShowInput();
}

TSOFsFrm::~TSOFsFrm() {
  for (TPage* page : {FunctionPage(), InputPage()})
    if (page && page->controller) {
      page->controller->FOnMultiSelect = nullptr;
      page->controller->OnBeforeGUIUpdate = nullptr;
    }
}

TListPagesFrm::TPage* TSOFsFrm::FunctionPage() { return PageOfKind(Qrbobjedit::kCtrlTypeSuperOutputFct); }

TListPagesFrm::TPage* TSOFsFrm::InputPage() { return PageOfKind(Qrbobjedit::kCtrlTypeSOFInput); }

TListPagesFrm::TPage* TSOFsFrm::SourcePage() { return PageOfKind(Qrbobjedit::kCtrlTypeSOFConds); }

void TSOFsFrm::Arrange() {
  TPage& functions = *FunctionPage();
  TPage& inputs = *InputPage();
  TPage& sources = *SourcePage();
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  QTabWidget* tabs = Tabs();
  if (!box || !tabs) return;
  // The lists side by side instead of on tabs.
  for (TPage* page : {&sources, &inputs, &functions}) tabs->removeTab(tabs->indexOf(page->widget));
  tabs->hide();

  QGroupBox* listGroup = SOFGroupOf(functions, QStringLiteral("Super Output Functions"), QStringLiteral("GroupBoxSOF"), this);
  functions.tree->setObjectName(QStringLiteral("VSTSuperOutputFcts"));
  SOFSecondButtonRow(functions);
  // The functions' menu and keys: Add, Remove, Copy, Paste and the two right-channel commands;
  // no Cut.
  if (QAction* cut = functions.binder ? functions.binder->ActionOf(5) : nullptr) {
    if (functions.popup) functions.popup->removeAction(cut);
    functions.tree->removeAction(cut);
  }

  auto* detailGroup = new QGroupBox(QStringLiteral("Edit Super Output Function"), this);
  detailGroup->setObjectName(QStringLiteral("GroupBoxSOFDetail"));
  auto* detailLayout = new QVBoxLayout(detailGroup);
  detailLayout->setContentsMargins(4, 4, 4, 4);
  detail_ = new QWidget(detailGroup);
  detail_->setObjectName(QStringLiteral("PanelSOFDetail"));
  auto* panelLayout = new QVBoxLayout(detail_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* labelRow = new QHBoxLayout;
  QLineEdit* label = functions.label;
  label->setMaxLength(kSOFLabelLength);
  label->setPlaceholderText(QString());
  if (auto* caption = functions.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionSuperOutputFcts"))) caption->hide();
  labelRow->addWidget(new QLabel(QStringLiteral("Label:"), detail_));
  labelRow->addWidget(label, 1);
  panelLayout->addLayout(labelRow);

  // The inputs beside the conditional sources of the selected one.
  auto* lists = new QSplitter(Qt::Horizontal, detail_);
  lists->setObjectName(QStringLiteral("SOFInputsSources"));
  SOFHideNameField(inputs);
  if (auto* caption = inputs.widget->findChild<QLabel*>(QStringLiteral("FilterCaptionSOFInputs"))) caption->hide();
  inputs.tree->setObjectName(QStringLiteral("Inputs"));
  // An input's row reads whole: "Input 16".
  const int inputWidth = inputs.tree->fontMetrics().horizontalAdvance(QStringLiteral("Input 9999")) + 24;
  inputs.tree->setMinimumWidth(inputWidth + 16);
  inputs.tree->header()->resizeSection(0, inputWidth);
  // An input has no editors of its own: the list takes the group's height.
  if (QScrollArea* host = inputs.editors ? inputs.editors->GetHostFrame() : nullptr) host->hide();
  lists->addWidget(SOFGroupOf(inputs, QStringLiteral("Inputs:"), QStringLiteral("GroupBoxInputs"), lists));
  sources.tree->setObjectName(QStringLiteral("Sources"));
  // A source has one level: its level actions are named without the digit.
  FixedButtonCaption(sources, 102, QStringLiteral("Set Level to \"Off\""));
  FixedButtonCaption(sources, 103, QStringLiteral("Set Level to 0 dB"));
  // A source has no name of its own to edit; its properties are in the editors below.
  SOFHideNameField(sources);
  QGroupBox* sourceGroup = SOFGroupOf(sources, QStringLiteral("Conditional Sources:"), QStringLiteral("GroupBoxSources"), lists);
  // The source buttons on a panel of their own, enabled only with an input.
  sourceButtons_ = new QWidget(sources.widget);
  sourceButtons_->setObjectName(QStringLiteral("PanelConditionButtons"));
  auto* buttonRows = new QVBoxLayout(sourceButtons_);
  buttonRows->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* row = nullptr;
  for (std::size_t i = 0; i < sources.buttons.size(); ++i) {
    if (i % 2 == 0) {
      row = new QHBoxLayout;
      buttonRows->addLayout(row);
    }
    row->addWidget(sources.buttons[i]);
    // A caption reads whole: the group keeps the width of its buttons.
    sources.buttons[i]->setMinimumWidth(sources.buttons[i]->sizeHint().width());
  }
  if (auto* pageRows = qobject_cast<QVBoxLayout*>(sources.widget->layout())) pageRows->addWidget(sourceButtons_);
  if (QScrollArea* host = sources.editors ? sources.editors->GetHostFrame() : nullptr)
    host->setObjectName(QStringLiteral("PanelConditionDetails"));
  lists->addWidget(sourceGroup);
  lists->setStretchFactor(0, 1);
  lists->setStretchFactor(1, 3);
  lists->setSizes({200, 600});
  panelLayout->addWidget(lists, 1);
  detailLayout->addWidget(detail_, 1);

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("SOFsSides"));
  box->addWidget(sides);
  sides->addWidget(listGroup);
  sides->addWidget(detailGroup);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 3);
  sides->setSizes({300, 900});
}

Mpd_ns::IAudio* TSOFsFrm::Audio() {
  TPage* functions = FunctionPage();
  Bo_ns::IBlockObject* context = functions && functions->controller ? functions->controller->GetContext() : nullptr;
  if (!context || !Bo_ns::IBlockObject::IsBlockObject(context, "TSOFsFrm::Audio")) return nullptr;
  Bo_ns::IBlockObject* parent = context->GetParent();
  return parent ? dynamic_cast<Mpd_ns::IAudio*>(parent) : nullptr;
}

void TSOFsFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  for (const QString& name : {QStringLiteral("GroupBoxSOF"), QStringLiteral("GroupBoxSOFDetail"), QStringLiteral("GroupBoxInputs")})
    if (auto* group = findChild<QGroupBox*>(name)) group->setMinimumWidth(group->minimumSizeHint().width());
  sized_ = false;
  SizeSides();
  SetFrameCaption(GetFrameCaption());
  ShowFct();
  ShowInput();
}

void TSOFsFrm::resizeEvent(QResizeEvent* event) {
  TListPagesFrm::resizeEvent(event);
  SizeSides();
}

void TSOFsFrm::SizeSides() {
  // Once the frame has its width: the functions and the inputs their smallest widths, the
  // conditional sources the rest.
  auto* sides = findChild<QSplitter*>(QStringLiteral("SOFsSides"));
  auto* lists = findChild<QSplitter*>(QStringLiteral("SOFInputsSources"));
  if (sized_ || !sides || !lists || sides->width() <= 0 || !isVisible()) return;
  sized_ = true;
  const int functions = sides->widget(0)->minimumSizeHint().width();
  sides->setSizes({functions, std::max(1, sides->width() - functions)});
  const int inputs = lists->widget(0)->minimumSizeHint().width();
  lists->setSizes({inputs, std::max(1, lists->width() - inputs)});
}

void TSOFsFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // A source is shown as its function, with its input and the source chosen.
  auto* source = object ? dynamic_cast<Mpd_ns::ISOFSource*>(object) : nullptr;
  Mpd_ns::ISuperOutputFct* function = source ? source->GetSuperOutputFct() : nullptr;
  Bo_ns::IBlockObject* input = source ? object->GetParent() : nullptr;
  Bo_ns::IBlockObject* functionObject = function && function->AsMPO() ? dynamic_cast<Bo_ns::IBlockObject*>(function) : nullptr;
  if (!source || !functionObject || !input) {
    TListPagesFrm::SelectObject(object);
    return;
  }
  TListPagesFrm::SelectObject(functionObject);
  TPage* inputs = InputPage();
  TPage* sources = SourcePage();
  SOFSelectIn(inputs ? inputs->controller : nullptr, input);
  SOFSelectIn(sources ? sources->controller : nullptr, object);
}

void TSOFsFrm::ExitFrame() {
  TListPagesFrm::ExitFrame();
  // Left, the lists are emptied and the audio system forgotten; shown again, the functions edit
  // the audio system they last had, when it is still there.
  TPage* functions = FunctionPage();
  if (functions && functions->controller && functions->controller->GetContext())
    functions->controller->SetContext(nullptr, true, nullptr);
}

std::wstring TSOFsFrm::GetFrameCaption() {
  TPage* functions = FunctionPage();
  const std::wstring caption = functions && functions->controller ? functions->controller->GetCaption() : std::wstring();
  return caption.empty() ? std::wstring(L"Super Output Functions") : caption;
}

void TSOFsFrm::ShowFct() {
  TPage* functions = FunctionPage();
  if (!functions || !functions->controller || !detail_) return;
  Bo_ns::IQRBEditObject* first = functions->controller->GetFirstSelected();
  // The panel alone, its children with it: the buttons keep the enabled states of their actions.
  detail_->setEnabled(first && dynamic_cast<Mpd_ns::ISuperOutputFct*>(first));
  ShowInput();
}

void TSOFsFrm::ShowInput() {
  TPage* inputs = InputPage();
  if (!inputs || !inputs->controller || !sourceButtons_) return;
  Bo_ns::IQRBEditObject* first = inputs->controller->GetFirstSelected();
  sourceButtons_->setEnabled(first && dynamic_cast<Mpd_ns::ISOFSources*>(first));
}

void RegisterSOFsFrame() {
  RegisterFrameClass(L"TSOFsFrm", [](QWidget* owner) -> TBaseFrame* { return new TSOFsFrm(owner); });
}

}  // namespace Mixplan
