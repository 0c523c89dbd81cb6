/*
 * Implements the vector of model objects: it finds its project through its parents, saves itself
 * for undo, pastes values element by element and refuses insertions beyond a limit. GetUndoManager
 * depends on GetProject, so a vector with no model object above it works without undo. Both the
 * paste and GetOrAddElement save the vector before they change it. InsertNew tests the limit
 * before the base class makes an element, and its callers pass the null of a refusal on.
 */
#include "QRBMPData/Project/MPObjectVec.h"

#include <vector>

#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

const TQRBClassID CLSID_TMPObjectVec =
    MakeClassID(0x0DF80249, 0x9904, 0x484B, {0x8E, 0x3D, 0x9E, 0x4E, 0x3E, 0xD0, 0x1F, 0x2A});

TMPObjectVec::TMPObjectVec(const TQRBClassID* elemClassID, IBlockObject* parent, std::uint32_t id,
                           const wchar_t* elemName, std::uint16_t options)
    : TBaseObjectVector<IMPObject>(elemClassID, parent, id, elemName, options),
      edit_(static_cast<IBOBaseVector*>(this)) {
  SetClassInfo(&CLSID_TMPObjectVec, TQRBVarParam());
}

TMPObjectVec::TMPObjectVec(IBlockObject* parent, const TQRBVarParam& params)
    : TBaseObjectVector<IMPObject>(parent, params), edit_(static_cast<IBOBaseVector*>(this)) {
  SetClassInfo(&CLSID_TMPObjectVec, TQRBVarParam());
}

TMPObjectVec::~TMPObjectVec() = default;

IMPProject* TMPObjectVec::GetProject() {
  // The first TMPObject above the vector decides: if its own GetProject gives null, the search
  // ends there and goes no higher.
  for (IBlockObject* object = TBlockObject::GetParent(); object; object = object->GetParent()) {
    if (auto* model = dynamic_cast<TMPObject*>(object)) return model->GetProject();
  }
  return nullptr;
}

IQRBUndoRecorder* TMPObjectVec::GetUndoManager() {
  IMPProject* project = GetProject();
  IQRBPropertyManager* manager = project && project->AsMPO() ? project->AsMPO()->AsPM() : nullptr;
  return manager ? manager->GetUndoManager() : nullptr;
}

bool TMPObjectVec::AssignFrom(IQRBEditObject* source) {
  // The snapshot has to be taken before the loop, while the elements still hold the values that
  // the paste replaces.
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(this, L"Paste", L"", L"");
  auto* vector = dynamic_cast<IBOBaseVector*>(source);
  if (!vector) return false;
  const std::uint32_t count = vector->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    IBlockObject* element = vector->GetByIndex(i);
    auto* model = dynamic_cast<IMPObject*>(element);
    if (!model) continue;
    // Elements are matched by ID, not by position: a source with IDs 3 and 7 pasted onto a vector
    // with IDs 7 and 9 changes element 7 alone.
    IBlockObject* target = TBOBaseVector::GetByID(element->GetID());
    auto* targetEdit = dynamic_cast<IQRBEditObject*>(target);
    if (targetEdit) targetEdit->AssignFrom(model->AsEO());
  }
  return true;
}

Bo_ns::IBlockObject* TMPObjectVec::InsertNew(int index) {
  // With a limit of 8, the insertion at size 8 prints the message and gives null, so callers must
  // expect null here.
  if (elementLimit_ != 0 && Size() >= elementLimit_) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"%s %s holds at most %d elements",
                                             L"TMPObjectVec::InsertNew", GetElemName(),
                                             static_cast<int>(elementLimit_));
    return nullptr;
  }
  return TBOBaseVector::InsertNew(index);
}

IMPObject* TMPObjectVec::InsertNewObject(int index) {
  return dynamic_cast<IMPObject*>(numbersNewElements_ ? InsertNewNumbered(index)
                                                      : InsertNew(index));
}

IMPObject* GetOrAddElement(TMPObjectVec* vector, std::uint32_t id, int index,
                           const wchar_t* caption) {
  if (!vector) return nullptr;
  // An element found by its ID comes back as it is: index and caption are ignored and nothing is
  // saved for undo.
  if (IBlockObject* existing = vector->TBOBaseVector::GetByID(id))
    return dynamic_cast<IMPObject*>(existing);
  if (vector->GetProject()) {
    auto* parent = dynamic_cast<IMPObject*>(vector->TBlockObject::GetParent());
    std::wstring text;
    if (caption) {
      text = caption;
    } else {
      text = Platform::FormatW(L"Add new Element: %s, ID: %u, Parent: %s",
                               vector->GetClassName().c_str(), id,
                               parent ? parent->GetDescriptionText().c_str() : L"<NO MPO Parent>");
    }
    // Saved ahead of the insertion, so the undo state is the vector without the new element.
    if (IQRBUndoRecorder* undo = vector->GetUndoManager())
      undo->SaveObject(vector, text.c_str(), L"", L"");
  }
  IBlockObject* element = vector->InsertNew(index);
  if (!element) return nullptr;
  element->SetID(id, 0);
  return dynamic_cast<IMPObject*>(element);
}

void TMPObjectVec::FillObjectsListIf(TObjectsList* list, TBOAcceptFunction accept, void* userData) {
  if (!list) return;
  // One lock spans both loops, because the indices gathered in the first are used to fetch
  // elements in the second.
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("TMPObjectVec::FillObjectsListIf"));
  std::vector<std::uint32_t> accepted;
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (!accept || accept(GetByIndex(i), static_cast<int>(i), userData)) accepted.push_back(i);
  // The list is told its final count, earlier entries included: 4 present and 3 accepted make 7.
  list->PrepareFill(list->Count() + static_cast<std::uint32_t>(accepted.size()));
  for (std::uint32_t index : accepted) {
    IBlockObject* element = GetByIndex(index);
    const std::wstring name = element ? element->GetUniqueName() : std::wstring();
    list->Add(TListObject(element, element ? static_cast<std::int32_t>(element->GetID()) : 0,
                          name.c_str(), static_cast<std::int32_t>(index)));
  }
}

}  // namespace Mpd_ns
