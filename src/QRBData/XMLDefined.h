#pragma once
// The part of a model object whose properties come from a class definition of the hardware
// database: it turns every definition whose condition holds into a property of the owner's
// property manager, keeps the set up to date when values change, runs the definitions' scripts
// and streams the set group by group (XMLDefinedStreaming.cpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "QRBData/BVVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

class IQRBProperty;
class IQRBPropertyManager;
class IQRBXMLDefinitionProvider;
class TBlockFilter;
class TQRBXMLDefined;
class TXMLClassDef;
class TXMLPropDef;
class TXMLPropGroup;

// Event kind with which the after-init script runs.
constexpr int XMLDEF_EVENT_AFTER_INIT = 4;
// Block ID of the data part.
constexpr std::uint32_t XMLDEF_DATA_BLOCK_ID = 0xFFFF;

class IQRBXMLDefined {
 public:
  // Supplied by the owning class.
  virtual IQRBXMLDefinitionProvider* GetXMLDefBuffer() = 0;
  // True when the text is empty or evaluates to 1.
  virtual bool CheckExpression(const std::wstring& text) = 0;
  virtual IQRBPropertyManager* GetPropertyManager() = 0;
  virtual IBlockObject* GetProjectItem() = 0;

  virtual TXMLClassDef* GetClassDef() = 0;
  virtual std::wstring GetClassDefName(bool afterPoint) = 0;
  virtual void ReloadClassDef() = 0;
  virtual std::wstring GetXMLClassName() = 0;
  virtual std::wstring GetElementName(std::uint32_t groupID) = 0;
  virtual IQRBProperty* AddElementProperty(std::uint32_t groupID, const std::wstring& name) = 0;
  virtual bool RemoveElementProperty(std::uint32_t groupID, const std::wstring& name) = 0;
  // True when the owner ran the script itself.
  virtual bool RunScript(IQRBProperty* property, int eventKind, const std::wstring& script,
                         const TQRBPropertyData& oldValue, const TQRBPropertyData& newValue) = 0;
  virtual std::wstring GetPropertyXMLClassType(std::int32_t number,
                                               const std::wstring& defaultText) = 0;

 protected:
  ~IQRBXMLDefined() = default;
};

// The state of an XML-defined property set: its class definition's name, the class type of
// XML-defined objects held in its properties, and what the conditions answered since the last
// rebuild trigger. A block object of its own, so that owners can stream it.
class TQRBXMLDefdData : public TBlockObject {
 public:
  explicit TQRBXMLDefdData(TQRBXMLDefined* owner);
  ~TQRBXMLDefdData() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TQRBXMLDefdData"; }
  void BeforeDoIO(TBlockFilter* filter) override;
  void DoIOObject(TBlockFilter* filter) override;

  // Clears the caches and looks the class definition up by the stored name; without force only
  // when none is set. True when a definition is now set or it is not the one set before.
  bool FindClassDef(IQRBXMLDefinitionProvider* provider, bool force);
  void ClearCaches();

  bool IsReading() const { return reading_; }
  void SetReading(bool on) { reading_ = on; }
  bool IsReinitPending() const { return reinitPending_; }
  void SetReinitPending(bool on) { reinitPending_ = on; }
  TQRBXMLDefined* GetOwner() const { return owner_; }
  TBVarString2& GetClassDefName() { return classDefName_; }
  TBVarString2& GetPropertyClassType() { return propertyClassType_; }
  TBVSet<std::uint32_t>& GetTrueCache() { return trueCache_; }
  TBVSet<std::uint32_t>& GetFalseCache() { return falseCache_; }
  TXMLClassDef* GetClassDef() const { return classDef_; }
  void SetClassDef(TXMLClassDef* definition) { classDef_ = definition; }

 private:
  bool reading_ = false;
  bool reinitPending_ = false;
  TQRBXMLDefined* owner_;
  TBVarString2 classDefName_;
  TBVarString2 propertyClassType_;
  TBVSet<std::uint32_t> trueCache_;
  TBVSet<std::uint32_t> falseCache_;
  TXMLClassDef* classDef_ = nullptr;
};

class TQRBXMLDefined : public IQRBXMLDefined {
 public:
  TQRBXMLDefined();
  TQRBXMLDefined(const TQRBXMLDefined&) = delete;
  TQRBXMLDefined& operator=(const TQRBXMLDefined&) = delete;

  TXMLClassDef* GetClassDef() override;
  std::wstring GetClassDefName(bool afterPoint) override;
  // Whether the class name is prefix followed by name, ignoring case, without a copy of it: a
  // refresh over every key of a project asks this of each.
  bool ClassDefNameIs(std::wstring_view prefix, std::wstring_view name);
  void ReloadClassDef() override;
  std::wstring GetXMLClassName() override { return std::wstring(); }
  std::wstring GetElementName(std::uint32_t groupID) override;
  IQRBProperty* AddElementProperty(std::uint32_t groupID, const std::wstring& name) override;
  bool RemoveElementProperty(std::uint32_t groupID, const std::wstring& name) override;
  bool RunScript(IQRBProperty*, int, const std::wstring&, const TQRBPropertyData&,
                 const TQRBPropertyData&) override {
    return false;
  }
  std::wstring GetPropertyXMLClassType(std::int32_t number,
                                       const std::wstring& defaultText) override;

  virtual ~TQRBXMLDefined();
  // True: every group but group 0; false: only group 0.
  virtual void InitXMLProperties(bool mode);
  virtual void DoIOProperties(TBlockFilter* filter, IBlockObject* owner);
  // Answers the result bits of the group (0x01: a property that restarts the group pass).
  virtual std::uint32_t DoIOGroup(TBlockFilter* filter, TXMLPropGroup* group, bool unused);
  virtual std::uint32_t ReadElementGroup(TBlockFilter* filter, TXMLPropGroup* group);
  virtual std::uint32_t ReadGroup(TBlockFilter* filter, TXMLPropGroup* group);
  virtual void XMLPropertyChanged(IQRBProperty* property, const TQRBPropertyData& oldValue,
                                  const TQRBPropertyData& newValue);
  virtual int SetClassDefName(const std::wstring& name);
  virtual void Reload();
  virtual bool GetInitMode() { return true; }

  bool LookupClassDef(bool force);
  void ClearClassDef();
  // The number of properties made, -1 when the group is no element group.
  std::int32_t CreateElementProperties(std::uint32_t groupID, std::uint32_t count);
  IQRBProperty* AddXMLProperty(std::uint32_t groupID, TXMLPropDef* definition);

  // The access callbacks of every XML-defined property (object: the TQRBXMLDefined).
  static void BeforeChangeCallback(void* object, IQRBProperty* property,
                                   const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                                   int eventKind);
  static void AfterChangeCallback(void* object, IQRBProperty* property,
                                  const TQRBPropertyData& oldValue, TQRBPropertyData& newValue,
                                  int eventKind);

  TQRBXMLDefdData* GetXMLDefdData() { return data_; }

  // Diagnostics.
  static unsigned GetInstancesCount();
  static unsigned GetAddedPropertiesCount();
  static unsigned GetAddedOwnStorageCount();
  static unsigned GetAddedForeignStorageCount();

 protected:
  // Runs the script through RunScript, else through the expression evaluator on the owner.
  void RunPropertyScript(IQRBProperty* property, int eventKind, const std::wstring& script,
                         const TQRBPropertyData& oldValue, const TQRBPropertyData& newValue);

 private:
  void BuildXMLProperties(bool mode);
  IQRBProperty* MakeElementProperty(TXMLPropGroup* group, std::uint32_t groupID,
                                    const std::wstring& name, std::uint16_t index);
  TXMLPropGroup* FindGroup(std::uint32_t groupID);

  tacc sharedAccess_;
  TQRBXMLDefdData* data_;
  TXMLClassDef* builtFrom_ = nullptr;
  // Set while the property set is being rebuilt: a value change then only asks for another pass.
  bool building_ = false;
  int rebuildRounds_ = 0;
};

}  // namespace Bo_ns
