/*
 * Turns the selected plug-ins into a column of edit controls and sends user changes back through
 * the editor interface. Build either refreshes the present controls, when a report follows a write
 * made here for the same plug-ins, or frees them and makes new ones from the parameter records.
 * Each control carries its state as Qt properties: a tag, the parameter index and the value last
 * shown. Changed compares with that value and writes through editor_, which may re-enter Build.
 * The building_ flag keeps values set by Build from being written back, and focusTag_ carries the
 * focus across a rebuild.
 */
#include "Mixplan/DSPPluginCfgFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <set>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/DSP/DSPPluginIntf.h"
#include "QRBMPLogic/CtrlDSPParams.h"

namespace Mixplan {

namespace {

constexpr char kTagProperty[] = "Tag";
constexpr char kParamProperty[] = "ParamIndex";
// The value a control shows since it was built or last written.
constexpr char kShownProperty[] = "ShownValue";
// The system colour of an active window's border.
constexpr Qrbpaint_ns::TColor kActiveBorder = Qrbpaint_ns::clSystemColor | 10;

// Gives -1 for a null object and for one without the property; Changed and eventFilter take that
// as no parameter.
std::int32_t TagOf(const QObject* object) {
  const QVariant tag = object ? object->property(kTagProperty) : QVariant();
  return tag.isValid() ? tag.toInt() : -1;
}

// The value of parameter i as the controls show it: the shown plug-in's, else the default.
std::int32_t ParamValue(Mpd_ns::IDSPPlugin* shown, const Qrbdspinfo_ns::TDSPParamInfo& record, std::int32_t i) {
  return shown ? shown->GetParm(i) : record.Default;
}

// A plug-in's value goes through GetDSPParamIndex to become a knob or list position, while the
// default is used as a position just as it stands.
std::int32_t ParamPosition(Mpd_ns::IDSPPlugin* shown, const Qrbdspinfo_ns::TDSPParamInfo& record, std::int32_t i) {
  return shown ? Qrbdspinfo_ns::GetDSPParamIndex(record, shown->GetParm(i)) : record.Default;
}

// The mask is read as one 32-bit value from index 0, whatever the place of its record in the
// description.
std::uint32_t BitFieldData(Mpd_ns::IDSPPlugin* shown, const Qrbdspinfo_ns::TDSPParamInfo& record) {
  return shown ? shown->GetParamLong(0) : static_cast<std::uint32_t>(record.Default);
}

// The record of a tag: the type in bits 16 to 23, the parameter in bits 0 to 7.
const Qrbdspinfo_ns::TDSPParamInfo* RecordOfTag(std::int32_t tag) {
  // A tag of 0x030204 gives type 3 and parameter 4. Bits 8 to 15, the instance, are left out
  // because a description belongs to a type.
  const Qrbdspinfo_ns::TDSPPluginInfo* info = Qrbdspinfo_ns::FindDSPParamInfo((tag >> 16) & 0xFF);
  const std::int32_t index = tag & 0xFF;
  return info && info->Params && index < info->ParamCount ? &info->Params[index] : nullptr;
}

}  // namespace

// The editor is borrowed: the page calls it but does not delete it. Panel5 gets no layout, because
// Build places the controls by fixed geometry; its resize events come in through the event filter.
TDSPPluginCfgFrm::TDSPPluginCfgFrm(QWidget* owner, Qrbobjedit::IQRBDSPPluginEditor* editor)
    : TBaseFrame(owner), editor_(editor) {
  setObjectName(QStringLiteral("DSPPluginCfgFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* top = new QHBoxLayout(Panel3);
  top->setContentsMargins(5, 5, 5, 5);
  Button1 = new QPushButton(QStringLiteral("Reset parameters to firmware default"), Panel3);
  Button1->setObjectName(QStringLiteral("Button1"));
  top->addWidget(Button1);
  top->addStretch(1);
  layout->addWidget(Panel3);
  Panel5 = new QWidget(this);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel5->setContentsMargins(5, 5, 5, 5);
  Panel5->installEventFilter(this);
  layout->addWidget(Panel5, 1);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Changed gives up when building_ is set or editor_ is null, so a control that reports while the
// page goes down reaches no editor.
TDSPPluginCfgFrm::~TDSPPluginCfgFrm() {
  BeforeDestruction();
  building_ = true;
  editor_ = nullptr;
}

void TDSPPluginCfgFrm::Button1Click() {
  if (editor_) editor_->ResetToDefault();
}

// A choice is found as its group box, since controls_ holds the group and not the combo box inside
// it.
QWidget* TDSPPluginCfgFrm::ControlOfTag(std::int32_t tag) const {
  for (QWidget* control : controls_)
    if (TagOf(control) == tag) return control;
  return nullptr;
}

// Climbs through the parents, because the focus can sit on an inner widget such as the combo box
// of a choice. A focus outside the panel runs out of parents and gives -1.
std::int32_t TDSPPluginCfgFrm::FocusedTag() const {
  for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget()) {
    if (at == Panel5) return -1;
    if (std::find(controls_.begin(), controls_.end(), at) != controls_.end()) return TagOf(at);
  }
  return -1;
}

// Filters, callbacks and connections are cut before the control is hidden, because hiding a
// focused widget moves the focus and could send a last change into this page.
void TDSPPluginCfgFrm::FreeControls() {
  // A control may be the one whose change is being handled: it goes once that is over.
  for (QWidget* control : controls_) {
    control->removeEventFilter(this);
    for (QWidget* child : control->findChildren<QWidget*>()) child->removeEventFilter(this);
    if (auto* knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(control)) {
      knob->OnChange = nullptr;
      knob->OnEnter = nullptr;
    }
    if (auto* bits = qobject_cast<Basecontrol::TQRBBitFieldEdit*>(control)) bits->OnBitChanged = nullptr;
    control->disconnect(this);
    for (QWidget* child : control->findChildren<QWidget*>()) child->disconnect(this);
    control->hide();
    control->setParent(nullptr);
    control->deleteLater();
  }
  controls_.clear();
}

// The path from the controls to the editor. The value is a position for a knob or a choice, 0 or 1
// for a check box and the whole mask for a bit field.
void TDSPPluginCfgFrm::Changed(QWidget* control, std::int32_t value) {
  if (building_ || !editor_ || !control) return;
  const std::int32_t tag = TagOf(control);
  if (tag < 0) return;
  // A knob reports its position again when it loses the focus: an unchanged value is no edit.
  const QVariant shown = control->property(kShownProperty);
  if (shown.isValid() && shown.toInt() == value) return;
  // Stored before the write, because SetParameter may bring a report that calls Build, which then
  // stores the value it read back.
  control->setProperty(kShownProperty, value);
  writing_ = true;
  // writing_ covers reports that arrive inside SetParameter; wrote_ covers those that come after
  // it has returned and stays set until the next full rebuild.
  wrote_ = true;
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{writing_};
  editor_->SetParameter(static_cast<std::uint32_t>(tag), value);
}

// The controls show the values of the first row; further rows count only through their IDs.
// Plug-ins that share the ID 0x0301 get one set of controls, while 0x0301 together with 0x0302
// leaves the panel empty.
void TDSPPluginCfgFrm::Build(const Bo_ns::TObjectsList& objects) {
  // 1. The plug-in IDs of the selection.
  std::set<unsigned> ids;
  for (std::uint32_t i = 0; i < objects.Count(); ++i) {
    Bo_ns::IQRBEditObject* element = objects.GetItemConst(i).TryGetEditObject();
    // The block's ID is the whole plug-in ID, type and instance; GetPluginID gives the type.
    if (auto* plugin = element ? dynamic_cast<Mpd_ns::IDSPPlugin*>(element) : nullptr)
      ids.insert(plugin->AsBO() ? plugin->AsBO()->GetID() & 0xFFFFu : plugin->GetPluginID() << 8);
  }
  // 2. The shown plug-in and its description.
  Mpd_ns::IDSPPlugin* shown = nullptr;
  const Qrbdspinfo_ns::TDSPPluginInfo* info = nullptr;
  std::int32_t listValue = 0;
  if (objects.Count() > 0) {
    const Bo_ns::TListObject& first = objects.GetItemConst(0);
    listValue = first.GetValue();
    Bo_ns::IQRBEditObject* element = first.TryGetEditObject();
    shown = element ? dynamic_cast<Mpd_ns::IDSPPlugin*>(element) : nullptr;
    if (ids.size() == 1) info = Qrbdspinfo_ns::FindDSPParamInfo(listValue >> 8);
    // Read before FreeControls hides the focused control, after which the answer would be lost.
    // Without a focused control the older focusTag_ is kept.
    const std::int32_t focused = FocusedTag();
    if (focused >= 0) focusTag_ = focused;
  }
  // The row's value has the type above its low byte and the instance in it: 0x0302 gives the base
  // 0x030200, and parameter 4 gets the tag 0x030204.
  const std::int32_t tagBase = listValue * 256;

  // The reports that follow a control's own write, for the same plug-ins: the same controls
  // show the new values, so that a knob being turned stays under the mouse and the keys.
  if ((writing_ || wrote_) && info && info == builtInfo_ && ids == builtIDs_ && !controls_.empty() &&
      TagOf(controls_.front()) >> 8 == listValue) {
    // Setting the reused controls can fire the combo box's signal and the knob's callback;
    // building_ makes Changed ignore them.
    building_ = true;
    for (QWidget* control : controls_) {
      // Parameters without a control are not in controls_, so the index comes from the property
      // and not from the place in the list.
      const std::int32_t i = control->property(kParamProperty).toInt();
      if (i < 0 || i >= info->ParamCount) continue;
      const Qrbdspinfo_ns::TDSPParamInfo& record = info->Params[i];
      std::int32_t value = 0;
      if (auto* knob = qobject_cast<Qrbpotctrl::TQRBPotCtrl*>(control)) {
        knob->SetPosition(ParamPosition(shown, record, i));
        value = knob->GetPosition();
      } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(ParamValue(shown, record, i) != 0);
        value = box->isChecked() ? 1 : 0;
      } else if (auto* bits = qobject_cast<Basecontrol::TQRBBitFieldEdit*>(control)) {
        bits->SetDataBits(BitFieldData(shown, record));
        value = static_cast<std::int32_t>(BitFieldData(shown, record));
      } else if (auto* combo = control->findChild<QComboBox*>()) {
        combo->setCurrentIndex(ParamPosition(shown, record, i));
        value = combo->currentIndex();
      }
      control->setProperty(kShownProperty, value);
    }
    building_ = false;
    GiveFocusBack();
    return;
  }

  // 3. The old controls go.
  wrote_ = false;
  builtInfo_ = info;
  builtIDs_ = ids;
  building_ = true;
  Panel5->hide();
  FreeControls();

  // 4. One control per described parameter.
  if (info && info->Params) {
    // The next free y position: three knobs start at 10, 65 and 120 and leave the panel a minimum
    // height of 175.
    std::int32_t top = 10;
    for (std::int32_t i = 0; i < info->ParamCount; ++i) {
      const Qrbdspinfo_ns::TDSPParamInfo& record = info->Params[i];
      const std::int32_t tag = tagBase + i;
      const QString name = QString::fromWCharArray(record.Name ? record.Name : L"");
      QWidget* made = nullptr;
      switch (record.Kind) {
        case Qrbdspinfo_ns::DSP_PARAM_BITMASK: {
          auto* bits = new Basecontrol::TQRBBitFieldEdit(Panel5);
          bits->SetColumns(4);
          // Each instance, counted from 1, covers 32 buses. With 48 buses, instance 2 gives n = 1,
          // so b runs from 0 to 15 and the fields read PGM33 to PGM48.
          const std::uint32_t n = static_cast<std::uint32_t>(listValue - 1) & 0xFF;
          const std::int64_t count = editor_ ? editor_->GetBusCount() : 0;
          std::int32_t used = 0;
          for (std::uint32_t b = 0; b < 32 && static_cast<std::int64_t>(32 * n + b) < count; ++b) {
            bits->SetBitText(static_cast<std::int32_t>(b), L"PGM" + std::to_wstring(32 * n + b + 1));
            ++used;
          }
          if (used > 0) bits->SetUsedBits(used);
          bits->SetDataBits(BitFieldData(shown, record));
          bits->setProperty(kShownProperty, static_cast<std::int32_t>(BitFieldData(shown, record)));
          // Rows of four fields, 35 pixels each, plus 30: 16 used bits give 4 * 35 + 30 = 170.
          const std::int32_t height = (used / 4) * 35 + 30;
          bits->setGeometry(5, top, std::max(Panel5->width() - 5, 300), height);
          bits->setFixedHeight(height);
          top += height + 10;
          bits->OnBitChanged = [this](Basecontrol::TQRBBitFieldEdit* sender, std::int32_t) {
            // The mask travels as a signed number, so a full field is -1. The shown value is
            // stored in the same form, which lets Changed compare the two.
            Changed(sender, static_cast<std::int32_t>(static_cast<std::uint32_t>(sender->GetDataBits() & 0xFFFFFFFFu)));
          };
          made = bits;
          break;
        }
        case Qrbdspinfo_ns::DSP_PARAM_SWITCH: {
          auto* box = new QCheckBox(i == info->EnableParam ? QStringLiteral("Enabled") : name, Panel5);
          box->setChecked(ParamValue(shown, record, i) != 0);
          box->setProperty(kShownProperty, box->isChecked() ? 1 : 0);
          const int height = box->sizeHint().height();
          box->setGeometry(5, top, 130, height);
          top += height + 10;
          // Qt sends clicked for the user's action and not for setChecked, so setting the box from
          // code reports nothing.
          connect(box, &QCheckBox::clicked, this, [this, box](bool on) { Changed(box, on ? 1 : 0); });
          made = box;
          break;
        }
        case Qrbdspinfo_ns::DSP_PARAM_CHOICE: {
          auto* group = new QGroupBox(Panel5);
          group->setGeometry(5, top, 250, 45);
          auto* label = new QLabel(name, group);
          label->setGeometry(5, 18, 120, label->sizeHint().height());
          auto* combo = new QComboBox(group);
          combo->setGeometry(130, 15, 100, combo->sizeHint().height());
          // A list shorter than the record's range ends the items.
          for (std::int32_t v = record.Min; v < record.Max; ++v) {
            QString text;
            if (record.Texts) {
              if (v < 0 || v >= record.TextCount) break;
              text = QString::fromWCharArray(record.Texts[v] ? record.Texts[v] : L"");
            } else {
              text = QString::number(v);
            }
            // Max is not an item itself: a range from 0 to 3 gives the items 0, 1 and 2.
            combo->addItem(text, v);
          }
          combo->setCurrentIndex(ParamPosition(shown, record, i));
          group->setProperty(kShownProperty, combo->currentIndex());
          // The combo box takes the focus, not the group, so it needs the tag and the filter too:
          // eventFilter reads the tag from the widget that got the focus-in.
          combo->setProperty(kTagProperty, tag);
          combo->installEventFilter(this);
          top += 45 + 5;
          // This signal also fires when code sets the index. It is connected after the first
          // setCurrentIndex, and later ones run under building_.
          connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                  [this, group](int index) { Changed(group, index); });
          made = group;
          break;
        }
        case Qrbdspinfo_ns::DSP_PARAM_NUMBER: {
          auto* knob = new Qrbpotctrl::TQRBPotCtrl(Panel5);
          knob->setGeometry(5, top, 320, 50);
          knob->SetPotX(140);
          knob->SetPotY(25);
          knob->SetPotSize(15);
          knob->SetScalaSize(20);
          knob->SetBorderVisible(true);
          knob->SetBorderColor(kActiveBorder);
          knob->SetValueFieldLength(120);
          knob->SetCaption(record.Name ? record.Name : L"");
          knob->SetUnits(record.Unit ? record.Unit : L"");
          knob->SetMin(record.Min);
          // With a table of texts or values, Max is one past the last position: a Max of 5 lets
          // the knob reach 4. Without a table Max itself can be reached.
          knob->SetMax(record.Texts || record.Values ? record.Max - 1 : record.Max);
          knob->OnGetValueStr = [](Qrbpotctrl::TQRBPotCtrl* sender, std::wstring& text) {
            if (const Qrbdspinfo_ns::TDSPParamInfo* of = RecordOfTag(TagOf(sender)))
              text = Qrbdspinfo_ns::FormatDSPParamValue(*of, sender->GetPosition(), false, true);
          };
          // Set before the position, because the value text finds its record through the tag.
          // OnChange follows later still, so the first position is not reported as an edit.
          knob->setProperty(kTagProperty, tag);
          knob->SetPosition(ParamPosition(shown, record, i));
          knob->setProperty(kShownProperty, knob->GetPosition());
          // Every move is a change: the parameter is written at once.
          knob->SetChangeImmediate(true);
          knob->OnChange = [this](Qrbpotctrl::TQRBPotCtrl* sender) {
            // A drag writes once, as the button comes up: the page a write rebuilds would take the
            // knob from under the mouse.
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
            Changed(sender, sender->GetPosition());
          };
          // Entering the knob is recorded by the page's event filter, as for every control.
          top += 50 + 5;
          made = knob;
          break;
        }
        default:
          break;
      }
      // A record of another kind gets no control and takes no height; the parameters after it keep
      // their own index and tag.
      if (!made) continue;
      made->setObjectName(QStringLiteral("Param%1").arg(i));
      made->setProperty(kTagProperty, tag);
      made->setProperty(kParamProperty, i);
      made->installEventFilter(this);
      made->show();
      controls_.push_back(made);
    }
    Panel5->setMinimumHeight(top);
  } else {
    Panel5->setMinimumHeight(0);
  }

  // 5. Shown again, the focus back on the control last entered.
  building_ = false;
  Panel5->show();
  GiveFocusBack();
}

void TDSPPluginCfgFrm::GiveFocusBack() {
  // A tag no control takes stays for the next build (a selection report of no rows may come
  // between two of the same rows).
  const std::int32_t wanted = focusTag_;
  if (wanted < 0) return;
  for (QWidget* control : controls_) {
    if (TagOf(control) != wanted) continue;
    QWidget* target = control;
    if (auto* combo = control->findChild<QComboBox*>()) target = combo;
    if (target->focusPolicy() == Qt::NoFocus || !target->isEnabled()) continue;
    focusTag_ = -1;
    // Marks the focus-in that setFocus is about to cause, so that eventFilter does not take it for
    // the user entering the control. A target that already has the focus gets no such event, and a
    // mark left behind could hide a real one.
    given_ = target->hasFocus() ? nullptr : target;
    target->setFocus(Qt::OtherFocusReason);
    break;
  }
}

bool TDSPPluginCfgFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel5 && event->type() == QEvent::Resize) {
    // The bit fields span the panel, as the top-aligned controls they are.
    for (QWidget* control : controls_)
      if (qobject_cast<Basecontrol::TQRBBitFieldEdit*>(control))
        control->resize(std::max(Panel5->width() - 5, 300), control->height());
  } else if (event->type() == QEvent::FocusIn && watched != Panel5) {
    const std::int32_t tag = TagOf(watched);
    const bool given = given_ && watched == given_.data();
    given_ = nullptr;
    // Kept after the focus has left the panel, so that the next Build can put it back on this
    // control.
    if (!given && tag >= 0) focusTag_ = tag;
  }
  return TBaseFrame::eventFilter(watched, event);
}

}  // namespace Mixplan
