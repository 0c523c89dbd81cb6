/*
 * Lets the user edit properties that hold a logic ID, either one property or a list of them. In
 * the single editor the ID goes from the selected object through EditedObject into the link field,
 * and a change comes back through OnIDChange and LinkChange into SetProperty. The multi editor
 * leaves rows and selection to LinkMultiEditor and supplies the parts that depend on logic IDs.
 * Both tell the source window by message which field it serves, and their destructors send a
 * release for that field. DoBeginUpdate has to come first, since the single editor's updates do
 * nothing while there is no field.
 */
#include "Mixplan/QRBEditLogicLink.h"

#include <QLabel>
#include <QPushButton>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/SourceLinkMessages.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Qrbobjedit {

namespace {

const TQRBClassDocInfo kLogicLinkData[] = {
    {L"TLogicID", L"Property vom typ [MP5_LOGICID] (@ref SpecialTypes)", nullptr, 0}};
const TQRBClassDocInfo kLogicLinkOptions[] = {{L"PickProperty", L"Siehe ...", nullptr, 0}};
// The number of entries is passed by hand beside each table: 1 for the nested ones here and 6 in
// Describe. A row added or removed needs that number changed too.
const TQRBClassDocInfo kLogicLinkChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kLogicLinkData, 1},
    {L"options", L"Unterstüte Options", kLogicLinkOptions, 1},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kLogicLinkMultiChildren[] = {
    {L"data", L"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", kLogicLinkData, 1},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// A name the object does not have ends in null before its object is asked for, and a property of
// another type ends in null through the cast. Callers therefore need only one test.
Mpd_ns::ILogicID* LogicIDOfProperty(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) {
  if (!manager || !manager->GetProperty(name.c_str(), false)) return nullptr;
  return dynamic_cast<Mpd_ns::ILogicID*>(manager->GetPropertyObject(name));
}

}  // namespace

// ---- single

TQRBEdit_LogicLink::TQRBEdit_LogicLink(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

// The callback captures this editor, so it is cleared before the release goes out; a change
// reported by the field after that point can't reach an editor being destroyed.
TQRBEdit_LogicLink::~TQRBEdit_LogicLink() {
  if (link_) {
    link_->OnIDChange = nullptr;
    SendLinkFieldRelease(kLinkKindLogic, link_);
  }
}

TQRBEditorBase* TQRBEdit_LogicLink::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_LogicLink(guiFrame, parentControl, dataSource, propertyName);
}

// The static local is built on the first call and lives until the program ends, so callers may
// keep the pointer.
const TQRBClassDocInfo* TQRBEdit_LogicLink::Describe() {
  static const TQRBClassDocInfo doc(
      L"LogicLink",
      L"Control um die mit \"data\" angegebenen LogicID zu editieren. Mit dem Button \"Select..\" werden alle "
      L"zuweisbaren LogicIDs im LogicTree eingeblendet.",
      kLogicLinkChildren, 6);
  return &doc;
}

bool TQRBEdit_LogicLink::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_LogicLink));
  return true;
}

// Walks from the selected list entry to its block, then to the project object and its property.
// Gives the object only when the property really is a logic ID; on any failure the result is null
// and *id stays untouched, which is why callers start it at null.
Mpd_ns::IMPObject* TQRBEdit_LogicLink::EditedObject(Mpd_ns::ILogicID** id) {
  if (!dataSource_ || !GetProvider()) return nullptr;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  auto* object = block ? dynamic_cast<Mpd_ns::IMPObject*>(block) : nullptr;
  Mpd_ns::ILogicID* found = object ? LogicIDOfProperty(object->AsPM(), propertyName_) : nullptr;
  if (!found) return nullptr;
  if (id) *id = found;
  return object;
}

// Remembers the object before sending, so that ReleaseAnnounced can later tell when the selection
// has moved on. Without an editable object nothing is sent and the earlier announcement stays in
// force.
void TQRBEdit_LogicLink::Announce(bool show) {
  Mpd_ns::ILogicID* id = nullptr;
  Mpd_ns::IMPObject* object = link_ ? EditedObject(&id) : nullptr;
  if (!object) return;
  announced_ = object;
  SendLinkFieldRequest(show ? kMsgLogicLinkShow : kMsgLogicLinkFollow, kLinkKindLogic, link_, id);
}

// Compares addresses only and never reads through the old pointer. After announcing A, an update
// with A does nothing, while one with B or null clears the mark and sends one release; a second
// such update sends none.
void TQRBEdit_LogicLink::ReleaseAnnounced(Mpd_ns::IMPObject* now) {
  if (!announced_ || announced_ == now || !link_) return;
  announced_ = nullptr;
  SendLinkFieldRelease(kLinkKindLogic, link_);
}

// The enabled button serves as the sign that an ID is shown: DoUpdate enables it, DoUpdateEmpty
// disables it. Focus only asks the window to follow; the click asks it to show.
void TQRBEdit_LogicLink::FocusControl() {
  if (!button_ || !button_->isEnabled() || !button_->isVisible()) return;
  Announce(false);
}

void TQRBEdit_LogicLink::SelectClick() { Announce(true); }

void TQRBEdit_LogicLink::DoBeginUpdate() {
  if (link_) return;
  QWidget* panel = GetPanel();
  QLabel* label = GetLabel();
  label->setGeometry(kEdControlLeft, kEdLabelTop, 100, label->height());
  ConnectLabelPick(this, label);
  link_ = new QRBLogicFrame::TQRBLogicLink(panel);
  link_->setObjectName(QStringLiteral("EditorLogicLink"));
  link_->setGeometry(kEdLeftAfterLabel, kEdControlTop, kEdControlWidth, kEdControlHeight);
  link_->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { LinkChange(); };
  link_->show();
  button_ = new QPushButton(QStringLiteral("Select..."), panel);
  button_->setObjectName(QStringLiteral("EditorLogicSelect"));
  // Placed from the field's own position and width with a gap of 10, so the field's geometry must
  // be set first.
  button_->setGeometry(link_->x() + link_->width() + 10, 3, 75, 25);
  button_->setEnabled(false);
  // The button is also the context object, so the connection ends with the button.
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { SelectClick(); });
  button_->show();
}

void TQRBEdit_LogicLink::DoUpdate() {
  if (!link_) return;
  Mpd_ns::ILogicID* id = nullptr;
  // The field names the source's device itself when it is not the property's owner's.
  Mpd_ns::IMPObject* object = EditedObject(&id);
  // Comes before the null test so that a change to an object without this property also frees the
  // source window.
  ReleaseAnnounced(object);
  if (!object) return;
  link_->SetLogicID(id);
  button_->setEnabled(true);
}

void TQRBEdit_LogicLink::DoUpdateEmpty() {
  if (!link_) return;
  ReleaseAnnounced(nullptr);
  link_->SetLogicID(nullptr);
  button_->setEnabled(false);
}

// Writes the field's choice back to the edited property. Nothing is written when the field has no
// assigned ID or the ID is not a TLogicID.
void TQRBEdit_LogicLink::LinkChange() {
  if (!link_ || !dataSource_) return;
  Mpd_ns::ILogicID* id = link_->GetAssignedID();
  if (!id) return;
  // The set-property action takes a logic ID as the logic-ID value type.
  if (auto* written = dynamic_cast<const Mpd_ns::TLogicID*>(id))
    dataSource_->SetProperty<const Mpd_ns::TLogicID*>(written, propertyName_.c_str(), nullptr, L"");
}

void TQRBEdit_LogicLink::ApplyDefaultSize() { FitSizeToControl(button_, 0, 4); }

// ---- multi

TQRBEdit_LogicLinkMulti::TQRBEdit_LogicLinkMulti(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                 TQRBEditControllerBase* dataSource,
                                                 const std::wstring& propertyName)
    : LinkMultiEditor(guiFrame, parentControl, dataSource, propertyName) {}

// The release is sent here because the base destructor could no longer reach this class's
// SendRelease: virtual calls stop at the class being destroyed.
TQRBEdit_LogicLinkMulti::~TQRBEdit_LogicLinkMulti() {
  if (auto* link = GetLink()) {
    link->OnIDChange = nullptr;
    SendLinkFieldRelease(kLinkKindLogic, link);
  }
}

TQRBEditorBase* TQRBEdit_LogicLinkMulti::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                TQRBEditControllerBase* dataSource,
                                                const std::wstring& propertyName) {
  return new TQRBEdit_LogicLinkMulti(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_LogicLinkMulti::Describe() {
  static const TQRBClassDocInfo doc(
      L"LogicLinkMulti", L"Control um die mit \"data\" angegebenen LogicIDs mit dem Control \"LogicLink\" zu editieren.",
      kLogicLinkMultiChildren, 6);
  return &doc;
}

bool TQRBEdit_LogicLinkMulti::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_LogicLinkMulti));
  return true;
}

// The unchecked cast relies on link_ holding nothing but the widget made by MakeLink.
QRBLogicFrame::TQRBLogicLink* TQRBEdit_LogicLinkMulti::GetLink() const {
  return static_cast<QRBLogicFrame::TQRBLogicLink*>(link_);
}

QWidget* TQRBEdit_LogicLinkMulti::MakeLink(QWidget* panel) {
  auto* link = new QRBLogicFrame::TQRBLogicLink(panel);
  link->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { LinkChange(); };
  return link;
}

Bo_ns::IQRBClass* TQRBEdit_LogicLinkMulti::IDOf(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) {
  Mpd_ns::ILogicID* id = LogicIDOfProperty(manager, name);
  return id ? id->AsClass() : nullptr;
}

// The device counts as another one only when the ID is assigned, has a device and that device
// differs from the owner's. With owner device A, a source on B passes true to GetDisplayName and a
// source on A passes false.
std::wstring TQRBEdit_LogicLinkMulti::SourceText(Bo_ns::IQRBClass* id) {
  auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(id);
  if (!logic) return std::wstring();
  const bool other = logic->IsAssigned() && logic->GetDevice() && logic->GetDevice() != logic->GetOwnerDevice();
  return logic->GetDisplayName(other, false);
}

std::uint32_t TQRBEdit_LogicLinkMulti::ValueOf(Bo_ns::IQRBClass* id) {
  auto* logic = dynamic_cast<Mpd_ns::ILogicID*>(id);
  return logic ? logic->GetValue() : 0;
}

// The pointer must become void* as an ILogicID*, because TypedValue casts it straight back to that
// type. Passing the IQRBClass pointer instead could give a wrong address.
void* TQRBEdit_LogicLinkMulti::TypedOf(Bo_ns::IQRBClass* id) { return dynamic_cast<Mpd_ns::ILogicID*>(id); }

// Takes only a non-null pointer from TypedOf; there is no check here, which keeps the read cheap.
std::uint32_t TQRBEdit_LogicLinkMulti::TypedValue(void* typed) const {
  return static_cast<Mpd_ns::ILogicID*>(typed)->GetValue();
}

void TQRBEdit_LogicLinkMulti::ShowInLink(Bo_ns::IQRBClass* id) {
  if (auto* link = GetLink()) link->SetLogicID(dynamic_cast<Mpd_ns::ILogicID*>(id));
}

void TQRBEdit_LogicLinkMulti::SendShow(Bo_ns::IQRBClass* id) {
  SendLinkFieldRequest(kMsgLogicLinkShow, kLinkKindLogic, link_, dynamic_cast<Mpd_ns::ILogicID*>(id));
}

void TQRBEdit_LogicLinkMulti::SendRelease() { SendLinkFieldRelease(kLinkKindLogic, link_); }

// The row's ID decides whether it takes the dragged one, not the other way round. A missing row
// ID, a drag without a logic ID or a refusal all give null.
Bo_ns::IQRBClass* TQRBEdit_LogicLinkMulti::AcceptedDrop(Bo_ns::IQRBClass* rowID, TQRBEditCtrlDragObject* source) {
  auto* row = dynamic_cast<Mpd_ns::ILogicID*>(rowID);
  Mpd_ns::ILogicID* dragged = QRBLogicFrame::TQRBLogicLink::DraggedID(source);
  return row && dragged && row->IsAcceptedFrom(dragged, false) ? dragged->AsClass() : nullptr;
}

// Writes to the row's own property, since propertyName_ names the whole list here. A null or
// foreign ID fails the cast and nothing is written.
void TQRBEdit_LogicLinkMulti::WriteDrop(const std::wstring& property, Bo_ns::IQRBClass* dropped) {
  auto* id = dynamic_cast<const Mpd_ns::TLogicID*>(dropped);
  if (id && dataSource_) dataSource_->SetProperty<const Mpd_ns::TLogicID*>(id, property.c_str(), nullptr, L"");
}

Bo_ns::IQRBClass* TQRBEdit_LogicLinkMulti::LinkNewID() {
  auto* link = GetLink();
  Mpd_ns::ILogicID* id = link ? link->GetAssignedID() : nullptr;
  return id ? id->AsClass() : nullptr;
}

}  // namespace Qrbobjedit
