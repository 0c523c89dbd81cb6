/*
 * Implements one element placed on a TFT view: its type, its rectangle and the key, pot or
 * container ID that some types carry. The type number is mapped to a class name of the hardware
 * database, and the definition cached under that name supplies size limits and default labels, so
 * the class must be updated after a read or copy before code that depends on it runs. View and
 * scheme are found by walking up the parents and are null outside a view. A copy takes addresses
 * of its own, and a deletion either releases what the element owns or gives up just its ID, as
 * IsUserDeletion decides.
 */
#include "QRBMPData/TFTView/TFTControl.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDParent.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/UndoRestoring.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTImportExportControlIntf.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The void pointer must have been made from a TTFTControl*, as the accessors below do; the cast
// does not adjust a pointer to another base.
TTFTControl* ControlSelf(void* object) { return static_cast<TTFTControl*>(object); }

// Builds the accessor of a computed property. The getter has to be a plain function pointer, so it
// cannot capture anything; the calculation comes in as the type Fn, which is default-constructed
// at every read and must therefore hold no state.
template <typename Fn>
tacc ControlComputed(TTFTControl* control, bool writable) {
  TQRBSetter setter{};
  // The setter writes the z level whatever Fn calculates, so writable fits the ZLevel property
  // alone.
  if (writable)
    setter = TQRBSetter{+[](void* object, const TQRBPropertyData& in, const TQRBVarParam&) {
                          ControlSelf(object)->SetZLevel(static_cast<std::uint8_t>(in.ToUInt32()));
                          return true;
                        },
                        control};
  return tacc(TQRBGetter{+[](void* object, TQRBPropertyData& out, const TQRBVarParam&) {
                           out = Fn()(ControlSelf(object));
                           return true;
                         },
                         control},
              TQRBVarParam(), setter, TQRBVarParam());
}

// Integer scaling, truncating toward zero.
std::int32_t RescaleEdge(std::int32_t value, std::int32_t to, std::int32_t from) {
  // Multiplying before dividing keeps the precision: an edge at 7 goes from a width of 250 to 100
  // as 700 / 250 = 2, while 100 / 250 taken first would give 0. A source size of 0 leaves the
  // value as it is.
  return from == 0 ? value : to * value / from;
}

// Element IDs repeat from view to view: a reference that belongs to a view (a flexible key
// position, another element, the wizard's view) names the element of that view only.
class TControlIDProvider : public TItemIDProvider {
 public:
  TControlIDProvider(TTFTControl* control, IItemRegister* reg, IIDSpace* space)
      : TItemIDProvider(static_cast<IBlockObject*>(control), nullptr, reg, &IDSchemeTFTElements,
                        space),
        control_(control) {}
  bool IDPathMatch(IItemIDRefBase* reference) override {
    // Both sides are reduced to the provider of their view and compared by pointer. With an
    // element 5 in two views, a reference under the first view matches the first view's element 5
    // and not the other. If either view is unknown, the base class's match decides.
    IItemIDProvider* view = ViewProvider();
    IItemIDProvider* referenceView = TItemIDParentResolver::Find(reference);
    if (!view || !referenceView) return TItemIDProvider::IDPathMatch(reference);
    return referenceView == view;
  }

 private:
  IItemIDProvider* ViewProvider() {
    // The view is looked up at each match and not stored, so the answer follows the element's
    // current parents.
    ITFTView* view = control_->GetView();
    return view ? view->GetItemIDProvider() : nullptr;
  }
  TTFTControl* control_;
};

}  // namespace

// The definition object is built under the element as its parent; GetElemTypeDef takes it out of
// the children again.
TTFTElementTypeDef::TTFTElementTypeDef(const std::wstring& className, IBlockObject* element)
    : TMPXMLObject(element, 0, 0, 0, std::wstring()) {
  SetClassDefName(className);
}

IQRBClass* CreateTFTControl(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TTFTControl(parent));
}

TTFTControl::TTFTControl(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TFT_ELEMENT_TYPE.GENERIC") {
  IMPProject* project = GetProject();
  // The provider keeps a plain pointer to this control and asks it for its view, so it must not
  // outlive the control. Project and ID space may be null here.
  provider_ = std::make_unique<TControlIDProvider>(
      this, project ? project->AsIR() : nullptr,
      dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  SetClassInfo(&CLSID_TTFTControl, TQRBVarParam());
  struct TypeString {
    // Gives a text such as "Fader (ID12/Idx3)". The name is empty without a type definition, and
    // the index is 0 for an element outside a vector.
    TQRBPropertyData operator()(TTFTControl* c) {
      IQRBPropertyManager* def = c->TypeDef();
      const std::wstring name = def ? def->GetPropertyValueText(L"Name", 0, L"") : std::wstring();
      IBlockObject* vector = c->TBlockObject::GetParent();
      auto* elements = dynamic_cast<IBOBaseVector*>(vector);
      const int index = elements ? elements->GetIndexOf(c) : 0;
      return TQRBPropertyData(Platform::FormatW(L"%s (ID%u/Idx%u)", name.c_str(), c->GetID(),
                                                static_cast<unsigned>(index)));
    }
  };
  struct SizeInfo {
    TQRBPropertyData operator()(TTFTControl* c) {
      const std::int32_t left = c->GetPropertyInt32(L"Left");
      const std::int32_t top = c->GetPropertyInt32(L"Top");
      const std::int32_t width = c->GetPropertyInt32(L"Width");
      const std::int32_t height = c->GetPropertyInt32(L"Height");
      std::wstring text = Platform::FormatW(L"Position: %d x %d, Size: %d x %d", left, top,
                                            width, height);
      // A picture also shows its size in pixels at 5 per unit, so 20 x 10 adds "(100 x 50 px)".
      if (c->GetElemType() == TFT_ELEM_PICTURE)
        text += Platform::FormatW(L"(%u x %u px)", static_cast<unsigned>(width * 5),
                                  static_cast<unsigned>(height * 5));
      return TQRBPropertyData(text);
    }
  };
  struct PPMSource {
    TQRBPropertyData operator()(TTFTControl* c) {
      const std::uint16_t type = c->GetElemType();
      std::uint32_t answer = 0;
      // The answer stays 0 for other types and for an element without a level detector that has a
      // Mode. Otherwise Mode 2 gives 2 and any other mode gives 1.
      if (type == 4 || type == 22 || type == 23) {
        auto* detect = dynamic_cast<IQRBPropertyManager*>(c->GetReferencedObject(L"leveldetect"));
        if (c->HasProperty(L"leveldetect", false) && detect && detect->HasProperty(L"Mode", false))
          answer = detect->GetPropertyUInt32(L"Mode") == 2 ? 2 : 1;
      }
      return TQRBPropertyData(answer);
    }
  };
  struct ZLevel {
    TQRBPropertyData operator()(TTFTControl* c) {
      return TQRBPropertyData(static_cast<std::uint32_t>(c->GetZLevel()));
    }
  };
  // These four have no storage and are worked out at every read, so they cannot go stale when the
  // element moves or changes its type.
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"TypeString", ttypString127, tstorNone, ControlComputed<TypeString>(this, false), &tpresPlain},
      {L"SizeInfo", ttypString127, tstorNone, ControlComputed<SizeInfo>(this, false), &tpresPlain},
      {L"PPMSourcetype", ttypUInt32, tstorNone, ControlComputed<PPMSource>(this, false), &tpresPlain},
      {L"ZLevel", ttypUInt32, tstorNone, ControlComputed<ZLevel>(this, true), &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
  SetUniqueNamePrefix(L"TFTCONTROL");
}

TTFTControl::~TTFTControl() {
  // The provider goes first, while the control it points back to is whole.
  provider_.reset();
  // The project holds pointers to this control in its after-load list and would call a destroyed
  // object if they stayed there.
  RegisterAfterLoad(false, compressorFix_);
  cachedRect_.reset();
  typeDef_.reset();
}

// ---- the element's type

IQRBPropertyManager* TTFTControl::TypeDef() {
  return dynamic_cast<IQRBPropertyManager*>(GetElemTypeDef());
}

std::uint8_t TTFTControl::TypeByte(const wchar_t* name) {
  IQRBPropertyManager* def = TypeDef();
  // A missing definition or value counts as 0. A type that states no limits thus has equal minimum
  // and maximum, and IsResizable answers false for it.
  return def && def->HasProperty(name, false) ? def->GetPropertyUInt8(name) : 0;
}

// The definition is cached under its class name and built again when the name has changed. That
// destroys the former object, so callers must not keep the returned pointer across a change of
// type.
IBlockObject* TTFTControl::GetElemTypeDef() {
  if (!HasProperty(L"ElemType", false)) return nullptr;
  const std::wstring name = GetClassDefName(false);
  if (!typeDef_ || typeDef_->GetClassDefName(false) != name) {
    typeDef_ = std::make_unique<TTFTElementTypeDef>(name, static_cast<IBlockObject*>(this));
    // A name the database does not know leaves no cached object: the answer is null, and the next
    // call tries again.
    if (!typeDef_->GetClassDef()) {
      typeDef_.reset();
    } else {
      // The definition is a look-up the element keeps, none of its stored children: listed
      // among them, its ID 0 would stand where a path to the button's key leads.
      RemoveChild(typeDef_.get());
    }
  }
  return typeDef_.get();
}

bool TTFTControl::SetElemType(std::uint16_t type) {
  if (!HasProperty(L"ElemType", false)) return false;
  // True means that the stored value changed; setting the type the element already has answers
  // false.
  return SetPropertyUInt16(L"ElemType", type) == PROP_SET_CHANGED;
}

std::uint16_t TTFTControl::GetElemType() {
  return HasProperty(L"ElemType", false) ? GetPropertyUInt16(L"ElemType") : 0;
}

void TTFTControl::UpdateXMLClass() {
  // Cleared first, so that the short name of a former type does not survive when the new one has
  // no definition.
  typeShortName_.clear();
  if (!HasProperty(L"ElemType", false)) {
    SetClassDefName(L"TFT_ELEMENT_TYPE.GENERIC");
    return;
  }
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  std::wstring name = database ? database->GetDefineName(L"TFT_ELEMENT_TYPE", GetElemType())
                               : std::wstring();
  // A number without a define name leaves the class name as it was.
  if (!name.empty()) {
    // Define names may come without their group: "BUTTON" becomes "TFT_ELEMENT_TYPE.BUTTON", while
    // a name that already has a dot is used unchanged.
    if (name.find(L'.') == std::wstring::npos) name = L"TFT_ELEMENT_TYPE." + name;
    SetClassDefName(name);
  }
  // The short name is read after the class name is set, because TypeDef looks the definition up by
  // that name.
  if (IQRBPropertyManager* def = TypeDef())
    typeShortName_ = def->GetPropertyValueText(L"ShortName", 0, L"");
}

void TTFTControl::Reload() {
  const std::wstring before = GetClassDefName(false);
  UpdateXMLClass();
  // A changed class name has already been applied by UpdateXMLClass, so the base class reloads
  // only when the name stayed the same.
  if (GetClassDefName(false) == before) TMPXMLObject::Reload();
}

// ---- reading and writing

void TTFTControl::DoIOObject(TBlockFilter* filter) {
  // A button's key is numbered by its element, and the click order, flexible key positions and
  // other elements name an element by its number, which JSON has no block ID for.
  StreamJSONBlockNumber(filter, this);
  TMPXMLObject::DoIOObject(filter);
  // What follows is for reading; writing ends here.
  if (filter->GetDirection() != BF_DIR_READ) return;
  // A control read back, as an undo puts it back, is found by its ID at once.
  if (provider_) provider_->MarkIDAssigned();
  // The type number has just been read, and the class name and cached definition still belong to
  // the former type until this call.
  UpdateXMLClass();
  // The compressor correction is asked for when the file is older than the version that introduced
  // it; the other check is registered after every read.
  RegisterAfterLoad(true, filter->IsFileVersionLower(TFT_CONTROL_COMPRESSOR_FIX_VERSION));
}

// Two flags record what is registered, so a control that is read several times stays in the
// project's list once for each procedure. Removal goes by the flags and ignores compressorFix.
// Both procedures are described by the same values when added and removed, which is how the
// project can match them.
void TTFTControl::RegisterAfterLoad(bool add, bool compressorFix) {
  IMPProject* project = GetProject();
  if (!project) return;
  TALProcTarget* self = this;
  const TALProcInfo check{TFT_CONTROL_AFTER_LOAD_VERSION, &FixPFaderSelProc, self, plsFixing};
  const TALProcInfo fix{TFT_CONTROL_AFTER_LOAD_VERSION, &FixCompressorProc, self, plsFixing};
  if (add && !afterLoad_) {
    project->AddAfterLoadProc(check);
    afterLoad_ = true;
  } else if (!add && afterLoad_) {
    project->RemoveAfterLoadProc(check);
    afterLoad_ = false;
  }
  if (add && compressorFix && !compressorFix_) {
    project->AddAfterLoadProc(fix);
    compressorFix_ = true;
  } else if (!add && compressorFix_) {
    project->RemoveAfterLoadProc(fix);
    compressorFix_ = false;
  }
}

void TTFTControl::FixPFaderSelProc(TALProcTarget* target) {
  if (auto* control = dynamic_cast<TTFTControl*>(target)) FixPFaderSel(control);
}

void TTFTControl::FixCompressorProc(TALProcTarget* target) {
  auto* control = dynamic_cast<TTFTControl*>(target);
  // The type is tested when the procedure runs, as the registration does not look at it; other
  // elements keep their opt7.
  if (control && control->GetElemType() == TFT_ELEM_COMPRESSOR &&
      control->HasProperty(L"opt7", false))
    control->SetPropertyBool(L"opt7", false);
}

// ---- names

TBVarString2* TTFTControl::GetLabel() {
  // A button shows the label of its key, so an edit through the returned object changes the key's
  // text. The element's own label, then the model's, serve when there is no key or the key has
  // none.
  if (GetElemType() == TFT_ELEM_BUTTON)
    if (IKey* key = GetKey())
      if (IMPObject* object = key->AsMPO())
        if (auto* label = dynamic_cast<TBVarString2*>(object->GetLabel())) return label;
  if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label"))) return label;
  return TMPObject::GetLabel();
}

std::wstring TTFTControl::GetDefaultName() {
  // The text is taken from the base class's label, and the type's default label fills in when that
  // is empty. Buttons and containers replace either one below.
  std::wstring name = TMPObject::GetLabel()->GetText();
  if (name.empty())
    if (IQRBPropertyManager* def = TypeDef())
      name = def->GetPropertyValueText(L"DefaultLabel", 0, L"");
  const std::uint16_t type = GetElemType();
  if (type == TFT_ELEM_BUTTON) {
    // The number is the fallback, "Key 12" for element 12; a key with a model object supplies its
    // own name instead.
    name = Platform::FormatW(L"Key %d", static_cast<int>(GetID()));
    if (IKey* key = GetKey())
      if (key->AsMPO()) name = const_cast<IMPObject*>(key->AsMPO())->AsEO()->GetName();
  } else if (type == TFT_ELEM_CONTAINER) {
    ITFTView* view = GetView();
    // Gives "Main.(Container 5)" for element 5 of a view called Main; without a view the part
    // before the dot is empty.
    name = Platform::FormatW(L"%s.(Container %u)",
                             view ? view->GetViewName().c_str() : L"", GetID());
  }
  return name;
}

std::wstring TTFTControl::GetDescription(int) {
  ITFTView* view = GetView();
  std::wstring text = Platform::FormatW(L"%s %s", GetTypeName().c_str(),
                                        view ? view->GetViewName().c_str() : L"");
  // Reads the element's own label and not GetLabel, so a button's key text does not appear in the
  // description.
  if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label")))
    if (!label->GetText().empty()) text += L"." + label->GetText();
  return text;
}

// ---- geometry

TTFTRect TTFTControl::GetRect(std::int32_t mode) {
  // A cached rectangle replaces the stored one for modes 0 and 1. Any other mode reads the
  // properties, as AssignFrom does with mode 2 to get the position just copied.
  if (cachedRect_ && (mode == 0 || mode == 1)) return *cachedRect_;
  const std::int32_t left = GetPropertyUInt8(L"Left");
  const std::int32_t top = GetPropertyUInt8(L"Top");
  // Right and bottom are start plus extent: left 10 with width 40 gives right 50.
  return TTFTRect{left, top, left + GetPropertyUInt8(L"Width"), top + GetPropertyUInt8(L"Height")};
}

bool TTFTControl::IsInside(const TTFTRect& rect) {
  const TTFTRect own = GetRect(0);
  // Testing two opposite corners is enough for an upright rectangle.
  return rect.Contains(own.left, own.top) && rect.Contains(own.right, own.bottom);
}

bool TTFTControl::Intersects(const TTFTRect& rect) { return rect.Intersects(GetRect(0)); }

TTFTPoint TTFTControl::GetPosition() {
  return TTFTPoint{GetPropertyUInt8(L"Left"), GetPropertyUInt8(L"Top")};
}

bool TTFTControl::SetPosition(std::int32_t x, std::int32_t y) {
  // The coordinates are stored in 8 bits and the cast wraps, so 260 would be kept as 4: callers
  // must pass 0 to 255. Both results are taken before they are combined, since a direct || would
  // skip the second write after a change in the first.
  const bool a = SetPropertyUInt8(L"Left", static_cast<std::uint8_t>(x)) == PROP_SET_CHANGED;
  const bool b = SetPropertyUInt8(L"Top", static_cast<std::uint8_t>(y)) == PROP_SET_CHANGED;
  return a || b;
}

TTFTPoint TTFTControl::GetSize() {
  return TTFTPoint{GetPropertyUInt8(L"Width"), GetPropertyUInt8(L"Height")};
}

bool TTFTControl::SetSize(std::int32_t width, std::int32_t height) {
  // The same 8-bit range and the same separate results as in SetPosition apply here.
  const bool a = SetPropertyUInt8(L"Width", static_cast<std::uint8_t>(width)) == PROP_SET_CHANGED;
  const bool b = SetPropertyUInt8(L"Height", static_cast<std::uint8_t>(height)) == PROP_SET_CHANGED;
  return a || b;
}

bool TTFTControl::MoveAndResize(const TTFTRect& rect) {
  // Position and size are both written even if the first already reported a change.
  const bool a = SetPosition(rect.left, rect.top);
  const bool b = SetSize(rect.Width(), rect.Height());
  return a || b;
}

bool TTFTControl::IsResizable() {
  if (!TypeDef()) return false;
  // One direction with room between its limits is enough to make the element resizable.
  return TypeByte(L"MinWidth") != TypeByte(L"MaxWidth") ||
         TypeByte(L"MinHeight") != TypeByte(L"MaxHeight");
}

// The edges are scaled, not the size, so that neighbours that share an edge still share it after
// rounding. Without force, just elements that touch the left or top border are recalculated; the
// others are written back as they were.
bool TTFTControl::Rescale(std::int32_t oldWidth, std::int32_t newWidth, std::int32_t oldHeight,
                          std::int32_t newHeight, bool force, bool full) {
  // Nothing scales from a size of 0.
  if (oldWidth == 0 || oldHeight == 0) return false;
  TTFTRect r = GetRect(0);
  if (force || r.left == 0 || r.top == 0) {
    TTFTRect s;
    s.left = RescaleEdge(r.left, newWidth, oldWidth);
    s.top = RescaleEdge(r.top, newHeight, oldHeight);
    // Unless full is set, an element at the left border keeps its right edge. From width 250 to
    // 125, an element from 0 to 100 stays 0 to 100, and with full it becomes 0 to 50. An element
    // from 50 to 100 becomes 25 to 50 when it is recalculated.
    s.right = !full && s.left == 0 ? r.right : RescaleEdge(r.right, newWidth, oldWidth);
    s.bottom = !full && s.top == 0 ? r.bottom : RescaleEdge(r.bottom, newHeight, oldHeight);
    r = s;
  }
  return MoveAndResize(r);
}

// Tries the scaling without changing the element. fits and sizesOk are read as well as written, so
// the caller must set both before the call; a sizesOk that comes in false stays false.
bool TTFTControl::CanRescale(std::int32_t oldWidth, std::int32_t newWidth,
                             std::int32_t oldHeight, std::int32_t newHeight, bool& fits,
                             bool& sizesOk) {
  if (oldWidth == 0 || oldHeight == 0) {
    fits = false;
    sizesOk = false;
    return false;
  }
  const bool hasDef = TypeDef() != nullptr;
  if (!hasDef) fits = false;
  sizesOk = sizesOk && hasDef;
  const TTFTRect r = GetRect(0);
  const TTFTRect s{RescaleEdge(r.left, newWidth, oldWidth), RescaleEdge(r.top, newHeight, oldHeight),
                   RescaleEdge(r.right, newWidth, oldWidth), RescaleEdge(r.bottom, newHeight, oldHeight)};
  ITFTView* view = GetView();
  // The scaled edges are compared with the view's present extent. Without a view neither edge fits
  // and the answer is false.
  const bool rightFits = view && s.right < view->GetWidth();
  const bool bottomFits = view && s.bottom < view->GetHeight();
  if (sizesOk) {
    if (s.Width() != r.Width() || s.Height() != r.Height())
      sizesOk = TypeByte(L"MinWidth") <= s.Width() && s.Width() <= TypeByte(L"MaxWidth") &&
                TypeByte(L"MinHeight") <= s.Height() && s.Height() <= TypeByte(L"MaxHeight");
    else sizesOk = false;
  }
  fits = fits && rightFits && bottomFits;
  // Shrinking needs the incoming fits, valid sizes and both edges inside the view; growing needs
  // just the edges inside. An element ending at 50 in a width going from 100 to 200 ends at 100,
  // which fits if the view is already 200 wide and the height fits too. Growing one direction
  // while shrinking the other satisfies neither branch and gives false.
  fits = (fits && sizesOk && oldWidth >= newWidth && oldHeight >= newHeight) ||
         (rightFits && newWidth >= oldWidth && bottomFits && newHeight >= oldHeight);
  return fits;
}

void TTFTControl::SetCachedRect(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
  // While this is set, IsInside, Intersects, Rescale and CanRescale work from it, whatever the
  // stored properties say. SetPosition and SetSize do not update it.
  cachedRect_ = TTFTRect{left, top, right, bottom};
}

// ---- place in the model

ITFTView* TTFTControl::GetView() {
  // The direct parent is the vector of elements and the view is its parent; the answer is null
  // while the element is in no view.
  IBlockObject* vector = TBlockObject::GetParent();
  return dynamic_cast<ITFTView*>(vector ? vector->GetParent() : nullptr);
}

ITFTScheme* TTFTControl::GetScheme() {
  ITFTView* view = GetView();
  return view ? view->GetScheme() : nullptr;
}

std::int32_t TTFTControl::GetReverseIndex() {
  auto* elements = dynamic_cast<IBOBaseVector*>(TBlockObject::GetParent());
  if (!elements) return 0;
  // Counts from the end: of ten elements the first gives 10 and the last gives 1, which leaves 0
  // for an element without a vector.
  return static_cast<std::int32_t>(elements->Size()) - elements->GetIndexOf(this);
}

std::uint32_t TTFTControl::GetColorIndex(const std::wstring& propertyName) {
  const std::wstring path = propertyName + L".__color_idx";
  // Index 1 is the fallback, both for an element without this colour and for a colour reference
  // that leads nowhere.
  if (!HasProperty(path.c_str(), false)) return 1;
  IItemIDProvider* provider = GetReferencedProvider(path);
  return provider ? provider->GetID() : 1;
}

IItemIDProvider* TTFTControl::GetItemIDProvider() { return provider_.get(); }

IPotProviderID* TTFTControl::GetPotProvider() {
  return HasProperty(L"PotProviderID", false)
             ? dynamic_cast<IPotProviderID*>(GetPropertyObject(L"PotProviderID"))
             : nullptr;
}

std::uint8_t TTFTControl::GetPotKind() {
  IPotProviderID* pots = GetPotProvider();
  return pots ? pots->GetType() : 0;
}

void TTFTControl::FixEncoderIDs() {
  // The encoder is only deleted here; FixEncoderNames is the counterpart that creates one under
  // the element's name.
  if (IPotProviderID* pots = GetPotProvider()) pots->DeleteEncoder();
}

void TTFTControl::FixEncoderNames() {
  if (IPotProviderID* pots = GetPotProvider()) pots->CreateEncoder(GetName(), false);
}

std::uint32_t TTFTControl::GetLogicProviderCount(std::uint8_t blocks) {
  // An element has one logic provider at most, so the count follows from asking for index 0.
  return GetLogicProvider(0, blocks) ? 1 : 0;
}

ILogicProviderID* TTFTControl::GetLogicProvider(std::uint32_t index, std::uint8_t) {
  // A button alone has a logic provider, and any index above 0 ends a caller's loop with null. The
  // block selector has no influence.
  if (index != 0 || GetElemType() != TFT_ELEM_BUTTON || !HasProperty(L"LPID", false))
    return nullptr;
  return dynamic_cast<ILogicProviderID*>(GetPropertyObject(L"LPID"));
}

std::uint32_t TTFTControl::GetPotProviderCount(std::uint8_t selector) {
  return GetPotProviderID(selector, 0) ? 1 : 0;
}

IPotProviderID* TTFTControl::GetPotProviderID(std::uint8_t, std::uint32_t index) {
  // Up/down elements alone report their pot provider here, whereas GetPotProvider answers for any
  // element that has the property.
  return index == 0 && GetElemType() == TFT_ELEM_UPDOWN ? GetPotProvider() : nullptr;
}

// ---- key carrier

IKey* TTFTControl::GetKey() {
  // The type is tested besides the property, so an element that is not a button has no key even if
  // it holds key data.
  if (GetElemType() != TFT_ELEM_BUTTON || !HasProperty(L"KeyData", false)) return nullptr;
  return dynamic_cast<IKey*>(GetPropertyObject(L"KeyData"));
}

bool TTFTControl::KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) {
  // Number 0 is refused before anything else. For other numbers function 0 is accepted even
  // without a key, and the key itself judges the rest.
  if (number == 0) return false;
  if (function == 0) return true;
  IKey* key = GetKey();
  return key && key->IsFunctionAllowed(function);
}

std::uint8_t TTFTControl::GetLogicKind() {
  ITFTView* view = GetView();
  // The result is 2 just for a view whose intention is 0; an element without a view gets 1 like
  // the others.
  return view && view->GetViewTypeIntention() == 0 ? 2 : 1;
}

std::wstring TTFTControl::GetKeyIDStr(IKey*, bool) {
  ITFTView* view = GetView();
  // The text is built from the element's ID, such as "Main.Key 12"; neither argument is used.
  return Platform::FormatW(L"%s.Key %d", view ? view->GetViewName().c_str() : L"",
                           static_cast<int>(GetID()));
}

// ---- copy and removal

bool TTFTControl::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TTFTControl*>(source);
  if (!other || other == this) return false;
  // The source's ID is noted before the copy, so that it can be compared with the IDs of the
  // target view afterwards.
  const std::uint32_t otherID = other->GetID();
  const bool copied = TMPObject::CopyFrom(static_cast<IMPObject*>(other), nullptr);
  // The copy may have brought another type, and the steps below depend on the class that goes with
  // it.
  UpdateXMLClass();
  ITFTView* view = GetView();
  if (view && view == other->GetView()) {
    const TTFTRect r = GetRect(2);
    // Within the same view the copy is shifted so that it does not cover its source. Start 10 with
    // extent 40 moves by 2 to 12; start 215 with extent 40 reaches 255 and moves back to 213. An
    // extent above 253 leaves no room and is not shifted.
    auto offset = [](std::int32_t start, std::int32_t extent) {
      if (255 - extent < 2) return 0;
      return start + extent < 255 ? 2 : -2;
    };
    SetPosition(r.left + offset(r.left, r.Width()), r.top + offset(r.top, r.Height()));
  } else if (view && !view->GetControl(otherID)) {
    // In another view the copy keeps its source's ID if no element there has it; otherwise it
    // stays with the ID it already has.
    SetID(otherID, 0);
  }
  // This comes after the ID is settled, because a container's number is built from the element's
  // ID.
  TakeOwnAddresses();
  RunIDLocalizer(0);
  FixData(nullptr);
  return copied;
}

// A copy came with its source's logic block, pot and container ID: it takes its own, so that the
// two do not drive the same signals.
void TTFTControl::TakeOwnAddresses() {
  const std::uint16_t type = GetElemType();
  if (type == TFT_ELEM_BUTTON && HasProperty(L"LPID", false)) {
    if (auto* lpid = dynamic_cast<ILogicProviderID*>(GetPropertyObject(L"LPID")))
      lpid->Deduplicate();
  } else if (type == TFT_ELEM_UPDOWN && HasProperty(L"PotProviderID", false)) {
    auto* pots = dynamic_cast<IPotProviderID*>(GetPropertyObject(L"PotProviderID"));
    if (pots && pots->Reallocate()) pots->CreateEncoder(L"UpDown", false);
  } else if (type == TFT_ELEM_CONTAINER && HasProperty(L"ContainerIDProvider", false)) {
    auto* view = dynamic_cast<TTFTView*>(GetView());
    auto* provider = dynamic_cast<IItemIDProvider*>(GetPropertyObject(L"ContainerIDProvider"));
    // The view's ID fills the upper 16 bits and the element's the lower: view 3 and element 5 give
    // 0x00030005. The mask keeps a larger element ID from running into the view's part.
    if (view && provider) provider->SetIDValue(view->GetID() << 16 | (GetID() & 0xFFFFu), false);
  }
}

// Handles one element of an import. The analysing mode just enters the address in the control's
// tables; the importing mode first copies the source, then gives the element a new address and
// reports the object that now stands for the old one. Other modes do nothing.
void TTFTControl::ProcessIDMapping(ITFTControl* source, ITFTImportExportControl* control) {
  auto* from = dynamic_cast<TTFTControl*>(source);
  if (!from || !control) return;
  const std::int32_t mode = control->GetMode();
  if (mode != TFT_MODE_IMPORT && mode != TFT_MODE_ANALYSE) return;
  if (mode == TFT_MODE_IMPORT && from != this) {
    TMPObject::CopyFrom(static_cast<IMPObject*>(from), nullptr);
    UpdateXMLClass();
  }
  const std::uint16_t type = GetElemType();
  // Logic entries are keyed without the address's bit 13, so that both halves of a block meet.
  constexpr std::uint16_t kLogicKeyMask = static_cast<std::uint16_t>(~0x2000u);
  if (type == TFT_ELEM_BUTTON && HasProperty(L"LPID", false)) {
    auto* lpid = dynamic_cast<ILogicProviderID*>(GetPropertyObject(L"LPID"));
    if (!lpid) return;
    // The address is read before Deduplicate may change it, since the result must be filed under
    // the source's address. The mask clears bit 13, so 0x2105 and 0x0105 both become 0x0105.
    const std::uint16_t address = static_cast<std::uint16_t>(lpid->GetFirstAddress() & kLogicKeyMask);
    if (mode == TFT_MODE_IMPORT) {
      lpid->Deduplicate();
      IKey* key = GetKey();
      control->SetResult(TFT_REF_LOGIC, address, TFT_ACTION_IMPORT, key ? key->AsMPO() : nullptr);
    } else {
      control->SetElem(TFT_REF_LOGIC, address, TFT_ACTION_IMPORT);
      control->SetResult(TFT_REF_LOGIC, address, TFT_ACTION_IMPORT, nullptr);
    }
  } else if (type == TFT_ELEM_UPDOWN && HasProperty(L"PotProviderID", false)) {
    auto* pots = dynamic_cast<IPotProviderID*>(GetPropertyObject(L"PotProviderID"));
    if (!pots) return;
    // The old address is the key here too and is read before Reallocate; encoder addresses are
    // used without a mask.
    const std::uint16_t address = pots->GetFirstAddress();
    if (mode == TFT_MODE_IMPORT) {
      pots->Reallocate();
      IEncoder* encoder = pots->GetEncoder();
      control->SetResult(TFT_REF_ENCODER, address, TFT_ACTION_IMPORT,
                         encoder ? encoder->AsMPObject() : nullptr);
    } else {
      control->SetElem(TFT_REF_ENCODER, address, TFT_ACTION_IMPORT);
      control->SetResult(TFT_REF_ENCODER, address, TFT_ACTION_IMPORT, nullptr);
    }
  }
  // The localizer runs last, when the element's own addresses are in place, and it is left out of
  // an analysis, which must not alter the element.
  if (mode == TFT_MODE_IMPORT) RunIDLocalizer(1);
}

// Releases what the element's type owns and then the element's own ID. BeforeDelete calls it for a
// deletion by the user.
void TTFTControl::OnRemove() {
  const std::uint16_t type = GetElemType();
  if (type == TFT_ELEM_BUTTON) {
    // The references to the key's own signal go with it, each recorded in the open step.
    if (auto* key = dynamic_cast<TKey*>(GetKey())) key->RemoveKeyLogicIDs();
  } else if (type == TFT_ELEM_UPDOWN) {
    // The encoder belongs to this element's pot and would otherwise stay behind without it.
    if (IPotProviderID* pots = GetPotProvider()) pots->DeleteEncoder();
  } else if (type == TFT_ELEM_CONTAINER && HasProperty(L"ContainerIDProvider", false)) {
    if (auto* items = dynamic_cast<IItemIDProvider*>(GetPropertyObject(L"ContainerIDProvider")))
      items->ResetID();
  }
  ResetItemID();
}

void TTFTControl::ResetItemID() {
  if (provider_) provider_->ResetID();
  // The view's preview still shows the element, so its bitmap is dropped along with the ID.
  if (ITFTView* view = GetView()) view->ReleasePreviewBitmap();
}

bool TTFTControl::IsUserDeletion() {
  // An undo puts back the related objects itself, so nothing may be released during one.
  if (Bo_ns::IsUndoRestoring()) return false;
  auto* view = dynamic_cast<TTFTView*>(GetView());
  // An element without a view, or in a view that is being removed, does not count as deleted by
  // the user.
  if (!view || view->IsBeingRemoved()) return false;
  // A stream read that drops the element (an import, a device read back) brings the rest of
  // the model as it was stored.
  for (IBlockObject* object = this; object; object = object->GetParent())
    if (object->GetCurrentFilter()) return false;
  // Reached when no undo, no removal of the view and no stream filter on the element or its
  // ancestors explains the deletion.
  return true;
}

void TTFTControl::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  // The new ID is drawn after the base class has finished its part of the insertion.
  if (provider_) provider_->AssignNewID();
}

void TTFTControl::BeforeDelete() {
  // Only a deletion from a view that stays releases the key's signal, the pot and the container
  // items: an undo's restore, a read and the end of the view or project take the element alone,
  // the objects it would release come back or go by their own way.
  if (IsUserDeletion()) OnRemove();
  else ResetItemID();
  // The base class comes last, as the steps above still need the parents to find the view.
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
