/*
 * Lets code that asks the hardware database run without one. A test fills the public maps and
 * fields, and a handful of methods look there: define values, part constants, texts, key terms,
 * the active data set and the definition provider. The remaining queries ignore their arguments
 * and return 0, false, null or an empty string, except the string hash, which is computed. Lists
 * and output parameters of those queries are left as the caller passed them.
 */
#pragma once
// A hardware database that knows only what a test tells it: define values by name, one part
// constant, language texts by key; every other question gets an empty answer.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"

namespace QrbTest {

using namespace Hwinfo_ns;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

class TFakeHWInfoDB : public IHWInfoDB {
 public:
  // Read by GetDefineByName() alone; the name has to match exactly, case included.
  std::map<std::wstring, TConstValue> defines;
  // Keyed by the text key, not by a numeric ID; GetTextByID() does not look here.
  std::map<std::wstring, std::wstring> texts;
  // Keyed by the constant's name only, so one entry answers for all part types and modes.
  std::map<std::wstring, TConstValue> partConsts;
  // Not owned: the test keeps the provider alive as long as the code under test may ask for it.
  // Null until set.
  Bo_ns::IQRBXMLDefinitionProvider* definitions = nullptr;
  // Caption to value, one set for all keywords. Being a map, it hands the terms out sorted by
  // caption, not in the order a test added them.
  std::map<std::wstring, std::int32_t> keyTerms;
  // A plain number that a test sets; no data set stands behind it, and GetDataSet() answers null
  // for it as well.
  std::uint32_t activeDataSet = 0;

  // The count is 0 and the list is not touched, so entries the caller had in it remain. The other
  // List methods that return 0 behave the same way.
  std::uint32_t ListChangeMessages(std::uint32_t upper, std::uint32_t lower, std::uint32_t unused,
                                   Bo_ns::TObjectsList* list) override {
    return 0;
  }
  // Nothing is created, so a caller that wants to fill a new data set has to cope with null.
  IHWInfoRoot* AddDataSet() override { return nullptr; }
  // The stream is not read and keeps its position.
  std::int16_t ReadDataSet(Platform::Stream* stream, IHWInfoRoot* dataSet,
                           Bo_ns::TBlockFilter* parent) override {
    return 0;
  }
  bool DeleteDataSet(std::uint32_t id) override { return false; }
  IHWInfoRoot* GetDataSet(const std::uint32_t& id) override { return nullptr; }
  IHWInfoRoot* GetNewestDataSetBySource(std::int32_t dataSource) override { return nullptr; }
  // Leaves proposedID unwritten, so a caller that reads it has to give it a value beforehand.
  bool DataSetExists(std::uint32_t id, std::uint32_t* proposedID) override { return false; }
  std::int32_t ListDataSets(Bo_ns::TObjectsList& list) override { return 0; }
  // Refuses without changing activeDataSet; only the test itself moves that number.
  bool SelectDataSet(std::uint32_t id) override { return false; }
  std::uint32_t GetActiveDataSetID() override { return activeDataSet; }
  std::uint32_t GetNewestDataSet() override { return 0; }
  IHWInfoRoot* GetDSRoot() override { return nullptr; }
  std::int32_t ListParts(Bo_ns::TObjectsList& list) override { return 0; }
  std::int32_t GetWizardPartTypes(std::int32_t wizardMode, Bo_ns::TObjectsList& list) override {
    return 0;
  }
  // Each part type is unknown here, even one that has entries in partConsts. Code that needs a
  // part description takes its path for a missing part, and the methods below that receive a part
  // make no use of the pointer.
  IHWPartInfo* GetPartInfo(std::uint32_t partTypeID) override { return nullptr; }
  std::int32_t ListPartOptions(IHWPartInfo* part, std::uint32_t modeBits,
                               const std::wstring& keyword, Bo_ns::TObjectsList& list) override {
    return 0;
  }
  std::int32_t ListInterfaceOptions(IHWInterface* interface, const std::wstring& keyword,
                                    Bo_ns::TObjectsList& list) override {
    return 0;
  }
  std::int32_t ListPatches(IHWPartInfo* part, Bo_ns::TObjectsList& list) override { return 0; }
  std::int32_t ListProperties(IHWPartInfo* part, std::uint32_t unused,
                              Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWProperty* GetProperty(IHWPartInfo* part, std::uint32_t id) override { return nullptr; }
  std::int32_t ListPartModes(IHWPartInfo* part, Bo_ns::TObjectsList& list) override { return 0; }
  IHWPartMode* GetPartMode(IHWPartInfo* part, std::uint32_t id) override { return nullptr; }
  std::int32_t ListFctBlocks(IHWPartInfo* part, Bo_ns::TObjectsList& list) override { return 0; }
  IHWFctBlock* GetFctBlock(IHWPartInfo* part, std::uint32_t id) override { return nullptr; }
  // Both overloads, this one and the one with a resource name, have to be overridden, or the class
  // would stay abstract or hide the other one.
  std::int32_t ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits, Bo_ns::TObjectsList& list,
                              IUnitPortManager* ports) override {
    return 0;
  }
  std::int32_t ListInterfaces(IHWPartInfo* part, std::uint32_t modeBits,
                              const wchar_t* resourceName, Bo_ns::TObjectsList& list,
                              IUnitPortManager* ports) override {
    return 0;
  }
  std::int32_t ListInterfacesOfType(IHWPartInfo* part, std::uint32_t modeBits,
                                    const std::wstring& type, Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWInterface* GetInterface(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override {
    return nullptr;
  }
  std::int32_t ListSignals(IHWPartInfo* part, std::uint32_t modeBits, Bo_ns::TObjectsList& list,
                           std::uint32_t direction) override {
    return 0;
  }
  IHWSignal* GetSignal(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override {
    return nullptr;
  }
  std::int32_t ListLogics(IHWPartInfo* part, std::uint32_t modeBits,
                          Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWLogic* GetLogic(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override {
    return nullptr;
  }
  IHWChannel* GetSignalChannel(IHWSignal* signal, std::uint32_t id) override { return nullptr; }
  std::int32_t ListSignalChannels(IHWSignal* signal, Bo_ns::TObjectsList& list,
                                  THWQChannels* query) override {
    return 0;
  }
  // Does not set the vector pointer; a caller has to start it as null if it tests it after the
  // call.
  std::int32_t GetSignalChannelVector(IHWSignal* signal, Bo_ns::IBOBaseVector** vector) override {
    return 0;
  }
  std::int32_t ListPartChannels(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list, THWQChannels* query) override {
    return 0;
  }
  IHWPartView* GetPartView(IHWPartInfo* part, std::uint32_t id) override { return nullptr; }
  std::int32_t ListPartViews(IHWPartInfo* part, Bo_ns::TObjectsList& list) override { return 0; }
  std::int32_t ListViewPaintCmds(IHWPartView* view, Bo_ns::TObjectsList& list,
                                 IUnitPortManager* ports) override {
    return 0;
  }
  std::int32_t ListSubParts(IHWPartInfo* part, std::uint32_t modeBits,
                            Bo_ns::TObjectsList& list) override {
    return 0;
  }
  std::int32_t ListComponents(IHWPartInfo* part, std::uint32_t modeBits,
                              Bo_ns::TObjectsList& list) override {
    return 0;
  }
  std::int32_t ListRelatedParts(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWPartCombi* GetSubPart(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override {
    return nullptr;
  }
  IHWPartCombi* GetSubPartByPort2ID(IHWPartInfo* part, std::uint32_t modeBits,
                                    std::uint32_t value) override {
    return nullptr;
  }
  // Null means the part describes no such key; the queries for displays, encoders and display
  // lines answer alike, whatever position is asked for.
  IHWKey* GetKeyInfo(IHWPartInfo* part, std::uint32_t keyNumber, std::uint32_t modeBits) override {
    return nullptr;
  }
  std::int32_t ListKeyInfos(IHWPartInfo* part, std::uint32_t modeBits,
                            Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWDisplay* GetDisplayInfo(IHWPartInfo* part, std::uint32_t position,
                             std::uint32_t modeBits) override {
    return nullptr;
  }
  std::int32_t ListDisplayInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWEncoder* GetEncoderInfo(IHWPartInfo* part, std::uint32_t position,
                             std::uint32_t modeBits) override {
    return nullptr;
  }
  std::int32_t ListEncoderInfos(IHWPartInfo* part, std::uint32_t modeBits,
                                Bo_ns::TObjectsList& list) override {
    return 0;
  }
  std::int32_t ListDisplayLines(IHWDisplay* display, Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWDisplayLine* GetDisplayLine(IHWPartInfo* part, std::uint32_t position,
                                 std::uint32_t lineID) override {
    return nullptr;
  }
  IHWRouting* GetRouting(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) override {
    return nullptr;
  }
  // Empty even when defines holds names of that namespace.
  std::int32_t ListDefinesOfNamespace(const std::wstring& nameSpace,
                                      Bo_ns::TObjectsList& list) override {
    return 0;
  }
  // No file is created or read by this method or the three that follow; false tells the caller
  // that nothing happened.
  bool WriteHWDB(const std::wstring& fileName, bool compressed) override { return false; }
  bool WriteHWDBXML(const std::wstring& fileName) override { return false; }
  bool LoadExternal(const std::wstring& fileName) override { return false; }
  bool ImportEKS(const std::wstring& fileName) override { return false; }
  // Answers false also for a term that stands in keyTerms; only ListKeyTerms() reads that map.
  bool HasKeyTerm(const std::wstring& keyword, const std::wstring& term) override { return false; }
  // Answers false also for names in defines, so a test that relies on such a value has to go
  // through GetDefineByName().
  bool FindDefine(const std::wstring& name) override { return false; }
  bool SwitchLanguage(const std::wstring& language) override { return false; }
  TConstValue GetDefineByName(const std::wstring& name) override {
    // Uses find() rather than the index operator, which would add an empty entry for each unknown
    // name. An unknown name gives a default-constructed value.
    auto it = defines.find(name);
    return it == defines.end() ? TConstValue() : it->second;
  }
  // There is no way back from a value to its name: the result is empty even for values held in
  // defines.
  std::wstring GetDefineName(const std::wstring& nameSpace, std::uint32_t value) override {
    return {};
  }
  bool HasText(std::uint32_t id) override { return false; }
  // A key without a text comes back as itself, so a test sees in the output which text was asked
  // for. With only "K1" set to "Gain", "K1" gives "Gain" and "K2" gives "K2".
  std::wstring GetText(const std::wstring& key) override {
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
  }
  std::wstring GetTextByID(std::uint32_t id) override { return {}; }
  std::int32_t DumpDefines() override { return 0; }
  std::int32_t ListAutoConnects(IHWPartInfo* part, std::uint32_t modeBits,
                                std::uint32_t interfaceNumber, Bo_ns::TObjectsList& list) override {
    return 0;
  }
  // Part type and mode are ignored and the name alone decides, so a test cannot give two parts
  // different values under one name.
  TConstValue GetPartConst(std::uint32_t partTypeID, std::uint32_t modeBits,
                           const std::wstring& name) override {
    auto it = partConsts.find(name);
    return it == partConsts.end() ? TConstValue() : it->second;
  }
  std::uint32_t GetMetaElemCount(IHWPartInfo* part) override { return 0; }
  // Hands out no fitter, so ReleaseFitter() has nothing to give back and answers false.
  IHWFitter* CreateFitter(const std::wstring& name) override { return nullptr; }
  bool ReleaseFitter(std::uint32_t fitterID) override { return false; }
  bool GetMessages(Bo_ns::TObjectsList& list) override { return false; }
  bool SaveMessages(const std::wstring& fileName) override { return false; }
  std::int32_t ListKeyTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list,
                            IHWInfoRoot* dataSet) override {
    (void)keyword;
    (void)dataSet;
    // Adds to the caller's list without emptying it, with the map's value as the number and its
    // key as the caption.
    for (const auto& [caption, value] : keyTerms) list.Add(Bo_ns::TListObject(value, caption));
    // Counts the whole list, including entries it held before the call, not just the terms added
    // here.
    return static_cast<std::int32_t>(list.Count());
  }
  std::wstring GetKeyTerm(const std::wstring& keyword) override { return {}; }
  // Leaves the set as the caller passed it.
  std::uint32_t GetWizardAudioTypes(std::int32_t wizardMode,
                                    std::set<std::uint32_t>& types) override {
    return 0;
  }
  std::int32_t FindConfigControlAction(IQRBConfigurableControl* control) override { return 0; }
  bool LinkConfigControl(IQRBConfigurableControl* control, Bo_ns::IQRBClass* context) override {
    return false;
  }
  // Runs nothing: neither the link nor the event is evaluated, and list and context stay
  // untouched.
  std::int32_t RunConfigControlAction(const std::wstring& link, std::uint8_t event,
                                      Bo_ns::TObjectsList* list,
                                      Bo_ns::IQRBClass* context) override {
    return 0;
  }
  std::uint32_t GetKeyTermValue(const std::wstring& keyword) override { return 0; }
  std::uint32_t GetDefineID(const std::wstring& a, const std::wstring& b) override { return 0; }
  std::uint32_t GetDefinePort(const std::wstring& a, const std::wstring& b) override { return 0; }
  std::uint32_t GetDefineMaxNumber(const std::wstring& a, const std::wstring& b) override {
    return 0;
  }
  std::uint32_t CountDataSets(std::int32_t dataSource) override { return 0; }
  std::int32_t ListViewAssistants(std::uint32_t flagMask, Bo_ns::TObjectsList& list) override {
    return 0;
  }
  IHWViewAssistant* GetViewAssistant(std::uint32_t id) override { return nullptr; }
  // Drops the text, so GetMessages() has nothing to list afterwards.
  void AddMessage(const std::wstring& text, void* xmlNode) override {}
  bool ReleaseImages() override { return false; }
  // Removes no entry; false goes with an unchanged list.
  bool FilterByItemStatus(Bo_ns::TObjectsList& list, std::uint32_t statusMask) override {
    return false;
  }
  // Equal names give equal numbers within one run, but the standard library may hash differently
  // elsewhere, so tests should compare two results rather than expect a fixed number. The cut to
  // 32 bits can also make different names collide.
  std::uint32_t GetStringHash(const std::wstring& name) override {
    return static_cast<std::uint32_t>(std::hash<std::wstring>()(name));
  }
  std::wstring GetHashString(std::uint32_t id) override { return {}; }
  // Stores nothing, and GetHashString() therefore cannot turn a number back into a name.
  void SetStringHash(std::uint32_t id, const std::wstring& name) override {}
  // Passes on whatever the test put into definitions, which is null by default.
  Bo_ns::IQRBXMLDefinitionProvider* GetXMLDefinitionProvider() override { return definitions; }
  IQRBLanguageProvider* GetLanguageProvider() override { return nullptr; }
  bool ReimportXML() override { return false; }
  bool PurgeDataSets() override { return false; }
  Bo_ns::TItemRegister* GetItemRegister() override { return nullptr; }
  IHWInfo* GetHWInfo() override { return nullptr; }
  IHWFittingProvider* GetFittingProvider() override { return nullptr; }
};

#pragma GCC diagnostic pop

}  // namespace QrbTest
