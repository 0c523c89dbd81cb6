/*
 * Shows the selected key as a small picture with its label and writes nothing back. DoBeginUpdate
 * builds the drawing control once inside the editor's panel, and it must have run before the other
 * steps have any effect, since each of them tests drawCtrl_ first. DoUpdate then pulls the
 * selected object from the data source and hands its type and label to the control. Place
 * recentres the control after it is built, updated or fitted.
 */
#include "Mixplan/QRBEditKeyPreview.h"

#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Qrbobjedit {

namespace {

constexpr int kKeyPreviewSize = 84;

const TQRBClassDocInfo kKeyPreviewChildren[] = {
    {L"data", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_KeyPreview::TQRBEdit_KeyPreview(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource,
                                         const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_KeyPreview::~TQRBEdit_KeyPreview() {
  // Runs before the base destructor; Qt takes a deleted child out of its parent, so the parent
  // will not delete it a second time.
  delete drawCtrl_;
  drawCtrl_ = nullptr;
}

TQRBEditorBase* TQRBEdit_KeyPreview::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                            TQRBEditControllerBase* dataSource,
                                            const std::wstring& propertyName) {
  return new TQRBEdit_KeyPreview(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_KeyPreview::Describe() {
  // Built on the first call and shared by later ones, so callers must not delete it. The 6 is the
  // length of kKeyPreviewChildren and has to change with it.
  static const TQRBClassDocInfo doc(
      L"KeyPreview", L"Control um eine Taste inklusive Beschriftung zu visualisiseren.",
      kKeyPreviewChildren, 6);
  return &doc;
}

bool TQRBEdit_KeyPreview::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_KeyPreview));
  return true;
}

void TQRBEdit_KeyPreview::DoBeginUpdate() {
  if (drawCtrl_) return;
  drawCtrl_ = new Unitpainter_ns::TQRBKeyDrawCtrl(GetPanel());
  drawCtrl_->setObjectName(QStringLiteral("KeyPreview"));
  drawCtrl_->SetKeyBorderColor(0);
  // The size has to be set before Place, which centres by the control's width.
  drawCtrl_->resize(kKeyPreviewSize, kKeyPreviewSize);
  drawCtrl_->Loaded();
  Place();
  drawCtrl_->show();
}

// Centred in the panel, at its top.
void TQRBEdit_KeyPreview::Place() {
  QWidget* panel = GetPanel();
  if (!drawCtrl_ || !panel) return;
  // A panel 200 wide puts the 84 wide control at (200 - 84) / 2 = 58; a panel no wider than the
  // control gives 0, so the left edge stays in view.
  const int left = panel->width() > drawCtrl_->width() ? (panel->width() - drawCtrl_->width()) / 2 : 0;
  drawCtrl_->move(left, 0);
}

void TQRBEdit_KeyPreview::DoUpdate() {
  if (!dataSource_ || !drawCtrl_) return;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* block = selected ? dataSource_->GetBO(selected) : nullptr;
  // A selection that is not a key ends up null here and is treated like no selection: null
  // hardware info, type 0 and the notice text.
  auto* key = block ? dynamic_cast<Mpd_ns::IKey*>(block) : nullptr;
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  drawCtrl_->SetKeyType(object ? object->GetHWInfoDB() : nullptr, key ? key->GetKeyType() : 0);
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  // The key drawer does not wrap: the text without a key is given in the two lines in which
  // it fits the default cap.
  drawCtrl_->SetText(!key ? std::wstring(L"NO Key\\provided!")
                          : properties ? properties->GetPropertyValueText(L"Label", 0, std::wstring())
                                       : std::wstring());
  Place();
  if (QWidget* panel = GetPanel()) panel->update();
}

void TQRBEdit_KeyPreview::DoUpdateEmpty() {
  // The same values DoUpdate passes when there is no key.
  if (drawCtrl_) drawCtrl_->SetKeyType(nullptr, 0);
}

void TQRBEdit_KeyPreview::ApplyDefaultSize() {
  FitSizeToControl(drawCtrl_, 4, 0);
  // Follows the fit so that centring uses the panel's width as it is afterwards.
  Place();
}

}  // namespace Qrbobjedit
