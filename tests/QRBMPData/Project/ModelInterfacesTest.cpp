// Every interface header of the model stands on its own.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"

// The device is the last constructor argument although it is read first here; unit and item index
// are the first two. The five values differ, so a swapped pair would show. A default key has
// device 0.
TEST(ModelInterfaces, UnitItemKeyKeepsItsParts) {
  Mpd_ns::TBUnitItemIdent key(3, 17, 2, nullptr, 64);
  EXPECT_EQ(key.GetDevice(), 64);
  EXPECT_EQ(key.GetUnit(), 3);
  EXPECT_EQ(key.GetItemIndex(), 17);
  EXPECT_EQ(Mpd_ns::TBUnitItemIdent().GetDevice(), 0);
}
