/*
 * Ties a project to one version of the hardware data and carries a copy of that data set in the
 * project file. On reading, the version numbers come first; the database's own data set of that
 * version is then preferred, and the stored copy is loaded only when the database has none. On a
 * project save the copy is streamed anew only if the version was changed since the last read and
 * the bytes no longer match the record of their last filling. That record, the byte stream and the
 * changed flag are the state shared by both directions.
 */
#include "QRBMPData/IOUnit/MPDataHWInfo.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TMPDataHWInfo =
    MakeClassID(0xA00151CC, 0xC6BE, 0x4EE2, {0xBD, 0xAD, 0x7B, 0xB4, 0x7A, 0x3C, 0xDA, 0xB5});

namespace {

// The saving of a project file (binary, JSON or wizard project); other writes carry no data set.
constexpr std::uint16_t kHWInfoProjectSaveKind = 2;
// Highest result code that still counts as success: 998 passes, 999 is a failure.
constexpr std::int16_t kHWInfoLastReadSuccess = 998;
constexpr std::uint32_t kHWInfoOriginProject = 4;

}  // namespace

IQRBClass* CreateMPDataHWInfo(IBlockObject* parent, TQRBClassInfo*&) {
  auto* made = new TMPDataHWInfo(parent, 0);
  made->IQRBClass::SetClassInfo(&CLSID_TMPDataHWInfo);
  return made;
}

TMPDataHWInfo::TMPDataHWInfo(IBlockObject* parent, std::uint32_t id)
    : TMPObject(parent, id, 0, 0), dataSet_(this, HWINFO_DATASET_BLOCK_ID) {
  SetClassInfo(&CLSID_TMPDataHWInfo, TQRBVarParam());
  const ttyp version(VT_UI4, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0xFFFFFFFF});
  TQRBPropertyInfoTypesEx d[] = {
      {L"ProjectHWInfoVersion", version, tstor(&projectVersion_, 0, 32), taccReadWrite,
       &tpresPlain},
      {L"DeclinedHWInfoVersion", version, tstor(&declinedVersion_, 0, 32), taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // The properties point straight at the two version members, so cached values have to be
  // refreshed here and after each direct write to them.
  RefreshCachedValues();
}

TMPDataHWInfo::~TMPDataHWInfo() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// With project version 5 and declined version 3, setting 7 leaves 7 and 5; setting 7 again returns
// false and changes nothing.
bool TMPDataHWInfo::SetProjectHWInfoVersion(std::uint32_t version) {
  if (version == projectVersion_) return false;
  declinedVersion_ = projectVersion_;
  projectVersion_ = version;
  // Only a read clears this flag. Saving leaves it set, so later saves depend on StillFilledFrom
  // to avoid needless refilling.
  changed_ = 1;
  RefreshCachedValues();
  return true;
}

void TMPDataHWInfo::DoIOObject(TBlockFilter* filter) {
  // The values block works on its own copy of the pointer, so the data set below is read or
  // written through the filter that was passed in.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOUInt32(L"ProjectHWInfoVersion", &projectVersion_);
  values->DoIOUInt32(L"DeclinedHWInfoVersion", &declinedVersion_);
  EndIO(values);
  if (filter->GetDirection() == BF_DIR_READ) {
    // The data set is looked up by projectVersion_, so the values block has to be complete before
    // ReadDataSet runs.
    RefreshCachedValues();
    ReadDataSet(filter);
  } else if (filter->GetDirection() == BF_DIR_WRITE) {
    WriteDataSet(filter);
  }
}

void TMPDataHWInfo::ReadDataSet(TBlockFilter* filter) {
  // Bytes from a file were not filled by this object, so the old record is dropped. With the flag
  // at 0 the next save writes them back unchanged.
  changed_ = 0;
  filledFrom_ = TFilledFrom{};
  if (filter->PeekBlockID() == HWINFO_DATASET_BLOCK_ID &&
      !(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN))
    DoIOOwnedBO(filter, L"&DataSet", &dataSet_, HWINFO_DATASET_BLOCK_ID);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database) return;
  // Asked before loading: a version the database already holds is selected directly and the stored
  // copy stays unused.
  const bool held = database->GetDataSet(projectVersion_) != nullptr;
  if (held) SelectForProject(database);
  else if (dataSet_.GetStream()->Size() != 0 && LoadStoredDataSet(database, filter))
    SelectForProject(database);
  // Checked after the load attempt, so a data set just added counts. If the project needs version
  // 9 and the newest one present is 8, the message is added.
  if (database->GetNewestDataSet() < projectVersion_)
    filter->AddMessage(BF_HWDB_INCOMPATIBLE, L"");
}

bool TMPDataHWInfo::LoadStoredDataSet(Hwinfo_ns::IHWInfoDB* database, TBlockFilter* filter) {
  Hwinfo_ns::IHWInfoRoot* root = database->AddDataSet();
  // Starts as an error, so that a data set that could not be added takes the failure path without
  // a read.
  std::int16_t result = BF_GENERAL_ERROR;
  TQRBMemoryStream* stream = dataSet_.GetStream();
  if (root) {
    // The stream may stand anywhere after the block was read; the database has to read from its
    // start.
    stream->SetPosition(0);
    result = database->ReadDataSet(stream, root, filter);
  }
  const std::uint32_t loaded = root ? root->GetRootInfo().Version : 0;
  // A stored data set of another version than the project's is not the project's data set:
  // kept, it would stand in the database beside (or in place of) one of that version.
  if (root && result <= kHWInfoLastReadSuccess && loaded == projectVersion_) {
    root->GetRootInfo().DataSource = kHWInfoOriginProject;
    return true;
  }
  Qrbinfo_ns::InfoFormatter().ShowMessageBox(
      0x20000000,
      Platform::FormatW(L"HWINFO-DB V%08x from project config could not be loaded!",
                        projectVersion_),
      L"O");
  // The pointer comparison makes sure that the data set removed under the loaded version is the
  // one just added, not another one already held under that number.
  if (root && loaded != projectVersion_ && database->GetDataSet(loaded) == root)
    database->DeleteDataSet(loaded);
  else
    database->DeleteDataSet(projectVersion_);
  return false;
}

void TMPDataHWInfo::SelectForProject(Hwinfo_ns::IHWInfoDB* database) {
  // The ID providers are reloaded only after a successful selection, as they would otherwise be
  // rebuilt for a data set that was not chosen.
  if (!database->SelectDataSet(projectVersion_)) return;
  IMPProject* project = GetProject();
  if (IIDProviderCollection* providers = project ? project->GetIDProviderCollection() : nullptr)
    providers->ReloadAll();
}

void TMPDataHWInfo::RefillDataSet(Hwinfo_ns::IHWInfoRoot* root) {
  // The data set as the database reads one back: its block under the file header of a data-set
  // stream (the database's cached copy of a data set holds the block alone).
  TQRBMemoryStream* stream = dataSet_.GetStream();
  // Stream and record are emptied first, so each early return leaves no bytes and a stamp of 0. An
  // empty stream is ignored when the project is read again.
  stream->Clear();
  filledFrom_ = TFilledFrom{};
  Hwinfo_ns::IHWInfo* info = root->GetHWInfo();
  IBlockObject* rootObject = info ? info->GetBlockObject() : nullptr;
  if (!rootObject) return;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  // Taken before the write: a change made while it runs leaves a stamp that no longer matches.
  const std::uint64_t stamp = database ? database->GetContentStamp() : 0;
  TBinaryFilter32 writer(stream, BF_MODE_NO_PREVIEW_CHECK, &Hwinfo_ns::HWDBVersions());
  // A failed write may leave partial bytes; they are cleared so that they cannot be saved as a
  // data set.
  if (writer.Write(L"BO", rootObject) > kHWInfoLastReadSuccess) {
    stream->Clear();
    return;
  }
  // Recorded only after a successful write, because size and checksum have to describe the
  // finished bytes.
  filledFrom_ = Describe(stamp, root, stream);
}

TMPDataHWInfo::TFilledFrom TMPDataHWInfo::Describe(std::uint64_t contentStamp,
                                                   Hwinfo_ns::IHWInfoRoot* root,
                                                   TQRBMemoryStream* bytes) {
  TFilledFrom made;
  made.contentStamp = contentStamp;
  made.root = root;
  const Hwinfo_ns::THWInfoRootInfo& info = root->GetRootInfo();
  made.version = info.Version;
  made.timestamp = info.Timestamp;
  made.dataSource = info.DataSource;
  made.comment = info.Comment;
  made.size = bytes->Size();
  // Size and checksum cover the stream's bytes, while the fields above identify the data set they
  // came from.
  made.crc = Qrbutil_ns::CalcCrc32(bytes->Memory(), static_cast<std::size_t>(bytes->Size()));
  return made;
}

bool TMPDataHWInfo::StillFilledFrom(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWInfoRoot* root) {
  const TFilledFrom& was = filledFrom_;
  // A database that does not stamp its changes cannot say that nothing changed.
  if (was.contentStamp == 0 || !database || database->GetContentStamp() != was.contentStamp)
    return false;
  TQRBMemoryStream* bytes = dataSet_.GetStream();
  // The size test comes before Describe and spares the checksum when the length already differs.
  // Empty bytes always lead to a refill.
  if (bytes->Size() != was.size || bytes->Size() == 0) return false;
  // The stamp was compared above and is only passed through. The checksum catches bytes altered at
  // equal length, which is possible because GetDataSetStream hands the stream out.
  const TFilledFrom now = Describe(was.contentStamp, root, bytes);
  return now.root == was.root && now.version == was.version && now.timestamp == was.timestamp &&
         now.dataSource == was.dataSource && now.comment == was.comment && now.crc == was.crc;
}

void TMPDataHWInfo::WriteDataSet(TBlockFilter* filter) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWInfoRoot* root = database ? database->GetDataSet(projectVersion_) : nullptr;
  IMPProject* project = GetProject();
  // Leaves without a data-set block when the database lacks the project's version, there is no
  // project, or the running operation is not a project save.
  if (!root || !project || project->GetOperationWord() != kHWInfoProjectSaveKind) return;
  if (filter->GetFlags() & BF_MODE_ANALYSE) {
    Hwinfo_ns::IHWInfo* info = root->GetHWInfo();
    // Analysis gets the live object tree in place of the stored bytes, and neither refills the
    // stream nor touches its record.
    if (IBlockObject* rootObject = info ? info->GetBlockObject() : nullptr)
      DoIOOwnedBO(filter, L"HWDB Project, analyzed", rootObject, HWINFO_DATASET_BLOCK_ID);
    return;
  }
  // An unchanged version skips the comparison entirely, and the bytes at hand are written as they
  // are.
  if (changed_ && !StillFilledFrom(database, root)) RefillDataSet(root);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN))
    DoIOOwnedBO(filter, L"&DataSet", &dataSet_, HWINFO_DATASET_BLOCK_ID);
}

}  // namespace Mpd_ns
