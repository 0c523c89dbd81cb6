#pragma once
// The base of every project-model object: class identity, block object, property manager and
// edit object in one, with a label, the link to its project, named constants for the fitter,
// copies through memory streams, the data passes run over its subtree, object tags, the
// hardware-database update and the providers it offers.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PassModelInterfaces.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ValidateData.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"

namespace Bo_ns {
class IObjectTagManager;
class IUndoManager;
}  // namespace Bo_ns

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TMPObject;

// Re-fixing of encoder IDs and names after a unit changed.
class IFixEncoders {
 public:
  virtual void FixEncoderIDs() = 0;
  virtual void FixEncoderNames() = 0;

 protected:
  ~IFixEncoders() = default;
};

// The label's maximum length and option bits (IsObjectLabel, NotifyOnChange, UTF8).
constexpr std::uint16_t MPO_LABEL_LENGTH = 16;
constexpr std::uint16_t MPO_LABEL_OPTIONS = 100;

class TMPObject : public Bo_ns::IQRBClass,
                  public Bo_ns::TBlockObject,
                  public Bo_ns::TQRBPropertyManager,
                  public Bo_ns::TQRBEditObject,
                  public Hwinfo_ns::IHWConfigPart,
                  public IFixEncoders,
                  public IMPObject,
                  public IQRBTaggableObject,
                  public Bo_ns::IValidateData,
                  public Bo_ns::IIDLocalize {
 public:
  TMPObject(Bo_ns::IBlockObject* parent, std::uint32_t id, std::uint8_t flag,
            std::uint16_t options);
  // The class factory's form: the ID is the decimal number of the third type parameter.
  TMPObject(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info);
  TMPObject(const TMPObject&) = delete;
  TMPObject& operator=(const TMPObject&) = delete;
  ~TMPObject() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPObject"; }

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* other) override;

  // Block object
  bool SetParent(Bo_ns::IBlockObject* parent) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void DoDataUpgrade(Bo_ns::TBlockFilter* filter) override;
  // Runs the model copy; failures are logged (the block interface answers nothing).
  void CopyFrom(Bo_ns::IBlockObject* source,
                const Bo_ns::TBlockFilterVersion* versions = nullptr) override;
  std::uint32_t GetID() override { return TBlockObject::GetID(); }

  // Property manager
  Bo_ns::IQRBUndoRecorder* GetUndoManager() override;

  // IMPObject
  IBaseDevice* GetDevice() override;
  IAllocProvider* GetAllocProvider() override;
  IIOUnit* GetIOUnit() override;
  Bo_ns::IBlockObject* FindUnitItem(const TBUnitItemIdent& key) override;
  IMPProject* GetProject() override { return project_; }
  std::wstring GetDescriptionText() override { return GetDescription(0); }
  std::wstring GetHWLabel() override { return std::wstring(); }
  std::int32_t GetConst(const std::wstring& name, IMPObject* context, std::int32_t defaultValue,
                        std::uint32_t flags) override;
  std::int32_t GetConst(const wchar_t* name, IMPObject* context = nullptr,
                        std::int32_t defaultValue = 0, std::uint32_t flags = 0) override;
  std::int32_t GetConst(const std::wstring& name, Bo_ns::IQRBClass* context,
                        std::int32_t defaultValue, std::uint32_t flags) override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  const Bo_ns::IBlockObject* AsBO() const override { return this; }
  Bo_ns::IQRBEditObject* AsEO() override { return this; }
  const Bo_ns::IQRBEditObject* AsEO() const override { return this; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return this; }
  const Bo_ns::IQRBPropertyManager* AsPM() const override { return this; }
  Bo_ns::IValidateData* AsVD() override { return this; }
  Bo_ns::IQRBClass* AsCO() override { return this; }
  const Bo_ns::IQRBClass* AsCO() const override { return this; }
  IQRBTaggableObject* AsTO() override { return this; }
  bool HWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  std::wstring GetDescription(int flags) override;
  Bo_ns::IBlockObject* GetIDProviderFor(IAudioAddr* range) override;
  std::uint32_t GetHWConfigUnitID() override { return 0; }
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override;
  Bo_ns::IBlockObject* GetLogicalParent() override;
  Bo_ns::TBVarString2* GetLabel() override { return &label_; }
  // The label's text, read under the property lock that SetLabel stores it under: for a getter,
  // which runs without that lock.
  std::wstring GetLabelText();
  std::wstring GetTypeName() override { return std::wstring(); }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  Bo_ns::IItemIDProvider* GetReferencedProvider(const std::wstring& propertyName) override;
  Bo_ns::IBlockObject* GetReferencedObject(const std::wstring& propertyName) override;
  bool ValidData() override;
  bool FixData(Bo_ns::IQRBResultInfos* resultInfos) override;
  bool RunIDLocalizer(std::uint8_t flag) override;
  bool AcceptsSource(IAudioID* reference, IAudioID* source, TIDSourceInfo* info) override;
  bool AcceptsLogicSource(ILogicID* reference, ILogicID* source) override;
  bool AcceptsOtherSource(Bo_ns::IQRBClass*, Bo_ns::IQRBClass*) override { return true; }
  bool ToStream(Platform::Stream* stream, const Bo_ns::TBlockFilterVersion* versions) override;
  bool FromStream(Platform::Stream* stream, const Bo_ns::TBlockFilterVersion* versions) override;
  std::uint32_t CollectProvidedIDs(Bo_ns::TObjectsList& list, std::uint8_t selector,
                                   bool recursive) override;

  // The model copy: the source writes itself into memory and this object reads it. False when
  // the source is no model object or either filter fails.
  virtual bool CopyFrom(IMPObject* source, const Bo_ns::TBlockFilterVersion* versions);

  // Edit object
  std::wstring GetName() override;
  std::wstring GetDefaultName() override;
  // Recorded in the project's current undo step; answers what the label's set answers.
  bool SetLabel(const std::wstring& text) override;
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  bool IsLogicRelated() override { return false; }

  // Hardware fitter
  std::uint32_t GetFittingData() override { return 0; }
  std::int32_t GetChannelBalance(std::uint32_t) override { return 0; }
  std::wstring GetInterfaceName(std::uint32_t) override { return std::wstring(); }
  // What the object adds to the model's subtree count: nothing in the base.
  virtual std::uint32_t GetSubtreeWeight() { return 0; }
  void FixEncoderIDs() override {}
  void FixEncoderNames() override {}

  // Object tags
  Bo_ns::IObjectTag* AssignObjectTag(bool create) override;
  bool RemoveEmptyObjectTag() override;
  bool CanBeTagged() override;
  bool HasObjectTag() override;
  bool RemoveObjectTag() override;

  // Single-object validation and ID localisation
  int IsDataValid() override { return Bo_ns::VALIDATE_OK; }
  int FixDataValue(Bo_ns::IQRBResultInfo*, int) override { return Bo_ns::FIX_NOTHING; }
  std::int32_t CheckLocalizeID(std::int32_t) override { return 0; }
  std::int32_t LocalizeID(std::int32_t argument) override { return DoLocalizeID(argument); }

  virtual bool DoHWInfoUpdate(std::uint32_t, std::uint32_t) { return true; }
  virtual void HWInfoUpdateChilds(std::uint32_t oldVersion, std::uint32_t newVersion);
  virtual std::uint32_t GetObjectCount() { return 0; }
  virtual std::uint32_t GetChildObjectCount();
  virtual bool HWInfoUpdateProperties(std::uint32_t oldVersion, std::uint32_t newVersion);
  virtual std::int32_t GetAuxValue() { return 0; }
  virtual std::int32_t DoLocalizeID(std::int32_t) { return 0; }
  virtual void AfterRead(Bo_ns::TBlockFilter*) {}

  // The ID shown to users: ID + 1, or the ID itself in a vector whose options have bit 0x80.
  std::uint32_t GetDisplayNumber();
  // Works the owning project out again from the root of the tree.
  void ResolveProject();

 protected:
  // The project's own undo manager, reached through the project's model-object part.
  Bo_ns::IUndoManager* GetProjectUndoManager();
  // A project makes itself its own owning project.
  void SetOwningProject(IMPProject* project) { project_ = project; }

 private:
  void InitParts();
  Bo_ns::IObjectTagManager* ProjectTagManager();

  IMPProject* project_ = nullptr;
  Bo_ns::TBVarString2 label_;
};

// The nearest object (the object itself first) whose class-ID text equals classID.
IMPObject* FindAncestorByClassID(IMPObject* object, const std::wstring& classID);
// The after-load repair of a "PFaderSel" property.
void FixPFaderSel(IMPObject* object);
// Drops the caches of taggable class IDs and search exclusions (rebuilt on next use).
void FreeMPObjectCaches();
// The JSON form carries no block IDs: an object whose number is its block ID, and which others
// name by that number, keeps it with its values there. A file without it leaves the number the
// read gives.
void StreamJSONBlockNumber(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* object);

}  // namespace Mpd_ns
