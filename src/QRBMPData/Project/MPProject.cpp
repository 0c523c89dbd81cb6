/*
 * Builds and runs the root object of a project: it makes the child nodes through replaceable
 * factories, holds the device lists, streams the tree block by block, and keeps the history, the
 * project ID and the stream names that contain it in step. Reading an older file queues
 * conversions that RunAfterLoadProcs carries out later, phase by phase. A save first passes
 * BeforeDoIO, which adds a history entry. The methods share the child pointers, which are null
 * where no factory made the child, the device index that resolves numbers, and the registries of
 * audio IDs and stream names.
 */
#include "QRBMPData/Project/MPProject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <atomic>
#include <ctime>
#include <random>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BVVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockFilterRefExport.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/UID.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoRestoring.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Global/DocuData.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/GeneralData.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIDProvider.h"
#include "QRBMPData/Global/MPHistory.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/Util.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TMPProject =
    MakeClassID(0xB2E58762, 0x4108, 0x49E0, {0xBB, 0x60, 0xC6, 0xEA, 0xA6, 0x9A, 0x5F, 0x53});
const TQRBClassID CLSID_TBaseDevice =
    MakeClassID(0xBE6FD6C4, 0x3EB1, 0x4EEE, {0x82, 0x9F, 0x16, 0xB9, 0x36, 0x54, 0xDB, 0xAB});
const TQRBClassID CLSID_TNetDevice =
    MakeClassID(0xAFD1B87D, 0x31A0, 0x4E6D, {0x86, 0xD3, 0x60, 0xAF, 0x5B, 0x74, 0x9D, 0x39});
const TQRBClassID CLSID_TThirdPartyDevice =
    MakeClassID(0xA7247358, 0x4B54, 0x42AB, {0xB2, 0xBD, 0x01, 0x33, 0x93, 0xEC, 0xF1, 0xA9});
const TQRBClassID CLSID_TUnsupportedDevice =
    MakeClassID(0x02A3B7EE, 0x17CC, 0x4667, {0x9C, 0x2A, 0x11, 0x2B, 0x1C, 0x4F, 0xE2, 0x93});
const TQRBClassID CLSID_TCloneDevice =
    MakeClassID(0xB7975316, 0xCB69, 0x48EF, {0x92, 0x42, 0x7C, 0x4D, 0xFA, 0x61, 0x19, 0xEC});
const TQRBClassID CLSID_TLocationName =
    MakeClassID(0x303D4C23, 0x8F5D, 0x44B3, {0x86, 0xD6, 0x4F, 0xBF, 0xE3, 0x77, 0xBF, 0x1D});
const TQRBClassID CLSID_TKey =
    MakeClassID(0x87111385, 0x3019, 0x4573, {0x93, 0x5D, 0x58, 0x37, 0x07, 0x60, 0x6B, 0x50});

namespace {

// Message 0x6102004A: the question before a project ID change breaks AES67 announcements.
constexpr std::uint32_t kAskProjectIDChange = 0x6102004A;
constexpr std::uint32_t kWmRelayProgress = 0x400 + 52;
// Modes of filters that neither save the project nor read it for use: the analysis and
// values-only modes, the third mode the project tests, and every pass over the tree.
constexpr std::uint32_t kNoHistoryModes = 0x400 | 0x1000;
// Adds 0x800, the flag under which DoIOObject leaves out the child blocks, to the modes without
// history.
constexpr std::uint32_t kNoEditorModes = 0x400 | 0x800 | 0x1000;
// The block of the values that the database's "PROJECT" class defines: an ID no child takes.
constexpr std::uint32_t kDefinedValuesBlockID = 18;
const wchar_t* const kDefinedValuesBlock = L"XMLProperties";

// The carrier of that block: it streams the project's class values as its own.
class TDefinedValues : public TBlockObject {
 public:
  explicit TDefinedValues(TQRBXMLDefined* project)
      : TBlockObject(nullptr, kDefinedValuesBlockID, false, 0), project_(project) {}
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDefinedValues"; }
  void DoIOObject(TBlockFilter* filter) override { project_->DoIOProperties(filter, this); }

 private:
  // Borrowed: the carrier lives on the stack of DoIODefinedValues, inside a call on this very
  // project.
  TQRBXMLDefined* project_;
};

// Atomic, so one thread may set the version while another reads it; it is 0 until
// SetMPProgramVersion is called.
std::atomic<std::uint32_t> programVersion{0};

// A factory set for a kind, even a null one, stands in place of the default.
struct TProjectChildSlot {
  TProjectChildFactory set = nullptr;
  bool isSet = false;
  TProjectChildFactory fallback = nullptr;
};

// The kind is used directly as the index, so the rows must follow the numeric values of
// TProjectChild and a new kind needs a new row. Being a local static, the table is ready at the
// first call, even one made while other statics are still being set up.
TProjectChildSlot& Slot(TProjectChild kind) {
  // History, documentation data, logic monitor, global data, extra data, general node; the
  // class factory installs the logic monitor.
  static TProjectChildSlot slots[6] = {{nullptr, false, &MakeProjectHistory},
                                       {nullptr, false, &MakeProjectDocuData},
                                       {},
                                       {nullptr, false, &MakeProjectGlobalData},
                                       {nullptr, false, &MakeProjectExtraData},
                                       {nullptr, false, &MakeProjectGeneralData}};
  return slots[static_cast<int>(kind)];
}

TProjectChildFactory Factory(TProjectChild kind) {
  const TProjectChildSlot& slot = Slot(kind);
  return slot.isSet ? slot.set : slot.fallback;
}

// These properties belong to the global data but can also be found by name on the project.
// ShareGlobalDataProperties uses the one list both to add and to remove them, so the two runs
// cover the same names.
const wchar_t* const kSharedGlobalProperties[] = {
    L"multicast_addr", L"multicast_enable", L"cloud_addr", L"cloud_enable", L"cloud_interval"};

// This type description and the three after it are built at the first call and returned by
// reference, so the addresses that RegisterProperties hands on stay valid for all projects.
ttyp_u& TitleType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"New Project", 36, 0x6C, nullptr));
  return type;
}
ttyp_u& ProjectIDType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 4, 0x08, &CharsFWCompliant));
  return type;
}
ttyp_u& EditorType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 30, 0x08, nullptr));
  return type;
}
ttyp_u& NoteType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 4096, 0x10, nullptr));
  return type;
}

// A property that is missing or is not a string gives an empty text, so the caller cannot tell it
// from one that is empty.
std::wstring Text(IQRBPropertyManager* manager, const wchar_t* name) {
  auto* string = dynamic_cast<TBBaseStringIntf*>(manager->GetPropertyObject(name));
  return string ? string->GetText() : std::wstring();
}

// "part1@part2.part3.part4": false for a name without the at sign or the two dots behind it.
bool SplitStreamName(const std::wstring& name, std::wstring parts[4]) {
  const std::size_t at = name.find(L'@');
  if (at == std::wstring::npos) return false;
  const std::size_t first = name.find(L'.', at + 1);
  // A missing first dot is handed on as npos, so the one test below covers both dots. Searching
  // from npos + 1 would wrap round to 0 and could find a dot in front of the at sign.
  const std::size_t second = first == std::wstring::npos ? first : name.find(L'.', first + 1);
  if (second == std::wstring::npos) return false;
  parts[3] = name.substr(0, at);
  parts[2] = name.substr(at + 1, first - at - 1);
  parts[1] = name.substr(first + 1, second - first - 1);
  parts[0] = name.substr(second + 1);
  return true;
}

// The exact inverse of SplitStreamName; RenameStreamNames relies on this when it compares a
// rejoined name with the original text.
std::wstring JoinStreamName(const std::wstring parts[4]) {
  return parts[3] + L"@" + parts[2] + L"." + parts[1] + L"." + parts[0];
}

}  // namespace

// The factory handed back is the one in effect, which may be the fallback. Setting it again
// restores the behaviour but leaves the slot marked as set, so a later change of the default is
// not seen; ResetProjectChildFactory clears the mark. The constructor asks for the factories, so
// projects that already exist keep their children.
TProjectChildFactory SetProjectChildFactory(TProjectChild kind, TProjectChildFactory factory) {
  TProjectChildFactory previous = Factory(kind);
  Slot(kind).set = factory;
  Slot(kind).isSet = true;
  return previous;
}

// Changes the fallback alone: a factory set for the kind, even a null one, still comes first.
void SetDefaultProjectChildFactory(TProjectChild kind, TProjectChildFactory factory) {
  Slot(kind).fallback = factory;
}

void ResetProjectChildFactory(TProjectChild kind) {
  Slot(kind).set = nullptr;
  Slot(kind).isSet = false;
}

std::uint32_t GetMPProgramVersion() { return programVersion.load(); }
void SetMPProgramVersion(std::uint32_t version) { programVersion.store(version); }

// ---- construction

TMPProject::TMPProject(IBlockObject* parent, std::uint32_t id, IMPProjectManager* manager)
    : TAllocProvider(parent, id, 0, BO_OPT_UNIQUE_NAMING),
      undo_(std::make_unique<TUndoManager>(static_cast<IBlockObject*>(this))),
      keys_(&CLSID_TKey, nullptr, 0, L"Vector", 0),
      allDevices_(nullptr, 256, L"AllDevices"),
      baseDevices_(this, 5, L"BaseDev"),
      thirdPartyDevices_(&CLSID_TThirdPartyDevice, this, 10, L"ThirdPartyDev", 0),
      lm8800Devices_(&CLSID_TUnsupportedDevice, this, 6, L"LM8800Dummy", 0),
      pdDevices_(&CLSID_TUnsupportedDevice, this, 8, L"PDDummy", 0),
      stageBoxes_(&CLSID_TThirdPartyDevice, this, 9, L"PDDummy", 0),
      netDevices_(&CLSID_TNetDevice, this, 13, L"NetDevice", 0),
      locationNames_(&CLSID_TLocationName, this, 16, L"LocationName", BO_OPT_NUMBER_BY_ID),
      cloneDevices_(&CLSID_TCloneDevice, this, 17, L"CloneDevice", 0),
      oldLocationNames_(
          std::make_unique<TBVVector<TIBString<std::uint32_t, 32>>>(this, 14, L"LocationName")),
      manager_(manager),
      // A project made by a manager it does not belong to still names the manager's file.
      fileName_(manager ? manager->GetFileName() : std::wstring()) {
  // The IDs given to the children are the ones under which DoIOObject looks for their blocks, 11
  // for the history and 2 for the global data for example, so the two places must change together.
  // A kind without a factory leaves its pointer null, which the methods below test for.
  history_ = dynamic_cast<IMPHistory*>(Child(TProjectChild::History, 11));
  docuData_ = dynamic_cast<IDocuData*>(Child(TProjectChild::DocuData, 15));
  logicMonitor_ = dynamic_cast<IMPLogicMonitor*>(Child(TProjectChild::LogicMonitor, 12));
  globalData_ = dynamic_cast<IGlobalData*>(Child(TProjectChild::GlobalData, 2));
  extraData_ = dynamic_cast<IExtraData*>(Child(TProjectChild::ExtraData, 7));
  generalData_ = dynamic_cast<IGeneralData*>(Child(TProjectChild::GeneralData, 0));

  SetClassInfo(&CLSID_TMPProject, TQRBVarParam());
  // Must come before the title and the project ID are set further down, as those calls find the
  // properties by name.
  RegisterProperties();
  ShareGlobalDataProperties(true);
  SetClassDefName(L"PROJECT");
  SetUniqueNamePrefix(L"PROJECT");
  SetFlag8();
  baseDevices_.SetFlag8();
  SetOwningProject(this);
  idProviders_ = std::make_unique<TGlobalIDProvider>(this, this);

  if (globalData_) {
    globalData_->InitNewProject();
    Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
    // A new project starts at the active data set, so HWInfoUpdateConfig finds nothing to update
    // in it. The 0 stored without a database makes that method return early too.
    globalData_->SetHWInfoVersion(database ? database->GetActiveDataSetID() : 0);
  }
  std::mt19937 random(static_cast<std::uint32_t>(std::time(nullptr)) ^
                      static_cast<std::uint32_t>(std::random_device{}()));
  // Both ends are included, so the letters run from A to Y. Four of them give 25 to the power of
  // 4, or 390625, different IDs, so two projects can end up with the same one.
  std::uniform_int_distribution<int> letter(L'A', L'Y');
  std::wstring projectID;
  for (int i = 0; i < 4; ++i) projectID += static_cast<wchar_t>(letter(random));
  SetNoIDCheck(false);
  SetPropertyText(L"Title", L"New Project");
  SetPropertyText(L"ProjectID", projectID);
  // The change handlers compare against this copy, so it has to match the property from the start.
  lastProjectID_ = projectID;
  // BeforeDoIO records a save only while this bit is set.
  flags_ |= 0x01;
  AddHistoryMessage(L"Created a new project", false);
}

TMPProject::~TMPProject() {
  // Set first, so that NotifyIDChange drops whatever ID changes are reported while the children
  // go.
  closing_ = true;
  idObservers_.clear();
  idProviders_.reset();
  // The shared property objects come from the global data, so they must leave the project's list
  // before DeleteChildren destroys that object; the loop at the end would otherwise meet them
  // after their owner is gone.
  ShareGlobalDataProperties(false);
  DeleteChildren();
  // What is still queued is dropped without being run, as its targets may have gone with the
  // children.
  afterLoadProcs_.clear();
  // XML-defined properties call back into their set while they go.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

IIDProviderCollection* TMPProject::GetIDProviderCollection() { return idProviders_.get(); }

void TMPProject::NotifyIDChange(std::uint32_t kind, ILogicID* id, ILogicProviderID* provider) {
  if (closing_) return;
  // Copied: an observer may leave while it is told.
  const std::vector<IIDChangeObserver*> observers = idObservers_;
  for (IIDChangeObserver* observer : observers) observer->IDChanged(kind, id, provider);
}

// Null and repeated registrations are ignored, so an observer is told once per change and one
// removal is enough.
void TMPProject::AddIDChangeObserver(IIDChangeObserver* observer) {
  if (observer && std::find(idObservers_.begin(), idObservers_.end(), observer) == idObservers_.end())
    idObservers_.push_back(observer);
}

void TMPProject::RemoveIDChangeObserver(IIDChangeObserver* observer) {
  idObservers_.erase(std::remove(idObservers_.begin(), idObservers_.end(), observer),
                     idObservers_.end());
}

IBlockObject* TMPProject::Child(TProjectChild kind, std::uint32_t childID) {
  TProjectChildFactory factory = Factory(kind);
  return factory ? factory(this, childID) : nullptr;
}

void TMPProject::DeleteChildren() {
  // The member is cleared before the object is announced and deleted, so code reached from either
  // step finds null and not a half-destroyed child. The block object is fetched first, while the
  // pointer is still there.
  auto drop = [](auto*& child) {
    if (!child) return;
    IBlockObject* object = child->AsBO();
    child = nullptr;
    AnnounceDelete(object);
    delete object;
  };
  drop(docuData_);
  drop(logicMonitor_);
  drop(globalData_);
  drop(extraData_);
  drop(generalData_);
  // The history goes last, so AddHistoryMessage still has a target while the other children are
  // being destroyed.
  drop(history_);
}

void TMPProject::RegisterProperties() {
  // The handlers are bound to this project: a description of its own.
  auto* access = new tacc(1, 1, TQRBChangeCallback{&TMPProject::BeforeProjectIDChange, this},
                          TQRBChangeCallback{&TMPProject::AfterProjectIDChange, this});
  // QRBMode has a getter, an empty setter and no storage: its value is worked out when it is read,
  // and DoIOObject does not stream it.
  auto* qrbMode = new tacc(TQRBGetter{&TMPProject::GetQRBModeValue, this}, TQRBVarParam(),
                           TQRBSetter{}, TQRBVarParam());
  TQRBPropertyInfoTypesEx descriptions[] = {
      TQRBPropertyInfoTypesEx(L"Title", &TitleType(), &tstorValue, &taccReadWrite, &tpresPlain),
      TQRBPropertyInfoTypesEx(L"ProjectID", &ProjectIDType(), &tstorValue, *access, &tpresPlain),
      TQRBPropertyInfoTypesEx(L"LastEditor", &EditorType(), &tstorValue, &taccReadWrite,
                              &tpresPlain),
      TQRBPropertyInfoTypesEx(L"LastChange", &ttypUInt32, &tstorValue, &taccReadWrite, &tpresPlain),
      TQRBPropertyInfoTypesEx(L"UserNote", &NoteType(), &tstorValue, &taccReadWrite, &tpresPlain),
      TQRBPropertyInfoTypesEx(L"QRBMode", &ttypBool, &tstorNone, *qrbMode, &tpresPlain),
  };
  delete access;
  delete qrbMode;
  AddProperties(descriptions, 6, PROP_GROUP_FIXED_NAME);
}

// Without an application object the value is false, the same as for a mode of 0 or below.
bool TMPProject::GetQRBModeValue(void*, TQRBPropertyData& out, const TQRBVarParam&) {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  out = TQRBPropertyData(app != nullptr && app->GetQRBMode() > 0);
  return true;
}

// The project's list receives the global data's own property objects, not copies, so a change made
// through either side is one and the same. The names are looked up in the global data again when
// sharing ends, so that call needs globalData_ still alive. Names the global data does not have
// are passed over.
void TMPProject::ShareGlobalDataProperties(bool share) {
  IQRBPropertyManager* global = globalData_ ? globalData_->AsPM() : nullptr;
  if (!global) return;
  for (const wchar_t* name : kSharedGlobalProperties) {
    IQRBProperty* property = global->GetProperty(name, false);
    if (!property) continue;
    if (share) AddPropertyObject(property);
    else RemovePropertyObject(property);
  }
}

// ---- block layout

// The class's values ("Customer", ...) go in a child block of their own after the children:
// the groups are searched for by ID within it, and the project's "Values" block shares the ID
// of a class's first group. A file without the block keeps the class's defaults.
void TMPProject::DoIODefinedValues(TBlockFilter* filter) {
  // A project without a class definition neither writes this block nor asks for it when reading.
  if (!GetClassDef()) return;
  TDefinedValues values(this);
  DoIOOwnedBO(filter, kDefinedValuesBlock, &values, kDefinedValuesBlockID);
}

void TMPProject::DoIOObject(TBlockFilter* filter) {
  BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
  // One list serves both directions, so the values are visited in the same order on reading and on
  // writing.
  for (const wchar_t* name : {L"Title", L"ProjectID", L"LastEditor", L"LastChange", L"UserNote"}) {
    if (IQRBProperty* property = GetProperty(name, false)) filter->DoIOProperty(property);
  }
  EndIO(filter);
  const std::uint32_t flags = filter->GetFlags();
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  // With 0x800 set, just the project's own values and the class-defined block pass through;
  // devices and other children stay out.
  if (!(flags & 0x800)) {
    // A child that the factory table cannot make (global data, history, ...) is absent: each
    // is asked by its own ID, so that no block is taken for another's.
    auto block = [&](const wchar_t* name, IBlockObject* object, std::uint32_t id) {
      DoIOOwnedBO(filter, name, object, id);
    };
    // The blocks are written, and asked for on reading, in this sequence, which does not follow
    // the IDs: 10 comes after 12. Moving a line would put a reader that goes by position out of
    // step with existing files. The general node (0) and the base devices (5) have no block here.
    block(L"GlobalData", globalData_ ? globalData_->AsBO() : nullptr, 2);
    block(L"&LM8800Devs", &lm8800Devices_, 6);
    block(L"ExtraData", extraData_ ? extraData_->AsBO() : nullptr, 7);
    block(L"&PDDevs", &pdDevices_, 8);
    block(L"&StageBoxDevs", &stageBoxes_, 9);
    if (!(flags & kNoHistoryModes)) block(L"History", history_ ? history_->AsBO() : nullptr, 11);
    // An older binary stream has no monitor block; the formats that name their blocks cannot
    // peek (0) and find the monitor by its name.
    const std::uint32_t next = reading && filter->GetResult() == BF_OK ? filter->PeekBlockID() : 0;
    // Writing includes the block whatever was peeked. On reading, an older stream shows 10 as the
    // next ID, so the monitor is passed over and the third-party devices are read from that place;
    // asking for 12 there would go wrong at the wrong block.
    if (!reading || (filter->GetResult() == BF_OK && (next == 12 || next == 0)))
      block(L"LogicMonitor", logicMonitor_ ? logicMonitor_->AsBO() : nullptr, 12);
    block(L"&ThirdPartyDevs", &thirdPartyDevices_, 10);
    block(L"&NetDevices", &netDevices_, 13);
    block(L"&OldLocationNames", oldLocationNames_.get(), 14);
    block(L"DocuData", docuData_ ? docuData_->AsBO() : nullptr, 15);
    block(L"&LocationNames", &locationNames_, 16);
    block(L"&CloneDevs", &cloneDevices_, 17);
  }
  DoIODefinedValues(filter);
  // The names of an older file now sit in oldLocationNames_. Turning them into objects is only
  // queued here and happens in the fixing phase of RunAfterLoadProcs, not in the middle of the
  // read.
  if (reading && filter->IsFileVersionLower(MP_VERSION_LOCATION_OBJECTS)) {
    TALProcInfo info;
    info.Version = MP_VERSION_LOCATION_OBJECTS;
    info.Proc = &TMPProject::ConvertLocationNamesProc;
    info.Obj = this;
    info.PhaseMask = plsFixing;
    AddAfterLoadProc(info);
  }
}

void TMPProject::BeforeDoIO(TBlockFilter* filter) {
  if (!filter || filter->GetDirection() != BF_DIR_WRITE || !(flags_ & 0x01)) return;
  // Passes over the tree (validation, repair, references) write without saving anything.
  // Nor is an object copy (an undo snapshot, the clipboard) a save.
  if (filter->GetFlags() & (kNoHistoryModes | BF_MODE_PASS | BF_MODE_OBJECT_COPY)) return;
  // Done before the blocks are written, so the file contains the record of its own save.
  RecordSave();
}

void TMPProject::AfterRead(TBlockFilter* filter) {
  if (!filter) return;
  // An undo puts back a state the project had in memory, editor and time of change included.
  if (Bo_ns::IsUndoRestoring()) return;
  // A writing filter counts here as well as a reading one, whatever the method's name suggests, so
  // editor and time of change are renewed in both cases. Other directions change nothing.
  const std::int32_t direction = filter->GetDirection();
  if ((direction == BF_DIR_READ || direction == BF_DIR_WRITE) &&
      !(filter->GetFlags() & kNoEditorModes))
    UpdateLastEditor();
}

// ---- names

TBVarString2* TMPProject::GetLabel() {
  // The Title property doubles as the label, so renaming the project in an editor changes its
  // title. The base label stands in while no such property is registered.
  if (auto* title = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Title"))) return title;
  return TMPObject::GetLabel();
}

std::wstring TMPProject::GetDefaultName() {
  return Platform::FormatW(L"%s %s", GetTypeName().c_str(), Text(this, L"ProjectID").c_str());
}

std::wstring TMPProject::GetDescriptionText() { return Text(this, L"Title"); }

// ---- devices and units

IBaseDevice* TMPProject::GetDevice(std::uint32_t deviceNumber) {
  // Number 0 is no device's: a device that carries it has not been numbered yet.
  if (deviceNumber == 0) return nullptr;
  // Every device of the project's lists joins the index as it is made, and values inside any
  // object ask here under their owner's locks: the lists themselves, outer locks of the
  // devices, are not looked into, also for a number that no device carries.
  return Qrbutil_ns::InterfaceCast<IBaseDevice>(allDevices_.TBOBaseVector::GetByID(deviceNumber));
}

IBlockObject* TMPProject::FindUnitItem(const TBUnitItemIdent& key) {
  // Zero is no valid number at either level, so a key without a unit gives null even when its
  // device exists.
  if (key.GetDevice() == 0 || key.GetUnit() == 0) return nullptr;
  IBaseDevice* device = GetDevice(key.GetDevice());
  IIOUnit* unit = device ? device->GetIOUnit(key.GetUnit()) : nullptr;
  return unit && unit->AsMPO() ? unit->AsMPO()->AsBO() : nullptr;
}

TValueRegistry* TMPProject::GetValueRegistry(int kind) {
  // Kinds count from 1 and the array from 0: kind 2, the one whose audio IDs ReInitAllAudioIDs
  // walks, is registries_[1], and the stream names in registries_[3] are kind 4.
  return kind >= 1 && kind <= 4 ? &registries_[kind - 1] : nullptr;
}

IBOBaseVector* TMPProject::GetHistoryItems() { return history_ ? history_->GetItems() : nullptr; }

IObjectTagManager* TMPProject::GetTagManager() {
  return docuData_ ? docuData_->GetTagManager() : nullptr;
}

// The 2 stands for the general and the global node, which keep indices 0 and 1 even when they are
// null. The lists summed here must be the ones GetTreeChild walks; the stage boxes are in neither.
unsigned TMPProject::GetTreeChildCount() {
  return baseDevices_.Size() + netDevices_.Size() + lm8800Devices_.Size() + pdDevices_.Size() +
         thirdPartyDevices_.Size() + cloneDevices_.Size() + 2;
}

IBlockObject* TMPProject::GetTreeChild(unsigned index) {
  if (index == 0) return generalData_ ? generalData_->AsBO() : nullptr;
  if (index == 1) return globalData_ ? globalData_->AsBO() : nullptr;
  // The rest of the index is reduced by the size of one list after another until it falls inside
  // one. With 3 base devices and 2 net devices, index 6 becomes 4, then 1, and gives the second
  // net device.
  index -= 2;
  for (TMPObjectVec* vector : {static_cast<TMPObjectVec*>(&baseDevices_), &netDevices_,
                               &lm8800Devices_, &pdDevices_, &thirdPartyDevices_, &cloneDevices_}) {
    if (index < vector->Size()) return vector->GetByIndex(index);
    index -= vector->Size();
  }
  return nullptr;
}

// ---- XML-defined part

IQRBXMLDefinitionProvider* TMPProject::GetXMLDefBuffer() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  return database ? database->GetXMLDefinitionProvider() : nullptr;
}

// An empty expression counts as fulfilled. Otherwise the value must be exactly 1: a result of 2 is
// as false as 0, and so is a failed evaluation or a missing evaluator.
bool TMPProject::CheckExpression(const std::wstring& text) {
  if (text.empty()) return true;
  IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator();
  std::int32_t value = 0;
  return evaluator && evaluator->EvaluateInt(text, this, value) && value == 1;
}

// ---- the project ID

void TMPProject::BeforeProjectIDChange(void* object, IQRBProperty*, const TQRBPropertyData&,
                                       TQRBPropertyData& newValue, int) {
  auto* project = static_cast<TMPProject*>(object);
  if (!project) return;
  // A value that is not a string counts as empty, and an empty or unchanged ID goes through
  // without the question.
  const std::wstring next = newValue.GetType() == VT_LPWSTR ? newValue.GetText() : std::wstring();
  if (next.empty() || next == project->lastProjectID_) return;
  bool streams = false;
  // The search stops at the first network device that provides AES67 streams, since one is enough
  // to make the question necessary.
  for (std::uint32_t i = 0; i < project->netDevices_.Size() && !streams; ++i) {
    auto* device = dynamic_cast<IBaseDevice*>(project->netDevices_.GetByIndex(i));
    streams = device && device->GetDeviceKind() == DEVKIND_NET && device->GetIOConfig() &&
              device->GetIOConfig()->ProvidesAES67Streams();
  }
  if (!streams) return;
  // An answer other than 6, the code for Yes, puts the old ID into the new value. The assignment
  // then changes nothing, and AfterProjectIDChange returns at its comparison.
  if (Qrbinfo_ns::InfoFormatter().ShowMessageID(kAskProjectIDChange, L"YN") != 6)
    newValue = TQRBPropertyData(project->lastProjectID_);
}

void TMPProject::AfterProjectIDChange(void* object, IQRBProperty*, const TQRBPropertyData&,
                                      TQRBPropertyData&, int) {
  auto* project = static_cast<TMPProject*>(object);
  if (!project) return;
  const std::wstring previous = project->lastProjectID_;
  const std::wstring current = Text(project, L"ProjectID");
  if (current == previous) return;
  // Stored before the devices are told, so that a nested call that finds the same ID returns at
  // the comparison above.
  project->lastProjectID_ = current;
  for (TMPObjectVec* vector :
       {&project->netDevices_, &project->cloneDevices_, &project->thirdPartyDevices_}) {
    for (std::uint32_t i = 0; i < vector->Size(); ++i) {
      auto* device = dynamic_cast<IMPObject*>(vector->GetByIndex(i));
      if (device && device->AsPM()) device->AsPM()->SetPropertyText(L"ProjectID", current);
    }
  }
  if (!previous.empty()) project->RenameStreamNames(previous, current, 0);
}

// The first character goes into the highest byte: "ABCD" gives 0x41424344. A short ID is filled
// with zero bytes at the low end, so "AB" gives 0x41420000, and characters after the fourth are
// ignored.
std::uint32_t TMPProject::GetProjectIDNumber() {
  const std::string bytes = Platform::ToCp1252(Text(this, L"ProjectID"));
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | (i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0u);
  return value;
}

// The opposite byte order to GetProjectIDNumber: "ABCD" gives 0x44434241. Here a short ID leaves
// the high bytes zero, so "AB" gives 0x00004241.
std::uint32_t TMPProject::GetProjectIDNumberLE() {
  const std::string bytes = Platform::ToCp1252(Text(this, L"ProjectID"));
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
  return value;
}

void TMPProject::UpdateLastEditor() {
  std::wstring user = Qrbutil_ns::GetCurrentUserName();
  if (user.empty()) user = L"(unknown)";
  SetPropertyText(L"LastEditor", user);
  // The property has 32 bits, so the time is narrowed; as an unsigned count of seconds since 1970
  // it lasts until 2106.
  SetPropertyUInt32(L"LastChange", static_cast<std::uint32_t>(std::time(nullptr)));
}

std::int32_t TMPProject::RelayProgress(std::int32_t eventCode, std::int32_t value) {
  std::int32_t answer = 0;
  // For these four codes the number of result infos is the answer when the event is not passed on;
  // otherwise it is replaced below by what the receiver returns.
  if (eventCode == 3 || eventCode == 4 || eventCode == 7 || eventCode == 8)
    answer = extraData_ ? static_cast<std::int32_t>(extraData_->GetResultInfoCount()) : 0;
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  // Nothing is sent while the manager is opening a project, nor for a project without a manager,
  // so callers then get the count above or 0.
  if (app && manager_ && !manager_->IsOpenInProgress())
    answer = static_cast<std::int32_t>(
        app->GetDispatcher().SendMessage(kWmRelayProgress, static_cast<std::uintptr_t>(eventCode),
                                         static_cast<std::intptr_t>(value)));
  return answer;
}

// ---- after-load procedures

void TMPProject::AddAfterLoadProc(const TALProcInfo& info) {
  // Entries are grouped by version and run in the order of the map, and within one version in the
  // order of their arrival. Duplicates are not looked for, so a second read queues its procedures
  // again; AddAfterLoadProcOnce is the form that avoids this.
  afterLoadProcs_[info.Version].push_back({info.Proc, info.Obj, info.PhaseMask});
}

void TMPProject::AddAfterLoadProcOnce(std::uint32_t version, TALProc proc, TALProcTarget* object) {
  auto& queue = afterLoadProcs_[version];
  // The same procedure for another object is an entry of its own. The phase mask is not compared,
  // so an entry queued for a different phase also counts as present.
  for (const ProcEntry& entry : queue)
    if (entry.proc == proc && entry.object == object) return;
  queue.push_back({proc, object, plsFixing});
}

void TMPProject::RemoveAfterLoadProc(const TALProcInfo& info) {
  // Looked up, not indexed: a removal adds no queue, as an object may remove its procedures
  // after the project has cleared them. An emptied queue stays: a run may be walking it. Every
  // entry goes: an object that is destroyed after several reads must leave none behind.
  const auto found = afterLoadProcs_.find(info.Version);
  if (found == afterLoadProcs_.end()) return;
  std::erase_if(found->second, [&](const ProcEntry& entry) {
    return entry.proc == info.Proc && entry.object == info.Obj;
  });
}

std::size_t TMPProject::CountAfterLoadProcs() const {
  std::size_t count = 0;
  for (const auto& [version, queue] : afterLoadProcs_) count += queue.size();
  return count;
}

void TMPProject::RunAfterLoadProcs(std::uint8_t phase) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  // A procedure may queue further ones, or run the queues itself and so drop the one being
  // walked: after each call the place is found again by its version and index, never through an
  // iterator held across the call.
  auto it = afterLoadProcs_.begin();
  std::size_t index = 0;
  while (it != afterLoadProcs_.end()) {
    auto& queue = it->second;
    if (index >= queue.size()) {
      // A queue with nothing left is removed here; one that still holds entries for another phase
      // stays for a later run.
      it = queue.empty() ? afterLoadProcs_.erase(it) : std::next(it);
      index = 0;
      continue;
    }
    // Entries of other phases stay in place and the index steps past them, so at this point it
    // equals the number of entries kept so far in the queue.
    if (!(queue[index].phaseMask & phase)) {
      ++index;
      continue;
    }
    const std::uint32_t version = it->first;
    // Copied and taken out before the call: if the procedure runs the queues itself, it does not
    // meet its own entry again, and the copy outlives the erased element.
    const ProcEntry due = queue[index];
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    if (log.GetMessageLevel() > 4)
      log.PrintMessage(
          0x2005, L"AfterLoadProc %p, Obj %08x, V%08x", reinterpret_cast<const void*>(due.proc),
          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(due.object)), version);
    if (due.proc) due.proc(due.object);
    it = afterLoadProcs_.find(version);
    if (it == afterLoadProcs_.end()) {
      // The queue disappeared during the call, for instance through a nested run. The walk goes on
      // with the version that follows it in the map; what was queued for an earlier version in the
      // meantime waits for another run.
      it = afterLoadProcs_.upper_bound(version);
      index = 0;
    } else {
      // The entry was erased, so the same index now names its successor: after the second of three
      // has run, index 1 is the former third. The procedure may also have removed entries, hence
      // the limit; an index equal to the size ends the queue.
      index = std::min(index, it->second.size());
    }
  }
  if (!loadNote_.empty()) AddHistoryMessage(loadNote_, true);
}

void TMPProject::ConvertLocationNames() {
  auto& old = *oldLocationNames_;
  const std::uint32_t count = old.Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    IMPObject* name = locationNames_.InsertNewObject(-1);
    if (!name) continue;
    // The old ID replaces the one the insertion gave, so that whatever refers to a location by its
    // number still finds the name.
    name->AsBO()->SetID(old[i].GetID(), 0);
    name->AsPM()->SetPropertyText(L"Label", old[i].TextRef());
  }
  // Emptied so that the names exist once, in the new list. A second run finds a count of 0,
  // converts nothing and adds no message.
  old.Clear();
  if (count)
    AddHistoryMessage(Platform::FormatW(L"Converted %d Location names", static_cast<int>(count)),
                      true);
}

// ---- hardware database and fitting

void TMPProject::HWInfoUpdateConfig() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!globalData_ || !database) return;
  const std::uint32_t current = globalData_->GetHWInfoVersion();
  const std::uint32_t newest = database->GetActiveDataSetID();
  // A stored version of 0 means that none was recorded, and a project at or above the active data
  // set is left as it is, so the update does not go backwards.
  if (current == 0 || current >= newest) return;
  oldHWInfoVersion_ = current;
  // The mark covers the walk through the children, during which mixers merely remember their
  // mounted units. UpdateMountedUnitsOfMixers therefore has to come after it is taken back.
  SetHWInfoUpdateRunning(true);
  TObjectsList notes;
  database->ListChangeMessages(newest, current, 1, &notes);
  for (std::uint32_t i = 0; extraData_ && i < notes.Count(); ++i)
    extraData_->AddResultInfo(1, 4, notes.GetItem(i).GetCaption());
  HWInfoUpdateChilds(current, newest);
  // The version packs 8, 8 and 16 bits, so 0x01020003 is shown as 1.2.3. This differs from the
  // program version in RecordSave, which has four parts of 8 bits.
  AddHistoryMessage(
      Platform::FormatW(L"Updated Config HWDB from %d.%d.%d to %d.%d.%d",
                        static_cast<int>(current >> 24), static_cast<int>((current >> 16) & 0xFF),
                        static_cast<int>(current & 0xFFFF), static_cast<int>(newest >> 24),
                        static_cast<int>((newest >> 16) & 0xFF), static_cast<int>(newest & 0xFFFF)),
      true);
  SetHWInfoUpdateRunning(false);
  // Stored after the children have been updated, so code that asks for the version during the walk
  // still gets the old one.
  globalData_->SetHWInfoVersion(newest);
  UpdateMountedUnitsOfMixers();
}

// A mixer only remembers the units mounted while the update runs; their mounted units join it
// now. A device that two device lists hold is visited once.
void TMPProject::UpdateMountedUnitsOfMixers() {
  // The devices are gathered before a mixer is touched, so no update runs inside the walk over the
  // device lists.
  std::vector<IBaseDevice*> devices;
  for (TMPObjectVec* vector :
       {static_cast<TMPObjectVec*>(&allDevices_), &netDevices_, &cloneDevices_, &thirdPartyDevices_,
        &lm8800Devices_, &pdDevices_, &stageBoxes_, static_cast<TMPObjectVec*>(&baseDevices_)}) {
    for (std::uint32_t i = 0; i < vector->Size(); ++i) {
      auto* device = dynamic_cast<IBaseDevice*>(vector->GetByIndex(i));
      if (device && std::find(devices.begin(), devices.end(), device) == devices.end())
        devices.push_back(device);
    }
  }
  for (IBaseDevice* device : devices) {
    TMPObjectVec* mixers = device->GetVirtualMixers();
    for (std::uint32_t i = 0; mixers && i < mixers->Size(); ++i)
      if (auto* mixer = dynamic_cast<IVirtualMixer*>(mixers->GetByIndex(i)))
        mixer->UpdateMountedUnits();
  }
}

void TMPProject::ReInitAllAudioIDs() {
  // The talkback's matrix device is refreshed ahead of the IDs, so they are updated with that
  // device already in its new state.
  ITalkbackSystem* talkback = globalData_ ? globalData_->GetTalkbackSystem() : nullptr;
  if (talkback) talkback->RefreshMatrixDevice();
  // A copy: a refresh may let an ID register anew while the walk runs.
  std::vector<IAudioID*> ids;
  if (TValueRegistry* registry = GetValueRegistry(2)) {
    ids.reserve(registry->size());
    for (Bo_ns::IRegisteredValue* value : *registry)
      if (auto* id = dynamic_cast<IAudioID*>(value)) ids.push_back(id);
  }
  for (IAudioID* id : ids) id->UpdateProviderInfo(nullptr, 0);
}

// Does nothing without a project, an application or a receiver for the message. The project itself
// is not sent: a receiver gets the kind and the object's address, so the object must be alive
// while the message is handled.
void ProjectChangeNotification(IMPProject* project, std::uint32_t kind, void* object) {
  auto* app = GetProcessQRBApp();
  if (!project || !app) return;
  Platform::Dispatcher& dispatcher = app->GetDispatcher();
  if (!dispatcher.HasReceiver(QRB_WM_PROJECT_CHANGED)) return;
  dispatcher.SendMessage(QRB_WM_PROJECT_CHANGED, kind, reinterpret_cast<Platform::LParam>(object));
}

// True when the network devices in the list all end up fitted, which includes a list without one.
// A device that cannot be fitted does not stop the loop, so those after it still get their turn.
bool TMPProject::UpdateHWFitting() {
  bool all = true;
  for (std::uint32_t i = 0; i < netDevices_.Size(); ++i) {
    auto* device = dynamic_cast<IBaseDevice*>(netDevices_.GetByIndex(i));
    if (!device || device->GetDeviceKind() != DEVKIND_NET) continue;
    device->UpdateHWFitting(false);
    if (device->GetFittingState() != FITSTATE_FITTED) all = false;
  }
  return all;
}

// ---- history

// Value 0 of the manager's version record; a project without a manager takes the process's.
std::uint32_t TMPProject::ProgramVersion() {
  Bo_ns::TBlockFilterVersion* versions = manager_ ? manager_->GetVersionRecord() : nullptr;
  return versions ? versions->fileVersion : GetMPProgramVersion();
}

void TMPProject::AddHistoryMessage(const std::wstring& text, bool hidden) {
  if (!history_) return;
  // The history is saved before the entry is added, so the state kept for undo is the one without
  // the message.
  if (undo_) undo_->SaveObject(history_->AsBO(), L"Add history message", L"", L"");
  IMPObject* entry = history_->AddItem();
  if (!entry || !entry->AsPM()) return;
  entry->AsPM()->SetPropertyBool(L"Hidden", hidden);
  entry->AsPM()->SetPropertyUInt32(L"MPVersion", ProgramVersion());
  entry->AsPM()->SetPropertyText(L"Message", text);
}

void TMPProject::RecordSave() {
  if (!history_) return;
  IBOBaseVector* items = history_->GetItems();
  const std::uint32_t count = items ? items->Size() : 0;
  auto* last = count ? dynamic_cast<IMPObject*>(items->GetByIndex(count - 1)) : nullptr;
  std::wstring edits;
  // The edits are asked for with the time of the previous save, so this has to happen before
  // lastSaveTime_ is overwritten below. Unlike AddHistoryMessage, this method saves no undo state
  // of its own.
  if (undo_) undo_->GetHistoryText(edits, static_cast<std::int32_t>(lastSaveTime_));
  std::wstring message;
  if (!edits.empty()) message = L"Recorded edit operations:\r\n\r\n" + edits + L"\n\n";
  lastSaveTime_ = static_cast<std::uint32_t>(std::time(nullptr));
  const std::uint32_t v = ProgramVersion();
  // The version holds four parts of 8 bits: 0x05010203 is written as V5.1.2.3.
  message +=
      Platform::FormatW(L"Saved with Mixplan V%d.%d.%d.%d as '%s'", static_cast<int>(v >> 24),
                        static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                        static_cast<int>(v & 0xFF), GetFileName().c_str());
  // Saving again with no edits in between, under the same version and file name, builds the same
  // message. The last entry is then reused, so repeated saves do not fill the history with equal
  // lines.
  IMPObject* entry = last;
  if (!entry || !entry->AsPM() || Text(entry->AsPM(), L"Message") != message)
    entry = history_->AddItem();
  if (!entry || !entry->AsPM()) return;
  entry->AsPM()->SetPropertyBool(L"Hidden", true);
  entry->AsPM()->SetPropertyUInt32(L"MPVersion", v);
  entry->AsPM()->SetPropertyText(L"Message", message);
}

void TMPProject::SetFileName(const std::wstring& fileName) {
  // The same lock guards the reading in GetFileName, so the string is not read while it is being
  // replaced.
  Qrbutil_ns::TBAutoLock lock(GetLockObject(), true, QRB_LOCK_SITE("TMPProject::SetFileName"));
  fileName_ = fileName;
}

std::wstring TMPProject::GetFileName() {
  Qrbutil_ns::TBAutoLock lock(GetLockObject(), false, QRB_LOCK_SITE("TMPProject::GetFileName"));
  // Without a manager the answer is empty, even when fileName_ holds a name. A stored name without
  // a folder is not used either; the project's title takes its place.
  if (!manager_) return {};
  if (ProjectFiles::HasFolder(fileName_)) return fileName_;
  return ProjectFiles::ProjectTitle(this);
}

// ---- queries

std::uint32_t TMPProject::CollectPotProviders(const std::uint32_t& types,
                                              std::uint8_t deviceNumber) {
  // The result is kept in a member that is refilled at each call, so a caller who needs it beyond
  // the next call must copy it, as ListPotProviders does.
  potProviderList_.clear();
  auto inSet = [&](std::uint8_t type) {
    // The set has one bit per type: 0x24 accepts types 2 and 5. The range test comes first,
    // because shifting by 32 or more is undefined.
    return type < POT_PROVIDER_TYPES && (types & (1u << type));
  };
  IBaseDevice* device = GetDevice(deviceNumber);
  IAllocProvider* alloc = device ? device->GetAllocProvider() : nullptr;
  if (alloc) {
    auto& providers = alloc->GetPotProviderIDs();
    // This sorts the allocation provider's own list in place, not a copy, which is why it is told
    // afterwards that its addresses have changed. The type's place in the order table decides
    // first, then the first address; a type outside the table gets 0xFF as its place.
    std::stable_sort(providers.begin(), providers.end(), [](IPotProviderID* a, IPotProviderID* b) {
      const auto key = [](IPotProviderID* p) {
        const std::uint8_t type = p->GetType();
        return std::make_pair(type < POT_PROVIDER_TYPES ? POT_PROVIDER_ORDER[type] : 0xFF,
                              p->GetFirstAddress());
      };
      return key(a) < key(b);
    });
    alloc->PotAddressesChanged();
    for (IPotProviderID* provider : providers)
      if (provider && provider->GetType() != 0 && inSet(provider->GetType()))
        potProviderList_.push_back(provider);
  }
  // Type 5 comes from the global encoders. They follow the device's providers and are added even
  // when the device number finds no device.
  if (inSet(5) && globalData_) {
    IBOBaseVector* encoders = globalData_->GetEncoders();
    for (std::uint32_t i = 0; encoders && i < encoders->Size(); ++i) {
      auto* encoder = dynamic_cast<IEncoder*>(encoders->GetByIndex(i));
      if (IPotProviderID* provider = encoder ? encoder->GetPotProvider() : nullptr)
        potProviderList_.push_back(provider);
    }
  }
  return static_cast<std::uint32_t>(potProviderList_.size());
}

IPotProviderID* TMPProject::GetPotProvider(const std::uint32_t& types, std::uint8_t deviceNumber,
                                           std::uint32_t index) {
  // The call refills the list before the index is applied, and an index past its end gives null.
  // The order is the one that ListPotProviders shows.
  return index < CollectPotProviders(types, deviceNumber) ? potProviderList_[index] : nullptr;
}

IMPObject* TMPProject::GetPotProviderObject(const std::uint32_t& types, std::uint8_t deviceNumber,
                                            std::uint32_t index) {
  IPotProviderID* provider = GetPotProvider(types, deviceNumber, index);
  return provider ? provider->GetOwner() : nullptr;
}

std::uint32_t TMPProject::ListPotProviders(const std::uint32_t& types, std::uint8_t deviceNumber,
                                           TObjectsList& list) {
  const std::uint32_t count = CollectPotProviders(types, deviceNumber);
  // Copied so that the loop does not depend on the member, which another collection made during
  // the calls below would clear.
  const std::deque<IPotProviderID*> providers = potProviderList_;
  for (std::uint32_t i = 0; i < count; ++i) {
    IMPObject* object = providers[i]->GetOwner();
    if (!object) {
      // A provider without an owner still takes a row, so in a list that was empty at the start,
      // row numbers agree with the index of GetPotProvider.
      list.Add(TListObject(0, L"(unknown)"));
      continue;
    }
    std::wstring caption = object->AsEO()->GetName();
    auto* unit =
        object->AsBO()->GetParent() ? dynamic_cast<IIOUnit*>(object->AsBO()->GetParent()) : nullptr;
    if (unit) caption += L" (" + unit->GetUnitName() + L")";
    list.Add(TListObject(object, *providers[i]->GetBasePointer(), caption.c_str()));
  }
  // The count includes entries that the list held before this call.
  return list.Count();
}

// Made on first use and kept for the project's life.
ICloneDeviceFinalizer* TMPProject::GetCloneDeviceFinalizer() {
  if (!cloneFinalizer_) cloneFinalizer_ = CreateCloneDeviceFinalizer(this);
  return cloneFinalizer_.get();
}

std::int32_t TMPProject::GetFreeLogicSenders() {
  std::int32_t senders = 0;
  for (std::uint32_t i = 0; i < netDevices_.Size(); ++i) {
    auto* device = dynamic_cast<IBaseDevice*>(netDevices_.GetByIndex(i));
    if (device && device->GetDeviceKind() == DEVKIND_NET &&
        device->AsMPO()->AsPM()->GetPropertyBool(L"SendLogicControl"))
      ++senders;
  }
  // Negative when more devices send than the constant allows: a limit of 8 with 9 senders gives
  // -1. Without the constant the limit is 0.
  return GetConst(L"MAX_LOGIC_SENDERS") - senders;
}

bool TMPProject::RenameStreamNames(const std::wstring& oldPart, const std::wstring& newPart,
                                   int level) {
  // The levels are the indices of SplitStreamName: 0 is the last part, 3 the one in front of the
  // at sign.
  if (level < 0 || level > 3) return false;
  bool renamed = false;
  for (IRegisteredValue* value : registries_[3]) {
    auto* name = dynamic_cast<IStreamNameID*>(value);
    if (!name) continue;
    std::wstring parts[4];
    const std::wstring text = name->GetText();
    if (!SplitStreamName(text, parts)) continue;
    parts[level] = oldPart;
    if (JoinStreamName(parts) != text) continue;
    parts[level] = newPart;
    // One rename is enough for the answer; a later name that stays must not hide it.
    if (name->SetText(JoinStreamName(parts))) renamed = true;
  }
  return renamed;
}

// The export needs the allocation providers and audio providers of the devices; until they
// exist the project has nothing to export.
namespace {

const wchar_t* RefExportAudioTypeName(std::uint32_t type) {
  // The position in the table is the type number, so obsolete entries must keep their places. A
  // number past the end gives an empty text.
  static const wchar_t* const kNames[21] = {
      L"",           L"PFL",      L"PGM", L"AUX",  L"(obsolete)", L"(obsolete)", L"(obsolete)",
      L"OF",         L"CF",       L"SOF", L"MIDI", L"Master Pgm", L"Master Aux", L"FP",
      L"(obsolete)", L"PreFader", L"SEL", L"TALK", L"SI",         L"VCA",        L"DMX"};
  return type < 21 ? kNames[type] : L"";
}

const wchar_t* RefExportFormatName(std::uint32_t format) {
  static const wchar_t* const kNames[4] = {L"Mono", L"Stereo", L"Surround 5.1", L"BaseAddrRange"};
  return format < 4 ? kNames[format] : L"";
}

void RefExportItemProviders(Bo_ns::IItemRegister* items, Bo_ns::TBlockFilterRefExport& filter) {
  if (!items) return;
  Bo_ns::TObjectsList definitions(nullptr, L"Definitions");
  items->ListIDDefinitions(definitions, true);
  // Definitions that share a schema name end up in one section, with the first schema found, and
  // the map puts the sections in the order of their names.
  std::map<std::wstring, Bo_ns::TObjectIDSchema*> schemas;
  for (std::uint32_t i = 0; i < definitions.Count(); ++i) {
    auto* definition = definitions.GetItemConst(i).GetObject<Bo_ns::IQRBItemIDDef>();
    Bo_ns::TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
    if (schema && schema->name) schemas.emplace(schema->name, schema);
  }
  for (const auto& [name, schema] : schemas) {
    const std::wstring section = Platform::FormatW(L"ItemProviders.%s", name.c_str());
    Bo_ns::TObjectsList providers(nullptr, L"Providers");
    items->ListProviders(schema, providers);
    for (std::uint32_t i = 0; i < providers.Count(); ++i) {
      const Bo_ns::TListObject& entry = providers.GetItemConst(i);
      Bo_ns::IQRBClass* object = entry.GetQRBClass();
      auto* provider = object ? dynamic_cast<Bo_ns::IItemIDProvider*>(object) : nullptr;
      if (!provider) continue;
      const unsigned id = provider->GetID();
      std::wstring key = entry.GetCaption();
      // The ID goes into the substitute key, for example NONAME_Key_12_, so that nameless
      // providers with different IDs stay apart within a section.
      if (key.empty()) key = Platform::FormatW(L"NONAME_%s_%u_", name.c_str(), id);
      std::wstring value = Platform::FormatW(L"Value(%u, 0x%08x)", id, id);
      Bo_ns::IBlockObject* owner = provider->GetOwner();
      Bo_ns::TUID uid;
      // A provider without an owner is marked as static. An owner with a UID is named by it, and
      // one without leaves the value as it is.
      if (!owner) value += L" STATIC ITEM";
      else if (owner->GetUIDAsTUID(&uid)) value += L" By UID " + uid.GetAsText();
      filter.AddEntry(section, key, value);
    }
  }
}

void RefExportAudioProviders(IBaseDevice* device, const std::wstring& name,
                             Bo_ns::TBlockFilterRefExport& filter) {
  // Providers of type 0 and those that give no audio ID are left out. The rest are listed by
  // ascending value and not in the order in which they were registered.
  std::vector<IAudioID*> ids;
  for (IAudioIDProvider* provider : device->GetProviderRegister())
    if (IAudioID* id = provider && provider->GetProviderType() != 0 ? provider->GetAudioID(0)
                                                                    : nullptr)
      ids.push_back(id);
  std::stable_sort(ids.begin(), ids.end(),
                   [](IAudioID* a, IAudioID* b) { return a->GetValue() < b->GetValue(); });
  const std::wstring section = name + L".AudioProviders";
  for (IAudioID* id : ids) {
    const std::uint8_t type = id->GetProviderType();
    const wchar_t* direction = id->IsOutput() ? L"OUT" : L"IN";
    // A card input or output is described by its direction alone; other types take the text from
    // the ID itself.
    const std::wstring typeText =
        type == AUDIO_PROVIDER_CARD_IO ? std::wstring(direction) : id->GetName(1, 0, 0, 1);
    const std::wstring nameText =
        Platform::FormatW(L"%s %s", RefExportAudioTypeName(type), direction);
    filter.AddEntry(section, Platform::FormatW(L"0x%08x", id->GetValue()),
                    Platform::FormatW(L"Type: %s Name:%s Format: %s", typeText.c_str(),
                                      nameText.c_str(), RefExportFormatName(id->GetFormat())));
  }
}

}  // namespace

void TMPProject::ExportReferences(const TRefExportTarget& target) {
  // A stream target gets the listing through a file of its own beside the temporary files.
  std::wstring fileName = target.FileName;
  if (target.Stream) {
    std::error_code error;
    // This form reports a failure through the error code and does not throw. The folder is then
    // empty and the file lands in the working directory. The project's address in the name keeps
    // the files of two projects in one process apart.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    fileName = (folder / Platform::FormatW(L"qrb_refexport_%p.txt", static_cast<void*>(this)))
                   .wstring();
  }
  {
    // The inner block ends the filter's life before the file is read back below, so nothing of the
    // listing is still held by it at that point.
    Bo_ns::TBlockFilterRefExport filter(fileName);
    RefExportItemProviders(AsIR(), filter);
    DumpProviders(L"Global", filter);
    for (std::uint32_t i = 0; i < allDevices_.Size(); ++i) {
      auto* device = dynamic_cast<IBaseDevice*>(allDevices_.GetByIndex(i));
      IMPObject* object = device ? device->AsMPO() : nullptr;
      IAllocProvider* allocation = object ? object->GetAllocProvider() : nullptr;
      // A device without an allocation provider is left out of both listings, its audio providers
      // included.
      if (!allocation) continue;
      Bo_ns::IQRBEditObject* edit = object->AsEO();
      const std::wstring name = edit ? edit->GetName() : std::wstring();
      allocation->DumpProviders(name, filter);
      RefExportAudioProviders(device, name, filter);
    }
    filter.Write(L"Project", this);
    filter.WriteListing();
  }
  // With a file as the target, the listing is already in its place.
  if (!target.Stream) return;
  std::ifstream file(std::filesystem::path(fileName), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  file.close();
  // A file that could not be read gives no bytes, and then nothing is written to the stream.
  if (!bytes.empty()) target.Stream->Write(bytes.data(), bytes.size());
  std::error_code error;
  // A failed removal is ignored, as the listing has been delivered by then.
  std::filesystem::remove(std::filesystem::path(fileName), error);
}

}  // namespace Mpd_ns
