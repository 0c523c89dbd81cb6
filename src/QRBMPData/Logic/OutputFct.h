#pragma once
// An output function of a device: one audio signal of its own made from a list of conditions.
// Each condition names a logic signal, two audio sources with a level each and two pots;
// condition 0 is the default and has no logic signal. Its priority decides how much of the
// device's output-function budget it takes.
#include <cstdint>
#include <string>

#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class ILogicID;

// {E6DD2E0B-A118-441D-BA92-AD9834E11843}
inline constexpr Bo_ns::TQRBClassID CLSID_TOFCondition = Bo_ns::MakeClassID(
    0xE6DD2E0B, 0xA118, 0x441D, {0xBA, 0x92, 0xAD, 0x98, 0x34, 0xE1, 0x18, 0x43});

// The output function's signal: one input of provider type 7.
constexpr std::uint8_t OUTPUT_FCT_PROVIDER_TYPE = 7;

class IOutputFct {
 public:
  virtual ISignalProvidingObject* AsSignalProvider() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetConditions() = 0;
  virtual void TakeRFromL(IOutputFct* left) = 0;

 protected:
  ~IOutputFct() = default;
};

class IOFCondition {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IOutputFct* GetOutputFct() = 0;

 protected:
  ~IOFCondition() = default;
};

class TOutputFct : public TMPObject, public TSignalProvidingObject, public IOutputFct {
 public:
  explicit TOutputFct(Bo_ns::IBlockObject* parent);
  ~TOutputFct() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TOutputFct"; }

  // "Values" with label and options, then conditions and signals unless children are skipped;
  // a read renumbers the conditions from 0.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"OF"; }
  // Label, priority and a copy of every condition; other kinds of object are ignored.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // Its signal, and the low priority when only that makes it fit the budget.
  void InitAfterInsert() override;
  // Its signals go; nothing else.
  void BeforeDelete() override;

  ISignalProvidingObject* AsSignalProvider() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetConditions() override { return &conditions_; }
  // Undoable ("TakeRFromL"): the right-channel twin of the given left output function.
  void TakeRFromL(IOutputFct* left) override;

  std::uint32_t GetOptions() const { return options_; }

 private:
  // Drops every condition and copies those of the other, numbered from 0.
  void CopyConditions(TOutputFct* other, bool toRightChannel);

  TMPObjectVec conditions_;
  std::uint32_t options_ = 0;
};

class TOFCondition : public TMPXMLObject, public IOFCondition {
 public:
  explicit TOFCondition(Bo_ns::IBlockObject* parent);
  ~TOFCondition() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TOFCondition"; }

  // "Values" with its seven properties in registration order.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The default condition (ID 0) takes no logic source.
  bool AcceptsLogicSource(ILogicID* reference, ILogicID* source) override;
  // Its output function's type name, "OFCond" outside one.
  std::wstring GetTypeName() override;
  // The output function's description and " Cond %d"; "unknown OF" outside one.
  std::wstring GetDescription(int flags) override;
  // The other condition's values; into the default condition without its logic signal.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool IsLogicRelated() override { return true; }

  IMPObject* AsMPO() override { return this; }
  IOutputFct* GetOutputFct() override;
};

Bo_ns::IQRBClass* CreateOutputFct(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateOFCondition(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// The property type "MP5_AUDIOID" over the owner's project register, with caption and flags.
Bo_ns::ttyp AudioIDPropertyType(IMPObject* owner, const wchar_t* caption, std::int32_t flags);
// The property type "MP5_POTENTIOMETER" over the owner's project register, with caption.
Bo_ns::ttyp PotIDPropertyType(IMPObject* owner, const wchar_t* caption);
// The value of one ID property (audio, logic or other value object) of another model object,
// copied as a value.
void CopyIDProperty(TMPObject* to, TMPObject* from, const wchar_t* name);
// A stereo source on its left channel moves to the right one.
void MoveAudioIDToRightChannel(IAudioID* id);
// The label of a left-channel copy: a final "L" becomes "R".
std::wstring RightChannelLabel(const std::wstring& left);

}  // namespace Mpd_ns
