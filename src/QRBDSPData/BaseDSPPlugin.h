#pragma once
// The stored form of one DSP plug-in instance: which plug-in it is and which instance of it
// (the object ID: plug-in ID x 256 + instance number), and its 32-bit parameter words, which go
// to the devices unchanged. Single parameters are packed into and unpacked from their bit
// fields through the plug-in description table.
#include <cstdint>
#include <string>

#include "QRBDSPData/DSPParamInfo.h"
#include "QRBData/BVVector.h"
#include "QRBData/BlockObject.h"

namespace Qrbdspinfo_ns {

class TBaseDSPPlugin : public Bo_ns::TBlockObject {
 public:
  explicit TBaseDSPPlugin(Bo_ns::IBlockObject* owner);
  ~TBaseDSPPlugin() override = default;
  TBaseDSPPlugin(const TBaseDSPPlugin&) = delete;
  TBaseDSPPlugin& operator=(const TBaseDSPPlugin&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Qrbdspinfo_ns::TBaseDSPPlugin"; }
  // An empty "Values" group, then the words as "&Parameters" unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // "(Unknown)" without a description, else the description's name and the instance number.
  virtual std::wstring GetPluginName();
  // The object ID >> 8.
  virtual unsigned GetPluginID();
  // Takes the ID plug-in x 256 + instance (silently), as many words as the plug-in uses (the
  // words there keep their values) and every parameter's default; true when anything changed.
  virtual bool InitPlugin(std::uint16_t pluginID, std::uint8_t instance);
  // The word; past the last word a shared word that holds 0.
  virtual const unsigned int& GetParamLong(std::uint32_t index);
  // Packs the value into the parameter's field (of every word with allWords); true when a word
  // changed.
  virtual bool SetParm(std::int32_t index, std::int32_t value, bool allWords);
  // False without a description or for an index that is not one of its parameters.
  virtual bool GetParamInfo(std::int32_t index, TDSPParamInfo& info);
  // The texts of all parameters joined by ", ".
  virtual std::wstring GetParamsText();
  // The description of the plug-in ID, or null.
  virtual const TDSPPluginInfo* GetPluginInfo();

  // The word itself, for a field bound to it; null past the last word. Valid until the words
  // are resized (InitPlugin, reading, copying).
  unsigned int* GetParamWord(std::uint32_t index);
  // True when the word existed and changed.
  bool SetParamLong(std::uint32_t index, std::uint32_t value);
  // The field's value, sign-extended for a signed parameter; 0 without a description.
  std::int32_t GetParm(std::int32_t index);
  // The object ID with bits 8 to 15 cleared.
  std::uint32_t GetInstance();
  std::uint32_t GetWordCount();

 private:
  Bo_ns::TBVVector<std::uint32_t> words_;
};

}  // namespace Qrbdspinfo_ns
