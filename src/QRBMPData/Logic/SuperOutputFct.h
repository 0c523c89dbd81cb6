#pragma once
// A super output function of a device: one audio signal of its own made from several inputs.
// Each input is a list of sources, each naming an audio signal with its level, a pot and a
// logic signal as its condition; source 0 of an input is its default and has no logic signal.
// The number of inputs is a constant of the device's hardware.
#include <cstdint>
#include <string>

#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class ILogicID;

// {EE31301C-73C9-4164-BB50-54C427B21ABF}
inline constexpr Bo_ns::TQRBClassID CLSID_TSOFInputs = Bo_ns::MakeClassID(
    0xEE31301C, 0x73C9, 0x4164, {0xBB, 0x50, 0x54, 0xC4, 0x27, 0xB2, 0x1A, 0xBF});
// {1C2297D3-A7A1-4268-B833-8A5B61065D28}
inline constexpr Bo_ns::TQRBClassID CLSID_TSOFSources = Bo_ns::MakeClassID(
    0x1C2297D3, 0xA7A1, 0x4268, {0xB8, 0x33, 0x8A, 0x5B, 0x61, 0x06, 0x5D, 0x28});
// {2B04C8EF-A873-44C4-BBD5-D29E4B8CF3EC}
inline constexpr Bo_ns::TQRBClassID CLSID_TSOFSource = Bo_ns::MakeClassID(
    0x2B04C8EF, 0xA873, 0x44C4, {0xBB, 0xD5, 0xD2, 0x9E, 0x4B, 0x8C, 0xF3, 0xEC});

// The super output function's signal: one input of provider type 9.
constexpr std::uint8_t SUPER_OUTPUT_FCT_PROVIDER_TYPE = 9;
// A source level that switches the source off.
constexpr std::int8_t SOF_LEVEL_OFF = -101;

class ISuperOutputFct {
 public:
  virtual ISignalProvidingObject* AsSignalProvider() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetInputs() = 0;
  virtual void TakeRFromL(ISuperOutputFct* left) = 0;

 protected:
  ~ISuperOutputFct() = default;
};

class ISOFSources {
 public:
  virtual IMPObjectVec* AsMPOVec() = 0;

 protected:
  ~ISOFSources() = default;
};

class ISOFSource {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual std::wstring GetLevelText() = 0;
  virtual ISuperOutputFct* GetSuperOutputFct() = 0;

 protected:
  ~ISOFSource() = default;
};

// The inputs of a super output function.
class TSOFInputs : public TMPObjectVec {
 public:
  TSOFInputs(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
             std::uint16_t options);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSOFInputs"; }
  IMPObjectVec* AsMPOVec() { return this; }
};

// One input: the list of its sources, captioned "Input %d", never without a default source.
class TSOFSources : public TMPObjectVec, public ISOFSources {
 public:
  TSOFSources(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
              std::uint16_t options);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSOFSources"; }

  std::wstring GetName() override;
  bool SetLabel(const std::wstring&) override { return false; }
  // Drops its sources and copies those of the other input, numbered from 0 (also a paste).
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // Gives the input its default source when it has none, then numbers its sources from 0.
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;

  IMPObjectVec* AsMPOVec() override { return this; }
};

class TSOFSource : public TMPXMLObject, public ISOFSource {
 public:
  explicit TSOFSource(Bo_ns::IBlockObject* parent);
  ~TSOFSource() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSOFSource"; }

  // "Values" with "SourceID", "Level", "PotID", "ConditionID".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The default source (ID 0) takes no logic source.
  bool AcceptsLogicSource(ILogicID* reference, ILogicID* source) override;
  std::wstring GetTypeName() override;
  // Its super output function's description of it; "unknown SOF" outside one.
  std::wstring GetDescription(int flags) override;
  // The other source's condition, signal, pot and level, the condition also into source 0:
  // the validation pass, not the copy, clears what the default source does not accept.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool IsLogicRelated() override { return true; }

  IMPObject* AsMPO() override { return this; }
  // "Off" or "%d dB", and " + " with the pot's text when a pot is set.
  std::wstring GetLevelText() override;
  ISuperOutputFct* GetSuperOutputFct() override;

 private:
  std::uint8_t level_ = 0;
};

class TSuperOutputFct : public TMPObject, public TSignalProvidingObject, public ISuperOutputFct {
 public:
  explicit TSuperOutputFct(Bo_ns::IBlockObject* parent);
  ~TSuperOutputFct() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSuperOutputFct"; }

  // "Values" with options and label, then inputs and signals unless children are skipped; a
  // read renumbers the inputs, then the sources of each input.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"SOF"; }
  // Label and inputs of another super output function, the inputs keeping their IDs; the
  // options byte stays.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;
  // "%s.Input %d" for one of its inputs, "%s.Input %d - Source %d" for one of their sources,
  // else the model object's description.
  std::wstring GetDescriptionOf(Bo_ns::IBlockObject* part);

  ISignalProvidingObject* AsSignalProvider() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetInputs() override { return &inputs_; }
  // Undoable ("TakeRFromL"): the right-channel twin of the given left one, inputs from 0.
  void TakeRFromL(ISuperOutputFct* left) override;

  std::uint8_t GetOptions() const { return options_; }

 private:
  std::uint8_t options_ = 0;
  TSOFInputs inputs_;
};

Bo_ns::IQRBClass* CreateSuperOutputFct(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSOFInputs(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSOFSources(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateSOFSource(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
