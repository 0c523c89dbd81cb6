#pragma once
// The project's ID clipboard: three lists of signal identifiers (logic, audio and pot IDs) that
// the user collects, each entered in the project's register of its kind. The clipboard takes
// any identifier, whatever its source.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TLogicIDVector;
class TAudioIDVector;

// A list of pot IDs below a model object: every element is owned by the list, whose parent
// decides which pots it takes, and entered in the project's register of pot IDs, however it got
// into the list.
class TPotIDVector : public Bo_ns::TBVIVector<TPotID> {
 public:
  TPotIDVector(Bo_ns::IBlockObject* owner, std::uint32_t id, const wchar_t* elemName,
               TRegister* registry);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TPotIDVector"; }
  void Resize(std::uint32_t count, const TPotID* fill) override;
  // The element takes the value of value (0 without one), never its owner or register.
  TPotID* Insert(std::uint32_t index, const TPotID* value) override;
  TPotID* Insert(iterator position, const TPotID* value) override;
  TPotID GetDefaultValue() override;

 private:
  Bo_ns::IBlockObject* owner_;
};


// The three lists, owned by the clipboard.
struct TClipboardData;

class TClipboard : public TMPObject, public IClipboard {
 public:
  TClipboard(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~TClipboard() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TClipboard"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // The name is the stored text, spelling and all.
  std::wstring GetName() override { return L"Cipboard"; }
  bool AcceptsSource(IAudioID*, IAudioID*, TIDSourceInfo*) override { return true; }
  bool AcceptsLogicSource(ILogicID*, ILogicID*) override { return true; }
  bool AcceptsOtherSource(Bo_ns::IQRBClass*, Bo_ns::IQRBClass*) override { return true; }

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBVBaseVector* GetLogicIDs() override;
  Bo_ns::IBVBaseVector* GetAudioIDs() override;
  Bo_ns::IBVBaseVector* GetPotIDs() override;
  bool HasAudioID(std::uint32_t value) override;
  bool HasLogicID(std::uint32_t value) override;
  virtual bool HasPotID(std::uint32_t value);
  void RemoveUnassigned() override;

  TLogicIDVector& LogicIDs();
  TAudioIDVector& AudioIDs();
  TPotIDVector& PotIDs();

 private:
  std::unique_ptr<TClipboardData> data_;
};

}  // namespace Mpd_ns

namespace Bo_ns {
extern template class TBVBaseVector<Mpd_ns::TPotID>;
extern template class TBVIVector<Mpd_ns::TPotID>;
}  // namespace Bo_ns
