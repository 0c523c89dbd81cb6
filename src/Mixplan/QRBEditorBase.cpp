/*
 * Keeps one property editor in step with its controller's selection and places it, with its child
 * editors, in a GUI frame. ActivateIfAllowed decides from the definition's conditions which
 * editors of a tree take part, and SetActive sorts the children, registers with the frame and
 * starts an update. Update prepares label and controls, updates the children, then the editor's
 * own value, and ends with two layout passes that fill only position_. EndUpdate moves the panels
 * to those positions, so it has to come after Update. The bits in layoutFlags_ tie the steps
 * together: they mark work as done and cut nested updates short, and a new layout needs
 * ResetLayout or a deactivation first.
 */
#include "Mixplan/QRBEditorBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <algorithm>
#include <cwctype>
#include <exception>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/EditorContainerProvider.h"
#include "services/QRBParser.h"

namespace Qrbobjedit {

namespace {

const wchar_t* BaseYesNo(bool on) { return on ? L"YES" : L"NO"; }

// Restores a layout flag of an editor at the end of a scope, also when a step raised.
class TFlagScope {
 public:
  TFlagScope(std::uint32_t& flags, std::uint32_t mask, bool on)
      : flags_(flags), mask_(mask), was_((flags & mask) != 0) {
    flags_ = on ? (flags_ | mask_) : (flags_ & ~mask_);
  }
  // Only the bits of the mask go back to their earlier state; other flags that were set during the
  // scope stay set.
  ~TFlagScope() { flags_ = was_ ? (flags_ | mask_) : (flags_ & ~mask_); }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  std::uint32_t& flags_;
  std::uint32_t mask_;
  bool was_;
};

// Reads a whole decimal number and ignores blanks around it. Empty text, a number too large for
// long and text with anything left over all give 0: " 12 " is 12, but "12px" is 0 because stol
// uses only two of its four characters.
std::int32_t ParseInteger(std::wstring item) {
  auto notSpace = [](wchar_t c) { return !std::iswspace(c); };
  item.erase(item.begin(), std::find_if(item.begin(), item.end(), notSpace));
  item.erase(std::find_if(item.rbegin(), item.rend(), notSpace).base(), item.end());
  if (item.empty()) return 0;
  try {
    std::size_t used = 0;
    const long value = std::stol(item, &used, 10);
    return used == item.size() ? static_cast<std::int32_t>(value) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}


}  // namespace

// The order is left, top, right, bottom, as CalcWidth, CalcHeight and DoEndUpdate use it. "4,
// 2,,x" gives 4, 2, 0, 0; places the text doesn't reach keep the 0 set at the start, and a fifth
// item is ignored.
void ParseMargins(const std::wstring& text, std::int32_t margins[4]) {
  for (int i = 0; i < 4; ++i) margins[i] = 0;
  std::size_t start = 0;
  for (int i = 0; i < 4 && start <= text.size(); ++i) {
    const std::size_t comma = text.find(L',', start);
    const std::wstring item = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    margins[i] = ParseInteger(item);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
}

// The comparison is exact, including case. DoUpdateEdLabel turns the codes into Qt alignments,
// with 0 as left.
std::int32_t LabelAlignmentOf(const std::wstring& text) {
  if (text == L"jfRight") return 1;
  if (text == L"jfCenter") return 2;
  return 0;
}

// ---- TQRBPanel

TQRBPanel::TQRBPanel(QWidget* parent) : QWidget(parent) {
  // Without a QApplication there is no focus signal to follow, and onEnter then never fires.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    focusConnection_ = QObject::connect(app, &QApplication::focusChanged, this,
                                        [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
}

TQRBPanel::~TQRBPanel() { QObject::disconnect(focusConnection_); }

void TQRBPanel::FocusChanged(QWidget* old, QWidget* now) {
  // The panel counts as focused when it or a control inside it has the focus. Moving from one
  // control of the panel to another is therefore no entry, and onEnter runs only when the focus
  // comes from outside.
  const bool inside = now && (now == this || isAncestorOf(now));
  const bool wasInside = old && (old == this || isAncestorOf(old));
  if (inside && !wasInside && onEnter) onEnter();
}

// ---- construction

TQRBEditorBase::TQRBEditorBase(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                               TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : parentControl_(parentControl), guiFrame_(guiFrame), propertyName_(propertyName) {
  factoryInfo_ = GetEditorFactoryInfo(Platform::Guid::Null());
  // active_ is still false here, so the Update inside SetDataSource returns at once. That matters
  // because a derived DoUpdate can't be reached while the base is being constructed.
  SetDataSource(dataSource);
}

TQRBEditorBase::TQRBEditorBase(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                               TQRBEditControllerBase* dataSource)
    : dataSource_(dataSource), parentControl_(parentControl), guiFrame_(guiFrame) {
  factoryInfo_ = GetEditorFactoryInfo(Platform::Guid::Null());
}

TQRBEditorBase::~TQRBEditorBase() {
  // Leaves the frame first, so that it holds no focus entry for an editor that is being taken
  // apart.
  UnregisterFromFrame();
  // Children go before the panel. Where their panels sit inside this one, Qt would delete those
  // widgets along with it, and each child would then delete its own panel a second time.
  DeleteChildEditors();
  controlOptions_.reset();
  DestroyPanel();
  // Type 0 asks for no controller at all: one that this editor had the factory create is handed
  // back to it, one borrowed from the data source is only forgotten.
  EnsureOwnController(0, 0);
}

void TQRBEditorBase::DestroyPanel() {
  // The label is a child widget of the panel and is deleted with it, so both pointers are cleared
  // together.
  delete panel_;
  panel_ = nullptr;
  label_ = nullptr;
}

// ---- binding and configuration

void TQRBEditorBase::SetDataSource(TQRBEditControllerBase* controller) {
  if (controller != dataSource_) {
    dataSource_ = controller;
    // The own controller takes its context from the data source and has to follow the change.
    if (ownController_ && dataSource_) ownController_->SetContextMaster(dataSource_);
  }
  // Runs for an unchanged controller too, so setting the same one again refreshes an active
  // editor.
  Update();
}

bool TQRBEditorBase::SetProperty(const std::wstring& name) {
  if (name == propertyName_) return false;
  // Has to run before the name changes, so that derived code clears its display while
  // propertyName_ still names the old property.
  DoUpdateEmpty();
  propertyName_ = name;
  Update();
  return true;
}

bool TQRBEditorBase::SetLabel(const std::wstring& text) {
  if (text == labelText_) return false;
  labelText_ = text;
  DoUpdateEdLabel();
  return true;
}

void TQRBEditorBase::SetDefinition(Bo_ns::IQRBPropertyManager* definition) {
  if (definition == definition_) return;
  definition_ = definition;
  InitEditorByDefinitions();
}

TControlOptions* TQRBEditorBase::GetControlOptions() {
  if (!controlOptions_) controlOptions_ = std::make_unique<TControlOptions>();
  return controlOptions_.get();
}

std::uint32_t TQRBEditorBase::GetUniqueID() {
  return definition_ ? definition_->GetPropertyUInt32(L"UniqueID") : kNoDefinitionUniqueID;
}

TFactoryInfo* TQRBEditorBase::GetFactoryInfo() {
  // The constructor can only store the null entry, since a virtual call made there wouldn't reach
  // a derived InitFactoryInfo. The lookup waits for the first use and is tried again on each call
  // as long as the entry is still the null one.
  if (IsNullFactoryInfo(factoryInfo_)) InitFactoryInfo();
  return factoryInfo_;
}

TQRBEditorContainer* TQRBEditorBase::GetContainer() {
  return guiFrame_ ? guiFrame_->GetContainer() : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* TQRBEditorBase::GetProvider() {
  if (TQRBEditorContainer* container = GetContainer())
    if (container->GetProvider()) return container->GetProvider();
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

std::wstring TQRBEditorBase::DefinitionText(const wchar_t* name) {
  return definition_ ? definition_->GetPropertyText(name, nullptr, L"") : std::wstring();
}

std::uint32_t TQRBEditorBase::DefinitionUInt32(const wchar_t* name) {
  return definition_ ? definition_->GetPropertyUInt32(name) : 0;
}

void TQRBEditorBase::SetParentControl(QWidget* control) {
  if (control == parentControl_) return;
  parentControl_ = control;
  ApplyParentControl();
}

void TQRBEditorBase::ApplyParentControl() {
  if (IsInline() || !panel_) return;
  // Qt hides a visible widget when its parent changes, so the panel reappears only with the next
  // ShowPanel(true).
  panel_->setParent(parentControl_);
}

// Makes ownController_ a controller of the given type: it keeps a matching one, else borrows one
// from the data source or its slaves, else has the factory create one. ownControllerCreated_
// records the last case, because only a created controller may be released here. Returns whether
// there is an own controller afterwards.
bool TQRBEditorBase::EnsureOwnController(std::uint32_t typeID, std::uint32_t contextTypeID) {
  if (!ownController_ && (typeID == 0 || !dataSource_)) return false;
  auto* provider = GetProvider();
  IQRBEditControllerFactory* factory = provider ? provider->GetControllerFactory() : nullptr;
  if (ownController_ && ownController_->GetControllerTypeID() != typeID) {
    if (ownControllerCreated_ && factory) factory->ReleaseController(nullptr, ownController_);
    ownController_ = nullptr;
    ownControllerCreated_ = false;
  }
  // Tries the data source itself before its slaves. Type 0 finds nothing, which is how a caller
  // says that no type is wanted.
  auto findOfType = [this](std::uint32_t id) -> TQRBEditControllerBase* {
    if (!dataSource_ || id == 0) return nullptr;
    if (dataSource_->GetControllerTypeID() == id) return dataSource_;
    std::set<TQRBEditControllerBase*> slaves;
    dataSource_->CollectSlaveControllers(slaves, surExecActions, dataSource_, 0);
    for (TQRBEditControllerBase* slave : slaves)
      if (slave != dataSource_ && slave->GetControllerTypeID() == id) return slave;
    return nullptr;
  };
  if (!ownController_ && typeID != 0 && dataSource_) {
    ownController_ = findOfType(typeID);
    if (!ownController_ && factory) {
      ownController_ = dynamic_cast<TQRBEditControllerBase*>(factory->CreateController(nullptr, typeID, nullptr));
      ownControllerCreated_ = ownController_ != nullptr;
    }
  }
  if (ownController_) {
    TQRBEditControllerBase* master = contextTypeID ? findOfType(contextTypeID) : nullptr;
    // Set again on every call, also for a kept controller. Without a controller of the context
    // type the data source itself becomes the master.
    ownController_->SetContextMaster(master ? master : dataSource_);
  }
  return ownController_ != nullptr;
}

// ---- definitions

void TQRBEditorBase::DescribeDefParams() {
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"ForceVisible", &Bo_ns::ttypUInt8);
  options->Declare(L"MSGID", &Bo_ns::ttypUInt32);
  options->Declare(L"PickProperty", &Bo_ns::ttypUInt32);
  // These defaults mean "not set" to the code that reads them: OnPickPropertyClick and SetPickMode
  // do nothing for kNoPickProperty, and a label size below 0 leaves the label's width alone.
  options->SetPropertyUInt32(L"PICKPROPERTY", kNoPickProperty);
  options->Declare(L"LabelSize", &Bo_ns::ttypInt32);
  options->SetPropertyInt32(L"LABELSIZE", -1);
  options->Declare(L"UseLabelData", &Bo_ns::ttypString127);
  options->Declare(L"LabelAlign", &Bo_ns::ttypString127);
  options->SetPropertyText(L"LABELALIGN", L"jfLeft");
}

void TQRBEditorBase::InitEditorByDefinitions() {
  if (IsInline()) return;
  TControlOptions* options = GetControlOptions();
  // Options of an earlier definition go first, so that none of its values survive into the new
  // one. The defaults are declared before the parser runs, since it writes its assignments over
  // them.
  options->RemoveGroup(kCtrlOptionsGroup);
  DescribeDefParams();
  if (!definition_) return;
  const std::wstring optionsText = DefinitionText(L"Options");
  if (!optionsText.empty()) {
    Qrbparser::TQRBParser parser(optionsText.c_str());
    parser.Execute(optionsText.c_str(), static_cast<Bo_ns::IQRBClass*>(options));
    Bo_ns::TObjectsList assigned(this, L"DefParams");
    // Collects the names that the options text assigns, so that ReadDefParams can tell a value
    // written in the definition from a mere default.
    parser.CollectItems(&assigned, Qrbparser::PARSER_COLLECT_IDENTIFIERS);
    // Changes the alignment only when the text names it; otherwise the declared default "jfLeft"
    // would overwrite a value set elsewhere.
    if (assigned.ContainsCaption(L"LabelAlign"))
      labelAlignment_ = LabelAlignmentOf(options->GetPropertyText(L"LABELALIGN", nullptr, L""));
    ReadDefParams(&assigned);
  }
  align_ = definition_->GetPropertyInt8(L"Align");
  ParseMargins(DefinitionText(L"Margins"), margins_);
  LogUpdate(L"InitEditorByDefinitions");
}

// ---- tree

void TQRBEditorBase::AddChildEditor(TQRBEditorBase* child) {
  if (!child) return;
  children_.push_back(child);
  child->level_ = level_ + 1;
  child->parentEditor_ = this;
  child->index_ = static_cast<std::int32_t>(children_.size()) - 1;
}

// Searches the whole subtree depth first and deletes the editor if its parent owns it. An editor
// that is not owned is left in place, and the result is false.
bool TQRBEditorBase::RemoveChildEditor(TQRBEditorBase* editor) {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TQRBEditorBase* child = children_[i];
    if (child == editor && child->IsOwnedByParent()) {
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      // index_ has to match the place in children_, because SetupPosition looks for neighbours at
      // index_ - 1 and index_ + 1.
      for (std::size_t j = i; j < children_.size(); ++j) children_[j]->index_ = static_cast<std::int32_t>(j);
      delete child;
      return true;
    }
    if (child->RemoveChildEditor(editor)) return true;
  }
  return false;
}

void TQRBEditorBase::DeleteChildEditors() {
  std::deque<TQRBEditorBase*> children;
  // The list is emptied before any child is destroyed, so code running in a child's destructor
  // finds no half-deleted siblings here.
  children.swap(children_);
  for (TQRBEditorBase* child : children) {
    if (child->IsOwnedByParent()) {
      delete child;
    } else {
      // An editor owned elsewhere lives on, and must not keep a pointer to a parent that may be
      // about to go.
      child->parentEditor_ = nullptr;
      child->index_ = -1;
    }
  }
}

TQRBEditorBase* TQRBEditorBase::FindActiveSibling(std::int32_t index, bool onlyActive,
                                                  std::int32_t direction) {
  const auto count = static_cast<std::int32_t>(children_.size());
  const std::int32_t step = direction < 0 ? -1 : 1;
  // The search includes the start index itself and ends at either end of the list. The first child
  // can thus ask for index -1 and gets null.
  for (std::int32_t i = index; i >= 0 && i < count; i += step)
    if (!onlyActive || children_[static_cast<std::size_t>(i)]->active_)
      return children_[static_cast<std::size_t>(i)];
  return nullptr;
}

// ---- update sequence

void TQRBEditorBase::Update() {
  if (!active_) return;
  const std::wstring info = GetInfoText();
  // The trace keeps the text's address until the scope ends: the text lives as long.
  const std::wstring traceName = Platform::FormatW(L"%s(%s)", L"TQRBEditorBase::Update", info.c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  const std::wstring profileName = Platform::FormatW(L"%s - %s", L"TQRBEditorBase::Update", info.c_str());
  Qrbinfo_ns::TFunctionProf profile(profileName.c_str(), this, 0, true);
  inUpdate_ = true;
  // Its destructor runs on every way out of Update, also when a step raised, so inUpdate_ is
  // always reset. The full pass sits here because it needs the base position, and it is skipped
  // when no base position was reached.
  struct Closing {
    TQRBEditorBase& editor;
    Qrbinfo_ns::TFunctionProf& profile;
    ~Closing() {
      editor.LogUpdate(L"LeaveUpdate");
      profile.AddCheckpoint(L"LogUpdate(L\"LeaveUpdate\")", false);
      if (!(editor.layoutFlags_ & kEdChildPass) && (editor.layoutFlags_ & kEdBasePos)) {
        editor.LogUpdate(L"Enter FullPos ...");
        profile.AddCheckpoint(L"LogUpdate(L\"Enter FullPos ...\")", false);
        editor.SetupPosition(false);
        profile.AddCheckpoint(L"SetupPosition(false)", false);
      }
      editor.inUpdate_ = false;
    }
  } closing{*this, profile};
  LogUpdate(L"EnterUpdate");
  profile.AddCheckpoint(L"LogUpdate(L\"EnterUpdate\")", false);
  BeginUpdate();
  profile.AddCheckpoint(L"BeginUpdate()", false);
  // While kEdChildPass is set on this editor, it is inside its own BeginUpdate or
  // ActivateIfAllowed. Such a nested Update stops after BeginUpdate and leaves values and layout
  // alone.
  if (!(layoutFlags_ & kEdChildPass)) {
    // Children come first because a group's size is the span of its children, which
    // SetupPosition(true) below measures.
    for (std::size_t i = 0; i < children_.size(); ++i) {
      children_[i]->Update();
      profile.AddCheckpoint(L"ED->Update()", false);
    }
    DoUpdate();
    profile.AddCheckpoint(L"DoUpdate()", false);
    SetupPosition(true);
    profile.AddCheckpoint(L"SetupPosition(true)", false);
  }
}

void TQRBEditorBase::BeginUpdate() {
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditorBase::BeginUpdate", this, 0, true);
  DoUpdateEdLabel();
  profile.AddCheckpoint(L"DoUpdateEdLabel()", false);
  // DoBeginUpdate runs once, at the first update while active; ResetLayout and deactivation leave
  // this flag alone. It is set before the call so that a nested update doesn't start the same work
  // again. The label text and the panel's visibility are refreshed every time.
  if (active_ && !(layoutFlags_ & kEdGUIInit)) {
    layoutFlags_ |= kEdGUIInit;
    DoBeginUpdate();
    profile.AddCheckpoint(L"DoBeginUpdate()", false);
    TFlagScope pass(layoutFlags_, kEdChildPass, true);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->BeginUpdate();
  }
  ShowPanel(active_);
}

// Applies the result of Update to the widgets, from this editor down through its children. An
// inactive editor only hides its panel.
void TQRBEditorBase::EndUpdate() {
  if (!active_) {
    ShowPanel(false);
    return;
  }
  const std::wstring what = Platform::FormatW(L"%s/%s/%s", GetFactoryInfo()->typeName.c_str(),
                                              propertyName_.c_str(), labelText_.c_str());
  const std::wstring profileName = Platform::FormatW(L"%s - %s", L"TQRBEditorBase::EndUpdate", what.c_str());
  Qrbinfo_ns::TFunctionProf profile(profileName.c_str(), this, 0, true);
  DoEndUpdate();
  profile.AddCheckpoint(L"DoEndUpdate()", false);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TFlagScope pass(layoutFlags_, kEdChildPass, true);
    children_[i]->EndUpdate();
    layoutFlags_ &= ~kEdChildPass;
  }
}

// ---- layout

// The span the active children cover along one axis: from the lowest start to the highest end.
// Without an active child the span is empty.
std::int32_t TQRBEditorBase::ChildrenSpan(std::int32_t (TQRBEditorBase::*start)(),
                                          std::int32_t (TQRBEditorBase::*size)()) {
  bool any = false;
  std::int32_t low = 0, high = 0;
  for (TQRBEditorBase* child : children_) {
    if (!child->active_) continue;
    // The member pointers name virtual methods, so a child's override is called. Children at 0
    // with size 22 and at 22 with size 30 span 52. The first active child sets both ends, so a
    // single child from 10 to 40 spans 30, not 40.
    const std::int32_t from = (child->*start)();
    const std::int32_t to = from + (child->*size)();
    low = any ? std::min(low, from) : from;
    high = any ? std::max(high, to) : to;
    any = true;
  }
  return any ? high - low : 0;
}

// A leaf counts its stored height, a group the span of its active children, each with its own
// margins included. A leaf of height 22 with margins 2 above and 3 below gives 27; a group without
// an active child is only as high as its margins.
std::int32_t TQRBEditorBase::CalcHeight() {
  const std::int32_t extent =
      children_.empty() ? height_ : ChildrenSpan(&TQRBEditorBase::GetTop, &TQRBEditorBase::CalcHeight);
  return extent + margins_[1] + margins_[3];
}

std::int32_t TQRBEditorBase::CalcWidth() {
  const std::int32_t extent =
      children_.empty() ? width_ : ChildrenSpan(&TQRBEditorBase::GetLeft, &TQRBEditorBase::CalcWidth);
  return extent + margins_[0] + margins_[2];
}

std::int32_t TQRBEditorBase::GetInnerWidth() { return CalcWidth() - margins_[0] - margins_[2]; }

std::int32_t TQRBEditorBase::GetTop() {
  // Once the base pass has run, the computed position counts, as the panel is moved only later in
  // EndUpdate. Before that the panel's current place is the best answer there is.
  if (layoutFlags_ & kEdBasePos) return position_.top;
  std::int32_t top = panel_ ? panel_->y() : 0;
  if (level_ == 1) top += HostScrollY();
  return top;
}

std::int32_t TQRBEditorBase::GetLeft() {
  if (layoutFlags_ & kEdBasePos) return position_.left;
  std::int32_t left = panel_ ? panel_->x() : 0;
  if (level_ == 1) left += HostScrollX();
  return left;
}

void TQRBEditorBase::ApplyDefaultSize() {
  // The same size that GetPanel gives a new panel.
  width_ = 400;
  height_ = 22;
}

// Computes position_ in two passes, each done once until its flag is cleared. The base pass places
// the editor next to its previous active sibling at its own size; the full pass then stretches it
// to the extent of its parent. No widget is moved here.
void TQRBEditorBase::SetupPosition(bool base) {
  if (!active_) return;
  if (base && !(layoutFlags_ & kEdBasePos)) {
    // In list order, so each child finds its previous sibling already placed, and all of them are
    // placed before CalcHeight measures this editor.
    for (TQRBEditorBase* child : children_)
      if (child->active_) child->SetupPosition(true);
    if (!(layoutFlags_ & kEdDefaultSize)) {
      layoutFlags_ |= kEdDefaultSize;
      ApplyDefaultSize();
    }
    TQRBEditorBase* prev = parentEditor_ ? parentEditor_->FindActiveSibling(index_ - 1, true, -1) : nullptr;
    // Code 5 takes over the code of the nearest active sibling, the previous one if there is one,
    // else the next. In the second case alignFromNext_ keeps the full pass from stretching the
    // height under code 3.
    if (align_ == 5 && parentEditor_) {
      if (prev) {
        align_ = prev->align_;
      } else if (TQRBEditorBase* next = parentEditor_->FindActiveSibling(index_ + 1, true, 1)) {
        align_ = next->align_;
        alignFromNext_ = true;
      }
    }
    layoutFlags_ |= kEdBasePos;
    if (prev) {
      // Code 1 stacks below the previous sibling, code 3 runs to the right. After a code 1 editor
      // at top 0 with height 22, a code 3 editor starts a row at top 22, left 0. If that one is
      // 100 wide, the next code 3 editor gets top 22, left 100.
      if (align_ == 1) {
        position_.top = prev->GetTop() + prev->CalcHeight();
      } else if (align_ == 3) {
        if (prev->align_ == 1) {
          position_.top = prev->GetTop() + prev->CalcHeight();
        } else if (prev->align_ == 3) {
          position_.top = prev->GetTop();
          position_.left = prev->GetLeft() + prev->CalcWidth();
        }
      }
      position_.bottom = position_.top + CalcHeight();
      position_.right = position_.left + GetInnerWidth();
    } else {
      // The first active child and the root start at 0/0, so their size is also their right and
      // bottom edge.
      position_.right = GetInnerWidth();
      position_.bottom = CalcHeight();
    }
  } else if (!base && !(layoutFlags_ & kEdFullPos)) {
    layoutFlags_ |= kEdFullPos;
    for (TQRBEditorBase* child : children_)
      if (child->active_) child->SetupPosition(false);
    if (parentEditor_) {
      if (align_ == 1)
        position_.right = parentEditor_->GetInnerWidth() - margins_[0] - margins_[2];
      else if (align_ == 3 && !alignFromNext_)
        position_.bottom = parentEditor_->CalcHeight();
    }
  } else {
    return;
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x20005, L"%s - %s %s/%s/%s W/H(%i/%i) T/L(%i/%i) B/R(%i/%i)", L"TQRBEditorBase::SetupPosition",
      base ? L"BasePos" : L"FullPos", GetFactoryInfo()->typeName.c_str(), propertyName_.c_str(),
      labelText_.c_str(), position_.Width(), position_.Height(), position_.top, position_.left,
      position_.bottom, position_.right);
}

void TQRBEditorBase::DoEndUpdate() {
  if (!panel_ || IsInline()) return;
  // position_ has no margin offset in its left and top edges; it is added here, when the widget is
  // placed.
  std::int32_t x = position_.left + margins_[0];
  std::int32_t y = position_.top + margins_[1];
  if (level_ == 1) {
    x -= HostScrollX();
    y -= HostScrollY();
  }
  std::int32_t width = position_.Width();
  // A code 1 editor directly under the root also fills the host, but it never shrinks for it. With
  // margins of 5 on both sides and a width of 400, a client width of 600 gives 590, while 300
  // leaves it at 400.
  if (align_ == 1 && level_ == 1) {
    TQRBEditorContainer* container = GetContainer();
    if (container) {
      const std::int32_t client = container->GetHostClientWidth() - margins_[0] - margins_[2];
      if (client >= width) width = client;
    }
  }
  panel_->setGeometry(x, y, width, position_.Height());
  ShowPanel(active_);
}

void TQRBEditorBase::ResetLayout() {
  // kEdGUIInit stays, so controls already set up aren't set up again. The next Update computes
  // sizes and positions anew, but children are sorted again only when SetActive switches their
  // parent on.
  layoutFlags_ &= ~(kEdDefaultSize | kEdBasePos | kEdFullPos | kEdSorted);
  position_ = TEditorRect{};
  alignFromNext_ = false;
  for (TQRBEditorBase* child : children_) child->ResetLayout();
}

bool TQRBEditorBase::SetLayoutFlag(std::uint32_t mask, bool on) {
  const std::uint32_t before = layoutFlags_;
  layoutFlags_ = on ? (layoutFlags_ | mask) : (layoutFlags_ & ~mask);
  return before != layoutFlags_;
}

// Takes the control's right and bottom edges within its parent plus the extras: x 170, width 100
// and 10 extra give 280. A null control counts as 0. Only the stored size changes; on true the
// caller still has to see to a new layout.
bool TQRBEditorBase::FitSizeToControl(QWidget* control, std::int32_t extraWidth,
                                      std::int32_t extraHeight) {
  const std::int32_t width = (control ? control->x() + control->width() : 0) + extraWidth;
  const std::int32_t height = (control ? control->y() + control->height() : 0) + extraHeight;
  if (width == width_ && height == height_) return false;
  width_ = width;
  height_ = height;
  LogUpdate(L"SizeChange");
  return true;
}

// ---- visibility and activation

bool TQRBEditorBase::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) {
  return properties && properties->ContainsCaption(name.c_str());
}

bool TQRBEditorBase::IsVisibleByDef(Bo_ns::TObjectsList* properties) {
  // An editor shows if its property is available or the definition forces it, and if the "Visible"
  // expression agrees. The name is looked up in upper case.
  bool visible = IsPropertyAvailable(Platform::ToUpper(propertyName_), properties);
  if (!visible)
    visible = controlOptions_ && !controlOptions_->IsEmpty() &&
              controlOptions_->GetPropertyBool(L"FORCEVISIBLE");
  if (visible) visible = GetDefParamValue(L"Visible");
  // With two or more objects selected, a property carrying option bit 8 is hidden. The bit is read
  // from the first selected object only, and names beginning with '$' are exempt.
  if (visible && dataSource_ && dataSource_->GetSelectedCount() >= 2 && !propertyName_.empty() &&
      propertyName_[0] != L'$') {
    auto* first = dynamic_cast<Bo_ns::IQRBPropertyManager*>(dataSource_->GetFirstSelected());
    Bo_ns::IQRBProperty* property = first ? first->GetProperty(propertyName_.c_str(), false) : nullptr;
    if (property && (property->GetOptions() & 8)) visible = false;
  }
  return visible;
}

// Evaluates the expression stored under the name for every selected object, and one result other
// than 1 makes the answer false. Where there is nothing to evaluate, such as no definition, no
// text, no provider or an empty selection, the answer is true.
bool TQRBEditorBase::GetDefParamValue(const std::wstring& name) {
  if (!definition_ || !dataSource_) return true;
  if (!definition_->HasProperty(name.c_str(), false)) return true;
  const std::wstring text = DefinitionText(name.c_str());
  if (text.empty()) return true;
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  if (!provider) return true;
  Bo_ns::TObjectsList& selected = dataSource_->GetSelectedList();
  for (std::uint32_t i = 0; i < selected.Count(); ++i) {
    auto* object = dynamic_cast<Bo_ns::IQRBClass*>(selected.GetItem(i).TryGetEditObject());
    if (provider->EvaluateExpression(text, object) != 1) return false;
  }
  return true;
}

bool TQRBEditorBase::ActivateIfAllowed(Bo_ns::TObjectsList* properties) {
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEditorBase::ActivateIfAllowed", GetInfoText().c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  bool allowed = IsVisibleByDef(properties);
  // The flag stays set until the method returns, so the Update calls below, also the one inside
  // SetActive, stop after BeginUpdate. Values and positions need another Update once the flag is
  // back.
  TFlagScope pass(layoutFlags_, kEdChildPass, true);
  if (allowed && !children_.empty()) {
    allowed = false;
    // Every child is asked even after one has agreed, because each call also switches that child
    // on or off. A group stays visible only if at least one child does.
    for (std::size_t i = children_.size(); i-- > 0;)
      if (children_[i]->ActivateIfAllowed(properties)) allowed = true;
  }
  if (allowed) {
    if (active_) Update();
    else SetActive(true);
    SetEnabled(GetDefParamValue(L"Enabled"));
  } else {
    SetActive(false);
  }
  return allowed;
}

bool TQRBEditorBase::SetActive(bool on) {
  if (on == active_) return false;
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEditorBase::SetActive", GetInfoText().c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  active_ = on;
  if (on && !children_.empty() && !(layoutFlags_ & kEdSorted)) {
    // Groups the children by alignment code before the layout depends on their order; stable
    // sorting keeps the given order among equal codes, so 3, 1, 3 becomes 1, 3, 3. The indices are
    // renewed right after, as FindActiveSibling works with them.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const TQRBEditorBase* a, const TQRBEditorBase* b) { return a->align_ < b->align_; });
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->index_ = static_cast<std::int32_t>(i);
    layoutFlags_ |= kEdSorted;
  }
  if (!IsInline()) Activate();
  if (!on) {
    // Drops the old layout, so that the next activation computes everything afresh. Children go
    // off with their parent, but switching a parent on doesn't switch them on; ActivateIfAllowed
    // does that.
    layoutFlags_ &= ~(kEdDefaultSize | kEdBasePos | kEdFullPos | kEdSorted);
    position_ = TEditorRect{};
    alignFromNext_ = false;
    for (TQRBEditorBase* child : children_) child->SetActive(false);
  }
  if (on) {
    RegisterWithFrame();
    Update();
  } else {
    DoUpdateEmpty();
    UnregisterFromFrame();
  }
  return true;
}

void TQRBEditorBase::Activate() {
  LogUpdate(L"Activate");
  if (active_ && panel_ && !panel_->isVisible()) {
    // A panel has no alignment of its own here; it starts at its parent's top left.
  } else if (!active_) {
    ShowPanel(false);
  }
  LogUpdate(L"Activated");
  // A sleeping own controller is left asleep; any other one follows the editor between edit and
  // off.
  if (ownController_ && ownController_->GetEditMode() != cmSleep)
    ownController_->SetEditMode(active_ ? cmEdit : cmOff);
}

void TQRBEditorBase::ShowPanel(bool visible) {
  if (IsInline() || !panel_) return;
  // isHidden reads the panel's own state, while isVisible is also false whenever a parent is
  // hidden. DoVisibleChanged thus runs only when the panel's own state really changes.
  if (panel_->isHidden() == !visible) return;
  panel_->setVisible(visible);
  DoVisibleChanged();
}

void TQRBEditorBase::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  ApplyEnabled();
}

void TQRBEditorBase::ApplyEnabled() {
  // An inline editor works directly in its parent control and has no panel that could be switched.
  QWidget* target = IsInline() ? parentControl_ : panel_;
  // Qt passes the enabled state on to every child control.
  if (target) target->setEnabled(enabled_);
}

// ---- panel and label

QWidget* TQRBEditorBase::GetPanel() {
  if (!panel_) {
    panel_ = new TQRBPanel(parentControl_);
    panel_->setObjectName(QStringLiteral("QRBPanel"));
    panel_->setVisible(false);
    panel_->resize(400, 22);
    panel_->onEnter = [this] {
      if (guiFrame_) guiFrame_->SetFocusedEditor(GetUniqueID());
    };
  }
  return panel_;
}

QLabel* TQRBEditorBase::GetLabel() {
  // Asking for the label creates it, and the panel with it. Code that only wants to refresh an
  // existing label tests label_ instead, as DoUpdateEdLabel does.
  if (!label_) {
    label_ = new QLabel(GetPanel());
    label_->setObjectName(QStringLiteral("EditorLabel"));
    label_->setGeometry(15, 8, 150, 17);
    if (controlOptions_ && controlOptions_->IsDeclared(L"LABELSIZE")) {
      const std::int32_t size = controlOptions_->GetPropertyInt32(L"LABELSIZE");
      if (size >= 0) label_->resize(size, label_->height());
    }
    label_->show();
  }
  return label_;
}

void TQRBEditorBase::DoUpdateEdLabel() {
  if (!label_) return;
  if (controlOptions_ && dataSource_) {
    const std::wstring name = controlOptions_->GetPropertyText(L"USELABELDATA", nullptr, L"");
    // With UseLabelData the caption comes from the selected objects and replaces labelText_ for
    // good, including a text given through SetLabel.
    if (!name.empty()) labelText_ = dataSource_->GetSelectionPropertyText(name, true);
  }
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  // Only the widget receives the translation; labelText_ keeps the untranslated text, so repeated
  // updates don't translate a translation.
  const std::wstring caption = provider ? provider->TranslateLabel(labelText_, L"") : labelText_;
  label_->setText(QString::fromStdWString(caption));
  label_->setAlignment(labelAlignment_ == 1   ? Qt::AlignRight | Qt::AlignVCenter
                       : labelAlignment_ == 2 ? Qt::AlignHCenter | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter);
  if (controlOptions_ && controlOptions_->IsDeclared(L"LABELSIZE")) {
    const std::int32_t size = controlOptions_->GetPropertyInt32(L"LABELSIZE");
    if (size >= 0) label_->resize(size, label_->height());
  }
}

std::int32_t TQRBEditorBase::OnLabelClick(QWidget* sender) {
  const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  const std::uint32_t pick = controlOptions_ && controlOptions_->IsDeclared(L"PICKPROPERTY")
                                 ? controlOptions_->GetPropertyUInt32(L"PICKPROPERTY")
                                 : kNoPickProperty;
  std::wstring caption = L"unknown";
  // The widget's displayed text is passed on when Ctrl is held or the pick property is 0. With
  // pick property 7 and no Ctrl the controller receives "unknown".
  if (ctrl || pick == 0 || pick == kNoPickProperty) {
    if (auto* box = qobject_cast<QCheckBox*>(sender)) caption = box->text().toStdWString();
    if (auto* label = qobject_cast<QLabel*>(sender)) caption = label->text().toStdWString();
  }
  if (pick != kNoPickProperty && dataSource_) return dataSource_->SetPickedProperty(pick, caption) ? 1 : 0;
  return 0;
}

void TQRBEditorBase::OnPickPropertyClick(QWidget* sender) {
  if (controlOptions_ && controlOptions_->IsDeclared(L"PICKPROPERTY") &&
      controlOptions_->GetPropertyUInt32(L"PICKPROPERTY") != kNoPickProperty)
    OnLabelClick(sender);
}

void TQRBEditorBase::SetPickMode(bool on) {
  if (on == pickMode_) return;
  // The mode is stored in any case, but only an editor with a pick property highlights its label.
  pickMode_ = on;
  if (controlOptions_ && controlOptions_->IsDeclared(L"PICKPROPERTY") &&
      controlOptions_->GetPropertyUInt32(L"PICKPROPERTY") != kNoPickProperty)
    SetLabelHighlight(on);
}

void TQRBEditorBase::SetLabelHighlight(bool on) {
  if (!label_) return;
  QPalette palette = label_->palette();
  // Both colours come from the application's palette for labels, so switching the highlight off
  // restores the standard text colour, whatever was set before.
  const QPalette standard = QApplication::palette(label_);
  palette.setColor(QPalette::WindowText, on ? standard.color(QPalette::Highlight)
                                            : standard.color(QPalette::WindowText));
  label_->setPalette(palette);
}

// ---- frame registration and diagnostics

void TQRBEditorBase::RegisterWithFrame() {
  if (guiFrame_) guiFrame_->AddFocusEntry(this);
}

void TQRBEditorBase::UnregisterFromFrame() {
  if (guiFrame_) guiFrame_->RemoveFocusEntry(this);
}

std::wstring TQRBEditorBase::GetInfoText() {
  const std::wstring source = dataSource_ ? dataSource_->GetDiagName() : L"<NO DataSource>";
  return Platform::FormatW(L"%s(0x%08x/%s) - DS(%s) Prop(%s) Active(%s)",
                           GetFactoryInfo()->typeName.c_str(),
                           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)),
                           labelText_.c_str(), source.c_str(), propertyName_.c_str(), BaseYesNo(active_));
}

std::wstring TQRBEditorBase::GetDefinitionInfo() {
  QWidget* control = IsInline() ? parentControl_ : panel_;
  const std::wstring definition = definition_ ? definition_->GetDumpText() : L"<NO Definition>";
  std::wstring text = Platform::FormatW(
      L"Editor Definition ID/ChildID(%i/%u) IsRoot(%s) Height/Width(%i/%i):\n\t%s\nControl(%s) Control-Width(%i)",
      static_cast<std::int32_t>(GetUniqueID()), DefinitionUInt32(L"ChildID"), BaseYesNo(IsInline()),
      CalcHeight(), CalcWidth(), definition.c_str(),
      control ? QString::fromLatin1(control->metaObject()->className()).toStdWString().c_str() : L"",
      control ? control->width() : 0);
  auto* first = dataSource_ ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(dataSource_->GetFirstSelected()) : nullptr;
  const std::wstring data = first ? first->GetDumpText() : L"<NO Data>";
  return text + Platform::FormatW(L"\n\nData Element Props:\n\t%s", data.c_str());
}

}  // namespace Qrbobjedit
