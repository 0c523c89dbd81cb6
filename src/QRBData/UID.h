#pragma once
// A UID names one block object by the path of IDs that leads to it from the root of its tree.
// It is a value: copied, compared, sorted, turned into text and back, streamed, and resolved to
// its object at any later time.
#include <cstdint>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/EditObject.h"

namespace Bo_ns {

class TQRBClassBroker;

// The streamable vector of IDs: the path always travels as 16-bit values.
class TIDsVector : public TBVVector<std::uint32_t> {
 public:
  TIDsVector(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName);
  TIDsVector(IBlockObject* parent, TQRBClassInfo* info);

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TIDsVector"; }
  void DoIOObject(TBlockFilter* filter) override;
};

class IUID {
 public:
  virtual IBVBaseVector* GetValues() = 0;
  virtual IBVBaseVector* GetValues2() = 0;
  virtual std::uint32_t GetHash() = 0;
  virtual std::wstring GetAsText() = 0;
  virtual bool IsPrefixOf(IUID* other) = 0;
  virtual void Insert(int index, std::uint32_t id) = 0;

 protected:
  ~IUID() = default;
};

class TUID : public TIDsVector, public IUID, public IQRBEditObject {
 public:
  TUID(IBlockObject* parent = nullptr, std::uint32_t id = 0);
  // The path names the source object.
  TUID(TBlockObject* source, IBlockObject* parent, std::uint32_t id);
  // The class broker's form.
  TUID(IBlockObject* parent, TQRBClassInfo* info);
  TUID(const TUID& other);
  ~TUID() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TUID"; }

  bool Assign(IQRBClass* other) override;
  IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  IBVBaseVector* GetValues() override { return this; }
  IBVBaseVector* GetValues2() override { return this; }
  // CRC-32 of the UTF-16LE form of GetAsName.
  std::uint32_t GetHash() override;
  using TIDsVector::Insert;
  void Insert(int index, std::uint32_t id) override;
  // "<", each ID as "%5d ", ">".
  std::wstring GetAsText() override;
  bool IsPrefixOf(IUID* other) override;
  // True when the shorter of the two paths begins the longer; false for an object that is no UID.
  bool IsRelated(IBlockObject* other);

  std::wstring GetName() override;
  std::wstring GetDefaultName() override { return GetName(); }
  bool SetLabel(const std::wstring& label) override;
  // Takes over the IDs of another edit object that is a value vector.
  bool AssignFrom(IQRBEditObject* other) override;
  TBVarString2* GetLabel() override;
  bool IsSameObject(IQRBEditObject* other) override;
  bool IsLogicRelated() override { return false; }
  bool EditHookTest1(IQRBEditObject* other) override;
  bool EditHookTest2(IQRBEditObject* other) override;
  int EditHookValue1() override;
  int EditHookValue2() override;
  void EditHookAction1() override;
  void EditHookAction2() override;

  // A copy between UIDs keeps every ID whole; only the stored form is cut to 16 bits.
  using TIDsVector::CopyFrom;
  void CopyFrom(IBlockObject* source, const TBlockFilterVersion* versions = nullptr) override;

  static int Compare(const TUID& a, const TUID& b);
  TUID& operator=(const TUID& other);
  bool IsPrefixOf(const TUID* other) const;
  bool IsPrefixOf(TUID* other) { return IsPrefixOf(static_cast<const TUID*>(other)); }
  // Overwrites the path from position on without growing it; the number of IDs written.
  std::uint32_t CopyAt(std::uint32_t position, const TUID& source);
  // "UID", then "_%d" per ID.
  std::wstring GetAsName() const;
  bool SetFromName(const std::wstring& text);

  std::uint32_t Count() const { return static_cast<std::uint32_t>(Store.size()); }
  std::uint32_t At(std::uint32_t index) const { return index < Store.size() ? Store[index] : 0; }
  void Append(std::uint32_t id);
  // An index beyond the path changes nothing.
  void SetAt(std::uint32_t index, std::uint32_t id);
  // Takes the last ID off; 0 for an empty path.
  std::uint32_t PopBack();

 private:
  TQRBEditObjectIBBC* editObject_;
};

bool operator<(const TUID& a, const TUID& b);
bool operator==(const TUID& a, const TUID& b);

// The application-wide UID look-up: a request record sent to the main thread under this number.
constexpr std::uint32_t QRB_MSG_UID_REQUEST = 0x0400 + 1;
struct TUIDRequest {
  IBlockObject* result = nullptr;
  TUID* uid = nullptr;
};

// The first ancestor (never the object itself) whose class part has the class ID; null when none.
IBlockObject* FindParentByClassID(IBlockObject* object, const TQRBClassID* classID);

TQRBClassInfo* UIDClassInfo();
void RegisterUIDClass(TQRBClassBroker& broker);

}  // namespace Bo_ns
