/*
 * Implements the common base of the model's objects: label and names, copying, validation and
 * repair, database upgrades and tags. The work hangs on project_, which is looked up from the root
 * at construction and after a change of parent, and through which undo, tags and the item-ID check
 * are reached. CopyFrom sends the source through ToStream into memory and reads it back with
 * FromStream, which keeps the target's own ID. The checking and repairing passes walk the tree
 * from this object with block filters while NoIDCheck is in force. Two process-wide caches share
 * one mutex and last until FreeMPObjectCaches.
 */
#include "QRBMPData/Project/MPObject.h"

#include <exception>
#include <mutex>
#include <set>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Guid.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockFilterDataValidator.h"
#include "QRBData/BlockFilterIDLocalizer.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/DataUpgradeInfo.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPDataFix.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TMPObject =
    MakeClassID(0xD913697E, 0x3971, 0x4466, {0xBE, 0x17, 0x83, 0xE1, 0xB7, 0x72, 0x11, 0x07});

namespace {

constexpr const wchar_t* kCopyBlock = L"BO";
constexpr std::uint32_t kCopyWriteMode = 0x8001;
constexpr std::uint32_t kCopyReadMode = 0x0001;
// WM_USER + 53: the data of a project was fixed.
constexpr std::uint32_t kWmDataFixed = 0x400 + 53;

Qrbinfo_ns::TQRBInfoFormatter& Log() { return Qrbinfo_ns::InfoFormatter(); }


// The number in a text that is all decimal digits; 0 for any other text.
std::uint32_t DecimalID(const std::wstring& text) {
  // Ten digits are the most a 32-bit number needs, and at that length the 64-bit sum cannot
  // overflow. The text 4294967295 is accepted, 4294967296 gives 0, and so does a text of eleven
  // digits even if it starts with zeros.
  if (text.empty() || text.size() > 10) return 0;
  std::uint64_t value = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(ch - L'0');
  }
  return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

// The classes whose objects may carry a documentation tag, by class-ID text; a class the
// broker does not know makes no objects, so its row matches nothing.
const wchar_t* const kTaggableClassIDs[] = {
    L"{FB485BBE-8DF3-4A04-9F1F-9F4201BCD54B}",  // TLogicFct
    L"{B9054D7D-D70A-4488-BF0C-EABDF4160539}",  // TLogicDelay
    L"{E70FBFC7-6C40-4A63-9CE0-F9AACCBF39D6}",  // TClockLogic
    L"{FD9B0A7D-4DFB-40B4-8413-FDD19A6DF120}",  // TLevelDetect
    L"{950543EF-839C-4341-8FEA-C76E6AB0200C}",  // TScript
    L"{0E25402B-AFE2-46CD-BCE3-0BD6E8CDA776}",  // TPotControl
    L"{872AEC88-12D4-4228-9A3A-F6CAABA1C708}",  // TFaderCh
    L"{C4E4A73E-FDBE-486A-A7CD-97D4BE1B26AB}",  // TOutputFct
    L"{E4554BEC-7FD8-41C3-815E-13A96ECF451C}",  // TSuperOutputFct
    L"{0B467DBC-74A5-4593-B060-95042F90AD40}",  // TSwitchInsert
    L"{ADAE070E-E07A-4078-9DE4-DD6F8C9619AB}",  // TInputLogic
    L"{80621B8A-6013-41D2-B65B-3DDA29EE83BB}",  // TOutputLogic
    L"{A5C76804-C91B-438E-8C19-3BD12DCDB0B2}",  // TSelSource
    L"{83695422-9D38-4CAD-A2F1-060E6615E9C1}",  // TSelSourceList
    L"{5291E945-1666-4776-928B-D3B127144ADA}",  // TSelector
    L"{BB8CC117-E8A9-471D-96E0-9D7001862888}",  // TSelectorLogic
    L"{CCBAE196-2C18-4F1B-B4C6-6CB62BE62A10}",  // TMixerSnapshot
    L"{E5ACB00C-BDC0-4D81-905C-47345EDB98CD}",  // TMixerTimer
    L"{06574271-6E4D-4CFD-A47C-178F384A7839}",  // TDownmix
    L"{73A05223-7A56-48E5-8E64-AE25A112AB4F}",  // TSnapshotLogic
    L"{6854FC20-E1B7-4C72-9943-70EC1E4603F1}",  // TFixedProc
    L"{1BA292F3-5586-41BC-A342-6BDCA50459E1}",  // TSumBus
    L"{9DDABF5D-4197-4E33-8613-2762B6E40B39}",  // TCleanFeedBus
    L"{E2A43855-A0B3-46D7-BDB5-000B03A1863A}",  // TPGMRoutingRule
    L"{E62A527D-7F7D-4E6D-8D7C-45B13FB7BE9E}",  // authorisation-group unit
    L"{87111385-3019-4573-935D-583707606B50}",  // TKey
    L"{4254627A-1401-4158-92F7-226A291B6BD2}",  // TDeviceUser
    L"{5ED2D873-1853-41F5-9B5C-E7779AB6EFD9}",  // TAuthGroup
    L"{D4FCD6D0-0B22-4B1B-B1FF-7FAC6E5F12D3}",  // TGlobalLogic
    L"{DE7A72AA-BF10-4D2E-9EE6-007B2EA4143C}",  // TGlobalPot
    L"{C3E556BA-06F5-49B8-85BD-89FF20684E65}",  // TIOChannel
    L"{41B7F251-9CE9-4AC7-ACFC-9041E48B66AA}",  // TVirtualMixer
    L"{7A3FBBC1-0A07-4763-B8D7-BE67794C66C9}",  // TVirtualKeysCarrier
    L"{0530ACD5-558B-4FF1-9883-14E1D74267BD}",  // TTFTView
    L"{F81437FA-7FB0-480B-9E93-98378418B980}",  // TCombinedLogic
    L"{67D892FE-C824-4ECC-83EF-3A5480250EB8}",  // TGlobalLabel
    L"{3B286DE5-2387-4646-8C23-6B1DE7D7BDBC}",  // TTFTContainerType
    L"{C47E0F74-110D-4AC3-8BE4-2CD8252D1C72}",  // TGlobalResource
};

// Covers building and freeing both caches, not the reading of the references handed out.
// FreeMPObjectCaches may therefore run only when no caller still uses one.
std::mutex cacheMutex;
std::set<std::wstring>* taggable = nullptr;
std::wstring* searchExclusions = nullptr;

const std::set<std::wstring>& TaggableSet() {
  std::lock_guard<std::mutex> guard(cacheMutex);
  if (!taggable) {
    taggable = new std::set<std::wstring>();
    // Upper case here and in CanBeTagged, so that the letters of the hexadecimal text compare
    // equal in either case.
    for (const wchar_t* id : kTaggableClassIDs) taggable->insert(Platform::ToUpper(id));
  }
  return *taggable;
}

std::wstring ClassIDText(IQRBClass* object) {
  TQRBClassInfo* info = object ? object->GetClassInfo() : nullptr;
  if (!info || !info->GetClassID()) return std::wstring();
  return info->GetClassID()->ToString();
}

// Sets or clears an options bit of a block object.
void SetOption(IBlockObject* object, std::uint16_t bit, bool on) {
  if (!object) return;
  const std::uint16_t options = object->GetOptions();
  object->SetOptions(on ? static_cast<std::uint16_t>(options | bit)
                        : static_cast<std::uint16_t>(options & ~bit));
}

}  // namespace

const std::wstring& SearchExclusions(Hwinfo_ns::IHWInfoDB* database) {
  std::lock_guard<std::mutex> guard(cacheMutex);
  // The first call fixes the text. Later calls ignore their database argument until
  // FreeMPObjectCaches clears the cache, and the empty text that a null database gives is kept in
  // the same way.
  if (!searchExclusions) {
    searchExclusions = new std::wstring(
        database ? Platform::ToUpper(database->GetText(L"ExcludeSearchProps")) : L"");
  }
  return *searchExclusions;
}

void FreeMPObjectCaches() {
  std::lock_guard<std::mutex> guard(cacheMutex);
  delete taggable;
  taggable = nullptr;
  delete searchExclusions;
  searchExclusions = nullptr;
}

void StreamJSONBlockNumber(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* object) {
  if (!filter || !object || filter->GetFilterType() != Bo_ns::BF_TYPE_JSON) return;
  // One call serves both directions: a write puts out the object's own ID, and a read replaces
  // number with the one in the data. A 0 that was read is not taken over.
  std::uint32_t number = object->GetID();
  filter->DoIOUInt32(L"ID", &number);
  if (filter->GetDirection() == Bo_ns::BF_DIR_READ && number != 0) object->SetID(number, 1);
}

// ---- construction

TMPObject::TMPObject(IBlockObject* parent, std::uint32_t id, std::uint8_t flag,
                     std::uint16_t options)
    : IQRBClass(SharedClassInfoOf(&EmptyClassID)),
      TBlockObject(parent, id, flag != 0, options),
      TQRBPropertyManager(parent),
      label_(static_cast<IBlockObject*>(this), MPO_LABEL_LENGTH, L"", MPO_LABEL_OPTIONS, nullptr) {
  InitParts();
}

TMPObject::TMPObject(IBlockObject* parent, TQRBClassInfo* info)
    : IQRBClass(info),
      TBlockObject(parent, 0, false, 0),
      TQRBPropertyManager(parent),
      label_(static_cast<IBlockObject*>(this), MPO_LABEL_LENGTH, L"", MPO_LABEL_OPTIONS, nullptr) {
  TQRBClassInfo* own = GetClassInfo();
  // Parameters count from 0, so the ID in parameter 2 needs at least three of them; with fewer,
  // the ID stays 0. The text 12 gives ID 12, while 12a gives 0 through DecimalID.
  if (own && own->GetParamCount() > 2) SetID(DecimalID(own->GetParam(2).GetText()), 0);
  InitParts();
}

void TMPObject::InitParts() {
  SetBinaryFormat(1);
  ResolveProject();
}

TMPObject::~TMPObject() = default;

void TMPObject::ResolveProject() {
  IBlockObject* root = GetRoot();
  // Null for an object whose root is not a project, which is why the methods that use project_
  // test it first.
  project_ = Qrbutil_ns::InterfaceCast<IMPProject>(root);
}

bool TMPObject::Assign(IQRBClass* other) {
  AssignFrom(dynamic_cast<IQRBEditObject*>(other));
  return true;
}

bool TMPObject::SetParent(IBlockObject* parent) {
  if (!TBlockObject::SetParent(parent)) return false;
  // A new parent can mean a new root, so the cached project has to be looked up again; after a
  // refused move the old one still holds.
  ResolveProject();
  return true;
}

void TMPObject::DoIOObject(TBlockFilter*) {}

void TMPObject::DoDataUpgrade(TBlockFilter* filter) {
  const TBlockFilterVersion* versions = filter ? filter->GetVersions() : nullptr;
  TDataUpgradeInfo info(0, versions ? versions->fileVersionRead : 0,
                        versions ? versions->lowestSoftwareVersionRead : 0);
  // The properties come first, so that AfterRead already sees the upgraded values.
  UpgradeProperties(&info);
  AfterRead(filter);
}

// ---- project, device, unit

IUndoManager* TMPObject::GetProjectUndoManager() {
  // The project's manager is used, not one of this object. Any missing link in the chain gives
  // null, and callers then change data without an undo record.
  if (!project_ || !project_->AsMPO()) return nullptr;
  IQRBPropertyManager* manager = project_->AsMPO()->AsPM();
  return manager ? dynamic_cast<IUndoManager*>(manager->GetUndoManager()) : nullptr;
}

IQRBUndoRecorder* TMPObject::GetUndoManager() { return GetProjectUndoManager(); }

IBlockObject* TMPObject::FindUnitItem(const TBUnitItemIdent& key) {
  return project_ ? project_->FindUnitItem(key) : nullptr;
}

Hwinfo_ns::IHWInfoDB* TMPObject::GetHWInfoDB() { return GetModelHWInfoDB(); }

// ---- names and descriptions

std::uint32_t TMPObject::GetDisplayNumber() {
  // IDs count from 0 and are shown from 1, so ID 4 reads as 5. A parent vector with
  // BO_OPT_NUMBER_BY_ID shows the ID itself, and then 4 stays 4.
  IBlockObject* parent = TBlockObject::GetParent();
  if (parent && dynamic_cast<TBOBaseVector*>(parent) &&
      (parent->GetOptions() & BO_OPT_NUMBER_BY_ID))
    return GetID();
  return GetID() + 1;
}

std::wstring TMPObject::GetDescription(int) {
  return Platform::FormatW(L"%s %d %s", GetTypeName().c_str(), static_cast<int>(GetDisplayNumber()),
                           GetLabel()->GetText().c_str());
}

std::wstring TMPObject::GetDefaultName() {
  return Platform::FormatW(L"(%s %d)", GetTypeName().c_str(), static_cast<int>(GetDisplayNumber()));
}

std::wstring TMPObject::GetName() {
  std::wstring text = GetLabel()->GetText();
  return text.empty() ? GetDefaultName() : text;
}

bool TMPObject::SetLabel(const std::wstring& text) {
  // Recorded before the store, while the object still holds its old text. It is recorded for an
  // unchanged text too, since StoreText finds that out only later.
  if (IUndoManager* undo = GetProjectUndoManager()) undo->SaveObject(this, L"Set", L"Label", text);
  // The label is this object's own member: it is stored under the locks a save of the object
  // holds while it reads it; the undo record above and the change notice reach further.
  bool changed = false;
  {
    TLock lock(*this, true, QRB_LOCK_SITE("TMPObject::SetLabel"), true);
    changed = GetLabel()->StoreText(text);
  }
  // The lock ended with the block above, so the notice goes out without it. Setting the same text
  // again sends none.
  if (changed) GetLabel()->NotifyChange();
  return changed;
}

std::wstring TMPObject::GetLabelText() {
  // The property lock alone, the innermost of the object's: a getter may run while its caller
  // holds a peer's lock that the object's outer locks come before.
  Qrbutil_ns::TBAutoLock lock(TQRBPropertyManager::GetPropertyLock(), false,
                             QRB_LOCK_SITE("TMPObject::GetLabelText"));
  return GetLabel()->GetText();
}

// ---- copy and stream

bool TMPObject::ToStream(Platform::Stream* stream, const TBlockFilterVersion* versions) {
  if (!stream) return false;
  // Noted before the write, because a provider may come out of it with another ID; the source must
  // not be altered by being copied.
  const std::uint32_t id = GetID();
  auto* providing = dynamic_cast<IItemIDProviding*>(this);
  IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  TBinaryFilter32 filter(stream, kCopyWriteMode, versions);
  const std::int16_t status = filter.Write(kCopyBlock, this);
  if (provider && provider->GetID() != id) provider->ForceID(id);
  // Status values from 999 up mean failure, here and in FromStream: 998 passes, 999 does not.
  return status < 999;
}

bool TMPObject::FromStream(Platform::Stream* stream, const TBlockFilterVersion* versions) {
  if (!stream) return false;
  // Releasing the owned objects, the read and its reference pass each reach outer objects (a
  // master's list, the parent's index of this object): their locks come first, for all three.
  Qrbutil_ns::TOuterLocks outer(GetLockObject(), true, QRB_LOCK_SITE("TMPObject::FromStream"));
  // The target gives up its owned objects first, so that those built by the read replace them
  // instead of joining them.
  ReleaseOwnedObjects();
  TBlockFilterVersion own = versions ? *versions : TBlockFilterVersion{};
  // The stream counts as written in fileVersion, not in the version that some project file was
  // once read with, so a copy is not taken for older data.
  own.fileVersionRead = own.fileVersion;
  const std::uint32_t id = GetID();
  auto* providing = dynamic_cast<IItemIDProviding*>(this);
  IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  std::int16_t status = 999;
  // The stream carries the source's ID. An object without a provider is told to keep its own while
  // it reads; one with a provider gets its old ID forced back at the end.
  if (!provider) SetOption(this, BO_OPT_KEEP_ID_ON_READ, true);
  try {
    TBinaryFilter32 filter(stream, kCopyReadMode, &own);
    status = filter.Read(kCopyBlock, this);
  } catch (...) {
    if (!provider) SetOption(this, BO_OPT_KEEP_ID_ON_READ, false);
    throw;
  }
  if (!provider) SetOption(this, BO_OPT_KEEP_ID_ON_READ, false);
  TBlockFilterRefSystem refs(0x10, true);
  refs.Write(L"MPObjectCopy", this);
  if (provider && provider->GetID() != id) provider->ForceID(id);
  return status < 999;
}

bool TMPObject::CopyFrom(IMPObject* source, const TBlockFilterVersion* versions) {
  if (!source || !source->AsBO()) {
    Log().PrintMessage(0x2002, L"IBlockObject::CopyFrom - got INVALID Source, Dest: %s",
                       GetClassName().c_str());
    return false;
  }
  IBlockObject* sourceBO = source->AsBO();
  Platform::MemoryStream stream;
  // Both sides carry the mark for the whole copy, and each way out below clears it, the exception
  // included.
  SetOption(sourceBO, BO_OPT_COPY_IN_PROGRESS, true);
  SetOption(this, BO_OPT_COPY_IN_PROGRESS, true);
  bool ok = false;
  try {
    TBlockFilterVersion own = versions ? *versions : TBlockFilterVersion{};
    // The write's result is joined only after the read. FromStream stands first in the &&
    // expression so that it is not skipped when ok is already false.
    ok = source->ToStream(&stream, &own);
    stream.Seek(0, Platform::SeekOrigin::Begin);
    // A failed write still reads what was written, so that the target is never half-empty
    // without a reason in the log; the answer stays false.
    ok = FromStream(&stream, &own) && ok;
  } catch (...) {
    SetOption(sourceBO, BO_OPT_COPY_IN_PROGRESS, false);
    SetOption(this, BO_OPT_COPY_IN_PROGRESS, false);
    throw;
  }
  SetOption(sourceBO, BO_OPT_COPY_IN_PROGRESS, false);
  SetOption(this, BO_OPT_COPY_IN_PROGRESS, false);
  if (!ok)
    Log().PrintMessage(0x2003, L"TMPObject::CopyFrom - copy into %s failed",
                       GetClassName().c_str());
  return ok;
}

void TMPObject::CopyFrom(IBlockObject* source, const TBlockFilterVersion* versions) {
  CopyFrom(dynamic_cast<IMPObject*>(source), versions);
}

// ---- passes

namespace {

// Switches the project's item-ID check off for the length of a pass.
class NoIDCheck {
 public:
  explicit NoIDCheck(IMPProject* project) : register_(project ? project->AsIR() : nullptr) {
    if (register_) register_->SetNoIDCheck(true);
  }
  ~NoIDCheck() {
    // Switches the check on rather than restoring its former state, so two guards must not overlap
    // on one project: the inner one would end the pause for both.
    if (register_) register_->SetNoIDCheck(false);
  }
  NoIDCheck(const NoIDCheck&) = delete;
  NoIDCheck& operator=(const NoIDCheck&) = delete;

 private:
  IItemRegister* register_;
};

}  // namespace

bool MPResultInfoPasses(IQRBResultInfo* info);

bool TMPObject::ValidData() {
  NoIDCheck guard(project_);
  // The validator is a filter that is run like a write and collects messages on the way; no
  // message means valid data.
  TBlockFilterDataValidator validator(2);
  validator.Write(L"Project", this);
  return validator.GetMessages()->Size() == 0;
}

namespace {

// The repairs of a data-fix pass go into resultInfos as far as they pass; answers how many it made.
std::uint32_t CopyRepairs(TBlockFilterDataFix& fix, IQRBResultInfos* resultInfos) {
  IQRBResultInfos* infos = fix.GetResultInfos();
  auto* vector = infos ? dynamic_cast<IBOBaseVector*>(infos->GetVector()) : nullptr;
  // Counts all repairs, also those that are not copied: with five repairs of which two are held
  // back, three records are added and the answer is 5. A null resultInfos skips the copying but
  // not the count.
  const std::uint32_t fixes = vector ? vector->Size() : 0;
  for (std::uint32_t i = 0; resultInfos && i < fixes; ++i) {
    auto* info = dynamic_cast<TQRBResultInfo*>(vector->GetByIndex(i));
    if (!info || !MPResultInfoPasses(info)) continue;
    if (auto* copy = dynamic_cast<TQRBResultInfo*>(AddResultInfo(resultInfos, nullptr)))
      copy->AssignFrom(info);
  }
  return fixes;
}

void PostDataFixed() {
  if (Qrbapp::IQRBApp* app = GetProcessQRBApp())
    app->GetDispatcher().PostMessage(kWmDataFixed, 0, 0);
}

}  // namespace

bool TMPObject::FixData(IQRBResultInfos* resultInfos) {
  std::uint32_t fixes = 0;
  {
    NoIDCheck guard(project_);
    TBlockFilterDataFix fix(2);
    fix.Write(L"Project", this);
    fixes = CopyRepairs(fix, resultInfos);
  }
  // Posted after the inner block, when the ID check is on again, and whatever the number of
  // repairs.
  PostDataFixed();
  return fixes > 0;
}

// The values the validation found are repaired where they are, in the order of the walk, each
// checked again first: the same repairs and records as a whole pass over the same tree.
bool FixFoundData(IMPObject* object, IQRBResultInfos* resultInfos, bool* found) {
  auto* model = dynamic_cast<TMPObject*>(object);
  if (!model) {
    const bool invalid = object && !object->ValidData();
    if (found) *found = invalid;
    return invalid && object->FixData(resultInfos);
  }
  std::uint32_t fixes = 0;
  {
    NoIDCheck guard(model->GetProject());
    TBlockFilterDataValidator validator(2);
    // Has to come before the walk, as the repair below works from the findings the walk leaves
    // behind.
    validator.KeepFindings(true);
    validator.Write(L"Project", model);
    const bool invalid = validator.GetMessages()->Size() != 0;
    // Set before the early return, so the caller learns the outcome either way. found can be true
    // while the result is false, when data was invalid but no repair was made.
    if (found) *found = invalid;
    if (!invalid) return false;
    TBlockFilterDataFix fix(2);
    fix.FixFindings(model, validator.GetFindings());
    fixes = CopyRepairs(fix, resultInfos);
  }
  PostDataFixed();
  return fixes > 0;
}

bool TMPObject::RunIDLocalizer(std::uint8_t flag) {
  NoIDCheck guard(project_);
  TBlockFilterIDLocalizer localizer(2, flag != 0);
  return localizer.Write(L"MPObject", this) < 999;
}

// ---- hardware-database update

bool TMPObject::HWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  if (Log().GetMessageLevel() > 4)
    Log().PrintMessage(0x2005, L"HWInfoUpdate %s", GetName().c_str());
  // Both steps run before their results are combined; joined in one && expression, a failed first
  // step would skip the properties.
  const bool own = DoHWInfoUpdate(oldVersion, newVersion);
  const bool properties = HWInfoUpdateProperties(oldVersion, newVersion);
  return own && properties;
}

bool TMPObject::HWInfoUpdateProperties(std::uint32_t oldVersion, std::uint32_t newVersion) {
  TDataUpgradeInfo info(1, oldVersion, newVersion);
  UpgradeProperties(&info);
  return true;
}

void TMPObject::HWInfoUpdateChilds(std::uint32_t oldVersion, std::uint32_t newVersion) {
  TBoPtrQueue* children = GetChildList();
  if (!children || children->empty()) return;
  // A copy is walked, because an update may add or remove children and so upset an iteration over
  // the live list.
  const TBoPtrQueue snapshot = *children;
  auto updateOne = [&](IBlockObject* child) {
    auto* model = dynamic_cast<TMPObject*>(child);
    if (model && model->HWInfoUpdate(oldVersion, newVersion))
      Log().PrintMessage(0x2005, L"Updated object: %s", model->GetDescription(0).c_str());
  };
  for (IBlockObject* child : snapshot) {
    if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
      // A vector is not updated itself, only its elements; its size is asked anew in each round,
      // as an update may change it.
      for (std::uint32_t i = 0; i < vector->Size(); ++i) updateOne(vector->GetByIndex(i));
    } else {
      updateOne(child);
    }
  }
}

std::uint32_t TMPObject::GetChildObjectCount() {
  // Vectors add nothing for themselves. A child with a count of 3 and a vector of two objects with
  // a count of 1 each give 5.
  std::uint32_t count = 0;
  TBoPtrQueue* children = GetChildList();
  if (!children) return 0;
  for (IBlockObject* child : *children) {
    if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
      for (std::uint32_t i = 0; i < vector->Size(); ++i)
        if (auto* model = dynamic_cast<TMPObject*>(vector->GetByIndex(i)))
          count += model->GetObjectCount();
    } else if (auto* model = dynamic_cast<TMPObject*>(child)) {
      count += model->GetObjectCount();
    }
  }
  return count;
}

IItemIDProvider* TMPObject::GetReferencedProvider(const std::wstring& propertyName) {
  IQRBProperty* property = GetProperty(propertyName.c_str(), false);
  if (!property) return nullptr;
  TQRBPropertyData data;
  if (!TQRBPropertyManager::GetPropertyValue(property, data)) return nullptr;
  auto* reference = dynamic_cast<IItemIDRefBase*>(data.GetObject());
  return reference ? reference->GetProvider(nullptr) : nullptr;
}

IBlockObject* TMPObject::GetReferencedObject(const std::wstring& propertyName) {
  IItemIDProvider* provider = GetReferencedProvider(propertyName);
  return provider ? provider->GetOwner() : nullptr;
}

bool TMPObject::GetSearchProperties(TObjectsList& list) {
  ListProperties(list, true, L"");
  const std::wstring& exclusions = SearchExclusions(GetHWInfoDB());
  if (!exclusions.empty()) {
    TObjectsList kept;
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      // The caption is looked up as a part of the whole exclusion text: if that is FONTSIZE, both
      // FontSize and Font are dropped. An empty caption is kept by its own test, because an empty
      // text is found in any text.
      const std::wstring name = Platform::ToUpper(list.GetItem(i).GetCaption());
      if (name.empty() || exclusions.find(name) == std::wstring::npos) kept.Add(list.GetItem(i));
    }
    list.Assign(kept);
  }
  return true;
}

// ---- object tags

IObjectTagManager* TMPObject::ProjectTagManager() {
  return project_ ? project_->GetTagManager() : nullptr;
}

bool TMPObject::CanBeTagged() {
  const std::wstring id = Platform::ToUpper(ClassIDText(this));
  return !id.empty() && TaggableSet().count(id) != 0;
}

IObjectTag* TMPObject::AssignObjectTag(bool create) {
  IObjectTagManager* manager = CanBeTagged() ? ProjectTagManager() : nullptr;
  if (!manager) return nullptr;
  // An existing tag is returned whatever create says, so a second call does not add another.
  if (IObjectTag* tag = manager->FindTag(this)) return tag;
  if (!create) return nullptr;
  IUndoManager* undo = GetProjectUndoManager();
  // Joins the new tag and its record into one undo step. EndEdit also runs when AddTag gives no
  // tag, which keeps the pair balanced.
  if (undo) undo->BeginEdit();
  IObjectTag* tag = manager->AddTag(this);
  if (undo) {
    if (tag) undo->SaveObject(this, L"Assign new object tag", L"", L"");
    undo->EndEdit(L"Add new object tag");
  }
  return tag;
}

bool TMPObject::RemoveEmptyObjectTag() {
  IObjectTagManager* manager = CanBeTagged() ? ProjectTagManager() : nullptr;
  IObjectTag* tag = manager ? manager->FindTag(this) : nullptr;
  // Deletes only an empty tag, while RemoveObjectTag deletes only one with content.
  if (!tag || !tag->IsEmpty()) return false;
  return manager->DeleteTag(this);
}

bool TMPObject::HasObjectTag() {
  IObjectTagManager* manager = CanBeTagged() ? ProjectTagManager() : nullptr;
  IObjectTag* tag = manager ? manager->FindTag(this) : nullptr;
  return tag && !tag->IsEmpty();
}

bool TMPObject::RemoveObjectTag() {
  if (!HasObjectTag()) return false;
  // The manager cannot be null here, since HasObjectTag has just found a tag through it.
  return ProjectTagManager()->DeleteTag(this);
}

// ---- free helpers

IMPObject* FindAncestorByClassID(IMPObject* object, const std::wstring& classID) {
  if (!object) return nullptr;
  const std::wstring wanted = Platform::ToUpper(classID);
  // The walk starts with the object itself, which can be its own answer.
  for (IBlockObject* node = object->AsBO(); node; node = node->GetParent()) {
    auto* cls = dynamic_cast<IQRBClass*>(node);
    // The first class match ends the search, with null if that node is no IMPObject.
    if (cls && Platform::ToUpper(ClassIDText(cls)) == wanted) return dynamic_cast<IMPObject*>(node);
  }
  return nullptr;
}

bool MPResultInfoPasses(IQRBResultInfo* info) {
  // Holds back just one case, the LoadableTo property of a TMixerSnapshot. A record whose object
  // cannot be found passes.
  if (!info || !info->IsPropertyName(L"LoadableTo")) return true;
  IUIDAuto* uid = info->GetUIDAuto();
  IBlockObject* object = uid ? uid->GetObject() : nullptr;
  return !object || object->GetClassName() != L"TMixerSnapshot";
}

}  // namespace Mpd_ns
