#pragma once
// The hardware database as every other subsystem reaches it: the one process-wide IHWInfoDB,
// its data sets, loading and writing, part queries, strings, name IDs and defines.
#include <cstdint>
#include <set>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"

namespace Bo_ns {
class IBOBaseVector;
class IQRBClass;
class TItemRegister;
class TObjectsList;
class IQRBXMLDefinitionProvider;
}  // namespace Bo_ns

namespace Platform {
class Stream;
}

namespace Bo_ns {
class TBlockFilter;
}

namespace Hwinfo_ns {

class IHWInfo;
class IHWInfoRoot;
class IHWPartInfo;
class IHWProperty;
class IHWPartMode;
class IHWFctBlock;
class IHWInterface;
class IHWSignal;
class IHWLogic;
class IHWChannel;
class IHWPartView;
class IHWPartCombi;
class IHWKey;
class IHWDisplay;
class IHWDisplayLine;
class IHWEncoder;
class IHWRouting;
class IHWFitter;
class IHWViewAssistant;
class IUnitPortManager;
class IQRBConfigurableControl;
class THWQChannels;

// Members of the five-member source set (bits 0 to 4).
constexpr int HWDB_SRC_INTERNAL = 1;  // the compiled-in image
constexpr int HWDB_SRC_EXTERNAL = 2;  // the external database file
constexpr int HWDB_SRC_XML = 3;       // the XML sources
using THWDBSources = std::uint8_t;

// Fitting progress callback: (data, event code, -1) with data 0 as the database calls it.
using THWFittingCallback = void (*)(void* data, std::int32_t event, std::int32_t position);

class IHWDBMessageProvider {
 public:
  // The change notes of the active data set with lower < version <= upper.
  virtual std::uint32_t ListChangeMessages(std::uint32_t upper, std::uint32_t lower,
                                           std::uint32_t unused, Bo_ns::TObjectsList* list) = 0;

 protected:
  ~IHWDBMessageProvider() = default;
};

class IHWFittingProvider {
 public:
  virtual std::int32_t SetFittingCallback(THWFittingCallback callback, void* data) = 0;
  virtual void GetFittingCallback(THWFittingCallback& callback, void*& data) = 0;

 protected:
  ~IHWFittingProvider() = default;
};

class IQRBLanguageProvider {
 public:
  virtual std::wstring TranslateText(const std::wstring& text, const std::wstring& pattern) = 0;

 protected:
  ~IQRBLanguageProvider() = default;
};

class IHWInfoDB : public IHWDBMessageProvider {
 public:
  virtual ~IHWInfoDB() = default;

  // Data sets (a data set's ID is its version).
  virtual IHWInfoRoot* AddDataSet() = 0;
  virtual std::int16_t ReadDataSet(Platform::Stream* stream, IHWInfoRoot* dataSet,
                                   Bo_ns::TBlockFilter* parent) = 0;
  virtual bool DeleteDataSet(std::uint32_t id) = 0;
  virtual IHWInfoRoot* GetDataSet(const std::uint32_t& id) = 0;
  virtual IHWInfoRoot* GetNewestDataSetBySource(std::int32_t dataSource) = 0;
  virtual bool DataSetExists(std::uint32_t id, std::uint32_t* proposedID) = 0;
  virtual std::int32_t ListDataSets(Bo_ns::TObjectsList& list) = 0;
  virtual bool SelectDataSet(std::uint32_t id) = 0;
  virtual std::uint32_t GetActiveDataSetID() = 0;
  virtual std::uint32_t GetNewestDataSet() = 0;
  virtual IHWInfoRoot* GetDSRoot() = 0;

  // Parts and their members.
  virtual std::int32_t ListParts(Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t GetWizardPartTypes(std::int32_t wizardMode, Bo_ns::TObjectsList& list) = 0;
  virtual IHWPartInfo* GetPartInfo(std::uint32_t partTypeID) = 0;
  virtual std::int32_t ListPartOptions(IHWPartInfo* part, std::uint32_t modeBits,
                                       const std::wstring& keyword, Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListInterfaceOptions(IHWInterface* interface, const std::wstring& keyword,
                                            Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListPatches(IHWPartInfo* part, Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListProperties(IHWPartInfo* part, std::uint32_t unused,
                                      Bo_ns::TObjectsList& list) = 0;
  virtual IHWProperty* GetProperty(IHWPartInfo* part, std::uint32_t id) = 0;
  virtual std::int32_t ListPartModes(IHWPartInfo* part, Bo_ns::TObjectsList& list) = 0;
  virtual IHWPartMode* GetPartMode(IHWPartInfo* part, std::uint32_t id) = 0;
  virtual std::int32_t ListFctBlocks(IHWPartInfo* part, Bo_ns::TObjectsList& list) = 0;
  virtual IHWFctBlock* GetFctBlock(IHWPartInfo* part, std::uint32_t id) = 0;
  virtual std::int32_t ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits,
                                      Bo_ns::TObjectsList& list, IUnitPortManager* ports) = 0;
  virtual std::int32_t ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits,
                                      const wchar_t* resourceName, Bo_ns::TObjectsList& list,
                                      IUnitPortManager* ports) = 0;
  virtual std::int32_t ListInterfacesOfType(IHWPartInfo* part, std::uint32_t modeBits,
                                            const std::wstring& type,
                                            Bo_ns::TObjectsList& list) = 0;
  virtual IHWInterface* GetInterface(IHWPartInfo* part, std::uint32_t id,
                                     std::uint32_t modeBits) = 0;
  virtual std::int32_t ListSignals(IHWPartInfo* part, std::uint32_t modeBits,
                                   Bo_ns::TObjectsList& list, std::uint32_t direction) = 0;
  virtual IHWSignal* GetSignal(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) = 0;
  virtual std::int32_t ListLogics(IHWPartInfo* part, std::uint32_t modeBits,
                                  Bo_ns::TObjectsList& list) = 0;
  virtual IHWLogic* GetLogic(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) = 0;
  virtual IHWChannel* GetSignalChannel(IHWSignal* signal, std::uint32_t id) = 0;
  virtual std::int32_t ListSignalChannels(IHWSignal* signal, Bo_ns::TObjectsList& list,
                                          THWQChannels* query) = 0;
  virtual std::int32_t GetSignalChannelVector(IHWSignal* signal, Bo_ns::IBOBaseVector** vector) = 0;
  virtual std::int32_t ListPartChannels(IHWPartInfo* part, std::uint32_t modeBits,
                                        Bo_ns::TObjectsList& list, THWQChannels* query) = 0;
  virtual IHWPartView* GetPartView(IHWPartInfo* part, std::uint32_t id) = 0;
  virtual std::int32_t ListPartViews(IHWPartInfo* part, Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListViewPaintCmds(IHWPartView* view, Bo_ns::TObjectsList& list,
                                         IUnitPortManager* ports) = 0;
  virtual std::int32_t ListSubParts(IHWPartInfo* part, std::uint32_t modeBits,
                                    Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListComponents(IHWPartInfo* part, std::uint32_t modeBits,
                                      Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListRelatedParts(IHWPartInfo* part, std::uint32_t modeBits,
                                        Bo_ns::TObjectsList& list) = 0;
  virtual IHWPartCombi* GetSubPart(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) = 0;
  virtual IHWPartCombi* GetSubPartByPort2ID(IHWPartInfo* part, std::uint32_t modeBits,
                                            std::uint32_t value) = 0;
  virtual IHWKey* GetKeyInfo(IHWPartInfo* part, std::uint32_t keyNumber,
                             std::uint32_t modeBits) = 0;
  virtual std::int32_t ListKeyInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                    Bo_ns::TObjectsList& list) = 0;
  virtual IHWDisplay* GetDisplayInfo(IHWPartInfo* part, std::uint32_t position,
                                     std::uint32_t modeBits) = 0;
  virtual std::int32_t ListDisplayInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                        Bo_ns::TObjectsList& list) = 0;
  virtual IHWEncoder* GetEncoderInfo(IHWPartInfo* part, std::uint32_t position,
                                     std::uint32_t modeBits) = 0;
  virtual std::int32_t ListEncoderInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                        Bo_ns::TObjectsList& list) = 0;
  virtual std::int32_t ListDisplayLines(IHWDisplay* display, Bo_ns::TObjectsList& list) = 0;
  virtual IHWDisplayLine* GetDisplayLine(IHWPartInfo* part, std::uint32_t position,
                                         std::uint32_t lineID) = 0;
  virtual IHWRouting* GetRouting(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) = 0;
  virtual std::int32_t ListDefinesOfNamespace(const std::wstring& nameSpace,
                                              Bo_ns::TObjectsList& list) = 0;

  // Loading and writing.
  virtual bool WriteHWDB(const std::wstring& fileName, bool compressed) = 0;
  virtual bool WriteHWDBXML(const std::wstring& fileName) = 0;
  virtual bool LoadExternal(const std::wstring& fileName) = 0;
  virtual bool ImportEKS(const std::wstring& fileName) = 0;

  virtual bool HasKeyTerm(const std::wstring& keyword, const std::wstring& term) = 0;

  // Strings and defines.
  virtual bool FindDefine(const std::wstring& name) = 0;
  virtual bool SwitchLanguage(const std::wstring& language) = 0;
  virtual TConstValue GetDefineByName(const std::wstring& name) = 0;
  virtual std::wstring GetDefineName(const std::wstring& nameSpace, std::uint32_t value) = 0;
  virtual bool HasText(std::uint32_t id) = 0;
  virtual std::wstring GetText(const std::wstring& key) = 0;
  virtual std::wstring GetTextByID(std::uint32_t id) = 0;
  virtual std::int32_t DumpDefines() = 0;

  virtual std::int32_t ListAutoConnects(IHWPartInfo* part, std::uint32_t modeBits,
                                        std::uint32_t interfaceNumber,
                                        Bo_ns::TObjectsList& list) = 0;
  virtual TConstValue GetPartConst(std::uint32_t partTypeID, std::uint32_t modeBits,
                                   const std::wstring& name) = 0;
  virtual std::uint32_t GetMetaElemCount(IHWPartInfo* part) = 0;
  virtual IHWFitter* CreateFitter(const std::wstring& name) = 0;
  virtual bool ReleaseFitter(std::uint32_t fitterID) = 0;

  // Import messages.
  virtual bool GetMessages(Bo_ns::TObjectsList& list) = 0;
  virtual bool SaveMessages(const std::wstring& fileName) = 0;

  // Relations of a data set (the active one when null).
  virtual std::int32_t ListKeyTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list,
                                    IHWInfoRoot* dataSet) = 0;
  virtual std::wstring GetKeyTerm(const std::wstring& keyword) = 0;
  virtual std::uint32_t GetWizardAudioTypes(std::int32_t wizardMode,
                                            std::set<std::uint32_t>& types) = 0;
  // The configuration control actions of the active data set: whether the control's link name
  // has one (1) or not (0); linking a control with the object its frame edits as context;
  // filling a list from the action of a link for an event (1 when the link has an action).
  virtual std::int32_t FindConfigControlAction(IQRBConfigurableControl* control) = 0;
  virtual bool LinkConfigControl(IQRBConfigurableControl* control, Bo_ns::IQRBClass* context) = 0;
  virtual std::int32_t RunConfigControlAction(const std::wstring& link, std::uint8_t event,
                                              Bo_ns::TObjectsList* list,
                                              Bo_ns::IQRBClass* context) = 0;
  virtual std::uint32_t GetKeyTermValue(const std::wstring& keyword) = 0;
  virtual std::uint32_t GetDefineID(const std::wstring& a, const std::wstring& b) = 0;
  virtual std::uint32_t GetDefinePort(const std::wstring& a, const std::wstring& b) = 0;
  virtual std::uint32_t GetDefineMaxNumber(const std::wstring& a, const std::wstring& b) = 0;
  virtual std::uint32_t CountDataSets(std::int32_t dataSource) = 0;
  virtual std::int32_t ListViewAssistants(std::uint32_t flagMask, Bo_ns::TObjectsList& list) = 0;
  virtual IHWViewAssistant* GetViewAssistant(std::uint32_t id) = 0;
  // Without a node the line is the text; with one (an XML node of the import) it names the file.
  virtual void AddMessage(const std::wstring& text, void* xmlNode) = 0;
  virtual bool ReleaseImages() = 0;
  virtual bool FilterByItemStatus(Bo_ns::TObjectsList& list, std::uint32_t statusMask) = 0;

  // Name IDs: CRC-32 of the upper-cased UTF-16LE name without its leading '$'.
  virtual std::uint32_t GetStringHash(const std::wstring& name) = 0;
  virtual std::wstring GetHashString(std::uint32_t id) = 0;
  virtual void SetStringHash(std::uint32_t id, const std::wstring& name) = 0;

  virtual Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefinitionProvider() = 0;
  // Another value whenever the data sets, the active one or what they define may have changed,
  // unique across the process: what is built from them and kept (the key-function catalogue)
  // compares it to know whether it still points into this database.
  virtual std::uint64_t GetContentStamp() { return 0; }
  virtual IQRBLanguageProvider* GetLanguageProvider() = 0;
  virtual bool ReimportXML() = 0;
  virtual bool PurgeDataSets() = 0;
  // The XML sources imported once more as a new data set, removed again when the import fails;
  // false at once while an import runs.
  virtual bool ReImportXML() { return ReimportXML(); }
  // Deletes every data set imported from XML files except the active one.
  virtual void RemoveInactiveXMLDataSets() { PurgeDataSets(); }
  // The messages of the last import: copied into the list (true when there are any), or
  // written to a file one a line and then forgotten (true when there were any).
  virtual bool GetImportMessages(Bo_ns::TObjectsList& list) { return GetMessages(list); }
  virtual bool SaveImportMessages(const std::wstring& fileName) { return SaveMessages(fileName); }
  virtual Bo_ns::TItemRegister* GetItemRegister() = 0;
  virtual IHWInfo* GetHWInfo() = 0;
  virtual IHWFittingProvider* GetFittingProvider() = 0;
};

// The process-wide database: set while it exists, null otherwise.
IHWInfoDB* GetHWInfoDB();

// Registers the classes, builds the database and loads it from the sources in the set.
IHWInfoDB* CreateHWDB(THWDBSources& sources, const wchar_t* externalFile);
// Deletes the database and unregisters the classes; false when there was none.
bool DeleteHWDB();

inline void SetHWDBSource(THWDBSources& sources, int member, bool on) {
  if (member < 0 || member > 4) return;
  if (on) sources = static_cast<THWDBSources>(sources | (1u << member));
  else sources = static_cast<THWDBSources>(sources & ~(1u << member));
}
inline bool HasHWDBSource(THWDBSources sources, int member) {
  return member >= 0 && member <= 4 && (sources & (1u << member)) != 0;
}

}  // namespace Hwinfo_ns
