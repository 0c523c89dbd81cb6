#pragma once
// THWInfo, the base of every hardware-database object (a block object that is its own property
// manager), and THWDBObjectVector, the one list type inside the database.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"

namespace Hwinfo_ns {

// The plain fields of a class (PlainFieldDescription), described once for all its objects, in
// the order its objects register and stream them.
class THWPlainFields {
 public:
  struct TField {
    const wchar_t* name;
    Bo_ns::ttyp* type;
  };
  explicit THWPlainFields(std::initializer_list<TField> fields);
  THWPlainFields(const TField* fields, std::size_t count);
  // The fields of a class's descriptions shared whole (TQRBClassDescriptions), bound to the
  // class's first object: values and the bit-field words of the object alike. Not holdable
  // where the descriptions are not shared whole or one of them is not a plain value or word.
  explicit THWPlainFields(const Bo_ns::TQRBClassDescriptions& table);

  std::size_t Size() const { return descriptions_.size(); }
  const Bo_ns::TQRBPropertyInfoTypesEx& Description(std::size_t index) const {
    return descriptions_[index].description;
  }
  // A plain field's description names no object: every object's property shares it.
  const Bo_ns::TQRBSharedDescription& Shared(std::size_t index) const {
    return descriptions_[index];
  }
  // The shared upper-case names that the registered properties hold: found by their address.
  const wchar_t* const* Names() const { return names_.data(); }
  // No two names alike: checked once, so that a registration into an empty table compares none.
  bool NamesDistinct() const { return namesDistinct_; }

  // How a field's value is held outside a property (THWFieldValues): a number of its type code,
  // or a text of its type's maximum length and options.
  struct TForm {
    std::uint16_t code = 0;
    bool text = false;
    std::uint16_t maxLength = 0;
    std::uint16_t options = 0;
    // A number's value part as its property starts it: the type's default.
    std::uint64_t defaultRaw = 0;
    // A bit-field property's word, which the object holds itself: its place from the object's
    // property table on, and its width in bytes (0 for a value held by THWFieldValues).
    std::ptrdiff_t wordAt = 0;
    std::uint8_t wordBytes = 0;
  };
  const TForm& Form(std::size_t index) const { return forms_[index]; }
  // Every field is a number or a text that THWFieldValues can hold, or a word of the object.
  bool Holdable() const { return holdable_; }
  // The fields are a class's descriptions (registered with AddSharedProperties).
  bool OfClass() const { return ofClass_; }
  // How a held text starts: its type's default text and character filter.
  struct TTextStart {
    std::wstring text;
    const Bo_ns::TCharFilter* filter = nullptr;
  };
  // The text fields' empty values, in their order, of no owner: copied for each object.
  const std::vector<Bo_ns::TBVarString2>& EmptyTexts() const { return emptyTexts_; }

 private:
  void AddForm(const TForm& form, const TTextStart& start);

  std::vector<Bo_ns::TQRBSharedDescription> descriptions_;
  std::vector<const wchar_t*> names_;
  std::vector<TForm> forms_;
  std::vector<Bo_ns::TBVarString2> emptyTexts_;
  bool namesDistinct_ = true;
  bool holdable_ = true;
  bool ofClass_ = false;
};

class THWInfo : public Bo_ns::IQRBClass,
                public Bo_ns::TBlockObject,
                public Bo_ns::TQRBPropertyManager,
                public IHWInfo {
 public:
  THWInfo(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~THWInfo() override;
  THWInfo(const THWInfo&) = delete;
  THWInfo& operator=(const THWInfo&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWInfo"; }

  // IHWInfo
  std::wstring GetClassName() override;
  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  const Bo_ns::IBlockObject* GetBlockObjectConst() const override { return this; }
  Bo_ns::TQRBPropertyManager* GetPropertyManager() override { return this; }
  const Bo_ns::TQRBPropertyManager* GetPropertyManagerConst() const override { return this; }
  THWInfo* GetInfoObject() override { return this; }
  std::wstring GetText(const std::wstring& key) override;
  TConstValue GetDefineByID(std::uint32_t id) override;
  TConstValue GetDefineByName(const std::wstring& name) override;
  std::int32_t GetDefineValue(const std::wstring& name) override;
  TConstValue GetDefine(std::uint32_t id) override;
  bool FindDefine(const std::wstring& name) override;
  std::wstring GetDefineName(const std::wstring& nameSpace, std::uint32_t value) override;
  IHWInfoDB* GetHWDB() override;
  IHWInfoRoot* GetDSRoot() override;

  void DoIOObject(Bo_ns::TBlockFilter*) override {}

  // The property of the name, looked for first at the position: fields streamed in the order
  // they were registered in stand where they are asked for. By name where another stands there.
  Bo_ns::IQRBProperty* FieldAt(std::uint32_t position, const wchar_t* name);
  // Registers a plain field (PlainFieldDescription) in the fixed group without looking for one
  // of the name first: for a constructor's own fields, each named once.
  Bo_ns::IQRBProperty* AddNewPlainField(const wchar_t* name, Bo_ns::ttyp* type);
  // Registers the class's plain fields in their order, as AddNewPlainField does one by one.
  void AddPlainFields(const THWPlainFields& fields);
  // Registers the fields through the table's shared registration (AddSharedProperties), which
  // also meets properties registered before: for a class's descriptions and mixed tables.
  void AddSharedFields(const THWPlainFields& fields);
  // The properties of the names, each as FieldAt finds it at the positions from the first on,
  // those positions looked at in one pass under the table's lock; a name that is a registered
  // property's own shared text matches by its address.
  void FieldsInOrder(std::size_t first, const wchar_t* const* names, std::size_t count,
                     Bo_ns::IQRBProperty** fields);
  // Streams the fields of the names in their order, found as FieldsInOrder finds them; a name
  // the object lacks streams as no property, or is left out with skipMissing.
  void StreamFields(Bo_ns::TBlockFilter* filter, const wchar_t* const* names, std::size_t count,
                    bool skipMissing);
  // Streams the class's plain fields in their order.
  void StreamPlainFields(Bo_ns::TBlockFilter* filter, const THWPlainFields& fields);
  // Streams the fields of the names as StreamFields does, each looked for first at its own
  // position: for a class that streams its fields in another order than it registers them.
  void StreamFieldsAt(Bo_ns::TBlockFilter* filter, const std::uint32_t* positions,
                      const wchar_t* const* names, std::size_t count, bool skipMissing);

  // The number of live hardware-database objects (a diagnostic figure).
  static std::uint32_t GetLiveCount();

 protected:
  // A data-set root caches itself.
  void SetCachedRoot(IHWInfoRoot* root, Bo_ns::IBlockObject* rootObject);

 private:
  // FieldsInOrder and StreamFields with the positions of the fields given, or (null) the
  // positions from first on.
  void FindFields(std::size_t first, const std::uint32_t* positions, const wchar_t* const* names,
                  std::size_t count, Bo_ns::IQRBProperty** fields);
  void StreamFound(Bo_ns::TBlockFilter* filter, const std::uint32_t* positions,
                   const wchar_t* const* names, std::size_t count, bool skipMissing);

  IHWInfoRoot* cachedRoot_ = nullptr;
  // The root's block-object part, tested for being alive before the cache is used.
  Bo_ns::IBlockObject* cachedRootObject_ = nullptr;
};

// The values of a class's plain fields, held by its object while the object's property table is
// not made: read and written in their order and forms as their properties stream them.
class THWFieldValues {
 public:
  THWFieldValues(Bo_ns::IBlockObject* owner, const THWPlainFields& fields);

  const THWPlainFields& Fields() const { return *fields_; }
  // As the fields' properties would be streamed; words is the object's property table, where
  // its bit-field words lie. With positions, only the fields at those, in their order.
  void Stream(Bo_ns::TBlockFilter* filter, Bo_ns::IQRBPropertyManager* words,
              const std::uint32_t* positions = nullptr, std::size_t count = 0);
  // Gives the table's plain-field properties, registered from the same fields, these values.
  void Fill(THWInfo& table);
  // The text at the position, null where a number stands.
  Bo_ns::TBVarString2* Text(std::size_t position);
  // Whether a number is held at the position (not a text, not a word of the object).
  bool HoldsNumber(std::size_t position) const {
    return position < fields_->Size() && !fields_->Form(position).text &&
           fields_->Form(position).wordBytes == 0;
  }
  // The number at the position as its property gives it (ToUInt32), 0 where none is held.
  std::uint32_t Number(std::size_t position) const;
  // Stores the number as the field's property stores it (CacheBits).
  void SetNumber(std::size_t position, const Bo_ns::TQRBPropertyData& value);

 private:
  const THWPlainFields* fields_;
  // Per field its number's value part, or for a text the index of the text.
  std::vector<std::uint64_t> numbers_;
  std::vector<Bo_ns::TBVarString2> texts_;
};

// A database object whose properties are only its class's plain fields: they are held as values
// (THWFieldValues) and its property table is made when it is first used, with the values held
// then; from then on the table holds them. Fields that cannot be held register at once.
class THWFieldsInfo : public THWInfo {
 public:
  THWFieldsInfo(Bo_ns::IBlockObject* parent, std::uint32_t id, const THWPlainFields& fields);
  // Without fields: a class that registers its properties itself, which may hold them later
  // (HoldFields).
  THWFieldsInfo(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~THWFieldsInfo() override;

  // The text at the position of the fields, from the values or the table, whichever holds it.
  std::wstring FieldText(std::size_t position);
  // The number at the position, the same way.
  std::uint32_t FieldNumber(std::size_t position);
  // Stores the number as the field's property stores a number of that type.
  void SetFieldNumber(std::size_t position, std::uint32_t value);
  void SetFieldNumber(std::size_t position, std::int32_t value);
  // Whether the values are held outside a table: no table is made.
  bool HoldsValues() const { return holding_ && !MadeOnDemand(); }
  // The held values, only while HoldsValues.
  THWFieldValues& Values() { return values_; }

  // No fields at all.
  static const THWPlainFields& NoFields();

 protected:
  // Streams the fields: the held values, or the table's properties.
  void StreamOwnFields(Bo_ns::TBlockFilter* filter);
  // The same for the fields at the positions, in their order, under the names (the fields'
  // own at those positions).
  void StreamOwnFieldsAt(Bo_ns::TBlockFilter* filter, const std::uint32_t* positions,
                         const wchar_t* const* names, std::size_t count);
  // Holds the fields' values, the table waiting, where the table holds nothing yet and the
  // fields can be held; false, with nothing changed, where not.
  bool HoldFields(const THWPlainFields& fields);
  // Registers the held fields when the table is made: as plain fields (AddPlainFields).
  virtual void RegisterHeldFields(const THWPlainFields& fields);

 private:
  static void MakeTable(Bo_ns::TQRBPropertyManager& table);
  // The table the shared descriptions' places are counted from.
  Bo_ns::IQRBPropertyManager* OwnTable() {
    return static_cast<Bo_ns::TQRBPropertyManager*>(this);
  }
  static const Bo_ns::TQRBClassDescriptions& HeldFieldsTable();
  // True where the held values took the number; false where the table holds them.
  bool SetHeldNumber(std::size_t position, const Bo_ns::TQRBPropertyData& value);

  THWFieldValues values_;
  bool holding_;
};

// The description of a plain field (read and write, its value held by the property, plain
// presentation) of the name and type: made once per name and type, each object registering a
// copy, so that no object upper-cases and looks up the shared name again.
Bo_ns::TQRBPropertyInfoTypesEx PlainFieldDescription(const wchar_t* name, Bo_ns::ttyp* type);

// The list type of every child list inside the database; hands its elements out as IHWInfo.
class THWDBObjectVector : public Bo_ns::TBaseObjectVector<IHWInfo> {
 public:
  THWDBObjectVector(const Bo_ns::TQRBClassID* elemClassID, Bo_ns::IBlockObject* parent,
                    std::uint32_t id, const wchar_t* elemName, std::uint16_t options = 0);

  // Null while the element class is not registered, so that a list of a class that this build
  // does not know reads as empty instead of failing.
  Bo_ns::IBlockObject* CreateElem() override;
  IHWInfo* InsertNewInfo(std::int32_t index);
  void FillObjectsList(Bo_ns::TObjectsList* list) override;
  bool AddToObjectsList(Bo_ns::TObjectsList* list, std::uint32_t index) override;
  // The element at the index as IHWInfo, null past the end.
  IHWInfo* GetInfoAt(std::uint32_t index);
  IHWInfo* GetInfoByID(std::uint32_t id);
};

// The block object of an IHWInfo (null for null).
inline Bo_ns::IBlockObject* BlockOf(IHWInfo* info) {
  return info ? info->GetBlockObject() : nullptr;
}

}  // namespace Hwinfo_ns
