// site/GravityCls.h - the gravity tool class.
#pragma once

#include "terrain/ToolBase.h"

class GravityCls : public BaseCls {};
