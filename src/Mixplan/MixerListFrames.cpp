/*
 * Builds two list-and-detail pages for a mixer: PGM routing rules with a mask of denied buses, and
 * fixed insert points with their source. RegisterMixerListFrames describes the pages and registers
 * a factory for each frame, and has to run before the frames can find their pages. A constructor
 * takes the page made by TListPagesFrm, and Arrange moves its widgets into a splitter beside an
 * edit group. Selection changes and controller updates then lead to ShowRule or ShowInsert, which
 * copy the first selected object into the edit controls. For rules, edits travel back through
 * BitFieldChange.
 */
#include "Mixplan/MixerListFrames.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/AudioSourcePageFields.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/PGMRoutingRule.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/CtrlNumberedLists.h"

namespace Mixplan {

namespace {

constexpr const wchar_t* kPGMRoutingFrm = L"TPGMRoutingFrm";
constexpr const wchar_t* kFixedInsertFrm = L"TFixedInsertFrm";
constexpr int kRuleNameLength = 16;
constexpr std::int32_t kPGMBuses = 48;

// The mixer of the object shown: the mixer itself, one above it, or a fader channel's own.
Mpd_ns::IVirtualMixer* MixerListMixerOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at)) return mixer;
  // Reached when neither the object nor a parent is a mixer; a fader channel knows its mixer
  // through a virtual link instead of the parent chain. A null object falls through to null.
  auto* channel = object ? dynamic_cast<Mpd_ns::IFaderCh*>(object) : nullptr;
  Mpd_ns::IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

// The rules page works on the block object behind the mixer's rule vector, whereas the insert page
// below works on the mixer's own object. Null at any step means the page has nothing to show,
// which InitFrame uses as its test.
Bo_ns::IBlockObject* PGMRoutingContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = MixerListMixerOf(object);
  Bo_ns::IBOBaseVector* rules = mixer ? mixer->GetPGMRules() : nullptr;
  return rules ? rules->GetBlockObject() : nullptr;
}

Bo_ns::IBlockObject* FixedInsertContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = MixerListMixerOf(object);
  Mpd_ns::IMPObject* model = mixer ? mixer->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

// The object the project tree has current, which a page of the mixer frame shows.
Bo_ns::IBlockObject* MixerListCurrentObject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetCurrentObject(1) : nullptr;
}

// The list of a page in a group box on the left of a splitter, the edit group on its right.
QSplitter* MixerListSides(TListPagesFrm& frame, TListPagesFrm::TPage& page, const QString& listCaption,
                          QGroupBox* detail) {
  auto* box = dynamic_cast<QVBoxLayout*>(frame.layout());
  // Checked before anything is moved, so a null result leaves the frame's layout as it was; detail
  // then simply remains a child of the frame.
  if (!box || box->indexOf(page.widget) < 0) return nullptr;
  auto* sides = new QSplitter(Qt::Horizontal, &frame);
  // replaceWidget puts the splitter into the page's slot and returns the old layout item, which
  // the caller must delete. The page widget itself survives and is reparented into the list group
  // below.
  delete box->replaceWidget(page.widget, sides);
  auto* list = new QGroupBox(listCaption, sides);
  list->setObjectName(QStringLiteral("GroupBox1"));
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(page.widget);
  page.tree->header()->setFont(frame.font());
  sides->addWidget(list);
  sides->addWidget(detail);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
  return sides;
}

// The caption is found by its object name, "LabelCaption" plus the registered page name, such as
// "LabelCaptionPGMRoutingRules". A missing caption is tolerated, but page.label must exist.
void MixerListHideNameField(TListPagesFrm::TPage& page) {
  const QString stem = QString::fromStdWString(page.def.name);
  if (auto* caption = page.widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + stem)) caption->hide();
  page.label->hide();
}

}  // namespace

TPGMRoutingFrm::TPGMRoutingFrm(QWidget* owner) : TListPagesFrm(owner, kPGMRoutingFrm) {
  setObjectName(QStringLiteral("PGMRoutingFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
  // The cast needs the controller class that the registration's make function creates. With no
  // page or another class, rules_ stays null and the frame keeps the base layout without hooks.
  rules_ = page ? dynamic_cast<Qrbobjedit::TEditControllerPGMRules*>(page->controller) : nullptr;
  if (!rules_) return;
  Arrange();
  rules_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowRule(); };
  // The handler already installed is moved into the new one and runs first, so the base page's own
  // update still happens before the rule is shown.
  auto previous = std::move(rules_->OnBeforeGUIUpdate);
  rules_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowRule();
  };
  bits_->OnBitChanged = [this](Basecontrol::TQRBBitFieldEdit*, std::int32_t) { BitFieldChange(); };
  ShowRule();
}

// The hooks capture this, while the controller is reached through the base part, which is torn
// down after this body. Clearing them keeps a late controller update from calling into a
// half-destroyed frame.
TPGMRoutingFrm::~TPGMRoutingFrm() {
  if (rules_) {
    rules_->FOnMultiSelect = nullptr;
    rules_->OnBeforeGUIUpdate = nullptr;
  }
  if (bits_) bits_->OnBitChanged = nullptr;
}

void TPGMRoutingFrm::Arrange() {
  // The constructor has already found this page, so the lookup is dereferenced without a check.
  TPage& page = *PageOfKind(Qrbobjedit::kCtrlTypePGMRules);
  GroupBox2 = new QGroupBox(QStringLiteral("Edit PGM Routing Rule"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  if (!MixerListSides(*this, page, QStringLiteral("PGM Routing Rules"), GroupBox2)) return;
  page.tree->setObjectName(QStringLiteral("VSTRules"));
  const char* buttonNames[] = {"Button1", "Button2"};
  for (std::size_t i = 0; i < page.buttons.size() && i < std::size(buttonNames); ++i)
    page.buttons[i]->setObjectName(QString::fromLatin1(buttonNames[i]));

  auto* groupLayout = new QVBoxLayout(GroupBox2);
  Panel2 = new QWidget(GroupBox2);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  // The form's places: the name at the top, the bit field at 10/80.
  Panel2->setMinimumSize(320, 390);
  groupLayout->addWidget(Panel2);
  groupLayout->addStretch(1);
  auto* nameCaption = new QLabel(QStringLiteral("Rule Name"), Panel2);
  nameCaption->setGeometry(10, 8, 200, 18);
  // The base page's name field is reused rather than a new one made, so whatever the base
  // connected to it stays in force.
  EditRuleName = page.label;
  EditRuleName->setObjectName(QStringLiteral("EditRuleName"));
  EditRuleName->setMaxLength(kRuleNameLength);
  EditRuleName->setPlaceholderText(QString());
  MixerListHideNameField(page);
  // setParent hides a widget, and MixerListHideNameField has just hidden this one as well, so the
  // show() below is needed to bring it back.
  EditRuleName->setParent(Panel2);
  EditRuleName->setGeometry(10, 28, 200, 22);
  EditRuleName->show();
  auto* bitsCaption = new QLabel(QStringLiteral("Select denied PGM bus routings"), Panel2);
  bitsCaption->setGeometry(10, 58, 300, 18);
  bits_ = new Basecontrol::TQRBBitFieldEdit(Panel2);
  bits_->setObjectName(QStringLiteral("PGMBits"));
  bits_->SetColumns(4);
  // Room between the columns, so that "PGM10" does not run into the next box.
  bits_->SetSpacing(10);
  bits_->SetUsedBits(kPGMBuses);
  bits_->BeginItemUpdate();
  // Bits count from 0 and labels from 1: bit 0 is "PGM1" and bit 47 "PGM48". Four columns make 12
  // rows.
  for (std::int32_t bit = 0; bit < kPGMBuses; ++bit) bits_->SetBitText(bit, L"PGM" + std::to_wstring(bit + 1));
  bits_->EndItemUpdate();
  // Ends at 310 across and 380 down, inside the panel's minimum of 320 by 390; enlarge both
  // together.
  bits_->setGeometry(10, 80, 300, 300);
}

// The tree's current object is selected when it leads to a mixer with rules. ShowRule runs in
// either case, so the edit group is disabled when no rule is selected.
void TPGMRoutingFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  if (Bo_ns::IBlockObject* current = MixerListCurrentObject(); current && PGMRoutingContextOf(current))
    SelectObject(current);
  ShowRule();
}

// A set bit means a denied bus. With no rule selected the group is disabled and the mask shows 0.
// showing_ makes BitFieldChange ignore notifications raised by SetDataBits, which would otherwise
// write the displayed mask back as an edit.
void TPGMRoutingFrm::ShowRule() {
  if (!rules_ || !bits_ || showing_) return;
  showing_ = true;
  auto* rule = dynamic_cast<Mpd_ns::IPGMRoutingRule*>(rules_->GetFirstSelected());
  SetControlsEnabled(GroupBox2, rule != nullptr);
  bits_->SetDataBits(rule ? rule->GetDenyMask() : 0);
  bits_->update();
  showing_ = false;
}

void TPGMRoutingFrm::BitFieldChange() {
  if (showing_ || !rules_ || !bits_) return;
  // Hands over the whole mask, not the one bit that changed: with PGM1 and PGM3 ticked that is
  // binary 101, or 5.
  rules_->SetDeniedBuses(bits_->GetDataBits());
  // The list was rebuilt: the field shows the first selected rule as it stands now.
  ShowRule();
}

TFixedInsertFrm::TFixedInsertFrm(QWidget* owner) : TListPagesFrm(owner, kFixedInsertFrm) {
  setObjectName(QStringLiteral("FixedInsertFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeFixedInsert);
  // No cast to a special class is needed, as this frame uses base controller members alone.
  inserts_ = page ? page->controller : nullptr;
  if (!inserts_) return;
  Arrange();
  inserts_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowInsert(); };
  auto previous = std::move(inserts_->OnBeforeGUIUpdate);
  inserts_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowInsert();
  };
  ShowInsert();
}

// As in the rules frame, the hooks capture this and must not outlive it.
TFixedInsertFrm::~TFixedInsertFrm() {
  if (inserts_) {
    inserts_->FOnMultiSelect = nullptr;
    inserts_->OnBeforeGUIUpdate = nullptr;
  }
}

void TFixedInsertFrm::Arrange() {
  TPage& page = *PageOfKind(Qrbobjedit::kCtrlTypeFixedInsert);
  auto* detail = new QGroupBox(QStringLiteral("Edit Insert Point"), this);
  detail->setObjectName(QStringLiteral("GroupBox2"));
  if (!MixerListSides(*this, page, QStringLiteral("Fixed Insert Points"), detail)) return;
  page.tree->setObjectName(QStringLiteral("FIList"));
  MixerListHideNameField(page);
  auto* groupLayout = new QVBoxLayout(detail);
  Panel2 = new QWidget(detail);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  groupLayout->addWidget(Panel2);
  groupLayout->addStretch(1);
  auto* row = new QHBoxLayout(Panel2);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(QStringLiteral("Source:"), Panel2));
  // The name must match the one given to makeField at registration. If the field is not found, the
  // row keeps its label and button, and ShowInsert skips the source.
  FixedInsertSource = page.widget->findChild<QRBSourceFrames::TQRBAudioLink*>(QStringLiteral("FixedInsertSource"));
  if (FixedInsertSource) {
    FixedInsertSource->setParent(Panel2);
    FixedInsertSource->setPlaceholderText(QString());
    // The insert source in the link's second text form: the device's name before the signal's.
    FixedInsertSource->SetTextStyle(1);
    row->addWidget(FixedInsertSource, 1);
    FixedInsertSource->show();
  }
  // The first button is the page's registered action 100; it is moved beside the source field with
  // its connections intact. Here too setParent hides the widget, hence the show().
  if (!page.buttons.empty()) {
    QPushButton* source = page.buttons.front();
    source->setObjectName(QStringLiteral("Button1"));
    source->setText(QStringLiteral("Source ..."));
    source->setParent(Panel2);
    row->addWidget(source);
    source->show();
  }
}

void TFixedInsertFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  if (Bo_ns::IBlockObject* current = MixerListCurrentObject(); current && FixedInsertContextOf(current))
    SelectObject(current);
  ShowInsert();
}

// Without a selected layer the panel is disabled and the source is set to null, so the previous
// layer's source does not linger.
void TFixedInsertFrm::ShowInsert() {
  if (!inserts_ || !Panel2 || showing_) return;
  showing_ = true;
  auto* layer = dynamic_cast<Mpd_ns::ILayer*>(inserts_->GetFirstSelected());
  SetControlsEnabled(Panel2, layer != nullptr);
  if (FixedInsertSource) {
    Mpd_ns::IMPObject* object = layer ? layer->AsMPO() : nullptr;
    Bo_ns::IQRBClass* value = object ? object->AsPM()->GetPropertyObject(L"InsertSource", true) : nullptr;
    auto* source = value ? dynamic_cast<Mpd_ns::IAudioID*>(value) : nullptr;
    // Keeps the field's Qt signals quiet while it is filled, so showing a source is not reported
    // as a user's choice. The block lifts at the end of this branch.
    const QSignalBlocker quiet(FixedInsertSource);
    FixedInsertSource->SetAudioID(source);
  }
  showing_ = false;
}

void RegisterMixerListFrames() {
  // Makes repeated calls harmless: the second one returns before anything is registered twice.
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterNumberedListControllers();
  Qrbobjedit::RegisterFixedInsertController();

  TListPageDef rules;
  rules.caption = L"PGM Routing Rules";
  rules.name = L"PGMRoutingRules";
  rules.controllerKind = Qrbobjedit::kCtrlTypePGMRules;
  rules.columns = {{L"#", 50}, {L"Rule Name", 200}};
  // Two buttons, which the rules frame's Arrange names "Button1" and "Button2" in page order; a
  // third would keep its base name.
  rules.buttons = {1, 7};
  rules.contextOf = &PGMRoutingContextOf;
  rules.listOnly = true;
  // Must create TEditControllerPGMRules or a class derived from it, because the frame's
  // constructor casts to that type and gives up its edit side otherwise.
  rules.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init)
      -> Qrbobjedit::TQRBEditControllerBase* { return new Qrbobjedit::TEditControllerPGMRules(container, init); };
  RegisterListPage(kPGMRoutingFrm, std::move(rules));
  // The page and the factory share one key, which the frame's constructor also passes to
  // TListPagesFrm; the three have to stay equal.
  RegisterFrameClass(kPGMRoutingFrm, [](QWidget* owner) -> TBaseFrame* { return new TPGMRoutingFrm(owner); });

  TListPageDef inserts;
  inserts.caption = L"Fixed Inserts";
  inserts.name = L"FixedInsertPoints";
  inserts.controllerKind = Qrbobjedit::kCtrlTypeFixedInsert;
  inserts.columns = {{L"Fader", 120}, {L"Assigned Channel", 160}, {L"Prefader Source", 220}};
  inserts.buttons = {100};
  inserts.contextOf = &FixedInsertContextOf;
  inserts.listOnly = true;
  inserts.makeInit = &MakeAudioSourcePageInit;
  // The audio source field is created within the page under this object name, and
  // TFixedInsertFrm::Arrange later moves it into the edit group by looking that name up.
  inserts.makeField = [](QWidget* page, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return MakeAudioSourcePageField(page, init, QStringLiteral("FixedInsertSource"));
  };
  RegisterListPage(kFixedInsertFrm, std::move(inserts));
  RegisterFrameClass(kFixedInsertFrm, [](QWidget* owner) -> TBaseFrame* { return new TFixedInsertFrm(owner); });
}

}  // namespace Mixplan
