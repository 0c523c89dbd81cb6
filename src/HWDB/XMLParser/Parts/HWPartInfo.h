#pragma once
// THWPartInfo: one kind of hardware part in one data set: its type ID, names and labels, strip
// layout, function blocks (which hold almost all members), views, bit-field properties, modes
// and patches.
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/VarString2.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWFctBlock;
class THWPartInfo;
struct THWMetaCountWalk;

// The result of a unique-element query: the cached list (never changed by its holder) and
// its count.
struct THWUniqueElems {
  const Bo_ns::TObjectsList* list = nullptr;
  std::uint32_t count = 0;
};

// A resource element of a part as a fitting run reads it: the resource's name ID, the element's
// "Value" and its "Condition".
struct THWFitElement {
  std::uint32_t id = 0;
  std::int32_t value = 0;
  std::wstring condition;
};

// The key of a cached query: all 32 mode bits, the member type and, for a keyword query, the
// keyword's CRC-32.
struct THWElemCacheKey {
  std::uint32_t modeBits = 0;
  std::uint32_t memberType = 0;
  std::uint32_t keywordCRC = 0;
  bool keyword = false;
  auto operator<=>(const THWElemCacheKey&) const = default;
};

// How an element of the part's lists is seen through an interface of a class that lives in a
// unit of its own; that unit registers it.
using THWInterfaceCast = IHWInterface* (*)(IHWInfo* element);
using THWPartViewCast = IHWPartView* (*)(IHWInfo* element);
// A step of the processing after the XML import that another unit contributes.
using THWPartImportStep = void (*)(THWPartInfo& part);

class THWPartInfo : public THWInfo, public IHWPartInfo, public IUnitPortManager {
 public:
  // Key panels count their keys whole, not per strip, and give their keys addresses.
  static constexpr std::uint32_t kKeyPanelClass = 14;

  explicit THWPartInfo(Bo_ns::IBlockObject* parent);
  ~THWPartInfo() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWPartInfo"; }
  // The part's Name.
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Every part in a list has the default mode.
  void InitAfterInsert() override;
  // Streams before 8.99 carry no valid key addresses.
  void DoDataUpgrade(Bo_ns::TBlockFilter* filter) override;

  // IHWPartInfo
  IHWInfo* GetHWInfo() override { return this; }
  IHWInfo* GetHWInfoConst() override { return this; }
  IUnitPortManager* GetUnitPortManager() override { return this; }
  std::uint32_t GetClass() override { return class_; }
  std::uint32_t GetTypeID() override { return typeID_; }
  std::uint32_t GetModeBits() override { return 0; }
  std::uint32_t GetFctBlockBits() override;
  std::uint32_t GetKeyCount() override { return metaKeyCount_ * stripCount_; }
  std::uint32_t GetDisplayCount() override { return metaDisplayCount_ * stripCount_; }
  std::uint32_t GetEncoderCount() override { return metaEncCount_ * stripCount_; }
  std::uint32_t GetMetaKeyCount() override { return metaKeyCount_; }
  std::uint32_t GetMetaDisplayCount() override { return metaDisplayCount_; }
  std::uint32_t GetMetaEncCount() override { return metaEncCount_; }
  std::uint32_t GetStripCount() override { return stripCount_; }
  std::uint32_t GetStripWidth() override { return stripWidth_; }
  std::wstring GetModeName(const std::uint32_t* modeID) override;
  std::wstring GetDefaultLabel() override;
  std::wstring GetWizardLabel() override;
  std::wstring GetModeDescription(const std::uint32_t* modeID) override;
  std::uint32_t GetMaxDataDWords() override { return maxDataDWords_; }
  std::uint32_t GetDefaultMode() override { return defaultMode_; }
  std::uint32_t GetDefaultModeBits() override;
  IHWPartMode* FindModeByBits(std::uint32_t bits) override;
  std::int32_t GetKeyAddressOffset() override { return keyAddressOffset_; }
  std::int32_t GetKeyAddressCount() override { return keyAddressCount_; }
  IHWInterface* GetInterface(std::uint32_t interfaceID, std::uint32_t modeBits) override;
  IHWPartView* GetView(std::uint32_t viewID) override;
  // The first enabled block in list order that defines the upper-cased name wins.
  TConstValue GetConstValue(const std::wstring& name, std::uint32_t modeBits) override;
  bool HasNoInsertConnectInterface() override;
  void* ResolveUnit(void* unit) override { return unit; }

  // IUnitPortManager: a unit with nothing configured.
  std::wstring GetPortTypeText(std::uint32_t) override { return std::wstring(); }
  std::wstring GetPortStateText(std::uint32_t) override { return std::wstring(); }
  bool HasGaps() override { return false; }
  std::int32_t GetResourceValue(const std::wstring& name) override;
  std::uint32_t GetModeID() override { return 0; }
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return this; }
  IHWInterface* GetMappedInterface(IHWInterface* interface) override { return interface; }
  IUnitPortManager* GetPortManagerAtPort(std::uint32_t) override { return nullptr; }
  std::int32_t ListInterfacesOfType(const std::wstring& type, Bo_ns::TObjectsList& list,
                                    std::uint32_t flags) override;
  IHWDevice* GetHWDevice() override { return nullptr; }
  bool CheckInterfaceRule(const std::wstring&, IUnitPortManager*, std::uint32_t) override {
    return true;
  }

  // What the data set sets from a PART element.
  void SetTypeID(std::uint32_t value) { typeID_ = value; }
  void SetName(const std::wstring& text) { name_.SetText(text); }
  // The wizard label follows the default label while it has none of its own.
  void SetDefaultLabel(const std::wstring& text);
  void SetClass(std::uint32_t value) { class_ = value; }
  void SetDefaultMode(std::uint32_t value) { defaultMode_ = value; }
  std::wstring GetName() { return name_.GetText(); }

  // The XML handlers; each returns the object that becomes current for the element's children.
  IHWInfo* AddPartMode(xmlNode* element);
  IHWInfo* AddPartFctBlock(xmlNode* element);
  IHWInfo* AddView(xmlNode* element);
  IHWInfo* AddPatch(xmlNode* element);
  IHWInfo* AddConfig(xmlNode* element);
  IHWInfo* AddProperty(xmlNode* element);
  IHWInfo* AddSubPart(xmlNode* element);
  IHWInfo* AddComponent(xmlNode* element);
  IHWInfo* AddRelatedPart(xmlNode* element);
  IHWInfo* AddKey(xmlNode* element);
  IHWInfo* AddDisplay(xmlNode* element);
  IHWInfo* AddEncoder(xmlNode* element);
  void AddAutoConnect(xmlNode* element);
  IHWInfo* AddInterface(xmlNode* element);
  IHWInfo* AddRule(xmlNode* element);
  IHWInfo* AddConst(xmlNode* element);
  IHWInfo* AddResource(xmlNode* element);
  IHWInfo* AddSignal(xmlNode* element);
  IHWInfo* AddLogic(xmlNode* element);
  void AddKeyValue(xmlNode* element);
  IHWInfo* AddStaticRouting(xmlNode* element);
  IHWInfo* AddMessage(xmlNode* element);

  // The block with that ID; block 0 "(default)" is made when it is asked for and missing.
  IHWFctBlock* GetFctBlock(std::uint32_t blockID);
  // The block with that ID, null when there is none.
  THWFctBlock* FindFctBlock(std::uint32_t blockID);
  // The checks and computations once the whole XML source set is parsed: the checks only
  // report, as import messages; the computations set the meta counts, the sub-part offsets and
  // the key addresses.
  void AfterImport();
  void CheckModes();
  // Sub-part connections and mapped interfaces; ends at the first finding.
  void ValidateSubParts();
  // Ends at the first finding.
  void ValidateAutoConnects();
  void CheckSignalLists();
  // MetaKeyCount, MetaDisplayCount, MetaEncCount and the offsets of the sub-parts, after the
  // meta counts of the sub-parts' own parts.
  void CalcMetaCounts();
  void AddConfigRules();
  // KeyAddressOffset and KeyAddressCount from the keys (class 14) or the meta key count.
  void CalcKeyAddresses();

  // The unique-element queries: each member ID once, the first block in list order winning.
  bool GetUniqueElems(std::uint32_t memberType, std::uint32_t modeBits, THWUniqueElems& result,
                      bool build);
  std::uint32_t GetUniqueElemCount(std::uint32_t memberType, std::uint32_t modeBits,
                                   Bo_ns::TObjectsList* list);
  bool GetUniqueElement(std::uint32_t memberType, std::uint32_t modeBits, std::uint32_t memberID,
                        Bo_ns::TListObject& result);
  std::uint32_t GetUniqueElems(std::uint32_t memberType, const std::wstring& keyword,
                               std::uint32_t modeBits, Bo_ns::TObjectsList& list);
  // The resource elements of the unique-element query, read once: every fitting run of every
  // unit of the part asks for them. Never changed by its holder; lives as long as the part.
  const std::vector<THWFitElement>& GetFitElements(std::uint32_t memberType,
                                                   std::uint32_t modeBits);

  THWDBObjectVector& GetFctBlocks() { return fctBlocks_; }
  THWDBObjectVector& GetViews() { return views_; }
  THWDBObjectVector& GetProperties() { return properties_; }
  THWDBObjectVector& GetModes() { return modes_; }
  THWDBObjectVector& GetPatches() { return patches_; }
  // Set while the part is built from the sources or read.
  void SetMetaCounts(std::uint32_t keys, std::uint32_t displays, std::uint32_t encoders);

  static void SetInterfaceCast(THWInterfaceCast cast);
  static void SetPartViewCast(THWPartViewCast cast);
  // Registers a step that AfterImport runs after AddConfigRules, in registration order.
  static void AddImportStep(THWPartImportStep step);

 private:
  // A finding of the import: an import message without XML element when element is null.
  static void ReportImportMessage(const std::wstring& text, xmlNode* element);
  void CalcMetaCounts(THWMetaCountWalk& walk);
  // The part of that type in the part's own data set, which is not yet active during its import.
  THWPartInfo* PartOfType(std::uint32_t typeID);
  IHWInfo* ForwardToDefaultBlock(xmlNode* element,
                                 IHWInfo* (THWFctBlock::*handler)(xmlNode* element));
  void ReportDefaultBlockMissing(xmlNode* element);
  std::wstring ModeText(const std::uint32_t* modeID, bool name);

  THWDBObjectVector fctBlocks_;
  THWDBObjectVector views_;
  THWDBObjectVector properties_;
  THWDBObjectVector modes_;
  THWDBObjectVector patches_;
  Bo_ns::TBVarString2 name_;
  Bo_ns::TBVarString2 defaultLabel_;
  Bo_ns::TBVarString2 wizardLabel_;
  // Every creator sets the class; 0 until then.
  std::uint32_t class_ = 0;
  std::uint32_t stripCount_ = 1;
  std::uint32_t typeID_ = 0;
  std::uint32_t stripWidth_ = 400;
  std::uint32_t metaKeyCount_ = 0;
  std::uint32_t metaDisplayCount_ = 0;
  std::uint32_t metaEncCount_ = 0;
  std::uint32_t defaultMode_ = 0;
  std::uint32_t maxDataDWords_ = 0;
  std::int32_t keyAddressCount_ = 0;
  std::int32_t keyAddressOffset_ = -1;
  std::map<THWElemCacheKey, std::unique_ptr<Bo_ns::TObjectsList>> elemCache_;
  std::map<THWElemCacheKey, std::vector<THWFitElement>> fitElemCache_;
};

}  // namespace Hwinfo_ns
