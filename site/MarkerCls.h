// site/MarkerCls.h - the level and point marker tool class.
#pragma once

#include "terrain/ToolBase.h"

class MarkerCls : public BaseCls {};
