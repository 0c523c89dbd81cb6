#pragma once
// A hardware fitter whose answers a test scripts and which records every call made to it. While
// a ScriptedFitterScope lives, the hardware database hands out scripted fitters from
// CreateFitter; each gets the scope's script before the database names it.
//
//   QrbTest::ScriptedFitterScope fitters(*db.Get(), [](QrbTest::TScriptedFitter& f) {
//     f.SetResourceValue(3, L"RESOURCE.POWER48V", {1, Hwinfo_ns::CONST_STATE_SET});
//     f.ScriptAnswers(L"DoFit", {3, 4});          // answers of operations added later
//   });
//   Hwinfo_ns::IHWFitter* fitter = device.GetCurrentFitter();
//   EXPECT_EQ(fitters.Live().size(), 1u);
//   EXPECT_EQ(fitters.Live()[0]->CountCalls(L"GetResourceValue"), 1u);
//
// Scripted fitters may be asked from several threads at once; the record is kept under a lock.
// Link HWDBXMLParser.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"

namespace QrbTest {

// One call to a scripted fitter: the operation's name and its arguments in order (numbers and
// texts apart); what the operation has no use for stays empty.
struct TFitterCall {
  std::wstring operation;
  std::vector<std::uint32_t> numbers;
  std::vector<std::wstring> texts;
};

class ScriptedFitterScope;

class TScriptedFitter : public Hwinfo_ns::THWFitter {
 public:
  TScriptedFitter(Bo_ns::IBlockObject* parent, ScriptedFitterScope* scope);
  ~TScriptedFitter() override;

  // Answers. What is not scripted answers as the database's own fitter does (empty values).
  void SetResourceValue(std::uint32_t unitID, const std::wstring& name,
                        Hwinfo_ns::TConstValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    resources_[{unitID, name}] = value;
  }
  void SetGlobalConst(std::uint32_t nameID, Hwinfo_ns::TConstValue value) {
    std::lock_guard<std::mutex> lock(mutex_);
    globals_[nameID] = value;
  }
  // Answers of any operation by its name, taken in order by NextAnswer; the last one repeats.
  void ScriptAnswers(const std::wstring& operation, std::vector<std::int32_t> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[operation] = {std::move(answers), 0};
  }
  // The next scripted answer of an operation, or the fallback when none is scripted. For the
  // overrides of operations the fitter interface gains later.
  std::int32_t NextAnswer(const std::wstring& operation, std::int32_t fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = answers_.find(operation);
    if (it == answers_.end() || it->second.first.empty()) return fallback;
    auto& [list, next] = it->second;
    const std::int32_t answer = list[next < list.size() ? next : list.size() - 1];
    if (next < list.size()) ++next;
    return answer;
  }

  // The record.
  void Record(TFitterCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::vector<TFitterCall> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::size_t CountCalls(const std::wstring& operation) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const TFitterCall& call : calls_) n += call.operation == operation ? 1 : 0;
    return n;
  }

  // IHWFitter
  Hwinfo_ns::TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                                          std::uint32_t flags) override {
    Record({L"GetResourceValue", {unitID, flags}, {name}});
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = resources_.find({unitID, name});
    return it == resources_.end() ? Hwinfo_ns::TConstValue() : it->second;
  }
  Hwinfo_ns::TConstValue GetGlobalConst(std::uint32_t nameID) override {
    Record({L"GetGlobalConst", {nameID}, {}});
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = globals_.find(nameID);
    return it == globals_.end() ? Hwinfo_ns::TConstValue() : it->second;
  }
  void SetDSRoot(Hwinfo_ns::IHWInfoRoot* root) override {
    Record({L"SetDSRoot", {root ? 1u : 0u}, {}});
    THWFitter::SetDSRoot(root);
  }
  void SetName(const std::wstring& name) override {
    Record({L"SetName", {}, {name}});
    THWFitter::SetName(name);
  }
  bool SetEventHandler(Hwinfo_ns::THWFittingCallback callback, void* data) override {
    Record({L"SetEventHandler", {callback ? 1u : 0u}, {}});
    return THWFitter::SetEventHandler(callback, data);
  }

 private:
  friend class ScriptedFitterScope;

  ScriptedFitterScope* scope_;
  mutable std::mutex mutex_;
  std::map<std::pair<std::uint32_t, std::wstring>, Hwinfo_ns::TConstValue> resources_;
  std::map<std::uint32_t, Hwinfo_ns::TConstValue> globals_;
  std::map<std::wstring, std::pair<std::vector<std::int32_t>, std::size_t>> answers_;
  std::vector<TFitterCall> calls_;
};

// Installs the scripted fitters into a database for its lifetime and keeps track of them.
class ScriptedFitterScope {
 public:
  using Script = std::function<void(TScriptedFitter&)>;

  explicit ScriptedFitterScope(Hwinfo_ns::THWInfoDBImpl& db, Script script = {})
      : db_(db), script_(std::move(script)) {
    db_.SetFitterFactory(&ScriptedFitterScope::Make, this);
  }
  ~ScriptedFitterScope() {
    db_.SetFitterFactory(nullptr, nullptr);
    // Fitters the database still holds outlive the scope: they stop reporting to it.
    std::lock_guard<std::mutex> lock(mutex_);
    for (TScriptedFitter* fitter : live_) fitter->scope_ = nullptr;
  }
  ScriptedFitterScope(const ScriptedFitterScope&) = delete;
  ScriptedFitterScope& operator=(const ScriptedFitterScope&) = delete;

  // How many scripted fitters the database made, and those it has not deleted, oldest first.
  std::size_t Created() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return created_;
  }
  std::vector<TScriptedFitter*> Live() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_;
  }

 private:
  friend class TScriptedFitter;

  static Hwinfo_ns::THWFitter* Make(Bo_ns::IBlockObject* parent, void* data) {
    auto* scope = static_cast<ScriptedFitterScope*>(data);
    auto* fitter = new TScriptedFitter(parent, scope);
    fitter->GetClassInfo()->SetClassID(&Hwinfo_ns::ClassID_THWFitter);
    if (scope->script_) scope->script_(*fitter);
    return fitter;
  }
  void Add(TScriptedFitter* fitter) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++created_;
    live_.push_back(fitter);
  }
  void Remove(TScriptedFitter* fitter) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(live_, fitter);
  }

  Hwinfo_ns::THWInfoDBImpl& db_;
  Script script_;
  mutable std::mutex mutex_;
  std::size_t created_ = 0;
  std::vector<TScriptedFitter*> live_;
};

inline TScriptedFitter::TScriptedFitter(Bo_ns::IBlockObject* parent, ScriptedFitterScope* scope)
    : THWFitter(parent), scope_(scope) {
  if (scope_) scope_->Add(this);
}

inline TScriptedFitter::~TScriptedFitter() {
  if (scope_) scope_->Remove(this);
}

}  // namespace QrbTest
