/*
 * Rearranges a list page supplied by TListPagesFrm into two panes and edits the first selected
 * clock logic in the right one. ShowLogic copies the logic's properties into the controls, and
 * SetTime and SetDays send changes back through the controller. The showing_ flag separates the
 * two directions, so that filling a control is not taken for a user's edit. Times travel as
 * seconds since midnight and weekdays as a bit field with Monday at bit 0.
 */
#include "Mixplan/ClockLogicFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LogicFctsFrame.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Logic/ClockLogic.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicLists.h"

namespace Mixplan {

namespace {

constexpr int kClockLogicLabelLength = 16;
constexpr std::int32_t kClockLogicDays = 7;
constexpr std::int32_t kClockLogicDayColumns = 4;

// Walks from the element to its clock logic, its project object and that object's property
// manager. A null at one of these steps ends in null, which the callers treat as no clock logic
// selected.
Bo_ns::IQRBPropertyManager* ClockLogicPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* logic = element ? dynamic_cast<Mpd_ns::IClockLogic*>(element) : nullptr;
  Mpd_ns::IMPObject* object = logic ? logic->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// Splits seconds since midnight: 5025 gives 5025 / 3600 = 1 hour, 1425 / 60 = 23 minutes and 5025
// % 60 = 45 seconds, so 01:23:45. The hour wraps at 24, so 86400 shows as 00:00:00 and not as an
// invalid QTime.
QTime ClockLogicTimeOf(std::uint32_t seconds) {
  return QTime(static_cast<int>(seconds / 3600) % 24, static_cast<int>(seconds % 3600 / 60),
               static_cast<int>(seconds % 60), 0);
}

Basecontrol::TQRBBitFieldEdit* ClockLogicDaysEditor(QWidget* panel) {
  auto* editor = new Basecontrol::TQRBBitFieldEdit(panel);
  editor->SetUsedBits(kClockLogicDays);
  editor->BeginItemUpdate();
  // The position in this array is the bit number, so the order is part of the stored value: Monday
  // and Wednesday together are 1 + 4 = 5.
  const wchar_t* days[] = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"};
  for (std::int32_t bit = 0; bit < kClockLogicDays; ++bit) editor->SetBitText(bit, days[bit]);
  editor->EndItemUpdate();
  // Two rows of days, so that all seven fit a narrow group.
  editor->SetColumns(kClockLogicDayColumns);
  auto* fill = new QVBoxLayout(panel);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(editor);
  return editor;
}

}  // namespace

TClockLogicFrm::TClockLogicFrm(QWidget* owner) : TListPagesFrm(owner, L"TClockLogicFrm") {
  setObjectName(QStringLiteral("ClockLogicFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeClockLogic);
  clocks_ = page ? dynamic_cast<Qrbobjedit::TEditControllerClockLogic*>(page->controller) : nullptr;
  if (!clocks_) return;
  Arrange();
  // Another row in the list refreshes the detail pane through this callback; a change to the shown
  // logic itself comes through OnBeforeGUIUpdate below.
  clocks_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowLogic(); };
  // The controller has one slot for this callback, so a handler already set there is taken out and
  // called first from the new one. Plain assignment would drop it.
  auto previous = std::move(clocks_->OnBeforeGUIUpdate);
  clocks_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowLogic();
  };
  connect(start_, &QTimeEdit::timeChanged, this, [this] { SetTime(start_, L"StartTime"); });
  connect(end_, &QTimeEdit::timeChanged, this, [this] { SetTime(end_, L"StopTime"); });
  startDays_->OnBitChanged = [this](Basecontrol::TQRBBitFieldEdit* editor, std::int32_t) { SetDays(editor, L"StartDays"); };
  stopDays_->OnBitChanged = [this](Basecontrol::TQRBBitFieldEdit* editor, std::int32_t) { SetDays(editor, L"StopDays"); };
  ShowLogic();
}

TClockLogicFrm::~TClockLogicFrm() {
  // The callbacks capture this frame. They are cleared here because the controller comes from the
  // base class's page and the day editors are child widgets, which Qt deletes in the base
  // destructor, after this class's members are gone.
  if (clocks_) {
    clocks_->FOnMultiSelect = nullptr;
    clocks_->OnBeforeGUIUpdate = nullptr;
  }
  if (startDays_) startDays_->OnBitChanged = nullptr;
  if (stopDays_) stopDays_->OnBitChanged = nullptr;
}

// Moves the existing list widget into the left group and builds the detail group on the right. It
// creates the pickers and day editors, so it has to run before the constructor connects to them.
void TClockLogicFrm::Arrange() {
  TPage& page = *PageOfKind(Qrbobjedit::kCtrlTypeClockLogic);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box || box->indexOf(page.widget) < 0) return;
  auto* listGroup = new QGroupBox(QStringLiteral("Clock Logics"), this);
  listGroup->setObjectName(QStringLiteral("GroupBoxCL"));
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("ClockLogicSides"));
  // replaceWidget hands back the layout item that held the list, and the caller owns it. The
  // delete frees that item, not the list widget, which the next line puts into the group.
  delete box->replaceWidget(page.widget, sides);
  listLayout->addWidget(page.widget);
  page.tree->setObjectName(QStringLiteral("CLogics"));
  LogicFctReadableRows(page);

  detail_ = new QGroupBox(QStringLiteral("Clock Logic"), this);
  detail_->setObjectName(QStringLiteral("GroupBoxCLDetail"));
  auto* grid = new QGridLayout(detail_);
  // The page's own label editor is moved, not copied, so whatever the page has attached to it goes
  // on working. Its old caption is hidden below, since the grid gets a caption of its own.
  label_ = page.label;
  label_->setMaxLength(kClockLogicLabelLength);
  label_->setPlaceholderText(QString());
  if (auto* caption = page.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionClockLogics"))) caption->hide();
  grid->addWidget(new QLabel(QStringLiteral("Label:"), detail_), 0, 0);
  grid->addWidget(label_, 0, 1);
  // The third column points at the member that receives the new picker, so the loop fills start_
  // and end_ itself. The grid row runs on through both loops: label 0, times 1 and 2, days 3 and
  // 4, and row 5 takes the spare height.
  const struct {
    const char* caption;
    const char* name;
    QTimeEdit** picker;
  } times[] = {{"Start time", "DTStart", &start_}, {"End time", "DTEnd", &end_}};
  int row = 1;
  for (const auto& entry : times) {
    grid->addWidget(new QLabel(QString::fromLatin1(entry.caption), detail_), row, 0);
    auto* picker = new QTimeEdit(detail_);
    picker->setObjectName(QString::fromLatin1(entry.name));
    picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    *entry.picker = picker;
    grid->addWidget(picker, row++, 1);
  }
  const struct {
    const char* caption;
    const char* name;
    Basecontrol::TQRBBitFieldEdit** editor;
  } days[] = {{"Start days", "Panel1", &startDays_}, {"End days", "Panel2", &stopDays_}};
  for (const auto& entry : days) {
    grid->addWidget(new QLabel(QString::fromLatin1(entry.caption), detail_), row, 0, Qt::AlignTop);
    auto* panel = new QWidget(detail_);
    panel->setObjectName(QString::fromLatin1(entry.name));
    *entry.editor = ClockLogicDaysEditor(panel);
    (*entry.editor)->setObjectName(QString::fromLatin1(entry.name) + QStringLiteral("Days"));
    // Room for two rows of day boxes, each the font height plus 8 pixels: a font 16 high gives 2 *
    // (16 + 8) = 48.
    panel->setMinimumHeight(2 * (panel->fontMetrics().height() + 8));
    grid->addWidget(panel, row++, 1);
  }
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  sides->addWidget(listGroup);
  sides->addWidget(detail_);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
}

void TClockLogicFrm::InitFrame() {
  // Each enabling takes the context from the project tree's selection anew.
  TListPagesFrm::InitFrame();
  // After the frame's styling, which gives every splitter pane the least height.
  if (TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeClockLogic)) LogicFctReadableRows(*page);
  // The base may have put another context into the controller, so the detail pane is read again
  // from the present selection.
  ShowLogic();
}

// The base class handles the object first, and ShowLogic then reads whatever the controller has
// selected, so the order matters.
void TClockLogicFrm::SelectObject(Bo_ns::IBlockObject* object) {
  TListPagesFrm::SelectObject(object);
  ShowLogic();
}

// Setting a control's value can emit its change signal, and SetTime and SetDays return early while
// showing_ is true. Without that, showing a logic would write to it. With nothing selected the
// pane is disabled and the days are cleared, while the pickers keep their last times. An exit
// added in the middle must reset showing_, or later edits are ignored.
void TClockLogicFrm::ShowLogic() {
  if (!clocks_ || showing_) return;
  showing_ = true;
  Bo_ns::IQRBPropertyManager* properties = ClockLogicPropertiesOf(clocks_->GetFirstSelected());
  SetControlsEnabled(detail_, properties != nullptr);
  startDays_->SetDataBits(properties ? properties->GetPropertyUInt32(L"StartDays") : 0);
  stopDays_->SetDataBits(properties ? properties->GetPropertyUInt32(L"StopDays") : 0);
  if (properties) {
    start_->setTime(ClockLogicTimeOf(properties->GetPropertyUInt32(L"StartTime")));
    end_->setTime(ClockLogicTimeOf(properties->GetPropertyUInt32(L"StopTime")));
  }
  showing_ = false;
}

// The reverse of ClockLogicTimeOf: 01:23:45 becomes 3600 + 1380 + 45 = 5025. The largest result is
// 86399, for 23:59:59.
void TClockLogicFrm::SetTime(QTimeEdit* picker, const wchar_t* property) {
  if (showing_ || !clocks_ || !ClockLogicPropertiesOf(clocks_->GetFirstSelected())) return;
  const QTime time = picker->time();
  const auto seconds = static_cast<std::uint32_t>(time.hour() * 3600 + time.minute() * 60 + time.second());
  clocks_->SetProperty(seconds, property, this, L"");
}

// Takes the whole bit field after a change, not the changed bit, so the property is replaced in
// one write.
void TClockLogicFrm::SetDays(Basecontrol::TQRBBitFieldEdit* editor, const wchar_t* property) {
  if (showing_ || !editor || !clocks_ || !ClockLogicPropertiesOf(clocks_->GetFirstSelected())) return;
  clocks_->SetProperty(static_cast<std::uint32_t>(editor->GetDataBits()), property, this, L"");
}

// The name equals the one the constructor passes to TListPagesFrm; both have to change together.
void RegisterClockLogicFrame() {
  RegisterFrameClass(L"TClockLogicFrm", [](QWidget* owner) -> TBaseFrame* { return new TClockLogicFrm(owner); });
}

}  // namespace Mixplan
