#pragma once
// A stand-in for the controller that shows a unit's keys to the key controller (as the console's
// unit controller does): its context is the unit, it lists unit item identifiers of the key
// positions it is told and selects them all. Header only: the including program links the
// project controllers (QRBMPLogic).
#include <cstdint>
#include <memory>
#include <vector>

#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace QrbTest {

class TKeyPositionsRemote : public Qrbobjedit::TEditControllerMPBOBase {
 public:
  explicit TKeyPositionsRemote(std::uint16_t unit) : TEditControllerMPBOBase(nullptr, nullptr), unit_(unit) {}
  void List(const std::vector<std::uint16_t>& indices) {
    // The identifiers listed before stay alive while a selection may still name them.
    for (auto& ident : idents_) retired_.push_back(std::move(ident));
    idents_.clear();
    for (std::uint16_t index : indices)
      idents_.push_back(std::make_unique<Mpd_ns::TBUnitItemIdent>(unit_, index, 2, nullptr, 1));
    UpdateObjectsList();
    SelectAll();
  }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override {
    if (!list || (level != 0 && parent)) return;
    for (auto& ident : idents_)
      list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(ident.get()), 0, L"", 0));
  }
  std::uint32_t GetControllerTypeID() override { return Qrbobjedit::kCtrlTypeMPBOBase; }

 private:
  std::uint16_t unit_;
  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> idents_;
  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> retired_;
};

}  // namespace QrbTest
