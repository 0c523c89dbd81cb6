#pragma once
// An interface of a part: a connector, slot or network port with its type, an optional mapping
// onto a port of a sub-unit, a group, numeric parameters, key values and resources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

typedef struct _xmlNode xmlNode;

namespace Bo_ns {
class IBOBaseVector;
template <typename T>
class TBVVector;
}  // namespace Bo_ns

namespace Hwinfo_ns {

class THWInterfaceRule;
class THWPartInfo;
class THWRelations;
class THWResource;
class IUnitPortManager;

class IHWInterface {
 public:
  virtual IHWInfo* GetInfo() = 0;
  // Whether this interface and the other may be connected; without a context and with a
  // number other than 0 the interface's own part is the context.
  virtual bool CanConnectTo(IHWInterface* other, IUnitPortManager* context,
                            std::uint32_t number) = 0;
  // Whether the data set's relation of this interface's port type (on the unit, cabled to the
  // partner) lists the text.
  virtual bool AcceptsPortType(const std::wstring& portType, IUnitPortManager* context,
                               IUnitPortManager* partner) = 0;
  // The sub-unit's port this one is mapped to, the interface itself when unmapped, null when
  // the mapping leads nowhere.
  virtual IHWInterface* GetMappedInterface() = 0;
  // The effective port type on the unit (context) cabled to the partner's unit (null when none
  // is known): a type the unit configured, else the rule's answer, else the "IFType".
  virtual std::wstring GetPortType(IUnitPortManager* context, IUnitPortManager* partner) = 0;
  virtual bool HasResourceName(const wchar_t* name) = 0;
  virtual bool HasResource(std::uint32_t id) = 0;
  // "<part name>.<Name>", empty when the interface belongs to no part.
  virtual std::wstring GetFullName() = 0;
  virtual std::uint32_t GetParamCount() = 0;
  virtual std::uint32_t GetParam(std::uint32_t index) = 0;
  virtual Bo_ns::IBOBaseVector* GetResources() = 0;

 protected:
  ~IHWInterface() = default;
};

class THWInterface : public THWMemberInfo, public IHWInterface {
 public:
  explicit THWInterface(Bo_ns::IBlockObject* parent);
  ~THWInterface() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWInterface"; }
  // The Name.
  std::wstring GetClassName() override;
  void DoDataUpgrade(Bo_ns::TBlockFilter* filter) override;

  IHWInfo* GetInfo() override { return this; }
  bool CanConnectTo(IHWInterface* other, IUnitPortManager* context, std::uint32_t number) override;
  bool AcceptsPortType(const std::wstring& portType, IUnitPortManager* context,
                       IUnitPortManager* partner) override;
  IHWInterface* GetMappedInterface() override;
  std::wstring GetPortType(IUnitPortManager* context, IUnitPortManager* partner) override;
  bool HasResourceName(const wchar_t* name) override;
  bool HasResource(std::uint32_t id) override;
  std::wstring GetFullName() override;
  std::uint32_t GetParamCount() override;
  std::uint32_t GetParam(std::uint32_t index) override;
  Bo_ns::IBOBaseVector* GetResources() override;

  // A resource element inside the interface; a resource whose ID is in use already is
  // reported and the existing one is answered.
  THWResource* AddResource(xmlNode* node);
  void AddKeyValue(xmlNode* node);
  THWPartInfo* GetPartInfo();
  void SetIFType(const std::wstring& type);
  void AddParam(std::uint32_t value);
  // Reads the "Type" and "params" of an INTERFACE element (its function block, the context,
  // reads the rest).
  void ImportXML(IHWInfo* context, xmlNode* node);

  THWDBObjectVector& GetResourceList() { return *resources_; }
  THWRelations& GetKeyValues() { return *keyValues_; }
  THWInterfaceRule* GetRule() const { return rule_; }

 protected:
  std::vector<THWChildListRow> GetChildLists() override;

 private:
  void LookUpRule();

  std::unique_ptr<THWDBObjectVector> resources_;
  std::unique_ptr<Bo_ns::TBVVector<std::uint32_t>> params_;
  std::unique_ptr<THWRelations> keyValues_;
  THWPartInfo* part_ = nullptr;
  THWInterfaceRule* rule_ = nullptr;
  bool mappedKnown_ = false;
  IHWInterface* mapped_ = nullptr;
};

}  // namespace Hwinfo_ns
