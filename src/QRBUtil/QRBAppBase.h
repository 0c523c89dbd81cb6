#pragma once
// The utilities and the object model reach the process's application object by these names;
// the object itself (TQRBAppBase) is the application services'.
#include "QRBUtil/IQRBApp.h"

using Qrbapp::IQRBApp;
