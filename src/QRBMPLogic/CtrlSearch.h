#pragma once
// The object search: its parameters (TEditControllerSearchParams), its hits (TSearchResultItem
// behind ISearchResultItem), the background task "AT_TEXTSEARCH" that walks a project and
// matches its objects on the executor thread (TSearchResultBuilder), and the controller behind
// the Search page (TEditControllerSearch), which lists the hits in three columns, posts the
// progress (1237) to the application window and hands a double-clicked hit to its owner.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "QRBData/EditObject.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IBlockObject;
class IQRBProperty;
class TObjectsList;
}  // namespace Bo_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeSearch = 0x1120054;
inline constexpr std::uint32_t kActionSearch = 100;
inline constexpr std::uint32_t kMsgSearchProgress = 1237;
inline constexpr std::int32_t kSearchStartDelayMs = 200;

// Search options.
inline constexpr std::uint32_t kSearchTitles = 0;
inline constexpr std::uint32_t kSearchComments = 1;
inline constexpr std::uint32_t kSearchAttributes = 2;
inline constexpr std::uint32_t kSearchSelectedDevice = 3;

class TEditControllerSearchParams {
 public:
  TEditControllerSearchParams() : options_{kSearchTitles, kSearchComments, kSearchAttributes} {}

  Bo_ns::IBlockObject* GetRoot() const { return root_; }
  void SetRoot(Bo_ns::IBlockObject* root) { root_ = root; }
  // Held upper-cased.
  const std::wstring& GetText() const { return text_; }
  void SetText(const std::wstring& text);
  // Options outside 0 ... 100 are neither set nor held.
  void SetOption(std::uint32_t option, bool on);
  bool HasOption(std::uint32_t option) const { return option <= 100 && options_.count(option) != 0; }
  const std::set<std::uint32_t>& GetOptions() const { return options_; }

 private:
  Bo_ns::IBlockObject* root_ = nullptr;
  std::wstring text_;
  std::set<std::uint32_t> options_;
};

// Upper-cases as the search compares (Unicode's rules).
std::wstring SearchUpperCase(const std::wstring& text);
// Whether the upper-cased wanted text occurs in the text; an empty wanted text matches nothing.
bool SearchTextMatches(const std::wstring& upperWanted, const std::wstring& text);

class ISearchResultItem {
 public:
  virtual Bo_ns::IQRBEditObject* GetEditObject() = 0;
  virtual Bo_ns::IQRBEditObject* GetFoundObject() = 0;
  // 1 title, 2 description, 3 reference, 4 property.
  virtual std::int32_t GetKind() = 0;
  virtual Bo_ns::IBlockObject* GetReference() = 0;
  virtual Bo_ns::IQRBProperty* GetProperty() = 0;
  virtual std::wstring GetValueText() = 0;
  virtual std::wstring GetFieldCaption() = 0;

 protected:
  ~ISearchResultItem() = default;
};

class TSearchResultItem final : public Bo_ns::TQRBEditObject, public ISearchResultItem {
 public:
  TSearchResultItem(Bo_ns::IQRBEditObject* found, std::int32_t kind);
  TSearchResultItem(Bo_ns::IQRBEditObject* found, std::int32_t kind, Bo_ns::IQRBProperty* property,
                    const std::wstring& valueText, const std::wstring& fieldCaption);

  // The found object's name; a new name is taken and ignored.
  std::wstring GetName() override;
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  Bo_ns::IQRBEditObject* GetEditObject() override { return this; }
  Bo_ns::IQRBEditObject* GetFoundObject() override { return found_; }
  std::int32_t GetKind() override { return kind_; }
  Bo_ns::IBlockObject* GetReference() override { return nullptr; }
  Bo_ns::IQRBProperty* GetProperty() override { return property_; }
  std::wstring GetValueText() override { return valueText_; }
  std::wstring GetFieldCaption() override { return fieldCaption_; }
  // The found object as a block object, null when it is gone.
  Bo_ns::IBlockObject* GetLiveObject();
  // The found object's block-object part, as the search walked it (may be gone).
  Bo_ns::IBlockObject* GetFoundBlock() const { return block_; }
  void SetFoundBlock(Bo_ns::IBlockObject* block) { block_ = block; }

 private:
  Bo_ns::IQRBEditObject* found_;
  Bo_ns::IBlockObject* block_ = nullptr;
  std::int32_t kind_;
  Bo_ns::IQRBProperty* property_ = nullptr;
  std::wstring valueText_;
  std::wstring fieldCaption_;
};

using TSearchHit = std::shared_ptr<TSearchResultItem>;
using TSearchHits = std::vector<TSearchHit>;

class TEditControllerSearch;

// Where a builder's progress and hits go; the search controller, or a test's receiver.
class ISearchResultSink {
 public:
  // Executor thread during a run, main thread at its end.
  virtual void SetProgress(std::int64_t current, std::int64_t total) = 0;
  // Main thread.
  virtual void ApplyResults(const TSearchHits& hits) = 0;

 protected:
  ~ISearchResultSink() = default;
};

class TSearchResultBuilder : public TQRBAsyncTaskBase {
 public:
  TSearchResultBuilder(ISearchResultSink* owner, IQRBAsyncService* service);
  ~TSearchResultBuilder() override;

  // Cancels (waiting for a run under way), copies the parameters and starts after the start
  // delay when root and text are set.
  void ApplyParams(const TEditControllerSearchParams& params);
  const TEditControllerSearchParams& GetParams() const { return params_; }

  void Execute() override;
  void Prepare() override;
  void ProcessResult() override;
  void OnCancel() override { ResetOnCancel(); }
  void ResetOnCancel();

  // The walk and the matching; public for tests, which run them without executor.
  bool CollectObjects(Bo_ns::IBlockObject* node);
  void MatchObjects();
  std::size_t GetObjectCount() const { return order_.size(); }
  const TSearchHits& GetResults() const { return results_; }

  // Test hook: called on the executor thread before each object is matched (index, count).
  std::function<void(std::size_t, std::size_t)> OnBeforeMatch;

 private:
  bool Cancelled();
  void MatchObject(Mpd_ns::IMPObject* object, const std::vector<std::wstring>& names);
  void AddHit(TSearchHit hit, Mpd_ns::IMPObject* object);
  struct TSearchCaption {
    std::wstring text;
    // Still "class::property": no text of the database names the field.
    bool untranslated = false;
    // Whether the caption holds the wanted text.
    bool matches = false;
  };
  const TSearchCaption& CaptionOf(Mpd_ns::IMPObject* object, const std::wstring& property);

  ISearchResultSink* owner_;
  TEditControllerSearchParams params_;
  // Each object once, in the order of the walk, with its searchable properties.
  std::map<Bo_ns::IBlockObject*, std::size_t> seen_;
  std::vector<std::pair<Bo_ns::IBlockObject*, std::vector<std::wstring>>> order_;
  TSearchHits results_;
  // The field captions of this run, by class, XML class and property.
  std::map<std::wstring, TSearchCaption> captions_;
};

class TEditControllerSearch : public TEditControllerMPBOBase, public ISearchResultSink {
 public:
  using TResultActivatedEvent = std::function<void(Bo_ns::TObjectsList& selection)>;

  TEditControllerSearch(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerSearch() override;

  std::wstring GetElementTypeName() override { return L"Object Search"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  // Action 100 runs StartSearch.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // The double click on a row: the selection goes to OnResultActivated.
  void OnElementDblClick();
  // The Enter of the search edit: the text, upper-cased, becomes the search's; ignored while
  // read-only. Result 0.
  std::int32_t CommitLabelEdit(const std::wstring& text);
  bool InitContext(TQRBEditControllerBase* remote) override;
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t) override { return nullptr; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeSearch); }
  // Repeats the last search with the parameters as they are.
  void StartSearch();

  void SetOption(std::uint32_t option, bool on);
  void SetProgress(std::int64_t current, std::int64_t total) override;
  void ApplyResults(const TSearchHits& hits) override;

  const TEditControllerSearchParams& GetParams() const { return params_; }
  const TSearchHits& GetResults() const { return results_; }
  TSearchResultBuilder* GetBuilder() const { return builder_.get(); }
  // The last percentage posted by any search controller; -1 before the first.
  static std::int32_t GetLastPostedPercent();
  static void ResetLastPostedPercent();

  // Whether the executor thread was set up (by the first search that runs).
  bool HasExecutor() const { return executorReady_; }

  // The hold-back: while an edit or the undo runs (the editor's edit hook) or the project
  // changes (1327: 1 begins, 3 ends), no run reads the model; a run under way is cancelled,
  // and when the last hold ends the search runs again with its parameters.
  void HoldRun();
  void ReleaseRun();
  void SetProjectChanging(bool changing);
  bool IsRunHeld() const { return heldRuns_ > 0 || projectChanging_; }

  TResultActivatedEvent OnResultActivated;
  // Told on the main thread whenever the listed hits changed.
  std::function<void()> OnResultsChanged;

 private:
  TQRBAsynchServiceBase service_;
  TEditControllerSearchParams params_;
  TQRBAsyncTaskPtr<TSearchResultBuilder> builder_;
  TSearchHits results_;
  // Hands the parameters to the task; the executor thread comes with the first run.
  void Apply();
  void EnsureExecutor();

  // Edits under way (nested) that hold a run back, and the project change (1327).
  std::int32_t heldRuns_ = 0;
  bool projectChanging_ = false;
  std::uint32_t editHook_ = 0;
  bool executorReady_ = false;
  // The restart after the last hold: the root checked for life, the parameters applied.
  void ResumeAfterHold();
};

}  // namespace Qrbobjedit
