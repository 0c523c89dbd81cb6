/*
 * Binds one pot-ID property to a link field, a button and a note label. DoBeginUpdate builds the
 * widgets once. From then on DoUpdate copies the pot ID of the selected object into the field, and
 * LinkChange carries a new choice back through the data source. Focusing the editor or clicking
 * the button announces the field together with its ID to the source window. announced_ remembers
 * for which object that happened, so that a later update for another object, or for none, sends
 * the matching release.
 */
#include "Mixplan/QRBEditPotLink.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditLinkMulti.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/SourceLinkMessages.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Qrbobjedit {

namespace {

const TQRBClassDocInfo kPotLinkData[] = {
    {L"TPotID", L"Property vom typ [MP5_POT_CONTROLLABLE] (@ref UserdefinedTypes)", nullptr, 0},
    {L"TPotID", L"Property vom typ [MP5_ENCODER] (@ref UserdefinedTypes)", nullptr, 0},
    {L"TPotID", L"Property vom typ [MP5_OB_ENCODER] (@ref UserdefinedTypes)", nullptr, 0},
    {L"TPotID", L"Property vom typ [MP5_POTENTIOMETER] (@ref UserdefinedTypes)", nullptr, 0}};
const TQRBClassDocInfo kPotLinkOptions[] = {{L"PickProperty", L"Siehe ...", nullptr, 0}};
// The last two values of a row are a nested table and its row count. The counts are written by
// hand: a new row in kPotLinkData means changing the 4 here, and a new row in this table means
// changing the 6 in Describe.
const TQRBClassDocInfo kPotLinkChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kPotLinkData, 4},
    {L"options", L"Unterstüte Options", kPotLinkOptions, 1},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_PotLink::TQRBEdit_PotLink(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                   TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_PotLink::~TQRBEdit_PotLink() {
  if (link_) {
    // The callback captures this, so it is cleared before the editor goes. The release is sent
    // even if nothing was announced.
    link_->OnIDChange = nullptr;
    SendLinkFieldRelease(kLinkKindPot, link_);
  }
}

TQRBEditorBase* TQRBEdit_PotLink::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_PotLink(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_PotLink::Describe() {
  static const TQRBClassDocInfo doc(
      L"PotLink",
      L"Control um die mit \"data\" angegebenen ItemID zu editieren. Mit dem Button \"Select..\" werden alle "
      L"zuweisbaren PotIDs im PotTree eingeblendet.",
      kPotLinkChildren, 6);
  return &doc;
}

bool TQRBEdit_PotLink::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_PotLink));
  return true;
}

void TQRBEdit_PotLink::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"ShowStereo", &Bo_ns::ttypInt32);
  options->Declare(L"ShowReadOnly", &Bo_ns::ttypInt32);
}

void TQRBEdit_PotLink::ReadDefParams(Bo_ns::TObjectsList* assigned) { ReadOptions(assigned); }

// Records only whether each option is assigned; its value is read anew in DoUpdate. A null list
// leaves both flags as they were.
void TQRBEdit_PotLink::ReadOptions(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  stereoEnabled_ = assigned->ContainsCaption(L"SHOWSTEREO");
  readOnlyEnabled_ = assigned->ContainsCaption(L"SHOWREADONLY");
}

// Walks from the selection to its block, the block's property manager and finally the pot ID. Any
// missing step gives null, and id is written only on success, so callers preset it to null.
Mpd_ns::IMPObject* TQRBEdit_PotLink::EditedObject(Mpd_ns::IPotID** id) {
  if (!dataSource_ || !GetProvider()) return nullptr;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  auto* object = block ? dynamic_cast<Mpd_ns::IMPObject*>(block) : nullptr;
  Bo_ns::IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
  if (!manager || !manager->GetProperty(propertyName_.c_str(), false)) return nullptr;
  auto* found = dynamic_cast<Mpd_ns::IPotID*>(manager->GetPropertyObject(propertyName_));
  if (!found) return nullptr;
  if (id) *id = found;
  return object;
}

void TQRBEdit_PotLink::Announce(bool show) {
  Mpd_ns::IPotID* id = nullptr;
  Mpd_ns::IMPObject* object = link_ ? EditedObject(&id) : nullptr;
  if (!object) return;
  announced_ = object;
  SendLinkFieldRequest(show ? kMsgPotLinkShow : kMsgPotLinkFollow, kLinkKindPot, link_, id);
}

// With an announcement for object A, a call with A keeps it, while a call with B or null clears it
// and sends one release. Further calls then find announced_ empty and send nothing.
void TQRBEdit_PotLink::ReleaseAnnounced(Mpd_ns::IMPObject* now) {
  if (!announced_ || announced_ == now || !link_) return;
  announced_ = nullptr;
  SendLinkFieldRelease(kLinkKindPot, link_);
}

// The button is enabled only once DoUpdate has found a pot ID, so its state also decides whether
// focus may announce the field.
void TQRBEdit_PotLink::FocusControl() {
  if (!button_ || !button_->isEnabled() || !button_->isVisible()) return;
  Announce(false);
}

void TQRBEdit_PotLink::SelectClick() { Announce(true); }

void TQRBEdit_PotLink::DoBeginUpdate() {
  // link_ marks the widgets as built; without this test a second call would create another set.
  if (link_) return;
  QWidget* panel = GetPanel();
  QLabel* label = GetLabel();
  label->setGeometry(kEdControlLeft, kEdLabelTop, 100, label->height());
  ConnectLabelPick(this, label);
  link_ = new QRBSourceFrames::TQRBPotLink(panel);
  link_->setObjectName(QStringLiteral("EditorPotLink"));
  link_->setGeometry(kEdLeftAfterLabel, kEdControlTop, kEdControlWidth, kEdControlHeight);
  link_->OnIDChange = [this](QRBSourceFrames::TQRBPotLink*) { LinkChange(); };
  link_->show();
  note_ = new QLabel(QStringLiteral("The selected potentiometer is Display-Only!"), panel);
  note_->setObjectName(QStringLiteral("EditorPotNote"));
  note_->adjustSize();
  // The note is one line under the field; it may run past its nominal width.
  note_->setGeometry(kEdLeftAfterLabel, link_->y() + link_->height() + 5, std::max(100, note_->width()),
                     note_->height());
  note_->setVisible(false);
  button_ = new QPushButton(QStringLiteral("Select..."), panel);
  button_->setObjectName(QStringLiteral("EditorPotSelect"));
  button_->setGeometry(link_->x() + link_->width() + 10, 3, 75, 25);
  button_->setEnabled(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { SelectClick(); });
  button_->show();
}

void TQRBEdit_PotLink::DoUpdate() {
  if (!link_) return;
  Mpd_ns::IPotID* id = nullptr;
  Mpd_ns::IMPObject* object = EditedObject(&id);
  // Runs before the null test so that selecting something without a pot ID also ends the
  // announcement.
  ReleaseAnnounced(object);
  if (!object) return;
  link_->SetPotID(id);
  // An ID of 0 never turns the name option on; any other ID does so only if its device differs
  // from that of the edited object.
  link_->SetNameOption(id->GetValue() != 0 && id->GetDevice() != object->GetDevice());
  TControlOptions* options = GetControlOptions();
  link_->SetSecondOption(stereoEnabled_ && options->GetPropertyInt32(L"SHOWSTEREO") != 0);
  const bool note =
      id->IsModuleChannelOrGlobal() && readOnlyEnabled_ && options->GetPropertyInt32(L"SHOWREADONLY") != 0;
  // isVisibleTo tells whether the note would show once the panel does, so the comparison also
  // holds while the panel is still hidden. The size is refitted only when the note appears or
  // disappears.
  if (note != note_->isVisibleTo(GetPanel())) {
    note_->setVisible(note);
    ApplyDefaultSize();
  }
  button_->setEnabled(true);
}

void TQRBEdit_PotLink::DoUpdateEmpty() {
  if (!link_) return;
  // Null matches no announced object, so whatever is announced gets released.
  ReleaseAnnounced(nullptr);
  link_->SetPotID(nullptr);
  button_->setEnabled(false);
}

// Called by the field's OnIDChange. A missing pending ID, or one that is not a TPotID, leaves the
// property unchanged.
void TQRBEdit_PotLink::LinkChange() {
  if (!link_ || !dataSource_) return;
  Mpd_ns::IPotID* id = link_->GetPendingID();
  // The set-property action takes a pot ID as the pot-ID value type.
  auto* written = id ? dynamic_cast<const Mpd_ns::TPotID*>(id) : nullptr;
  if (!written) return;
  dataSource_->SetProperty<const Mpd_ns::TPotID*>(written, propertyName_.c_str(), nullptr, L"");
}

void TQRBEdit_PotLink::ApplyDefaultSize() {
  if (!button_ || !note_) return;
  const bool note = note_->isVisibleTo(GetPanel());
  // A visible note at y 40 with a height of 15 gives 59 as the last argument; a hidden one gives
  // 4.
  FitSizeToControl(button_, 0, (note ? note_->y() + note_->height() : 0) + 4);
}

}  // namespace Qrbobjedit
