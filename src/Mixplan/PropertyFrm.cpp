/*
 * Turns hardware properties into rows of check boxes and combo boxes, grouped in boxes by group
 * name, each row bound to a bit field in an array of option words. SetProperties drops the old
 * rows and builds new ones through AddProperty and AddPropertyControl, then LayoutGroups places
 * them. A user's change runs from the Qt signal through CheckClicked or ComboSelected to
 * WriteValue, which alters only that field's bits and records an undo step if SetDataHolder
 * supplied a holder and an undo manager. Property and data pointers are kept but not owned, so
 * both must outlive the rows.
 */
#include "Mixplan/PropertyFrm.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWConfigControlIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"

namespace Mixplan {

namespace {

constexpr int kPropRowHeight = 35;
constexpr int kPropGroupHeight = 20;
constexpr int kPropGroupMargin = 2;

// Null at either step, a missing property or one without info, ends in a null result, so
// PropNumber and PropText may be called with a null property.
Bo_ns::TQRBPropertyManager* PropFields(Hwinfo_ns::IHWProperty* property) {
  Hwinfo_ns::IHWInfo* info = property ? property->GetHWInfo() : nullptr;
  return info ? info->GetPropertyManager() : nullptr;
}

// A field the property lacks reads as 0: without BitOfs the bits start at 0, without DWIndex the
// first word is used, and without Type the row gets no control.
std::uint32_t PropNumber(Hwinfo_ns::IHWProperty* property, const wchar_t* name) {
  Bo_ns::TQRBPropertyManager* fields = PropFields(property);
  return fields && fields->HasProperty(name, false) ? fields->GetPropertyUInt32(name) : 0;
}

std::wstring PropText(Hwinfo_ns::IHWProperty* property, const wchar_t* name) {
  Bo_ns::TQRBPropertyManager* fields = PropFields(property);
  return fields && fields->HasProperty(name, false) ? fields->GetPropertyText(name, nullptr, L"") : std::wstring();
}

// The field's mask below its offset; false when the field does not fit in its word.
bool PropField(Hwinfo_ns::IHWProperty* property, std::uint32_t& offset, std::uint32_t& mask) {
  // The property must not be null here; ReadValue and WriteValue test it before they call.
  const std::uint32_t size = property->GetBitSize();
  offset = PropNumber(property, L"BitOfs");
  // Bits 4 to 6 (offset 4, size 3) pass, while offset 30 with size 3 ends at 33 and is refused. A
  // field therefore never spans two words.
  if (size == 0 || size > 32 || offset + size > 32) return false;
  // Shifting a 32-bit value by 32 is undefined in C++, so the full word has its own case. Size 3
  // gives (1 << 3) - 1 = 7.
  mask = size == 32 ? 0xFFFFFFFFu : (1u << size) - 1;
  return true;
}

}  // namespace

// Lets a configuration-control action of the hardware database fill a choice of the frame:
// the action hands the items, the frame selects the current value itself.
class TPropertyComboLink final : public Hwinfo_ns::IQRBConfigurableControl {
 public:
  explicit TPropertyComboLink(Qrb_ctrls::TQRBComboBox* box) : box_(box) {}
  ~TPropertyComboLink() { ReleaseConfigObject(); }
  TPropertyComboLink(const TPropertyComboLink&) = delete;
  TPropertyComboLink& operator=(const TPropertyComboLink&) = delete;

  void SetConfigObject(::IHWConfigControlAction* action) override { action_ = action; }
  // The pointer is cleared before Detach, so a release that comes back during that call finds no
  // action and does nothing.
  void ReleaseConfigObject() override {
    ::IHWConfigControlAction* action = action_;
    action_ = nullptr;
    if (action) action->Detach();
  }
  void GetConfigValue() override {
    if (action_) action_->FillControl(this);
  }
  void SetConfigValue(Bo_ns::TObjectsList* list) override {
    if (!list || !box_) return;
    // Signals stay off while the items are replaced, since clearing and adding can change the
    // current index. The earlier blocking state is put back afterwards, not simply switched off.
    const bool blocked = box_->blockSignals(true);
    box_->clear();
    for (std::uint32_t i = 0; i < list->Count(); ++i) {
      const Bo_ns::TListObject& item = list->GetItemConst(i);
      box_->addItem(QString::fromWCharArray(item.GetCaption()), item.GetValue());
    }
    box_->blockSignals(blocked);
  }
  Platform::PublishedComponent* GetControlObject() override { return nullptr; }
  void SetActionLinkName(const std::wstring& name) override {
    if (box_) box_->SetActionLinkName(name);
  }
  std::wstring GetActionLinkName() override { return box_ ? box_->GetActionLinkName() : std::wstring(); }
  void SetActionProperty(const std::wstring& name) override {
    if (box_) box_->SetActionProperty(name);
  }
  std::wstring GetActionProperty() override { return box_ ? box_->GetActionProperty() : std::wstring(); }
  std::int32_t GetValue() override { return box_ ? box_->GetValue() : 0; }
  void SetValue(std::int32_t value) override {
    if (box_) box_->SetValue(value);
  }
  // The combo box goes with its row: the action must not reach it any more.
  void Forget() {
    ReleaseConfigObject();
    box_ = nullptr;
  }

 private:
  Qrb_ctrls::TQRBComboBox* box_;
  ::IHWConfigControlAction* action_ = nullptr;
};

// The frame starts without rows; they appear with the first SetProperties.
TPropertyFrm::TPropertyFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("PropertyFrm"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPixelSize(11);
  setFont(tahoma);
  resize(304, 329);
}

void TPropertyFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  LayoutGroups();
}

void TPropertyFrm::LayoutGroups() {
  // The boxes stand one below the other in the order of their names, as wide as the frame; the
  // rows stand below each box's caption.
  int y = kPropGroupMargin;
  // A very narrow frame still gives its boxes a width of 40.
  const int width = std::max(this->width() - 2 * kPropGroupMargin, 40);
  for (auto& [name, group] : groups_) {
    // Heights come from AddPropertyControl and are only read here. A first box with two rows is 20
    // + 2 * 35 = 90 high, so it stands at 2 and the next one at 2 + 90 + 2 = 94.
    group.box->setGeometry(kPropGroupMargin, y, width, group.box->height());
    y += group.box->height() + kPropGroupMargin;
    int top = kPropGroupHeight - 2;
    for (TGUIProp& row : group.props) {
      // Rows without controls stay in the group but take no space.
      if (row.controls.empty()) continue;
      // The first control is the row's panel; the panel's own layout places the check box or combo
      // box inside it. Rows start at 18, then 53, and so on.
      row.controls.front()->setGeometry(1, top, width - 2, kPropRowHeight);
      top += kPropRowHeight;
    }
  }
}

TPropertyFrm::~TPropertyFrm() {
  BeforeDestruction();
  // The links hold bare pointers to combo boxes, so they let go of them before the group boxes
  // delete those controls.
  for (auto& link : links_) link->Forget();
  links_.clear();
  for (auto& [name, group] : groups_) delete group.box;
  groups_.clear();
}

void TPropertyFrm::SetDataHolder(Bo_ns::IBlockObject* holder, Bo_ns::IUndoManager* undo) {
  holder_ = holder;
  undo_ = undo;
}

void TPropertyFrm::ClearGroups() {
  // Links are detached while their combo boxes still exist; the boxes below are only deleted later
  // by the event loop.
  for (auto& link : links_) link->Forget();
  links_.clear();
  // A rebuild may start from a handler of one of the rows: the boxes go when it has returned.
  // They leave the frame at once, so that only the new rows are its children.
  for (auto& [name, group] : groups_) {
    group.box->hide();
    group.box->setParent(nullptr);
    group.box->deleteLater();
  }
  groups_.clear();
  requiredHeight_ = 10;
}

// The data pointer is set before the rows are built, because AddProperty may enlarge the words and
// each new control reads its value from them. While filling_ is set, the handlers ignore signals.
// List items that are not hardware properties are skipped.
void TPropertyFrm::SetProperties(Bo_ns::TBVVector<unsigned int>* data, Bo_ns::TObjectsList* list) {
  data_ = data;
  ClearGroups();
  filling_ = true;
  if (list)
    for (std::uint32_t i = 0; i < list->Count(); ++i)
      if (auto* property = dynamic_cast<Hwinfo_ns::IHWProperty*>(list->GetItemConst(i).GetHWInfo())) AddProperty(property);
  filling_ = false;
  LayoutGroups();
  // One group with two rows gives 10 + 90 = 100; without groups the height stays 10.
  int height = 10;
  for (const auto& [name, group] : groups_) height += group.box->height();
  requiredHeight_ = height;
}

// Properties with the same GroupName share one box, created on first use with only the caption
// height. The last property with a non-empty GroupText decides the box's title.
void TPropertyFrm::AddProperty(Hwinfo_ns::IHWProperty* property) {
  const std::wstring name = PropText(property, L"GroupName");
  auto found = groups_.find(name);
  if (found == groups_.end()) {
    TGUIPropGroup group;
    group.box = new QGroupBox(this);
    group.box->setObjectName(QString::fromStdWString(L"Group_" + name));
    group.box->resize(width(), kPropGroupHeight);
    group.box->show();
    found = groups_.emplace(name, std::move(group)).first;
  }
  const std::wstring caption = PropText(property, L"GroupText");
  if (!caption.empty()) found->second.box->setTitle(QString::fromStdWString(caption));
  const std::uint32_t index = PropNumber(property, L"DWIndex");
  // The words are extended to reach the property's index, so that its field can be read and
  // written: with two words, index 3 asks for a size of 4.
  if (data_ && index >= data_->Size()) {
    const unsigned int zero = 0;
    data_->Resize(index + 1, &zero);
  }
  AddPropertyControl(property, found->second);
}

void TPropertyFrm::AddPropertyControl(Hwinfo_ns::IHWProperty* property, TGUIPropGroup& group) {
  TGUIProp row;
  Hwinfo_ns::IHWInfo* info = property->GetHWInfo();
  row.id = info && info->GetBlockObject() ? info->GetBlockObject()->GetID() : 0;
  row.property = property;
  const std::uint32_t type = PropNumber(property, L"Type");
  std::uint32_t offset = 0;
  std::uint32_t mask = 0;
  // A field that would leave its word gets no control.
  if ((type == 1 || type == 2) && PropField(property, offset, mask)) {
    auto* panel = new QWidget(group.box);
    panel->setObjectName(QStringLiteral("PropRow"));
    panel->resize(group.box->width(), kPropRowHeight);
    auto* panelLayout = new QHBoxLayout(panel);
    const QString text = QString::fromStdWString(PropText(property, L"PropText"));
    QWidget* control = nullptr;
    if (type == 1) {
      panelLayout->setContentsMargins(10, 10, 10, 0);
      auto* box = new QCheckBox(text, panel);
      box->setObjectName(QStringLiteral("PropCheck"));
      // The state is set before the handler is connected, and Qt emits clicked for the user's
      // action but not for setChecked, so filling the row writes nothing back.
      box->setChecked(ReadValue(property) != 0);
      connect(box, &QCheckBox::clicked, this, [this, box, property](bool) { CheckClicked(box, property); });
      control = box;
    } else {
      panelLayout->setContentsMargins(10, 6, 10, 4);
      // The choice's own text stands beside it, so that the row says what it chooses.
      auto* caption = new QLabel(text, panel);
      caption->setObjectName(QStringLiteral("PropCaption"));
      panelLayout->addWidget(caption);
      auto* box = new Qrb_ctrls::TQRBComboBox(panel);
      box->setObjectName(QStringLiteral("PropCombo"));
      box->setEditable(false);
      box->setToolTip(text);
      box->SetActionLinkName(PropText(property, L"LinkCaName"));
      box->SetActionProperty(PropText(property, L"PropText"));
      auto link = std::make_unique<TPropertyComboLink>(box);
      Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
      // Items must be in the combo box before the current value is looked up below. The link is
      // kept even when linking fails, so that ClearGroups treats every combo box alike.
      if (database && database->LinkConfigControl(link.get(), dynamic_cast<Bo_ns::IQRBClass*>(info)))
        link->GetConfigValue();
      links_.push_back(std::move(link));
      // The choice shows the value the words hold.
      const bool blocked = box->blockSignals(true);
      // A value with no matching item makes findData return -1, which leaves the choice without a
      // selection and the word untouched.
      box->setCurrentIndex(box->findData(static_cast<int>(ReadValue(property))));
      box->blockSignals(blocked);
      // Qt sends activated only for a choice made by the user, also when the same item is picked
      // again; WriteValue then finds the word unchanged.
      connect(box, qOverload<int>(&QComboBox::activated), this,
              [this, box, property](int index) { ComboSelected(box, property, index); });
      control = box;
    }
    panelLayout->addWidget(control, 1);
    panel->show();
    row.controls = {panel, control};
    // Each row with a control makes its box 35 higher; LayoutGroups and the required height rely
    // on this sum.
    group.box->resize(group.box->width(), group.box->height() + kPropRowHeight);
  }
  group.props.push_back(std::move(row));
}

std::uint32_t TPropertyFrm::ReadValue(Hwinfo_ns::IHWProperty* property) const {
  std::uint32_t offset = 0;
  std::uint32_t mask = 0;
  const std::uint32_t index = PropNumber(property, L"DWIndex");
  if (!property || !data_ || index >= data_->Size() || !PropField(property, offset, mask)) return 0;
  // With offset 4 and mask 7, the word 0x55 gives (0x55 >> 4) & 7 = 5.
  return ((*data_)[index] >> offset) & mask;
}

bool TPropertyFrm::WriteValue(Hwinfo_ns::IHWProperty* property, std::uint32_t value) {
  std::uint32_t offset = 0;
  std::uint32_t mask = 0;
  const std::uint32_t index = PropNumber(property, L"DWIndex");
  if (!property || !data_ || index >= data_->Size() || !PropField(property, offset, mask)) return false;
  const std::uint32_t word = (*data_)[index];
  // The field is cleared, then the masked value is put in. Word 0x25, offset 4, mask 7 and value
  // 5: 0x25 without 0x70 is 0x05, and with 0x50 it becomes 0x55.
  const std::uint32_t next = (word & ~(mask << offset)) | ((value & mask) << offset);
  // An unchanged word leaves no undo step, and the false result also keeps OnWritten from being
  // called.
  if (next == word) return false;
  // The holder is recorded before the word changes, so that undo puts the old bits back.
  const bool step = undo_ && holder_ && Bo_ns::IBlockObject::IsBlockObject(holder_, "TPropertyFrm::WriteValue");
  const std::wstring caption = PropText(property, L"PropText");
  if (step) {
    undo_->BeginEdit();
    undo_->SaveObject(holder_, caption.c_str(), std::wstring(), std::wstring());
  }
  (*data_)[index] = next;
  // The step is closed only after the word has changed, so the saved state and the change belong
  // to the same edit.
  if (step) undo_->EndEdit(caption);
  return true;
}

void TPropertyFrm::CheckClicked(QCheckBox* box, Hwinfo_ns::IHWProperty* property) {
  if (filling_) return;
  if (WriteValue(property, box->isChecked() ? 1 : 0) && OnWritten) OnWritten(property);
}

void TPropertyFrm::ComboSelected(Qrb_ctrls::TQRBComboBox* box, Hwinfo_ns::IHWProperty* property, int index) {
  if (filling_ || index < 0) return;
  bool number = false;
  const int value = box->itemData(index).toInt(&number);
  // Item data that is not a number is written as 0. OnWritten is called only when the word really
  // changed.
  if (WriteValue(property, number ? static_cast<std::uint32_t>(value) : 0) && OnWritten) OnWritten(property);
}

}  // namespace Mixplan
