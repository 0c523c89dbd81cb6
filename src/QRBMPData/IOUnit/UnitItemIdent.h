#pragma once
// The key of a unit item (port or item index, unit number, device number) and the identifier
// object that the editors of units and panels list: the full ident with its item type, a label,
// a user pointer, a reference to the identified thing and a debug text that describes them.
#include <cstdint>
#include <string>

#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {
class IBlockObject;
class TBVarString2;
}  // namespace Bo_ns

namespace Mpd_ns {

class IMPObject;

// Its word form (unit high, port low) is what a port connection stores.
struct TUnitItemIdent {
  std::uint16_t port = 0;
  std::uint16_t unit = 0;
  std::uint8_t device = 0;

  TUnitItemIdent() = default;
  explicit TUnitItemIdent(std::uint32_t word)
      : port(static_cast<std::uint16_t>(word & 0xFFFF)),
        unit(static_cast<std::uint16_t>(word >> 16)) {}
  TUnitItemIdent(std::uint8_t deviceNumber, std::uint16_t unitNumber, std::uint16_t index)
      : port(index), unit(unitNumber), device(deviceNumber) {}

  std::uint32_t GetWord() const { return (static_cast<std::uint32_t>(unit) << 16) | port; }
  void SetWord(std::uint32_t word) {
    port = static_cast<std::uint16_t>(word & 0xFFFF);
    unit = static_cast<std::uint16_t>(word >> 16);
  }
  bool operator==(const TUnitItemIdent& other) const {
    return GetWord() == other.GetWord() && device == other.device;
  }
  // Ordered containers run from the greatest key to the smallest: the less-than answers true
  // when its right-hand key is the smaller one (device, then unit, then port).
  bool operator<(const TUnitItemIdent& other) const { return other.Key() < Key(); }

 private:
  std::uint64_t Key() const { return (static_cast<std::uint64_t>(device) << 32) | GetWord(); }
};

extern const Bo_ns::TQRBClassID CLSID_TBUnitItemIdent;

// Item types: 1 the unit itself (index 0) or one of its ports; 2 a key, 4 and 8 the unit's
// other numbered items (displays, encoders).
constexpr std::uint16_t UNIT_ITEM_UNIT_OR_PORT = 1;

class TBUnitItemIdent : public Bo_ns::IQRBClass, public Bo_ns::TQRBEditObject {
 public:
  // The whole ident; the reserved byte stays 0 unless a whole ident with another value comes in.
  struct TIdent {
    std::uint8_t device = 0;
    std::uint8_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t unit = 0;
    std::uint16_t index = 0;

    // The two 32-bit words: device, reserved byte and type; then unit and index.
    static TIdent FromWords(std::uint32_t first, std::uint32_t second);
    std::uint32_t FirstWord() const;
    std::uint32_t SecondWord() const;
    bool operator==(const TIdent&) const = default;
  };

  TBUnitItemIdent();
  TBUnitItemIdent(std::uint32_t firstWord, std::uint32_t secondWord);
  // Takes the other's ident only: no label, user pointer or reference.
  TBUnitItemIdent(const TBUnitItemIdent& other);
  TBUnitItemIdent(std::uint16_t unit, std::uint16_t index, std::uint16_t type, IMPObject* ref,
                  std::uint8_t device);
  TBUnitItemIdent(std::uint32_t unitPortWord, std::uint8_t device, std::uint16_t type,
                  IMPObject* ref);
  // The class broker's form.
  explicit TBUnitItemIdent(void* userPointer);
  // Assignment copies ident, label, user pointer and reference.
  TBUnitItemIdent& operator=(const TBUnitItemIdent& other);
  ~TBUnitItemIdent() override;

  TIdent GetIdent() const { return ident_; }
  std::uint8_t GetDevice() const { return ident_.device; }
  std::uint16_t GetType() const { return ident_.type; }
  std::uint16_t GetUnit() const { return ident_.unit; }
  std::uint16_t GetPort() const { return ident_.index; }
  std::int16_t GetItemIndex() const { return static_cast<std::int16_t>(ident_.index); }
  Bo_ns::IQRBEditObject* GetRefObject() const;
  bool IsUnit() const;
  bool IsPort() const;
  bool IsItem() const;

  const std::wstring& GetLabelText() const { return label_; }
  void SetLabelText(const std::wstring& label) { label_ = label; }
  void* GetUserPointer() const { return userPointer_; }
  void SetUserPointer(void* pointer) { userPointer_ = pointer; }

  // Replaces the whole ident and drops the reference.
  void SetIdent(const TIdent& ident);
  // Device, unit and port; type, reference and debug text stay.
  void SetFromPortIdent(const TUnitItemIdent& ident);
  bool SetDevice(std::uint8_t device);
  bool SetType(std::uint16_t type);
  // Both make the ident a unit or port ident.
  bool SetPort(std::uint16_t port);
  bool SetUnit(std::uint16_t unit);
  // A type of 0 keeps the current type.
  bool SetItem(std::uint16_t index, std::uint16_t type);
  // The reference never owns; these three leave the debug text alone.
  void SetRefObject(IMPObject* object);
  void AssignRefEntry(const Bo_ns::TListObject& entry);
  bool ReleaseRefObject();

  // Names the parent's caption, "<NO Parent>" without one.
  void UpdateDebugText(Bo_ns::IQRBEditObject* parent = nullptr);

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  // IQRBEditObject
  std::wstring GetName() override { return GetCaption(); }
  std::wstring GetCaption();
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  Bo_ns::TBVarString2* GetLabel() override { return debugText_; }
  bool IsSameObject(Bo_ns::IQRBEditObject* other) override;
  bool EditHookTest1(Bo_ns::IQRBEditObject* parent) override;
  bool EditHookTest2(Bo_ns::IQRBEditObject* parent) override;
  void EditHookAction2() override { ReleaseRefObject(); }

  static Bo_ns::TQRBClassInfo* SharedClassInfo();

 private:
  // The fields changed by a setter that reports a change: the text follows only then.
  bool Rebuilt(bool changed);

  std::wstring label_;
  TIdent ident_;
  void* userPointer_ = nullptr;
  Bo_ns::TBVarString2* debugText_ = nullptr;
  Bo_ns::TListObject ref_;
};

// The class broker's create function: the parent's block object becomes the user pointer.
Bo_ns::IQRBClass* CreateBUnitItemIdent(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
