#pragma once
// TEditControllerValidation: the test coverage of a project. For the key functions, the TFT
// element types and a fixed list of model classes it lists the distinct configurations
// (variants) of the objects, the properties they set and the distinct values each property
// takes, with how many of the possible values that is. It only reads the project.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Bo_ns {
class IItemIDProvider;
class IQRBProperty;
class IQRBPropertyManager;
class TObjectIDSchema;
}  // namespace Bo_ns

namespace Mpd_ns {
class IMPObject;
class IMPProject;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// The window builds this controller itself; the factory's code 0x1120079 makes the clipboard's.
inline constexpr std::uint32_t kCtrlTypeValidation = 0x1120079;

// The node kinds.
inline constexpr std::uint32_t kValNodeClassList = 1;
inline constexpr std::uint32_t kValNodeClass = 2;
inline constexpr std::uint32_t kValNodeVariant = 3;
inline constexpr std::uint32_t kValNodeVariantItem = 4;
inline constexpr std::uint32_t kValNodeVariantData = 5;
inline constexpr std::uint32_t kValNodeClassDefList = 6;

// The 49 class names of the "Classes" node, in their order ("TLocationName" stands twice).
const std::vector<std::wstring>& ValidationClassNames();
// The name tables of the IDs, with their lengths.
inline constexpr std::uint32_t kValAudioTypeCount = 21;
inline constexpr std::uint32_t kValLogicTypeCount = 32;
inline constexpr std::uint32_t kValPotTypeCount = 26;
std::wstring ValidationAudioTypeName(std::uint32_t type);
std::wstring ValidationLogicTypeName(std::uint32_t type);
std::wstring ValidationPotTypeName(std::uint32_t type);

// The value text of a property (empty when it adds nothing to a dump), and the number of
// values its type can take (0 where that is not countable).
std::wstring FormatSettingText(Bo_ns::IQRBPropertyManager* manager, Bo_ns::IQRBProperty* property);
std::uint64_t CountPossibleValues(Bo_ns::IQRBProperty* property);

// The dump of one model object: its child vectors' counts and its search properties' value
// texts; the CRC-32 of the text's UTF-16 bytes is the variant's identity.
class TValidationCaches;
class TObjectValidationDump {
 public:
  TObjectValidationDump() : DumpVars(nullptr, L"DumpVars") {}
  void BuildText(Mpd_ns::IMPObject* object, TValidationCaches& caches);
  const std::wstring& GetText() const { return text_; }
  std::uint32_t GetCRC() const { return crc_; }

  // The property items that gave text; each caption is a property name.
  Bo_ns::TObjectsList DumpVars;

 private:
  std::wstring text_;
  std::uint32_t crc_ = 0;
};

// The dumps of one fill and the distinct value texts by "class:property" key. Both are the
// controller instance's and emptied at every root fill and ClearList.
class TValidationCaches {
 public:
  void Clear();
  // The object's dump, built on first demand.
  TObjectValidationDump& DumpOf(Mpd_ns::IMPObject* object);
  // Adds the text under the key unless it is there already, ignoring case.
  void Catalogue(const std::wstring& key, const std::wstring& text);
  // The distinct texts of the key in the order they came; null for a key never seen.
  const std::vector<std::wstring>* SettingsOf(const std::wstring& key) const;
  // The model objects of the project of one run-time class, depth first from the project.
  const std::vector<Mpd_ns::IMPObject*>& ObjectsOfClass(Mpd_ns::IMPProject* project, const std::wstring& className);
  // The keys on a carrier whose function ID is the function, in the order of the walk. A key
  // holds its function as a plain number, no reference of the function's provider.
  const std::vector<Mpd_ns::IMPObject*>& KeysOfFunction(Mpd_ns::IMPProject* project, std::uint32_t function);
  // The position of an object in the depth-first walk of the project; objects outside last.
  std::uint64_t WalkIndex(Mpd_ns::IMPProject* project, Bo_ns::IBlockObject* object);
  std::uint64_t DumpsBuilt() const { return dumpsBuilt_; }

 private:
  void Walk(Mpd_ns::IMPProject* project);
  struct TSettings {
    std::vector<std::wstring> texts;
    std::unordered_set<std::wstring> exact;
    std::unordered_set<std::wstring> folded;
  };
  std::unordered_map<Mpd_ns::IMPObject*, std::unique_ptr<TObjectValidationDump>> dumps_;
  std::unordered_map<std::wstring, TSettings> settings_;
  bool walked_ = false;
  std::unordered_map<std::wstring, std::vector<Mpd_ns::IMPObject*>> byClass_;
  std::unordered_map<std::uint32_t, std::vector<Mpd_ns::IMPObject*>> keysByFunction_;
  std::unordered_map<Bo_ns::IBlockObject*, std::uint64_t> walkIndex_;
  std::uint64_t dumpsBuilt_ = 0;
};

// Every row of the coverage tree: a caption, a value, an object and the node kind.
class TValidationBaseNode : public Bo_ns::TQRBEditObjectDummy {
 public:
  TValidationBaseNode(std::uint32_t kind, const std::wstring& caption);
  ~TValidationBaseNode() override;
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override { return other == this; }
  virtual std::uint32_t GetChildCount() { return 0; }
  virtual Bo_ns::TListObject* GetChild(std::uint32_t) { return nullptr; }
  std::uint32_t GetKind() const { return kind_; }
  std::wstring GetCaption() { return GetName(); }
  void SetCaption(const std::wstring& caption) { SetLabel(caption); }

 private:
  std::uint32_t kind_;
};

// The variants of objects: each item holds the sample object (the first found), the CRC as value
// and the dump text as caption.
class TValNodeVariantsBase : public TValidationBaseNode {
 public:
  TValNodeVariantsBase(std::uint32_t kind, const std::wstring& caption, const wchar_t* listName)
      : TValidationBaseNode(kind, caption), variants_(nullptr, listName) {}
  std::uint32_t GetChildCount() override { return variants_.Count(); }
  Bo_ns::TListObject* GetChild(std::uint32_t index) override;

 protected:
  void AddObject(Mpd_ns::IMPObject* object, TValidationCaches& caches);

 private:
  Bo_ns::TObjectsList variants_;
  std::unordered_set<std::uint32_t> crcs_;
};

class TValNodeObjectClassList : public TValidationBaseNode {
 public:
  TValNodeObjectClassList(Mpd_ns::IMPProject* project, Bo_ns::TObjectIDSchema* schema, const std::wstring& name);
  std::uint32_t GetChildCount() override { return list_.Count(); }
  Bo_ns::TListObject* GetChild(std::uint32_t index) override;

 private:
  Bo_ns::TObjectsList list_;
};

class TValNodeObjectClass : public TValNodeVariantsBase {
 public:
  TValNodeObjectClass(Mpd_ns::IMPProject* project, Bo_ns::IItemIDProvider* provider, TValidationCaches& caches);
};

class TValNodeClassDef : public TValNodeVariantsBase {
 public:
  TValNodeClassDef(Mpd_ns::IMPProject* project, const std::wstring& className, TValidationCaches& caches);
};

class TValNodeObjectVariant : public TValidationBaseNode {
 public:
  // The item of a variant list; the dump comes from the caches.
  TValNodeObjectVariant(const Bo_ns::TListObject& variant, TValidationCaches& caches);
  std::uint32_t GetChildCount() override { return dumpVars_.Count(); }
  Bo_ns::TListObject* GetChild(std::uint32_t index) override;
  Mpd_ns::IMPObject* GetSample() const { return sample_; }
  const std::wstring& GetDumpText() const { return dumpText_; }

 private:
  Mpd_ns::IMPObject* sample_ = nullptr;
  std::wstring dumpText_;
  Bo_ns::TObjectsList dumpVars_;
};

class TValNodeObjectVariantItem : public TValidationBaseNode {
 public:
  TValNodeObjectVariantItem(const std::wstring& propertyName, Mpd_ns::IMPObject* sample);
  const std::wstring& GetKey() const { return key_; }
  const std::wstring& GetPropertyName() const { return property_; }
  Mpd_ns::IMPObject* GetSample() const { return sample_; }

 private:
  std::wstring key_;
  std::wstring property_;
  Mpd_ns::IMPObject* sample_;
};

class TValNodeObjectVariantData : public TValidationBaseNode {
 public:
  explicit TValNodeObjectVariantData(const std::wstring& text);
};

class TValNodeObjectClassDefList : public TValidationBaseNode {
 public:
  explicit TValNodeObjectClassDefList(const std::wstring& name);
  std::uint32_t GetChildCount() override { return list_.Count(); }
  Bo_ns::TListObject* GetChild(std::uint32_t index) override;

 private:
  Bo_ns::TObjectsList list_;
};

class TEditControllerValidation : public TEditControllerMPBOBase {
 public:
  TEditControllerValidation(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerValidation() override;

  std::wstring GetElementTypeName() override { return L"Validation"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  void DoAfterContextChanged(TQRBEditControllerBase* remote) override { DoAfterInitContext(remote); }
  void ClearList(Bo_ns::TObjectsList* list) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeValidation; }

  // Adds option 4: the lists form a tree, each element's children filled below it.
  void DoAfterInitContext(TQRBEditControllerBase* remote);
  // Whether the next fill lists the properties and values below the variants.
  void SetShowDetails(bool on) { showDetails_ = on; }
  bool GetShowDetails() const { return showDetails_; }
  Mpd_ns::IMPProject* GetProject() const { return project_; }
  const TValidationCaches& Caches() const { return caches_; }

 private:
  void OnFillObjectsListNodes(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level);

  Mpd_ns::IMPProject* project_ = nullptr;
  bool showDetails_ = false;
  TValidationCaches caches_;
};

}  // namespace Qrbobjedit
