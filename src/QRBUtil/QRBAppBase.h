#pragma once
// The process-wide application object lives with the application services; the utilities
// and the object model keep reaching it by these names.
#include "services/IQRBApp.h"
#include "services/QRBAppBase.h"

using Qrbapp::IQRBApp;
using Qrbapp::TQRBAppBase;
