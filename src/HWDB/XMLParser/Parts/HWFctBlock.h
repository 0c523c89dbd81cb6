#pragma once
// THWFctBlock: one named group of a part's members. Its ID (0 to 31) is its bit in the mode
// bits; the child ID of each member list is the member-type code of the part's queries.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "QRBData/VarString2.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWFctBlock;
class THWResource;

// Member-type codes: the child IDs of a block's lists.
constexpr std::uint32_t HWMT_SUBPART = 4;
constexpr std::uint32_t HWMT_KEY = 5;
constexpr std::uint32_t HWMT_DISPLAY = 6;
constexpr std::uint32_t HWMT_ENCODER = 7;
constexpr std::uint32_t HWMT_AUTOCONNECT = 9;
constexpr std::uint32_t HWMT_COMPONENT = 10;
constexpr std::uint32_t HWMT_INTERFACE = 12;
constexpr std::uint32_t HWMT_RESOURCE = 13;
constexpr std::uint32_t HWMT_RULE = 14;
constexpr std::uint32_t HWMT_CONST = 15;
constexpr std::uint32_t HWMT_SIGNAL = 16;
constexpr std::uint32_t HWMT_LOGIC = 17;
constexpr std::uint32_t HWMT_KEYVALUE = 18;
constexpr std::uint32_t HWMT_RELATEDPART = 19;
constexpr std::uint32_t HWMT_ROUTING = 20;
constexpr std::uint32_t HWMT_MESSAGE = 23;

// Reads the attributes of a new member whose class lives in a unit of its own (combinations,
// keys, displays, logic ports; the type and parameters of an interface). The block has read
// the member's ID before and applies the automatic ID and the missing-ID check after.
using THWMemberReader = void (*)(THWFctBlock& block, IHWInfo* member, xmlNode* element);

class THWFctBlock : public THWInfo, public IHWFctBlock, public IHWDBMessageProvider {
 public:
  explicit THWFctBlock(Bo_ns::IBlockObject* parent);
  ~THWFctBlock() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWFctBlock"; }
  // The block's Name.
  std::wstring GetClassName() override;
  // The first constant whose "Name" equals the name exactly; it does not ask the data set.
  TConstValue GetDefineByName(const std::wstring& name) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Stored messages come back in ID order whatever order the stream had.
  void DoDataUpgrade(Bo_ns::TBlockFilter* filter) override;

  // IHWFctBlock
  IHWInfo* GetInfo() override { return this; }
  IHWDBMessageProvider* GetMessageProvider() override { return this; }
  IHWPartCombi* GetSubPart(std::uint32_t id) override;
  IHWPartCombi* GetComponent(std::uint32_t id) override;

  // IHWDBMessageProvider: the messages with fromVersion < ID <= toVersion and that action.
  std::uint32_t ListChangeMessages(std::uint32_t toVersion, std::uint32_t fromVersion,
                                   std::uint32_t action, Bo_ns::TObjectsList* list) override;

  // The XML handlers; each returns the new member.
  IHWInfo* AddPartCombi(xmlNode* element, THWDBObjectVector* list);
  IHWInfo* AddRule(xmlNode* element);
  IHWInfo* AddConst(xmlNode* element);
  IHWInfo* AddResource(xmlNode* element);
  IHWInfo* AddInterface(xmlNode* element);
  void AddAutoConnect(xmlNode* element);
  IHWInfo* AddKey(xmlNode* element);
  IHWInfo* AddDisplay(xmlNode* element);
  IHWInfo* AddEncoder(xmlNode* element);
  IHWInfo* AddSignal(xmlNode* element);
  IHWInfo* AddLogic(xmlNode* element);
  void AddKeyValue(xmlNode* element);
  IHWInfo* AddStaticRouting(xmlNode* element);
  IHWInfo* AddMessage(xmlNode* element);

  void SetName(const std::wstring& name) { name_.SetText(name); }
  std::wstring GetName() { return name_.GetText(); }
  THWResource* FindConst(const std::wstring& name);
  // Appends a resource named by the upper-cased name.
  THWResource* AddResourceValue(const std::wstring& name, std::int32_t value);
  // Sets the value of the constant of the upper-cased name, appending it when it is new.
  THWResource* SetConst(const std::wstring& name, std::int32_t value);
  // Sets the value of the first resource of the upper-cased name, appending it when it is new.
  THWResource* SetResourceValue(const std::wstring& name, std::int32_t value);
  // The warning for a member whose ID stayed undefined.
  void CheckRequiredID(IHWInfo* member, xmlNode* element, const std::wstring& attribute);

  // The list of a member type, null for a code without one.
  THWDBObjectVector* GetMemberList(std::uint32_t memberType);
  THWRelations& GetAutoConnects() { return autoConnects_; }
  THWRelations& GetKeyValues() { return keyValues_; }

  static void SetMemberReader(std::uint32_t memberType, THWMemberReader reader);

 private:
  // Appends a member to the list and reads its ID attribute (undefined when absent).
  IHWInfo* NewMember(THWDBObjectVector& list, xmlNode* element, const wchar_t* idAttribute);
  void ReadMember(std::uint32_t memberType, IHWInfo* member, xmlNode* element);
  // A resource, rule or constant: the block in the top byte, a running number below.
  void SetResourceID(THWDBObjectVector& list, IHWInfo* member);
  IHWInfo* NewResource(THWDBObjectVector& list);

  THWDBObjectVector resources_;
  THWDBObjectVector rules_;
  THWDBObjectVector consts_;
  THWDBObjectVector interfaces_;
  THWDBObjectVector subParts_;
  THWDBObjectVector components_;
  THWDBObjectVector relatedParts_;
  THWDBObjectVector signals_;
  THWDBObjectVector logics_;
  THWDBObjectVector encoders_;
  THWDBObjectVector displays_;
  THWDBObjectVector keys_;
  THWRelations autoConnects_;
  THWRelations keyValues_;
  THWDBObjectVector routings_;
  THWDBObjectVector messages_;
  Bo_ns::TBVarString2 name_;
  std::uint32_t excludes_ = 0;
  std::uint32_t options_ = 0;
  // The constants by name: a device's limits are asked for many times over, and the list only
  // grows while the database is imported. The index holds while the list has the size and the
  // first and last element it was built from.
  struct TConstIndex {
    std::mutex mutex;
    bool valid = false;
    std::uint32_t size = 0;
    Bo_ns::IBlockObject* first = nullptr;
    Bo_ns::IBlockObject* last = nullptr;
    std::unordered_map<std::wstring, THWResource*> byName;
  };
  TConstIndex constIndex_;
};

}  // namespace Hwinfo_ns
