/*
 * Stands between the application and the loaded hardware data: callers choose a data set, fetch a
 * part by its type number and pass that part back to ask for its members. The calls share the data
 * sets with the active id, the string lists, the name hash, the messages and the fitters. Loading
 * and selecting come first, since the article import, for one, stops with a message when GetDSRoot
 * gives null. The hash maps and the fitter list have a lock each, while the content stamp and the
 * current string list are atomics. Code that changes the data sets or the active id has to call
 * TouchContent afterwards.
 */
#pragma once
// THWInfoDBImpl: the one hardware database of the process. It holds up to 32 data sets (one
// of them active), loads itself from the XML sources, an external database file or the
// compiled-in image, writes the database file and answers the application's questions.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <shared_mutex>
#include <unordered_map>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/XMLClassDef.h"
#include "QRBUtil/SyncObject.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Hwinfo_ns {

// The forward declaration is enough while this header only passes fitters by pointer; a source
// that calls a fitter's members or deletes one has to include the full definition.
class THWFitter;
class THWStringList;
class THWInfoRoot;

constexpr std::uint32_t HWDB_MAX_DATA_SETS = 32;

// The version record of every read and write of the database format.
Bo_ns::TBlockFilterVersion& HWDBVersions();

// One object carries all five interfaces, and each base may sit at its own address inside it.
// Conversions between them must go through the compiler or dynamic_cast: a pointer to one base
// that passes through void* and comes back as another would point to the wrong place.
class THWInfoDBImpl : public THWInfo,
                      public IHWInfoDB,
                      public IHWFittingProvider,
                      public Bo_ns::IQRBXMLDefinitionProvider,
                      public IQRBLanguageProvider {
 public:
  THWInfoDBImpl(THWDBSources* sources, const wchar_t* externalFile);
  ~THWInfoDBImpl() override;

  // The text is a literal and does not follow a rename of the class or its namespace, so it has to
  // be changed by hand together with them.
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWInfoDBImpl"; }
  std::wstring GetClassName() override { return L"HW Info database"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IHWDBMessageProvider
  std::uint32_t ListChangeMessages(std::uint32_t upper, std::uint32_t lower, std::uint32_t unused,
                                   Bo_ns::TObjectsList* list) override;

  // Data sets
  IHWInfoRoot* AddDataSet() override;
  std::int16_t ReadDataSet(Platform::Stream* stream, IHWInfoRoot* dataSet,
                           Bo_ns::TBlockFilter* parent) override;
  bool DeleteDataSet(std::uint32_t id) override;
  // The id comes by const reference, unlike in the neighbouring calls, and must stay so as long as
  // the interface declares it that way: an override has to match the parameter types exactly.
  IHWInfoRoot* GetDataSet(const std::uint32_t& id) override;
  IHWInfoRoot* GetNewestDataSetBySource(std::int32_t dataSource) override;
  bool DataSetExists(std::uint32_t id, std::uint32_t* proposedID) override;
  // The caller supplies the list object and keeps it; the int32 result has the same type that the
  // private helper Count gives for a list.
  std::int32_t ListDataSets(Bo_ns::TObjectsList& list) override;
  bool SelectDataSet(std::uint32_t id) override;
  // Gives the stored id as it is and does not look the data set up. Code that needs the data
  // itself asks GetDSRoot and tests the pointer.
  std::uint32_t GetActiveDataSetID() override { return FActiveRoot; }
  std::uint32_t GetNewestDataSet() override;
  bool SelectNewestDataSet();
  // The result can be null when no data set is selected or present, so test it before use.
  // ImportEKS does this ahead of reading its file and returns false with a message in that case.
  IHWInfoRoot* GetDSRoot() override;
  std::uint32_t CountDataSets(std::int32_t dataSource) override;

  // Parts and their members.
  std::int32_t ListParts(Bo_ns::TObjectsList& list) override;
  std::int32_t GetWizardPartTypes(std::int32_t wizardMode, Bo_ns::TObjectsList& list) override;
  // Turns a part type number into the part object that most of the following queries take as their
  // first argument. Ids of signals, interfaces, logics and the like are passed together with their
  // part, so keep the two together.
  IHWPartInfo* GetPartInfo(std::uint32_t partTypeID) override;
  std::int32_t ListPartOptions(IHWPartInfo* part, std::uint32_t modeBits,
                               const std::wstring& keyword, Bo_ns::TObjectsList& list) override;
  std::int32_t ListInterfaceOptions(IHWInterface* interface, const std::wstring& keyword,
                                    Bo_ns::TObjectsList& list) override;
  std::int32_t ListPatches(IHWPartInfo* part, Bo_ns::TObjectsList& list) override;
  std::int32_t ListProperties(IHWPartInfo* part, std::uint32_t unused,
                              Bo_ns::TObjectsList& list) override;
  IHWProperty* GetProperty(IHWPartInfo* part, std::uint32_t id) override;
  std::int32_t ListPartModes(IHWPartInfo* part, Bo_ns::TObjectsList& list) override;
  IHWPartMode* GetPartMode(IHWPartInfo* part, std::uint32_t id) override;
  std::int32_t ListFctBlocks(IHWPartInfo* part, Bo_ns::TObjectsList& list) override;
  IHWFctBlock* GetFctBlock(IHWPartInfo* part, std::uint32_t id) override;
  std::int32_t ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits, Bo_ns::TObjectsList& list,
                              IUnitPortManager* ports) override;
  // Differs from the overload above by the extra resource name in the third place. The number of
  // arguments decides which one is called, so giving either a default argument could make calls
  // ambiguous.
  std::int32_t ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits,
                              const wchar_t* resourceName, Bo_ns::TObjectsList& list,
                              IUnitPortManager* ports) override;
  std::int32_t ListInterfacesOfType(IHWPartInfo* part, std::uint32_t modeBits,
                                    const std::wstring& type, Bo_ns::TObjectsList& list) override;
  IHWInterface* GetInterface(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override;
  std::int32_t ListSignals(IHWPartInfo* part, std::uint32_t modeBits, Bo_ns::TObjectsList& list,
                           std::uint32_t direction) override;
  IHWSignal* GetSignal(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override;
  std::int32_t ListLogics(IHWPartInfo* part, std::uint32_t modeBits,
                          Bo_ns::TObjectsList& list) override;
  IHWLogic* GetLogic(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override;
  IHWChannel* GetSignalChannel(IHWSignal* signal, std::uint32_t id) override;
  std::int32_t ListSignalChannels(IHWSignal* signal, Bo_ns::TObjectsList& list,
                                  THWQChannels* query) override;
  std::int32_t GetSignalChannelVector(IHWSignal* signal, Bo_ns::IBOBaseVector** vector) override;
  std::int32_t ListPartChannels(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list, THWQChannels* query) override;
  IHWPartView* GetPartView(IHWPartInfo* part, std::uint32_t id) override;
  std::int32_t ListPartViews(IHWPartInfo* part, Bo_ns::TObjectsList& list) override;
  std::int32_t ListViewPaintCmds(IHWPartView* view, Bo_ns::TObjectsList& list,
                                 IUnitPortManager* ports) override;
  std::int32_t ListSubParts(IHWPartInfo* part, std::uint32_t modeBits,
                            Bo_ns::TObjectsList& list) override;
  std::int32_t ListComponents(IHWPartInfo* part, std::uint32_t modeBits,
                              Bo_ns::TObjectsList& list) override;
  std::int32_t ListRelatedParts(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list) override;
  IHWPartCombi* GetSubPart(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override;
  IHWPartCombi* GetSubPartByPort2ID(IHWPartInfo* part, std::uint32_t modeBits,
                                    std::uint32_t value) override;
  IHWKey* GetKeyInfo(IHWPartInfo* part, std::uint32_t keyNumber, std::uint32_t modeBits) override;
  std::int32_t ListKeyInfos(IHWPartInfo* part, std::uint32_t modeBits,
                            Bo_ns::TObjectsList& list) override;
  IHWDisplay* GetDisplayInfo(IHWPartInfo* part, std::uint32_t position,
                             std::uint32_t modeBits) override;
  std::int32_t ListDisplayInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list) override;
  IHWEncoder* GetEncoderInfo(IHWPartInfo* part, std::uint32_t position,
                             std::uint32_t modeBits) override;
  std::int32_t ListEncoderInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list) override;
  std::int32_t ListDisplayLines(IHWDisplay* display, Bo_ns::TObjectsList& list) override;
  IHWDisplayLine* GetDisplayLine(IHWPartInfo* part, std::uint32_t position,
                                 std::uint32_t lineID) override;
  IHWRouting* GetRouting(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override;
  std::int32_t ListDefinesOfNamespace(const std::wstring& nameSpace,
                                      Bo_ns::TObjectsList& list) override;

  // Loading and writing
  bool WriteHWDB(const std::wstring& fileName, bool compressed) override;
  bool WriteHWDBXML(const std::wstring& fileName) override;
  bool LoadExternal(const std::wstring& fileName) override;
  // false, with a message, when the file or the active data set is missing.
  bool ImportEKS(const std::wstring& fileName) override;

  bool HasKeyTerm(const std::wstring& keyword, const std::wstring& term) override;

  // Strings and defines
  bool FindDefine(const std::wstring& name) override;
  bool SwitchLanguage(const std::wstring& language) override;
  TConstValue GetDefineByName(const std::wstring& name) override;
  std::wstring GetDefineName(const std::wstring& nameSpace, std::uint32_t value) override;
  bool HasText(std::uint32_t id) override;
  // Looks like a plain read, but the first text asked for also chooses the default string list if
  // there is none yet. That is why currentList_ is atomic and why a text query can change the
  // state of the database.
  std::wstring GetText(const std::wstring& key) override;
  std::wstring GetTextByID(std::uint32_t id) override;
  std::int32_t DumpDefines() override;

  std::int32_t ListAutoConnects(IHWPartInfo* part, std::uint32_t modeBits,
                                std::uint32_t interfaceNumber, Bo_ns::TObjectsList& list) override;
  // Takes the part type number as GetPartInfo does, so the caller needs no part object. The name
  // is hashed on the way, and a name not seen before is entered in the hash maps; do not call this
  // while holding hashLock_, because a shared_mutex cannot be locked twice by the same thread.
  TConstValue GetPartConst(std::uint32_t partTypeID, std::uint32_t modeBits,
                           const std::wstring& name) override;
  std::uint32_t GetMetaElemCount(IHWPartInfo* part) override;
  // The new fitter is kept in the database's own fitter list. The caller hands it back through
  // ReleaseFitter and does not delete it, or the list would keep a dead pointer.
  IHWFitter* CreateFitter(const std::wstring& name) override;
  // Works by the fitter's number and not by its pointer, which is why the numbering is guarded by
  // the same lock as the list.
  bool ReleaseFitter(std::uint32_t fitterID) override;
  // Makes the fitters that CreateFitter hands out in place of the class broker's THWFitter
  // (null: the broker's again); the factory's fitter is made with the fitter list as parent.
  using TFitterFactory = THWFitter* (*)(Bo_ns::IBlockObject* parent, void* data);
  // The data pointer is handed back to the factory as its second argument. The database sees it
  // only as void*, so whoever sets it must keep the object behind it alive for as long as the
  // factory is in place.
  void SetFitterFactory(TFitterFactory factory, void* data);

  bool GetMessages(Bo_ns::TObjectsList& list) override;
  bool SaveMessages(const std::wstring& fileName) override;

  std::int32_t ListKeyTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list,
                            IHWInfoRoot* dataSet) override;
  std::wstring GetKeyTerm(const std::wstring& keyword) override;
  std::uint32_t GetWizardAudioTypes(std::int32_t wizardMode,
                                    std::set<std::uint32_t>& types) override;
  std::int32_t FindConfigControlAction(IQRBConfigurableControl* control) override;
  bool LinkConfigControl(IQRBConfigurableControl* control, Bo_ns::IQRBClass* context) override;
  std::int32_t RunConfigControlAction(const std::wstring& link, std::uint8_t event,
                                      Bo_ns::TObjectsList* list,
                                      Bo_ns::IQRBClass* context) override;
  std::uint32_t GetKeyTermValue(const std::wstring& keyword) override;
  std::uint32_t GetDefineID(const std::wstring& a, const std::wstring& b) override;
  std::uint32_t GetDefinePort(const std::wstring& a, const std::wstring& b) override;
  std::uint32_t GetDefineMaxNumber(const std::wstring& a, const std::wstring& b) override;
  std::int32_t ListViewAssistants(std::uint32_t flagMask, Bo_ns::TObjectsList& list) override;
  IHWViewAssistant* GetViewAssistant(std::uint32_t id) override;
  // Failures are explained here while the failing call itself just returns false. xmlNode is null
  // when the text has no XML element behind it, as in the article import, which passes nullptr
  // each time.
  void AddMessage(const std::wstring& text, void* xmlNode) override;
  bool ReleaseImages() override;
  bool FilterByItemStatus(Bo_ns::TObjectsList& list, std::uint32_t mask) override;

  // Not a pure look-up: an unseen name gets entered, which needs hashLock_ exclusively, while
  // finding a known name needs it only shared. After releasing the shared lock, look again under
  // the exclusive one, since another thread may have entered the name in between.
  std::uint32_t GetStringHash(const std::wstring& name) override;
  std::wstring GetHashString(std::uint32_t id) override;
  // Takes the number from the caller together with the name, where GetStringHash finds the number
  // for a name. Both maps have to receive the pair, or the two directions would disagree.
  void SetStringHash(std::uint32_t id, const std::wstring& name) override;

  // This getter and those for the language provider, the info object and the fitting provider
  // return the database itself under another interface. No ownership passes, and the pointers are
  // good only as long as the database lives.
  Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefinitionProvider() override { return this; }
  // A caller that keeps results taken from the data sets can remember this number and compare it
  // later; a different value tells it that the sets or the active one have changed since.
  std::uint64_t GetContentStamp() override { return contentStamp_.load(); }
  IQRBLanguageProvider* GetLanguageProvider() override { return this; }
  bool ReimportXML() override;
  bool PurgeDataSets() override;
  void RemoveInactiveXMLDataSets() override;
  // The register stays owned by the unique_ptr in this object; callers borrow the pointer and must
  // not delete it.
  Bo_ns::TItemRegister* GetItemRegister() override { return itemRegister_.get(); }
  IHWInfo* GetHWInfo() override { return this; }
  IHWFittingProvider* GetFittingProvider() override { return this; }

  // IHWFittingProvider
  std::int32_t SetFittingCallback(THWFittingCallback callback, void* data) override;
  // Returns both values through the reference parameters, so that a caller can save the present
  // callback with its data and later put the two back together by SetFittingCallback.
  void GetFittingCallback(THWFittingCallback& callback, void*& data) override;

  // IQRBXMLDefinitionProvider
  Bo_ns::IXMLClass* GetXMLClass(const std::wstring& className) override;
  Bo_ns::TGlobalDefBuffer* GetXMLDefBuffer() override;
  std::int32_t ListGUIFrameControls(const std::wstring& className, const std::wstring& frameName,
                                    Bo_ns::TObjectsList* list) override;
  std::uint32_t GetGUIFrameHash(const std::wstring& className,
                                const std::wstring& frameName) override;
  std::wstring GetGUIFrameLabel(const std::wstring& className,
                                const std::wstring& frameName) override;

  // IQRBLanguageProvider
  std::wstring TranslateText(const std::wstring& text, const std::wstring& pattern) override;

  // The XML import's handler of a "STRINGLIST" element.
  THWStringList* AddStringList(void* element);
  // Gives the pointer as it stands and chooses nothing, so it is null until a list has been set or
  // chosen. Code that needs a list in any case uses CurrentList instead.
  THWStringList* GetCurrentStringList() { return currentList_; }
  bool IsReimporting() const { return reimporting_; }
  // Hands out the member itself and not a copy, so sets added or deleted later show through the
  // reference. Do not hold on to elements across a load, purge or delete.
  THWDBObjectVector& GetDataSets() { return dataSets_; }
  THWDBObjectVector& GetStringLists() { return stringLists_; }
  bool InitXML();
  // Has no file parameter, in contrast to LoadExternal, so the path has to be in externalFile_
  // before the call.
  bool InitExternal();
  bool InitInternal();

 private:
  // Under fitterLock_: takes the fitters out of the register, and deletes one.
  void UnregisterFitters();
  // The fitter behind info is gone after the call, so read whatever is still needed from it, such
  // as its number, beforehand.
  void DropFitter(IHWInfo* info);
  // Touches no member and so can be static. The cast makes the narrowing explicit and holds for
  // counts up to 2147483647.
  static std::int32_t Count(Bo_ns::TObjectsList& list) {
    return static_cast<std::int32_t>(list.Count());
  }
  bool Init(THWDBSources sources);
  // Reads the database stream; false with the filter's messages in errors.
  bool ReadDatabase(Platform::Stream& stream, const wchar_t* progressText, std::wstring& errors);
  THWStringList* FindStringList(const std::wstring& language);
  // The list of the current language, the default one chosen on first use.
  THWStringList* CurrentList();
  void SetDataSource(std::uint32_t source);
  // Gives the content a new stamp: after every change of the data sets or the active one.
  void TouchContent();

  Qrbinfo_ns::TOPMRunable progress_;
  // Hashed: every name the database hashes passes here, so that a look-up costs the same in a
  // database of many names as in a small one. Any thread that asks for a constant hashes names,
  // and a name not seen before is entered: the two maps change under hashLock_.
  mutable std::shared_mutex hashLock_;
  // Holds one name for each number. If two names gave the same number, only one of them could be
  // found again from it.
  std::unordered_map<std::uint32_t, std::wstring> idToName_;
  // Keys are compared exactly, with case: L"RESOURCE.WEIGHT" and L"Resource.Weight" are two
  // entries unless the name is folded before it gets here. An insertion may rehash the map, so no
  // iterator may be kept once the lock is released.
  std::unordered_map<std::wstring, std::uint32_t> nameToID_;
  bool reimporting_ = false;
  THWFittingCallback fittingCallback_ = nullptr;
  void* fittingData_ = nullptr;
  TFitterFactory fitterFactory_ = nullptr;
  void* fitterFactoryData_ = nullptr;
  THWDBObjectVector stringLists_;
  THWDBObjectVector dataSets_;
  // Guards the fitter list and its numbering: fitters are made and released on any thread.
  Qrbutil_ns::TQRBOrderedSyncObject<Qrbutil_ns::TLockLevel::Database> fitterLock_;
  // Declared after fitterLock_ and dataSets_, and members are destroyed in reverse order, so this
  // list goes while the lock and the data sets still exist. Keep that order when adding members.
  THWDBObjectVector fitters_;
  Bo_ns::TObjectsList messages_;
  // Owns its text, so the path does not depend on a caller's buffer staying alive.
  std::wstring externalFile_;
  // An id and not a position in dataSets_ or a pointer, so it does not follow by itself when the
  // data set it names is deleted.
  std::uint32_t FActiveRoot = 0;
  std::atomic<std::uint64_t> contentStamp_{0};
  std::unique_ptr<Bo_ns::TItemRegister> itemRegister_;
  // Chosen on the first text asked for, which any thread may be.
  std::atomic<THWStringList*> currentList_{nullptr};
};

}  // namespace Hwinfo_ns
