/*
 * Binds a property page row to audio-ID properties, either one property in a single link field or
 * several in a list that shares one field. In the single editor, an update finds the audio ID of
 * the selected object and loads the field, button and phase box from it. A source dropped or
 * chosen comes back through the field's change callback and is written as a property of the data
 * source. The audio source window is driven only by messages carrying the field pointer, so an
 * editor that goes away has to send the release itself. The list editor mostly supplies typed
 * hooks, which cast the generic class pointers of its base to audio IDs and back.
 */
#include "Mixplan/QRBEditAudioLink.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/SourceLinkMessages.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Qrbobjedit {

namespace {

// The number that ends an entry is the length of its child table and is kept by hand. A row added
// to a table needs the count raised wherever that table is named, for example the 2 beside
// kAudioLinkOptions or the 6 in Describe.
const TQRBClassDocInfo kAudioLinkData[] = {
    {L"TAudioID", L"Property vom typ [MP5_AUDIOID] (@ref SpecialTypes)", nullptr, 0}};
const TQRBClassDocInfo kAudioLinkOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"EnablePhase", L"Blendet eine CheckBox für das setzen des Phasen Bits ein.", nullptr, 0}};
const TQRBClassDocInfo kAudioLinkChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kAudioLinkData, 1},
    {L"options", L"Unterstüte Options", kAudioLinkOptions, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kAudioLinkMultiChildren[] = {
    {L"data", L"Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt", kAudioLinkData, 1},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// Asks for the property first, so the object is fetched only for a name the manager knows. A null
// manager, an unknown name and a property of another kind all give null.
Mpd_ns::IAudioID* AudioIDOfProperty(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) {
  if (!manager || !manager->GetProperty(name.c_str(), false)) return nullptr;
  return dynamic_cast<Mpd_ns::IAudioID*>(manager->GetPropertyObject(name));
}

// The one audio ID a drag object carries; null for none or more.
Mpd_ns::IAudioID* DraggedAudioID(TQRBEditCtrlDragObject* source) {
  if (!source || source->SrcObjects().Count() != 1) return nullptr;
  return dynamic_cast<Mpd_ns::IAudioID*>(source->SrcObjects().GetItemConst(0).TryGetEditObject());
}

// An ID with value 0 has no source, so its device is not compared and the answer is false. Callers
// use the result to choose how the source name is displayed.
bool OtherAudioDevice(Mpd_ns::IAudioID* id, Mpd_ns::IBaseDevice* device) {
  return id && id->GetValue() != 0 && id->GetDevice() != device;
}

}  // namespace

// ---- single

TQRBEdit_AudioLink::TQRBEdit_AudioLink(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

// The callback captures this editor, so it is cleared before anything else can make the field
// report a change. The release follows while the field pointer is still at hand, because the
// pointer is what identifies the field to the window.
TQRBEdit_AudioLink::~TQRBEdit_AudioLink() {
  if (link_) {
    link_->OnIDChange = nullptr;
    SendLinkFieldRelease(kLinkKindAudio, link_);
  }
}

TQRBEditorBase* TQRBEdit_AudioLink::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_AudioLink(guiFrame, parentControl, dataSource, propertyName);
}

// The description is built on the first call and lives until the program ends, so callers may keep
// the pointer but do not own it.
const TQRBClassDocInfo* TQRBEdit_AudioLink::Describe() {
  static const TQRBClassDocInfo doc(
      L"AudioLink",
      L"Control um die mit data angegebenen AudioID zu editieren.<br></br>Mit dem Button Select.. werden alle "
      L"zuweisbaren AudioIDs im AudioTree eingeblendet.",
      kAudioLinkChildren, 6);
  return &doc;
}

bool TQRBEdit_AudioLink::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_AudioLink));
  return true;
}

void TQRBEdit_AudioLink::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"EnablePhase", &Bo_ns::ttypInt32);
  options->Declare(L"ShowStereo", &Bo_ns::ttypInt32);
}

// Only the presence of an option is noted here. ENABLEPHASE counts as soon as it is assigned,
// whatever its value, while the value of SHOWSTEREO is looked at later in DoUpdate. A null list
// leaves both flags as they were.
void TQRBEdit_AudioLink::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  phaseEnabled_ = assigned->ContainsCaption(L"ENABLEPHASE");
  stereoEnabled_ = assigned->ContainsCaption(L"SHOWSTEREO");
}

// Walks from the selected list entry to its block object and on to the bound property. The
// caller's pointer is written only on success, so callers preset it to null, and those that need
// only the yes or no pass null. A result also proves that dataSource_ is set.
Mpd_ns::IMPObject* TQRBEdit_AudioLink::EditedObject(Mpd_ns::IAudioID** id) {
  if (!dataSource_ || !GetProvider()) return nullptr;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  auto* object = block ? dynamic_cast<Mpd_ns::IMPObject*>(block) : nullptr;
  Mpd_ns::IAudioID* found = object ? AudioIDOfProperty(object->AsPM(), propertyName_) : nullptr;
  if (!found) return nullptr;
  if (id) *id = found;
  return object;
}

// The object is remembered before the request goes out, so that a later update can tell whether
// the window still follows the right one. With no field or no audio ID nothing is sent and the
// earlier object stays remembered.
void TQRBEdit_AudioLink::Announce(bool show) {
  Mpd_ns::IAudioID* id = nullptr;
  Mpd_ns::IMPObject* object = link_ ? EditedObject(&id) : nullptr;
  if (!object) return;
  announced_ = object;
  SendLinkFieldRequest(show ? kMsgAudioLinkShow : kMsgAudioLinkFollow, kLinkKindAudio, link_, id);
}

// The remembered pointer is only compared, never dereferenced. It is cleared before the release is
// sent, so a nested call during the message returns at once. Updating the same object again keeps
// the window attached.
void TQRBEdit_AudioLink::ReleaseAnnounced(Mpd_ns::IMPObject* now) {
  if (!announced_ || announced_ == now || !link_) return;
  announced_ = nullptr;
  SendLinkFieldRelease(kLinkKindAudio, link_);
}

// An enabled button is the sign that an object is loaded, since DoUpdate enables it and
// DoUpdateEmpty disables it. Focus asks the window to follow the field without asking for it to be
// shown.
void TQRBEdit_AudioLink::FocusControl() {
  if (!button_ || !button_->isEnabled() || !button_->isVisible()) return;
  Announce(false);
}

void TQRBEdit_AudioLink::SelectClick() { Announce(true); }

// Builds the controls once; later calls return at the first test. Each control is placed from the
// one to its left, so the order of creation matters: the 75 wide button starts 10 after the field,
// and the phase box 85 after the button's left edge.
void TQRBEdit_AudioLink::DoBeginUpdate() {
  if (link_) return;
  QWidget* panel = GetPanel();
  QLabel* label = GetLabel();
  label->setGeometry(kEdControlLeft, kEdLabelTop, 100, label->height());
  ConnectLabelPick(this, label);
  link_ = new QRBSourceFrames::TQRBAudioLink(panel);
  link_->setObjectName(QStringLiteral("EditorAudioLink"));
  link_->setGeometry(kEdLeftAfterLabel, kEdControlTop, kEdControlWidth, kEdControlHeight);
  link_->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink*) { LinkChange(); };
  link_->show();
  button_ = new QPushButton(QStringLiteral("Select..."), panel);
  button_->setObjectName(QStringLiteral("EditorAudioSelect"));
  button_->setGeometry(link_->x() + link_->width() + 10, 3, 75, 25);
  // Stays disabled until DoUpdate has found an audio ID to choose a source for.
  button_->setEnabled(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { SelectClick(); });
  button_->show();
  phase_ = new QCheckBox(QStringLiteral("Phase ") + QString(QChar(0x03C6)).prepend(QLatin1Char('(')) +
                             QLatin1Char(')'),
                         panel);
  phase_->setObjectName(QStringLiteral("EditorAudioPhase"));
  phase_->move(button_->x() + button_->width() + 10, kEdLabelTop);
  phase_->adjustSize();
  // Qt emits clicked for a user's click but not for setChecked, so loading the box in DoUpdate
  // does not come back as an edit.
  QObject::connect(phase_, &QCheckBox::clicked, phase_, [this] { PhaseClick(); });
  phase_->setVisible(false);
}

void TQRBEdit_AudioLink::DoUpdate() {
  if (!link_) return;
  Mpd_ns::IAudioID* id = nullptr;
  Mpd_ns::IMPObject* object = EditedObject(&id);
  // Runs before the early return, so selecting an object without this property also makes the
  // window let the field go.
  ReleaseAnnounced(object);
  if (!object) return;
  // While the depth is not zero PhaseClick ignores the box, which keeps values being loaded from
  // being written back.
  ++updateDepth_;
  link_->SetAudioID(id);
  link_->SetNameOption(OtherAudioDevice(id, object->GetDevice()));
  TControlOptions* options = GetControlOptions();
  // The option is read only if it was assigned, and an assigned 0 turns the pair display off.
  link_->SetShowPair(stereoEnabled_ && options->GetPropertyInt32(L"SHOWSTEREO") != 0);
  const bool assigned = id->GetValue() != 0;
  // Without a source there is no phase to show: the box is unchecked and disabled, though still
  // visible if the option is assigned.
  phase_->setChecked(assigned && id->GetPhase());
  phase_->setEnabled(phaseEnabled_ && assigned);
  phase_->setVisible(phaseEnabled_);
  button_->setEnabled(true);
  --updateDepth_;
}

void TQRBEdit_AudioLink::DoUpdateEmpty() {
  if (!link_) return;
  ReleaseAnnounced(nullptr);
  link_->SetAudioID(nullptr);
  button_->setEnabled(false);
}

// The new state is not stored here but handed to action 107 with the property name. The parameters
// are reset after the action has run, whatever its result.
void TQRBEdit_AudioLink::PhaseClick() {
  if (updateDepth_ != 0 || !phase_) return;
  if (!EditedObject(nullptr)) return;
  TQRBEditCtrlDragObject* parameters = dataSource_->CreateActionParams(107, phase_, true, false);
  if (!parameters) return;
  parameters->SetParam(L"AudioIDProp", propertyName_);
  parameters->SetParam(L"Phase", phase_->isChecked());
  dataSource_->ExecuteAction(107, parameters);
  parameters->Reset();
}

// The field only offers the new ID as pending; the property changes through the data source. If
// nothing is pending, or the ID is not a TAudioID, nothing is written.
void TQRBEdit_AudioLink::LinkChange() {
  if (!link_ || !dataSource_) return;
  Mpd_ns::IAudioID* id = link_->GetPendingID();
  auto* written = id ? dynamic_cast<Mpd_ns::TAudioID*>(id) : nullptr;
  if (!written) return;
  // The set-property action takes an audio ID as the audio-ID value type.
  dataSource_->SetProperty<const Mpd_ns::TAudioID*>(written, propertyName_.c_str(), nullptr, L"");
}

// Measures from the phase box because it is placed furthest right, and adds the height by which
// the button plus 4 exceeds it. With a button of 25 and a box of 17 the extra is 12, which makes
// 29.
void TQRBEdit_AudioLink::ApplyDefaultSize() {
  if (!phase_ || !button_) return;
  FitSizeToControl(phase_, 0, button_->height() + 4 - phase_->height());
}

// ---- multi

TQRBEdit_AudioLinkMulti::TQRBEdit_AudioLinkMulti(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                 TQRBEditControllerBase* dataSource,
                                                 const std::wstring& propertyName)
    : LinkMultiEditor(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_AudioLinkMulti::~TQRBEdit_AudioLinkMulti() {
  if (auto* link = GetLink()) {
    link->OnIDChange = nullptr;
    SendLinkFieldRelease(kLinkKindAudio, link);
  }
}

TQRBEditorBase* TQRBEdit_AudioLinkMulti::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                TQRBEditControllerBase* dataSource,
                                                const std::wstring& propertyName) {
  return new TQRBEdit_AudioLinkMulti(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_AudioLinkMulti::Describe() {
  static const TQRBClassDocInfo doc(
      L"AudioLinkMulti", L"Control um die mit \"data\" angegebenen AudioIDs mit dem Control \"AudioLink\" zu editieren.",
      kAudioLinkMultiChildren, 6);
  return &doc;
}

bool TQRBEdit_AudioLinkMulti::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_AudioLinkMulti));
  return true;
}

// The unchecked cast relies on link_ holding nothing but the widget that MakeLink creates.
QRBSourceFrames::TQRBAudioLink* TQRBEdit_AudioLinkMulti::GetLink() const {
  return static_cast<QRBSourceFrames::TQRBAudioLink*>(link_);
}

QWidget* TQRBEdit_AudioLinkMulti::MakeLink(QWidget* panel) {
  auto* link = new QRBSourceFrames::TQRBAudioLink(panel);
  link->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink*) { LinkChange(); };
  return link;
}

Bo_ns::IQRBClass* TQRBEdit_AudioLinkMulti::IDOf(Bo_ns::IQRBPropertyManager* manager, const std::wstring& name) {
  Mpd_ns::IAudioID* id = AudioIDOfProperty(manager, name);
  return id ? id->AsClass() : nullptr;
}

// The third argument becomes 1 only for an assigned source on another device than the ID's owner.
// An ID with value 0 gets 0, and an object that is no audio ID gives an empty text.
std::wstring TQRBEdit_AudioLinkMulti::SourceText(Bo_ns::IQRBClass* id) {
  auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(id);
  if (!audio) return std::wstring();
  const bool other = audio->GetValue() != 0 && audio->GetDevice() != audio->GetOwnerDevice();
  return audio->GetName(0, 1, other ? 1 : 0, 0);
}

std::uint32_t TQRBEdit_AudioLinkMulti::ValueOf(Bo_ns::IQRBClass* id) {
  auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(id);
  return audio ? audio->GetValue() : 0;
}

// The result must be the IAudioID address, since TypedValue casts the void pointer straight back
// to that type. Returning the class pointer itself could give a different address and break that
// cast. TypedValue does not test for null.
void* TQRBEdit_AudioLinkMulti::TypedOf(Bo_ns::IQRBClass* id) { return dynamic_cast<Mpd_ns::IAudioID*>(id); }

std::uint32_t TQRBEdit_AudioLinkMulti::TypedValue(void* typed) const {
  return static_cast<Mpd_ns::IAudioID*>(typed)->GetValue();
}

// Null or a foreign object empties the field and turns the other-device naming off.
void TQRBEdit_AudioLinkMulti::ShowInLink(Bo_ns::IQRBClass* id) {
  auto* link = GetLink();
  if (!link) return;
  auto* audio = dynamic_cast<Mpd_ns::IAudioID*>(id);
  link->SetAudioID(audio);
  link->SetNameOption(audio && OtherAudioDevice(audio, audio->GetOwnerDevice()));
}

void TQRBEdit_AudioLinkMulti::SendShow(Bo_ns::IQRBClass* id) {
  SendLinkFieldRequest(kMsgAudioLinkShow, kLinkKindAudio, link_, dynamic_cast<Mpd_ns::IAudioID*>(id));
}

void TQRBEdit_AudioLinkMulti::SendRelease() { SendLinkFieldRelease(kLinkKindAudio, link_); }

// The row's ID decides whether it takes the dragged one, not the other way round. Null means the
// drop is refused, which is also the answer when more than one object is dragged.
Bo_ns::IQRBClass* TQRBEdit_AudioLinkMulti::AcceptedDrop(Bo_ns::IQRBClass* rowID, TQRBEditCtrlDragObject* source) {
  auto* row = dynamic_cast<Mpd_ns::IAudioID*>(rowID);
  Mpd_ns::IAudioID* dragged = DraggedAudioID(source);
  return row && dragged && row->IsAcceptedFrom(dragged) ? dragged->AsClass() : nullptr;
}

// Writes to the property of the row dropped on, which need not be the one shown in the link field.
void TQRBEdit_AudioLinkMulti::WriteDrop(const std::wstring& property, Bo_ns::IQRBClass* dropped) {
  auto* id = dynamic_cast<const Mpd_ns::TAudioID*>(dropped);
  if (id && dataSource_) dataSource_->SetProperty<const Mpd_ns::TAudioID*>(id, property.c_str(), nullptr, L"");
}

Bo_ns::IQRBClass* TQRBEdit_AudioLinkMulti::LinkNewID() {
  auto* link = GetLink();
  Mpd_ns::IAudioID* id = link ? link->GetPendingID() : nullptr;
  return id ? id->AsClass() : nullptr;
}

}  // namespace Qrbobjedit
