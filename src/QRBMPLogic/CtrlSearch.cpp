/*
 * Searches a project or one device for a text and lists the hits. The controller keeps the
 * parameters and hands a copy to the builder, which first collects the objects below the root,
 * then matches titles, descriptions and properties. The finished hits return through ApplyResults,
 * which replaces the controller's list and refreshes the page. Edits, undo and project changes
 * cancel a run and hold back new ones; when the last hold ends, the root is checked again and the
 * search restarts. Text is compared in upper case on both sides.
 */
#include "QRBMPLogic/CtrlSearch.h"

#include "Components/Controls/QRBObjectEditor/ECEditHook.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyListing.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProcessTools.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kSearchLogDebug = 0x10005;
constexpr std::uint32_t kSearchStateEnter = 2;
constexpr std::uint32_t kSearchStateDone = 6;

// The last whole percentage posted by any search controller.
std::atomic<std::int32_t> searchLastPercent{-1};

Bo_ns::IBlockObject* SearchBlockOf(Bo_ns::IQRBEditObject* object) {
  return dynamic_cast<Bo_ns::IBlockObject*>(object);
}

bool SearchIsLive(Bo_ns::IBlockObject* object) {
  return object && Bo_ns::IBlockObject::IsBlockObject(object, "TSearchResultBuilder::MatchObjects");
}

// The database's text of the key; the key without one.
std::wstring SearchTranslate(Hwinfo_ns::IHWInfoDB* database, const std::wstring& key) {
  // Without a database the text stays empty, so both failures end in the key. Callers can compare
  // the result with the key to learn that nothing was found.
  const std::wstring text = database ? database->GetText(key) : std::wstring();
  return text.empty() ? key : text;
}

// The language text of class::property; the XML class's key next; the key itself without one.
std::wstring SearchFieldCaption(Mpd_ns::IMPObject* object, const std::wstring& property) {
  Bo_ns::IBlockObject* block = object->AsBO();
  const std::wstring key =
      Bo_ns::FormatQualifiedPropertyName(dynamic_cast<Bo_ns::IQRBClass*>(block), property);
  Hwinfo_ns::IHWInfoDB* database = object->GetHWInfoDB();
  if (!database) return key;
  const std::wstring caption = SearchTranslate(database, key);
  if (caption != key) return caption;
  // The second lookup uses the XML-defined class name in place of the object's own class, and is
  // tried only after the first has returned its key unchanged. If it fails too, the first key is
  // returned, not this fallback.
  if (auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(block)) {
    const std::wstring className = xml->GetClassDefName(true);
    if (!className.empty()) {
      const std::wstring fallback = Platform::FormatW(L"%s::%s", className.c_str(), property.c_str());
      const std::wstring text = SearchTranslate(database, fallback);
      if (text != fallback) return text;
    }
  }
  return key;
}

std::uint32_t SearchDeveloperMode() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // Without an application the mode is 0, which makes MatchObject leave out the untranslated
  // fields.
  return app ? app->GetQRBMode() : 0;
}

}  // namespace

std::wstring SearchUpperCase(const std::wstring& text) {
  return Platform::ToUpper(text);
}

// The caller must pass the wanted text already in upper case; only the searched text is converted
// here. "PUMP" is found in "Main pump 2" because that becomes "MAIN PUMP 2", while a wanted "pump"
// would not be.
bool SearchTextMatches(const std::wstring& upperWanted, const std::wstring& text) {
  if (upperWanted.empty() || text.empty()) return false;
  return SearchUpperCase(text).find(upperWanted) != std::wstring::npos;
}

// ---- parameters

void TEditControllerSearchParams::SetText(const std::wstring& text) { text_ = SearchUpperCase(text); }

void TEditControllerSearchParams::SetOption(std::uint32_t option, bool on) {
  // The limit is inclusive: 100 is stored, 101 is dropped without notice. HasOption applies the
  // same limit.
  if (option > 100) return;
  if (on) options_.insert(option);
  else options_.erase(option);
}

// ---- hits

TSearchResultItem::TSearchResultItem(Bo_ns::IQRBEditObject* found, std::int32_t kind)
    : found_(found), block_(SearchBlockOf(found)), kind_(kind) {}

TSearchResultItem::TSearchResultItem(Bo_ns::IQRBEditObject* found, std::int32_t kind,
                                     Bo_ns::IQRBProperty* property, const std::wstring& valueText,
                                     const std::wstring& fieldCaption)
    : found_(found), block_(SearchBlockOf(found)), kind_(kind), property_(property), valueText_(valueText), fieldCaption_(fieldCaption) {}

// A hit keeps plain pointers that do not hold the found object alive, so the block is checked on
// each call before it is handed out. GetName relies on this and touches found_ only after the
// check has passed.
Bo_ns::IBlockObject* TSearchResultItem::GetLiveObject() {
  Bo_ns::IBlockObject* block = block_;
  return block && Bo_ns::IBlockObject::IsBlockObject(block, "TSearchResultItem::GetLiveObject") ? block : nullptr;
}

std::wstring TSearchResultItem::GetName() {
  return GetLiveObject() ? found_->GetName() : std::wstring();
}

// ---- the task

TSearchResultBuilder::TSearchResultBuilder(ISearchResultSink* owner, IQRBAsyncService* service)
    : TQRBAsyncTaskBase(1, service, L"AT_TEXTSEARCH"), owner_(owner) {}

TSearchResultBuilder::~TSearchResultBuilder() { Detach(); }

void TSearchResultBuilder::ApplyParams(const TEditControllerSearchParams& params) {
  // The cancel comes before the copy because a run under way reads params_ on the executor thread.
  // With no root or an empty text the new parameters are still stored, but nothing starts.
  Cancel();
  params_ = params;
  if (params_.GetRoot() && !params_.GetText().empty()) Start(false);
}

bool TSearchResultBuilder::Cancelled() { return IsStopped(); }

void TSearchResultBuilder::Prepare() {
  // The captions cannot be kept from one run to the next: each entry also records whether it
  // contains the wanted text, which may have changed.
  captions_.clear();
  seen_.clear();
  order_.clear();
  results_.clear();
}

void TSearchResultBuilder::Execute() {
  if (Bo_ns::IBlockObject* root = params_.GetRoot()) {
    // Announces 2 percent (1 of 50) before the walk, whose length is not known yet. A cancelled
    // walk returns false, so its partial list is not matched.
    if (owner_) owner_->SetProgress(1, 50);
    if (CollectObjects(root)) MatchObjects();
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(kSearchLogDebug, L"Enumeration got %d objects for inspection",
                                           static_cast<int>(order_.size()));
}

// Walks the tree depth first, a parent before its children. False means cancelled and stops every
// level of the recursion; a null node counts as done and returns true.
bool TSearchResultBuilder::CollectObjects(Bo_ns::IBlockObject* node) {
  if (Cancelled()) return false;
  if (!node) return true;
  if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(node)) {
    // The emplace succeeds only for a node not met before, so an object reached by two paths is
    // listed once. The stored number is the index the object gets in order_.
    if (seen_.emplace(node, order_.size()).second) {
      Bo_ns::TObjectsList names;
      // A false result keeps the object out of order_ altogether, so its title and description are
      // not searched either. True with an empty name list still leaves those two to be matched.
      if (object->GetSearchProperties(names)) {
        std::vector<std::wstring> list;
        for (std::uint32_t i = 0; i < names.Count(); ++i) list.emplace_back(names.GetItem(i).GetCaption());
        order_.emplace_back(node, std::move(list));
      } else {
        // The largest size_t marks an object that was met but has no place in order_, replacing
        // the index entered above.
        seen_[node] = static_cast<std::size_t>(-1);
      }
    }
  }
  // Children are visited even when the node itself was not listed, since searchable objects may
  // lie below one that is not.
  if (node->HasChilds())
    if (Bo_ns::TBoPtrQueue* children = node->GetChildList())
      for (Bo_ns::IBlockObject* child : *children)
        if (!CollectObjects(child)) return false;
  return true;
}

void TSearchResultBuilder::MatchObjects() {
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Cancelled()) return;
    if (owner_) owner_->SetProgress(static_cast<std::int64_t>(i), static_cast<std::int64_t>(count));
    if (OnBeforeMatch) OnBeforeMatch(i, count);
    // Asked a second time because the run may have been cancelled while the callback was
    // executing.
    if (Cancelled()) return;
    Bo_ns::IBlockObject* block = order_[i].first;
    // The object may have gone since the walk recorded it. The check must come before the cast,
    // because dynamic_cast on a destroyed object is undefined behaviour.
    if (!SearchIsLive(block)) continue;
    if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(block)) MatchObject(object, order_[i].second);
  }
}

// One object can give several hits: one for the title, up to two for the comments and one for each
// matching property. The kinds passed to the hits (1, 2 and 4) select the wording in
// GetElementText.
void TSearchResultBuilder::MatchObject(Mpd_ns::IMPObject* object, const std::vector<std::wstring>& names) {
  const std::wstring& wanted = params_.GetText();
  Bo_ns::IQRBEditObject* edit = object->AsEO();
  if (!edit) return;
  if (params_.HasOption(kSearchTitles) && SearchTextMatches(wanted, edit->GetName()))
    AddHit(std::make_shared<TSearchResultItem>(edit, 1), object);
  if (params_.HasOption(kSearchComments)) {
    Mpd_ns::IQRBTaggableObject* taggable = object->AsTO();
    // Called with false and checked for null: an object without a tag has neither groups nor a
    // description to search.
    Bo_ns::IObjectTag* tag = taggable ? taggable->AssignObjectTag(false) : nullptr;
    if (tag) {
      Bo_ns::IObjectTagManager* manager = tag->GetTagManager();
      Bo_ns::IBOBaseVector* groups = manager ? manager->GetGroups() : nullptr;
      for (std::uint32_t g = 0; groups && g < groups->Size(); ++g) {
        Bo_ns::IBlockObject* group = groups->GetByIndex(g);
        auto* groupEdit = dynamic_cast<Bo_ns::IQRBEditObject*>(group);
        if (!group || !groupEdit) continue;
        const auto id = static_cast<std::uint8_t>(group->GetID());
        if (tag->HasGroup(id) && SearchTextMatches(wanted, groupEdit->GetName())) {
          AddHit(std::make_shared<TSearchResultItem>(edit, 2), object);
          // One matching group is enough, so the groups add at most one hit. The description below
          // is tested separately and can add a second hit of the same kind.
          break;
        }
      }
      Bo_ns::TBVarString2* description = tag->GetDescription();
      if (description && SearchTextMatches(wanted, description->GetText()))
        AddHit(std::make_shared<TSearchResultItem>(edit, 2), object);
    }
  }
  if (params_.HasOption(kSearchAttributes)) {
    Bo_ns::IQRBPropertyManager* manager = object->AsPM();
    // Leaving the method here skips nothing else, as the attributes are the last part to be
    // matched.
    if (!manager) return;
    const bool developer = SearchDeveloperMode() != 0;
    for (const std::wstring& name : names) {
      const TSearchCaption& caption = CaptionOf(object, name);
      if (!developer && caption.untranslated) continue;
      Bo_ns::IQRBProperty* property = manager->GetProperty(name.c_str(), true);
      if (!property) continue;
      const std::wstring value = manager->GetPropertyText(property, nullptr, L"");
      // A match in the caption counts as much as one in the value. Searching for a field's name
      // thus lists each object that has the field, whatever its value.
      if (caption.matches || SearchTextMatches(wanted, value))
        AddHit(std::make_shared<TSearchResultItem>(edit, 4, property, value, caption.text), object);
    }
  }
}

// A caption depends on the object's class, its XML class and the property only: each is looked
// up in the database once per run.
const TSearchResultBuilder::TSearchCaption& TSearchResultBuilder::CaptionOf(Mpd_ns::IMPObject* object,
                                                                           const std::wstring& property) {
  Bo_ns::IBlockObject* block = object->AsBO();
  // The \x1 between the parts keeps different combinations apart: class "AB" with property "C" and
  // class "A" with property "BC" would otherwise share one key.
  std::wstring key = block ? block->GetClassName() : std::wstring();
  if (auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(block)) key += L"\x1" + xml->GetClassDefName(true);
  key += L"\x1" + property;
  auto found = captions_.find(key);
  if (found == captions_.end()) {
    TSearchCaption caption;
    caption.text = SearchFieldCaption(object, property);
    // A remaining "::" is taken as the sign that no text was found, since the lookup then returns
    // the qualified name itself. A translated text that contains "::" is treated the same way.
    caption.untranslated = caption.text.find(L"::") != std::wstring::npos;
    caption.matches = SearchTextMatches(params_.GetText(), caption.text);
    found = captions_.emplace(std::move(key), std::move(caption)).first;
  }
  // The reference stays valid while later captions are added, because inserting into a std::map
  // does not move its elements.
  return found->second;
}

void TSearchResultBuilder::AddHit(TSearchHit hit, Mpd_ns::IMPObject* object) {
  // Replaces the pointer the constructor got by casting the edit object. GetLiveObject checks this
  // one, so it has to be the block part of the object that was searched.
  hit->SetFoundBlock(object->AsBO());
  results_.push_back(std::move(hit));
}

void TSearchResultBuilder::ProcessResult() {
  if (owner_) {
    owner_->SetProgress(100, 100);
    // The controller copies the vector of shared pointers, so the hits live on in its list after
    // the builder's own are cleared.
    owner_->ApplyResults(results_);
  }
  results_.clear();
}

void TSearchResultBuilder::ResetOnCancel() {
  seen_.clear();
  order_.clear();
  results_.clear();
  // The list is empty at this point, so a cancelled run clears the owner's rows instead of leaving
  // partial hits.
  if (owner_) owner_->ApplyResults(results_);
}

// ---- the controller

TEditControllerSearch::TEditControllerSearch(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  // A page that never searches starts no thread: the service gets its executor with the first
  // run.
  builder_ = TQRBAsyncTaskBase::Make<TSearchResultBuilder>(this, nullptr);
  builder_->SetCycleTime(kSearchStartDelayMs);
  SupportedActionsRef() |= TECActionIDs{kActionSearch};
  // Every edit of any controller, and the undo, holds the run back (the walk takes no lock that
  // edits respect).
  editHook_ = AddEditHook(
      [this](TQRBEditControllerBase*, std::uint32_t, std::uint32_t state) {
        if (state == kSearchStateEnter) HoldRun();
        else if (state == kSearchStateDone) ReleaseRun();
      });
}

TEditControllerSearch::~TEditControllerSearch() {
  // The hook's lambda captures this, so it is removed first; an edit could otherwise reach HoldRun
  // or ReleaseRun on a controller being destroyed.
  RemoveEditHook(editHook_);
  if (builder_) builder_->Cancel();
  OnResultsChanged = nullptr;
  builder_.reset();
  results_.clear();
}

bool TEditControllerSearch::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  // Enabled even without a root or while held; StartSearch decides whether a run can begin.
  if (actionID == kActionSearch) return true;
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

void TEditControllerSearch::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                  TQRBEditControllerBase* sender,
                                                  std::uint32_t actionID, std::uint32_t state,
                                                  TQRBEditCtrlDragObject* parameters) {
  // A delete reported to this controller (its own or a linked controller's) cancels the run
  // before the objects go and starts it again when done; the edit hook holds it meanwhile.
  if (actionID == 7 && builder_) {
    if (state == kSearchStateEnter) builder_->Cancel();
    else if (state == kSearchStateDone && !IsRunHeld()) ResumeAfterHold();
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

std::wstring TEditControllerSearch::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  auto* hit = dynamic_cast<TSearchResultItem*>(element);
  if (!hit) return std::wstring();
  // A hit whose object is gone keeps its row: column 0 shows "unknown" and column 1 is empty,
  // while column 2 still has its text, because the hit stores caption and value as strings of its
  // own.
  Bo_ns::IBlockObject* block = hit->GetLiveObject();
  auto* object = dynamic_cast<Mpd_ns::IMPObject*>(block);
  switch (column) {
    case 0: {
      std::wstring type;
      if (object) type = object->GetTypeName();
      if (type.empty() && block) type = block->GetClassName();
      if (type.empty()) type = L"unknown";
      Hwinfo_ns::IHWInfoDB* database = object ? object->GetHWInfoDB() : nullptr;
      return SearchTranslate(database, type);
    }
    case 1: {
      std::wstring name = hit->GetName();
      if (name.empty() && object) name = object->GetDescription(0);
      return name;
    }
    case 2:
      switch (hit->GetKind()) {
        case 1:
          return L"in element title";
        case 2:
          return L"in description";
        case 3:
          return L"in reference";
        case 4:
          return Platform::FormatW(L"field '%s' is '%s'", hit->GetFieldCaption().c_str(),
                                   hit->GetValueText().c_str());
        default:
          return std::wstring();
      }
    default:
      return std::wstring();
  }
}

void TEditControllerSearch::DoCreateActions() {
  AddAction(kActionSearch, L"ECA_SEARCH", L"Search",
            [this](TQRBECAction* action) { OnActionExecute(action); }, L"", L"");
}

bool TEditControllerSearch::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                       bool& handled, bool& refresh) {
  if (actionID != kActionSearch)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  StartSearch();
  handled = true;
  return true;
}

void TEditControllerSearch::OnElementDblClick() {
  if (OnResultActivated) OnResultActivated(GetSelectedList());
}

std::int32_t TEditControllerSearch::CommitLabelEdit(const std::wstring& text) {
  params_.SetText(text);
  Apply();
  return 0;
}

bool TEditControllerSearch::InitContext(TQRBEditControllerBase*) {
  // Stops the run on the old context before the root is chosen anew. Without a usable context the
  // root stays null, and Apply then starts nothing.
  if (builder_) builder_->Cancel();
  Bo_ns::IBlockObject* root = nullptr;
  if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(GetContext())) {
    Mpd_ns::IMPProject* project = object->GetProject();
    Bo_ns::IBlockObject* projectBlock = project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr;
    if (params_.HasOption(kSearchSelectedDevice)) {
      Mpd_ns::IBaseDevice* device = object->GetDevice();
      // An object that belongs to no device falls back to the whole project, even with the device
      // option set.
      root = device && device->AsMPO() ? device->AsMPO()->AsBO() : projectBlock;
    } else {
      root = projectBlock;
    }
  }
  params_.SetRoot(root);
  Apply();
  return true;
}

void TEditControllerSearch::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, std::uint16_t) {
  if (!list) return;
  // The rows are the hits themselves, not the objects found. GetElementText depends on this when
  // it casts a row back to TSearchResultItem.
  for (const TSearchHit& hit : results_) list->Add(Bo_ns::TListObject(hit->GetEditObject()));
}

void TEditControllerSearch::StartSearch() {
  if (!builder_) return;
  // The root is a plain pointer and may have been deleted since it was set, so it is checked
  // before a run may walk it.
  if (params_.GetRoot() && !Bo_ns::IBlockObject::IsBlockObject(params_.GetRoot(), "TEditControllerSearch"))
    params_.SetRoot(nullptr);
  builder_->Cancel();
  // A held search runs when the hold ends.
  if (!params_.GetRoot() || IsRunHeld()) return;
  EnsureExecutor();
  // Uses the parameters the builder copied at the last ApplyParams. With an empty text the run
  // walks the tree but finds nothing, since SearchTextMatches rejects an empty wanted text.
  builder_->Start(false);
}

void TEditControllerSearch::HoldRun() {
  // Counted before the cancel, so IsRunHeld is already true for anything the cancel sets off.
  ++heldRuns_;
  // Returns once a run under way has returned from its walk.
  if (builder_) builder_->Cancel();
}

void TEditControllerSearch::ReleaseRun() {
  // A release without a matching hold is ignored, which keeps the count from going negative. With
  // two nested holds the first release leaves 1 and starts nothing; the second reaches 0 and
  // resumes, unless the project is still changing.
  if (heldRuns_ <= 0) return;
  if (--heldRuns_ == 0 && !projectChanging_) ResumeAfterHold();
}

void TEditControllerSearch::SetProjectChanging(bool changing) {
  // This is a flag and not a count: repeated calls with the same value do nothing, and a single
  // false ends the change however often true was given.
  if (changing == projectChanging_) return;
  projectChanging_ = changing;
  if (changing) {
    if (builder_) builder_->Cancel();
  } else if (heldRuns_ == 0) {
    ResumeAfterHold();
  }
}

void TEditControllerSearch::ResumeAfterHold() {
  // The root may have gone with the edit.
  if (params_.GetRoot() && !Bo_ns::IBlockObject::IsBlockObject(params_.GetRoot(), "TEditControllerSearch"))
    params_.SetRoot(nullptr);
  Apply();
}

void TEditControllerSearch::EnsureExecutor() {
  if (executorReady_ || !builder_) return;
  // Set once and not reset, so the service is configured and handed to the builder only on the
  // first call. This has to happen before the builder is started.
  executorReady_ = true;
  service_.SetThreadCount(1, 1);
  builder_->SetService(&service_);
}

void TEditControllerSearch::Apply() {
  if (!builder_) return;
  if (IsRunHeld()) {
    // The run starts with these parameters when the hold ends.
    builder_->Cancel();
    return;
  }
  // The same condition as in ApplyParams, so the thread is set up only when a run will really
  // start.
  if (params_.GetRoot() && !params_.GetText().empty()) EnsureExecutor();
  builder_->ApplyParams(params_);
}

void TEditControllerSearch::SetOption(std::uint32_t option, bool on) {
  if (option > 100) return;
  params_.SetOption(option, on);
  // The device option chooses the root anew.
  if (option == kSearchSelectedDevice && GetContext()) {
    InitContext(nullptr);
    // InitContext has already called Apply, so going on would only restart the search a second
    // time.
    return;
  }
  Apply();
}

void TEditControllerSearch::SetProgress(std::int64_t current, std::int64_t total) {
  if (total <= 0) return;
  // Whole percentages, rounded down: with three objects the indices 0, 1 and 2 give 0, 33 and 66.
  // The check above rules out a division by zero.
  const auto percent = static_cast<std::int32_t>(current * 100 / total);
  // The exchange stores the new value and compares the old one in a single atomic step, so repeats
  // of a percentage are not posted. The value is shared by all search controllers, so a percentage
  // just posted by one is also skipped by another.
  if (searchLastPercent.exchange(percent) == percent) return;
  Qrbutil_ns::PostMessageChecked(kMsgSearchProgress, static_cast<std::uintptr_t>(current),
                     static_cast<std::intptr_t>(total), L"TEditControllerSearch::SetProgress");
}

void TEditControllerSearch::ApplyResults(const TSearchHits& hits) {
  // The hits must be stored before the list is updated, because FillChildList reads them from
  // here.
  results_ = hits;
  UpdateObjectsList();
  if (OnResultsChanged) OnResultsChanged();
}

std::int32_t TEditControllerSearch::GetLastPostedPercent() { return searchLastPercent.load(); }

// No progress call with a current value of 0 or more yields -1, so the next one is posted whatever
// its percentage.
void TEditControllerSearch::ResetLastPostedPercent() { searchLastPercent.store(-1); }

}  // namespace Qrbobjedit
