#pragma once
// The interface of every project-model object (the model base class TMPObject builds on it).
#include "QRBMPData/Project/MPObjectIntf.h"
