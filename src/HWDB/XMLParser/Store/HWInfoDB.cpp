/*
 * Keeps the hardware database of the process: loads it, chooses the data set that queries answer
 * from, hands out fitters and writes the database out. Construction publishes the object and then
 * tries the requested sources in turn, XML, external file, compiled-in image, until one succeeds;
 * the data set with the highest version then becomes active. FActiveRoot holds that data set's ID,
 * and the look-ups of parts, view assistants and XML classes start from it through GetDSRoot.
 * Fitters live in a list of their own under fitterLock_ and leave the item register before they
 * are destroyed. Adding, reading or deleting a data set, or selecting another, gives the database
 * a new content stamp.
 */
#include "HWDB/XMLParser/Store/HWInfoDB.h"

#include <libxml/tree.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWDBClasses.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWStringList.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/XMLFilter.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Hwinfo_ns {

namespace {

// Set by the constructor of THWInfoDBImpl, not by CreateHWDB, and set back to null by its
// destructor if it still names that object.
IHWInfoDB* processDB = nullptr;

// Stamps are never given twice, so a database made where a deleted one lay still differs.
std::atomic<std::uint64_t> lastContentStamp{0};

auto& DBLog() { return Qrbinfo_ns::InfoFormatter(); }

// The filter's progress drives the loading task of the progress monitor.
void LoadProgress(void*, Bo_ns::TBlockFilter*, std::uint32_t total, std::uint32_t position) {
  // The monitor takes signed numbers, the filter counts unsigned. The first argument, which
  // ReadDatabase fills with the database, is not needed here.
  Qrbinfo_ns::OPM_SetMax(static_cast<std::int32_t>(total));
  Qrbinfo_ns::OPM_SetPosition(static_cast<std::int32_t>(position));
}

std::wstring MessagesText(Bo_ns::TBlockFilter& filter) {
  std::wstring text;
  filter.GetMessagesText(text);
  return text;
}

// The node with its children as one piece of XML text, without added indentation (level and format
// are both 0). Used by AddMessage to show where an import message comes from; without a buffer the
// text is empty.
std::wstring DBNodeText(xmlNode* node) {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return std::wstring();
  xmlNodeDump(buffer, node->doc, node, 0, 0);
  // The content still belongs to the buffer, so it is converted into a string of its own before
  // the buffer is freed.
  std::wstring text = Platform::FromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
  xmlBufferFree(buffer);
  return text;
}

// The elements of a list, taken out of it for the time of a read and given back after.
class THeldElements {
 public:
  // Takes the first element again and again until the list gives none, which keeps the order.
  // Remove only unlinks an element, so from here on this object is responsible for the pointers
  // until they are restored or discarded.
  explicit THeldElements(THWDBObjectVector& list) : list_(list) {
    while (IHWInfo* info = list_.GetInfoAt(0)) {
      elements_.push_back(info->GetBlockObject());
      list_.Remove(elements_.back());
    }
  }
  // Unless discarded, the held elements return.
  ~THeldElements() {
    // This runs on an early return and also when the read throws, so ReadDatabase needs no
    // restoring code of its own for the lists.
    if (!discarded_) Restore();
  }
  // A copy would hold the same pointers, and the elements would be inserted or deleted twice.
  THeldElements(const THeldElements&) = delete;
  THeldElements& operator=(const THeldElements&) = delete;

  // What the read left goes; the held elements return in their order.
  void Restore() {
    // Clearing comes first because a broken read may have left new elements in the list. This is
    // meant to run once: a second call would clear the list again with no held elements left to
    // put back.
    list_.ClearWithoutNotify();
    for (Bo_ns::IBlockObject* element : elements_) list_.InsertElem(-1, element, false);
    elements_.clear();
  }
  // The read replaced them: they are deleted, as the list's own clearing deletes its elements.
  void Discard() {
    // The list no longer knows these elements, so nobody else would delete them. The flag then
    // keeps the destructor from calling Restore, which would throw away the newly read contents.
    for (Bo_ns::IBlockObject* element : elements_) delete element;
    elements_.clear();
    discarded_ = true;
  }

 private:
  THWDBObjectVector& list_;
  std::vector<Bo_ns::IBlockObject*> elements_;
  bool discarded_ = false;
};

}  // namespace

// One version record shared by the binary and XML filters of this code. The constructor of the
// database fills it in, so it has to run before a filter is given the record.
Bo_ns::TBlockFilterVersion& HWDBVersions() {
  static Bo_ns::TBlockFilterVersion versions;
  return versions;
}

IHWInfoDB* GetHWInfoDB() { return processDB; }

// Makes the database and returns it through processDB. The classes are registered first because
// the lists create their elements by class ID. A failed load still leaves a database, only without
// loaded data; the caller learns of it from the log, not from a null result.
IHWInfoDB* CreateHWDB(THWDBSources& sources, const wchar_t* externalFile) {
  if (!AreHWDBClassesRegistered()) RegisterHWDBClasses();
  QRB_GUARDED(L"new THWInfoDBImpl(Sources, DbExtnlFile)",
              [&] { new THWInfoDBImpl(&sources, externalFile); });
  return processDB;
}

// Returns whether there was a database to delete. The classes are unregistered even when there was
// none, and only after the deletion, since the destructor still works with objects of those
// classes.
bool DeleteHWDB() {
  bool result = false;
  if (processDB) {
    delete processDB;
    processDB = nullptr;
    result = true;
  }
  UnregisterHWDBClasses();
  return result;
}

// ---- construction

THWInfoDBImpl::THWInfoDBImpl(THWDBSources* sources, const wchar_t* externalFile)
    : THWInfo(nullptr, 0),
      stringLists_(&ClassID_THWStringList, this, 5, L"StringList"),
      dataSets_(&ClassID_THWInfoRoot, this, 2, L"DataSet"),
      fitters_(&ClassID_THWFitter, this, 6, L"Fitter"),
      externalFile_(externalFile ? externalFile : L""),
      itemRegister_(std::make_unique<Bo_ns::TItemRegister>()) {
  // Published before Init, so that code running during the load can already reach this object
  // through GetHWInfoDB.
  processDB = this;
  DBLog().PrintMessage(0x2004, L"Created HWInfoDB Object");
  // Before any part is read: an interface finds its rule when its type is set.
  RegisterStandardInterfaceRules();
  FActiveRoot = 0;
  Bo_ns::TBlockFilterVersion& versions = HWDBVersions();
  // Filled in before Init, because ReadDatabase hands this record to its filter.
  versions.fileVersion = 0x08630000;
  versions.lowestSoftwareVersion = 0x08630000;
  versions.lowestFirmwareVersion = 0;
  versions.lowestReadableVersion = 0x02000000;
  // A null pointer counts as a set of 0, that is, no source named.
  const THWDBSources set = sources ? *sources : 0;
  bool initSuccess = false;
  QRB_GUARDED(L"InitSuccess = Init(Sources)", [&] { initSuccess = Init(set); });
  if (!initSuccess) DBLog().PrintMessage(0x2001, L"HWDB Init failed!");
  TouchContent();
}

// The counter is shared by all databases and raised atomically before use: after a last stamp of 7
// the next caller gets 8, and two threads at once get two different stamps. Whoever keeps an old
// stamp can compare it to notice a change.
void THWInfoDBImpl::TouchContent() { contentStamp_.store(++lastContentStamp); }

THWInfoDBImpl::~THWInfoDBImpl() {
  // The callback is told first, while the lists still stand. The calls use a null fitter and -1,
  // as in SetFittingCallback, which sends 2 and 1 where this sends 5.
  if (fittingCallback_) fittingCallback_(nullptr, 5, -1);
  currentList_ = nullptr;
  dataSets_.ClearWithoutNotify();
  {
    // Look-ups in the register come from other threads, so the fitters leave it before the list
    // destroys them, both under the one lock.
    Qrbutil_ns::TBAutoLock lock(fitterLock_, true, QRB_LOCK_SITE("THWInfoDBImpl::~THWInfoDBImpl"));
    UnregisterFitters();
    fitters_.ClearWithoutNotify();
  }
  stringLists_.ClearWithoutNotify();
  DBLog().PrintMessage(0x2004, L"Destroyed HWInfoDB Object");
  if (processDB == this) processDB = nullptr;
}

// Reads and writes with the same calls, the filter deciding the direction; their order is
// therefore the stored layout. A read overwrites FActiveRoot, which is why ReadDatabase keeps the
// old value. Fitters and messages are not streamed.
void THWInfoDBImpl::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOUInt32(L"FActiveRoot", &FActiveRoot);
  EndIO(f);
  // With this flag the object is streamed as its own values only, without the data sets and string
  // lists.
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* roots = &dataSets_;
  filter->DoIONamedBO(L"&DBRoots", &roots, 2);
  Bo_ns::IBlockObject* strings = &stringLists_;
  filter->DoIONamedBO(L"&StringList", &strings, 5);
}

// ---- loading

bool THWInfoDBImpl::Init(THWDBSources sources) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::Init");
  progress_.Start(L"Start HWDBs", 4);
  progress_.Step(1);
  bool success = false;
  if (HasHWDBSource(sources, HWDB_SRC_XML)) {
    // The XML sources are the developers' own; an installed program never reads them.
    if (IsHWDBDeveloperMode()) success = InitXML();
    else DBLog().PrintMessage(0x2004, L"HWDB: XML sources skipped outside developer mode");
    progress_.Step(1);
  }
  if (!success && HasHWDBSource(sources, HWDB_SRC_EXTERNAL)) {
    success = InitExternal();
    progress_.Step(1);
  }
  if (!success && HasHWDBSource(sources, HWDB_SRC_INTERNAL)) {
    success = InitInternal();
    progress_.Step(1);
  }
  // Runs after a failure too: with no data set GetNewestDataSet gives 0, which leaves nothing
  // selected.
  SelectNewestDataSet();
  progress_.Finish(true);
  return success;
}

// Imports into a fresh data set, which is deleted again if the import brings nothing new. Data
// sets already held stay untouched, unlike in ReadDatabase, which replaces them. Also the working
// part of ReimportXML.
bool THWInfoDBImpl::InitXML() {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::InitXML");
  IHWInfoRoot* root = AddDataSet();
  if (!root) {
    DBLog().PrintMessage(0x2002, L"InitXML error: Could not create new data set");
    return false;
  }
  // The importer works on root and ends with this block, before the data set may be deleted below.
  std::int32_t state = 0;
  {
    TXMLImport import(root, GetHWDBXMLFolder());
    state = import.Import();
  }
  // States above hisAlreadyImported count as success as well as hisOk; that state itself and the
  // remaining ones do not.
  if (state == hisOk || state > hisAlreadyImported) {
    DBLog().PrintMessage(0x2004, L"HWDB: loaded from the XML sources in %s",
                         GetHWDBXMLFolder().wstring().c_str());
    TouchContent();
    return true;
  }
  std::wstring text;
  // Not logged as an error: the data is there already, and only the new, superfluous data set has
  // to go. The comment and version are read here because the data set is deleted further down.
  if (state == hisAlreadyImported) {
    THWInfoRootInfo& info = root->GetRootInfo();
    text = Platform::FormatW(L"HWDB: InitXML - HWInfoDB(%s), version(0x%08X) hisAlreadyImported!",
                             info.Comment.c_str(), info.Version);
    DBLog().PrintMessage(0x2004, L"%s", text.c_str());
  } else {
    text = Platform::FormatW(L"InitXML error: failed to import. Error: %s",
                             TXMLImport::GetStateName(state).c_str());
    DBLog().PrintMessage(0x2002, L"%s", text.c_str());
  }
  // Only a re-import keeps the text for GetMessages; during the first load it is just logged.
  if (reimporting_) AddMessage(text, nullptr);
  dataSets_.DeleteObject(BlockOf(root->GetHWInfo()));
  TouchContent();
  return false;
}

bool THWInfoDBImpl::InitExternal() {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::InitExternal");
  return LoadExternal(externalFile_);
}

// Replaces the data sets and string lists by those in the stream, or leaves them as they were and
// returns false with the filter's messages in errors. The external file and the compiled-in image
// both come through here; the callers then mark where the data came from.
bool THWInfoDBImpl::ReadDatabase(Platform::Stream& stream, const wchar_t* progressText,
                                 std::wstring& errors) {
  Qrbinfo_ns::TOPMRunable task;
  task.Start(progressText, 0);
  // A file that breaks off half-way must not leave half a data set behind, nor take away the
  // data sets held before it: they wait outside their lists until the read has succeeded.
  THeldElements dataSets(dataSets_);
  THeldElements stringLists(stringLists_);
  // THeldElements covers the lists only, so the selection, which the read may overwrite, is kept
  // separately.
  const std::uint32_t activeRoot = FActiveRoot;
  Bo_ns::TBinaryFilter32 filter(&stream, Bo_ns::BF_MODE_CRC | Bo_ns::BF_MODE_NO_PREVIEW_CHECK,
                                &HWDBVersions());
  filter.SetProgress(Bo_ns::TBlockFilterProgress{this, &LoadProgress}, 100);
  filter.SetUseProgressMonitor(true);
  const std::int16_t result = filter.Read(L"HWI", this);
  task.Finish(result < 1);
  // Results of 1 and above are failures, 0 and below success. On return the two holders put the
  // old elements back.
  if (result >= 1) {
    errors = MessagesText(filter);
    FActiveRoot = activeRoot;
    return false;
  }
  // Dropped before the old elements are deleted, as the destructor does before it clears its
  // lists.
  currentList_ = nullptr;
  dataSets.Discard();
  stringLists.Discard();
  TouchContent();
  // The stored file holds the defines, not their namespaces: the index is built as after an
  // import, so that values show their names.
  for (std::uint32_t i = 0; i < dataSets_.Size(); ++i)
    if (auto* root = dynamic_cast<THWInfoRoot*>(dataSets_.GetInfoAt(i)))
      root->GetConsts().BuildNamespaces();
  return true;
}

// Marks all data sets in the list. After ReadDatabase has succeeded these are just the ones read,
// since the older ones were discarded.
void THWInfoDBImpl::SetDataSource(std::uint32_t source) {
  const std::uint32_t n = dataSets_.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (auto* root = dynamic_cast<THWInfoRoot*>(dataSets_.GetInfoAt(i)))
      root->GetRootInfo().DataSource = source;
}

bool THWInfoDBImpl::LoadExternal(const std::wstring& fileName) {
  const std::filesystem::path path = ResolveHWDBFile(fileName);
  std::error_code error;
  // The error code overload reports an unreadable path as false instead of throwing, so it ends in
  // the same message as a file that is not there.
  if (fileName.empty() || !std::filesystem::is_regular_file(path, error)) {
    DBLog().PrintMessage(0x2002, L"Error locating external HWDB: File not found: %s",
                         path.wstring().c_str());
    return false;
  }
  std::wstring errors;
  bool ok = false;
  try {
    Platform::FileStream stream(path, Platform::FileStream::Mode::Read);
    // If opening or reading throws, the holders inside ReadDatabase have restored the lists before
    // the handler below runs.
    ok = ReadDatabase(stream, L"Load external HWDB", errors);
  } catch (const std::exception& e) {
    errors = Platform::FromUtf8(e.what());
  }
  if (!ok) {
    DBLog().PrintMessage(0x2002, L"Error reading external HWDB: %s", errors.c_str());
    return false;
  }
  SwitchLanguage(L"");
  SetDataSource(HWDB_SOURCE_EXTERNAL);
  DBLog().PrintMessage(0x2004, L"HWDB: loaded from the external file %s", path.wstring().c_str());
  return true;
}

bool THWInfoDBImpl::InitInternal() {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::InitInternal");
  const THWDBImage image = GetCompiledInImage();
  // The stream gets its own copy of the image, so reading leaves the compiled-in data alone.
  Platform::MemoryStream stream(std::vector<std::uint8_t>(image.data, image.data + image.size));
  stream.SetPosition(0);
  std::wstring errors;
  if (!ReadDatabase(stream, L"Load internal HWDB", errors)) {
    DBLog().PrintMessage(0x2002, L"Failed InitDB to compiled-in data: %s", errors.c_str());
    return false;
  }
  SetDataSource(HWDB_SOURCE_INTERNAL);
  DBLog().PrintMessage(0x2004, L"HWDB: loaded from the compiled-in image");
  return true;
}

// ---- writing

bool THWInfoDBImpl::WriteHWDB(const std::wstring& fileName, bool compressed) {
  const std::filesystem::path path = ResolveHWDBFile(fileName);
  Platform::MemoryStream stream;
  std::uint32_t option = *GetBlockOptionRef();
  // Only the bit of value 2 is changed, the other options stay: 5 becomes 7 for a compressed file,
  // and 7 becomes 5 for an uncompressed one. The option stays set on the object after the write.
  option = compressed ? (option | 2u) : (option & ~2u);
  SetBlockOption(option);
  std::wstring errors;
  {
    // With a fixed time the filter keeps the time it is given instead of taking its own, so the
    // write time in the file does not differ from run to run. A value of 0 means no fixed time.
    const std::uint32_t fixedTime = GetHWDBFixedTime();
    Bo_ns::TBinaryFilter32 filter(
        &stream, Bo_ns::BF_MODE_CRC | (fixedTime ? Bo_ns::BF_MODE_KEEP_WRITE_TIME : 0u),
        &HWDBVersions());
    if (fixedTime) *filter.GetWriteTimeRef() = fixedTime;
    const std::int16_t result = filter.Write(L"HWI", this);
    if (result > 0) errors = MessagesText(filter);
  }
  if (errors.empty()) {
    // Written beside the target and renamed over it: a failed write leaves the last good file.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    try {
      stream.SaveToFile(temporary);
      std::filesystem::rename(temporary, path, error);
      if (error)
        errors = Platform::FormatW(L"cannot replace %s: %S", path.wstring().c_str(),
                                   error.message().c_str());
    } catch (const std::exception& e) {
      errors = Platform::FromUtf8(e.what());
    }
    // After a successful rename the temporary name is gone; it is removed only when saving or
    // renaming failed. The outcome of the removal does not matter, as the first error is the one
    // reported.
    if (!errors.empty()) std::filesystem::remove(temporary, error);
  }
  if (!errors.empty()) {
    DBLog().PrintMessage(0x2002, L"Error writing HWDB: %s", errors.c_str());
    return false;
  }
  return true;
}

// Streams the same objects as WriteHWDB, but the filter works on the target file itself, with no
// temporary file in between.
bool THWInfoDBImpl::WriteHWDBXML(const std::wstring& fileName) {
  Bo_ns::TXMLFilter filter(ResolveHWDBFile(fileName).wstring(), Bo_ns::BF_MODE_CRC,
                           &HWDBVersions());
  const std::int16_t result = filter.Write(L"HWI", this);
  if (result <= 0) return true;
  DBLog().PrintMessage(0x2002, L"Error writing HWDB to xml: %s", MessagesText(filter).c_str());
  return false;
}

// ---- data sets

IHWInfoRoot* THWInfoDBImpl::AddDataSet() {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::AddDataSet");
  if (dataSets_.Size() >= HWDB_MAX_DATA_SETS) return nullptr;
  TouchContent();
  return dynamic_cast<IHWInfoRoot*>(dataSets_.InsertNewInfo(-1));
}

// Reads a single data set from a stream of its own into an object that already exists, where
// ReadDatabase reads the whole database. Returns the filter's result, so a value of 1 or more is a
// failure.
std::int16_t THWInfoDBImpl::ReadDataSet(Platform::Stream* stream, IHWInfoRoot* dataSet,
                                        Bo_ns::TBlockFilter* parent) {
  if (!stream || !dataSet) return Bo_ns::BF_OBJECT_REQUIRED;
  Bo_ns::TBinaryFilter32 filter(stream, Bo_ns::BF_MODE_NO_PREVIEW_CHECK, &HWDBVersions());
  // A read nested in another reports to the outer filter's progress.
  if (parent) {
    filter.SetProgress(parent->GetProgress(), parent->GetProgressInterval());
    filter.SetUseProgressMonitor(parent->GetUseProgressMonitor());
  }
  const std::int16_t result = filter.Read(L"BO", BlockOf(dataSet->GetHWInfo()));
  // Done whatever the result, since a read that broke off may have changed part of the data set.
  TouchContent();
  return result;
}

bool THWInfoDBImpl::DeleteDataSet(std::uint32_t id) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::DeleteDataSet");
  IHWInfoRoot* root = GetDataSet(id);
  if (!root) return false;
  // A fitter works on one data set; the others keep theirs.
  {
    Qrbutil_ns::TBAutoLock lock(fitterLock_, true, QRB_LOCK_SITE("THWInfoDBImpl::DeleteDataSet"));
    // Backwards, because each drop closes the gap behind it: of three fitters, dropping index 1
    // moves index 2 down, and that one has been looked at already.
    for (std::uint32_t i = fitters_.Size(); i-- > 0;) {
      IHWInfo* info = fitters_.GetInfoAt(i);
      if (info && info->GetDSRoot() == root) DropFitter(info);
    }
  }
  if (id == FActiveRoot) {
    // The selection is taken away before the data set is deleted, so FActiveRoot does not name it
    // in the meantime; the newest of the remaining ones follows.
    SelectDataSet(0);
    dataSets_.DeleteObject(BlockOf(root->GetHWInfo()));
    SelectNewestDataSet();
  } else {
    dataSets_.DeleteObject(BlockOf(root->GetHWInfo()));
  }
  TouchContent();
  return true;
}

IHWInfoRoot* THWInfoDBImpl::GetDataSet(const std::uint32_t& id) {
  return Qrbutil_ns::InterfaceCast<IHWInfoRoot>(dataSets_.GetInfoByID(id));
}

// The data set with the highest version among those of the source, where 0 accepts any source. The
// comparison is strict, so of equal versions the first in the list wins; null if none fits.
IHWInfoRoot* THWInfoDBImpl::GetNewestDataSetBySource(std::int32_t dataSource) {
  IHWInfoRoot* best = nullptr;
  const std::uint32_t n = dataSets_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* root = dynamic_cast<IHWInfoRoot*>(dataSets_.GetInfoAt(i));
    if (!root) continue;
    const THWInfoRootInfo& info = root->GetRootInfo();
    if (dataSource != 0 && info.DataSource != static_cast<std::uint32_t>(dataSource)) continue;
    if (!best || info.Version > best->GetRootInfo().Version) best = root;
  }
  return best;
}

// Normally a plain look-up that leaves proposedID alone. During a re-import it answers false and
// proposes an unused ID instead, so that the same data can come in beside the held copy: with IDs
// 3 and 7 present the proposal is 8.
bool THWInfoDBImpl::DataSetExists(std::uint32_t id, std::uint32_t* proposedID) {
  if (reimporting_ && proposedID && dataSets_.Size() != 0) {
    std::uint32_t highest = 0;
    const std::uint32_t n = dataSets_.Size();
    for (std::uint32_t i = 0; i < n; ++i)
      if (IHWInfo* info = dataSets_.GetInfoAt(i))
        highest = std::max(highest, info->GetBlockObject()->GetID());
    *proposedID = highest + 1;
    return false;
  }
  return GetDataSet(id) != nullptr;
}

std::int32_t THWInfoDBImpl::ListDataSets(Bo_ns::TObjectsList& list) {
  const std::uint32_t n = dataSets_.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (IHWInfo* info = dataSets_.GetInfoAt(i))
      list.Add(Bo_ns::TListObject(info, static_cast<std::int32_t>(info->GetBlockObject()->GetID()),
                                  info->GetClassName().c_str(), 0));
  return Count(list);
}

// Returns true only if the selection changed. The ID is not looked up: one that no data set has is
// accepted, and GetDSRoot then finds nothing. 0 stands for no selection.
bool THWInfoDBImpl::SelectDataSet(std::uint32_t id) {
  if (id == FActiveRoot) return false;
  DBLog().PrintMessage(0x2004, L"HWDB: Selecting HWDB V%08x (was: V%08x)", id, FActiveRoot);
  FActiveRoot = id;
  TouchContent();
  return true;
}

// More than a query: it also logs the data set found and has it calculate its view hashes. The
// result is the version, which SelectNewestDataSet uses as an ID, so a data set's object ID has to
// equal its version to be found again.
std::uint32_t THWInfoDBImpl::GetNewestDataSet() {
  IHWInfoRoot* best = nullptr;
  {
    Qrbutil_ns::TBAutoLock lock(&dataSets_, false,
                                QRB_LOCK_SITE("THWInfoDBImpl::GetNewestDataSet"));
    const std::uint32_t n = dataSets_.Size();
    for (std::uint32_t i = 0; i < n; ++i) {
      auto* root = dynamic_cast<IHWInfoRoot*>(dataSets_.GetInfoAt(i));
      if (root && (!best || root->GetRootInfo().Version > best->GetRootInfo().Version)) best = root;
    }
  }
  // With no data set the answer is 0, the value that selects nothing.
  if (!best) return 0;
  const THWInfoRootInfo& info = best->GetRootInfo();
  DBLog().PrintMessage(0x2004, L"HWDB: GetNewestDataSet - HWInfoDB(%s), version(0x%08X)!",
                       info.Comment.c_str(), info.Version);
  if (auto* root = dynamic_cast<THWInfoRoot*>(best)) root->CalcViewHashes();
  return info.Version;
}

bool THWInfoDBImpl::SelectNewestDataSet() { return SelectDataSet(GetNewestDataSet()); }

IHWInfoRoot* THWInfoDBImpl::GetDSRoot() { return GetDataSet(FActiveRoot); }

IHWViewAssistant* THWInfoDBImpl::GetViewAssistant(std::uint32_t id) {
  IHWInfoRoot* root = GetDSRoot();
  Bo_ns::IBOBaseVector* list = root ? root->GetViewAssistants() : nullptr;
  return list ? dynamic_cast<IHWViewAssistant*>(list->GetByID(id)) : nullptr;
}

bool THWInfoDBImpl::ReleaseImages() {
  IHWInfoRoot* root = GetDSRoot();
  if (!root) return true;
  // Both results are taken before they are combined, so a failure of the first release does not
  // skip the second.
  const bool commands = root->ReleasePaintCmdImages();
  IHWMetafiles* metafiles = root->GetMetafiles();
  const bool pictures = metafiles ? metafiles->ClearCachedImages() : true;
  return commands && pictures;
}

// Here 0 is compared like any other source; it does not stand for all of them as in
// GetNewestDataSetBySource.
std::uint32_t THWInfoDBImpl::CountDataSets(std::int32_t dataSource) {
  std::uint32_t count = 0;
  const std::uint32_t n = dataSets_.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (auto* root = dynamic_cast<IHWInfoRoot*>(dataSets_.GetInfoAt(i)))
      if (root->GetRootInfo().DataSource == static_cast<std::uint32_t>(dataSource)) ++count;
  return count;
}

// Deletes the XML data sets that are not active, and first every fitter, including those working
// on data sets that stay. RemoveInactiveXMLDataSets does the same while keeping the other fitters.
// Returns whether a data set was deleted; the fitters do not count.
bool THWInfoDBImpl::PurgeDataSets() {
  {
    Qrbutil_ns::TBAutoLock lock(fitterLock_, true, QRB_LOCK_SITE("THWInfoDBImpl::PurgeDataSets"));
    UnregisterFitters();
    fitters_.Clear();
  }
  bool deleted = false;
  // From the end, so that a deletion does not shift the indexes still to come.
  for (std::uint32_t i = dataSets_.Size(); i-- > 0;) {
    auto* root = dynamic_cast<IHWInfoRoot*>(dataSets_.GetInfoAt(i));
    if (!root) continue;
    const std::uint32_t id = root->GetRootInfo().Version;
    if (root->GetRootInfo().DataSource == HWDB_SOURCE_XML && id != FActiveRoot) {
      dataSets_.DeleteObject(BlockOf(root->GetHWInfo()));
      deleted = true;
    }
  }
  if (deleted) TouchContent();
  return deleted;
}

void THWInfoDBImpl::RemoveInactiveXMLDataSets() {
  // Only the fitters of the deleted data sets go with them.
  std::vector<std::uint32_t> inactive;
  for (std::uint32_t i = 0; i < dataSets_.Size(); ++i)
    if (auto* root = dynamic_cast<IHWInfoRoot*>(dataSets_.GetInfoAt(i)))
      if (root->GetRootInfo().DataSource == HWDB_SOURCE_XML &&
          root->GetRootInfo().Version != FActiveRoot)
        inactive.push_back(root->GetRootInfo().Version);
  // The IDs were collected beforehand because DeleteDataSet changes the list that the loop above
  // walks through. It also drops the fitters of each data set under the lock.
  for (std::uint32_t id : inactive) DeleteDataSet(id);
}

// Imports the XML sources again beside the data already held. The flag turns a nested call away
// and changes two things on the way: DataSetExists proposes a new ID, and InitXML keeps its
// failure text as a message.
bool THWInfoDBImpl::ReimportXML() {
  if (reimporting_) return false;
  reimporting_ = true;
  // Lowers the flag on every way out, an exception from the import included; otherwise no later
  // re-import would start.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{reimporting_};
  return InitXML();
}

// The fitters stay in the list. Callers hold fitterLock_ and clear the list right after, within
// the same lock.
void THWInfoDBImpl::UnregisterFitters() {
  for (std::uint32_t i = 0; i < fitters_.Size(); ++i)
    if (auto* fitter = dynamic_cast<THWFitter*>(fitters_.GetInfoAt(i))) fitter->UnregisterItem();
}

// The caller holds fitterLock_. A null pointer is accepted and does nothing.
void THWInfoDBImpl::DropFitter(IHWInfo* info) {
  // The fitter leaves the register before it is destroyed: another device's look-up in the
  // register never meets a fitter half way through its destruction.
  if (auto* fitter = dynamic_cast<THWFitter*>(info)) fitter->UnregisterItem();
  if (Bo_ns::IBlockObject* block = BlockOf(info)) fitters_.DeleteObject(block);
}

// Makes a fitter from the factory if one is set, otherwise from the list's own element class, and
// returns it numbered, registered and bound to the active data set. Null if nothing could be made
// or the object is not a fitter.
IHWFitter* THWInfoDBImpl::CreateFitter(const std::wstring& name) {
  TFitterFactory factory = nullptr;
  void* factoryData = nullptr;
  {
    Qrbutil_ns::TBAutoLock lock(fitterLock_, false, QRB_LOCK_SITE("THWInfoDBImpl::CreateFitter"));
    // Copied together under the lock, so that a factory is not called with the data of another
    // that SetFitterFactory is just putting in its place.
    factory = fitterFactory_;
    factoryData = fitterFactoryData_;
  }
  // The fitter is made, and named below, outside the list's lock: its own property tables come
  // before the database in the lock order, and no other thread sees it yet.
  Bo_ns::IBlockObject* made = nullptr;
  if (factory) made = BlockOf(factory(&fitters_, factoryData));
  else made = fitters_.CreateElem();
  if (!made) return nullptr;
  auto* info = dynamic_cast<IHWInfo*>(made);
  auto* fitter = dynamic_cast<IHWFitter*>(made);
  {
    // One fitter at a time enters the list and is numbered: two devices asking at once get
    // two numbers.
    Qrbutil_ns::TBAutoLock lock(fitterLock_, true, QRB_LOCK_SITE("THWInfoDBImpl::CreateFitter"));
    fitters_.InsertElem(static_cast<std::uint32_t>(-1), made, factory != nullptr);
    // An object of some other kind has entered the list by now, so it is dropped from it again.
    if (!fitter || !info) {
      DropFitter(info);
      return nullptr;
    }
    // The database numbers its fitters within the range of their ID schema.
    std::uint32_t first = 1, last = 254;
    // The number is chosen after the insertion and under the same lock, from 1 to 254.
    // Registration follows it, so the register does not meet the fitter without its final ID.
    made->SetID(fitters_.GetHighestUniqueID(first, last), 0);
    if (auto* own = dynamic_cast<THWFitter*>(info)) {
      // The fitter's item enters the register with its state complete: a look-up of another
      // thread sees it whole or not at all.
      Qrbutil_ns::TBAutoLock registerLock(itemRegister_->GetLock(), true,
                                          QRB_LOCK_SITE("THWInfoDBImpl::CreateFitter"));
      own->RegisterItem(itemRegister_.get());
    }
  }
  made->InitAfterInsert();
  // The data set is the one active now; a later SelectDataSet does not rebind the fitter here.
  fitter->SetDSRoot(GetDataSet(FActiveRoot));
  fitter->SetName(name);
  fitter->SetEventHandler(fittingCallback_, fittingData_);
  return fitter;
}

// Applies to fitters made from now on. Without a factory the data is dropped too, and CreateFitter
// goes back to the list's own element class.
void THWInfoDBImpl::SetFitterFactory(TFitterFactory factory, void* data) {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, QRB_LOCK_SITE("THWInfoDBImpl::SetFitterFactory"));
  fitterFactory_ = factory;
  fitterFactoryData_ = factory ? data : nullptr;
}

// Takes a fitter out and deletes it, or returns false if the ID is unknown. DropFitter in contrast
// lets the list delete the fitter while the lock is held.
bool THWInfoDBImpl::ReleaseFitter(std::uint32_t fitterID) {
  Bo_ns::IBlockObject* block = nullptr;
  {
    // Look-up, unregistering and removal form one step: of two threads releasing the same ID, the
    // second finds nothing and returns false, so the fitter is deleted once.
    Qrbutil_ns::TBAutoLock lock(fitterLock_, true, QRB_LOCK_SITE("THWInfoDBImpl::ReleaseFitter"));
    IHWInfo* info = fitters_.GetByID(fitterID) ? fitters_.GetInfoByID(fitterID) : nullptr;
    block = BlockOf(info);
    if (!block) return false;
    if (auto* fitter = dynamic_cast<THWFitter*>(info)) fitter->UnregisterItem();
    fitters_.Remove(block);
    // Without a parent its destruction leaves the list alone.
    block->SetParent(nullptr);
  }
  // Out of the list and the register, the fitter is this thread's alone: it is deleted after the
  // lock, as its own locks come before the database's.
  Bo_ns::AnnounceDelete(block);
  delete block;
  return true;
}

std::uint32_t THWInfoDBImpl::ListChangeMessages(std::uint32_t upper, std::uint32_t lower,
                                                std::uint32_t unused, Bo_ns::TObjectsList* list) {
  IHWInfoRoot* root = GetDSRoot();
  return root ? root->GetChangeMessages(upper, lower, unused, list) : 0;
}

// Adds the parts of the active data set to the list; without an active data set nothing is added.
std::int32_t THWInfoDBImpl::ListParts(Bo_ns::TObjectsList& list) {
  auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
  if (!root) return Count(list);
  THWDBObjectVector& parts = root->GetParts();
  const std::uint32_t n = parts.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (IHWInfo* part = parts.GetInfoAt(i))
      list.Add(Bo_ns::TListObject(part, static_cast<std::int32_t>(part->GetBlockObject()->GetID()),
                                  part->GetClassName().c_str(), 0));
  return Count(list);
}

// Works on the part that is passed in, whichever data set it belongs to. A null part, or one that
// is not a THWPartInfo, gives null.
IHWPartMode* THWInfoDBImpl::GetPartMode(IHWPartInfo* part, std::uint32_t id) {
  auto* info = dynamic_cast<THWPartInfo*>(part);
  return info ? dynamic_cast<IHWPartMode*>(info->GetModes().GetInfoByID(id)) : nullptr;
}

IHWFctBlock* THWInfoDBImpl::GetFctBlock(IHWPartInfo* part, std::uint32_t id) {
  auto* info = dynamic_cast<THWPartInfo*>(part);
  return info ? info->FindFctBlock(id) : nullptr;
}

IHWPartInfo* THWInfoDBImpl::GetPartInfo(std::uint32_t partTypeID) {
  IHWInfoRoot* root = GetDSRoot();
  return root ? root->GetPart(partTypeID) : nullptr;
}

// ---- messages

void THWInfoDBImpl::AddMessage(const std::wstring& text, void* node) {
  std::wstring line = text;
  if (auto* xml = static_cast<xmlNode*>(node)) {
    std::wstring file;
    if (xml->doc && xml->doc->URL)
      file =
          std::filesystem::path(reinterpret_cast<const char*>(xml->doc->URL)).filename().wstring();
    line = Platform::FormatW(L"File %s %s, XML: %s", file.c_str(), text.c_str(),
                             DBNodeText(xml).c_str());
  }
  line += L"\r\n";
  messages_.Add(Bo_ns::TListObject(line));
}

// Hands out a copy and keeps the messages; SaveMessages empties them.
bool THWInfoDBImpl::GetMessages(Bo_ns::TObjectsList& list) {
  list.Assign(messages_);
  return list.Count() != 0;
}

// Writes the messages in code page 1252 and then forgets them. With no messages no file is written
// and the result is false; after a failed save they are kept, so the caller can try another file.
bool THWInfoDBImpl::SaveMessages(const std::wstring& fileName) {
  if (messages_.Count() == 0) return false;
  std::wstring text;
  for (std::uint32_t i = 0; i < messages_.Count(); ++i) {
    text += messages_.GetItemConst(i).GetCaption();
    text += L"\n";
  }
  const std::string bytes = Platform::ToCp1252(text);
  try {
    Platform::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    stream.SaveToFile(std::filesystem::path(fileName));
  } catch (const std::exception&) {
    return false;
  }
  messages_.Clear();
  return true;
}

// ---- fitting callback

std::int32_t THWInfoDBImpl::SetFittingCallback(THWFittingCallback callback, void* data) {
  if (callback == fittingCallback_ && data == fittingData_) return 0;
  if (fittingCallback_) fittingCallback_(nullptr, 2, -1);
  fittingCallback_ = callback;
  fittingData_ = data;
  if (fittingCallback_) fittingCallback_(nullptr, 1, -1);
  return 0;
}

void THWInfoDBImpl::GetFittingCallback(THWFittingCallback& callback, void*& data) {
  callback = fittingCallback_;
  data = fittingData_;
}

// ---- XML definitions

Bo_ns::IXMLClass* THWInfoDBImpl::GetXMLClass(const std::wstring& className) {
  auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
  if (!root) return nullptr;
  return dynamic_cast<Bo_ns::IXMLClass*>(
      root->GetXMLClasses().GetInfoByID(GetStringHash(className)));
}

// An unknown class adds nothing; the result is then the number of entries the list already had, or
// 0 without a list.
std::int32_t THWInfoDBImpl::ListGUIFrameControls(const std::wstring& className,
                                                 const std::wstring& frameName,
                                                 Bo_ns::TObjectsList* list) {
  if (Bo_ns::IXMLClass* xmlClass = GetXMLClass(className))
    xmlClass->ListGUIFrameControls(frameName, list);
  return list ? static_cast<std::int32_t>(list->Count()) : 0;
}

std::uint32_t THWInfoDBImpl::GetGUIFrameHash(const std::wstring& className,
                                             const std::wstring& frameName) {
  Bo_ns::IXMLClass* xmlClass = GetXMLClass(className);
  return xmlClass ? xmlClass->GetGUIFrameHash(frameName) : 0;
}

// Without the class the frame's own name serves as its label, so there is still something to show.
std::wstring THWInfoDBImpl::GetGUIFrameLabel(const std::wstring& className,
                                             const std::wstring& frameName) {
  Bo_ns::IXMLClass* xmlClass = GetXMLClass(className);
  return xmlClass ? xmlClass->GetGUIFrameLabel(frameName) : frameName;
}

Bo_ns::TGlobalDefBuffer* THWInfoDBImpl::GetXMLDefBuffer() {
  IHWInfoRoot* root = GetDSRoot();
  return root ? root->GetXMLDefBuffer() : nullptr;
}

}  // namespace Hwinfo_ns
