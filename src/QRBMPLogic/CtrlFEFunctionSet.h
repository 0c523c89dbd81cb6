#pragma once
// TEditControllerFEFunctionSet: the encoder function set of one key whose key function is the
// encoder function set or the fader-encoder function set. It always lists one row per encoder
// bus (28): a bus with an entry in the key's "data" group shows that entry, a bus without one the
// entry of a template object that belongs to no project. Choosing a function on a template row
// makes the entry on the key first; choosing the don't-change value on an entry removes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IKey;
class TMPXMLObject;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeFEFunctionSet = 0x112006D;
// The rows: one per encoder bus.
inline constexpr std::uint32_t kFEFEncoderBuses = 28;
// The value of a row without an entry on the key.
inline constexpr std::int32_t kFEFNoEntry = 0xFFFF;

// Enters the class in the controller factory's table.
bool RegisterFEFunctionSetController();

class TEditControllerFEFunctionSet : public TEditControllerMPBOBase {
 public:
  // A grid column as the editor of the function set sets up its tree.
  struct TColumn {
    const wchar_t* caption;
    std::int32_t width;
  };

  TEditControllerFEFunctionSet(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerFEFunctionSet() override;

  std::wstring GetCaption() override { return L"Encoder functions"; }
  std::wstring GetElementTypeName() override { return L"Encoder function"; }
  void DoOnNotifyActionState(TQRBEditControllerBase* master, TQRBEditControllerBase* sender,
                             std::uint32_t actionID, std::uint32_t state,
                             TQRBEditCtrlDragObject* parameters) override;
  // Sleeps while the key controller assigns a key function (its action 100).
  bool HibernatesOnActionState(std::uint32_t actionID, std::uint32_t state,
                               TQRBEditControllerBase* actionController) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool GetContextFromMaster(TQRBEditControllerBase* master, Bo_ns::IBlockObject*& out) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeFEFunctionSet); }

  // The grid's columns: "Encoder" 120, "Function" 120, "Parameter" 100.
  static const std::vector<TColumn>& GetColumns();

  Mpd_ns::IKey* GetKey() const { return key_; }
  std::uint32_t GetEncFctSetNumber() const { return encFctSet_; }
  std::uint32_t GetFaderEncFctSetNumber() const { return faderEncFctSet_; }
  std::uint32_t GetDontChangeValue() const { return dontChange_; }
  const Bo_ns::TObjectsList& GetKeyEntries() const { return keyFEFs_; }
  const Bo_ns::TObjectsList& GetBusRows() const { return dummyFEFs_; }
  Mpd_ns::TMPXMLObject* GetTemplate() const { return template_.get(); }
  // Whether the key carries one of the two function-set key functions.
  bool IsFunctionSetKey(Mpd_ns::IKey* key) const;

 private:
  void RebuildBusLists();
  Bo_ns::IQRBEditObject* CreateEntry(std::int32_t row);
  bool RemoveEntry(std::int32_t row);
  std::wstring EntryName(std::int32_t row);
  std::uint32_t ValueNumber(TQRBEditCtrlDragObject* parameters);

  std::uint32_t encFctSet_ = 0;
  std::uint32_t faderEncFctSet_ = 0;
  std::uint32_t dontChange_ = 0;
  Mpd_ns::IKey* key_ = nullptr;
  Bo_ns::IQRBProperty* functionID_ = nullptr;
  std::unique_ptr<Mpd_ns::TMPXMLObject> template_;
  Bo_ns::TObjectsList keyFEFs_;
  Bo_ns::TObjectsList dummyFEFs_;
};

}  // namespace Qrbobjedit
