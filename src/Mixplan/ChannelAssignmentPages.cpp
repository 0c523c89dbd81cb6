// The channel assignment of a mixer: the faders of one layer beside the fader channels that no
// fader shows, and below them the chain of plug-ins of the selected fader's layer beside the
// plug-ins its device can add to it. Layer tabs choose the layer; the four lists are wired
// through the controllers' public operations and events.
#include <QGroupBox>
#include <QHeaderView>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/SourceToolWindow.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"

namespace Mixplan {

namespace {

constexpr const wchar_t* kChannelAssignmentFrm = L"TChannelAssignmentFrm";
// The form's names, in the order of the pages: faders, channels, selected and available
// functions.
constexpr const char* kChAssPanels[] = {"PanelFaders", "PanelChannels", "PanelDSPSelected", "PanelDSPAvail"};
constexpr const char* kChAssLabels[] = {"Label4", "Label5", "Label1", "Label2"};
constexpr const char* kChAssLists[] = {"FadersList", "ChannelsList", "SelectedFcts", "AvailFcts"};
constexpr const char* kChAssFaderButtons[] = {"ChAssignBtn", "ChUnassignBtn"};
constexpr const char* kChAssFctButtons[] = {"FctSelectBtn", "FctUnselectBtn"};

// The mixer of the object shown: a fader's, a list's owner, a mixer itself.
Mpd_ns::IVirtualMixer* ChannelAssignmentMixerOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(at)) return mixer;
  if (auto* fader = object ? dynamic_cast<Mpd_ns::IFader*>(object) : nullptr)
    if (Mpd_ns::IVirtualMixerVirtualChild* child = fader->AsVirtualMixerVirtualChild()) return child->GetVirtualMixer();
  if (auto* device = object ? dynamic_cast<Mpd_ns::IBaseDevice*>(object) : nullptr) return device->GetVirtualMixer(0);
  return nullptr;
}

// The layers a device's faders show tabs for: the smaller of its two layer limits, raised to
// the layers its faders use (positions 1 to 4), at least one.
std::uint32_t ChannelAssignmentLayerCount(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  if (!object) return 1;
  const auto deviceLayers = static_cast<std::uint32_t>(object->GetConst(L"RESOURCE.MAX_DEVICE_FADER_LAYERS"));
  const auto faderLayers = static_cast<std::uint32_t>(object->GetConst(L"RESOURCE.MAX_FADER_LAYERS"));
  std::uint32_t count = std::min(deviceLayers, faderLayers);
  Mpd_ns::IAudio* audio = device->GetAudio();
  const std::uint32_t used = audio ? std::min<std::uint32_t>(audio->GetMaxUsedFaderLayers(), 4) : 0;
  count = std::max(count, used);
  return std::max<std::uint32_t>(count, 1);
}

class TChannelAssignmentFrm final : public TListPagesFrm {
 public:
  explicit TChannelAssignmentFrm(QWidget* owner) : TListPagesFrm(owner, kChannelAssignmentFrm) {
    // The functions' pictures and their masked variant.
    MakeMaskedImageList(dspIcons_, maskList_);
    layers_ = new QTabBar(this);
    layers_->setObjectName(QStringLiteral("LayerTabs"));
    RebuildLayerTabs(nullptr);
    auto* box = dynamic_cast<QVBoxLayout*>(layout());
    if (box) box->insertWidget(0, layers_);
    ArrangeInRows(box);
    faders_ = PageCount() > 0 ? dynamic_cast<Qrbobjedit::TEditControllerChAssFader*>(Page(0).controller) : nullptr;
    sources_ = PageCount() > 1 ? dynamic_cast<Qrbobjedit::TEditControllerChAssFCh*>(Page(1).controller) : nullptr;
    chain_ = PageCount() > 2 ? dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsLayer*>(Page(2).controller) : nullptr;
    avail_ = PageCount() > 3 ? dynamic_cast<Qrbobjedit::TEditControllerDSPPluginsAvail*>(Page(3).controller) : nullptr;
    if (!faders_ || !sources_ || !chain_ || !avail_) return;
    // Each list fits its width: the channel or function column takes the room the others leave
    // (the available functions have no order column).
    for (std::size_t i = 0; i < 4; ++i) {
      QHeaderView* header = Page(i).tree ? Page(i).tree->header() : nullptr;
      if (!header) continue;
      const int stretched = i == 3 ? 0 : 1;
      header->setStretchLastSection(false);
      for (int column = 0; column < header->count(); ++column)
        header->setSectionResizeMode(column, column == stretched ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    connect(layers_, &QTabBar::currentChanged, this, [this](int index) {
      faders_->SetLayerIndex(static_cast<std::uint32_t>(index < 0 ? 0 : index));
      FollowLayer();
    });
    sources_->OnSelected = [this](Qrbobjedit::TEditControllerChAssFCh* list) {
      faders_->SetSourceChannel(dynamic_cast<Bo_ns::IQRBClass*>(list->GetFirstSelected()));
    };
    sources_->OnDblClick = [this](Qrbobjedit::TEditControllerChAssFCh*) { faders_->OnAssign(nullptr); };
    sources_->OnDrop = [this](Qrbobjedit::TEditControllerChAssFCh* list) {
      faders_->UnassignFader(list->GetDroppedFader());
    };
    faders_->OnFaderSelected = [this](Qrbobjedit::TEditControllerChAssFader*) { FollowLayer(); };
    faders_->OnAssignDone = [this](Qrbobjedit::TEditControllerChAssFader*, std::uint32_t actionID) {
      sources_->UpdateObjectsList();
      // Only an assignment made moves on to the next channel: a refused one keeps the channel.
      if (actionID == 100 && faders_->LastAssignDone()) sources_->SelectNextSource();
      sources_->UpdateGUI(true);
      faders_->SetSourceChannel(dynamic_cast<Bo_ns::IQRBClass*>(sources_->GetFirstSelected()));
      FollowLayer();
    };
    auto canAdd = [this](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
      faders_->CanAddPlugin(entry, allowed);
    };
    chain_->OnCanAddPlugin = canAdd;
    avail_->OnCanUsePlugin = canAdd;
    avail_->SetGroupMask(Qrbobjedit::kDSPGroupChannel);
    avail_->OnPluginDblClick = [this](Bo_ns::IQRBEditObject* element) {
      if (auto* entry = dynamic_cast<Dspfunctions_ns::TDSPFunction*>(element))
        chain_->SetPendingPlugin(static_cast<std::int32_t>(entry->FunctionID));
      chain_->AddPendingPlugin();
      avail_->UpdateGUI(true);
    };
    // The selected plug-in is the one the chain's Add button adds.
    avail_->OnPluginSelected = [this](Bo_ns::IQRBEditObject* element) {
      if (auto* entry = element ? dynamic_cast<Dspfunctions_ns::TDSPFunction*>(element) : nullptr)
        chain_->SetPendingPlugin(static_cast<std::int32_t>(entry->FunctionID));
    };
    avail_->OnDropPlugin = [this](Qrbobjedit::TQRBEditCtrlDragObject*) { chain_->RemoveSelectedPlugin(); };
  }

  void SelectObject(Bo_ns::IBlockObject* object) override {
    TListPagesFrm::SelectObject(object);
    Mpd_ns::IVirtualMixer* mixer = ChannelAssignmentMixerOf(object);
    Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
    device_ = mixerObject ? mixerObject->GetDevice() : nullptr;
    RebuildLayerTabs(device_);
    Refresh();
  }
  void InitFrame() override {
    TListPagesFrm::InitFrame();
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    device_ = app ? app->GetCurrentDevice() : nullptr;
    RebuildLayerTabs(device_);
    Refresh();
  }

 private:
  // The faders beside the free channels above, the chain beside the plug-ins below, so that
  // each list keeps the width its columns need.
  void ArrangeInRows(QVBoxLayout* box) {
    auto* besides = findChild<QSplitter*>(QStringLiteral("BesidesChAssFaders"));
    if (!box || !besides || PageCount() < 4) return;
    auto* rows = new QSplitter(Qt::Vertical, this);
    rows->setObjectName(QStringLiteral("ChAssRows"));
    delete box->replaceWidget(besides, rows);
    // Each row is a group of two captioned lists: the assignment of channels to faders, then the
    // configuration of the selected fader's layer.
    const QString groups[] = {QStringLiteral("Fader Assignment"), QStringLiteral("Fader Configuration")};
    const QString lists[] = {QStringLiteral("Faders:"), QStringLiteral("Defined Channels:"),
                             QStringLiteral("Selected DSP Functions:"), QStringLiteral("Available DSP Functions:")};
    for (int row = 0; row < 2; ++row) {
      auto* group = new QGroupBox(groups[row], rows);
      group->setObjectName(row == 0 ? QStringLiteral("GroupBoxAssignment") : QStringLiteral("GroupBoxConfig"));
      auto* inside = new QVBoxLayout(group);
      auto* line = new QSplitter(Qt::Horizontal, group);
      line->setObjectName(row == 0 ? QStringLiteral("ChAssAssignRow") : QStringLiteral("ChAssPluginRow"));
      inside->addWidget(line);
      for (int column = 0; column < 2; ++column) {
        const auto index = static_cast<std::size_t>(row * 2 + column);
        auto* holder = new QWidget(line);
        holder->setObjectName(QString::fromLatin1(kChAssPanels[index]));
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* caption = new QLabel(lists[index], holder);
        caption->setObjectName(QString::fromLatin1(kChAssLabels[index]));
        stack->addWidget(caption);
        stack->addWidget(Page(index).widget, 1);
        line->addWidget(holder);
        NameChAssPage(Page(index), index);
      }
      rows->addWidget(group);
    }
    delete besides;
  }

  // The form's names of a page's list and of its buttons, which stand in a panel of their own;
  // the function buttons say what they do.
  void NameChAssPage(TPage& page, std::size_t index) {
    if (page.tree) page.tree->setObjectName(QString::fromLatin1(kChAssLists[index]));
    if (page.buttons.empty() || index == 1 || index == 3) return;
    auto* panel = new QWidget(page.widget);
    panel->setObjectName(index == 0 ? QStringLiteral("PanelBtns") : QStringLiteral("PanelFctBtns"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const char* const* names = index == 0 ? kChAssFaderButtons : kChAssFctButtons;
    const std::uint32_t actions[] = {100, index == 0 ? 102u : 101u};
    for (std::size_t i = 0; i < 2 && i < page.buttons.size(); ++i) {
      QPushButton* button = page.buttons[i];
      button->setObjectName(QString::fromLatin1(names[i]));
      if (index == 2 && page.controller)
        if (Qrbobjedit::TQRBECAction* record = page.controller->GetActionList()->Find(actions[i])) {
          record->Caption = i == 0 ? L"Add" : L"Remove";
          if (QAction* action = page.binder ? page.binder->ActionOf(actions[i]) : nullptr)
            action->setText(QString::fromStdWString(record->Caption));
        }
      row->addWidget(button);
    }
    row->addStretch(1);
    if (auto* stack = qobject_cast<QVBoxLayout*>(page.widget->layout())) stack->addWidget(panel);
    if (page.binder) page.binder->Update();
  }

  // One tab per layer of the device, "Layer A" on; the tab shown stays while there is one of its
  // index, else the first is shown. The faders then show the layer of the tab.
  void RebuildLayerTabs(Mpd_ns::IBaseDevice* device) {
    const auto count = static_cast<int>(ChannelAssignmentLayerCount(device));
    const int shown = layers_->currentIndex();
    const bool blocked = layers_->blockSignals(true);
    while (layers_->count() > 0) layers_->removeTab(layers_->count() - 1);
    for (int i = 0; i < count; ++i) layers_->addTab(QStringLiteral("Layer %1").arg(QChar(u'A' + i)));
    layers_->setCurrentIndex(shown >= 0 && shown < count ? shown : 0);
    layers_->blockSignals(blocked);
    if (faders_) faders_->SetLayerIndex(static_cast<std::uint32_t>(layers_->currentIndex()));
  }

  // The user's option says whether an assignment moves on to the next fader.
  void Refresh() {
    if (faders_) faders_->SetSelectNext(SourceToolWindow::OptionValue(L"AutoSelectNext") != 0);
    FollowLayer();
  }

  // The chain shows the plug-ins of the selected fader's layer on the tab; the available list
  // follows that layer's limits.
  void FollowLayer() {
    if (!faders_ || !chain_ || following_) return;
    following_ = true;
    Mpd_ns::ILayer* layer = faders_->GetSelectedLayer();
    // Without a fader there is no layer whose functions the lists could show or change.
    // The panels of the functions hold their captions, lists and buttons.
    for (std::size_t page = 2; page < 4 && page < PageCount(); ++page)
      if (QWidget* widget = Page(page).widget) {
        QWidget* panel = widget->parentWidget();
        const bool own = panel && panel->objectName() == QString::fromLatin1(kChAssPanels[page]);
        (own ? panel : widget)->setEnabled(faders_->GetSelectedFader() != nullptr);
      }
    auto* vector = layer ? dynamic_cast<Bo_ns::IBlockObject*>(layer->GetDSPPlugins()) : nullptr;
    if (vector != chain_->GetContext()) {
      if (chain_->GetEditMode() != Qrbobjedit::cmEdit) chain_->SetEditMode(Qrbobjedit::cmEdit);
      chain_->SetContext(vector, true, nullptr);
    }
    if (avail_) avail_->UpdateGUI(true);
    following_ = false;
  }

  QTabBar* layers_ = nullptr;
  TFrameImageList dspIcons_;
  TFrameImageList maskList_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  Qrbobjedit::TEditControllerChAssFader* faders_ = nullptr;
  Qrbobjedit::TEditControllerChAssFCh* sources_ = nullptr;
  Qrbobjedit::TEditControllerDSPPluginsLayer* chain_ = nullptr;
  Qrbobjedit::TEditControllerDSPPluginsAvail* avail_ = nullptr;
  bool following_ = false;
};

}  // namespace

void RegisterChannelAssignmentPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterChAssignControllers();
  Qrbobjedit::RegisterDSPPluginsControllers();

  TListPageDef faders;
  faders.caption = L"Channel Assignment";
  faders.name = L"ChAssFaders";
  faders.controllerKind = Qrbobjedit::kCtrlTypeChAssFader;
  faders.columns = {{L"Fader #", 55}, {L"Assigned Channel", 160}, {L"Input Pool", 75}};
  faders.buttons = {100, 102};
  faders.contextOf = [](Bo_ns::IBlockObject* object) -> Bo_ns::IBlockObject* {
    Mpd_ns::IVirtualMixer* mixer = ChannelAssignmentMixerOf(object);
    Mpd_ns::IMPRedirector* list = mixer ? mixer->GetFaders() : nullptr;
    return list ? list->AsBO() : nullptr;
  };
  RegisterListPage(kChannelAssignmentFrm, std::move(faders));

  TListPageDef sources;
  sources.caption = L"Unassigned Fader Channels";
  sources.name = L"ChAssSources";
  sources.controllerKind = Qrbobjedit::kCtrlTypeChAssFCh;
  sources.columns = {{L"#", 30}, {L"Channel", 150}, {L"Input Pool", 75}};
  sources.besidePrevious = true;
  sources.contextOf = [](Bo_ns::IBlockObject* object) -> Bo_ns::IBlockObject* {
    Mpd_ns::IVirtualMixer* mixer = ChannelAssignmentMixerOf(object);
    Mpd_ns::IMPRedirector* list = mixer ? mixer->GetFaderChannels() : nullptr;
    return list ? list->AsBO() : nullptr;
  };
  RegisterListPage(kChannelAssignmentFrm, std::move(sources));

  TListPageDef chain;
  chain.caption = L"Channel Processing";
  chain.name = L"ChAssChain";
  chain.controllerKind = Qrbobjedit::kCtrlTypeDSPPluginsLayer;
  chain.columns = {{L"Order", 40}, {L"Type", 100}, {L"Resource", 60}};
  chain.buttons = {100, 101};
  // The frame gives the chain its layer.
  chain.contextOf = [](Bo_ns::IBlockObject*) -> Bo_ns::IBlockObject* { return nullptr; };
  chain.besidePrevious = true;
  RegisterListPage(kChannelAssignmentFrm, std::move(chain));

  TListPageDef avail;
  avail.caption = L"Available Plug-ins";
  avail.name = L"ChAssAvail";
  avail.controllerKind = Qrbobjedit::kCtrlTypeDSPPluginsAvail;
  avail.columns = {{L"Type", 100}, {L"Resource", 60}};
  avail.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init)
      -> Qrbobjedit::TQRBEditControllerBase* { return new Qrbobjedit::TEditControllerDSPPluginsAvail(container, init); };
  avail.contextOf = [](Bo_ns::IBlockObject* object) -> Bo_ns::IBlockObject* {
    Mpd_ns::IVirtualMixer* mixer = ChannelAssignmentMixerOf(object);
    Mpd_ns::IMPObject* mixerObject = mixer ? mixer->AsMPO() : nullptr;
    Mpd_ns::IBaseDevice* device = mixerObject ? mixerObject->GetDevice() : nullptr;
    return device ? device->AsMPO()->AsBO() : nullptr;
  };
  avail.besidePrevious = true;
  RegisterListPage(kChannelAssignmentFrm, std::move(avail));

  // The page's own frame in place of the plain list frame.
  RegisterFrameClass(kChannelAssignmentFrm, [](QWidget* owner) -> TBaseFrame* { return new TChannelAssignmentFrm(owner); });
}

}  // namespace Mixplan
